// The alert manager: the list and its cap, expiry, the friends' calls held
// until the end of the day, the tutorial's hold on the bar, saving, and what
// a click on an alert opens.
#include <memory>
#include <string>
#include <vector>

#include "game/framework/EEvents.h"
#include "tests/game/sim/city/AlertTestSupport.h"

namespace {

using chartest::EventLog;

class AlertManagerTest : public alerttest::AlertFixture<> {
protected:
    void SetUp() override {
        AlertFixture::SetUp();
        FindFriends();
    }
    // The city again from the saved root (null for a new game).
    void Rebuild(XMLData *root = nullptr) {
        Build(root);
        FindFriends();
    }
    void FindFriends() {
        ann = Get("npc_a");
        bea = Get("npc_b");
    }
    static void Phone(const AlertRecord &alert) {
        EventHandler::TriggerEvents(new EEventAlert("EVENT_PHONE_ADDED", alert));
    }
    static std::vector<int32_t> Types(const std::vector<AlertRecord> &list) {
        std::vector<int32_t> types;
        for (const AlertRecord &alert : list)
            types.push_back(alert.type);
        return types;
    }
    static std::vector<int32_t> Listed() { return Types(g_alertManager->alerts); }
    static void Befriend(NPC *npc) {
        npc->relationship = 100;
        g_player->UpdateFriends();
    }

    NPC *ann = nullptr;
    NPC *bea = nullptr;
};

// Notes the removal events with the list's length while each is delivered.
struct RemovalLog {
    RemovalLog() { EventHandler::appendMemberCallback("EVENT_ALERT_REMOVED", this, &RemovalLog::Keep); }
    ~RemovalLog() { EventHandler::RemoveEventsRelatedTo(this); }
    void Keep(EEvent *event) {
        indices.push_back(static_cast<EEventInt *>(event)->GetInt());
        lengths.push_back(g_alertManager->alerts.size());
        fronts.push_back(g_alertManager->alerts.front().type);
    }
    std::vector<int32_t> indices;
    std::vector<size_t> lengths;
    std::vector<int32_t> fronts;
};

// [SECTION] The list

TEST(AlertIconTest, IconsByType) {
    const struct {
        int32_t type;
        const char *icon;
    } cases[] = {
        {100, "alertSale"},    {200, "alertPhone"},   {203, "alertPhone"},     {204, "alertMayor"},
        {205, "alertScience"}, {206, "alertPhone"},   {218, "alertPhone"},     {219, "alertNewspaper"},
        {300, "alertDisease"}, {303, "alertDisease"}, {400, "alertNewspaper"}, {401, "alertNewspaper"},
        {500, "alertSports"},  {501, "alertSports"},  {600, "alertChallenge"}, {700, "alertTrophy"},
        {800, "alertScores"},  {801, "alertScores"},  {900, "alertRent"},      {950, "alertBuilding"},
        {1000, "alertJob"},    {1001, "alertExpert"}, {0, "alertNewspaper"},   {-1, "alertNewspaper"}};
    for (const auto &c : cases)
        EXPECT_EQ(AlertManager::getAlertIcon(c.type), std::string("images/alerts/") + c.icon) << c.type;
}

TEST_F(AlertManagerTest, AnEleventhAlertDisplacesTheTenthBeforeItIsInserted) {
    for (int32_t type = 1; type <= 10; ++type)
        Add(Alert(type, -1));
    ASSERT_EQ(Listed(), (std::vector<int32_t>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));

    RemovalLog removals;
    Add(Alert(11, -1));
    EXPECT_EQ(removals.indices, std::vector<int32_t>{9});
    EXPECT_EQ(removals.lengths, std::vector<size_t>{10}) << "still listed while the listeners run";
    EXPECT_EQ(removals.fronts, std::vector<int32_t>{10}) << "the new alert comes after the removal";
    EXPECT_EQ(Listed(), (std::vector<int32_t>{11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
}

TEST_F(AlertManagerTest, ClearExistingRemovesItsTypeHighestIndexFirst) {
    for (int32_t type : {300, 500, 300, 100, 300})
        Add(Alert(type, -1));
    RemovalLog removals;
    AlertRecord outbreak = Alert(300, -1, "new");
    outbreak.clearExisting = true;
    Add(outbreak);
    EXPECT_EQ(removals.indices, (std::vector<int32_t>{4, 2, 0}));
    EXPECT_EQ(removals.lengths, (std::vector<size_t>{5, 4, 3})) << "inserted after the removals";
    EXPECT_EQ(Listed(), (std::vector<int32_t>{300, 100, 500}));
    EXPECT_EQ(g_alertManager->alerts[0].info0, "new");
}

TEST_F(AlertManagerTest, RemovingByIndexTypeAndEquality) {
    for (const AlertRecord &alert : {Alert(1, -1, "x"), Alert(2, 3, "y"), Alert(1, -1, "x"), Alert(3, 1)})
        Add(alert);
    // [3, 1x, 2y, 1x]
    RemovalLog removals;
    g_alertManager->removeAlertAt(4);
    g_alertManager->removeAlertAt(-1);
    g_alertManager->removeAlert(Alert(2, 2, "y")); // one field differs
    EXPECT_TRUE(removals.indices.empty());

    g_alertManager->removeAlert(Alert(1, -1, "x"));
    EXPECT_EQ(removals.indices, std::vector<int32_t>{1}) << "the first equal entry only";
    g_alertManager->removeAlertsOfType(1);
    g_alertManager->removeAlertsOfType(7);
    EXPECT_EQ(removals.indices, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(Listed(), (std::vector<int32_t>{3, 2}));
}

TEST_F(AlertManagerTest, ADayExpiresAlertsFromTheEnd) {
    // Added oldest first: [900 exp 2, 300 exp -1, 100 exp 1, 1 exp 0].
    for (const AlertRecord &alert : {Alert(1, 0), Alert(100, 1), Alert(300, -1), Alert(900, 2)})
        Add(alert);
    RemovalLog removals;
    g_alertManager->advanceDay();
    EXPECT_EQ(removals.indices, (std::vector<int32_t>{3, 2}));
    ASSERT_EQ(Listed(), (std::vector<int32_t>{900, 300}));
    EXPECT_EQ(g_alertManager->alerts[0].expiration, 1);
    EXPECT_EQ(g_alertManager->alerts[1].expiration, -1);
}

TEST_F(AlertManagerTest, WhileTheAlertBarTipWaitsOnlySalesAreListed) {
    g_tutorial->enabled = true;
    ASSERT_TRUE(Tutorial::isAlertBarTipPending());
    Add(Alert(303, 1));
    EXPECT_TRUE(g_alertManager->alerts.empty());
    EXPECT_FALSE(screens->TipTriggered("SALE"));
    Add(Alert(100, 1));
    EXPECT_EQ(Listed(), std::vector<int32_t>{100});
    EXPECT_TRUE(screens->TipTriggered("SALE"));

    g_tutorial->enabled = false;
    Add(Alert(303, 1));
    EXPECT_FALSE(screens->TipTriggered("FIRST_CALL"));
    Add(Alert(210, 1, "Ann"));
    EXPECT_EQ(Listed(), (std::vector<int32_t>{210, 303, 100}));
    EXPECT_TRUE(screens->TipTriggered("FIRST_CALL"));
}

// [SECTION] Phone calls

TEST_F(AlertManagerTest, OneCallPerTypeWaitsAndTheLatestWins) {
    Befriend(ann);
    Phone(Alert(204, 1, "", "first"));
    Phone(Alert(204, 1, "", "second"));
    ASSERT_EQ(g_alertManager->pendingAlerts.size(), 1u);
    EXPECT_TRUE(g_alertManager->alerts.empty()) << "calls wait for the end of the day";

    EventLog log({"EVENT_ALERT_ADDED"});
    g_alertManager->advanceDay();
    EXPECT_TRUE(g_alertManager->pendingAlerts.empty());
    ASSERT_GE(log.Count("EVENT_ALERT_ADDED"), 1u);
    const AlertRecord posted = dynamic_cast<EEventAlert *>(log.events[0].get())->GetAlert();
    EXPECT_EQ(posted, Alert(204, 1, "Ann", "second"));
    size_t mayorCalls = 0;
    for (const AlertRecord &alert : g_alertManager->alerts)
        mayorCalls += alert.type == 204 ? 1 : 0;
    EXPECT_EQ(mayorCalls, 1u);
}

TEST_F(AlertManagerTest, CallsWithoutACallerAreDroppedExceptThoseThatNameTheirOwn) {
    Phone(Alert(201, 1, "ignored"));
    EXPECT_TRUE(g_alertManager->pendingAlerts.empty()) << "no friend may phone";
    Phone(Alert(216, 1, "Officer", "bail"));
    Phone(Alert(217, 1, "Mayor"));
    Phone(Alert(218, 1, "Judge"));
    Phone(Alert(216, 1, "Sergeant"));
    ASSERT_EQ(Types(g_alertManager->pendingAlerts), (std::vector<int32_t>{217, 218, 216}));
    EXPECT_EQ(g_alertManager->pendingAlerts[2].info0, "Sergeant");

    g_alertManager->advanceDay();
    EXPECT_EQ(Listed(), (std::vector<int32_t>{216, 218, 217})) << "posted in arrival order";
}

TEST_F(AlertManagerTest, AnEleventhWaitingCallIsIgnored) {
    Befriend(ann);
    for (int32_t type = 200; type <= 210; ++type)
        if (type != 202 && type != 203) Phone(Alert(type, 1)); // nobody here likes sports
    Phone(Alert(216, 1, "Officer"));
    Phone(Alert(217, 1, "Mayor"));
    EXPECT_EQ(Types(g_alertManager->pendingAlerts),
              (std::vector<int32_t>{200, 201, 204, 205, 206, 207, 208, 209, 210, 216}));
    Phone(Alert(200, 1, "", "newer"));
    EXPECT_EQ(g_alertManager->pendingAlerts[0].info1, "") << "a full list takes no replacement either";
}

TEST_F(AlertManagerTest, ABoredFriendPhonesSomeDaysButNotFromJail) {
    Befriend(ann);
    g_prisonManager->prisoner = ann;
    EventLog log({"EVENT_ALERT_ADDED"});
    for (int day = 0; day < 40; ++day)
        g_alertManager->advanceDay();
    EXPECT_EQ(log.Count("EVENT_ALERT_ADDED"), 0u);

    g_prisonManager->prisoner = nullptr;
    for (int day = 0; day < 40; ++day)
        g_alertManager->advanceDay();
    const size_t calls = log.Count("EVENT_ALERT_ADDED");
    EXPECT_GT(calls, 0u);
    EXPECT_LT(calls, 40u);
    EXPECT_EQ(log.Last<EEventAlert>("EVENT_ALERT_ADDED")->GetAlert(), Alert(212, 1, "Ann"));
}

// [SECTION] Saving

TEST_F(AlertManagerTest, SavedAlertsComeBackInOrderWithTheTypeInHexadecimal) {
    AlertRecord outbreak = Alert(300, -1, "Mall", "b", "c");
    outbreak.clearExisting = true;
    Add(Alert(900, 2));
    Add(outbreak);
    Phone(Alert(216, 1, "Officer"));

    XMLData root;
    g_alertManager->save(&root);
    XMLData *element = root.GetChildWithProperty("manager", "type", "alert");
    ASSERT_NE(element, nullptr);
    ASSERT_EQ(element->GetChildCount(), 2);
    XMLData *first = element->ChildAt(0);
    EXPECT_EQ(first->GetName(), "alert");
    EXPECT_EQ(first->GetProperty("type"), "2c010000");
    EXPECT_EQ(first->GetProperty("expiration"), "-1");
    EXPECT_EQ(first->GetProperty("clearExisting"), "TRUE");

    Rebuild(&root);
    EXPECT_EQ(g_alertManager->alerts, (std::vector<AlertRecord>{outbreak, Alert(900, 2)}));
    EXPECT_TRUE(g_alertManager->pendingAlerts.empty());
}

TEST_F(AlertManagerTest, TwelveSavedAlertsLoadAndTheNextInsertionTrims) {
    std::string text = R"(<save><manager type="alert">)";
    for (int i = 0; i < 12; ++i)
        text += "<alert type=\"" + XMLData::HexString(&i, 4) + "\" expiration=\"-1\" info0=\"n" +
                std::to_string(i) + "\"/>";
    // Any child counts; missing properties keep the defaults.
    text += "<other/></manager></save>";
    std::unique_ptr<XMLData> root(citytest::ParseXML(text));
    Rebuild(root.get());
    ASSERT_EQ(g_alertManager->alerts.size(), 13u);
    EXPECT_EQ(g_alertManager->alerts[5], Alert(5, -1, "n5"));
    EXPECT_EQ(g_alertManager->alerts[12], Alert(0, -1));

    RemovalLog removals;
    Add(Alert(100, 1));
    EXPECT_EQ(removals.indices, (std::vector<int32_t>{9, 9, 9, 9}));
    EXPECT_EQ(Listed(), (std::vector<int32_t>{100, 0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

// [SECTION] Clicks

TEST_F(AlertManagerTest, AClickOutsideTheListDoesNothing) {
    for (int32_t type : {100, 300, 900})
        Add(Alert(type, -1));
    EventLog log({"EVENT_ALERT_REMOVED", "EVENT_POPUP_CANCEL", "EVENT_POPUP", "EVENT_SHOW_NEWSPAPER"});
    Click(3);
    Click(-1);
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(Listed().size(), 3u);

    // Without an index the newest is clicked.
    EventHandler::TriggerEvents(new EEvent("EVENT_ALERT_CLICKED"));
    EXPECT_EQ(log.Count("EVENT_ALERT_REMOVED"), 1u);
    EXPECT_EQ(log.Last<EEventStringAndVariables>("EVENT_SHOW_NEWSPAPER"), nullptr);
    EXPECT_EQ(log.Last<EEventPopup>("EVENT_POPUP")->GetPopupId(), "ALERT_RENT_NOT_DUE");
}

TEST_F(AlertManagerTest, AFriendsCallCountsAndShowsTheCaller) {
    Befriend(ann);
    Add(Alert(300, -1));
    Add(Alert(204, -1, "Ann"));
    Add(Alert(204, -1, "Nobody"));
    EventLog log({"EVENT_ALERT_REMOVED", "EVENT_POPUP_CANCEL", "EVENT_TROPHY_ADD", "EVENT_POPUP_CHARACTER"});
    Click(1);
    ASSERT_EQ(log.events.size(), 4u);
    std::vector<std::string> names;
    for (const auto &event : log.events)
        names.push_back(event->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"EVENT_ALERT_REMOVED", "EVENT_POPUP_CANCEL",
                                               "EVENT_TROPHY_ADD", "EVENT_POPUP_CHARACTER"}));
    EXPECT_EQ(static_cast<EEventInt *>(log.events[0].get())->GetInt(), 1);
    auto *trophy = log.Last<EEventTrophy>("EVENT_TROPHY_ADD");
    EXPECT_EQ(trophy->GetString(), "TROPHY_GREGARIOUS");
    EXPECT_EQ(trophy->GetInt(), 1);
    auto *call = log.Last<EEventPopupCharacter>("EVENT_POPUP_CHARACTER");
    EXPECT_EQ(call->GetPopupId(), "ALERT_PHONE");
    EXPECT_EQ(call->GetTitle(), "");
    EXPECT_EQ(call->GetBody(), "ALERT_PHONE_MAYOR");
    EXPECT_EQ(call->GetValues(), std::vector<std::string>{"Ann"});
    EXPECT_EQ(call->GetSound(), "");
    EXPECT_EQ(call->GetCharacter(), ann);

    log.Clear();
    Click(0);
    EXPECT_EQ(log.Count("EVENT_ALERT_REMOVED"), 1u);
    EXPECT_EQ(log.Count("EVENT_POPUP_CANCEL"), 1u);
    EXPECT_EQ(log.events.size(), 2u) << "a caller nobody knows: no count, no call";
    EXPECT_EQ(Listed(), std::vector<int32_t>{300});
}

TEST_F(AlertManagerTest, ThePartnerRemindsOfOneOrMoreKids) {
    g_player->partner = bea;
    g_player->kids.resize(1);
    EventLog log({"EVENT_POPUP_CHARACTER"});
    Add(Alert(215, -1, "Bea"));
    Click(0);
    EXPECT_EQ(log.Last<EEventPopupCharacter>("EVENT_POPUP_CHARACTER")->GetBody(), "ALERT_PHONE_FORGOT_KID");
    g_player->kids.resize(2);
    Add(Alert(215, -1, "Bea"));
    Click(0);
    EXPECT_EQ(log.Last<EEventPopupCharacter>("EVENT_POPUP_CHARACTER")->GetBody(), "ALERT_PHONE_FORGOT_KIDS");
}

TEST_F(AlertManagerTest, RentTextByHomeOwedAmountAndMoneyOnHand) {
    const struct {
        const char *home;
        bool paid;
        int32_t overdue;
        int32_t rentDay;
        float onHand;
        const char *text;
    } cases[] = {
        {"bldg_condo", false, 0, 4, 100, "ALERT_RENT_OVERDUE_NOMONEY_CONDO"},
        {"bldg_condo", false, 0, 4, 500, "ALERT_RENT_OVERDUE_CONDO"},
        {"bldg_condo", true, 0, 4, 100, "ALERT_RENT_NOT_DUE"},
        {"bldg_condo", true, 200, 3, 400, "ALERT_RENT_OVERDUE_CONDO"},
        {"bldg_condo", false, 200, 7, 400, "ALERT_RENT_OVERDUE_NOMONEY_CONDO"},
        {"bldg_condo", false, 200, 3, 400, "ALERT_RENT_OVERDUE_CONDO"},
        {"bldg_condo", false, 0, 4, 300, "ALERT_RENT_OVERDUE_CONDO"},
        {"bldg_house", false, 0, 4, 399, "ALERT_RENT_OVERDUE_NOMONEY_HOUSE"},
        {"bldg_house", false, 0, 4, 400, "ALERT_RENT_OVERDUE_HOUSE"},
        {"bldg_apartment", false, 0, 4, 199, "ALERT_RENT_OVERDUE_NOMONEY_APARTMENT"},
        {"bldg_apartment", false, 0, 4, 200, "ALERT_RENT_OVERDUE_APARTMENT"},
    };
    EventLog log({"EVENT_POPUP"});
    for (const auto &c : cases) {
        g_player->home = c.home;
        g_player->renting = true;
        g_player->rentPaidThisMonth = c.paid;
        g_player->overdueRentAmount = c.overdue;
        g_player->rentDay = c.rentDay;
        g_player->money["onhand"] = c.onHand;
        Add(Alert(900, -1, "a", "", "c"));
        Click(0);
        auto *popup = log.Last<EEventPopup>("EVENT_POPUP");
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetPopupId(), c.text)
            << c.home << " " << c.overdue << " " << c.rentDay << " " << c.onHand;
        EXPECT_EQ(popup->GetValues(), (std::vector<std::string>{"a", "c"}));
        log.Clear();
    }
}

TEST_F(AlertManagerTest, PopupsPagesJobsAndUnlockedBuildings) {
    const struct {
        AlertRecord alert;
        const char *event;
        const char *id;
        std::vector<std::string> values;
    } cases[] = {
        {Alert(450, -1, "", "", "x"), "EVENT_POPUP", "STANDARD", {"", "x"}},
        {Alert(303, -1, "a", "b"), "EVENT_POPUP", "ALERT_SHOT_EXPIRED", {"a", "b"}},
        {Alert(801, -1, "9"), "EVENT_POPUP", "ALERT_HIGHSCORE_TOP", {"9"}},
        {Alert(300, -1, "Mall"), "EVENT_SHOW_NEWSPAPER", "ALERT_SICKNESS_OUTBREAK", {"Mall"}},
        {Alert(501, -1, "Team", "3"), "EVENT_SHOW_NEWSPAPER", "NEWS_SPORTS_WIN", {"Team", "3"}},
        {Alert(600, -1), "EVENT_SHOW_CHALLENGE_STATUS", "", {""}},
        {Alert(1001, -1, "JOB_A"), "EVENT_SHOW_EXPERT_BONUS", "EXPERT_REACHED", {"JOB_A"}},
        {Alert(1000, -1, "JOB_A|JOB_B"), "EVENT_POPUP_NEW_JOBS", "ALERT_NEWJOB", {"JOB_A", "JOB_B"}},
        {Alert(950, -1, "bldg_spa"), "EVENT_POPUP", "UNLOCK_BLDG_SPA", {"BLDG_SPA name"}},
        {Alert(950, -1, "bldg_nowhere", "x"), "EVENT_POPUP", "UNLOCK_BLDG_NOWHERE", {"bldg_nowhere"}},
    };
    EventLog log({"EVENT_POPUP", "EVENT_SHOW_NEWSPAPER", "EVENT_SHOW_CHALLENGE_STATUS",
                  "EVENT_SHOW_EXPERT_BONUS", "EVENT_POPUP_NEW_JOBS"});
    for (const auto &c : cases) {
        Add(c.alert);
        Click(0);
        ASSERT_EQ(log.events.size(), 1u) << c.alert.type;
        auto *page = dynamic_cast<EEventStringAndVariables *>(log.events[0].get());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetName(), c.event) << c.alert.type;
        EXPECT_EQ(page->GetString(), c.id) << c.alert.type;
        EXPECT_EQ(page->GetValues(), c.values) << c.alert.type;
        if (auto *popup = dynamic_cast<EEventPopup *>(page)) {
            EXPECT_EQ(popup->GetTitle(), c.alert.type == 950 ? "BUILDING_FRESHLY_UNLOCKED_TITLE" : "");
            EXPECT_EQ(popup->GetBody(), "");
            EXPECT_EQ(popup->GetSound(), "");
        }
        if (auto *jobs = dynamic_cast<EEventPopupNewJobs *>(page)) {
            EXPECT_EQ(jobs->GetJobs(), c.values);
        }
        log.Clear();
    }
    EXPECT_TRUE(g_alertManager->alerts.empty());
}

// The bar's tip no longer waiting once the screens showed it:
// AlertBarTipScreenTest.
TEST_F(AlertManagerTest, ASaleClickShowsTheSaleThenTheAlertBarTip) {
    g_tutorial->enabled = true;
    Add(Alert(100, 1, "bldg_spa", "25"));
    EventLog log({"EVENT_POPUP"});
    Click(0);
    auto *popup = log.Last<EEventPopup>("EVENT_POPUP");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetPopupId(), "ALERT_SALE");
    EXPECT_EQ(popup->GetValues(), (std::vector<std::string>{"bldg_spa", "25"}));
    EXPECT_TRUE(screens->TipTriggered("ALERT_BAR"));
}

TEST(AlertSplitTest, PiecesBetweenDelimiters) {
    const struct {
        const char *text;
        std::vector<std::string> pieces;
    } cases[] = {{"", {}},
                 {"A", {"A"}},
                 {"A|B", {"A", "B"}},
                 {"A|B|C", {"A", "B", "C"}},
                 {"A|B|", {"A", "B"}},
                 {"|A", {"", "A"}},
                 {"A||B", {"A", "", "B"}},
                 {"|", {""}}};
    for (const auto &c : cases)
        EXPECT_EQ(AlertManager::splitText(c.text, '|'), c.pieces) << c.text;
}

} // namespace
