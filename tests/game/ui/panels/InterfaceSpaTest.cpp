// The spa: the treatment buttons and the male layout, the cash test of a
// choice, the live preview on the buyer's avatar, cancelling, and who pays
// when a companion is treated.
#include "game/ui/panels/InterfaceSpa.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/sim/city/SaleManager.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/hud/GuiAvatar.h"
#include "tests/game/sim/characters/CharacterTestSupport.h"
#include "tests/game/ui/panels/ShopFixture.h"

namespace {

using chartest::Record;

// Four treatment buttons 100 px apart, lips at (30, 200).
std::string LayoutSpa() {
    std::string text = R"(<data><interfaces><interface name="spaSelect"><container name="main">)"
                       R"(<tooltip name="TIP_ITEM"/>)";
    const char *buttons[] = {"BTN_HAIR", "BTN_EYES", "BTN_LIPS", "BTN_SKIN"};
    for (int i = 0; i < 4; ++i)
        text += std::string(R"(<button name=")") + buttons[i] + R"(" offsetX=")" + std::to_string(10 * i) +
                R"(" offsetY=")" + std::to_string(100 * i) +
                R"("><item name="ITEM_ICON"/><text name="TXT_NAME" stringID="VALUE"/>)"
                R"(<text name="TXT_DESCRIPTION" stringID="VALUE"/><text name="TXT_COST" stringID="VALUE"/>)"
                R"(</button>)";
    return text + "</container></interface></interfaces></data>";
}

// Each treatment costs 80, gives happiness 5 and takes energy 10.
const std::string kSpaTable = Record("spa", "SPAHAIR", {-80, 5, -10}) + Record("spa", "SPAEYES", {-80, 5, -10}) +
                           Record("spa", "SPALIPS", {-80, 5, -10}) + Record("spa", "SPASKIN", {-80, 5, -10}) +
                           Record("category", "CAT_SPA", {}, "spa\tbldg_spa");

const RGB kSpaRed(200, 0, 0);
const RGB4 kStart(RGB(1, 1, 1), RGB(2, 2, 2), RGB(3, 3, 3), RGB(4, 4, 4));

class InterfaceSpaTest : public shoptest::ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        GuiTip::RegisterFactoryRow();
        merge(LayoutSpa());
        World(kSpaTable, 1000.0f);
        Owner()->buyer = g_player;
        avatar = new GuiAvatar(KUIElement::s_root, nullptr);
        avatar->SetColors(kStart);
        Owner()->avatar = avatar;
        events = std::make_unique<chartest::EventLog>(std::initializer_list<const char *>{
            "EVENT_POPUP", "EVENT_ITEM_CHANGE", "EVENT_MALL_COLORIZE", "EVENT_INTERFACE_BACK", "EVENT_SPA_USED",
            "EVENT_SET_ONLY_NOTIFICATION"});
    }
    void TearDown() override {
        events.reset();
        Owner()->avatar = nullptr;
        delete g_saleManager;
        g_saleManager = nullptr;
        GuiFactory::Register("tooltip", nullptr);
        ShopTest::TearDown();
    }
    static void Select(const std::string &treatment) {
        EventHandler::TriggerEvents(new EEventString("EVENT_SPA_SELECT", treatment));
    }
    static void Change(const std::string &building, RGB colour) {
        EventHandler::TriggerEvents(
            new EEventStringRGB4("EVENT_COLOR_CHANGE", building, RGB4(colour, RGB(), RGB(), RGB())));
    }
    static void Accept(const std::string &building) {
        EventHandler::TriggerEvents(new EEventStringItem("EVENT_ACCEPT_COLOR_FOR_ITEM", building, Item()));
    }

    GuiAvatar *avatar = nullptr;
    std::unique_ptr<chartest::EventLog> events;
};

TEST_F(InterfaceSpaTest, AMaleBuyerHasNoLipsButtonAndTheOthersCloseTheGap) {
    struct Case {
        bool male;
        float hairY, eyesY, skinX, skinY;
        bool lipsShown;
    } cases[] = {{false, 0.0f, 100.0f, 30.0f, 300.0f, true}, {true, 40.0f, 140.0f, 20.0f, 240.0f, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.male ? "male" : "female");
        g_player->male = c.male;
        auto *panel = new InterfaceSpa(Owner());
        EXPECT_FLOAT_EQ(panel->element("main", "BTN_HAIR")->getY(), c.hairY);
        EXPECT_FLOAT_EQ(panel->element("main", "BTN_EYES")->getY(), c.eyesY);
        EXPECT_FLOAT_EQ(panel->element("main", "BTN_SKIN")->getX(), c.skinX);
        EXPECT_FLOAT_EQ(panel->element("main", "BTN_SKIN")->getY(), c.skinY);
        EXPECT_EQ(panel->element("main", "BTN_LIPS")->visible, c.lipsShown);
        delete panel;
    }
}

TEST_F(InterfaceSpaTest, ButtonsShowTheSalePriceAndRaiseTheirTreatment) {
    startSale("bldg_spa", 25.0f);
    auto *panel = new InterfaceSpa(Owner());
    auto *eyes = static_cast<GuiButton *>(panel->element("main", "BTN_EYES"));
    EXPECT_EQ(shown(eyes->GetElement("TXT_COST")), "60");
    EXPECT_EQ(shown(eyes->GetElement("TXT_NAME")), "SPAEYES name");
    eyes->click();
    auto *change = events->Last<EEventString>("EVENT_ITEM_CHANGE");
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->GetString(), "SPAEYES");
}

TEST_F(InterfaceSpaTest, TheChooserOpensOnlyWhenThePlayersCashCoversTheCost) {
    chartest::TestCharacter richCompanion;
    richCompanion.money["onhand"] = 100000.0f;
    struct Case {
        float cash, bank;
        bool withCompanion;
        const char *popupBody; // null: the chooser opens
    } cases[] = {{50.0f, 500.0f, false, "COST_TOO_HIGH_BUT_IN_BANK_BODY"},
                 {50.0f, 0.0f, false, "COST_TOO_HIGH_BODY"},
                 {50.0f, 0.0f, true, "COST_TOO_HIGH_BODY"},
                 {80.0f, 0.0f, false, nullptr}};
    auto *panel = new InterfaceSpa(Owner());
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.cash) + " " + std::to_string(c.bank) + (c.withCompanion ? " companion" : ""));
        events->Clear();
        panel->selectedId = "SPAEYES";
        g_player->SetMoney("onhand", c.cash);
        g_player->SetMoney("inbank", c.bank);
        Owner()->buyer = c.withCompanion ? static_cast<Character *>(&richCompanion) : g_player;
        Select("SPAHAIR");
        if (c.popupBody) {
            auto *popup = events->Last<EEventPopup>("EVENT_POPUP");
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(popup->GetTitle(), "COST_TOO_HIGH_TITLE");
            EXPECT_EQ(popup->GetBody(), c.popupBody);
            EXPECT_EQ(events->Count("EVENT_MALL_COLORIZE"), 0u);
            EXPECT_EQ(panel->selectedId, "SPAEYES");
        } else {
            EXPECT_EQ(events->Count("EVENT_POPUP"), 0u);
            ASSERT_EQ(events->events.size(), 2u);
            EXPECT_EQ(events->events[0]->GetName(), "EVENT_ITEM_CHANGE");
            EXPECT_EQ(events->Last<EEventString>("EVENT_MALL_COLORIZE")->GetString(), "bldg_spa");
            EXPECT_EQ(panel->selectedId, "SPAHAIR");
        }
    }

    // Out of energy: only the sleep notice.
    events->Clear();
    g_player->SetTrait("energy", 0.0f);
    Select("SPAHAIR");
    EXPECT_EQ(events->NotificationIDs(), std::vector<std::string>{"NOTIFY_TIME_TO_SLEEP"});
    EXPECT_EQ(events->Count("EVENT_MALL_COLORIZE"), 0u);
}

TEST_F(InterfaceSpaTest, ThePreviewRecoloursTheAvatarAndCancellingRestoresIt) {
    new InterfaceSpa(Owner());
    struct Case {
        const char *treatment;
        int slot;
    } cases[] = {{"SPASKIN", 0}, {"SPAHAIR", 1}, {"SPAEYES", 2}, {"SPALIPS", 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.treatment);
        Select(c.treatment);
        Change("bldg_cars", kSpaRed);
        EXPECT_EQ(avatar->GetColors(), kStart) << "another store's colours";
        Change("bldg_spa", kSpaRed);
        RGB4 expected = kStart;
        expected.rgb[c.slot] = kSpaRed;
        EXPECT_EQ(avatar->GetColors(), expected);
        // Cancelling: the chooser changes back to the starting colour.
        Change("bldg_spa", kStart.rgb[c.slot]);
        EXPECT_EQ(avatar->GetColors(), kStart);
    }
    EXPECT_FLOAT_EQ(g_player->GetMoney("onhand"), 1000.0f) << "nothing paid";
    EXPECT_EQ(events->Count("EVENT_SPA_USED"), 0u);
}

TEST_F(InterfaceSpaTest, AcceptingKeepsTheColoursAndThePlayerPaysTheSalePriceOnce) {
    startSale("bldg_spa", 50.0f);
    chartest::TestCharacter companion;
    companion.money["onhand"] = 300.0f;
    companion.SetTrait("energy", 200.0f);
    struct Case {
        bool withCompanion;
    } cases[] = {{false}, {true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.withCompanion ? "companion" : "alone");
        events->Clear();
        g_player->visitScore = 0;
        g_player->SetMoney("onhand", 1000.0f);
        g_player->SetTrait("energy", 500.0f);
        avatar->SetColors(kStart);
        Character *treated = c.withCompanion ? static_cast<Character *>(&companion) : g_player;
        Owner()->buyer = treated;
        auto *panel = new InterfaceSpa(Owner());
        Select("SPAHAIR");
        Change("bldg_spa", kSpaRed);
        Accept("bldg_spa");

        RGB4 expected = kStart;
        expected.rgb[1] = kSpaRed;
        EXPECT_EQ(treated->skin, expected);
        EXPECT_FLOAT_EQ(g_player->GetMoney("onhand"), 960.0f);
        EXPECT_FLOAT_EQ(companion.GetMoney("onhand"), 300.0f);
        auto *used = events->Last<EEventCharacter>("EVENT_SPA_USED");
        ASSERT_NE(used, nullptr);
        EXPECT_EQ(used->character, treated);
        EXPECT_EQ(events->Count("EVENT_INTERFACE_BACK"), 1u);
        if (c.withCompanion) {
            EXPECT_FLOAT_EQ(companion.traits["energy"], 190.0f);
            EXPECT_FLOAT_EQ(g_player->GetTrait("energy"), 490.0f);
            EXPECT_EQ(g_player->visitScore, 80) << "the full cost";
        } else {
            EXPECT_FLOAT_EQ(g_player->GetTrait("energy"), 490.0f);
        }
        delete panel;
    }
}

TEST_F(InterfaceSpaTest, AnotherStoresAcceptOnlyCopiesTheAvatarsColours) {
    new InterfaceSpa(Owner());
    Select("SPAHAIR");
    avatar->SetColors(RGB4(kSpaRed, kSpaRed, kSpaRed, kSpaRed));
    Accept("bldg_clothes");
    EXPECT_EQ(g_player->skin, RGB4(kSpaRed, kSpaRed, kSpaRed, kSpaRed));
    EXPECT_FLOAT_EQ(g_player->GetMoney("onhand"), 1000.0f);
    EXPECT_EQ(events->Count("EVENT_INTERFACE_BACK"), 0u);
}

} // namespace
