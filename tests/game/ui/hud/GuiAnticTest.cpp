// GuiAntic: reading the node, the three play modes and their pauses, the
// building lock and the day's numbers, the vehicle paths, and the view that
// stops and restarts its antics.
#include "game/ui/hud/GuiAntic.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/ui/screens/View.h"
#include "game/sim/city/BuildingManager.h"
#include "game/framework/EventHandler.h"
#include "game/framework/TessalyExtensions.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiGenericFactory.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "tests/engine/core/KImageTestSupport.h"
#include "tests/game/ui/widgets/GuiWidgetFixture.h"

namespace {

class GuiAnticTest : public guitest::GuiWidgetTest {
protected:
    void SetUp() override {
        guitest::GuiWidgetTest::SetUp();
        writeImage("images/car.png", 6, 4);
        GuiGenericFactory::RegisterWithFactory();
        GuiAntic::RegisterFactoryRow();
        TessalyExtensions::SeedRandom(4321);
        buildings = new BuildingManager();
        g_buildingManager = buildings;
    }
    void TearDown() override {
        View::ClearViewStack();
        PendingGarbage::Flush();
        View::viewParent = nullptr;
        g_buildingManager = nullptr;
        delete buildings;
        GuiFactory::Register("antic", nullptr);
        EventHandler::reset();
        guitest::GuiWidgetTest::TearDown();
    }

    // An antic of the attributes with one sprite "anything" of `frames`
    // slots, stepped every update, plus the extra children given.
    GuiAntic *Make(const std::string &attributes, int frames = 3, const std::string &extra = "") {
        const std::string text = "<antic " + attributes + R"(><sprite name="anything" cyclesPerFrame="1">)" +
                                 R"(<file count=")" + std::to_string(frames) +
                                 R"(">images/car.png</file></sprite>)" + extra + "</antic>";
        nodes.emplace_back(std::make_unique<XMLData>());
        auto *antic =
            static_cast<GuiAntic *>(GuiFactory::Create(parse(*nodes.back(), text), nullptr, nullptr));
        EXPECT_NE(antic, nullptr) << text;
        return antic;
    }
    static GuiSprite *Sprite(GuiAntic *antic, const std::string &name = "anything") {
        auto found = antic->sprites.find(name);
        return found == antic->sprites.end() ? nullptr : found->second;
    }
    // One frame in the tree's order: the antic, then its sprites.
    static void Frame(GuiAntic *antic) {
        antic->update();
        for (auto &entry : antic->sprites)
            entry.second->update();
    }

    BuildingManager *buildings = nullptr;
    std::vector<std::unique_ptr<XMLData>> nodes;
};

TEST_F(GuiAnticTest, TheNodeGivesPlaceDelaysTiesAndOnlyNamedSpriteChildren) {
    GuiAntic *antic = Make(R"(name="A_BIRD" offsetX="12" offsetY="-3" minDelay="4" maxDelay="6" )"
                           R"(buildingID="bldg_bank" numberID="7")",
                           3,
                           R"(<spritecolor name="wing"/>)"
                           R"(<sprite offsetX="10" offsetY="20"><file>images/car.png</file></sprite>)"
                           R"(<text name="label"/><button name="b"/>)");
    EXPECT_TRUE(antic->hasClassTag("GuiAntic"));
    EXPECT_STREQ(antic->getName(), "A_BIRD");
    EXPECT_EQ(antic->getX(), 12.0f);
    EXPECT_EQ(antic->getY(), -3.0f);
    EXPECT_EQ(antic->minDelay, 4);
    EXPECT_EQ(antic->maxDelay, 6);
    EXPECT_EQ(antic->buildingID, "bldg_bank");
    EXPECT_EQ(antic->numberID, 7);
    std::vector<std::string> filed;
    for (auto &entry : antic->sprites)
        filed.push_back(entry.first);
    EXPECT_EQ(filed, (std::vector<std::string>{"anything", "wing"}));
    // The unnamed sprite is built but not filed; the text and button are
    // not built at all.
    int children = 0;
    for (KUIElement *child = antic->children.head; child; child = KList<KUIElement>::nextOf(child))
        ++children;
    EXPECT_EQ(children, 3);
    // Fitted to reach the far corner of the unnamed 6 x 4 sprite at (10, 20).
    EXPECT_EQ(antic->getWidth(), 16.0f);
    EXPECT_EQ(antic->getHeight(), 24.0f);
    delete antic;

    const std::pair<const char *, int32_t> modes[] = {
        {R"(type="LOOPING")", GuiAntic::kModeLooping},
        {R"(type="PLAY_HIDE")", GuiAntic::kModePlayHide},
        {R"(type="looping")", GuiAntic::kModeRepeating},
        {"", GuiAntic::kModeRepeating},
    };
    for (const auto &row : modes) {
        GuiAntic *typed = Make(row.first);
        EXPECT_EQ(typed->mode, row.second) << row.first;
        EXPECT_EQ(typed->numberID, -1);
        delete typed;
    }

    // Built without a node: nothing read, nothing started.
    GuiAntic bare(nullptr);
    EXPECT_EQ(bare.mode, GuiAntic::kModeRepeating);
    EXPECT_TRUE(bare.active);
    EXPECT_EQ(bare.countdown, 0);
    EXPECT_TRUE(bare.sprites.empty());
}

TEST_F(GuiAnticTest, ALoopingAnticPlaysAtOnceAndNeverWaits) {
    GuiAntic *antic = Make(R"(type="LOOPING" minDelay="50" maxDelay="50")");
    GuiSprite *sprite = Sprite(antic);
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(antic->visible);
    EXPECT_TRUE(sprite->IsPlaying());
    EXPECT_TRUE(sprite->GetLoop());
    std::vector<int32_t> shown;
    for (int i = 0; i < 7; ++i) {
        Frame(antic);
        shown.push_back(sprite->GetFrame());
    }
    EXPECT_EQ(shown, (std::vector<int32_t>{0, 1, 2, 0, 1, 2, 0}));
    delete antic;
}

TEST_F(GuiAnticTest, APlainAnticPausesThirtyToNinetyFramesAndKeepsItsLastFrame) {
    GuiAntic *antic = Make(R"(minDelay="30" maxDelay="90")");
    GuiSprite *sprite = Sprite(antic);
    ASSERT_NE(sprite, nullptr);
    EXPECT_GE(antic->countdown, 30);
    EXPECT_LE(antic->countdown, 90);
    EXPECT_TRUE(sprite->IsStopped()) << "nothing plays before the first pause ends";

    // Each pause: the frames from the one after the play ended to the one
    // on which it starts again.
    std::set<int32_t> pauses;
    int32_t idle = -1;
    bool wasPlaying = false;
    for (int frame = 0; frame < 20000 && pauses.size() < 40; ++frame) {
        Frame(antic);
        const bool playing = antic->countdown == -1;
        if (playing && !wasPlaying && idle >= 0) pauses.insert(idle);
        if (playing) {
            idle = 0;
        } else if (idle >= 0) {
            ++idle;
            EXPECT_TRUE(sprite->visible) << "a plain antic stays on screen between plays";
            EXPECT_EQ(sprite->GetFrame(), 2) << "on its last frame";
        }
        wasPlaying = playing;
    }
    ASSERT_GE(pauses.size(), 20u);
    // The countdown drawn on the frame that finds the play done, then that
    // many frames down to 0, then the start.
    EXPECT_GE(*pauses.begin(), 30 + 1);
    EXPECT_LE(*pauses.rbegin(), 90 + 1);
    delete antic;
}

TEST_F(GuiAnticTest, APlayHideAnticIsInvisibleBetweenItsPlays) {
    GuiAntic *antic = Make(R"(type="PLAY_HIDE" minDelay="2" maxDelay="2")");
    GuiSprite *sprite = Sprite(antic);
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(antic->visible);
    EXPECT_FALSE(sprite->visible);
    std::vector<bool> shown;
    for (int i = 0; i < 13; ++i) {
        Frame(antic);
        shown.push_back(sprite->visible);
    }
    // Two frames of pause, the start, three slots, the end hides it, the
    // countdown is drawn again, and so on.
    EXPECT_EQ(shown, (std::vector<bool>{false, false, true, true, true, false, false, false, false, true,
                                        true, true, false}));
    delete antic;
}

TEST_F(GuiAnticTest, AnInactiveAnticDoesNotCountDown) {
    GuiAntic *antic = Make(R"(minDelay="5" maxDelay="5")");
    antic->active = false;
    for (int i = 0; i < 10; ++i)
        Frame(antic);
    EXPECT_EQ(antic->countdown, 5);
    delete antic;
}

TEST_F(GuiAnticTest, ALockedBuildingKeepsItsAnticAwayUntilItStartsAgainAfterTheUnlock) {
    buildings->locks["BLDG_STADIUM"] = true;
    GuiAntic *antic = Make(R"(buildingID="bldg_stadium" type="LOOPING")");
    GuiSprite *sprite = Sprite(antic);
    EXPECT_FALSE(antic->visible);
    EXPECT_TRUE(sprite->IsStopped());

    buildings->unlock("bldg_stadium");
    Frame(antic);
    EXPECT_FALSE(antic->visible) << "the lock is read again only at the next start";
    antic->Start();
    EXPECT_TRUE(antic->visible);
    EXPECT_TRUE(sprite->IsPlaying());
    delete antic;
}

TEST_F(GuiAnticTest, ANumberedAnticPlaysOnlyOnDaysThatDrewItsNumber) {
    struct Row {
        std::vector<int32_t> randoms;
        const char *attributes;
        bool plays;
    };
    const Row rows[] = {
        {{3, 7, 12}, R"(numberID="7")", true},
        {{3, 8, 12, 0, 30}, R"(numberID="7")", false},
        {{}, R"(numberID="7")", false},
        {{}, "", true},
    };
    for (const Row &row : rows) {
        buildings->dailyRandoms = row.randoms;
        GuiAntic *antic = Make(std::string(row.attributes) + R"( type="LOOPING")");
        EXPECT_EQ(antic->IsPlayableToday(), row.plays) << row.attributes << " " << row.randoms.size();
        EXPECT_EQ(antic->visible, row.plays);
        EXPECT_EQ(Sprite(antic)->IsPlaying(), row.plays);
        delete antic;
    }
}

TEST_F(GuiAnticTest, TheBusHoldsItsPlaceOnTheRoadAndBeyondItsTable) {
    GuiAntic *antic = Make(R"(name="A_TOOBUS")", 130);
    GuiSprite *sprite = Sprite(antic);
    antic->StopAll();
    struct Row {
        int32_t frame;
        float x, y;
    };
    const Row rows[] = {{0, 0, 183},  {28, 211, 1},  {29, 209, 0},  {57, 209, 0},  {84, 209, 0},
                        {85, 210, 1}, {94, 264, 23}, {115, 0, 206}, {116, 209, 0}, {129, 209, 0}};
    for (const Row &row : rows) {
        sprite->GotoFrame(row.frame);
        sprite->setPosition(-1, -1);
        antic->UpdatePath();
        EXPECT_EQ(sprite->getX(), row.x) << row.frame;
        EXPECT_EQ(sprite->getY(), row.y) << row.frame;
    }
    EXPECT_FALSE(antic->visible) << "moved while hidden";
    delete antic;
}

TEST_F(GuiAnticTest, TheOtherVehiclesFollowTheirTables) {
    struct Row {
        const char *name;
        int32_t frame;
        float x, y;
    };
    // (-1, -1) is where the test leaves the sprite: the path keeps it there.
    const Row rows[] = {
        {"A_APLANE2", 0, 0, 95},          {"A_APLANE2", 2, 0, 95},        {"A_APLANE2", 21, 114, 88},
        {"A_APLANE2", 68, 974, 0},        {"A_APLANE2", 69, -1, -1},      {"A_CAR_HIGHWAY", 17, 421, 38},
        {"A_CAR_HIGHWAY", 18, -1, -1},    {"A_CAR_HIGHWAY", 27, 0, 302},  {"A_CAR_HIGHWAY", 28, -1, -1},
        {"A_VAN_HIGHWAY", 18, -1, -1},    {"A_VAN_HIGHWAY", 19, 360, 75}, {"A_GARBAGETRUCK", 30, 212, 150},
        {"A_GARBAGETRUCK", 38, 348, 129}, {"A_GARBAGETRUCK", 39, -1, -1}, {"A_BIRD", 3, -1, -1},
    };
    for (const Row &row : rows) {
        const std::string extra = std::string(row.name) == "A_APLANE2"
                                      ? R"(<sprite name="s1" cyclesPerFrame="1"><file count="80">)"
                                        R"(images/car.png</file></sprite>)"
                                      : "";
        GuiAntic *antic = Make(std::string("name=\"") + row.name + "\"", 80, extra);
        GuiSprite *sprite = Sprite(antic, std::string(row.name) == "A_APLANE2" ? "s1" : "anything");
        sprite->GotoFrame(row.frame);
        sprite->setPosition(-1, -1);
        antic->UpdatePath();
        EXPECT_EQ(sprite->getX(), row.x) << row.name << " " << row.frame;
        EXPECT_EQ(sprite->getY(), row.y) << row.name << " " << row.frame;
        delete antic;
    }
}

TEST_F(GuiAnticTest, APlaneWithoutItsPathSpriteIsLoggedOnceAndLeftAlone) {
    imagetest::LogCapture log;
    GuiAntic *antic = Make(R"(name="A_APLANE2" type="LOOPING")");
    for (int i = 0; i < 5; ++i)
        Frame(antic);
    EXPECT_EQ(Sprite(antic)->getX(), 0.0f);
    const std::vector<std::string> lines = log.messages();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("A_APLANE2"), std::string::npos);
    EXPECT_NE(lines[0].find("s1"), std::string::npos);
    delete antic;
}

// The view keeps its antics in its table; a popup over it stops them all,
// closing the popup starts each again with a new pause.
class AnticView : public View {
public:
    AnticView() : View("AnticView") {}
};

TEST_F(GuiAnticTest, APopupOverTheViewHidesEveryAnticAndItsCloseRestartsThem) {
    View::viewParent = KUIElement::s_root;
    auto *map = new AnticView();
    View::PushView(map, false);
    XMLData holder;
    XMLData *node = parse(holder, R"(<view><antic name="A_ONE" minDelay="30" maxDelay="90">)"
                                  R"(<sprite name="anything"><file>images/car.png</file></sprite></antic>)"
                                  R"(<antic name="A_TWO" type="LOOPING">)"
                                  R"(<sprite name="anything"><file>images/car.png</file></sprite></antic>)"
                                  R"(</view>)");
    CreateAllFromXML(&map->namedElements, nullptr, node, map->container, nullptr, &map->anticElements,
                     nullptr);
    ASSERT_EQ(map->anticElements.size(), 2u);
    auto *one = static_cast<GuiAntic *>(map->anticElements["A_ONE"]);
    auto *two = static_cast<GuiAntic *>(map->anticElements["A_TWO"]);
    for (int i = 0; i < 3; ++i)
        Frame(one);
    const int32_t before = one->countdown;

    auto *popup = new AnticView();
    View::PushView(popup, false);
    for (GuiAntic *antic : {one, two}) {
        EXPECT_FALSE(antic->active);
        EXPECT_FALSE(antic->visible);
        EXPECT_TRUE(Sprite(antic)->IsStopped());
    }
    Frame(one);
    EXPECT_EQ(one->countdown, before) << "an inactive antic waits";

    popup->closeCount = 1;
    View::UpdateViewStack();
    for (GuiAntic *antic : {one, two}) {
        EXPECT_TRUE(antic->active);
        EXPECT_TRUE(antic->visible);
    }
    EXPECT_TRUE(Sprite(two)->IsPlaying());
    EXPECT_GE(one->countdown, 30);
    EXPECT_LE(one->countdown, 90);
}

} // namespace
