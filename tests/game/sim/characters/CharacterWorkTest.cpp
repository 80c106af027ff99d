// Work: the shift with its wage, score, expert rewards, tips and garnishing
// of overdue rent, and the job queries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/framework/EEvents.h"
#include "tests/game/sim/characters/CharacterTestSupport.h"

namespace chartest {
namespace {

// Pay 40, energy -20, happiness -5, thresholds 1000 and 3000.
const std::string kWorkTable = kJobNone + Record("building", "BLDG_MALL", {}) +
                               Record("job", "JOB_CLERK", {40, -5, -20}, "bldg_mall\t\t\t\t1000,3000") +
                               Record("job", "JOB_TINY", {5}, "bldg_mall\t\t\t\t1000") +
                               Record("job", "JOB_BIG", {100}, "bldg_mall\t\t\t\t1000") +
                               Record("job", "JOB_ODD", {45}, "bldg_mall\t\t\t\t1000");

class CharacterWorkTest : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        db = &LoadDatabase(kWorkTable);
    }
    void Hire(Character &c, const std::string &jobID) { c.SetJob(db->GetDatum(jobID)); }
    Database *db = nullptr;
};

TEST_F(CharacterWorkTest, AShiftPaysAddsExperienceAndScore) {
    EventLog log({"EVENT_SET_ONLY_NOTIFICATION", "EVENT_WORKED_A_SHIFT", "EVENT_JOB_LEVELUP"});
    TestCharacter c;
    c.Work();
    EXPECT_EQ(log.events.size(), 0u) << "without a job a shift does nothing";

    Hire(c, "JOB_CLERK");
    c.traits["intelligence"] = 120.7f;
    c.Work();
    EXPECT_EQ(c.jobs["JOB_CLERK"].current, 120);
    EXPECT_FLOAT_EQ(c.GetMoney("onhand"), 40);
    EXPECT_EQ(c.score, 4);
    EXPECT_FLOAT_EQ(c.traits["energy"], 380);
    EXPECT_FLOAT_EQ(c.traits["happiness"], 745);
    EXPECT_TRUE(log.NotificationIDs().empty());
    EXPECT_EQ(log.Count("EVENT_WORKED_A_SHIFT"), 1u);
    EXPECT_EQ(log.Count("EVENT_JOB_LEVELUP"), 0u);

    Hire(c, "JOB_TINY");
    c.Work();
    EXPECT_EQ(c.score, 5) << "a tenth of pay 5 truncates to 0; the least is 1";
}

TEST_F(CharacterWorkTest, BecomingAnExpertRewardsThePlayerOnce) {
    EventLog log({"EVENT_SET_ONLY_NOTIFICATION", "EVENT_JOB_LEVELUP", "EVENT_ALERT_ADDED"});
    TestCharacter c;
    c.isPlayer = true;
    Hire(c, "JOB_CLERK");
    c.traits["intelligence"] = 600;

    c.Work();
    EXPECT_EQ(log.Count("EVENT_JOB_LEVELUP"), 0u);
    c.Work(); // 1200: the first threshold
    ASSERT_EQ(log.Count("EVENT_JOB_LEVELUP"), 1u);
    auto *levelUp = log.Last<EEventCharacterDetails>("EVENT_JOB_LEVELUP");
    EXPECT_EQ(levelUp->detail, "JOB_CLERK");
    EXPECT_EQ(levelUp->amount, 1);
    EXPECT_EQ(log.NotificationIDs(), std::vector<std::string>{"NOTIFY_JOB_EXPERT"});
    ASSERT_EQ(log.Count("EVENT_ALERT_ADDED"), 1u);
    const AlertRecord alert = log.Last<EEventAlert>("EVENT_ALERT_ADDED")->GetAlert();
    EXPECT_EQ(alert, AlertRecord(1001, "JOB_CLERK name", "4", ""));
    EXPECT_EQ(c.score, 4 + 4 + 1000);
    ASSERT_FALSE(c.history.empty());
    EXPECT_EQ(c.history.back().type, 6);
    EXPECT_EQ(c.history.back().stringID, "HISTORY_JOB_EXPERT");
    EXPECT_TRUE(c.HasMasteredJob("JOB_CLERK"));

    log.Clear();
    c.Work();
    c.Work();
    c.Work(); // 1800, 2400, then 3000: the second threshold
    ASSERT_EQ(log.Count("EVENT_JOB_LEVELUP"), 1u);
    EXPECT_EQ(log.Last<EEventCharacterDetails>("EVENT_JOB_LEVELUP")->amount, 2);
    EXPECT_EQ(log.Count("EVENT_ALERT_ADDED"), 0u);
    // The expert bonus of level 1 is the only notice left, told at its first
    // shift and not again at the shifts after it.
    EXPECT_EQ(log.NotificationIDs(), std::vector<std::string>{"NOTIFY_BONUS_EXPERT"});

    Hire(c, "JOB_NONE");
    Hire(c, "JOB_CLERK");
    EXPECT_EQ(c.jobs["JOB_CLERK"].current, 3000) << "rehiring keeps the progress";
    EXPECT_EQ(c.history.back().type, 5);
}

TEST_F(CharacterWorkTest, AnotherPersonBecomingAnExpertGetsTheLevelAndHistoryOnly) {
    EventLog log({"EVENT_SET_ONLY_NOTIFICATION", "EVENT_JOB_LEVELUP", "EVENT_ALERT_ADDED"});
    TestCharacter c;
    Hire(c, "JOB_CLERK");
    c.traits["intelligence"] = 1000;
    c.Work();
    EXPECT_EQ(log.Count("EVENT_JOB_LEVELUP"), 1u);
    EXPECT_EQ(log.Count("EVENT_ALERT_ADDED"), 0u);
    EXPECT_TRUE(log.NotificationIDs().empty());
    EXPECT_EQ(c.score, 4);
    EXPECT_EQ(c.history.back().type, 6);
}

TEST_F(CharacterWorkTest, OverdueRentIsTakenFromTheWage) {
    struct Case {
        int32_t owed;
        float paid;
        int32_t stillOwed;
        size_t rentEnded;
    } cases[] = {{30, 70, 0, 1}, {300, 50, 250, 0}, {50, 50, 0, 1}};
    for (const Case &t : cases) {
        SCOPED_TRACE(t.owed);
        EventLog log({"EVENT_END_RENT_ANIMATION", "EVENT_SET_ONLY_NOTIFICATION"});
        TestCharacter c;
        c.isPlayer = true;
        Hire(c, "JOB_BIG");
        c.overdueRentAmount = t.owed;
        c.Work();
        EXPECT_FLOAT_EQ(c.GetMoney("onhand"), t.paid);
        EXPECT_EQ(c.overdueRentAmount, t.stillOwed);
        EXPECT_EQ(log.Count("EVENT_END_RENT_ANIMATION"), t.rentEnded);
        auto *note = log.Last<EEventNotification>("EVENT_SET_ONLY_NOTIFICATION");
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->GetText().bodyId, "NOTIFY_WAGE_GARNISH");
        EXPECT_EQ(note->GetText().values.front(), std::to_string(t.owed - t.stillOwed));
    }
}

TEST_F(CharacterWorkTest, WagesAndQueries) {
    TestCharacter c;
    EXPECT_FALSE(c.HasJob());
    EXPECT_EQ(c.GetJobID(), "JOB_NONE");
    EXPECT_EQ(c.GetWageAtLevel("JOB_CLERK", 0), 40);
    EXPECT_EQ(c.GetWageAtLevel("JOB_CLERK", 1), 44);
    EXPECT_EQ(c.GetWageAtLevel("JOB_CLERK", 3), 52) << "single precision";
    EXPECT_EQ(c.GetWageAtLevel("JOB_ODD", 1), 50);
    EXPECT_EQ(c.GetWageAtLevel("JOB_MISSING", 1), 0);

    Hire(c, "JOB_CLERK");
    EXPECT_TRUE(c.HasJob());
    EXPECT_EQ(c.GetJobID(), "JOB_CLERK");
    EXPECT_EQ(c.GetJobName(), "JOB_CLERK name");
    EXPECT_EQ(c.GetJobBuildingID(), "bldg_mall");
    c.jobs["JOB_CLERK"].level = 3;
    EXPECT_EQ(c.GetWage(), 52);
}

TEST_F(CharacterWorkTest, SessionsRemaining) {
    TestCharacter c;
    EXPECT_EQ(c.GetJobSessionsRemaining(""), 0) << "JOB_NONE has no thresholds";
    EXPECT_EQ(c.GetJobSessionsRemaining("JOB_CLERK"), 0) << "never held";
    Hire(c, "JOB_CLERK");
    c.jobs["JOB_CLERK"].current = 500;
    c.traits["intelligence"] = 300;
    EXPECT_EQ(c.GetJobSessionsRemaining(""), 2);
    EXPECT_EQ(c.GetJobSessionsRemaining("JOB_CLERK"), 2);
    for (float intelligence : {0.0f, 0.5f}) {
        c.traits["intelligence"] = intelligence;
        EXPECT_EQ(c.GetJobSessionsRemaining(""), 0) << intelligence;
    }
}

TEST_F(CharacterWorkTest, TheFirstFittingTipAfterTheChallengeTip) {
    struct Case {
        int32_t owed;
        int32_t current;
        const char *tip;
    } cases[] = {
        {10, 0, "RENT_OVERDUE"},  {0, 990, "JOB_EXPERT_2"}, {0, 0, "JOB_DIFFICULT"},
        {0, 500, "JOB_EXPERT_1"}, {0, 200, nullptr},
    };
    const char *tips[] = {"RENT_OVERDUE", "JOB_EXPERT_2", "JOB_DIFFICULT", "JOB_EXPERT_1"};
    for (bool challengeShown : {false, true}) {
        for (const Case &t : cases) {
            SCOPED_TRACE(std::to_string(challengeShown) + " " + std::to_string(t.current));
            delete g_tutorial;
            g_tutorial = new Tutorial();
            screens->Clear();
            if (challengeShown) g_tutorial->setShown("CHALLENGE_COMPLETE_4", true, true);
            TestCharacter c;
            c.isPlayer = true;
            Hire(c, "JOB_TINY");
            c.traits["intelligence"] = 10;
            c.jobs["JOB_TINY"].current = t.current;
            c.overdueRentAmount = t.owed;
            c.Work();
            for (const char *tip : tips) {
                const bool expected = challengeShown && t.tip && std::string(t.tip) == tip;
                EXPECT_EQ(screens->TipTriggered(tip), expected) << tip;
            }
        }
    }
}

} // namespace
} // namespace chartest
