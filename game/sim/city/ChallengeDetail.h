// ChallengeDetail: one measurable step of a challenge (reach an amount of
// money, get a job, visit a building, ...). Its type, one of 38 (the numbers
// of OrvantaManager::getChallengeDetailType, 0 for none), decides the events
// it hears, how an event moves it forward, how it is tested against the
// player's current state when it starts, its progress and the values of its
// description text.
//
// Life: template -> listening -> complete. The owner starts a detail with
// start(); once complete it raises "EVENT_CHALLENGE_DETAIL_COMPLETE" (an
// EEventDetail) and never listens again. Everything it measures is the
// player's (g_player); the events are not checked for the character they
// concern. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class EEvent;
class XMLData;

class ChallengeDetail {
public:
    // "CHALLENGE_TYPE_MONEY_INTEREST": interest earned, summed over nights.
    static constexpr int32_t kTypeMoneyInterest = 23;

    // Every text empty, initFresh, then the owners' ids.
    ChallengeDetail(XMLData *element, const std::string &theChallengeID, const std::string &theQuestID);
    // Removes every listener of the detail.
    ~ChallengeDetail();
    ChallengeDetail(const ChallengeDetail &) = delete;
    ChallengeDetail &operator=(const ChallengeDetail &) = delete;

    // Resets the state, then reads the template from a "challenge_detail"
    // element (null reads nothing). An unknown type text gives type 0.
    void initFresh(XMLData *element);

    std::string getID() const { return id; }
    // The fraction done; 1.0 once complete; never clamped.
    float getProgress();
    // The fraction done once the night has paid the player that much
    // interest: the goals of the bank balance, of all money and of the
    // interest earned count it; the others read as getProgress.
    float getProgressAfterInterest(float nightsInterest);
    // Completes the detail when the player's state already meets it (for
    // the types that have such a test).
    void checkCurrentState();
    // Whether the player's state meets the detail now, for the types that
    // have such a test; false for the others. Marks nothing. The dating and
    // marrying goals ask a friend drawn at random: without `mayDraw` (a
    // screen only showing the goal) nothing is drawn and only a married
    // player meets them.
    bool isMetNow(bool mayDraw);
    // Subscribes to the events of the type; type 0 hears nothing.
    void startListening();
    // When neither complete nor listening: listening, the test of the
    // current state, and the events when still not complete.
    void start();
    // Complete, not listening, "EVENT_CHALLENGE_DETAIL_COMPLETE", then no
    // listener left; nothing when complete already.
    void markComplete();
    // Complete without the event, for a challenge that has finished: not
    // listening, no listener left.
    void markCompleteSilently();
    // The values of the description text's numbered placeholders.
    std::vector<std::string> getDescriptionValues();

    // Every listened event comes here.
    void onEvent(EEvent *event);

    // [SECTION] Template
    int32_t type = 0;
    std::string id;
    std::string challengeID;
    std::string questID;
    std::string description;
    // A record or building id, a trait name, or "ANYTYPE_JOB",
    // "ANYTYPE_JOB_15", "YOUR_JOB", as the type reads it.
    std::string details;
    std::string hint;
    float weightPoints = 0.0f;
    bool alwaysActive = false;
    int32_t npcDaysToComplete = 0;
    int32_t amountNeeded = 0;

    // [SECTION] State
    int32_t amountHave = 0;
    // The interest paid to the player since the detail was taken, in full
    // (type 23): nights of less than a dollar add up. amountHave is its
    // whole part.
    float interestHave = 0.0f;
    bool complete = false;
    bool listening = false;

private:
    // The rules of the types, true when the detail is done.
    bool matchesGroup(const std::string &recordID);
    bool jobRuleMet(const std::string &jobID);
    bool itemRuleMet();
    bool buildingRuleMet();
    bool qualificationRuleMet();
    // The courses of the group's types, and how many of them are completed.
    void countGroupCourses(int32_t &completed, int32_t &total);
    int32_t itemWorth();
    // For type 2: adds the growth of the player's earned total since the
    // last look.
    void addEarnedGrowth();
    // amountHave / amountNeeded; 0 when nothing is needed.
    float fractionOf(float have) const;

    // The player's earned total when the detail last looked (type 2).
    int32_t earnedSeen = 0;
};
