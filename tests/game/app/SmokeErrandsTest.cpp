// A player's errands about the city, played on the staged data, headless, in
// both layouts, each by input: the rent asked at the sidebar's rent button
// in each of the three homes (due, due without the money for it, overdue
// and paid); in the mall the ride guide bought, a shirt tried on and a
// couch bought; the couch found in the decorate list at home, its worth
// read on its tooltip; a ride's fun read at the fairground with the guide;
// the job board's tooltips read until each kind of requirement row has
// shown; the offer of the jobs grown traits open, from the alert bar; and
// at last the sidebar's hunger button with the choice of where to eat.
//
// Test hooks, each named where it is used, skip the days until the rent
// falls due, the cash a player saves over weeks, the study that grows the
// traits and the day's work that tires the player.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/KUIElement.h"
#include "engine/ui/KUIText.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/AlertManager.h"
#include "game/sim/city/SaleManager.h"
#include "game/ui/hud/GuiAlertBar.h"
#include "game/ui/panels/GuiItemButton.h"
#include "game/ui/panels/Interface.h"
#include "game/ui/screens/View.h"
#include "game/ui/screens/city/TabController.h"
#include "game/ui/screens/city/ViewBuilding.h"
#include "game/ui/screens/city/ViewMap.h"
#include "game/ui/screens/popups/ViewPopup.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/GuiTip.h"
#include "tests/game/app/SmokeDays.h"
#include "tests/game/app/SmokeQuestActs.h"

namespace {

// The alert of the jobs a player has newly come to qualify for.
constexpr int32_t kNewJobsAlert = 1000;
// Frames a tooltip takes to come and to go, far more than its pause and
// fade.
constexpr int32_t kErrandTipFrames = 60;

class SmokeErrandsTest : public smoke::SmokeQuestActs {
protected:
    // The text the element of that name shows in the tree under the root.
    static std::string TextOf(const std::string &name, KUIElement *root = nullptr) {
        auto *text = dynamic_cast<GuiText *>(FindShown(name, root));
        return text && text->getText() ? text->getText() : std::string("(not shown)");
    }

    // The pointer rests on the element, as a player's hand rests there,
    // until its tooltip of that title has faded in whole and a frame has
    // drawn it; then it moves away and the tip goes.
    ::testing::AssertionResult RestOn(KUIElement *element, const std::string &titleId) {
        MoveTo(1, 1);
        StepUntil([] { return GuiTip::s_shownTip == nullptr; }, kErrandTipFrames);
        KUIElement::updateAll();
        float x = 0, y = 0;
        element->localToWindow(element->getWidth() / 2.0f, element->getHeight() / 2.0f, &x, &y);
        MoveTo(int32_t(x), int32_t(y));
        const bool shown = StepUntil(
            [&titleId] {
                return GuiTip::s_shownTip && GuiTip::GetShownText().titleId == titleId &&
                       !GuiTip::s_shownTip->isAnimating() && GuiTip::s_shownTip->effectiveAlpha >= 0.99f;
            },
            kErrandTipFrames * 2);
        const std::string shownTitle = GuiTip::GetShownText().titleId;
        // The walk draws one frame in ten.
        Step(10);
        MoveTo(1, 1);
        StepUntil([] { return GuiTip::s_shownTip == nullptr; }, kErrandTipFrames);
        if (!shown) return ::testing::AssertionFailure() << "no tooltip " << titleId << " (shown: '" << shownTitle << "')";
        return ::testing::AssertionSuccess();
    }

    // The popup of that style on top and still; its message is returned.
    ::testing::AssertionResult PopupOnTop(const std::string &style, std::string *message = nullptr) {
        if (!StepUntil(
                [&style] {
                    auto *popup = dynamic_cast<ViewPopup *>(TopView());
                    return popup && popup->GetStyle() == style && popup->IsOpeningOver();
                },
                kScreenFrames)) {
            auto *popup = dynamic_cast<ViewPopup *>(TopView());
            return ::testing::AssertionFailure() << "no popup " << style << "; "
                                                 << (popup ? "popup " + popup->GetStyle() : Describe());
        }
        Step(10);
        if (message) *message = TextOf("TXT_MESSAGE");
        return ::testing::AssertionSuccess();
    }

    // On the map, the sidebar's rent button; the popup of that style comes,
    // names the amount owed and is left with its OK (or paid).
    void AskTheRent(const std::string &style, bool pay = false) {
        ASSERT_TRUE(ToTheMap());
        ASSERT_TRUE(ClickShown("BTN_RENT"));
        std::string message;
        ASSERT_TRUE(PopupOnTop(style, &message));
        EXPECT_NE(message.find(std::to_string(OwedNow())), std::string::npos) << style << ": " << message;
        EXPECT_EQ(message.find('{'), std::string::npos) << style << ": " << message;
        if (pay) {
            ASSERT_TRUE(ClickShown("BTN_PAY_RENT"));
        } else {
            ASSERT_TRUE(AcceptPopup()) << Describe();
        }
        ASSERT_TRUE(StepUntil([] { return TopView() == g_viewMap; }, kScreenFrames)) << Describe();
    }

    // What the rent popup asks for: the week's rent, or what is overdue.
    static int32_t OwedNow() {
        return g_player->overdueRentAmount > 0 ? g_player->overdueRentAmount : -g_player->GetRent();
    }

    // Test hook: the nights up to the day the week's rent falls due, unpaid.
    static void RentFallsDue() {
        g_player->rentDay = 7;
        g_player->rentPaidThisMonth = false;
        EventHandler::TriggerEvents(new EEventInt("EVENT_RENT_DAY_UPDATE", g_player->rentDay));
    }

    // Test hook: the night after a due day left unpaid, which makes the
    // week's rent overdue (the night charges it to what is owed).
    static void NightLeavesTheRentUnpaid() {
        g_player->overdueRentAmount = -g_player->GetRent();
        g_player->rentPaidThisMonth = true;
        g_player->rentDay = 6;
        EventHandler::TriggerEvents(new EEventInt("EVENT_RENT_DAY_UPDATE", g_player->rentDay));
    }

    // Test hook: the cash in hand spent on other things.
    static void SpendAllCash() { GiveCash(-g_player->GetMoney("onhand")); }

    // The week's rent of the home due, asked with the money for it and
    // without, then overdue and paid.
    void RentOfTheWeek(const std::string &kind) {
        RentFallsDue();
        GiveCash(float(OwedNow()));
        AskTheRent("ALERT_RENT_DUE_" + kind);
        SpendAllCash();
        AskTheRent("ALERT_RENT_DUE_NOMONEY_" + kind);
        NightLeavesTheRentUnpaid();
        GiveCash(float(OwedNow()));
        AskTheRent("ALERT_RENT_OVERDUE_" + kind, true);
        EXPECT_EQ(g_player->overdueRentAmount, 0) << kind << ": paid from the overdue popup";
    }

    // At the home's door: its rent, from the relocation panel.
    void RentHome(const std::string &building) {
        // Test hook: the first week's rent, which a player saves from wages.
        GiveCash(2000.0f);
        ViewBuilding *home = Inside(building);
        ASSERT_NE(home, nullptr);
        ASSERT_TRUE(PanelIn(home, "InterfaceRelocation"));
        ASSERT_TRUE(ClickInPanel(home, "BTN_RENT"));
        Step(30);
        AcceptPopups();
        EXPECT_EQ(g_player->GetHome(), building);
        EXPECT_TRUE(g_player->renting);
        ASSERT_TRUE(Out());
    }

    // In the mall: the store's button, once its announcement is over.
    ::testing::AssertionResult OpenStore(ViewBuilding *mall, const std::string &button, const std::string &panel) {
        if (auto shown = PanelIn(mall, "InterfaceMall"); !shown) return shown;
        StepUntil(
            [mall, &button] {
                KUIElement *element = smokedays::FindShown(mall->currentPanel, button);
                return element && element->getState() != 0;
            },
            3000);
        if (auto clicked = ClickInPanel(mall, button); !clicked) return clicked;
        return PanelIn(mall, panel);
    }

    // Back to the mall's own panel through its tab.
    ::testing::AssertionResult BackToTheMall(ViewBuilding *mall) {
        if (auto clicked = ClickTab(TabController::kTabMall); !clicked) return clicked;
        Step(10);
        AcceptPopups();
        return PanelIn(mall, "InterfaceMall");
    }
};

TEST_P(SmokeErrandsTest, AroundTheCityByTheSidebarTheShopsAndTheBoards) {
    ASSERT_TRUE(StartOnTheMap("Ann"));
    ASSERT_TRUE(ToTheMap());

    // The rent: the first week's is free, then each home's week asked at
    // the sidebar.
    ASSERT_EQ(g_player->GetHome(), "bldg_apartment");
    RentFallsDue();
    ASSERT_TRUE(ClickShown("BTN_RENT"));
    ASSERT_TRUE(PopupOnTop("STANDARD"));
    ASSERT_TRUE(AcceptPopup());
    RentOfTheWeek("APARTMENT");
    RentHome("bldg_condo");
    RentOfTheWeek("CONDO");
    RentHome("bldg_house");
    RentOfTheWeek("HOUSE");

    // The mall: the ride guide, a shirt tried on, a couch.
    // Test hook: the shopping money a player saves over weeks.
    GiveCash(1500.0f);
    ViewBuilding *mall = Inside("bldg_mall");
    ASSERT_NE(mall, nullptr);
    // Test hook: a sale at the general store, as the sale manager starts
    // one on some morning; its banner on the store's panel tells the
    // discount.
    g_saleManager->currentSale = Sale{"bldg_general", 25.0f, 1};
    ASSERT_TRUE(OpenStore(mall, "BTN_STORE3", "InterfaceGeneralStore"));
    {
        auto *amount = dynamic_cast<KUIText *>(smokedays::FindShown(mall->currentPanel, "saleAmount"));
        ASSERT_NE(amount, nullptr) << "no sale banner on the general store";
        EXPECT_STREQ(amount->getText(), "25% off");
    }
    ASSERT_TRUE(ClickCard(mall, "ITEM_RIDEGUIDE"));
    ASSERT_TRUE(ClickInPanel(mall, "BTN_BUY"));
    Step(30);
    AcceptPopups();
    EXPECT_TRUE(g_player->HasItem("ITEM_RIDEGUIDE"));
    g_saleManager->currentSale = Sale{};
    ASSERT_TRUE(BackToTheMall(mall));

    ASSERT_TRUE(OpenStore(mall, "BTN_STORE0", "InterfaceClothes"));
    ASSERT_TRUE(ClickFirstCard(mall));
    // The garment goes onto one of the row's two try-on cards, named.
    KUIElement *tryCard = nullptr;
    ASSERT_TRUE(StepUntil(
        [mall, &tryCard] {
            for (const char *name : {"BTN_TRYSHIRT0", "BTN_TRYSHIRT1"})
                if (KUIElement *card = smokedays::FindShown(mall->currentPanel, name); card && !card->isAnimating())
                    tryCard = card;
            return tryCard != nullptr;
        },
        kScreenFrames))
        << "no shirt tried on";
    Step(10);
    const std::string tried = TextOf("label", tryCard);
    EXPECT_FALSE(tried.empty());
    EXPECT_EQ(tried.find('{'), std::string::npos) << tried;
    ASSERT_TRUE(BackToTheMall(mall));

    ASSERT_TRUE(OpenStore(mall, "BTN_STORE2", "InterfaceStoreCategories"));
    ASSERT_TRUE(ClickFirstCard(mall));
    ASSERT_TRUE(PanelIn(mall, "InterfaceStore"));
    std::vector<GuiItemButton *> cards;
    smoke::AllShown<GuiItemButton>(mall->currentPanel, cards);
    auto couch = std::find_if(cards.begin(), cards.end(), [](GuiItemButton *card) {
        Datum *record = g_database->GetDatum(card->GetItemRecord().id);
        return record && record->type == DATUM_TYPE_COUCH;
    });
    ASSERT_NE(couch, cards.end()) << "no couch in the furniture store";
    const std::string piece = (*couch)->GetItemRecord().id;
    ASSERT_TRUE(Click(*couch));
    ASSERT_TRUE(PanelIn(mall, "InterfaceColor"));
    ASSERT_TRUE(ClickInPanel(mall, "BTN_ACCEPT"));
    ASSERT_TRUE(PanelIn(mall, "InterfaceStoreCategories"));
    ASSERT_TRUE(ClickInPanel(mall, "BTN_BUY"));
    StepUntil([&piece] { return g_player->HasItem(piece); }, kScreenFrames);
    AcceptPopups();
    ASSERT_TRUE(g_player->HasItem(piece));
    ASSERT_TRUE(Out());

    // At home the couch waits in the decorate list, named; its tooltip
    // tells what it is worth.
    ViewBuilding *home = Inside("bldg_house");
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(PanelIn(home, "InterfaceHome"));
    ASSERT_TRUE(ClickInPanel(home, "BTN_DECORATE"));
    ASSERT_TRUE(PanelIn(home, "InterfaceDecorate"));
    cards.clear();
    smoke::AllShown<GuiItemButton>(home->currentPanel, cards);
    auto placed = std::find_if(cards.begin(), cards.end(),
                               [&piece](GuiItemButton *card) { return card->GetItemRecord().id == piece; });
    ASSERT_NE(placed, cards.end()) << "the couch is not in the decorate list";
    EXPECT_EQ(TextOf("TXT_NAME", *placed), g_database->GetDatum(piece)->GetName());
    EXPECT_TRUE(RestOn(*placed, "TIP_RELAXBONUS"));
    ASSERT_TRUE(ClickInPanel(home, "BTN_BACK"));
    ASSERT_TRUE(PanelIn(home, "InterfaceHome"));
    ASSERT_TRUE(Out());

    // With the guide the fairground tells each ride's fun.
    ViewBuilding *fair = Inside("bldg_fairgrounds");
    ASSERT_NE(fair, nullptr);
    ASSERT_TRUE(PanelIn(fair, "InterfaceFairgrounds"));
    ASSERT_TRUE(ClickFirstCard(fair));
    ASSERT_TRUE(StepUntil([fair] { return !fair->currentPanel->isAnimating(); }, kScreenFrames));
    Step(30);
    EXPECT_NE(TextOf("TXT_HAPPY", fair->currentPanel).find("Happiness: +"), std::string::npos)
        << TextOf("TXT_HAPPY", fair->currentPanel);
    ASSERT_TRUE(Out());

    // The job board: a job's tooltip lists what it asks for, each trait
    // by name and amount, and what must be done or owned first; the
    // pointer rests on jobs until each kind of row has been read.
    ViewBuilding *cityhall = Inside("bldg_cityhall");
    ASSERT_NE(cityhall, nullptr);
    ASSERT_TRUE(PanelIn(cityhall, "InterfaceCityhall"));
    std::set<std::string> rowsToRead = {"intelligence", "charisma", "practicality", "first"};
    for (Datum *record : g_database->recordsByType[DATUM_TYPE_JOB]) {
        auto *job = dynamic_cast<DatumJob *>(record);
        if (!job) continue;
        std::set<std::string> rows;
        if (job->intelligence > 0) rows.insert("intelligence");
        if (job->charisma > 0) rows.insert("charisma");
        if (job->practicality > 0) rows.insert("practicality");
        if (!job->prerequisites.empty()) rows.insert("first");
        if (std::none_of(rows.begin(), rows.end(), [&](const std::string &row) { return rowsToRead.count(row); }))
            continue;
        KUIElement *button = smokedays::FindShown(cityhall->currentPanel, "btn_cityhall_" + job->id);
        if (!button || !smoke::Reachable(button)) continue;
        EXPECT_TRUE(RestOn(button, "TIP_JOB")) << job->id;
        for (const std::string &row : rows) rowsToRead.erase(row);
    }
    EXPECT_EQ(rowsToRead, std::set<std::string>{}) << "kinds of requirement no job shown on the board asks for";
    ASSERT_TRUE(Out());

    // Test hook: the weeks of study that grow the player's traits; the
    // jobs they open are offered on the alert bar, and its icon opens the
    // offer.
    for (const char *trait : {"intelligence", "charisma", "practicality"}) g_player->SetTrait(trait, 1000.0f);
    ASSERT_TRUE(StepUntil(
        [] {
            if (!g_alertManager || !g_alertBar) return false;
            const auto &alerts = g_alertManager->alerts;
            return std::any_of(alerts.begin(), alerts.end(),
                               [](const AlertRecord &alert) { return alert.type == kNewJobsAlert; });
        },
        kScreenFrames))
        << "no new jobs on the alert bar";
    Step(60);
    const auto &alerts = g_alertManager->alerts;
    const size_t index = size_t(std::find_if(alerts.begin(), alerts.end(),
                                             [](const AlertRecord &alert) { return alert.type == kNewJobsAlert; }) -
                                alerts.begin());
    ASSERT_LT(index, g_alertBar->GetIcons().size());
    ASSERT_LT(index, GuiAlertBar::kShownIcons) << "the offer is beyond the icons the bar shows";
    ASSERT_TRUE(Click(g_alertBar->GetIcons()[index]));
    ASSERT_TRUE(PopupOnTop("ALERT_NEWJOB"));
    for (const char *line : {"TXT_JOB_NAME", "TXT_JOB_DESCRIPTION", "TXT_JOB_CONGRATS"})
        EXPECT_EQ(TextOf(line).find('{'), std::string::npos) << line << ": " << TextOf(line);
    AcceptPopups();
    ASSERT_TRUE(StepUntil([] { return TopView() == g_viewMap; }, kScreenFrames)) << Describe();

    // Test hook: the day's errands without a meal leave the player low on
    // energy and hungry, which the sidebar's hunger button tells; the
    // button offers the two places to eat, each named, with what the way
    // there costs.
    ASSERT_FALSE(g_player->hasEaten);
    g_player->SetTrait("energy", 120.0f);
    ASSERT_TRUE(StepUntil([] { return FindShown("BTN_HUNGER") != nullptr; }, kScreenFrames)) << Describe();
    Step(20);
    ASSERT_TRUE(ClickShown("BTN_HUNGER"));
    ASSERT_TRUE(StepUntilTop("ViewResolveFood", kScreenFrames)) << Describe();
    Step(20);
    for (const char *choice : {"BTN_FANCY", "BTN_FAST"}) {
        KUIElement *button = FindShown(choice);
        ASSERT_NE(button, nullptr) << choice;
        EXPECT_EQ(TextOf("label", button).find('{'), std::string::npos) << choice;
        EXPECT_NE(TextOf("ENERGY_COST", button).find("Energy: -"), std::string::npos) << choice;
    }
    ASSERT_TRUE(ClickShown("BTN_CLOSE"));
    ASSERT_TRUE(StepUntil([] { return TopView() == g_viewMap; }, kScreenFrames)) << Describe();

    EXPECT_EQ(Failed(), std::vector<std::string>{});
    EXPECT_EQ(FileFaults(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Layouts, SmokeErrandsTest, ::testing::Values(false, true), smoke::LayoutName);

} // namespace
