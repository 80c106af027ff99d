// GuiMarker: the head or the player's vehicle on the base, the name label,
// following the character or standing at its anchor, the pointer events
// through the real input path, the fade that ends them, and the spa event.
#include "game/ui/hud/GuiMarker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/rendering/KWindowEvent.h"
#include "game/sim/characters/Character.h"
#include "game/sim/characters/Player.h"
#include "game/framework/EEvents.h"
#include "game/framework/GameData.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/BasicAnimation.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/hud/GuiAvatar.h"
#include "game/ui/widgets/GuiItem.h"
#include "tests/game/ui/panels/ItemFixture.h"
#include "tests/support/PointerEvent.h"

using testsupport::PointerEvent;

namespace {

using itemtest::Asset;
using itemtest::Layer;

const RGB4 kCarColours(RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200), RGB(9, 9, 9));

class Person : public Character {
public:
    void save(XMLData *) override {}
};

std::vector<std::pair<std::string, Character *>> g_heardMarker;

void HearMarker(EEvent *event) {
    auto *carrying = dynamic_cast<EEventCharacter *>(event);
    g_heardMarker.emplace_back(event->GetName(), carrying ? carrying->character : nullptr);
}

class GuiMarkerTest : public itemtest::ItemTest {
protected:
    void SetUp() override {
        ItemTest::SetUp();
        writeImage("images/ui/markerBase.png", 80, 80, itemtest::Rgba(0, 0, 255, 255));
        // A head and its eyes the size of the game's pictures.
        writeImage("images/face.png", 112, 128, itemtest::Rgba(255, 200, 160, 255));
        writeImage("images/faceEyes.png", 72, 24, itemtest::Rgba(0, 0, 0, 255));
        writeImage("images/bike.png", 120, 80, itemtest::Rgba(0, 160, 0, 255));
        LoadAssets(Asset("HEAD_A", Layer("spritecolor", "base")) + Asset("HEAD_A_EYES", "") +
                   Asset("HEAD_C", Layer("spritecolor", "base", 0, 0, "images/face.png")) +
                   Asset("HEAD_C_EYES", Layer("sprite", "detail", 0, 0, "images/faceEyes.png")) +
                   Asset("HEAD_B", Layer("spritecolor", "base")) + Asset("HEAD_B_EYES", "") +
                   Asset("CAR_A", Layer("spritecolor", "base")) +
                   Asset("VEHICLE_10SPEED", Layer("spritecolor", "base", 0, 0, "images/bike.png")));
        g_heardMarker.clear();
        for (const char *name : {"EVENT_NPC_MOUSEOVER", "EVENT_NPC_MOUSEOUT", "EVENT_SHOW_CHAT", "EVENT_SHOW_STATS"})
            EventHandler::appendStaticCallback(name, HearMarker);
        person.name = "Ann";
        person.head = "HEAD_A";
        person.vehicle = Item("CAR_A", kCarColours);
    }
    void TearDown() override {
        KUIElement::resetToolkit();
        BasicAnimation::ReleaseAnimations();
        delete g_player;
        g_player = nullptr;
        ItemTest::TearDown();
    }
    Player &MakePlayer(const std::string &vehicle) {
        g_player = new Player();
        g_player->head = "HEAD_A";
        g_player->vehicle = Item(vehicle, kCarColours);
        return *g_player;
    }
    static void Send(int32_t type, int32_t x, int32_t y) {
        KWindowEvent event = PointerEvent(type, x, y);
        KUIElement::dispatchEvent(&event);
    }
    // A move onto the point, a click there, and a move away.
    void ClickAt(int32_t x, int32_t y) {
        setMouse(x, y);
        Send(KWindowEvent::kMouseMove, x, y);
        holdLeftButton(true);
        Send(KWindowEvent::kButtonDown, x, y);
        holdLeftButton(false);
        Send(KWindowEvent::kButtonUp, x, y);
        setMouse(700, 500);
        Send(KWindowEvent::kMouseMove, 700, 500);
    }
    static std::vector<std::string> Heard() {
        std::vector<std::string> names;
        for (const auto &entry : g_heardMarker)
            names.push_back(entry.first);
        return names;
    }

    Person person;
};

TEST_F(GuiMarkerTest, ThePlayersVehicleReplacesTheHeadWhileOwnedAndAllowed) {
    Player &player = MakePlayer("CAR_A");
    auto *marker = new GuiMarker(KUIElement::s_root, &player, false, false, false);
    EXPECT_TRUE(marker->hasClassTag("GuiMarker"));
    EXPECT_FLOAT_EQ(marker->getWidth(), 80.0f);
    EXPECT_FLOAT_EQ(marker->getHeight(), 80.0f);
    GuiItem *car = marker->GetItemPicture();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(marker->GetHead(), nullptr);
    EXPECT_EQ(car->getParent(), marker->GetBase());
    EXPECT_TRUE(car->Matches("CAR_A", kCarColours));
    EXPECT_FLOAT_EQ(car->getWidth() * car->scaleX, 70.0f);
    EXPECT_FLOAT_EQ(car->getX(), 0.0f);

    // Sold: the head again, fitted to 65 and centred 5 px up and left.
    player.vehicle = Item();
    marker->SetIcon();
    EXPECT_EQ(marker->GetItemPicture(), nullptr);
    GuiAvatar *head = marker->GetHead();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->GetHeadID(), "HEAD_A");
    EXPECT_FLOAT_EQ(head->scaleX, 65.0f / 8.0f);
    EXPECT_FLOAT_EQ(head->getX(), (80.0f - 8.0f) * 0.5f - 5.0f);
    EXPECT_FLOAT_EQ(head->getY(), (80.0f - 8.0f) * 0.5f - 5.0f);

    // Owned but not allowed (the morning screen): the head.
    player.vehicle = Item("CAR_A", kCarColours);
    marker->vehicleAllowed = false;
    marker->SetIcon();
    EXPECT_NE(marker->GetHead(), nullptr);
    EXPECT_EQ(marker->GetItemPicture(), nullptr);
}

// Where an element is drawn in the window: left, top, right, bottom.
struct Drawn {
    float left, top, right, bottom;
    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
};

Drawn DrawnBox(KUIElement *element) {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    element->localToWindow(0.0f, 0.0f, &x0, &y0);
    element->localToWindow(element->getWidth(), element->getHeight(), &x1, &y1);
    return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

// A marker shows a head without a body: the eyes stand on the face as the
// data's first body has them on its head, in proportion to the head, while
// the head keeps the size and place it has with the eyes at its corner.
TEST_F(GuiMarkerTest, TheEyesStandOnTheFaceOfAHeadThatKeepsItsSizeAndPlace) {
    person.head = "HEAD_C";
    // The body's head at half size with its eyes 2 px right and 48 px down
    // of the head's spot: drawn, the head spans (-28, -212)-(28, -148) and
    // the eyes (-36, -190)-(0, -178).
    const char *const avatars = R"(<data><avatars><avatar bodyID="BODY">)"
                                R"(<item name="HEAD" offsetX="-56" offsetY="-244" scaleX="0.5" scaleY="0.5"/>)"
                                R"(<item name="EYES" offsetX="-54" offsetY="-196" scaleX="0.5" scaleY="0.5"/>)"
                                R"(</avatar></avatars></data>)";
    XMLData gameData;
    ASSERT_TRUE(gameData.LoadFromMemory(avatars, std::strlen(avatars), false, "avatars.dat"));
    auto *plain = new GuiMarker(KUIElement::s_root, &person, false, false, false);
    g_gameData = &gameData;
    auto *marker = new GuiMarker(KUIElement::s_root, &person, false, false, false);
    g_gameData = nullptr;
    ASSERT_NE(plain->GetHead(), nullptr);
    ASSERT_NE(marker->GetHead(), nullptr);

    const Drawn before = DrawnBox(plain->GetHead()->GetPart(GuiAvatar::HEAD));
    const Drawn head = DrawnBox(marker->GetHead()->GetPart(GuiAvatar::HEAD));
    EXPECT_FLOAT_EQ(head.left, before.left);
    EXPECT_FLOAT_EQ(head.top, before.top);
    EXPECT_FLOAT_EQ(head.right, before.right);
    EXPECT_FLOAT_EQ(head.bottom, before.bottom);
    EXPECT_FLOAT_EQ(std::max(head.Width(), head.Height()), static_cast<float>(GuiMarker::kHeadSize));

    const Drawn eyes = DrawnBox(marker->GetHead()->GetPart(GuiAvatar::EYES));
    EXPECT_NEAR((eyes.left - head.left) / head.Width(), -8.0f / 56.0f, 1e-4f);
    EXPECT_NEAR((eyes.top - head.top) / head.Height(), 22.0f / 64.0f, 1e-4f);
    EXPECT_NEAR(eyes.Width() / head.Width(), 36.0f / 56.0f, 1e-4f);
    EXPECT_NEAR(eyes.Height() / head.Height(), 12.0f / 64.0f, 1e-4f);
}

TEST_F(GuiMarkerTest, APersonsMarkerShowsTheHeadWhateverAnybodyOwns) {
    MakePlayer("CAR_A");
    auto *marker = new GuiMarker(KUIElement::s_root, &person, true, false, false);
    EXPECT_EQ(marker->GetItemPicture(), nullptr);
    ASSERT_NE(marker->GetHead(), nullptr);
    EXPECT_EQ(marker->GetHead()->GetHeadID(), "HEAD_A");
    GuiText *label = marker->GetNameText();
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label->getText(), "Ann");
    EXPECT_EQ(label->GetStringID(), "MAP_MARKER_INFO");
    EXPECT_FLOAT_EQ(label->getX(), -120.0f);
    EXPECT_FLOAT_EQ(label->getWidth(), 300.0f);
    EXPECT_EQ(label->alignment, 2);
}

// The game's base is low (48 x 16) and the head, fitted to 65 about a spot
// near its middle, rises far above it: the name's lines stand over the
// drawn head or vehicle, near it, never across it (as drawn, once laid out).
TEST_F(GuiMarkerTest, TheNameStandsClearAboveTheHeadOrTheVehicle) {
    writeImage("images/ui/markerBase.png", 48, 16, itemtest::Rgba(0, 0, 255, 255));
    std::error_code failed;
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", dataFile("font.ttf"), failed);
    ASSERT_FALSE(failed) << failed.message();
    const std::string strings = R"(<strings><string name="MAP_MARKER_INFO" font="font.ttf" size="14">{0})"
                                R"(</string></strings>)";
    XMLData stringData;
    ASSERT_TRUE(stringData.LoadFromMemory(strings.data(), strings.size(), false, "strings.xml"));
    FontSystem::Init(&stringData);
    struct FontsGo {
        ~FontsGo() {
            FontSystem::Release();
            FontSystem::Init(nullptr);
        }
    } fontsGo;
    Player &player = MakePlayer("CAR_A");
    player.name = "Ann";
    auto *personMarker = new GuiMarker(KUIElement::s_root, &person, true, false, false);
    auto *playerMarker = new GuiMarker(KUIElement::s_root, &player, true, false, false);
    KUIElement::updateAll();
    ASSERT_NE(personMarker->GetHead(), nullptr);
    ASSERT_NE(playerMarker->GetItemPicture(), nullptr);
    const std::pair<GuiMarker *, KUIElement *> cases[] = {
        {personMarker, personMarker->GetHead()->GetPart(GuiAvatar::HEAD)
                           ? static_cast<KUIElement *>(personMarker->GetHead()->GetPart(GuiAvatar::HEAD))
                           : personMarker->GetHead()},
        {playerMarker, playerMarker->GetItemPicture()}};
    for (const auto &[marker, picture] : cases) {
        GuiText *label = marker->GetNameText();
        ASSERT_NE(label, nullptr);
        ASSERT_GT(label->getTextHeight(), 0.0f);
        const Drawn name = DrawnBox(label);
        const Drawn shown = DrawnBox(picture);
        const float linesBottom = name.top + label->getTextHeight();
        EXPECT_LE(linesBottom, shown.top) << label->getText();
        EXPECT_GE(linesBottom, shown.top - 12.0f) << label->getText();
    }
}

// On a board, bicycle or scooter the player is seen riding: the vehicle
// stands on the game's low base (drawn about the marker's spot) with the
// player's head over its middle, chin on its top, never the vehicle alone;
// a car shows no rider.
TEST_F(GuiMarkerTest, ALightVehicleShowsItsRiderOverIt) {
    writeImage("images/ui/markerBase.png", 48, 16, itemtest::Rgba(0, 0, 255, 255));
    Player &player = MakePlayer("VEHICLE_10SPEED");
    player.head = "HEAD_C";
    auto *marker = new GuiMarker(KUIElement::s_root, &player, false, false, false);
    // The first frame moves the marker onto the player's spot; the second
    // draws its pictures there.
    KUIElement::updateAll();
    KUIElement::updateAll();
    ASSERT_NE(marker->GetItemPicture(), nullptr);
    ASSERT_NE(marker->GetHead(), nullptr);
    EXPECT_EQ(marker->GetHead()->GetHeadID(), "HEAD_C");
    const Drawn base = DrawnBox(marker->GetBase());
    const Drawn bike = DrawnBox(marker->GetItemPicture());
    const Drawn head = DrawnBox(marker->GetHead()->GetPart(GuiAvatar::HEAD));
    EXPECT_FLOAT_EQ(bike.Width(), 70.0f);
    EXPECT_GT(bike.bottom, base.top) << "the wheels on the base";
    EXPECT_LE(bike.bottom, base.bottom);
    EXPECT_NEAR((bike.left + bike.right) * 0.5f, (base.left + base.right) * 0.5f, 0.5f);
    EXPECT_NEAR((head.left + head.right) * 0.5f, (bike.left + bike.right) * 0.5f, 0.5f);
    EXPECT_NEAR(head.Height(), float(GuiMarker::kRiderHeadSize), 0.5f);
    EXPECT_LT(head.top, bike.top);
    EXPECT_GT(head.bottom, bike.top) << "the head rests on the vehicle, not above it";
    EXPECT_LT(head.bottom, bike.bottom);

    player.vehicle = Item("CAR_A", kCarColours);
    marker->SetIcon();
    EXPECT_NE(marker->GetItemPicture(), nullptr);
    EXPECT_EQ(marker->GetHead(), nullptr) << "a car's driver is not seen";
}

TEST_F(GuiMarkerTest, FollowsItsCharacterUnlessAnchoredAndFlagsVisibleMoves) {
    auto *marker = new GuiMarker(KUIElement::s_root, &person, false, false, false);
    person.currentX = 300.0f;
    person.currentY = 200.0f;
    marker->depthSortFlag = false;
    marker->update();
    EXPECT_FLOAT_EQ(marker->getX(), 260.0f);
    EXPECT_FLOAT_EQ(marker->getY(), 160.0f);
    EXPECT_TRUE(marker->depthSortFlag);
    // Standing still: no new sort.
    marker->depthSortFlag = false;
    marker->update();
    EXPECT_FALSE(marker->depthSortFlag);
    // Hidden: moves, but is not sorted.
    marker->SetMarkerFlag(false);
    EXPECT_FALSE(marker->visible);
    person.currentX = 400.0f;
    marker->update();
    EXPECT_FLOAT_EQ(marker->getX(), 360.0f);
    EXPECT_FALSE(marker->depthSortFlag);
    marker->SetMarkerFlag(true);
    EXPECT_TRUE(marker->visible);
    EXPECT_TRUE(marker->depthSortFlag);

    auto *anchored = new GuiMarker(KUIElement::s_root, &person, false, false, false);
    anchored->anchorX = 50.0f;
    anchored->anchorY = 60.0f;
    anchored->setPosition(50.0f, 60.0f);
    for (int frame = 0; frame < 3; ++frame)
        KUIElement::updateAll();
    EXPECT_FLOAT_EQ(anchored->getX(), 50.0f);
    EXPECT_FLOAT_EQ(anchored->getY(), 60.0f);
}

TEST_F(GuiMarkerTest, AClickOpensTheChatOrTheStatistics) {
    struct Case {
        bool opensChat;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {true, {"EVENT_NPC_MOUSEOVER", "EVENT_NPC_MOUSEOUT", "EVENT_SHOW_CHAT", "EVENT_NPC_MOUSEOUT"}},
        {false, {"EVENT_NPC_MOUSEOVER", "EVENT_SHOW_STATS", "EVENT_NPC_MOUSEOUT"}},
    };
    for (const Case &c : cases) {
        g_heardMarker.clear();
        auto *marker = new GuiMarker(KUIElement::s_root, &person, false, true, c.opensChat);
        marker->anchorX = marker->anchorY = 100.0f;
        marker->setPosition(100.0f, 100.0f);
        KUIElement::updateAll();
        ClickAt(140, 140);
        EXPECT_EQ(Heard(), c.expected) << c.opensChat;
        for (const auto &entry : g_heardMarker)
            EXPECT_EQ(entry.second, &person);
        delete marker;
    }
}

TEST_F(GuiMarkerTest, AFadingMarkerTakesNoPointerAndIsGoneAfterThirtyFrames) {
    auto *marker = new GuiMarker(KUIElement::s_root, &person, false, true, true);
    marker->anchorX = marker->anchorY = 100.0f;
    marker->setPosition(100.0f, 100.0f);
    KUIElement::updateAll();
    marker->StartFadeAnimation(nullptr);
    BasicAnimation::UpdateAnimations();
    EXPECT_GT(marker->alpha, 0.0f);
    ClickAt(140, 140);
    EXPECT_TRUE(g_heardMarker.empty());
    for (int frame = 1; frame < 29; ++frame)
        BasicAnimation::UpdateAnimations();
    EXPECT_GT(marker->alpha, 0.0f);
    BasicAnimation::UpdateAnimations();
    EXPECT_FLOAT_EQ(marker->alpha, 0.0f);
}

TEST_F(GuiMarkerTest, OnlyItsOwnCharactersSpaVisitChangesThePicture) {
    auto *marker = new GuiMarker(KUIElement::s_root, &person, false, false, false);
    Person other;
    person.head = "HEAD_B";
    EventHandler::TriggerEvents(new EEventCharacter("EVENT_SPA_USED", &other));
    EXPECT_EQ(marker->GetHead()->GetHeadID(), "HEAD_A");
    EventHandler::TriggerEvents(new EEventCharacter("EVENT_SPA_USED", &person));
    EXPECT_EQ(marker->GetHead()->GetHeadID(), "HEAD_B");
    delete marker;
    // The listener went with the marker.
    EventHandler::TriggerEvents(new EEventCharacter("EVENT_SPA_USED", &person));
}

} // namespace
