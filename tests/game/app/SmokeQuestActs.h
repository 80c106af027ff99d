// The player's acts that the walks of the money, shopping, leisure and
// practical quests share besides the lessons' acts, each driven through
// input only: a building entered and its panel awaited, a card or a button
// of the panel clicked, an amount chosen in the bank's selector, a night
// slept at home.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "tests/game/app/SmokeLessons.h"

class ViewBuilding;

namespace smoke {

// What each challenge paid as it completed: the last cash change with a
// flying figure before its completion was heard, which is the reward the
// quest manager (listening first) pays.
class RewardLog {
public:
    RewardLog();
    ~RewardLog();
    RewardLog(const RewardLog &) = delete;
    RewardLog &operator=(const RewardLog &) = delete;

    void OnCash(EEvent *event);
    void OnChallenge(EEvent *event);

    std::map<std::string, float> paid;

private:
    float lastChange = 0.0f;
};

class SmokeQuestActs : public SmokeLessons {
protected:
    // Into the building, past the popups of a first visit, with its panel
    // at rest; null (and a failure) when it did not open.
    ViewBuilding *Inside(const std::string &building);
    // Waits until the screen's panel of that class is in and at rest.
    ::testing::AssertionResult PanelIn(ViewBuilding *screen, const std::string &panelClass);
    // A click on the visible element of that name in the screen's panel.
    ::testing::AssertionResult ClickInPanel(ViewBuilding *screen, const std::string &name);
    // A click on the card of that record in the screen's panel.
    ::testing::AssertionResult ClickCard(ViewBuilding *screen, const std::string &recordID);
    // In the bank: the deposit button, the selector's amount set with its
    // buttons and slider, then its OK.
    ::testing::AssertionResult Deposit(ViewBuilding *bank, int32_t amount);
    // The bank's amount selector, once it is coming: the amount set, then
    // its OK, and the bank back on top.
    ::testing::AssertionResult ChooseAmount(ViewBuilding *bank, int32_t amount);
    // At home: the sleep button, the night and the morning, back on the map.
    ::testing::AssertionResult SleepAtHome();
    // At the city hall: the job's button on the board, then apply.
    ::testing::AssertionResult TakeJob(const std::string &jobID);
    // Into the player's workplace and on to its work panel.
    ViewBuilding *AtWork();
    // Shifts worked with the work button until done() holds or the energy
    // runs low; how many were worked.
    int32_t WorkShifts(ViewBuilding *workplace, const std::function<bool()> &done, int32_t most = 100);
    // Days of work: shifts at the workplace until done() holds, out of
    // energy a night at home and on the next day; whether done() holds.
    // The walk is back on the map after, or still at work when stay is set.
    ::testing::AssertionResult EarnUntil(const std::function<bool()> &done, int32_t mostDays, bool stay = false);
    // Each challenge of the quest paid its reward as it completed.
    void CheckRewards(const std::string &questID, const RewardLog &rewards);
    // For a test hook: cash in hand, as saved wages, left out of the
    // earnings statistics (which the gained-money goal counts).
    static void GiveCash(float amount);
    // Out of the building screen and back on the map.
    ::testing::AssertionResult Out();
};

} // namespace smoke
