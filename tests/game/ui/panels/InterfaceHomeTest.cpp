// The home panel (switch and improve buttons by home and tenure, the
// sickness meter and faces through relaxing, the relax and sleep tooltips)
// and the relocation panel (current home, rent and purchase offers).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/KUIElement.h"
#include "game/ui/widgets/GuiMeter.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/panels/InterfaceHome.h"
#include "game/ui/panels/InterfaceRelocation.h"
#include "tests/game/ui/panels/ShopFixture.h"

namespace {

const char *const kLayouts =
    R"(<data><interfaces>)"
    R"(<interface name="home"><container name="main">)"
    R"(<button name="BTN_SWITCH" offsetX="860"><item name="ITEM_ICON"/><text name="label" stringID="VALUE"/></button>)"
    R"(<button name="BTN_IMPROVE" offsetX="1090"><item name="ITEM_ICON"/></button>)"
    R"(<button name="BTN_DECORATE" offsetX="1320"><item name="ITEM_ICON"/></button>)"
    R"(<button name="BTN_RELAX"><item name="ITEM_ICON"/></button>)"
    R"(<button name="BTN_CLOTHES"><item name="ITEM_ICON"/></button>)"
    R"(<button name="BTN_SLEEP"><item name="ITEM_ICON"/></button>)"
    R"(<text name="TXT_SICKNESS" stringID="VALUE"/><meter name="MTR_SICKNESS"/><sprite name="sickFace"/><sprite name="happyFace"/>)"
    R"(<tooltip name="TIP_HOME"/>)"
    R"(</container></interface>)"
    R"(<interface name="relocation"><container name="main">)"
    R"(<text name="CURRENT" stringID="VALUE"/><button name="back_cancel"/>)"
    R"(<text name="OPTION_RENT" stringID="VALUE"/><button name="BTN_RENT"/>)"
    R"(<text name="OPTION_BUY" stringID="VALUE"/><button name="BTN_BUY"/>)"
    R"(</container></interface>)"
    R"(</interfaces></data>)";

const float kTopRowPlaces[] = {860.0f, 1090.0f, 1320.0f};

const char *const kStrings =
    R"(<strings><string name="VALUE">{0}</string>)"
    R"(<string name="FORMATTING_DELIMINATOR">,</string>)"
    R"(<string name="TIP_RELAX_BUTTON">Relax</string>)"
    R"(<string name="TIP_RELAX_BUTTON_DESC">costs {0} gives {1}</string>)"
    R"(<string name="TIP_SLEEP_BUTTON">Sleep</string>)"
    R"(<string name="TIP_SLEEP_BUTTON_DESC">until {0}</string>)"
    R"(<string name="HOME_RENTING_STATUS">renting {0} at {1}</string>)"
    R"(<string name="HOME_OWNING_STATUS">owning {0} worth {1}</string>)"
    R"(<string name="HOME_RENTING_CHOICE">rent {0} at {1}</string>)"
    R"(<string name="HOME_RENTING_AGAIN_CHOICE">rent {0} at {1} selling for {2}</string>)"
    R"(<string name="HOME_BUYING_CHOICE">buy {0} for {1}</string>)"
    R"(</strings>)";

std::string Record(const std::string &id, const std::string &name, int money, int energy = 0) {
    return "item\t" + id + "\t1\t" + name + "\t\t" + std::to_string(money) + "\t0\t" +
           std::to_string(energy) + "\t0\t0\t0\t0\n";
}

class InterfaceHomeTest : public shoptest::ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        GuiTip::RegisterFactoryRow();
        ASSERT_TRUE(homeStrings.LoadFromMemory(kStrings, std::char_traits<char>::length(kStrings), false,
                                               "strings.xml"));
        FontSystem::Init(&homeStrings);
        merge(kLayouts);
        EventHandler::appendMemberCallback("EVENT_TOOLTIP_SHOW", this, &InterfaceHomeTest::Asked);
        World(Record("RELAX_AT_HOME", "relax", 0, -40) + Record("LIVE_RENT_APARTMENT", "apartment", -200) +
              Record("LIVE_RENT_CONDO", "condo", -500) + Record("LIVE_RENT_HOUSE", "house", -1500) +
              Record("LIVE_BUY_CONDO", "condo", -40000) + Record("LIVE_BUY_HOUSE", "house", -100000));
    }
    void TearDown() override {
        GuiFactory::Register("tooltip", nullptr);
        ShopTest::TearDown();
    }
    void Home(const std::string &home, bool renting) {
        g_player->home = home;
        g_player->renting = renting;
    }
    static bool Visible(Interface *panel, const char *name) {
        KUIElement *element = panel->element("main", name);
        return element && element->visible;
    }
    static std::string Label(Interface *panel) {
        auto *button = dynamic_cast<GuiButton *>(panel->element("main", "BTN_SWITCH"));
        auto *text = button ? dynamic_cast<GuiText *>(button->GetElement("label")) : nullptr;
        return text ? text->GetStringID() : "";
    }
    // The values of the tooltip that rolling over the button asks for.
    std::vector<std::string> TipValues(Interface *panel, const char *button) {
        auto *rolled = dynamic_cast<GuiButton *>(panel->element("main", button));
        if (!rolled) return {};
        asked.clear();
        KUIElement::sendMessageCode(rolled, KUIMessage::kel(1), 0, 0, 0, 0, 0, 0);
        if (asked.size() != 1) return {};
        EXPECT_EQ(asked[0].titleId, "TIP_HOME");
        return asked[0].values;
    }
    void Asked(EEvent *event) {
        if (auto *tip = dynamic_cast<EEventTip *>(event)) asked.push_back(tip->GetText());
    }
    static std::string Text(Interface *panel, const char *name) {
        KUIElement *element = panel->element("main", name);
        return element && element->visible ? shown(element) : "(hidden)";
    }

    XMLData homeStrings;
    std::vector<NotificationText> asked;
};

TEST_F(InterfaceHomeTest, SwitchAndImproveFollowTheHomeAndTheTenureAsTheSimulationAnswers) {
    const struct {
        const char *building;
        bool renting;
        const char *label;
        bool improve;
    } cases[] = {
        {"bldg_apartment", true, nullptr, false},        {"bldg_apartment", false, nullptr, false},
        {"bldg_condo", true, "SWITCH_TO_OWNING", false}, {"bldg_condo", false, "SWITCH_TO_RENTING", false},
        {"bldg_house", true, "SWITCH_TO_OWNING", false}, {"bldg_house", false, "SWITCH_TO_RENTING", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.building) + (c.renting ? " rented" : " owned"));
        Home(c.building, c.renting);
        auto *panel = new InterfaceHome(KUIElement::s_root, c.building);
        EXPECT_EQ(Visible(panel, "BTN_SWITCH"), c.label != nullptr);
        if (c.label) {
            EXPECT_EQ(Label(panel), c.label);
        }
        EXPECT_EQ(Visible(panel, "BTN_IMPROVE"), c.improve);
        // The panel shows the simulation's answer: a tenant is never offered
        // the landlord's house to improve.
        EXPECT_EQ(Visible(panel, "BTN_IMPROVE"), g_player->CanUpgradeHome(c.building) == Player::Gate::Open);
        for (const char *button : {"BTN_DECORATE", "BTN_RELAX", "BTN_CLOTHES", "BTN_SLEEP"})
            EXPECT_TRUE(Visible(panel, button)) << button;
        // The shown buttons of the top row fill its places from the left:
        // no empty place before a button.
        std::vector<float> shownAt;
        for (const char *button : {"BTN_SWITCH", "BTN_IMPROVE", "BTN_DECORATE"})
            if (Visible(panel, button)) shownAt.push_back(panel->element("main", button)->getX());
        EXPECT_EQ(shownAt, std::vector<float>(kTopRowPlaces, kTopRowPlaces + shownAt.size()));
        // Owning after renting brings the improve button back in its place.
        if (std::string(c.building) == "bldg_house" && c.renting) {
            g_player->renting = false;
            panel->Refresh();
            EXPECT_EQ(panel->element("main", "BTN_IMPROVE")->getX(), kTopRowPlaces[1]);
            EXPECT_EQ(panel->element("main", "BTN_DECORATE")->getX(), kTopRowPlaces[2]);
        }
        auto *icon = dynamic_cast<GuiItem *>(
            dynamic_cast<GuiButton *>(panel->element("main", "BTN_CLOTHES"))->GetElement("ITEM_ICON"));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->GetItemID(), "ICON_HOME_WARDROBE");
        delete panel;
    }
}

TEST_F(InterfaceHomeTest, RelaxingLowersTheSicknessMeterUntilTheHappyFaceShows) {
    Home("bldg_condo", true);
    auto *healthy = new InterfaceHome(KUIElement::s_root, "bldg_condo");
    EXPECT_FALSE(Visible(healthy, "MTR_SICKNESS"));
    EXPECT_FALSE(Visible(healthy, "TXT_SICKNESS"));
    EXPECT_FALSE(Visible(healthy, "sickFace"));
    EXPECT_FALSE(Visible(healthy, "happyFace"));
    delete healthy;

    g_player->sickness = 250;
    auto *panel = new InterfaceHome(KUIElement::s_root, "bldg_condo");
    auto *meter = dynamic_cast<GuiMeter *>(panel->element("main", "MTR_SICKNESS"));
    ASSERT_NE(meter, nullptr);
    EXPECT_TRUE(meter->visible);
    EXPECT_TRUE(Visible(panel, "TXT_SICKNESS"));
    EXPECT_TRUE(Visible(panel, "sickFace"));
    EXPECT_FLOAT_EQ(meter->GetValue(true), 0.5f);

    g_player->Relax();
    EXPECT_FLOAT_EQ(meter->GetValue(true), 0.3f);
    EXPECT_TRUE(Visible(panel, "sickFace"));
    g_player->Relax();
    g_player->Relax();
    EXPECT_EQ(g_player->sickness, 0);
    EXPECT_FLOAT_EQ(meter->GetValue(true), 0.0f);
    EXPECT_FALSE(Visible(panel, "sickFace"));
    EXPECT_TRUE(Visible(panel, "happyFace"));
    EXPECT_TRUE(Visible(panel, "TXT_SICKNESS"));
    EXPECT_FALSE(panel->sicknessShown);
    delete panel;
}

TEST_F(InterfaceHomeTest, TheRelaxTooltipShowsTheEnergyCostAsAPositiveAmount) {
    Home("bldg_house", false);
    auto *panel = new InterfaceHome(KUIElement::s_root, "bldg_house");
    const std::string bonus = std::to_string(g_player->GetExpectedRelaxBonus());
    EXPECT_EQ(TipValues(panel, "BTN_RELAX"), (std::vector<std::string>{"Relax", "costs 40 gives " + bonus}));
    EXPECT_EQ(TipValues(panel, "BTN_SLEEP"), (std::vector<std::string>{"Sleep", "until 50"}));
    delete panel;
}

TEST_F(InterfaceHomeTest, RelocationOffersFollowTheBuildingAndTheCurrentHome) {
    const struct {
        const char *building;
        const char *home;
        bool renting;
        const char *current;
        bool back;
        const char *rent;
        const char *buy;
    } cases[] = {
        {"bldg_apartment", "bldg_apartment", true, "renting apartment at 200", true, "(hidden)", "(hidden)"},
        {"bldg_apartment", "bldg_condo", true, "renting condo at 500", false, "rent apartment at 200",
         "(hidden)"},
        {"bldg_apartment", "bldg_house", false, "owning house worth 90,000", false, "rent apartment at 200",
         "(hidden)"},
        {"bldg_house", "bldg_house", false, "owning house worth 90,000", true,
         "rent house at 1,500 selling for 90,000", "(hidden)"},
        {"bldg_condo", "bldg_house", true, "renting house at 1,500", false, "rent condo at 500",
         "buy condo for 40,000"},
        {"bldg_house", "bldg_condo", false, "owning condo worth 36,000", false, "rent house at 1,500",
         "buy house for 100,000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.building) + " from " + c.home);
        Home(c.home, c.renting);
        auto *panel = new InterfaceRelocation(KUIElement::s_root, c.building);
        EXPECT_EQ(Text(panel, "CURRENT"), c.current);
        EXPECT_EQ(Visible(panel, "back_cancel"), c.back);
        EXPECT_EQ(Text(panel, "OPTION_RENT"), c.rent);
        EXPECT_EQ(Visible(panel, "BTN_RENT"), std::string(c.rent) != "(hidden)");
        EXPECT_EQ(Text(panel, "OPTION_BUY"), c.buy);
        EXPECT_EQ(Visible(panel, "BTN_BUY"), std::string(c.buy) != "(hidden)");
        delete panel;
    }
}

TEST_F(InterfaceHomeTest, TheOwnedHomesWorthIsTruncatedNotRounded) {
    World(Record("LIVE_RENT_HOUSE", "house", -1500) + Record("LIVE_BUY_HOUSE", "house", -100001));
    Home("bldg_house", false);
    auto *panel = new InterfaceRelocation(KUIElement::s_root, "bldg_house");
    // 100,001 x 0.9 is 90,000.9: the status truncates, the resale value
    // rounds.
    EXPECT_EQ(Text(panel, "CURRENT"), "owning house worth 90,000");
    EXPECT_EQ(Text(panel, "OPTION_RENT"), "rent house at 1,500 selling for 90,001");
    delete panel;
}

} // namespace
