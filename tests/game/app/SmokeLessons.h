// The learning quests' walks (medicine, wellness, athletics, academics):
// the quest walks' shared part (SmokeQuests.h) with the steps these quests
// need: a panel of a building opened, a course enrolled in and attended
// lesson by lesson to its end with the nights it takes slept through, the
// graduation of a degree seen and closed, a job applied for at the city
// hall, a shift worked, research done at the university.
//
// Every step starts on the map and ends there, driving only through clicks,
// frame steps and the nights the walk sleeps. The one hook here, GrantCourse,
// stands for courses a player would have attended on earlier days.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/game/app/SmokeQuests.h"

class EEvent;
class Interface;
class ViewBuilding;

namespace smoke {

// What attending a course took.
struct Attendance {
    int32_t lessons = 0;
    int32_t visits = 0;
    int32_t firstDay = 0;
    int32_t lastDay = 0;
    // Whether the graduation screen of the degree was on top and closed by
    // its continue button.
    bool graduationSeen = false;
};

// The changes of the player's cash while it lives, each as the amount it
// added (negative for a payment): a challenge's reward shows as one change
// of its amount, whatever fees, wages and nights came around it.
class CashChanges {
public:
    CashChanges();
    ~CashChanges();
    CashChanges(const CashChanges &) = delete;
    CashChanges &operator=(const CashChanges &) = delete;

    void OnMoney(EEvent *event);
    // How many changes added exactly that amount.
    int32_t Count(float amount) const;

    std::vector<int32_t> changes;

private:
    int32_t last = 0;
};

class SmokeLessons : public SmokeQuests {
protected:
    // From the map into the building, the tab clicked (when tabId is not
    // negative) and the panel of that class slid in and at rest.
    ::testing::AssertionResult OpenPanel(const std::string &building, const std::string &panelClass,
                                         int32_t tabId = -1);
    // The panel on the top building screen, or null.
    static Interface *Panel();
    // What is on top, with a popup's title, for a failure message.
    static std::string OnTop();
    // Steps until the top building screen's panel is of that class and at
    // rest.
    ::testing::AssertionResult WaitForPanel(const std::string &panelClass);
    // Out of the building screen to the map, answering what comes over it.
    ::testing::AssertionResult Leave() { return LeaveToMap(visits); }

    // From the map: at the school, the course's card clicked and then its
    // learn button once: enrols and attends the first lesson.
    ::testing::AssertionResult Enrol(const std::string &school, const std::string &course);
    // From the map: the course attended lesson by lesson until it is
    // complete, the night slept through whenever the energy runs out; a
    // degree's graduation screen closed by its continue button.
    ::testing::AssertionResult AttendToTheEnd(const std::string &school, const std::string &course,
                                              Attendance &attendance);
    // From the map: at the university's research tab, its button clicked
    // test by test until the research is complete, the nights slept
    // through as the energy runs out; the tests it took.
    ::testing::AssertionResult ResearchToTheEnd(int32_t &tests);
    // From the map: the job's card on the city hall's board clicked, then
    // the apply button.
    ::testing::AssertionResult ApplyForJob(const std::string &job);
    // From the map: at the job's building, the work tab's work button.
    ::testing::AssertionResult WorkAShift(const std::string &building);
    // From the map: the cash for a fee earned as a new player does, by
    // shifts washing dishes at the diner (the job taken first), the nights
    // slept through as the energy runs out; nothing when the cash is there.
    ::testing::AssertionResult EarnAtLeast(float cash);
    // At the diner: its eat tab, the menu's first food, eat (nothing when
    // the player has eaten today or cannot pay).
    ::testing::AssertionResult EatAtTheDiner();

    // The course's fee as its record gives it (before any sale); 0 for a
    // course already started.
    static float Fee(const std::string &course);

    // Each challenge's reward of the quest paid once, as a change of the
    // cash by its amount.
    static void CheckRewardsPaid(const std::string &questID, const CashChanges &cash);

    // Test hook: the course counted as complete, as a player would have
    // attended it on earlier days (no event, as for a course finished before
    // the challenge that asks for it was taken).
    static void GrantCourse(const std::string &course);

    // A day's nights slept through from the map, by the sleep button of the
    // home's panel, until the game's day is the given one.
    ::testing::AssertionResult SleepUntilDay(int32_t day);

private:
    ::testing::AssertionResult SelectCourse(const std::string &course);
    ::testing::AssertionResult CloseGraduation(Attendance &attendance);
};

} // namespace smoke
