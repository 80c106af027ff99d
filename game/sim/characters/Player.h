// Player: the character that the user plays, reached through g_player and
// registered as "PLAYER". It adds to Character the player's friends, kids
// and partner, the locked items, the day's counters and statistics, its
// sounds and listeners, the saved "player" element, and its versions of the
// trait and money changes (fly-aways, the happiness bonus guard, the money
// statistics).
//
// A scoreboard copy is a detached player built from a stored score entry to
// show its statistics: it is not registered, has no sounds or listeners,
// writes nothing when saved and leaves the city's day counter alone.
//
// The player's walk and the bodies of its three listeners come with the
// player's other rules; until then the versions of Character serve.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/sim/characters/Character.h"
#include "game/sim/characters/Kid.h"

class EEvent;
class NPC;
class XMLData;

class Player : public Character {
public:
    // The Character part, the player's defaults, then the saved "player"
    // element when one is given.
    explicit Player(XMLData *element = nullptr, bool scoreboardCopy = false);
    // Frees the player's own fields (not the NPCs it points to), then the
    // Character part leaves the registry and drops its listeners and sounds.
    ~Player() override;

    // Appends the "player" element to the saved-game root; nothing
    // for a scoreboard copy.
    void save(XMLData *root) override;
    // Reads the common character element, then the player's own part.
    void InitWithProfileXML(XMLData *element) override;
    // While a happiness bonus runs only happiness changes of exactly +1 or
    // -1 apply; then the fly-away of the trait.
    void AdjustTrait(const std::string &trait, float delta, bool flyaway) override;
    // AdjustMoneyWithStats, counted in the statistics.
    void AdjustMoney(const std::string &kind, float delta, bool flyaway) override;
    // The money change, the "onhand" fly-away, and with count the earned or
    // spent counters of "onhand" (held at 2147483647).
    void AdjustMoneyWithStats(const std::string &kind, float delta, bool flyaway, bool count);

    // isPlayer and the id "PLAYER", the registry entry, the player's fields,
    // then its sounds and listeners; the last three not for a scoreboard copy.
    void SetDefaults();

    int32_t GetKidCount() const { return static_cast<int32_t>(kids.size()); }
    int32_t GetRideExperienceCount() const { return static_cast<int32_t>(rideExperiences.size()); }

    // Listeners of "EVENT_GO_TO_BUILDING", "EVENT_PAY_RENT" and
    // "EVENT_FORCE_SET_EDICTS" (PlayerMap.cpp, PlayerRent.cpp).
    void OnGoToBuilding(EEvent *event);
    void OnPayRent(EEvent *event);
    void OnForceSetEdicts(EEvent *event);

    // [SECTION] The map: walking, arrival and the night (PlayerMap.cpp)
    // Every frame of the map screen: arrival (with the activity
    // partner once it has arrived too), the companion's steps, the
    // low-energy warning, the walk home when energy runs out and the night
    // on arrival, then the walk and the check for new jobs.
    void Update() override;
    // The walk's step, adding the straight distance / 100 to
    // distanceTravelledToday.
    void UpdateMovement(bool chargeEnergy) override;
    // The once-a-day low-energy warning (hunger or time).
    void CheckHungerAndTime();
    // The once-a-day nightfall notice.
    void CheckNight();
    // Ends the shared activity without its result and stops the walk.
    void ClearActivity();
    // Ends the game for the player: the trophy, then unless
    // omitCompletionEvent "EVENT_GAME_COMPLETED". Null does nothing.
    static void EndGame(Player *player, bool omitCompletionEvent);

    // [SECTION] Activities, locked items, places, jobs (PlayerActivities.cpp)
    // Walks the player and the NPC to the activity's place (the home for
    // "ACTIVITY_RELAX").
    void StartActivity(const std::string &activityID, NPC *npc);
    std::string GetCurrentActivity() const { return currentActivity; }
    // The partner's result of the activity, new friends, the activity
    // cleared, then the "POST_ACTIVITY" popup. Nothing without a partner.
    void FinishActivity(int32_t visit);
    // Whether the id is listed exactly under its record's type in
    // lockedItems.
    bool IsItemLocked(const std::string &itemID) override;
    // Records a visited building once, with the trophy.
    void AddLocation(const std::string &buildingID);
    // Hires the player for the job; unlocks the job's building when the
    // city's building manager exists. A null job or player does nothing.
    static void TakeJob(Datum *job, Player *player);
    // Energy that the walk (or drive) to the building from where the player
    // stands costs: the walk's own steps at its own charge, in whole units
    // rounded up.
    int32_t GetTravelEnergy(const std::string &buildingID);
    // The energy left runs out before the walk to the building ends (or is
    // out already): the day would end on the way and the player turn home.
    bool WalkEndsTheDay(const std::string &buildingID);
    // The stadium game, counted, and the investments' reaction.
    void WatchGame(bool won, bool championship) override;

    // [SECTION] Rent (PlayerRent.cpp)
    // Pays the rent due (the overdue amount, on rent day 7 with the week's
    // rent) from money on hand, or explains with a popup why not.
    void PayRent();

    // [SECTION] Friends, callers, dating and marriage (PlayerFriends.cpp)
    // Appends the NPC to `friends` once, with a history entry.
    void AddFriend(NPC *npc);
    // Every phoneable NPC becomes a friend; nobody stops being one.
    void UpdateFriends();
    bool IsFriend(const NPC *npc) const;
    // The partner while married.
    bool IsSpouse(const NPC *npc) const;
    // Phoneable friends, the spouse included.
    int32_t CountPhoneableFriends();
    // The phoneable friend with the highest relationship above 0, the
    // earlier one on a tie, never the spouse.
    NPC *GetBestFriend();
    // The first phoneable friend, not the spouse, with sports as a best date.
    NPC *PickSportsFriend();
    // A phoneable friend other than the spouse, drawn at random; null when
    // there is none.
    NPC *PickRandomPhoneFriend();
    // The friend who phones for an alert of the type, or null.
    NPC *PickCallerForAlert(int32_t alertType);
    // The first NPC of the registry (key order) with exactly that name.
    NPC *FindNPCByName(const std::string &text);
    // The first friend, then the partner, with exactly that name; null.
    NPC *FindFriendByName(const std::string &text);
    // 2 large, 1 medium, 0 small ring, -1 none.
    int32_t GetRingLevel();
    // Ends dating or marriage; the former partner stays a friend at 0.
    void BreakUp();
    // Ends any relationship, then dates the NPC when it may be dated.
    void Date(NPC *npc);
    // 1 married, 0 refused with a popup, -1 refused silently (also
    // without a partner).
    int32_t Marry();

    // [SECTION] Morning, energy, relaxing and eating (PlayerDaily.cpp)
    // The morning notice, the forgotten baby, the day counters and
    // flags, the starving artist, the morning tutorial steps, the daily
    // statistics, then the daily step of every character.
    void AdvanceDay() override;
    // Energy below kOutOfEnergyBelow: the player can do nothing more today.
    static constexpr float kOutOfEnergyBelow = 1.0f;
    bool IsOutOfEnergy();
    // Energy below 140: the low-energy warning is due.
    bool IsLowOnEnergy();
    // Energy at most 0.33 of energymax.
    bool IsTired();
    // Out of energy only the notice to sleep; else the character's
    // relax, and for a married player the spouse bonus on top.
    void Relax() override;
    // The room's bonus, plus the spouse bonus with any partner.
    int32_t GetExpectedRelaxBonus() override;
    // Remembers the food's display name, then eats.
    bool Eat(Datum *food) override;
    // The happiness of "RELAX_SPOUSE_BONUS"; 0 without the record.
    int32_t GetSpouseBonus();

    // [SECTION] The gates of the rules (PlayerGates.cpp)
    // Each question is answered here once; the screens show the answer and
    // the scripted players ask the same. The first reason that closes the
    // gate, in the order the screens tell the player of it.
    enum class Gate : int32_t {
        Open,
        OutOfEnergy,
        Sick,
        NoJob,
        Unqualified,
        CourseComplete,
        NotHome,
        NotOwner,
        NotMarried,
        PartnerUnable,
    };
    // A shift now: energy, health, a job.
    Gate CanWork();
    // A lesson of the course now: energy, the prerequisites, not yet
    // complete. The fee is the bank's matter, asked on enrolment.
    Gate CanLearn(const std::string &courseID);
    // Work on the upgrades of the building: only the owner of the house the
    // player lives in (a tenant cannot change the landlord's house). Energy
    // is asked separately, as the improve button stays shown when tired.
    Gate CanUpgradeHome(const std::string &buildingID);
    // A child: only married, and with a spouse who can parent one more.
    // The days since the wedding and the room at home are told by
    // HaveChild's own popups.
    Gate CanHaveChild();

    // [SECTION] Children and the daycare (PlayerKids.cpp)
    // 1 a boy, 0 a girl, -1 refused (nothing changes), also while the
    // gate CanHaveChild is closed.
    int32_t HaveChild();
    // Completed bedroom upgrades, 0 to 3.
    int32_t CountBedrooms();
    // Condo 1, house 2 plus its bedrooms, any other home 0.
    int32_t GetKidsAllowedByHome();
    // "DAYCARE_KID" and the number of kids (at most 5), applied and paid.
    void PlayAtDaycare();

    // [SECTION] Fields
    bool isScoreboardCopy = false;
    bool initializedAvatar = false;
    // Befriended NPCs in the order met; not owned.
    std::vector<NPC *> friends;
    // Oldest first.
    std::vector<Kid> kids;
    // The NPC dated or married; not owned.
    NPC *partner = nullptr;
    bool married = false;
    bool hasPickedUpKids = false;
    std::string currentActivity;
    NPC *activityPartner = nullptr;
    bool activityBuildingOpen = false;
    // The activity score that purchases and activities (the companion's
    // included) add up during a building visit: the building screen starts
    // it at 0 and the map hands it to FinishActivity. Not saved.
    int32_t visitScore = 0;
    // Ids shown to the player as locked, by record type.
    std::map<int32_t, std::vector<std::string>> lockedItems;
    int32_t unhappyDays = 0;
    bool lowEnergyWarned = false;
    bool nightWarned = false;
    // Out of energy and on the way home.
    bool nightPending = false;
    // The name of the place a walk or ride was heading for when the energy
    // ran out on the way today, for the night screen to say why the day
    // ended; empty when it ended otherwise. Not saved.
    std::string energyRanOutOnTheWayTo;
    // While negative, the building unlock level.
    int32_t negativeUnlockLevel = -4;
    bool gameEnded = false;
    int32_t guidePage = 0;
    // Buildings visited, each once.
    std::vector<std::string> locations;
    int32_t daysArtist = 0;
    int32_t daysSinceDating = 0;
    int32_t daysSinceMarriage = 0;
    int32_t daysSinceLastBirth = 0;
    // No job paying more than 15 has been taken.
    bool lowWage = true;
    // Stadium games watched.
    int32_t watchingGame = 0;
    std::string lastThingEaten = "Nothing";
    float distanceTravelledYesterday = 0.0f;
    float distanceTravelledToday = 0.0f;
    std::string lastPersonTalkedTo = "No One";
    int32_t happinessChangeYesterday = 0;
    int32_t happinessAtStartOfDay = 0;
    // The total points the last night showed, set as the sleep screen ends:
    // the next night's points of the day count from it. Saved with the game,
    // so points made before a reload stay in that night's row; a save
    // without it counts from the score it was saved with.
    int32_t scoreAtStartOfDay = 0;
    int32_t moneyEarnedYesterday = 0;
    int32_t moneyEarnedToday = 0;
    int32_t moneySpentYesterday = 0;
    int32_t moneySpentToday = 0;
    int32_t portfolioChangeYesterday = 0;
    int32_t portfolioValueAtStartOfDay = 0;
    // Sent to the city hall to set the mayor's edicts: walks at the fast
    // speed.
    bool settingEdicts = false;
    // The last stadium game was won, and it ended a won season. Not saved.
    bool lastGameWon = false;
    bool lastGameSeasonWon = false;

private:
    // The player's own saved fields, after the part every character shares;
    // both save and InitWithProfileXML walk it (SavedFields.h).
    template <class Io, class Self> static void PlayerFields(Io &io, Self &self);
};

// The one full player of a running game; null before a game starts.
extern Player *g_player;
