// OrvantaManager: the quest manager (manager type "challenge"). It reads the
// quests from the game data's "challenges" at every build of the city,
// restores their saved state, keeps the one active challenge and advances its
// opponent each day, pays when a challenge completes, unlocks challenges by
// the number completed, completes quests and answers the counts other parts
// of the game read.
//
// Completion is re-entrant: paying a reward raises money events that can
// complete other challenges, whose completion runs this manager's handler
// again before the first one returns. The quests and their challenges never
// change after loading, and the handlers walk them by index.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "game/sim/city/ICityManager.h"

class Challenge;
class EEvent;
class Quest;
class XMLData;

class OrvantaManager : public ICityManager {
public:
    // Subscribes its two listeners, then loads (a null element builds a new
    // game's quests).
    explicit OrvantaManager(XMLData *element = nullptr);
    ~OrvantaManager() override;
    OrvantaManager(const OrvantaManager &) = delete;
    OrvantaManager &operator=(const OrvantaManager &) = delete;

    void save(XMLData *parent) override;
    void advanceDay() override;
    // Reads the quest templates from the game data and their saved state
    // from the element (null: none).
    void load(XMLData *element);
    // One "Orvanta" child per quest (its id and state), then the ids of the
    // recently unlocked challenges. Reading builds the quests from the game
    // data's templates, each with its saved child when there is one.
    template <class Io, class Self> static void Fields(Io &io, Self &self) {
        io.Custom([&](auto *element) { self.saveQuests(element); },
                  [&](auto *element) { self.loadQuests(element); });
        io.Custom([&](auto *element) { self.saveRecentlyUnlocked(element); },
                  [&](auto *element) { self.loadRecentlyUnlocked(element); });
    }
    // After every manager exists: restores the active challenge and starts
    // the always-active details.
    void setupAfterLoad();

    // Null makes no challenge active. Starts the challenge's open details.
    void setActiveChallenge(Challenge *challenge);
    // The first challenge or quest with the id over all quests, or null.
    Challenge *getChallenge(const std::string &id);
    Quest *getQuest(const std::string &id);
    // The first challenge of the suggestion order that is unlocked and not
    // complete, or null.
    Challenge *getSuggestedChallenge();
    // What the morning and the challenge button show: the challenge under
    // way while it is open, else the next one suggested (null: none left).
    Challenge *getChallengeToShow();
    bool areAllChallengesComplete() const;
    int32_t getNumCompletedChallenges() const;
    // For 0 to 2: the quests whose challenge at that position is complete
    // (quests of fewer than three challenges do not count); 0 otherwise.
    int32_t getNumCompletedAtIndex(int32_t index) const;
    // Appends the challenge to recentlyUnlocked unless it is there.
    void addRecentlyUnlocked(Challenge *challenge);

    // "EVENT_SET_ACTIVE_CHALLENGE_TO": remembers the id.
    void onSetActiveChallenge(EEvent *event);
    // "EVENT_CHALLENGE_COMPLETE": unlocks by count, pays, and completes the
    // quest when this was its last open challenge.
    void onChallengeComplete(EEvent *event);

    // The number (1 to 38) of a challenge detail's type text, compared
    // exactly; 0 for any other text.
    static int32_t getChallengeDetailType(const std::string &typeText);
    // The type texts in number order: the one at index i is number i + 1.
    static std::span<const char *const> getChallengeDetailTypeTexts();

private:
    void saveQuests(XMLData *element) const;
    // Builds the quests from the templates; null reads no saved state.
    void loadQuests(XMLData *element);
    void saveRecentlyUnlocked(XMLData *element) const;
    void loadRecentlyUnlocked(XMLData *element);
    // Starts the challenge's details that are neither complete nor listening
    // (only the always-active ones with alwaysActiveOnly).
    static void startDetails(Challenge &challenge, bool alwaysActiveOnly);

public:
    // The one challenge being played; not owned.
    Challenge *activeChallenge = nullptr;
    std::vector<std::unique_ptr<Quest>> quests;
    // The last id announced active; read once after loading.
    std::string activeChallengeID;
    // Set and read by the challenge screens while a victory shows; not saved.
    bool victoryInProgress = false;
    std::vector<std::string> suggestionOrder;
    // Challenges unlocked since the challenge panel last showed them; the
    // panel empties the list.
    std::vector<Challenge *> recentlyUnlocked;
};

// The city's challenge manager; null while no city exists.
extern OrvantaManager *g_orvantaManager;
