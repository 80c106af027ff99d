// TrophyManager: the player's progress towards the game's 25 trophies, a
// count per trophy against the count it requires. Progress arrives as
// "EVENT_TROPHY_ADD" and "EVENT_TROPHY_SET" events (an EEventTrophy with the
// trophy id and an amount) from whatever awards it; a trophy whose count
// reaches its requirement is won, keeps its count from then on, and is
// shown with the "TROPHY_WIN" tip, a notification, the flying trophy and
// the trophy sound. A city manager without a daily step (element with its
// type "trophy").
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "game/sim/city/ICityManager.h"

class EEvent;
class KSound;
class XMLData;

class TrophyManager : public ICityManager {
public:
    static constexpr const char *kSoundFile = "sounds/sfx/sfxTrophy.ogg";

    // Loads the trophy sound, subscribes to the two progress events, then
    // reads the saved counts when an element is given.
    explicit TrophyManager(XMLData *element = nullptr);
    // Gives the sound back and leaves the events.
    ~TrophyManager() override;

    // The counts become those of the element's child "totals" (none when it
    // is missing).
    void load(XMLData *element);
    void save(XMLData *parent) override;
    template <class Io, class Self> static void Fields(Io &io, Self &self) {
        if constexpr (!Io::kWriting) self.totals.clear();
        io.Child("totals", [&](auto &list) { list.Map(self.totals); });
    }

    // The count that each trophy requires; fixed.
    static const std::map<std::string, int32_t> &RequiredCounts();

    // count / required; 0 for an id the required table does not hold.
    float getProgress(const std::string &id) const;
    // Progress at least 1.
    bool hasTrophy(const std::string &id) const;
    // The counted trophies that are won.
    int32_t getNumTrophiesWon() const;

    // The reward for a won trophy: the "TROPHY_UNLOCKED" notification with
    // the trophy's name, "EVENT_TROPHY_FLYAWAY", then the trophy sound.
    void showUnlocked(const std::string &id);

    // Add the event's amount to the count, or set the count to it; a won
    // trophy changes no more.
    void onTrophyAdd(EEvent *event);
    void onTrophySet(EEvent *event);

    // The player's count per trophy; a trophy without an entry counts 0.
    std::map<std::string, int32_t> totals;
    // The cache's trophy sound; null when it could not be loaded.
    KSound *trophySound = nullptr;

private:
    void changeProgress(EEvent *event, bool set);
};

// The city's trophy manager; null while no city exists.
extern TrophyManager *g_trophyManager;
