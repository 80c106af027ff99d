// GuiBuilding: a map building built from a node with every child, in a small
// city whose managers the tests set: clicks through the real input path on a
// two-colour hit mask, the locked popups, selection, lock refreshes, the
// overlays, incomplete nodes and the moved hit mask's ownership.
#include "game/ui/hud/GuiBuilding.h"
#include "game/ui/widgets/ScreenStack.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/rendering/KWindowEvent.h"
#include "game/framework/Settings.h"
#include "game/ui/widgets/BasicAnimation.h"
#include "game/ui/widgets/Draw.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiGenericFactory.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/hud/GuiStars.h"
#include "game/ui/screens/city/ViewMap.h"
#include "tests/engine/core/KImageTestSupport.h"
#include "tests/game/ui/screens/CityScreensFixture.h"
#include "tests/game/sim/city/CityTestSupport.h"
#include "tests/game/ui/widgets/ImageFiles.h"
#include "tests/support/PointerEvent.h"
#include "tests/support/UITestSupport.h"

using testsupport::PointerEvent;

namespace {

using citytest::Record;

// The UI fixture's window and toolkit, run inside the city fixture.
class UIHarness : public testsupport::UITest {
public:
    void TestBody() override {}
    using testsupport::UITest::SetUp;
    using testsupport::UITest::TearDown;
};

// Unlock numbers: the bank -1, the police -2, the gym 4, the diner 0.
const std::string kBuildingTable =
    citytest::kJobNone + Record("building", "BLDG_BANK", {}, "-1") +
    Record("building", "BLDG_POLICE", {}, "-2") + Record("building", "BLDG_GYM", {}, "4") +
    Record("building", "BLDG_DINER", {}, "0") + Record("building", "BLDG_MALL", {}, "0") +
    Record("building", "BLDG_GENERAL", {}, "0\t0\t\tbldg_mall") +
    Record("building", "BLDG_CITYHALL", {}, "0") + Record("building", "BLDG_APARTMENT", {}, "0") +
    Record("job", "JOB_CLERK", {}, "bldg_general") + Record("job", "JOB_AIDE", {}, "bldg_cityhall");

// What the listeners heard, in order.
struct BuildingHeard {
    std::string name;
    std::string style, title, body;
    std::vector<std::string> values;
    std::string sound;
    KUIElement *element = nullptr;
    bool selectedThen = false;
};
std::vector<BuildingHeard> g_heardBuilding;

void HearBuilding(EEvent *event) {
    BuildingHeard heard;
    heard.name = event->GetName();
    if (auto *popup = dynamic_cast<EEventPopup *>(event)) {
        heard.style = popup->GetPopupId();
        heard.title = popup->GetTitle();
        heard.body = popup->GetBody();
        heard.values = popup->GetValues();
        heard.sound = popup->GetSound();
    }
    if (auto *element = dynamic_cast<EEventElement *>(event)) heard.element = element->GetElement();
    if (auto *go = dynamic_cast<EEventGuiBuilding *>(event)) {
        heard.element = go->building;
        heard.selectedThen = go->building && go->building->IsSelected();
    }
    g_heardBuilding.push_back(heard);
}

class GuiBuildingTest : public screentest::CityScreensFixture {
protected:
    void SetUp() override {
        screentest::CityScreensFixture::SetUp();
        ui.SetUp();
        // 40 x 30 pictures; the mask is 40 x 20, opaque on its left half.
        ASSERT_TRUE(guitest::WritePng(dir.file("images/b.png"), 40, 30, 0xff00ff00u));
        std::vector<uint32_t> mask(40 * 20, 0x00000000u);
        for (int row = 0; row < 20; ++row)
            for (int column = 0; column < 20; ++column)
                mask[size_t(row) * 40 + size_t(column)] = 0xff0000ffu;
        ASSERT_TRUE(guitest::WritePng(dir.file("images/mask.png"), 40, 20, mask));
        GuiGenericFactory::RegisterWithFactory();
        GuiBuilding::RegisterFactoryRow();
        BuildCity(nullptr, kBuildingTable, "<data>" + citytest::PlainQuest(3) + "</data>");
        for (const char *name :
             {"EVENT_POPUP", "EVENT_GO_TO_BUILDING", "EVENT_PLAY_BUILDING_UNLOCK_ANIMATION"})
            EventHandler::appendStaticCallback(name, HearBuilding);
        g_heardBuilding.clear();
        layer = new KUIElement(KUIElement::s_root);
        layer->setSize(800, 600);
        streets = new KUIElement(layer);
        streets->setSize(800, 600);
    }
    void TearDown() override {
        GuiStars::Release();
        View::gameLayer = nullptr;
        GuiFactory::TemplateTable.erase("STARS_LARGE");
        delete layer;
        BasicAnimation::ReleaseAnimations();
        GuiButton::SetAllActive(true);
        GuiFactory::Register("building", nullptr);
        ui.TearDown();
        Draw::ReleaseAll();
        screentest::CityScreensFixture::TearDown();
        g_heardBuilding.clear();
    }

    // A building with every child: picture of three frames at (0, 0), the
    // mask at (10, 20) of the building, the unlock marker at (33, 44).
    static std::string FullNode(const std::string &id, int x = 100, int y = 50) {
        const std::string picture = R"(><file>images/b.png</file></sprite>)";
        std::string text =
            R"(<building name=")" + id + R"(" offsetX=")" + std::to_string(x) + R"(" offsetY=")" +
            std::to_string(y) + R"(" zVal="7">)" +
            R"(<sprite name="BUILDING" cyclesPerFrame="1"><file count="3">images/b.png</file></sprite>)";
        for (const char *name :
             {"DISABLED", "LOCK", "SELECTION", "ICON", "SALE", "SICK_1", "SICK_2", "SICK_3", "SICK_CLOUD"})
            text += std::string(R"(<sprite name=")") + name + "\"" + picture;
        text +=
            R"(<sprite name="CLICK" offsetX="10" offsetY="20"><file minAlpha="1">images/mask.png</file></sprite>)"
            R"(<sprite name="UNLOCK_ANIMATION" offsetX="33" offsetY="44"/>)";
        return text + "</building>";
    }
    GuiBuilding *Make(const std::string &text, KUIElement *parent = nullptr) {
        XMLData node;
        EXPECT_TRUE(node.LoadFromMemory(text.data(), text.size(), false, "building")) << text;
        KUIElement *made = GuiFactory::Create(&node, parent ? parent : streets, nullptr);
        EXPECT_TRUE(made && made->hasClassTag("GuiBuilding"));
        return static_cast<GuiBuilding *>(made);
    }
    static void Send(int32_t type, int32_t x, int32_t y) {
        KUIElement::updateAll();
        KWindowEvent event = PointerEvent(type, x, y);
        KUIElement::dispatchEvent(&event);
    }
    // Press and release at a window point.
    static void ClickAt(int32_t x, int32_t y) {
        Send(KWindowEvent::kMouseMove, x, y);
        Send(KWindowEvent::kButtonDown, x, y);
        Send(KWindowEvent::kButtonUp, x, y);
    }
    // A click without the pointer: press, then release.
    static void ClickState(GuiBuilding *building) {
        building->setState(3);
        building->setState(2);
    }
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const BuildingHeard &heard : g_heardBuilding)
            names.push_back(heard.name);
        return names;
    }
    static bool Shown(GuiBuilding *building, const char *child) {
        KUIElement *element = building->GetElement(child);
        return element && element->visible;
    }
    void Lock(const std::string &id, bool locked) {
        g_buildingManager->locks[TessalyExtensions::ToUpper(id)] = locked;
    }

    UIHarness ui;
    KUIElement *layer = nullptr;
    KUIElement *streets = nullptr;
};

// [SECTION] Building

TEST_F(GuiBuildingTest, TheNodeGivesIdPlaceDepthAndTheMovedMask) {
    GuiBuilding *bank = Make(FullNode("bldg_bank"));
    EXPECT_EQ(bank->GetBuildingID(), "bldg_bank");
    EXPECT_STREQ(bank->getName(), "bldg_bank");
    EXPECT_EQ(bank->getX(), 100.0f);
    EXPECT_EQ(bank->getY(), 50.0f);
    EXPECT_EQ(bank->zVal, 7);
    EXPECT_EQ(bank->GetUnlockAnimationX(), 33.0f);
    EXPECT_EQ(bank->GetUnlockAnimationY(), 44.0f);
    EXPECT_FALSE(Shown(bank, "UNLOCK_ANIMATION"));
    EXPECT_FALSE(Shown(bank, "SELECTION"));
    EXPECT_FALSE(bank->IsSelected());
    EXPECT_EQ(bank->GetElement("SICK_CLOUD")->centreX, 173.0f);
    EXPECT_EQ(bank->GetElement("SICK_2")->centreY, 39.0f);

    KUIElement *mask = bank->GetElement("CLICK");
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->getParent(), layer) << "under the building's grandparent";
    EXPECT_EQ(layer->children.head, mask) << "drawn first, hit last";
    EXPECT_EQ(mask->getX(), 110.0f);
    EXPECT_EQ(mask->getY(), 70.0f);

    bank->GetElement("BUILDING")->setVisible(true, false);
    auto *picture = static_cast<GuiSprite *>(bank->GetElement("BUILDING"));
    picture->GotoFrame(2);
    bank->SetBuildingFrame();
    EXPECT_EQ(picture->GetFrame(), 0);

    EXPECT_FALSE(bank->IsHomeBuilding());
    for (const char *home : {"bldg_apartment", "bldg_condo", "bldg_house"})
        EXPECT_TRUE(Make(FullNode(home))->IsHomeBuilding()) << home;
}

// [SECTION] Clicks

TEST_F(GuiBuildingTest, ALockedClickRaisesThePopupOfItsUnlockNumber) {
    citytest::CompletePlainChallenges(1);
    ASSERT_EQ(g_orvantaManager->getNumCompletedChallenges(), 1);
    struct Row {
        const char *id;
        const char *style;
        const char *body;
        std::vector<std::string> values;
    };
    const Row rows[] = {
        {"bldg_bank",
         "LOCKED_BLDG_BANK",
         "LOCKED_BUILDING_BODY_FIRST_CHALLENGE_START",
         {"BLDG_BANK name", ""}},
        {"bldg_police", "LOCKED_BLDG_POLICE", "LOCKED_BUILDING_BODY_FIRST_JOB", {"BLDG_POLICE name", ""}},
        {"bldg_gym", "LOCKED_BLDG_GYM", "LOCKED_BUILDING_BODY", {"BLDG_GYM name", "", "3"}},
        {"bldg_diner", "LOCKED_BLDG_DINER", "LOCKED_BUILDING_BODY", {"BLDG_DINER name", "", "-1"}},
    };
    for (const Row &row : rows) {
        Lock(row.id, true);
        GuiBuilding *building = Make(FullNode(row.id));
        ASSERT_TRUE(building->IsLocked());
        g_heardBuilding.clear();
        ClickState(building);
        ASSERT_EQ(Names(), std::vector<std::string>{"EVENT_POPUP"}) << row.id;
        EXPECT_EQ(g_heardBuilding[0].style, row.style);
        EXPECT_EQ(g_heardBuilding[0].title, "LOCKED_BUILDING_TITLE");
        EXPECT_EQ(g_heardBuilding[0].body, row.body);
        EXPECT_EQ(g_heardBuilding[0].values, row.values);
        EXPECT_EQ(g_heardBuilding[0].sound, "");
        EXPECT_FALSE(building->IsSelected());
        delete building;
    }
}

TEST_F(GuiBuildingTest, WithNoChallengeDoneANumberZeroBuildingIsZeroAway) {
    Lock("bldg_diner", true);
    GuiBuilding *diner = Make(FullNode("bldg_diner"));
    ClickState(diner);
    ASSERT_EQ(g_heardBuilding.size(), 1u);
    EXPECT_EQ(g_heardBuilding[0].values.at(2), "0");
}

TEST_F(GuiBuildingTest, AClickThroughTheInputPathGoesOnlyOnOpaqueMaskPixels) {
    Lock("bldg_bank", false);
    GuiBuilding *bank = Make(FullNode("bldg_bank"));
    // The mask covers window x 110..150, y 70..90; only x < 130 is opaque.
    ClickAt(135, 75);
    ClickAt(105, 55);
    EXPECT_TRUE(g_heardBuilding.empty()) << "inside the building's rectangle but not on the mask's opaque half";
    ClickAt(115, 75);
    ASSERT_EQ(Names(), std::vector<std::string>{"EVENT_GO_TO_BUILDING"});
    EXPECT_EQ(g_heardBuilding[0].element, bank);
    EXPECT_FALSE(g_heardBuilding[0].selectedThen) << "the event comes before the selection";
    EXPECT_TRUE(bank->IsSelected());
    EXPECT_TRUE(Shown(bank, "SELECTION"));
    EXPECT_TRUE(static_cast<GuiSprite *>(bank->GetElement("BUILDING"))->IsPlaying());
    EXPECT_EQ(bank->getX(), 100.0f) << "a pressed building never shifts";
}

// The map announces newly opened buildings one by one; a click on one whose
// turn has not come yet goes there.
TEST_F(GuiBuildingTest, AClickOnABuildingOpenedButNotYetAnnouncedGoesThere) {
    Lock("bldg_bank", true);
    GuiBuilding *bank = Make(FullNode("bldg_bank"));
    ASSERT_TRUE(bank->IsLocked());
    Lock("bldg_bank", false);
    ClickAt(115, 75);
    // It opens where the player sees it, with its unlock effect.
    EXPECT_EQ(Names(), (std::vector<std::string>{"EVENT_PLAY_BUILDING_UNLOCK_ANIMATION", "EVENT_GO_TO_BUILDING"}));
    EXPECT_FALSE(bank->IsLocked());
}

TEST_F(GuiBuildingTest, AnOpenBuildingsClickRemovesTheTopViewsTutorialArrow) {
    View::viewParent = KUIElement::s_root;
    auto *map = new ViewMap();
    View::PushView(map, false);
    map->tutorialArrow = new GuiSprite(map, 0, false);
    Lock("bldg_bank", true);
    GuiBuilding *bank = Make(FullNode("bldg_bank"));
    ClickState(bank);
    EXPECT_NE(map->tutorialArrow, nullptr) << "a locked building only explains itself";
    Lock("bldg_bank", false);
    bank->UpdateLock(false);
    ClickState(bank);
    EXPECT_EQ(Names().back(), "EVENT_GO_TO_BUILDING");
    EXPECT_EQ(map->tutorialArrow, nullptr);
    View::ClearViewStack();
    View::viewParent = nullptr;
}

TEST_F(GuiBuildingTest, PressMoveOutAndReleaseIsNoClickAndThePressPlaysBackwards) {
    Lock("bldg_bank", false);
    GuiBuilding *bank = Make(FullNode("bldg_bank"));
    Send(KWindowEvent::kMouseMove, 115, 75);
    Send(KWindowEvent::kButtonDown, 115, 75);
    EXPECT_EQ(bank->getState(), 3);
    EXPECT_TRUE(static_cast<GuiSprite *>(bank->GetElement("SALE"))->IsPlayingBackwards());
    Send(KWindowEvent::kMouseMove, 400, 400);
    Send(KWindowEvent::kButtonUp, 400, 400);
    Send(KWindowEvent::kMouseMove, 115, 75);
    Send(KWindowEvent::kMouseMove, 400, 400);
    EXPECT_TRUE(g_heardBuilding.empty());
    EXPECT_FALSE(bank->IsSelected());
}

TEST_F(GuiBuildingTest, AnInactiveBuildingRaisesNothing) {
    Lock("bldg_bank", false);
    GuiBuilding *bank = Make(FullNode("bldg_bank"));
    GuiButton::SetAllActive(false);
    ClickAt(115, 75);
    ClickState(bank);
    EXPECT_TRUE(g_heardBuilding.empty());
    EXPECT_FALSE(static_cast<GuiSprite *>(bank->GetElement("SALE"))->IsPlayingBackwards());
    EXPECT_FALSE(bank->IsSelected());
}

// [SECTION] Selection

TEST_F(GuiBuildingTest, SelectingAnotherBuildingReturnsThePreviousToStateOne) {
    Lock("bldg_bank", false);
    Lock("bldg_gym", false);
    GuiBuilding *bank = Make(FullNode("bldg_bank"));
    GuiBuilding *gym = Make(FullNode("bldg_gym", 300, 50));
    ClickAt(115, 75);
    ASSERT_TRUE(bank->IsSelected());
    // The pointer leaving the selected building does not reset it.
    Send(KWindowEvent::kMouseMove, 600, 500);
    EXPECT_EQ(bank->getState(), 2);
    bank->setState(3);
    EXPECT_EQ(bank->getState(), 3) << "any other state applies";
    bank->setState(2);
    g_heardBuilding.clear();

    ClickAt(315, 75);
    EXPECT_EQ(Names(), std::vector<std::string>{"EVENT_GO_TO_BUILDING"});
    EXPECT_TRUE(gym->IsSelected());
    EXPECT_FALSE(bank->IsSelected());
    EXPECT_FALSE(Shown(bank, "SELECTION"));
    EXPECT_TRUE(Shown(gym, "SELECTION"));
    EXPECT_EQ(bank->getState(), 1);

    bank->SetSelected(false);
    EXPECT_TRUE(gym->IsSelected()) << "deselecting another building changes nothing";
    gym->SetSelected(false);
    EXPECT_TRUE(gym->IsSelected()) << "only selecting another one moves the selection";
    EXPECT_FALSE(Shown(gym, "SELECTION"));
}

TEST_F(GuiBuildingTest, DeletingTheSelectedBuildingClearsTheSelection) {
    GuiBuilding *bank = Make(FullNode("bldg_bank"));
    bank->SetSelected(true);
    delete bank;
    EXPECT_EQ(GuiBuilding::GetSelected(), nullptr);
    GuiBuilding *later = Make(FullNode("bldg_gym"));
    EXPECT_FALSE(later->IsSelected()) << "even at the freed address";
}

// [SECTION] Lock

TEST_F(GuiBuildingTest, ConstructionNeverAsksForTheUnlockAnimationNotEvenForTheMall) {
    Lock("bldg_mall", false);
    Lock("bldg_bank", true);
    GuiBuilding *mall = Make(FullNode("bldg_mall"));
    GuiBuilding *bank = Make(FullNode("bldg_bank"));
    EXPECT_TRUE(g_heardBuilding.empty());
    EXPECT_TRUE(g_buildingManager->animateLockChanges);
    EXPECT_TRUE(Shown(bank, "LOCK"));
    EXPECT_TRUE(Shown(bank, "DISABLED"));
    EXPECT_FALSE(Shown(bank, "BUILDING"));
    EXPECT_FALSE(Shown(mall, "LOCK"));
    EXPECT_TRUE(Shown(mall, "BUILDING"));

    // An open building's refresh asks nothing; the mall's asks every time
    // while the flag is set.
    Lock("bldg_bank", false);
    bank->UpdateLock(true);
    bank->UpdateLock(true);
    mall->UpdateLock(true);
    mall->UpdateLock(true);
    ASSERT_EQ(Names(), (std::vector<std::string>(3, "EVENT_PLAY_BUILDING_UNLOCK_ANIMATION")));
    EXPECT_EQ(g_heardBuilding[0].element, bank);
    EXPECT_EQ(g_heardBuilding[1].element, mall);
    EXPECT_FALSE(Shown(bank, "LOCK"));

    g_heardBuilding.clear();
    g_buildingManager->animateLockChanges = false;
    mall->UpdateLock(true);
    Lock("bldg_bank", true);
    bank->UpdateLock(true);
    Lock("bldg_bank", false);
    bank->UpdateLock(true);
    EXPECT_TRUE(g_heardBuilding.empty());
}

TEST_F(GuiBuildingTest, TheUpdateLocksEventRefreshesEveryBuilding) {
    Lock("bldg_bank", true);
    GuiBuilding *bank = Make(FullNode("bldg_bank"));
    Lock("bldg_bank", false);
    EventHandler::TriggerEvents(new EEvent("EVENT_BUILDING_UPDATE_LOCKS"));
    EXPECT_FALSE(bank->IsLocked());
    EXPECT_EQ(Names(), std::vector<std::string>{"EVENT_PLAY_BUILDING_UNLOCK_ANIMATION"});
}

TEST_F(GuiBuildingTest, AnUnlockFiresStarsAtTheBuildingUnlessEffectsAreOff) {
    XMLData templates;
    const std::string text =
        R"(<templates><stars name="STARS_LARGE"><sprite name="star"><file>images/b.png</file></sprite></stars>)"
        R"(</templates>)";
    ASSERT_TRUE(templates.LoadFromMemory(text.data(), text.size(), false, "templates"));
    GuiFactory::TemplateTable["STARS_LARGE"] = templates.GetChild("stars");
    View::gameLayer = layer;
    GuiStars::Init();
    Settings settings(nullptr);
    Settings::current = &settings;
    auto busy = [] {
        std::vector<std::pair<float, float>> places;
        for (GuiStars *stars : GuiStars::GetPool(7))
            if (!stars->IsDone()) places.emplace_back(stars->getX(), stars->getY());
        return places;
    };

    // No screen stands over the map.
    ScreenStack *stack = ScreenStack::Installed();
    ScreenStack::Install(nullptr);
    Lock("bldg_bank", true);
    Lock("bldg_gym", true);
    GuiBuilding *bank = Make(FullNode("bldg_bank"));
    GuiBuilding *gym = Make(FullNode("bldg_gym", 300, 60));
    EXPECT_TRUE(busy().empty()) << "construction fires none";
    Lock("bldg_bank", false);
    bank->UpdateLock(true);
    EXPECT_EQ(busy(), (std::vector<std::pair<float, float>>{{100.0f, 50.0f}}));

    settings.effects = false;
    Lock("bldg_gym", false);
    gym->UpdateLock(true);
    EXPECT_FALSE(gym->IsLocked());
    EXPECT_EQ(Names(), (std::vector<std::string>(2, "EVENT_PLAY_BUILDING_UNLOCK_ANIMATION")));
    EXPECT_EQ(busy().size(), 1u) << "no burst at the gym";
    ScreenStack::Install(stack);
}

// [SECTION] Overlays

TEST_F(GuiBuildingTest, TheWorkIconFollowsTheJobAndNeverShowsOnTheCityHall) {
    GuiBuilding *mall = Make(FullNode("bldg_mall"));
    GuiBuilding *general = Make(FullNode("bldg_general"));
    GuiBuilding *cityhall = Make(FullNode("bldg_cityhall"));
    GuiBuilding *apartment = Make(FullNode("bldg_apartment"));
    EXPECT_FALSE(Shown(mall, "ICON"));

    g_player->currentJob = g_database->GetDatum("JOB_CLERK");
    apartment->GetElement("ICON")->setVisible(true, false);
    EventHandler::TriggerEvents(new EEvent("EVENT_BUILDING_SHOW_WORK"));
    EXPECT_TRUE(Shown(mall, "ICON"));
    EXPECT_TRUE(Shown(general, "ICON"));
    EXPECT_FALSE(Shown(cityhall, "ICON"));
    EXPECT_TRUE(Shown(apartment, "ICON")) << "a home's icon is the home's";

    g_player->currentJob = g_database->GetDatum("JOB_AIDE");
    EventHandler::TriggerEvents(new EEvent("EVENT_BUILDING_SHOW_WORK"));
    EXPECT_FALSE(Shown(cityhall, "ICON"));
    EXPECT_FALSE(Shown(mall, "ICON"));
}

TEST_F(GuiBuildingTest, TheHomeIconMarksThePlayersHome) {
    GuiBuilding *apartment = Make(FullNode("bldg_apartment"));
    GuiBuilding *condo = Make(FullNode("bldg_condo"));
    g_player->home = "bldg_condo";
    EventHandler::TriggerEvents(new EEvent("EVENT_BUILDING_SHOW_HOME"));
    EXPECT_FALSE(Shown(apartment, "ICON"));
    EXPECT_TRUE(Shown(condo, "ICON"));
}

TEST_F(GuiBuildingTest, ASaleShowsOnItsBuildingAndAShopSaleOnTheMall) {
    GuiBuilding *mall = Make(FullNode("bldg_mall"));
    GuiBuilding *bank = Make(FullNode("bldg_bank"));
    struct Row {
        const char *onSale;
        bool mall, bank;
    };
    const Row rows[] = {{"bldg_general", true, false}, {"bldg_bank", false, true}, {"", false, false}};
    for (const Row &row : rows) {
        g_saleManager->currentSale.building = row.onSale;
        EventHandler::TriggerEvents(new EEvent("EVENT_BUILDING_SHOW_SALE"));
        EXPECT_EQ(Shown(mall, "SALE"), row.mall) << row.onSale;
        EXPECT_EQ(Shown(bank, "SALE"), row.bank) << row.onSale;
        EXPECT_TRUE(static_cast<GuiSprite *>(bank->GetElement("SALE"))->IsPlaying());
    }
}

TEST_F(GuiBuildingTest, AnOutbreakWobblesTheGermsAndItsEndLeavesNoneRunning) {
    BasicAnimation::CreateBiases();
    GuiBuilding *bank = Make(FullNode("bldg_bank"));
    GuiBuilding *mall = Make(FullNode("bldg_mall"));
    const char *const sick[] = {"SICK_1", "SICK_2", "SICK_3", "SICK_CLOUD"};
    for (const char *name : sick)
        EXPECT_FALSE(Shown(bank, name)) << name;

    g_hospitalManager->isOutbreak = true;
    g_hospitalManager->outbreakBuilding = "bldg_general";
    EventHandler::TriggerEvents(new EEvent("EVENT_BUILDING_SHOW_SICK"));
    for (const char *name : sick) {
        EXPECT_TRUE(Shown(mall, name)) << name;
        EXPECT_FALSE(Shown(bank, name)) << name;
    }
    EXPECT_EQ(BasicAnimation::CountAnimations(), 8u);
    // A second start replaces the wobbles rather than adding to them.
    EventHandler::TriggerEvents(new EEvent("EVENT_BUILDING_SHOW_SICK"));
    for (int frame = 0; frame < 30; ++frame)
        BasicAnimation::UpdateAnimations();
    EXPECT_EQ(BasicAnimation::CountAnimations(), 8u);
    KUIElement *germ = mall->GetElement("SICK_1");
    EXPECT_GE(germ->scaleX, 0.3f);
    EXPECT_LE(germ->scaleX, 1.25f);

    g_hospitalManager->isOutbreak = false;
    EventHandler::TriggerEvents(new EEvent("EVENT_BUILDING_SHOW_SICK"));
    for (const char *name : sick)
        EXPECT_FALSE(Shown(mall, name)) << name;
    BasicAnimation::UpdateAnimations();
    EXPECT_EQ(BasicAnimation::CountAnimations(), 0u);
    const float scale = germ->scaleX;
    const float rotation = germ->rotation;
    BasicAnimation::UpdateAnimations();
    EXPECT_EQ(germ->scaleX, scale);
    EXPECT_EQ(germ->rotation, rotation);
}

// [SECTION] Incomplete nodes and ownership

TEST_F(GuiBuildingTest, ABuildingWithoutChildrenLogsEachMissingOneOnceAndNeverCrashes) {
    imagetest::LogCapture log;
    Lock("bldg_nowhere", true);
    GuiBuilding *bare = Make(R"(<building name="bldg_nowhere"/>)");
    const std::vector<std::string> lines = log.messages();
    for (const char *name : {"BUILDING", "DISABLED", "LOCK", "SICK_1", "SICK_2", "SICK_3", "SICK_CLOUD",
                             "CLICK", "UNLOCK_ANIMATION"}) {
        int count = 0;
        for (const std::string &line : lines)
            if (line.find(std::string("'") + name + "'") != std::string::npos) ++count;
        EXPECT_EQ(count, 1) << name;
    }
    bare->SetBuildingFrame();
    bare->UpdateLock(true);
    g_hospitalManager->isOutbreak = true;
    g_hospitalManager->outbreakBuilding = "bldg_nowhere";
    EventHandler::TriggerEvents(new EEvent("EVENT_BUILDING_SHOW_SICK"));
    EXPECT_EQ(bare->GetUnlockAnimationX(), 0.0f);
    EXPECT_FALSE(bare->onHit(1, 1));
    for (const std::string &line : log.messages())
        EXPECT_EQ(line.find("GuiBuilding"), std::string::npos) << "each child is reported once: " << line;

    // Its record is missing: the popup names the building only.
    g_heardBuilding.clear();
    ClickState(bare);
    ASSERT_EQ(Names(), std::vector<std::string>{"EVENT_POPUP"});
    EXPECT_EQ(g_heardBuilding[0].style, "LOCKED_BLDG_NOWHERE");
    EXPECT_EQ(g_heardBuilding[0].values, std::vector<std::string>{"bldg_nowhere"});
}

TEST_F(GuiBuildingTest, TheMovedMaskIsDeletedOnceWhicheverGoesFirst) {
    // The building first: it takes its mask along.
    GuiBuilding *bank = Make(FullNode("bldg_bank"));
    KUIElement *mask = bank->GetElement("CLICK");
    ASSERT_EQ(layer->children.head, mask);
    delete bank;
    EXPECT_NE(layer->children.head, mask);

    // The grandparent first: the mask is at the head of its children and
    // goes before the building, which then must not delete it again.
    Make(FullNode("bldg_bank"));
    GuiBuilding *gym = Make(FullNode("bldg_gym"));
    (void)gym;
    delete layer;
    layer = nullptr;
}

TEST_F(GuiBuildingTest, TheMapFindsItsBuildingsAmongTheChildrenOfItsMapElement) {
    View::viewParent = KUIElement::s_root;
    auto *map = new ViewMap();
    View::PushView(map, false);
    auto *area = new KUIElement(map->container);
    map->namedElements["MAP"] = area;
    GuiBuilding *bank = Make(FullNode("bldg_bank"), area);
    new KUIElement(area);
    EXPECT_EQ(map->GetBuilding("bldg_bank"), bank);
    EXPECT_EQ(map->GetBuilding("bldg_gym"), nullptr);
    EXPECT_EQ(map->GetBuilding("BLDG_BANK"), nullptr);
    View::ClearViewStack();
    View::viewParent = nullptr;
}

} // namespace
