// Challenge: one goal of a quest. A short list of challenge details that the
// player must finish, optionally raced by a computer opponent who needs a
// fixed number of days, with a money reward, links that unlock or complete
// other challenges, and a saved state.
//
// Quests own their challenges (Quest), the quest manager owns the quests
// (OrvantaManager). A challenge hears its own details completing and the
// buildings unlocking; completing it raises "EVENT_CHALLENGE_COMPLETE", on
// which the manager pays. All of it runs inside synchronous event delivery
// and may nest: a completion can pay money that completes other details and
// so other challenges before the first delivery returns.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Character;
class ChallengeDetail;
class EEvent;
class XMLData;

class Challenge {
public:
    // Result codes.
    static constexpr int32_t kRunning = 0;
    static constexpr int32_t kOpponentWon = 100;
    static constexpr int32_t kFinishedSecond = 200;
    static constexpr int32_t kFinishedFirst = 300;

    // Sets the quest id, then reads the template from a "challenge" element.
    Challenge(XMLData *element, const std::string &theQuestID);
    // Removes the challenge's listeners; the details go with it.
    ~Challenge();
    Challenge(const Challenge &) = delete;
    Challenge &operator=(const Challenge &) = delete;

    std::string getID() const { return id; }
    std::string getName() const { return name; }
    std::string getDescription() const { return description; }
    std::string getHelp() const { return help; }
    std::string getQuestID() const { return questID; }
    // Result 200 or 300.
    bool isComplete() const { return result == kFinishedSecond || result == kFinishedFirst; }
    // 2 for an Orvanta challenge, else 1 when the id holds "_1" anywhere
    // (so "_12" too), else 0.
    int32_t getKind() const;
    // The details' progress weighted by their weightPoints; 1.0 without
    // details or weight.
    float getProgress();
    // The same as it will stand after the coming night's interest to the
    // player, which completes some goals when the day begins.
    float getProgressAfterNight();
    // The number of details the opponent has reached by today (or by
    // tomorrow with plusOne).
    int32_t getOpponentDetailIndex(bool plusOne) const;

    // "EVENT_SET_ACTIVE_CHALLENGE_TO" with the id.
    void fireSetActive();
    // The opponent's daily step; the manager calls it for the active
    // challenge only.
    void advanceDay();
    // Sets the result: 0 -> 300 or 100, 100 -> 200 when the player finished.
    // Unless the opponent just won, the unfinished details are closed
    // without their events.
    void finish(bool playerFinished);
    // Completes the challenge for the player: the result, the completion
    // event, the score, then the unlocks and the challenges it also
    // completes.
    void complete();

    // Writes the state onto the challenge's own "Challenge" element.
    void saveState(XMLData *element);
    // Reads the state back; a missing or empty property keeps its value.
    void loadState(XMLData *element);
    template <class Io, class Self> static void Fields(Io &io, Self &self) {
        io.Value("daysSinceStarted", self.daysSinceStarted);
        io.Value("locked", self.locked);
        io.Value("unlockAnimationDone", self.unlockAnimationDone);
        io.Value("finishedAnimationDone", self.finishedAnimationDone);
        io.Value("result", self.result);
        io.Value("usingOpponent", self.usingOpponent);
        io.Value("active", self.active);
        io.Value("saidNoChallenger", self.saidNoChallenger);
        io.Custom([&](auto *element) { self.saveDetails(element); }, [&](auto *element) { self.loadDetails(element); });
    }

    // "EVENT_CHALLENGE_DETAIL_COMPLETE": one of this challenge's details is
    // done.
    void onDetailComplete(EEvent *event);
    // "EVENT_UNLOCKED_BUILDING": unlocks a challenge tied to the building.
    void onBuildingUnlocked(EEvent *event);

    // [SECTION] Template
    std::string id;
    std::string name;
    std::string description;
    std::string help;
    std::string unlockWithBuilding;
    int32_t reward = 0;
    int32_t rewardWithOpponent = 0;
    bool isOrvanta = false;
    int32_t pauseMS = 0;
    // A registered character; not owned. Null for "NONE" or an unknown id.
    Character *opponent = nullptr;
    std::vector<std::string> unlocks;
    std::vector<std::string> alsoCompletes;
    int32_t unlockAfterChallenges = 0;
    std::string questID;
    std::vector<std::unique_ptr<ChallengeDetail>> details;
    // The sum of the details' npcDaysToComplete.
    int32_t opponentDays = 0;

    // [SECTION] State
    int32_t result = kRunning;
    bool locked = true;
    bool unlockAnimationDone = false;
    bool finishedAnimationDone = false;
    bool usingOpponent = true;
    bool saidNoChallenger = false;
    bool active = false;
    int32_t daysSinceStarted = 0;
    std::vector<std::string> completedDetails;
    // Done by the state it found as the player took it (its goals already
    // met), which its finish screen says; not saved, as that screen comes
    // in the same session.
    bool metWhenTaken = false;

private:
    // The details' progress, weighted, with that much interest paid.
    float progressWith(float nightsInterest);
    // A "ChallengeDetail" child per detail (id, amountHave, complete), then
    // the completed details' ids as the element's list.
    void saveDetails(XMLData *element) const;
    // The details found by id; a saved complete detail is closed without its
    // events.
    void loadDetails(XMLData *element);
    void loadTemplate(XMLData *element);
    // Unlocks the challenge and files it in the manager's recently unlocked
    // list; nothing for a challenge already unlocked.
    void unlockAsRecent();
};
