// GuiSidebar's event handlers: traits and money, hunger, sickness, the
// tooltips, the rent button, the pending rent check and the rent clicks.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "game/ui/screens/View.h"
#include "game/sim/city/Tutorial.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/StringTable.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/GuiCounter.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "game/ui/hud/GuiFlyingAnimation.h"
#include "tests/game/ui/hud/SidebarFixture.h"

namespace {

// Keeps a copy of every event of the names it listens to.
class Recorder {
public:
    Recorder() {
        for (const char *name : {"EVENT_POPUP", "EVENT_ALERT_ADDED", "EVENT_SET_ONLY_NOTIFICATION",
                                 "EVENT_POPUP_RESOLVE_HUNGER", "EVENT_TOOLTIP_SHOW"})
            EventHandler::appendMemberCallback(name, this, &Recorder::Keep);
    }
    ~Recorder() { EventHandler::RemoveEventsRelatedTo(this); }
    void Keep(EEvent *event) { events.emplace_back(event->Clone()); }

    template <class T> std::vector<T *> Of(const std::string &name) const {
        std::vector<T *> found;
        for (const auto &event : events)
            if (event->GetName() == name) found.push_back(static_cast<T *>(event.get()));
        return found;
    }
    std::vector<std::string> Notifications() const {
        std::vector<std::string> ids;
        for (EEventNotification *note : Of<EEventNotification>("EVENT_SET_ONLY_NOTIFICATION"))
            ids.push_back(note->entry.bodyId);
        return ids;
    }
    std::vector<std::string> Popups() const {
        std::vector<std::string> ids;
        for (EEventPopup *popup : Of<EEventPopup>("EVENT_POPUP"))
            ids.push_back(popup->GetPopupId());
        return ids;
    }
    void Clear() { events.clear(); }

    std::vector<std::unique_ptr<EEvent>> events;
};

class GuiSidebarEventsTest : public hudtest::SidebarTest {
protected:
    void SetUp() override {
        SidebarTest::SetUp();
        writeImage("images/sidebar/Meter_Happiness_SickValue_0.png", 12, 100);
        writeImage("images/sidebar/Meter_Happiness_vValue_0.png", 14, 100);
        LoadRecords(Record("item", "LIVE_RENT_APARTMENT", {-300}) +
                    Record("item", "LIVE_RENT_CONDO", {-300}) + Record("item", "LIVE_RENT_HOUSE", {-300}));
        g_player->database = g_database;
        layer = new KUIElement(KUIElement::s_root);
        layer->setName("layerOV2");
        View::gameLayer = layer;
        const std::string text = R"(<templates><template name="RENT_DUE_IMAGE"><sprite name="due">)"
                                 R"(<file>images/meter.png</file></sprite></template>)"
                                 R"(<template name="RENT_OVERDUE_IMAGE"><sprite name="overdue">)"
                                 R"(<file>images/meter.png</file></sprite></template></templates>)";
        ASSERT_TRUE(pictures.LoadFromMemory(text.data(), text.size(), false, "templates.xml"));
        for (int i = 0; i < pictures.GetChildCount(); ++i)
            GuiFactory::TemplateTable[pictures.ChildAt(i)->GetProperty("name")] = pictures.ChildAt(i);
        g_tutorial = new Tutorial();
        recorder = std::make_unique<Recorder>();
    }
    void TearDown() override {
        recorder.reset();
        View::ClearViewStack();
        delete g_tutorial;
        g_tutorial = nullptr;
        SidebarTest::TearDown();
        View::gameLayer = nullptr;
    }
    // The player renting the home at the day with the money on hand, nothing
    // overdue, this period unpaid and the free rent used.
    void Rent(const char *home, int32_t day, float onHand) {
        Player &player = *g_player;
        player.home = home;
        player.renting = true;
        player.rentDay = day;
        player.overdueRentAmount = 0;
        player.rentPaidThisMonth = false;
        player.hasHadFreeRent = true;
        player.money["onhand"] = onHand;
    }
    void CheckNextFrame(GuiSidebar *bar) {
        EventHandler::TriggerEvents(new EEvent("EVENT_CHECK_RENT_STATUS"));
        clockNow += 33;
        bar->Update();
    }
    GuiSprite *RentBackground(GuiSidebar *bar) {
        return static_cast<GuiSprite *>(bar->rentButton->GetElement("background"));
    }
    static std::deque<std::string> Tips() { return View::GetPendingTutorials(); }

    KUIElement *layer = nullptr;
    XMLData pictures;
    std::unique_ptr<Recorder> recorder;
};

TEST_F(GuiSidebarEventsTest, OnlyThePlayersTraitsAndMoneyOnHandMoveTheSidebar) {
    GuiSidebar *bar = Make();
    Player cityPerson;
    cityPerson.id = "NPC_1";
    cityPerson.SetTrait("happiness", 900.0f);
    EXPECT_FLOAT_EQ(bar->happyMeter->GetValue(true), 0.5f);

    g_player->SetTrait("happiness", 800.0f);
    g_player->SetTrait("happiness", 500.0f);
    EXPECT_FLOAT_EQ(bar->happyMeter->GetValue(true), 0.5f);
    g_player->SetTrait("happiness", 1000.0f);
    EXPECT_FLOAT_EQ(bar->happyMeter->GetValue(true), 1.0f);
    // Energy stops at the player's maximum, and the fill with it.
    g_player->SetTrait("energy", 1550.0f);
    EXPECT_FLOAT_EQ(bar->timeMeter->GetValue(true), 1.0f);
    g_player->SetTrait("intelligence", 345.7f);
    EXPECT_STREQ(bar->intelligenceLabel->getText(), "345");
    g_player->SetTrait("charisma", 12.0f);
    EXPECT_STREQ(bar->charmLabel->getText(), "12");
    g_player->SetTrait("practicality", 3.9f);
    EXPECT_STREQ(bar->practicalityLabel->getText(), "3");

    g_player->SetMoney("onhand", 100.0f);
    for (int i = 0; i < 400 && bar->moneyCounter->GetValue(false) != 100; ++i)
        bar->moneyCounter->update();
    g_player->SetMoney("onhand", 250.0f);
    EXPECT_EQ(bar->moneyCounter->GetValue(true), 250);
    g_player->SetMoney("inbank", 9999.0f);
    EXPECT_EQ(bar->moneyCounter->GetValue(true), 250);
    int32_t shown = bar->moneyCounter->GetValue(false);
    for (int i = 0; i < 400 && shown != 250; ++i) {
        bar->moneyCounter->update();
        EXPECT_GE(bar->moneyCounter->GetValue(false), shown);
        shown = bar->moneyCounter->GetValue(false);
    }
    EXPECT_EQ(shown, 250);
    cityPerson.SetMoney("onhand", 5.0f);
    EXPECT_EQ(bar->moneyCounter->GetValue(true), 250);
}

TEST_F(GuiSidebarEventsTest, TheHungerButtonAndItsAlert) {
    GuiSidebar *bar = Make();
    auto *alert = static_cast<GuiSprite *>(bar->hungerButton->GetElement("alert"));
    // Built while not eaten: the alert on frame 10.
    EXPECT_TRUE(alert->visible);
    EXPECT_EQ(alert->GetFrame(), 10);

    g_player->hasEaten = true;
    bar->hungerButton->setVisible(false, false);
    EventHandler::TriggerEvents(new EEventCharacter("EVENT_CHARACTER_UPDATE_FOOD_ICON", g_player));
    EXPECT_TRUE(bar->hungerButton->visible);
    EXPECT_FALSE(alert->visible);
    EXPECT_EQ(alert->GetFrame(), 0);
    EventHandler::TriggerEvents(new EEvent("EVENT_HUNGER_BUTTON_SIDEBAR"));
    EXPECT_EQ(recorder->Notifications(), std::vector<std::string>{"NOTIFY_FOOD_NOTHUNGRY"});
    EXPECT_TRUE(recorder->Of<EEvent>("EVENT_POPUP_RESOLVE_HUNGER").empty());

    recorder->Clear();
    g_player->hasEaten = false;
    g_player->SetTrait("energy", 1.0f);
    EventHandler::TriggerEvents(new EEvent("EVENT_HUNGER_BUTTON_SIDEBAR"));
    EXPECT_TRUE(recorder->Notifications().empty());
    EXPECT_EQ(recorder->Of<EEvent>("EVENT_POPUP_RESOLVE_HUNGER").size(), 1u);

    // Out of energy no walk to a meal is offered: the day would end at its
    // first step. The player is told why instead.
    recorder->Clear();
    g_player->SetTrait("energy", 0.9f);
    EventHandler::TriggerEvents(new EEvent("EVENT_HUNGER_BUTTON_SIDEBAR"));
    EXPECT_EQ(recorder->Notifications(), std::vector<std::string>{"NOTIFY_TOO_TIRED_TO_EAT"});
    EXPECT_TRUE(recorder->Of<EEvent>("EVENT_POPUP_RESOLVE_HUNGER").empty());

    // Another character's food icon changes nothing.
    Player cityPerson;
    cityPerson.id = "NPC_1";
    alert->setVisible(false, false);
    EventHandler::TriggerEvents(new EEventCharacter("EVENT_CHARACTER_UPDATE_FOOD_ICON", &cityPerson));
    EXPECT_FALSE(alert->visible);

    EventHandler::TriggerEvents(new EEvent("EVENT_START_HUNGER_ANIMATION"));
    EXPECT_TRUE(alert->visible);
    EXPECT_EQ(alert->GetFrame(), 0);
    EventHandler::TriggerEvents(new EEvent("EVENT_END_HUNGER_ANIMATION"));
    // Still not eaten: the end shows the hungry frame again.
    EXPECT_TRUE(alert->visible);
    EXPECT_EQ(alert->GetFrame(), 10);
}

TEST_F(GuiSidebarEventsTest, SicknessSwapsTheFaceAndTheMeterPictureAndSnapsTheMeter) {
    GuiSidebar *bar = Make();
    KUIElement *happyFace = bar->elements["happyFace"];
    KUIElement *sickFace = bar->elements["sickFace"];
    EXPECT_TRUE(happyFace->visible);
    EXPECT_FALSE(sickFace->visible);
    EXPECT_EQ(bar->happyMeter->GetMeterWidth(), 14.0f);
    g_player->SetTrait("happiness", 300.0f);
    ASSERT_NE(bar->happyMeter->GetValue(false), 0.3f);

    g_player->sickness = 1;
    EventHandler::TriggerEvents(new EEvent("EVENT_SIDEBAR_SICK_UPDATE"));
    EXPECT_FALSE(happyFace->visible);
    EXPECT_TRUE(sickFace->visible);
    EXPECT_EQ(bar->happyMeter->GetMeterWidth(), 12.0f);
    EXPECT_FLOAT_EQ(bar->happyMeter->GetValue(false), 0.3f);

    g_player->sickness = 0;
    g_player->SetTrait("happiness", 600.0f);
    EventHandler::TriggerEvents(new EEvent("EVENT_SIDEBAR_SICK_UPDATE"));
    EXPECT_TRUE(happyFace->visible);
    EXPECT_FALSE(sickFace->visible);
    EXPECT_EQ(bar->happyMeter->GetMeterWidth(), 14.0f);
    EXPECT_FLOAT_EQ(bar->happyMeter->GetValue(false), 0.6f);
}

TEST_F(GuiSidebarEventsTest, TooltipsCarryTheirIdsAndValues) {
    struct Case {
        const char *event;
        void (*prepare)(Player &);
        const char *element;
        const char *tipID;
        std::vector<std::string> values;
    };
    const Case cases[] = {
        {"EVENT_TOOLTIP_HAPPINESS", [](Player &) {}, "TIP_HAPPINESS", "TIP_HAPPINESS", {"500"}},
        {"EVENT_TOOLTIP_TIME", [](Player &) {}, "TIP_TIME", "TIP_TIME", {"775", "1000"}},
        {"EVENT_TOOLTIP_RENT",
         [](Player &p) {
             p.renting = false;
             p.rentDay = 0;
             p.overdueRentAmount = 0;
         },
         "TIP_RENT",
         "TIP_OWN",
         {}},
        {"EVENT_TOOLTIP_HUNGER",
         [](Player &p) { p.hasEaten = true; },
         "TIP_EAT",
         "TIP_HUNGER",
         {"TIP_HUNGER_STATUS0"}},
        {"EVENT_TOOLTIP_HUNGER",
         [](Player &p) {
             p.hasEaten = false;
             p.traits["energy"] = 139.0f;
         },
         "TIP_EAT",
         "TIP_HUNGER",
         {"TIP_HUNGER_STATUS2"}},
        {"EVENT_TOOLTIP_HUNGER",
         [](Player &p) {
             p.hasEaten = false;
             p.traits["energy"] = 140.0f;
         },
         "TIP_EAT",
         "TIP_HUNGER",
         {"TIP_HUNGER_STATUS1"}},
        {"EVENT_TOOLTIP_INTELLIGENCE", [](Player &) {}, "TIP_ICP", "TIP_INTELLIGENCE", {}},
        {"EVENT_TOOLTIP_CHARM", [](Player &) {}, "TIP_ICP", "TIP_CHARM", {}},
        {"EVENT_TOOLTIP_PRACTICALITY", [](Player &) {}, "TIP_ICP", "TIP_PRACTICALITY", {}},
    };
    GuiSidebar *bar = Make();
    for (const Case &row : cases) {
        recorder->Clear();
        row.prepare(*g_player);
        EventHandler::TriggerEvents(new EEvent(row.event));
        const std::vector<EEventTip *> shown = recorder->Of<EEventTip>("EVENT_TOOLTIP_SHOW");
        ASSERT_EQ(shown.size(), 1u) << row.event;
        EXPECT_EQ(shown[0]->target, bar->elements[row.element]) << row.event;
        EXPECT_EQ(shown[0]->text.titleId, row.tipID) << row.event;
        EXPECT_EQ(shown[0]->text.bodyId, "") << row.event;
        EXPECT_EQ(shown[0]->text.values, row.values) << row.tipID;
    }
}

// The rent's tip says what the icon shows, in the layout's one rent
// tooltip: paid, with the days to the next, its amount and the day
// (numbered as on screen) it falls due; due today or overdue with the
// amount. The week of moving in, before any rent, was settled by nobody:
// the first rent is let go.
TEST_F(GuiSidebarEventsTest, TheRentTipFillsTheOneRentTooltipWithTheState) {
    XMLData rentStrings;
    std::string text = "<strings>";
    for (const char *state : {"FIRST", "PAID", "TOMORROW", "FREE_DUE", "DUE", "OVERDUE"})
        text += std::string("<string name=\"TIP_RENT_") + state + "_TITLE\">" + state +
                "</string><string name=\"TIP_RENT_" + state + "_BODY\">" + state +
                (std::string(state).find("DUE") == std::string::npos ? " {0} {1} {2}" : " {0}") + "</string>";
    text += "</strings>";
    ASSERT_TRUE(rentStrings.LoadFromMemory(text.data(), text.size(), false, "strings.xml"));
    FontSystem::Init(&rentStrings);
    struct Case {
        void (*prepare)(Player &);
        const char *title;
        const char *body;
    };
    const Case cases[] = {
        {[](Player &p) {
             p.renting = true;
             p.rentDay = 4;
             p.rentPaidThisMonth = true;
             p.overdueRentAmount = 0;
             p.hasHadFreeRent = false;
         },
         "FIRST", "FIRST 5 300 6"},
        {[](Player &p) {
             p.rentDay = 3;
             p.hasHadFreeRent = true;
         },
         "PAID", "PAID 4 300 5"},
        {[](Player &p) { p.rentDay = 0; }, "TOMORROW", "TOMORROW 1 300 2"},
        // The first rent day: the click lets the rent go, and the tip says
        // so rather than asking for the money.
        {[](Player &p) {
             p.rentDay = 7;
             p.rentPaidThisMonth = false;
             p.hasHadFreeRent = false;
         },
         "FREE_DUE", "FREE_DUE 300"},
        {[](Player &p) {
             p.home = "bldg_condo";
             p.rentDay = 7;
             p.rentPaidThisMonth = false;
             p.hasHadFreeRent = true;
         },
         "DUE", "DUE 300"},
        {[](Player &p) {
             p.rentDay = 3;
             p.overdueRentAmount = 600;
         },
         "OVERDUE", "OVERDUE 600"},
    };
    GuiSidebar *bar = Make();
    for (const Case &row : cases) {
        recorder->Clear();
        row.prepare(*g_player);
        EventHandler::TriggerEvents(new EEvent("EVENT_TOOLTIP_RENT"));
        const std::vector<EEventTip *> shown = recorder->Of<EEventTip>("EVENT_TOOLTIP_SHOW");
        ASSERT_EQ(shown.size(), 1u) << row.title;
        EXPECT_EQ(shown[0]->target, bar->elements["TIP_RENT"]) << row.title;
        EXPECT_EQ(shown[0]->text.titleId, "TIP_RENT") << row.title;
        EXPECT_EQ(shown[0]->text.values, (std::vector<std::string>{row.title, row.body})) << row.title;
    }
    FontSystem::Init(nullptr);
}

TEST_F(GuiSidebarEventsTest, AMissingTooltipShowsNothing) {
    Make(hudtest::SidebarNode("TIP_EAT"));
    EventHandler::TriggerEvents(new EEvent("EVENT_TOOLTIP_HUNGER"));
    EXPECT_TRUE(recorder->Of<EEventTip>("EVENT_TOOLTIP_SHOW").empty());
}

TEST_F(GuiSidebarEventsTest, TheRentButtonFollowsTheDayAndTheRentState) {
    GuiSidebar *bar = Make();
    GuiSprite *background = RentBackground(bar);
    KUIElement *alert = bar->rentButton->GetElement("alert");
    Rent("bldg_apartment", 4, 0.0f);
    EventHandler::TriggerEvents(new EEventInt("EVENT_RENT_DAY_UPDATE", 4));
    EXPECT_TRUE(background->visible);
    EXPECT_EQ(background->GetFrame(), 4);

    g_player->rentPaidThisMonth = true;
    EventHandler::TriggerEvents(new EEventInt("EVENT_RENT_DAY_UPDATE", 7));
    EXPECT_EQ(background->GetFrame(), 7);
    g_player->rentPaidThisMonth = false;
    EventHandler::TriggerEvents(new EEventInt("EVENT_RENT_DAY_UPDATE", 7));
    EXPECT_EQ(background->GetFrame(), 8);

    g_player->overdueRentAmount = 300;
    EventHandler::TriggerEvents(new EEvent("EVENT_START_RENT_ANIMATION"));
    EXPECT_TRUE(alert->visible);
    EventHandler::TriggerEvents(new EEventInt("EVENT_RENT_DAY_UPDATE", 2));
    EXPECT_EQ(background->GetFrame(), 8);
    g_player->rentDay = 2;
    g_player->ClearOverdueRent();
    EXPECT_FALSE(alert->visible);
    EXPECT_EQ(background->GetFrame(), 2);

    g_player->renting = false;
    alert->setVisible(true, false);
    EventHandler::TriggerEvents(new EEvent("EVENT_UPDATE_SIDEBAR_HOME"));
    EXPECT_FALSE(background->visible);
    EXPECT_FALSE(alert->visible);
}

TEST_F(GuiSidebarEventsTest, ARentDueCheckGivesThePopupByMoneyThePictureAndTheNotification) {
    struct Case {
        float onHand;
        const char *popup;
    };
    GuiSidebar *bar = Make();
    g_tutorial->setShown("RENT_DUE_1", true, true);
    for (const Case &row :
         {Case{200.0f, "ALERT_RENT_DUE_NOMONEY_APARTMENT"}, Case{300.0f, "ALERT_RENT_DUE_APARTMENT"}}) {
        recorder->Clear();
        Rent("bldg_apartment", 7, row.onHand);
        bar->rentButton->setVisible(false, false);
        CheckNextFrame(bar);
        const std::vector<EEventPopup *> popups = recorder->Of<EEventPopup>("EVENT_POPUP");
        ASSERT_EQ(popups.size(), 1u);
        EXPECT_EQ(popups[0]->GetPopupId(), row.popup);
        EXPECT_EQ(popups[0]->GetValues(), std::vector<std::string>{"300"});
        EXPECT_EQ(popups[0]->GetTitle(), "");
        EXPECT_EQ(popups[0]->GetBody(), "");
        EXPECT_EQ(recorder->Notifications(), std::vector<std::string>{"NOTIFY_RENT_DUE"});
        EXPECT_TRUE(recorder->Of<EEventAlert>("EVENT_ALERT_ADDED").empty());
        EXPECT_TRUE(bar->rentButton->visible);
        GuiFlyingAnimation *picture = bar->rentAnimation;
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getParent(), layer);
        EXPECT_EQ(picture->toX, 1500);
        EXPECT_EQ(picture->toY, 70);
        EXPECT_STREQ(picture->children.head->getName(), "due");
        EXPECT_EQ(bar->rentCheckTime, 0u);
    }
    // The second reminder handed the first picture on.
    EXPECT_EQ(PendingGarbage::Marked().size(), 1u);
    for (const auto &entry : PendingGarbage::Marked())
        EXPECT_EQ(entry.second.descriptor, 300);
}

TEST_F(GuiSidebarEventsTest, AnOverdueCheckRaisesTheAlertAndNoPopup) {
    struct Case {
        int32_t day;
        const char *amount;
    };
    GuiSidebar *bar = Make();
    for (const Case &row : {Case{7, "900"}, Case{3, "600"}}) {
        recorder->Clear();
        Rent("bldg_condo", row.day, 0.0f);
        g_player->overdueRentAmount = 600;
        CheckNextFrame(bar);
        EXPECT_TRUE(recorder->Popups().empty());
        const std::vector<EEventAlert *> alerts = recorder->Of<EEventAlert>("EVENT_ALERT_ADDED");
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0]->alert.type, 900);
        EXPECT_EQ(alerts[0]->alert.expiration, 1);
        EXPECT_FALSE(alerts[0]->alert.clearExisting);
        EXPECT_EQ(alerts[0]->alert.info0, row.amount);
        EXPECT_EQ(alerts[0]->alert.info1, "");
        EXPECT_EQ(recorder->Notifications(), std::vector<std::string>{"NOTIFY_RENT_OVERDUE"});
        ASSERT_NE(bar->rentAnimation, nullptr);
        EXPECT_EQ(bar->rentAnimation->toX, 20);
        EXPECT_EQ(bar->rentAnimation->toY, 750);
        EXPECT_STREQ(bar->rentAnimation->children.head->getName(), "overdue");
    }
    EXPECT_TRUE(Tips().empty());
}

TEST_F(GuiSidebarEventsTest, TheFirstRentTipReplacesTheReminderOnce) {
    GuiSidebar *bar = Make();
    Rent("bldg_house", 7, 1000.0f);
    CheckNextFrame(bar);
    EXPECT_EQ(Tips(), std::deque<std::string>{"RENT_DUE_1"});
    EXPECT_TRUE(recorder->Popups().empty());
    EXPECT_TRUE(recorder->Notifications().empty());
    EXPECT_EQ(bar->rentAnimation, nullptr);
    EXPECT_EQ(bar->rentCheckTime, 0u);
    // Seen now: the next check gives the popup.
    g_tutorial->setShown("RENT_DUE_1", true, true);
    CheckNextFrame(bar);
    EXPECT_EQ(recorder->Popups(), std::vector<std::string>{"ALERT_RENT_DUE_HOUSE"});
}

TEST_F(GuiSidebarEventsTest, ACheckIsServedOnlyWithinTwoSecondsOfItsRequest) {
    GuiSidebar *bar = Make();
    g_tutorial->setShown("RENT_DUE_1", true, true);
    Rent("bldg_apartment", 7, 1000.0f);
    EventHandler::TriggerEvents(new EEvent("EVENT_CHECK_RENT_STATUS"));
    const uint32_t asked = bar->rentCheckTime;
    EXPECT_EQ(asked, static_cast<uint32_t>(clockNow));
    clockNow += 2000;
    bar->Update();
    EXPECT_TRUE(recorder->events.empty());
    EXPECT_EQ(bar->rentCheckTime, asked);

    EventHandler::TriggerEvents(new EEvent("EVENT_CHECK_RENT_STATUS"));
    clockNow += 1999;
    bar->Update();
    EXPECT_EQ(recorder->Popups(), std::vector<std::string>{"ALERT_RENT_DUE_APARTMENT"});

    // Nothing due: the request is only cleared.
    recorder->Clear();
    Rent("bldg_apartment", 5, 1000.0f);
    CheckNextFrame(bar);
    EXPECT_TRUE(recorder->events.empty());
    EXPECT_EQ(bar->rentCheckTime, 0u);
}

TEST_F(GuiSidebarEventsTest, RentClicksTakeTheFreeRentOnceThenGiveThePopups) {
    GuiSidebar *bar = Make();
    Rent("bldg_condo", 7, 100.0f);
    g_player->hasHadFreeRent = false;
    g_player->overdueRentAmount = 600;
    g_player->rentPaidThisMonth = false;
    bar->rentButton->GetElement("alert")->setVisible(true, false);
    EventHandler::TriggerEvents(new EEvent("EVENT_RENT_DUE"));
    // The free rent is ticked and said so: nothing was taken.
    ASSERT_EQ(recorder->Popups(), std::vector<std::string>{"STANDARD"});
    EXPECT_EQ(recorder->Of<EEventPopup>("EVENT_POPUP")[0]->GetTitle(), "FIRST_RENT_FREE_TITLE");
    EXPECT_EQ(g_player->GetMoney("onhand"), 100.0f);
    EXPECT_EQ(g_player->overdueRentAmount, 0);
    EXPECT_TRUE(g_player->rentPaidThisMonth);
    EXPECT_TRUE(g_player->hasHadFreeRent);
    EXPECT_EQ(Tips(), std::deque<std::string>{}) << "the popup says it; the rent tip waits for a rent paid";
    EXPECT_FALSE(bar->rentButton->GetElement("alert")->visible);
    EXPECT_EQ(RentBackground(bar)->GetFrame(), 7);

    recorder->Clear();
    EventHandler::TriggerEvents(new EEvent("EVENT_RENT_DUE"));
    ASSERT_EQ(recorder->Popups(), std::vector<std::string>{"ALERT_RENT_NOT_DUE"});
    EXPECT_EQ(recorder->Of<EEventPopup>("EVENT_POPUP")[0]->GetValues(), std::vector<std::string>{"300"});

    struct Case {
        int32_t overdue;
        bool paid;
        float onHand;
        const char *popup;
        const char *amount;
    };
    const Case cases[] = {
        {600, false, 900.0f, "ALERT_RENT_OVERDUE_CONDO", "900"},
        {600, false, 899.0f, "ALERT_RENT_OVERDUE_NOMONEY_CONDO", "900"},
        {0, false, 300.0f, "ALERT_RENT_DUE_CONDO", "300"},
        {0, false, 0.0f, "ALERT_RENT_DUE_NOMONEY_CONDO", "300"},
    };
    for (const Case &row : cases) {
        recorder->Clear();
        g_player->overdueRentAmount = row.overdue;
        g_player->rentPaidThisMonth = row.paid;
        g_player->money["onhand"] = row.onHand;
        EventHandler::TriggerEvents(new EEvent("EVENT_RENT_DUE"));
        const std::vector<EEventPopup *> popups = recorder->Of<EEventPopup>("EVENT_POPUP");
        ASSERT_EQ(popups.size(), 1u) << row.popup;
        EXPECT_EQ(popups[0]->GetPopupId(), row.popup);
        EXPECT_EQ(popups[0]->GetValues(), std::vector<std::string>{row.amount}) << row.popup;
    }

    recorder->Clear();
    g_player->renting = false;
    g_player->overdueRentAmount = 0;
    EventHandler::TriggerEvents(new EEvent("EVENT_RENT_DUE"));
    const std::vector<EEventPopup *> popups = recorder->Of<EEventPopup>("EVENT_POPUP");
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->GetPopupId(), "STANDARD");
    EXPECT_EQ(popups[0]->GetTitle(), "NEVER_PAY_RENT_TITLE");
    EXPECT_EQ(popups[0]->GetBody(), "NEVER_PAY_RENT_BODY");
    EXPECT_TRUE(popups[0]->GetValues().empty());
}

} // namespace
