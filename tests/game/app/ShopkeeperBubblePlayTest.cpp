// A shopkeeper's speech bubble played on the staged data in both layouts:
// when the shopkeeper is clicked and says a line, the bubble lies
// wholly on the screen, clear of the sidebar, of the building's panel and,
// in the mall's furnishing stores, of the thought of the player's room that
// a filled cart shows, and at the car dealer of the car on show; its words
// fit inside it. The thought of the room stands in the room's free ground,
// clear of the title, the sidebar, the menu bar, the panel and the
// shopkeeper. (The walk's draw check also fails on any of its words
// covered, or on anything it covers.)
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "engine/ui/KUIElement.h"
#include "engine/ui/KUIText.h"
#include "game/ui/hud/GuiMenuBar.h"
#include "game/ui/hud/GuiProprietor.h"
#include "game/ui/screens/city/ViewBuilding.h"
#include "game/ui/screens/city/ViewBuildingCars.h"
#include "game/ui/widgets/GuiItem.h"
#include "tests/game/app/DrawCheck.h"
#include "tests/game/app/GoldenPicture.h"
#include "tests/game/app/SmokeQuestActs.h"
#include "tests/support/TestSupport.h"

namespace {

class ShopkeeperBubblePlayTest : public smoke::SmokeQuestActs {
protected:
    using Box = drawcheck::Box;

    static GuiProprietor *ShownShopkeeper(KUIElement *root) {
        if (!root || !root->visible) return nullptr;
        if (root->hasClassTag("GuiProprietor")) return static_cast<GuiProprietor *>(root);
        for (KUIElement *child = root->children.head; child; child = KList<KUIElement>::nextOf(child))
            if (GuiProprietor *found = ShownShopkeeper(child)) return found;
        return nullptr;
    }

    // The shopkeeper of the screen clicked, once any line said before is
    // over; the bubble with the line said, or null when none shows.
    KUIElement *ClickTheShopkeeper(const std::string &name) {
        StepUntil([] { return FindShown("BUBBLE", KUIElement::s_root) == nullptr; }, 600);
        GuiProprietor *shopkeeper = ShownShopkeeper(KUIElement::s_root);
        if (!shopkeeper || name != shopkeeper->getName() || !shopkeeper->GetAvatar()) {
            ADD_FAILURE() << "no shopkeeper " << name << ": " << Describe();
            return nullptr;
        }
        if (auto clicked = Click(shopkeeper->GetAvatar()); !clicked) {
            ADD_FAILURE() << clicked.message();
            return nullptr;
        }
        KUIElement *bubble = nullptr;
        StepUntil(
            [&bubble] {
                bubble = FindShown("BUBBLE", KUIElement::s_root);
                return bubble != nullptr;
            },
            60);
        return bubble;
    }

    // The bubble on the screen, its words inside it, and clear of what the
    // player needs: the sidebar, the panel and, when shown, the mall's
    // thought of the player's room.
    void CheckBubble(KUIElement *bubble) {
        ASSERT_NE(bubble, nullptr) << "no bubble: " << Describe();
        const Box box = drawcheck::ElementBox(bubble);
        SCOPED_TRACE("the bubble at " + box.Text());
        EXPECT_GE(box.x0, 0.0f);
        EXPECT_GE(box.y0, 0.0f);
        EXPECT_LE(box.x1, float(LogicalWidth()));
        EXPECT_LE(box.y1, 900.0f);
        for (const char *name : {"SIDEBAR", "SPR_PANEL", "room_mask", "SPR_THOUGHTBUBBLE"}) {
            if (KUIElement *other = FindShown(name, KUIElement::s_root)) {
                EXPECT_FALSE(box.Meets(drawcheck::ElementBox(other))) << name << " at " << drawcheck::ElementBox(other).Text();
            }
        }

        KUIText *words = nullptr;
        for (KUIElement *child = bubble->children.head; child; child = KList<KUIElement>::nextOf(child))
            if (child->hasClassTag("KUIText")) words = static_cast<KUIText *>(child);
        ASSERT_NE(words, nullptr);
        ASSERT_TRUE(words->getText() && *words->getText());
        const Box lines = drawcheck::ElementBox(words);
        EXPECT_GE(lines.x0, box.x0) << lines.Text();
        EXPECT_LE(lines.x1, box.x1) << lines.Text();
        EXPECT_LE(words->getTextHeight(), words->getHeight()) << "\"" << words->getText() << "\" does not fit";
        // Not shrunk with a narrowed bubble: drawn at the size of its font.
        EXPECT_NEAR(lines.x1 - lines.x0, words->getWidth(), 0.5f);
    }

    void CheckThought(ViewBuilding *mall) {
        std::vector<std::pair<std::string, Box>> kept;
        for (const char *name : {"SIDEBAR", "SPR_PANEL", "SPR_TITLE_BAR", "TXT_TITLE"})
            if (KUIElement *other = FindShown(name, mall))
                kept.push_back({name, drawcheck::ElementBox(other)});
        if (g_menuBar) kept.push_back({"the menu bar", drawcheck::ElementBox(g_menuBar)});
        if (GuiProprietor *shopkeeper = ShownShopkeeper(mall); shopkeeper && shopkeeper->GetAvatar())
            kept.push_back({"the shopkeeper", drawcheck::ElementBox(shopkeeper->GetAvatar())});
        ASSERT_GE(kept.size(), 4u) << Describe();
        for (const char *name : {"room_mask", "SPR_THOUGHTBUBBLE"}) {
            KUIElement *part = FindShown(name, mall);
            ASSERT_NE(part, nullptr) << name;
            const Box box = drawcheck::ElementBox(part);
            SCOPED_TRACE(std::string(name) + " at " + box.Text());
            EXPECT_GE(box.x0, 0.0f);
            EXPECT_GE(box.y0, 0.0f);
            EXPECT_LE(box.x1, float(LogicalWidth()));
            EXPECT_LE(box.y1, 900.0f);
            for (const auto &[what, other] : kept)
                EXPECT_FALSE(box.Meets(other)) << what << " at " << other.Text();
        }
    }

    // The last frame under test-output/mall/, for a person to look at.
    void WritePicture(const std::string &name) const {
        const auto &frames = testsupport::headless().frames;
        if (frames.empty()) return;
        const std::string folder = std::string(testsupport::programFolder()) + "/test-output";
        mkdir(folder.c_str(), 0755);
        mkdir((folder + "/mall").c_str(), 0755);
        const auto &frame = frames.back();
        goldenpicture::WriteRgbPng(folder + "/mall/" + std::string(GetParam() ? "wide" : "narrow") + "_" +
                                       name + ".png",
                                   frame.width, frame.height, frame.pixels);
    }
};

TEST_P(ShopkeeperBubblePlayTest, TheBubbleStandsClearOfTheSidebarThePanelAndTheRoomsThought) {
    ASSERT_TRUE(StartOnTheMap("Ann"));

    ViewBuilding *diner = Inside("bldg_diner");
    ASSERT_NE(diner, nullptr);
    {
        SCOPED_TRACE("the diner");
        CheckBubble(ClickTheShopkeeper("bldg_diner"));
    }
    ASSERT_TRUE(Out());

    // In the electronics store with something in the cart, the thought of
    // the player's room shows; a click on the shopkeeper says a line again.
    ViewBuilding *mall = Inside("bldg_mall");
    ASSERT_NE(mall, nullptr);
    ASSERT_TRUE(PanelIn(mall, "InterfaceMall"));
    StepUntil(
        [mall] {
            KUIElement *button = FindShown("BTN_STORE1", mall);
            return button && button->getState() != 0;
        },
        3000);
    ASSERT_TRUE(ClickInPanel(mall, "BTN_STORE1"));
    ASSERT_TRUE(PanelIn(mall, "InterfaceStoreCategories"));
    ASSERT_TRUE(ClickCard(mall, "CATEGORY_ELECTRONICS"));
    ASSERT_TRUE(PanelIn(mall, "InterfaceStore"));
    ASSERT_TRUE(ClickCard(mall, "SPEAKERS_BASIC"));
    ASSERT_TRUE(PanelIn(mall, "InterfaceColor"));
    ASSERT_TRUE(ClickInPanel(mall, "BTN_ACCEPT"));
    ASSERT_TRUE(PanelIn(mall, "InterfaceStoreCategories"));
    ASSERT_TRUE(StepUntil([] { return FindShown("room_mask", KUIElement::s_root) != nullptr; }, 120))
        << "no thought of the room with a filled cart";

    // The thought stands on the screen in the room's free ground: clear of
    // the screen's title, the sidebar, the menu bar, the panel and the
    // shopkeeper.
    {
        SCOPED_TRACE("the thought of the room");
        for (int32_t i = 0; i < 30; ++i)
            Step();
        CheckThought(mall);
        WritePicture("mall_thought");
    }

    SCOPED_TRACE("the electronics store");
    CheckBubble(ClickTheShopkeeper("bldg_electronics"));
}

// A vehicle chosen at the dealer drives in beside the shopkeeper, a car or a
// light vehicle alike; the line said after it stays readable, clear of the
// vehicle's picture (a popup the choice brings is answered first).
TEST_P(ShopkeeperBubblePlayTest, TheCarOnShowLeavesTheDealersBubbleClear) {
    ASSERT_TRUE(StartOnTheMap("Ann"));

    auto *dealer = dynamic_cast<ViewBuildingCars *>(Inside("bldg_cars"));
    ASSERT_NE(dealer, nullptr) << Describe();
    ASSERT_TRUE(PanelIn(dealer, "InterfaceCars"));
    for (const std::string vehicle : {"CAR_SEDAN", "VEHICLE_STREETBOARD"}) {
        SCOPED_TRACE(vehicle);
        ASSERT_TRUE(ClickCard(dealer, vehicle));
        ASSERT_TRUE(StepUntil(
            [dealer, vehicle] {
                return dealer->carPicture && dealer->carPicture->GetItemID() == vehicle &&
                       !dealer->carPicture->isAnimating();
            },
            600))
            << "the vehicle did not drive in";
        AcceptPopups();

        KUIElement *bubble = ClickTheShopkeeper("bldg_cars");
        CheckBubble(bubble);
        ASSERT_NE(bubble, nullptr);
        // Clear of the bubble, and of the shopkeeper, the sidebar and the panel.
        const Box car = drawcheck::ElementBox(dealer->carPicture);
        SCOPED_TRACE("the vehicle at " + car.Text());
        EXPECT_FALSE(car.Meets(drawcheck::ElementBox(bubble))) << "the bubble at " << drawcheck::ElementBox(bubble).Text();
        for (const char *name : {"AVATAR", "SIDEBAR", "SPR_PANEL"}) {
            if (KUIElement *other = FindShown(name, KUIElement::s_root)) {
                EXPECT_FALSE(car.Meets(drawcheck::ElementBox(other))) << name << " at " << drawcheck::ElementBox(other).Text();
            }
        }
        // Frames with both at rest, for the draw check to judge.
        Step(30);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, ShopkeeperBubblePlayTest, ::testing::Values(false, true), smoke::LayoutName);

} // namespace
