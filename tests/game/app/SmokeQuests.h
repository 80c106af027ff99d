// The quest walks' shared part: a fresh game straight on the map, each
// challenge of a quest taken at the self-help centre and completed through
// input (clicks, frame steps, nights slept through), then the checks that
// every challenge completed once, that its reward was paid, that the victory
// screen showed it, and that the quest's completion was announced.
//
// Test hooks, each named where a walk uses it, only set up the city's state
// that the walk would otherwise wait days for; the act that completes a
// challenge is always the player's.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "tests/game/app/SmokeVisits.h"

class EEvent;

namespace smoke {

// What the quest manager announced while the walk ran.
class QuestWalkLog {
public:
    QuestWalkLog();
    ~QuestWalkLog();
    QuestWalkLog(const QuestWalkLog &) = delete;
    QuestWalkLog &operator=(const QuestWalkLog &) = delete;

    void OnChallenge(EEvent *event);
    void OnQuest(EEvent *event);

    std::map<std::string, int> challenges;
    std::map<std::string, int> quests;
};

class SmokeQuests : public SmokeVisits {
protected:
    static constexpr int32_t kWalkFrames = 3000;

    // At the self-help centre: the challenge of the pie's wedge accepted,
    // then back on the map, past the victory of a challenge done at once.
    ::testing::AssertionResult TakeChallenge(const char *wedge, const std::string &id);

    // Answers what is on top (victories, popups) until the map is on top
    // and the player stands still.
    ::testing::AssertionResult ToTheMap() { return BackToMap(visits); }

    // Into the building and out again to the map.
    ::testing::AssertionResult VisitAndLeave(const std::string &building);

    // Each challenge of the quest complete once, its reward paid (as the
    // money seen before and after its completion), the victory screen seen
    // and the quest's completion announced once.
    void CheckQuestDone(const std::string &questID, const QuestWalkLog &log);

    float Cash() const;

    // Whether the challenge of this id is complete.
    static bool ChallengeDone(const char *id);

    // What the quest manager pays for the challenge as it ended: the
    // higher reward for a race won, else the plain one.
    static float RewardOf(const std::string &id);

    VisitsReport visits;
};

} // namespace smoke
