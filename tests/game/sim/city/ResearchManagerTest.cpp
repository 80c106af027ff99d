// The university's outside research, the prize every 20 days and its
// announcements, and the saved state.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/framework/EEvents.h"
#include "tests/game/sim/city/CityTestSupport.h"

namespace {

using namespace citytest;

// Researcher names for the ten keys, so a test can tell a name from a key.
std::string Strings() {
    std::string text = "<strings>";
    for (int i = 0; i < 10; ++i)
        text += "<string name=\"NEWS_RESEARCHER_" + std::to_string(i) + "\">Dr. " + std::to_string(i) +
                "</string>";
    return text + "</strings>";
}

class ResearchManagerTest : public CityFixture {
protected:
    // With the university's record it starts locked; without one it is open.
    void Build(bool universityRecord = false) {
        const std::string table =
            kJobNone + (universityRecord ? Record("building", "BLDG_UNIVERSITY", {}) : "");
        BuildCity(nullptr, table, "<data>" + Strings() + "</data>");
        ASSERT_NE(g_researchManager, nullptr);
        ASSERT_EQ(g_buildingManager->isLocked("bldg_university"), universityRecord);
        events = std::make_unique<EventLog>(std::initializer_list<const char *>{
            "EVENT_SHOW_NEWSPAPER_KNOBEL", "EVENT_SHOW_NEWSPAPER", "EVENT_KNOBEL_PRIZE", "EVENT_TROPHY_ADD",
            "EVENT_PHONE_ADDED"});
    }
    static void Day(int32_t day) {
        g_currentDay = day;
        g_researchManager->advanceDay();
    }
    // Only the given candidates, and no outside research for a long while.
    static void OnlyCandidates(std::vector<ResearchRecord> records) {
        g_researchManager->candidates = std::move(records);
        g_researchManager->daysUntilNextResearch = 1000;
    }

    std::unique_ptr<EventLog> events;
};

TEST_F(ResearchManagerTest, LockedUniversityOnlyFollowsTheDay) {
    Build(true);
    const int32_t countdown = g_researchManager->daysUntilNextResearch;
    g_researchManager->addCandidate("PLAYER", "NEWS_RESEARCH_1");
    for (int32_t day = 1; day <= 45; ++day) {
        Day(day);
        EXPECT_EQ(g_researchManager->daysUntilNominations, 19 - day % 20) << day;
    }
    EXPECT_EQ(g_researchManager->daysUntilNextResearch, countdown);
    EXPECT_EQ(g_researchManager->candidates.size(), 1u);
    EXPECT_TRUE(g_researchManager->winners.empty());
    EXPECT_TRUE(events->events.empty());
}

TEST_F(ResearchManagerTest, OutsideResearchAndPrizesFollowTheirDays) {
    Build();
    const int32_t first = g_researchManager->daysUntilNextResearch;
    ASSERT_GE(first, 5);
    ASSERT_LE(first, 7);

    std::vector<int32_t> researchDays, prizeDays;
    for (int32_t day = 1; day <= 100; ++day) {
        if (day == 5) g_researchManager->addCandidate("PLAYER", "NEWS_RESEARCH_2");
        const size_t papers = events->Count("EVENT_SHOW_NEWSPAPER_KNOBEL");
        const size_t winners = g_researchManager->winners.size();
        Day(day);
        if (events->Count("EVENT_SHOW_NEWSPAPER_KNOBEL") > papers) {
            researchDays.push_back(day);
            auto *paper = events->Last<EEventStringAndVariables>("EVENT_SHOW_NEWSPAPER_KNOBEL");
            ASSERT_NE(paper, nullptr);
            EXPECT_EQ(paper->GetString().rfind("NEWS_RESEARCH_", 0), 0u);
            ASSERT_EQ(paper->values.size(), 1u);
            EXPECT_EQ(paper->values[0].rfind("Dr. ", 0), 0u) << "a display name, not a key";
        }
        if (g_researchManager->winners.size() > winners) prizeDays.push_back(day);
        // The player's entry waits for the first prize, win or lose.
        EXPECT_EQ(g_researchManager->countLocalCandidates("PLAYER"), day >= 5 && day < 19 ? 1 : 0) << day;
    }
    EXPECT_EQ(prizeDays, (std::vector<int32_t>{19, 39, 59, 79, 99}));
    // The first research ends when the first countdown has run out, then
    // every 6 to 8 days.
    ASSERT_FALSE(researchDays.empty());
    EXPECT_EQ(researchDays[0], first + 1);
    for (size_t i = 1; i < researchDays.size(); ++i) {
        EXPECT_GE(researchDays[i] - researchDays[i - 1], 6);
        EXPECT_LE(researchDays[i] - researchDays[i - 1], 8);
    }
    // Each prize emptied the candidates; those of the last one are the
    // research finished after day 99.
    size_t after = 0;
    for (int32_t day : researchDays)
        after += day > 99 ? 1 : 0;
    EXPECT_EQ(g_researchManager->candidates.size(), after);
    EXPECT_EQ(events->Count("EVENT_SHOW_NEWSPAPER"), 5u);
}

TEST_F(ResearchManagerTest, PlayerWinBringsTrophyAlertAndScore) {
    Build();
    g_player->name = "Pat";
    const int32_t score = g_player->score;
    OnlyCandidates({{"PLAYER", "NEWS_RESEARCH_4", true}});
    Day(19);

    auto *prize = events->Last<EEventCharacter>("EVENT_KNOBEL_PRIZE");
    ASSERT_NE(prize, nullptr);
    EXPECT_EQ(prize->character, g_player);
    EXPECT_TRUE(g_player->hasWoKnobelPrize);
    auto *paper = events->Last<EEventStringAndVariables>("EVENT_SHOW_NEWSPAPER");
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(paper->GetString(), "NEWS_KNOBEL_PRIZE");
    EXPECT_EQ(paper->values, std::vector<std::string>{"Pat"});
    auto *trophy = events->Last<EEventTrophy>("EVENT_TROPHY_ADD");
    ASSERT_NE(trophy, nullptr);
    EXPECT_EQ(trophy->GetString(), "TROPHY_DYNAMITE");
    EXPECT_EQ(trophy->value, 1);
    auto *alert = events->Last<EEventAlert>("EVENT_PHONE_ADDED");
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->alert.type, 205);
    EXPECT_EQ(g_player->score, score + 20000);
    EXPECT_EQ(g_researchManager->countLocalWins("PLAYER"), 1);
}

TEST_F(ResearchManagerTest, OtherWinnersAreOnlyInTheNewspaper) {
    Build();
    struct Case {
        ResearchRecord winner;
        size_t papers;
        std::string value;
    } cases[] = {
        {{"Dr. 7", "NEWS_RESEARCH_1", false}, 1, "Dr. 7"},
        // A local winner that names no character: recorded, not announced.
        {{"NOBODY", "NEWS_RESEARCH_1", true}, 0, ""},
    };
    for (const Case &t : cases) {
        SCOPED_TRACE(t.winner.name);
        events->Clear();
        OnlyCandidates({t.winner});
        Day(39);
        EXPECT_EQ(g_researchManager->winners.back().name, t.winner.name);
        EXPECT_EQ(g_researchManager->winners.back().local, t.winner.local);
        EXPECT_EQ(events->Count("EVENT_KNOBEL_PRIZE"), 0u);
        EXPECT_EQ(events->Count("EVENT_TROPHY_ADD") + events->Count("EVENT_PHONE_ADDED"), 0u);
        ASSERT_EQ(events->Count("EVENT_SHOW_NEWSPAPER"), t.papers);
        if (t.papers) {
            EXPECT_EQ(events->Last<EEventStringAndVariables>("EVENT_SHOW_NEWSPAPER")->values,
                      std::vector<std::string>{t.value});
        }
    }
    EXPECT_EQ(g_researchManager->winners.size(), 2u);
    EXPECT_EQ(g_researchManager->countLocalWins("NOBODY"), 1);
    EXPECT_EQ(g_researchManager->countLocalWins("Dr. 7"), 0) << "outside winners are not local";
}

TEST_F(ResearchManagerTest, EveryCandidateCanWin) {
    Build();
    std::set<std::string> seen;
    for (int32_t round = 0; round < 60 && seen.size() < 3; ++round) {
        OnlyCandidates({{"A", "T", false}, {"B", "T", false}, {"C", "T", false}});
        Day(19 + 20 * round);
        seen.insert(g_researchManager->winners.back().name);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"A", "B", "C"}));
}

TEST_F(ResearchManagerTest, SaveOnAPrizeDayHoldsNoCandidatesAndTheWinner) {
    Build();
    g_researchManager->winners = {{"Dr. 1", "NEWS_RESEARCH_0", false}};
    OnlyCandidates({{"PLAYER", "NEWS_RESEARCH_3", true}, {"Dr. 2", "NEWS_RESEARCH_5", false}});
    Day(19);

    XMLData root;
    g_researchManager->save(&root);
    XMLData *element = root.GetChildWithProperty("manager", "type", "research");
    ASSERT_NE(element, nullptr);
    XMLData *candidates = element->GetChild("candidates");
    ASSERT_NE(candidates, nullptr);
    EXPECT_EQ(candidates->FirstChild(), nullptr);
    EXPECT_EQ(element->GetProperty("daysUntilNominations"), "0");

    ResearchManager loaded(element);
    EXPECT_EQ(loaded.daysUntilNominations, 0);
    EXPECT_EQ(loaded.daysUntilNextResearch, 999);
    EXPECT_TRUE(loaded.candidates.empty());
    ASSERT_EQ(loaded.winners.size(), 2u);
    EXPECT_EQ(loaded.winners[0].name, "Dr. 1");
    EXPECT_FALSE(loaded.winners[0].local);
    EXPECT_EQ(loaded.winners[1].name, g_researchManager->winners[1].name);
    EXPECT_EQ(loaded.winners[1].topic, g_researchManager->winners[1].topic);
    EXPECT_EQ(loaded.winners[1].local, g_researchManager->winners[1].local);
}

} // namespace
