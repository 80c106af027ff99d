// The shipped numbers sit on the scale of the traits: a new character has
// intelligence, charisma and practicality 100 and happiness 750, a lesson
// adds the intelligence to a course, a shift to a job's experience, a day
// in the laboratory to the research and a session of work the practicality
// to an upgrade. A course or a rank that completes at once, or a goal the
// new character already meets, is a number left on a smaller scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/sim/characters/Player.h"
#include "game/sim/city/MayorCampaign.h"
#include "game/sim/city/Challenge.h"
#include "game/sim/city/ChallengeDetail.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/sim/city/Quest.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "tests/game/sim/city/CityTestSupport.h"
#include "tests/game/sim/city/DefaultContentPlay.h"

#ifndef ORVANTA_STAGED_DATA
#define ORVANTA_STAGED_DATA "."
#endif

namespace {

// The trait goal's detail type, as the quest manager numbers them.
constexpr int32_t kTraitGoal = 3;
// The traits of a new character and what a session adds at them.
constexpr float kStartingTrait = 100.0f;

class ShippedScaleTest : public citytest::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        defaultcontent::LoadAndBuild(ORVANTA_STAGED_DATA, state, kSeed);
        ASSERT_NE(g_player, nullptr);
        ASSERT_NE(g_orvantaManager, nullptr);
    }
    void TearDown() override {
        defaultcontent::Unload();
        CityFixture::TearDown();
    }

    static const std::vector<Datum *> &Records(int32_t type) {
        static const std::vector<Datum *> none;
        auto found = g_database->recordsByType.find(type);
        return found == g_database->recordsByType.end() ? none : found->second;
    }
    // The sessions a new character needs for `amount`.
    static int Sessions(int32_t amount) { return static_cast<int>(std::ceil(amount / kStartingTrait)); }
};

TEST_F(ShippedScaleTest, EveryCourseTakesThreeToTenLessonsAtTheStartingIntelligence) {
    int courses = 0;
    for (int32_t type : {DATUM_TYPE_COLLEGE, DATUM_TYPE_UNIV, DATUM_TYPE_GYM})
        for (Datum *record : Records(type)) {
            auto *course = dynamic_cast<DatumCourse *>(record);
            ASSERT_NE(course, nullptr) << record->id;
            ++courses;
            EXPECT_GE(Sessions(course->amount), 3) << course->id;
            EXPECT_LE(Sessions(course->amount), 10) << course->id;
            EXPECT_EQ(g_player->GetCourseSessionsRemaining(course->id), Sessions(course->amount)) << course->id;
        }
    EXPECT_GT(courses, 0);
}

TEST_F(ShippedScaleTest, JobRanksTakeTenShiftsAndMinimumsStartAtTheStartingTraits) {
    int jobs = 0;
    for (Datum *record : Records(DATUM_TYPE_JOB)) {
        auto *job = dynamic_cast<DatumJob *>(record);
        ASSERT_NE(job, nullptr) << record->id;
        if (job->thresholds.empty()) continue; // unemployed
        ++jobs;
        EXPECT_GE(Sessions(job->thresholds.front()), 10) << job->id;
        for (size_t level = 1; level < job->thresholds.size(); ++level)
            EXPECT_GT(job->thresholds[level], job->thresholds[level - 1]) << job->id;
        for (int32_t minimum : {job->intelligence, job->charisma, job->practicality}) {
            if (minimum != 0) {
                EXPECT_GE(minimum, 100) << job->id;
            }
        }
    }
    EXPECT_GT(jobs, 0);
}

// A studied player stays on the scale: with every course completed (the
// diligent player of `make balance` has all of them by day 60, and fewer on
// day 30) each course still takes three lessons or more and each rank of a
// job three shifts or more. Course gains are the only large source of
// intelligence; a research or a book adds a few points.
TEST_F(ShippedScaleTest, CoursesAndPromotionsTakeThreeSessionsAtTheIntelligenceOfEveryCourse) {
    float studied = g_player->GetTrait("intelligence");
    for (int32_t type : {DATUM_TYPE_COLLEGE, DATUM_TYPE_UNIV, DATUM_TYPE_GYM})
        for (Datum *record : Records(type))
            studied += static_cast<float>(record->intelligence);
    // The figures `make balance` measured for the diligent player: 155 on
    // day 30 and 285 on day 60.
    EXPECT_GE(studied, 285.0f);
    const auto sessions = [studied](int32_t amount) {
        return static_cast<int>(std::ceil(static_cast<float>(amount) / studied));
    };
    for (int32_t type : {DATUM_TYPE_COLLEGE, DATUM_TYPE_UNIV, DATUM_TYPE_GYM})
        for (Datum *record : Records(type)) {
            auto *course = dynamic_cast<DatumCourse *>(record);
            ASSERT_NE(course, nullptr) << record->id;
            EXPECT_GE(sessions(course->amount), 3) << course->id << " at intelligence " << studied;
        }
    for (Datum *record : Records(DATUM_TYPE_JOB)) {
        auto *job = dynamic_cast<DatumJob *>(record);
        ASSERT_NE(job, nullptr) << record->id;
        for (size_t rank = 0; rank < job->thresholds.size(); ++rank) {
            const int32_t step = job->thresholds[rank] - (rank == 0 ? 0 : job->thresholds[rank - 1]);
            EXPECT_GE(sessions(step), 3) << job->id << " rank " << rank << " at intelligence " << studied;
        }
    }
}

TEST_F(ShippedScaleTest, ResearchAndUpgradesTakeSeveralSessions) {
    int counted = 0;
    for (Datum *record : Records(DATUM_TYPE_RESEARCH)) {
        auto *subject = dynamic_cast<DatumResearch *>(record);
        if (!subject || subject->prerequisites.empty()) continue; // the day's own record
        ++counted;
        EXPECT_GE(Sessions(subject->amount), 3) << subject->id;
    }
    for (Datum *record : Records(DATUM_TYPE_UPGRADE)) {
        auto *upgrade = dynamic_cast<DatumUpgrade *>(record);
        ASSERT_NE(upgrade, nullptr) << record->id;
        ++counted;
        EXPECT_GE(Sessions(upgrade->amount), 3) << upgrade->id;
    }
    EXPECT_GT(counted, 0);
}

TEST_F(ShippedScaleTest, EveryTraitGoalAsksAboveTheStartingValue) {
    int goals = 0;
    for (const auto &quest : g_orvantaManager->quests)
        for (const auto &challenge : quest->challenges)
            for (const auto &detail : challenge->details) {
                if (detail->type != kTraitGoal) continue;
                ++goals;
                EXPECT_GT(static_cast<float>(detail->amountNeeded), g_player->GetTrait(detail->details))
                    << detail->details;
                EXPECT_FALSE(detail->complete) << detail->details;
            }
    EXPECT_GT(goals, 0);
}

// The campaign's charisma is within reach of a player who takes every
// course: the courses' charisma bonuses and the starting value add up to it.
TEST_F(ShippedScaleTest, EveryCourseTakenReachesTheCharismaACampaignNeeds) {
    float charisma = g_player->GetTrait("charisma");
    for (int32_t type : {DATUM_TYPE_COLLEGE, DATUM_TYPE_UNIV, DATUM_TYPE_GYM})
        for (Datum *record : Records(type))
            charisma += static_cast<float>(record->charisma);
    EXPECT_GE(charisma, static_cast<float>(MayorCampaign::kCharismaNeeded));
}

// An outing a friend likes changes the relationship: with an activity's
// factor at 0 every outing rates as a bad date and adds nothing, and a
// spouse never comes near the relationship a child needs.
TEST_F(ShippedScaleTest, EveryActivityMovesTheRelationship) {
    int activities = 0;
    for (Datum *record : Records(DATUM_TYPE_ACTIVITY)) {
        auto *activity = dynamic_cast<DatumBuilding *>(record);
        ASSERT_NE(activity, nullptr) << record->id;
        ++activities;
        EXPECT_GT(static_cast<float>(activity->happiness) * activity->germFactor, 0.0f) << activity->id;
    }
    EXPECT_GT(activities, 0);
}

// The best paid job pays at most eight times the lowest paid: a wider
// spread makes money of no account once the top degree is earned.
TEST_F(ShippedScaleTest, TheTopWageIsAtMostEightTimesTheLowest) {
    int32_t lowest = 0;
    int32_t highest = 0;
    for (Datum *record : Records(DATUM_TYPE_JOB)) {
        if (record->money <= 0) continue; // unemployed
        lowest = lowest == 0 ? record->money : std::min(lowest, record->money);
        highest = std::max(highest, record->money);
    }
    ASSERT_GT(lowest, 0);
    EXPECT_LE(highest, 8 * lowest) << lowest << " to " << highest;
}

// The first week is tight: a new character has less money than a week of
// rent and the cheapest meals, and a week of the jobs open to it, every
// shift its energy allows each day at the best rank, leaves less than a
// week's rent once rent and meals are paid. Entry jobs that pay far more
// per unit of energy make money of no account from the first day.
TEST_F(ShippedScaleTest, TheFirstWeekLeavesLessThanAWeeksRent) {
    const float rent = static_cast<float>(-g_player->GetRent());
    float meal = 0.0f;
    for (Datum *food : Records(DATUM_TYPE_MENU1))
        meal = meal == 0.0f ? static_cast<float>(-food->money) : std::min(meal, static_cast<float>(-food->money));
    ASSERT_GT(rent, 0.0f);
    ASSERT_GT(meal, 0.0f);
    const float weekCosts = rent + 7.0f * meal;
    EXPECT_LT(g_player->GetMoney("total"), weekCosts);

    const float energy = g_player->GetTrait("energymax");
    int entryJobs = 0;
    for (Datum *record : Records(DATUM_TYPE_JOB)) {
        auto *job = dynamic_cast<DatumJob *>(record);
        ASSERT_NE(job, nullptr) << record->id;
        if (job->thresholds.empty() || job->energy >= 0 || !g_player->QualifiesFor(job->id)) continue;
        ++entryJobs;
        const float shifts = std::floor(energy / static_cast<float>(-job->energy));
        const float wage = static_cast<float>(
            g_player->GetWageAtLevel(job->id, static_cast<int32_t>(job->thresholds.size())));
        EXPECT_LT(7.0f * shifts * wage - weekCosts, rent) << job->id << ": " << shifts << " shifts a day at " << wage;
    }
    EXPECT_GT(entryJobs, 0);
}

// A challenge the pie suggests after n others can be played with the
// buildings that n completed challenges open: one that needs a building
// still locked leaves a player who follows the suggestions with nothing to
// do for it but wait.
TEST_F(ShippedScaleTest, EverySuggestedChallengeFindsTheBuildingsItNeedsOpen) {
    // The building each kind of goal is played at, where its record does not
    // name one.
    const std::pair<const char *, const char *> playedAt[] = {
        {"CHALLENGE_TYPE_BANK", "bldg_bank"},
        {"CHALLENGE_TYPE_MONEY_INTEREST", "bldg_bank"},
        {"CHALLENGE_TYPE_STOCKS_CHANGE_ONE_DAY", "bldg_bank"},
        {"CHALLENGE_TYPE_RIDE", "bldg_fairgrounds"},
        {"CHALLENGE_TYPE_RIDE_EVERY_RIDE", "bldg_fairgrounds"},
        {"CHALLENGE_TYPE_TAKE_EVERY_TRIP", "bldg_travel"},
        {"CHALLENGE_TYPE_COMPLETE_RESEARCH", "bldg_university"},
        {"CHALLENGE_TYPE_KNOBEL_PRIZE", "bldg_university"},
        {"CHALLENGE_TYPE_WATCH_GAME_WINS", "bldg_stadium"},
        {"CHALLENGE_TYPE_SUPERFAN_DURING_CHAMPIONSHIP", "bldg_stadium"},
        {"CHALLENGE_TYPE_ALL_HOME_UPGRADES_YOURSELF", "bldg_house"},
        {"CHALLENGE_TYPE_FLUSHOT", "bldg_hospital"},
        {"CHALLENGE_TYPE_GOTO_OCCUPIED_JAIL", "bldg_police"},
        {"CHALLENGE_TYPE_BAIL", "bldg_police"},
    };
    int32_t ahead = 0;
    int checked = 0;
    for (const std::string &id : g_orvantaManager->suggestionOrder) {
        Challenge *challenge = g_orvantaManager->getChallenge(id);
        ASSERT_NE(challenge, nullptr) << id;
        for (const auto &detail : challenge->details)
            for (const auto &[type, buildingID] : playedAt) {
                if (detail->type != OrvantaManager::getChallengeDetailType(type)) continue;
                auto *building = dynamic_cast<DatumBuilding *>(g_database->GetDatum(buildingID));
                ASSERT_NE(building, nullptr) << buildingID;
                ++checked;
                EXPECT_LE(building->unlockNumber, ahead) << id << " is suggested after " << ahead
                                                         << " challenges and is played at " << buildingID;
            }
        ++ahead;
    }
    EXPECT_GT(checked, 0);
}

} // namespace
