#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/sim/city/ChallengeDetail.h"
#include "game/framework/EEvents.h"
#include "game/framework/NameRegistry.h"
#include "game/framework/UtilsFormat.h"
#include "tests/game/sim/city/CityTestSupport.h"

namespace {

using namespace citytest;

std::string BuildingChallengeDetail(const std::string &id, int unlockNumber) {
    return Record("building", id, {}, std::to_string(unlockNumber));
}

// A job paying `pay` a shift at the building.
std::string Job(const std::string &id, int pay, const std::string &building = "bldg_diner") {
    return Record("job", id, {pay}, building);
}

// An "anyitem" or "anytype" record with its terms joined by "|".
std::string Group(const std::string &keyword, const std::string &id, const std::string &terms) {
    return Record(keyword, id, {}, "0\t" + terms);
}

// A course record that takes `amount` to complete.
std::string Course(const std::string &keyword, const std::string &id) {
    return Record(keyword, id, {}, "0\t10");
}

void Raise(const char *name, const std::string &recordID = "") {
    EventHandler::TriggerEvents(new EEventCharacterDetails(name, g_player, recordID, 1));
}

class ChallengeDetailTest : public CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        completions = std::make_unique<EventLog>(
            std::initializer_list<const char *>{"EVENT_CHALLENGE_DETAIL_COMPLETE"});
    }
    void TearDown() override {
        details.clear();
        completions.reset();
        UtilsFormat::ResetStringSource();
        CityFixture::TearDown();
    }

    ChallengeDetail &Make(const std::string &typeText, const std::string &detailsText = "",
                          int amountNeeded = 0, bool withDetails = true) {
        std::string text = "<challenge_detail id=\"DETAIL_" + std::to_string(details.size()) + "\" type=\"" +
                           typeText + "\" amountNeeded=\"" + std::to_string(amountNeeded) + "\"";
        if (withDetails) text += " details=\"" + detailsText + "\"";
        text += " weightPoints=\"2.5\" alwaysActive=\"true\" npcDaysToComplete=\"7\" hint=\"HINT\""
                " description=\"DESC\"/>";
        std::unique_ptr<XMLData> element(ParseXML(text));
        details.push_back(std::make_unique<ChallengeDetail>(element.get(), "CHALLENGE_A", "QUEST_A"));
        return *details.back();
    }

    // Completion events heard since the log was made.
    size_t Completions() const { return completions->Count("EVENT_CHALLENGE_DETAIL_COMPLETE"); }

    // Completes a course for the player.
    static void CompleteCourse(const std::string &courseID) {
        Progress progress(10);
        progress.current = 10;
        g_player->courses[courseID] = progress;
    }

    std::vector<std::unique_ptr<ChallengeDetail>> details;
    std::unique_ptr<EventLog> completions;
};

TEST_F(ChallengeDetailTest, TypeTextsGiveTheirNumbersAndAnyOtherGivesZero) {
    const auto texts = OrvantaManager::getChallengeDetailTypeTexts();
    ASSERT_EQ(texts.size(), 38u);
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(OrvantaManager::getChallengeDetailType(texts[i]), static_cast<int32_t>(i + 1)) << texts[i];
    // The numbers the details switch on stay where the content expects them.
    const std::pair<const char *, int32_t> pinned[] = {
        {"CHALLENGE_TYPE_TOTAL_MONEY", 1},
        {"CHALLENGE_TYPE_HOME", 8},
        {"CHALLENGE_TYPE_GOTO", 14},
        {"CHALLENGE_TYPE_COMPLETE_RESEARCH", 21},
        {"CHALLENGE_TYPE_FRIEND_AT_DATE_LEVEL", 28},
        {"CHALLENGE_TYPE_TAKE_EVERY_TRIP", 38},
    };
    for (const auto &[text, number] : pinned)
        EXPECT_EQ(OrvantaManager::getChallengeDetailType(text), number) << text;
    for (const char *other :
         {"", "challenge_type_total_money", "CHALLENGE_TYPE_TOTAL_MONEY ", "CHALLENGE_TYPE_NOPE"})
        EXPECT_EQ(OrvantaManager::getChallengeDetailType(other), 0) << other;
}
TEST_F(ChallengeDetailTest, ReadsTheTemplate) {
    BuildCity();
    ChallengeDetail &detail = Make("CHALLENGE_TYPE_HOME", "BLDG_CONDO", 3);
    EXPECT_EQ(detail.type, 8);
    EXPECT_EQ(detail.getID(), "DETAIL_0");
    EXPECT_EQ(detail.challengeID, "CHALLENGE_A");
    EXPECT_EQ(detail.questID, "QUEST_A");
    EXPECT_EQ(detail.description, "DESC");
    EXPECT_EQ(detail.details, "BLDG_CONDO");
    EXPECT_EQ(detail.hint, "HINT");
    EXPECT_FLOAT_EQ(detail.weightPoints, 2.5f);
    EXPECT_TRUE(detail.alwaysActive);
    EXPECT_EQ(detail.npcDaysToComplete, 7);
    EXPECT_EQ(detail.amountNeeded, 3);
    EXPECT_EQ(detail.amountHave, 0);
    EXPECT_FALSE(detail.complete);
    EXPECT_FALSE(detail.listening);

    ChallengeDetail &bare = Make("CHALLENGE_TYPE_HOME", "", 0, false);
    EXPECT_EQ(bare.details, "");
    EXPECT_EQ(bare.amountNeeded, 0);
}

TEST_F(ChallengeDetailTest, AnUnknownTypeListensForeverAndNeverCompletes) {
    BuildCity();
    ChallengeDetail &detail = Make("CHALLENGE_TYPE_NOPE", "", 0);
    EXPECT_EQ(detail.type, 0);
    detail.start();
    EXPECT_TRUE(detail.listening);
    g_player->SetMoney("onhand", 100.0f);
    for (const char *name : {"EVENT_KNOBEL_PRIZE", "EVENT_MAYOR", "EVENT_MARRIED", "EVENT_TOOK_TRIP"})
        Raise(name);
    EXPECT_FALSE(detail.complete);
    EXPECT_TRUE(detail.listening);
    EXPECT_FLOAT_EQ(detail.getProgress(), 0.0f);
}

TEST_F(ChallengeDetailTest, TotalMoneyAlreadyMetCompletesAtStartAndSubscribesNothing) {
    BuildCity();
    g_player->SetMoney("onhand", 60.0f);
    g_player->SetMoney("inbank", 40.9f);
    ChallengeDetail &met = Make("CHALLENGE_TYPE_TOTAL_MONEY", "", 100);
    met.start();
    EXPECT_TRUE(met.complete);
    EXPECT_FALSE(met.listening);
    EXPECT_EQ(Completions(), 1u);
    EXPECT_FLOAT_EQ(met.getProgress(), 1.0f);

    // Had it subscribed, a money event would complete it a second time.
    met.complete = false;
    g_player->SetMoney("onhand", 500.0f);
    EXPECT_FALSE(met.complete);
    EXPECT_EQ(Completions(), 1u);

    ChallengeDetail &later = Make("CHALLENGE_TYPE_TOTAL_MONEY", "", 1000);
    later.start();
    EXPECT_TRUE(later.listening);
    g_player->SetMoney("onhand", 700.0f);
    EXPECT_EQ(later.amountHave, 740);
    EXPECT_FLOAT_EQ(later.getProgress(), 0.74f);
    g_player->SetMoney("inbank", 300.0f);
    EXPECT_TRUE(later.complete);
    EXPECT_EQ(Completions(), 2u);
}

TEST_F(ChallengeDetailTest, RideCountsRides) {
    BuildCity();
    ChallengeDetail &any = Make("CHALLENGE_TYPE_RIDE", "", 3);
    ChallengeDetail &wheel = Make("CHALLENGE_TYPE_RIDE", "RIDE_WHEEL", 1);
    any.start();
    wheel.start();
    g_player->rideExperiences = {"RIDE_COASTER", "RIDE_SWING"};
    Raise("EVENT_FAIRGROUND_RIDE_ATTENDED", "RIDE_SWING");
    EXPECT_FALSE(any.complete);
    EXPECT_EQ(any.amountHave, 2);
    EXPECT_FLOAT_EQ(any.getProgress(), 2.0f / 3.0f) << "two rides of three, not a whole step";
    EXPECT_FALSE(wheel.complete) << "another ride";
    EXPECT_FLOAT_EQ(wheel.getProgress(), 0.0f) << "other rides are no part of the wheel";

    g_player->rideExperiences.push_back("RIDE_WHEEL");
    Raise("EVENT_FAIRGROUND_RIDE_ATTENDED", "RIDE_WHEEL");
    EXPECT_TRUE(any.complete);
    EXPECT_FLOAT_EQ(any.getProgress(), 1.0f);
    EXPECT_TRUE(wheel.complete);
}

// What the player had before the challenge was taken counts from the start,
// before any event: the morning card shows it.
TEST_F(ChallengeDetailTest, AmountsThePlayerAlreadyHasShowAsProgressAtOnce) {
    BuildCity();
    g_player->SetMoney("onhand", 30.0f);
    g_player->SetMoney("inbank", 20.9f);
    const struct {
        const char *type;
        int amount;
        float progress;
    } cases[] = {
        {"CHALLENGE_TYPE_TOTAL_MONEY", 100, 0.5f},
        {"CHALLENGE_TYPE_BANK", 80, 0.25f},
    };
    for (const auto &c : cases) {
        ChallengeDetail &detail = Make(c.type, "", c.amount);
        detail.start();
        EXPECT_FALSE(detail.complete) << c.type;
        EXPECT_EQ(detail.amountHave, 0) << c.type << ": no event yet";
        EXPECT_FLOAT_EQ(detail.getProgress(), c.progress) << c.type << " of " << c.amount;
    }
}

// What the coming night's interest will add: the money goals count it, the
// interest goal counts its whole dollars with those before, and nothing paid
// reads as the progress of now. An interest goal not started yet (its
// challenge not taken) counts none of tonight's; the savings goals count
// the savings as they stand, started or not.
TEST_F(ChallengeDetailTest, ProgressAfterTheNightsInterest) {
    BuildCity();
    g_player->SetMoney("onhand", 30.0f);
    g_player->SetMoney("inbank", 195.5f);
    const struct {
        const char *type;
        int amount;
        float interest;
        float progress;
        bool started = true;
    } cases[] = {
        {"CHALLENGE_TYPE_BANK", 200, 4.5f, 1.0f},
        {"CHALLENGE_TYPE_BANK", 200, 0.0f, 0.975f},
        {"CHALLENGE_TYPE_BANK", 200, 4.5f, 1.0f, false},
        {"CHALLENGE_TYPE_TOTAL_MONEY", 250, 4.5f, 0.92f},
        {"CHALLENGE_TYPE_MONEY_INTEREST", 1, 1.0f, 1.0f},
        {"CHALLENGE_TYPE_MONEY_INTEREST", 5, 4.9f, 0.8f},
        {"CHALLENGE_TYPE_MONEY_INTEREST", 1, 0.0f, 0.0f},
        {"CHALLENGE_TYPE_MONEY_INTEREST", 1, 1.0f, 0.0f, false},
    };
    for (const auto &c : cases) {
        ChallengeDetail &detail = Make(c.type, "", c.amount);
        if (c.started) detail.start();
        EXPECT_FLOAT_EQ(detail.getProgressAfterInterest(c.interest), c.progress)
            << c.type << " of " << c.amount << " after " << c.interest;
        EXPECT_FALSE(detail.complete) << c.type << ": nothing is paid yet";
    }
}

TEST_F(ChallengeDetailTest, GotoYourJobNeedsAJobAtTheBuilding) {
    BuildCity(nullptr, kJobNone + Job("JOB_COOK", 20, "BLDG_DINER") + BuildingChallengeDetail("BLDG_DINER", -4));
    ChallengeDetail &job = Make("CHALLENGE_TYPE_GOTO", "YOUR_JOB");
    ChallengeDetail &diner = Make("CHALLENGE_TYPE_GOTO", "BLDG_DINER");
    job.start();
    diner.start();

    // Jobless, wherever the player stands.
    for (const char *here : {"", "bldg_diner", "bldg_apartment"}) {
        g_player->currentBuildingID = here;
        Raise("EVENT_AT_BUILDING", here);
        EXPECT_FALSE(job.complete) << here;
    }
    EXPECT_TRUE(diner.complete) << "ids compared in lower case";

    g_player->SetJob(g_database->GetDatum("JOB_COOK"));
    g_player->currentBuildingID = "bldg_apartment";
    Raise("EVENT_AT_BUILDING");
    EXPECT_FALSE(job.complete);
    g_player->currentBuildingID = "BLDG_Diner";
    Raise("EVENT_AT_BUILDING");
    EXPECT_TRUE(job.complete);
}

TEST_F(ChallengeDetailTest, JobRule) {
    BuildCity(nullptr, kJobNone + Job("JOB_LOW", 10) + Job("JOB_HIGH", 20) + Job("JOB_EDGE", 15));
    ChallengeDetail &paying = Make("CHALLENGE_TYPE_GET_JOB", "ANYTYPE_JOB_15");
    ChallengeDetail &anyJob = Make("CHALLENGE_TYPE_GET_JOB", "ANYTYPE_JOB");
    ChallengeDetail &named = Make("CHALLENGE_TYPE_GET_JOB", "JOB_HIGH");
    for (auto &detail : details)
        detail->start();

    Raise("EVENT_JOB_HIRED", "UNKNOWN_JOB");
    EXPECT_FALSE(anyJob.complete) << "no record";
    Raise("EVENT_JOB_HIRED", "JOB_LOW");
    EXPECT_FALSE(paying.complete);
    EXPECT_TRUE(anyJob.complete);
    EXPECT_FALSE(named.complete);
    Raise("EVENT_JOB_HIRED", "JOB_HIGH");
    EXPECT_TRUE(paying.complete);
    EXPECT_TRUE(named.complete);

    ChallengeDetail &edge = Make("CHALLENGE_TYPE_GET_JOB", "ANYTYPE_JOB_15");
    edge.start();
    Raise("EVENT_JOB_HIRED", "JOB_EDGE");
    EXPECT_TRUE(edge.complete) << "15 is enough";

    // At start only the exact job counts.
    g_player->SetJob(g_database->GetDatum("JOB_HIGH"));
    ChallengeDetail &held = Make("CHALLENGE_TYPE_GET_JOB", "JOB_HIGH");
    ChallengeDetail &heldAny = Make("CHALLENGE_TYPE_GET_JOB", "ANYTYPE_JOB");
    held.start();
    heldAny.start();
    EXPECT_TRUE(held.complete);
    EXPECT_FALSE(heldAny.complete);
}

TEST_F(ChallengeDetailTest, GroupsMatchThroughAnyItemAndAnyType) {
    BuildCity(nullptr, kJobNone + Record("item", "ITEM_DOG", {-50}) + Record("item", "ITEM_CAT", {-40}) +
                           Record("item", "ITEM_FISH", {-5}) + Course("univ", "UNIV_MATH") +
                           Course("gym", "GYM_RUN") + Group("anyitem", "ANY_PET", "ITEM_DOG|ITEM_CAT") +
                           Group("anytype", "ANY_SCHOOL", "univ|college"));
    ChallengeDetail &pet = Make("CHALLENGE_TYPE_BUY_ITEM", "ANY_PET", 5);
    ChallengeDetail &school = Make("CHALLENGE_TYPE_COURSE_START", "ANY_SCHOOL");
    ChallengeDetail &named = Make("CHALLENGE_TYPE_COURSE_COMPLETE", "GYM_RUN");
    ChallengeDetail &notAGroup = Make("CHALLENGE_TYPE_COURSE_START", "ITEM_FISH");
    for (auto &detail : details)
        detail->start();

    Raise("EVENT_ACQUIRED_ITEM", "ITEM_FISH");
    EXPECT_FALSE(pet.complete);
    Raise("EVENT_ACQUIRED_ITEM", "ITEM_CAT");
    EXPECT_TRUE(pet.complete) << "one of the listed ids";

    Raise("EVENT_COURSE_ENROLLED", "GYM_RUN");
    Raise("EVENT_COURSE_ENROLLED", "UNKNOWN_COURSE");
    EXPECT_FALSE(school.complete);
    EXPECT_FALSE(notAGroup.complete);
    Raise("EVENT_COURSE_ENROLLED", "UNIV_MATH");
    EXPECT_TRUE(school.complete) << "a record of a listed type";
    EXPECT_FALSE(notAGroup.complete);

    EXPECT_FALSE(named.complete);
    Raise("EVENT_COURSE_COMPLETED", "GYM_RUN");
    EXPECT_TRUE(named.complete) << "the id itself";
}

TEST_F(ChallengeDetailTest, ItemRuleAtStart) {
    BuildCity(nullptr, kJobNone + Record("item", "ITEM_DOG", {-50}) + Record("item", "ITEM_CAT", {-40}) +
                           Group("anyitem", "ANY_PET", "ITEM_DOG|ITEM_CAT"));
    g_player->AddItemCopy("ITEM_CAT", true, RGB4());
    g_player->AddItemCopy("ITEM_CAT", true, RGB4());
    g_player->AddItemCopy("ITEM_DOG", true, RGB4());
    ChallengeDetail &twoCats = Make("CHALLENGE_TYPE_BUY_ITEM", "ITEM_CAT", 2);
    ChallengeDetail &twoDogs = Make("CHALLENGE_TYPE_BUY_ITEM", "ITEM_DOG", 2);
    ChallengeDetail &twoPets = Make("CHALLENGE_TYPE_BUY_ITEM", "ANY_PET", 2);
    ChallengeDetail &threePets = Make("CHALLENGE_TYPE_BUY_ITEM", "ANY_PET", 3);
    for (auto &detail : details)
        detail->start();
    EXPECT_TRUE(twoCats.complete);
    EXPECT_FALSE(twoDogs.complete);
    EXPECT_FLOAT_EQ(twoDogs.getProgress(), 0.5f);
    EXPECT_TRUE(twoPets.complete);
    EXPECT_FALSE(threePets.complete) << "counted per item, not summed";

    g_player->AddItemCopy("ITEM_DOG", true, RGB4());
    Raise("EVENT_ACQUIRED_ITEM", "ITEM_DOG");
    EXPECT_TRUE(twoDogs.complete);
}

TEST_F(ChallengeDetailTest, AllCoursesProgressIsCompletedOverTotal) {
    BuildCity(nullptr, kJobNone + Course("univ", "UNIV_MATH") + Course("univ", "UNIV_ART") +
                           Course("college", "COLLEGE_LAW") + Course("gym", "GYM_RUN") +
                           Group("anytype", "ANY_SCHOOL", "univ|college") +
                           Group("anytype", "ANY_CAT", "cat") + Group("anyitem", "ANY_NONE", "NOTHING"));
    ChallengeDetail &school = Make("CHALLENGE_TYPE_COMPLETE_COURSES_ALL", "ANY_SCHOOL");
    ChallengeDetail &empty = Make("CHALLENGE_TYPE_COMPLETE_COURSES_ALL", "ANY_CAT");
    ChallengeDetail &missing = Make("CHALLENGE_TYPE_COMPLETE_COURSES_ALL", "NO_SUCH_GROUP");
    for (auto &detail : details)
        detail->start();
    EXPECT_FALSE(school.complete) << "none of the three done yet";

    CompleteCourse("UNIV_MATH");
    CompleteCourse("GYM_RUN");
    g_player->courses["UNIV_ART"] = Progress(10);
    g_player->courses["UNIV_ART"].current = 9;
    EXPECT_FLOAT_EQ(school.getProgress(), 1.0f / 3.0f);
    Raise("EVENT_COURSE_COMPLETED", "UNIV_MATH");
    EXPECT_FALSE(school.complete);
    EXPECT_TRUE(empty.complete) << "an empty group is done";
    EXPECT_FALSE(missing.complete);
    EXPECT_FLOAT_EQ(missing.getProgress(), 0.0f);

    CompleteCourse("UNIV_ART");
    CompleteCourse("COLLEGE_LAW");
    Raise("EVENT_COURSE_COMPLETED", "COLLEGE_LAW");
    EXPECT_TRUE(school.complete);
}

TEST_F(ChallengeDetailTest, AllCoursesFinishedBeforeTheStartCompleteAtStart) {
    BuildCity(nullptr, kJobNone + Course("gym", "GYM_RUN") + Course("gym", "GYM_SWIM") +
                           Group("anytype", "ANY_GYM", "gym"));
    CompleteCourse("GYM_RUN");
    CompleteCourse("GYM_SWIM");
    ChallengeDetail &gym = Make("CHALLENGE_TYPE_COMPLETE_COURSES_ALL", "ANY_GYM");
    gym.start();
    EXPECT_TRUE(gym.complete) << "no course is left whose completion could finish it later";
}

TEST_F(ChallengeDetailTest, MarkCompleteRaisesItsEventOnceAndStopsListening) {
    BuildCity();
    ChallengeDetail &detail = Make("CHALLENGE_TYPE_KNOBEL_PRIZE");
    ChallengeDetail *heard = nullptr;
    EventLog log{"EVENT_CHALLENGE_DETAIL_COMPLETE"};
    detail.start();
    EXPECT_TRUE(detail.listening);
    Raise("EVENT_KNOBEL_PRIZE");
    ASSERT_EQ(log.Count("EVENT_CHALLENGE_DETAIL_COMPLETE"), 1u);
    heard = log.Last<EEventDetail>("EVENT_CHALLENGE_DETAIL_COMPLETE")->detail;
    EXPECT_EQ(heard, &detail);
    EXPECT_TRUE(detail.complete);
    EXPECT_FALSE(detail.listening);

    detail.markComplete();
    detail.complete = false;
    Raise("EVENT_KNOBEL_PRIZE");
    EXPECT_FALSE(detail.complete) << "its listeners are gone";
    EXPECT_EQ(log.Count("EVENT_CHALLENGE_DETAIL_COMPLETE"), 1u);

    ChallengeDetail &quiet = Make("CHALLENGE_TYPE_KNOBEL_PRIZE");
    quiet.start();
    quiet.markCompleteSilently();
    EXPECT_TRUE(quiet.complete);
    EXPECT_FALSE(quiet.listening);
    EXPECT_FLOAT_EQ(quiet.getProgress(), 1.0f);
    quiet.complete = false;
    Raise("EVENT_KNOBEL_PRIZE");
    EXPECT_FALSE(quiet.complete) << "its listeners are gone";
    EXPECT_EQ(log.Count("EVENT_CHALLENGE_DETAIL_COMPLETE"), 1u);

    // Starting does nothing once complete.
    detail.complete = true;
    detail.start();
    EXPECT_FALSE(detail.listening);
}

TEST_F(ChallengeDetailTest, DescriptionValues) {
    BuildCity(nullptr, kJobNone + Record("building", "BLDG_CONDO", {}, "0") + Course("univ", "UNIV_MATH"));
    UtilsFormat::SetStringSource([](const char *) { return std::string(","); });
    struct Case {
        const char *type;
        const char *details;
        int amountNeeded;
        std::vector<std::string> values;
    };
    const Case cases[] = {
        {"CHALLENGE_TYPE_HOME", "", 12345, {"12,345"}},
        {"CHALLENGE_TYPE_KNOBEL_PRIZE", "", 12345, {"12,345"}},
        {"CHALLENGE_TYPE_TRAIT", "intelligence", 100, {"100", "intelligence"}},
        {"CHALLENGE_TYPE_KNOBEL_PRIZE", "X", 5, {}},
        {"CHALLENGE_TYPE_MAYOR", "X", 5, {}},
        {"CHALLENGE_TYPE_TOTAL_MONEY", "X", 5000, {"5,000"}},
        {"CHALLENGE_TYPE_GAINED_MONEY", "X", 5000, {"5,000"}},
        {"CHALLENGE_TYPE_COURSE_START", "UNIV_MATH", 5000, {"UNIV_MATH name"}},
        {"CHALLENGE_TYPE_COURSE_COMPLETE", "NO_RECORD", 1, {}},
        {"CHALLENGE_TYPE_HOME", "BLDG_CONDO", 5000, {"BLDG_CONDO name", "5000"}},
        {"CHALLENGE_TYPE_GOTO", "YOUR_JOB", 2, {"2"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Make(c.type, c.details, c.amountNeeded).getDescriptionValues(), c.values)
            << c.type << " " << c.details;
}

// A trait, an amount of money and the prize name no record: describing them
// leaves the record lookups clean.
TEST_F(ChallengeDetailTest, DescriptionValuesLookUpOnlyRecordIds) {
    BuildCity(nullptr, kJobNone);
    NameRegistry::SetRecording(true);
    NameRegistry::ClearFailedLookups();
    for (const char *type : {"CHALLENGE_TYPE_TRAIT", "CHALLENGE_TYPE_TOTAL_MONEY", "CHALLENGE_TYPE_GAINED_MONEY",
                             "CHALLENGE_TYPE_KNOBEL_PRIZE", "CHALLENGE_TYPE_MAYOR"})
        Make(type, "happiness", 60).getDescriptionValues();
    EXPECT_EQ(NameRegistry::FailedLookups(), std::vector<std::string>{});
    Make("CHALLENGE_TYPE_COURSE_START", "NO_SUCH_COURSE", 1).getDescriptionValues();
    EXPECT_EQ(NameRegistry::FailedLookups().size(), 1u) << "a missing record id still counts";
    NameRegistry::ClearFailedLookups();
    NameRegistry::SetRecording(false);
}

TEST_F(ChallengeDetailTest, WorthCountsWhatWasPaid) {
    BuildCity(nullptr, kJobNone + Record("vehicle", "CAR_A", {-500}) + Record("item", "CHAIR", {-100}));
    ChallengeDetail &exact = Make("CHALLENGE_TYPE_TOTAL_ITEM_WORTH", "", 700);
    ChallengeDetail &more = Make("CHALLENGE_TYPE_TOTAL_ITEM_WORTH", "", 1400);
    exact.start();
    more.start();
    g_player->vehicle = Item("CAR_A", RGB4());
    g_player->AddItemCopy("CHAIR", true, RGB4());
    g_player->AddItemCopy("CHAIR", true, RGB4());
    // An owned item whose record is gone adds nothing.
    g_player->itemsByID["LOST_RECORD"].push_back(Item("LOST_RECORD", RGB4()));
    Raise("EVENT_ACQUIRED_ITEM", "CHAIR");
    EXPECT_TRUE(exact.complete);
    EXPECT_EQ(more.amountHave, 700);
    EXPECT_FLOAT_EQ(more.getProgress(), 0.5f);

    g_player->vehicle = Item("GONE_CAR", RGB4());
    Raise("EVENT_ACQUIRED_ITEM", "CHAIR");
    EXPECT_EQ(more.amountHave, 200);
}

TEST_F(ChallengeDetailTest, GainedMoneyCountsEarningsSinceItStarted) {
    BuildCity();
    g_player->AdjustMoney("onhand", 1000.0f, false);
    ChallengeDetail &detail = Make("CHALLENGE_TYPE_GAINED_MONEY", "", 100);
    detail.start();
    EXPECT_EQ(detail.amountHave, 0) << "earned before it started";

    g_player->AdjustMoney("onhand", 30.0f, false);
    g_player->AdjustMoney("onhand", 20.0f, false);
    EXPECT_EQ(detail.amountHave, 50);

    // Into the bank and back, and a purchase: no gain.
    g_player->AdjustMoneyWithStats("onhand", -100.0f, true, false);
    g_player->AdjustMoneyWithStats("inbank", 100.0f, false, false);
    g_player->AdjustMoneyWithStats("inbank", -100.0f, false, false);
    g_player->AdjustMoneyWithStats("onhand", 100.0f, true, false);
    g_player->AdjustMoney("onhand", -70.0f, false);
    EXPECT_EQ(detail.amountHave, 50);
    EXPECT_FALSE(detail.complete);

    g_player->AdjustMoney("onhand", 50.0f, false);
    EXPECT_TRUE(detail.complete);
}

TEST_F(ChallengeDetailTest, UnlockCompletesInsideTheUnlockCall) {
    BuildCity(nullptr, kJobNone + BuildingChallengeDetail("BLDG_BANK", 50) + BuildingChallengeDetail("BLDG_DINER", -4));
    ChallengeDetail &bank = Make("CHALLENGE_TYPE_UNLOCK", "bldg_bank");
    ChallengeDetail &diner = Make("CHALLENGE_TYPE_UNLOCK", "bldg_diner");
    bank.start();
    diner.start();
    EXPECT_TRUE(diner.complete) << "open already";
    EXPECT_FALSE(bank.complete);
    g_buildingManager->unlock("bldg_bank");
    EXPECT_TRUE(bank.complete);
    EXPECT_EQ(Completions(), 2u);
}

TEST_F(ChallengeDetailTest, ResearchIsDoneOnceThePlayerIsACandidate) {
    BuildCity();
    ChallengeDetail &before = Make("CHALLENGE_TYPE_COMPLETE_RESEARCH");
    before.start();
    EXPECT_FALSE(before.complete);
    g_researchManager->addCandidate("PLAYER", "NEWS_RESEARCH_1");
    ChallengeDetail &after = Make("CHALLENGE_TYPE_COMPLETE_RESEARCH");
    after.start();
    EXPECT_TRUE(after.complete);
    Raise("EVENT_ON_RESEARCH_COMPLETE");
    EXPECT_TRUE(before.complete);
}

TEST_F(ChallengeDetailTest, EveryTripAgainstTheTravelTotal) {
    BuildCity(nullptr, kJobNone + Record("category", "CAT_TRAIN", {}, "train\tbldg_travel") +
                           Record("category", "CAT_EMPTY", {}, "\tbldg_travel") +
                           Record("category", "CAT_SHIP", {}, "cruise,airplane\tBLDG_TRAVEL") +
                           Record("category", "CAT_PLANE", {}, "airplane\tbldg_cars") +
                           Record("train", "TRAIN_A", {-10}) + Record("train", "TRAIN_B", {-10}) +
                           Record("cruise", "CRUISE_A", {-10}) + Record("airplane", "PLANE_A", {-10}));
    EXPECT_EQ(g_travelManager->Total, 3) << "two trains and a cruise";
    ChallengeDetail &trips = Make("CHALLENGE_TYPE_TAKE_EVERY_TRIP");
    trips.start();
    g_player->tripExperiences = {"TRAIN_A", "CRUISE_A"};
    Raise("EVENT_TOOK_TRIP", "CRUISE_A");
    EXPECT_FALSE(trips.complete);
    g_player->tripExperiences.push_back("TRAIN_B");
    Raise("EVENT_TOOK_TRIP", "TRAIN_B");
    EXPECT_TRUE(trips.complete);
}

TEST_F(ChallengeDetailTest, StartTestsOfThePlayersState) {
    BuildCity(nullptr, kJobNone + BuildingChallengeDetail("BLDG_CONDO", 0));
    g_player->SetTrait("intelligence", 120.0f);
    g_player->home = "BLDG_CONDO";
    g_player->married = true;
    g_player->daysSinceMarriage = 4;
    Make("CHALLENGE_TYPE_TRAIT", "intelligence", 100);
    Make("CHALLENGE_TYPE_HOME", "BLDG_CONDO");
    Make("CHALLENGE_TYPE_FRIEND_AT_DATE_LEVEL");
    Make("CHALLENGE_TYPE_FRIEND_AT_MARRIAGE_LEVEL");
    Make("CHALLENGE_TYPE_MARRIED_DAYS", "", 4);
    ChallengeDetail &longer = Make("CHALLENGE_TYPE_MARRIED_DAYS", "", 5);
    ChallengeDetail &kids = Make("CHALLENGE_TYPE_HAVE_CHILDREN", "", 1);
    ChallengeDetail &smarter = Make("CHALLENGE_TYPE_TRAIT", "intelligence", 200);
    for (auto &detail : details)
        detail->start();
    for (auto &detail : details) {
        if (detail.get() != &longer && detail.get() != &kids && detail.get() != &smarter) {
            EXPECT_TRUE(detail->complete) << detail->type;
        }
    }
    EXPECT_FALSE(longer.complete);
    EXPECT_FALSE(kids.complete);
    EXPECT_FLOAT_EQ(smarter.getProgress(), 0.6f);

    g_player->daysSinceMarriage = 5;
    EventHandler::TriggerEvents(new EEventInt("EVENT_DAYS_MARRIED", 5));
    EXPECT_TRUE(longer.complete);
    g_player->SetTrait("charisma", 300.0f);
    EXPECT_FALSE(smarter.complete) << "another trait";
}

// Savings of $30 earn 75 cents a night at 2.5 %: "earn $1 of interest" is
// done on the second night, the first whose interest makes a dollar with the
// nights before; the morning card's share after that night says so.
TEST_F(ChallengeDetailTest, InterestUnderADollarANightCompletesOnTheNightItAddsUpToOne) {
    BuildCity();
    g_player->SetMoney("inbank", 30.0f);
    ChallengeDetail &interest = Make("CHALLENGE_TYPE_MONEY_INTEREST", "", 1);
    interest.start();
    EXPECT_EQ(interest.getProgressAfterInterest(g_bankManager->nightsInterest(*g_player)), 0.0f);
    g_bankManager->advanceDay();
    EXPECT_FALSE(interest.complete);
    EXPECT_EQ(interest.getProgressAfterInterest(g_bankManager->nightsInterest(*g_player)), 1.0f);
    g_bankManager->advanceDay();
    EXPECT_TRUE(interest.complete);
    EXPECT_EQ(Completions(), 1u);
}

TEST_F(ChallengeDetailTest, InterestAddsUpAndStockChangeReadsTheEventsNumber) {
    BuildCity();
    ChallengeDetail &interest = Make("CHALLENGE_TYPE_MONEY_INTEREST", "", 10);
    ChallengeDetail &stocks = Make("CHALLENGE_TYPE_STOCKS_CHANGE_ONE_DAY", "", 10);
    interest.start();
    stocks.start();
    EventHandler::TriggerEvents(new EEventFloat("EVENT_EARNED_SOME_INTEREST", 9.5f));
    EventHandler::TriggerEvents(new EEventInt("EVENT_TODAYS_STOCK_CHANGE", 9));
    EXPECT_EQ(interest.amountHave, 9);
    EXPECT_EQ(stocks.amountHave, 9);
    EXPECT_FALSE(interest.complete);
    // Another night's half dollar makes the ten; a stock change is a day's.
    EventHandler::TriggerEvents(new EEventFloat("EVENT_EARNED_SOME_INTEREST", 0.5f));
    EventHandler::TriggerEvents(new EEventInt("EVENT_TODAYS_STOCK_CHANGE", 5));
    EXPECT_TRUE(interest.complete);
    EXPECT_FALSE(stocks.complete);
    EventHandler::TriggerEvents(new EEventInt("EVENT_TODAYS_STOCK_CHANGE", 12));
    EXPECT_TRUE(stocks.complete);
}

} // namespace
