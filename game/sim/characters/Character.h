// Character: the base of every person in the city, the player and the city's
// people alike. It holds what both kinds share: identity and appearance,
// traits and money, clothes and outfits, vehicle, jobs and courses with their
// progress, owned items, home and rent, position and walk on the map,
// investments, health, research, score and history.
//
// The class is abstract (save has no body here); Player and NPC complete it.
// Its work is split by responsibility over several source files:
//   Character.cpp          construction, defaults, the registry g_characters
//                          with the daily walk, applying a record, announcing
//                          new jobs, the "EVENT_KNOBEL_PRIZE" listener
//   CharacterTraits.cpp    traits, money, affordability, qualifications
//   CharacterMovement.cpp  walking along routes of the route graph
//   CharacterWork.cpp      jobs            CharacterLearning.cpp  courses
//   CharacterHistory.cpp   history         CharacterProfile.cpp   saved element
//   CharacterDaily.cpp     daily advance   CharacterLeisure.cpp   games, food, rest
//   CharacterItems.cpp     owned items     CharacterPayments.cpp  paying, acquiring
//   CharacterRoom.cpp      room contents   CharacterClothing.cpp  clothes, outfits
//   CharacterHome.cpp      homes, rent, upgrades
// Main thread only; nothing is locked.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/sim/characters/HistoryEntry.h"
#include "game/sim/characters/Outfit.h"
#include "game/sim/characters/Progress.h"
#include "game/framework/ISaveable.h"
#include "game/framework/Item.h"
#include "game/framework/RGB.h"

class Database;
class Datum;
class EEvent;
class KSound;
class Router;
class XMLData;

class Character : public ISaveable {
public:
    // [SECTION] Constants
    static constexpr float kWalkingSpeed = 5.0f;
    // End of the day, and the player on the way to set the mayor's edicts.
    static constexpr float kFastSpeed = 40.0f;
    static constexpr float kWalkEnergyCost = -0.45f; // on foot at the walking speed
    static constexpr float kOtherEnergyCost = -0.5f; // with a vehicle or at any other speed
    static constexpr int32_t kEnergyTraitMax = 1550; // "energy" and its family
    static constexpr int32_t kTraitMax = 1000;       // every other trait
    static constexpr int32_t kResearchThreshold = 10000;

    // [SECTION] Construction and the virtual operations
    // Registers with the save registry (the ISaveable base), then SetDefaults.
    // The subclass sets the id and enters the registry itself.
    Character();
    // RemoveFromRegistry, then the fields go.
    ~Character() override;
    Character(const Character &) = delete;
    Character &operator=(const Character &) = delete;

    // `save` (from ISaveable) stays pure.
    // Reads the element every character shares.
    virtual void InitWithProfileXML(XMLData *element);
    // Writes the element every character shares.
    virtual void SaveProfileXML(XMLData *element);
    // One step of the walk along `route`; the step costs energy when
    // chargeEnergy is set.
    virtual void UpdateMovement(bool chargeEnergy);
    // The per-frame update; nothing for a plain character.
    virtual void Update();
    // A copy of `name`.
    virtual std::string GetName() const;
    // Adds delta through SetTrait; for the player also the tutorial
    // tip, the trait trophy and the check for new jobs. showFlyAway asks the
    // player's version to show the change flying off the pointer; a plain
    // character has nothing to show.
    virtual void AdjustTrait(const std::string &trait, float delta, bool showFlyAway);
    // Adds delta through SetMoney without overflowing to infinity;
    // showFlyAway as for AdjustTrait.
    virtual void AdjustMoney(const std::string &kind, float delta, bool showFlyAway);
    // The daily step of one person.
    virtual void AdvanceDay();
    // False for every id.
    virtual bool IsItemLocked(const std::string &id);
    // A stadium game, eating, relaxing, the room's bonus.
    virtual void WatchGame(bool won, bool championship);
    virtual bool Eat(Datum *food);
    virtual void Relax();
    virtual int32_t GetExpectedRelaxBonus();

    // Puts every field to its starting value; run once, by the constructor.
    void SetDefaults();

    // [SECTION] Registry
    // The character registered under the id, or null.
    static Character *Find(const std::string &id);
    // AdvanceDay of every registered character in ascending id order (byte
    // order: "PLAYER" before lower-case ids).
    static void AdvanceAllDay();
    // Enters this character under its id; false (and no change) when the id
    // is taken already.
    bool AddToRegistry();
    // Unsubscribes the character's listeners, leaves the registry and
    // releases the sound samples it holds.
    void RemoveFromRegistry();
    // Forgets every entry (nobody is deleted), so a test starts clean.
    static void ResetRegistry();

    // [SECTION] Records and jobs
    void ClearOverdueRent();
    // Applies the record of the id; an id that names no record applies nothing.
    void ApplyDatumByID(const std::string &id, bool pay);
    // The record's energy and happiness through the virtual slots, and with
    // pay its sale price from money on hand. Null does nothing.
    void ApplyDatum(Datum *record, bool pay);
    // NotifyNewJobs over every job record of the database.
    void CheckNewJobs();
    // For the player: one alert naming, joined by "|", the jobs of the list
    // that it qualifies for, that are reported locked and that were not
    // announced before.
    void NotifyNewJobs(const std::vector<Datum *> &records);
    // "EVENT_KNOBEL_PRIZE": set hasWoKnobelPrize when the event names this
    // character.
    void OnKnobelPrize(EEvent *event);

    // [SECTION] Traits and money
    std::string GetID() const { return id; }
    static int32_t GetTraitMax(const std::string &trait);
    // "energyused" and "energychange" are derived; any other name is read
    // from `traits`, entered with 0 when missing.
    float GetTrait(const std::string &trait);
    // Clamps to 0..GetTraitMax, stores, raises "EVENT_CHARACTER_TRAIT_CHANGED".
    void SetTrait(const std::string &trait, float value);
    void AddHappinessBonus(int32_t days);
    // "total" is "inbank" plus "onhand"; a missing kind is entered with 0.
    float GetMoney(const std::string &kind);
    // Clamps at 0, stores, raises "EVENT_CHARACTER_MONEY_CHANGED".
    void SetMoney(const std::string &kind, float value);
    // change is negative for a cost; equal amounts are affordable.
    bool CanAffordWithCash(float change);
    bool CanAfford(float change);
    std::string GetHead() const { return head; }
    RGB4 GetSkin() const { return skin; }
    RGB GetPoliticsColor() const { return politics; }
    // One prerequisite: an "anyitem" record (any of its terms), a mastered
    // job, a completed course, or an owned item of the record id. An id
    // that names no record is not met.
    bool HasRequirement(const std::string &id);
    // Trait minimums (jobs) and every prerequisite of a job, course or
    // research record; false for an id that names no record.
    bool QualifiesFor(const std::string &id);

    // [SECTION] Movement
    // Starts a walk to the building's waypoint; an id that names no building
    // record starts nothing.
    void Goto(const std::string &buildingID);
    // Sets the destination and fetches the route once; the same destination
    // leaves a walk under way alone.
    void SetDestinationWaypoint(const std::string &waypoint);
    // The energy change one step of a walk charges: on foot at the walking
    // speed, or with a vehicle or at any other speed.
    float StepEnergyCost() const;
    // The steps (frames) the walk that Goto would start now takes to the
    // building, at the character's own speed; 0 for an id that names no
    // building record, and where the character stands on its spot.
    int32_t CountWalkSteps(const std::string &buildingID);
    // Puts the character on the building's waypoint at once, without energy
    // cost; an id that names no building record changes nothing.
    void PlaceAt(const std::string &buildingID);
    // Walks the whole route within the call, without energy cost.
    void WarpTo(const std::string &waypoint);
    bool IsAtDestination() const;
    // Ends the walk where the character stands.
    void ArriveAtDestination();
    std::string GetCurrentBuildingID() const { return currentBuildingID; }
    std::string GetDestinationBuildingID() const { return destinationBuildingID; }

    // [SECTION] Work, learning and history (completed with their own rules)
    // Makes the record the current job and enters its progress; null is
    // ignored.
    void SetJob(Datum *job);
    // The job's fraction; an empty id means the current job; 0 for a job
    // never held.
    float GetJobProgress(const std::string &id);
    bool HasMasteredJob(const std::string &id);
    float GetCourseProgress(const std::string &id);
    bool HasCompletedCourse(const std::string &id);
    void AddHistory(int32_t type, const std::string &stringID, const std::string &assetID,
                    const std::vector<std::string> &values);
    void AddHistoryFormatted(int32_t type, const std::string &stringID, const std::string &value1,
                             const std::string &value2, const std::string &value3,
                             const std::string &assetID);

    // [SECTION] The shift and the job queries
    // One shift of the current job: its energy and happiness, the wage with
    // the expert and clothing bonuses, experience by intelligence, score,
    // the expert rewards, garnishing of overdue rent, the pay.
    void Work();
    bool HasJob() const;
    std::string GetJobID() const;
    std::string GetJobName() const;
    std::string GetJobBuildingID() const;
    int32_t GetWage();
    // The wage of one shift of the job at the level reached in it (level 0
    // for a job never held).
    int32_t GetWageInJob(const std::string &jobID);
    // pay + ceil(level x 0.1 x pay) in single precision; 0 for an id that
    // names no record.
    int32_t GetWageAtLevel(const std::string &jobID, int32_t level);
    // Shifts still needed to master the job (empty id: the current job); 0
    // for a job never held, one without thresholds, or intelligence below 1.
    int32_t GetJobSessionsRemaining(const std::string &jobID);
    // Shifts the whole way to expert takes at the present intelligence,
    // ceil(first threshold / intelligence); 0 where the count above is 0
    // for want of a record, thresholds or intelligence.
    int32_t GetJobSessionsTotal(const std::string &jobID);

    // [SECTION] Owned items
    // A copy of the item filed under the key; an empty Item for an unknown key.
    Item GetItemWithKey(int32_t key);
    // The stored item, or null for an unknown key.
    Item *GetItemPtrWithKey(int32_t key);
    // Unfiles the key from all three maps (its type group stays, perhaps
    // empty); an unknown key changes nothing. The room is left alone.
    void RemoveItem(int32_t key);
    bool HasItem(const std::string &recordID);
    int32_t GetItemCount(const std::string &recordID);
    int32_t GetItemCountOfType(int32_t type);
    // Appends every owned key, type groups ascending, keys ascending in each.
    void GetAllItemKeys(std::vector<int32_t> &keys);
    // The pets owned have reached the home's limit (0 for a home that is not
    // one of the three).
    bool HasMaxPets();

    // [SECTION] Paying and acquiring
    // Adds to money on hand the item's adjustedCost, or else the sale price
    // of its record.
    void PayForDatum(bool useAdjustedCost, const Item &item);
    void PayForItem(const std::string &recordID, bool useAdjustedCost);
    // The record's happiness (energy) alone; an id without a record does
    // nothing.
    void ApplyDatumHappiness(const std::string &recordID);
    void ApplyDatumEnergy(const std::string &recordID);
    // Files the item under the next key and, unless skipAcquire, runs the
    // acquisition rules; the key, or kNoKey (nothing filed) when the item's
    // id names no record.
    int32_t AddItem(bool skipAcquire, const Item &item);
    int32_t AddItemCopy(const std::string &recordID, bool skipAcquire, RGB4 colors);
    // The player's bargain, cat and clothes trophies and job check, the
    // investments' reaction (not in the pawn shop), "EVENT_ACQUIRED_ITEM".
    // A null record is looked up by the id; nothing happens without one.
    void OnItemAcquired(const std::string &recordID, Datum *record);
    void OnItemAcquiredWithKey(int32_t key);
    // "TROPHY_ALMOST_FREE" when a 75 % sale discounts the record.
    void CheckAlmostFreeTrophy(Datum *record);
    static constexpr int32_t kNoKey = -1;

    // [SECTION] Room contents
    // Places the owned item; a wall or floor covering first discards the
    // lower-keyed coverings of its type from the room and the owned items.
    // A key without an item or record places nothing.
    void AddItemToRoom(int32_t key);
    // Takes the first placement of the key out of the room; the item stays.
    void RemoveItemFromRoom(int32_t key);
    void GetRoomItems(std::vector<Item> &items);
    // The owned items of the placeable types by key.
    std::unique_ptr<std::map<int32_t, Item>> CollectOwnedItems();
    // A "FLOOR_CARPET" in a random colour, acquired and placed.
    void AddDefaultFloor();
    RGB4 GetWallColors() const { return walls; }
    RGB4 GetCeilingColors() const { return ceiling; }

    // [SECTION] Clothing and outfits
    Item GetShirt() const { return shirt; }
    Item GetPants() const { return pants; }
    Item GetShoes() const { return shoes; }
    void SetShirt(const Item &item) { shirt = item; }
    void SetPants(const Item &item) { pants = item; }
    void SetShoes(const Item &item) { shoes = item; }
    // Indexes outside 0..2 give three empty items (Get) or change nothing (Set).
    Outfit GetOutfit(int32_t index) const;
    void SetOutfit(int32_t index, const Item &newShirt, const Item &newPants, const Item &newShoes);
    void SetOutfitFromKeys(int32_t index, int32_t shirtKey, int32_t pantsKey, int32_t shoesKey);
    // A new player's three outfits of the casual clothes, outfit 0 worn.
    void DressDefault();
    int32_t CountWornItemsForBuilding(const std::string &buildingID);
    float GetClothingBonus(const std::vector<std::string> &buildingIDs);
    int32_t GetClothingWageBonus();

    // [SECTION] Homes, rent and upgrades
    std::string GetHome() const { return home; }
    // Moves in (rent day 6, this month's rent counted as paid); nothing is
    // paid here. The player hears of it, everybody announces a condo or
    // house with "EVENT_BUY_OR_RENT".
    void ChangeHome(const std::string &buildingID, bool byRenting);
    // The price share an owned condo or house fetches (a money change); 0
    // while renting.
    int32_t GetHomeResaleValue();
    // The home's rent as a money change; 0 when not renting.
    int32_t GetRent();
    // One turn of work with the practicality; on code 1 the record is
    // applied and paid.
    int32_t WorkOnUpgrades(const std::string &upgradeID);
    // 1 work added, 2 the player's cash does not cover the cost, 3 no
    // record, 4 not an upgrade record, 5 complete already; 2 to 5 change
    // nothing.
    int32_t AdvanceUpgrade(const std::string &upgradeID, int32_t amount);
    // Turns still needed; 0 with practicality below 1 or without the record.
    int32_t GetUpgradeSessionsRemaining(const std::string &upgradeID);
    bool HasUpgrade(const std::string &upgradeID);
    // A copy of the entry, or a fresh Progress with the threshold 10000;
    // nothing is entered.
    Progress GetUpgradeProgress(const std::string &upgradeID);
    bool HasLivingRoom();

    // [SECTION] Learning
    // One lesson: energy, enrolment on the first, experience by
    // intelligence, the completion rewards once, the progress event; a
    // degree opens the graduation screen. An id without a course record
    // does nothing.
    void Learn(const std::string &courseID);
    bool HasStartedCourse(const std::string &courseID);
    // Lessons still needed; 0 with intelligence below 1 or without the record.
    int32_t GetCourseSessionsRemaining(const std::string &courseID);

    // [SECTION] History texts and sleep values
    // A plain text entry (type 16).
    void AddHistoryText(const std::string &stringID);
    // The hunger change of the energy maximum: -0.25 x energymax truncated
    // toward zero. The four values of a character give 0 for null.
    static int32_t GetSleepEnergyMaxChange(Character *character);
    // 0 from happiness 750 on, else -((750 - h) x energymax / 750 x 0.5).
    int32_t GetSleepUnhappinessPenalty();
    static int32_t GetEnergyMax(Character *character);
    // The happiness of the owned pets; cats and dogs only outside the
    // apartment.
    static int32_t GetSleepPetBonus(Character *character);
    // The player's: 30 for a spouse and 30 for each child; 0 for others.
    static int32_t GetSleepFamilyBonus(Character *character);
    // The player's energy bonus of the first days in the city: 50 on days
    // 1 to 5; 0 later and for others.
    static int32_t GetSleepNewInTownBonus(Character *character);
    // Half of the energy still left at bedtime, at most a quarter of
    // energymax, both truncated toward zero.
    static int32_t GetSleepEarlyBonus(Character *character);
    // The night's tally as the sleep screen shows and applies it. Sleep
    // adds what fills the energy from bedtime up to its maximum;
    // unhappiness takes from it, and the new-in-town and early-to-bed
    // bonuses make good only what unhappiness took (their amounts are the
    // part that counts), so the energy never passes its maximum. A penalty
    // the new-in-town bonus forgives whole is left out with the bonus. A
    // day without food then costs its share of the rested energy and a
    // tenth of the happiness scale: nothing gives that back overnight.
    // Bedtime energy plus the energy lines gives energyTotal.
    struct SleepTally {
        int32_t pet = 0, family = 0, newInTown = 0, sleep = 0, early = 0, unhappy = 0;
        int32_t hungerEnergy = 0, hungerHappiness = 0;
        // Happiness gained or lost tonight; tomorrow's energy (never below 0).
        int32_t happinessTotal = 0, energyTotal = 0;
    };
    static SleepTally TallySleep(Character *character);

    // [SECTION] Campaigning, spa and rides (CharacterOutings.cpp)
    // The charisma, truncated, added to this character's popularity in the
    // building's district; nothing without a mayor manager.
    void CampaignHere();
    void CampaignAt(const std::string &buildingID);
    // The spa record applied, and paid at its sale price unless pay is
    // false (a companion whose treatment the player pays for); an id without
    // a record does nothing.
    void BuySpaTreatment(const std::string &spaID, bool pay = true);
    // The ride's happiness lowered by its fatigue (a tenth per count, at
    // most nine tenths); enters a 0 count for a ride not taken yet. 0 for
    // an id without a record.
    float GetRideHappiness(const std::string &rideID);
    // One ride: paid, its energy, the happiness read before it counts, the
    // count raised by 2 up to 10. An id without a record does nothing.
    void Ride(const std::string &rideID);

    // [SECTION] Vehicles and trips (CharacterTravel.cpp)
    Item GetVehicle() const { return vehicle; }
    // The new vehicle with its record's speed (a vehicle without a record
    // keeps the speed); paid only when pay is set and the model changes.
    // The vehicle is not an owned item.
    void BuyVehicle(bool pay, const Item &item);
    // A trip paid with its record, its bonus days of full happiness; the
    // player gets the trip's alert and remembers the trip, a companion
    // adds the days to the visit score. An id without a trip record does
    // nothing.
    void Travel(const std::string &tripID);

    // [SECTION] Flu shots and sickness (CharacterHealth.cpp)
    // Sick: no work until the sickness is gone.
    bool IsSick() const { return sickness > 0; }
    // Seven days of protection for the hospital's price, paid from cash;
    // refused (free) while protected, and with a popup when the cash is
    // short. Nothing happens without the "HOSPITAL_FLUSHOT" record.
    void GetFluShot();
    // Catching the flu in the outbreak building (or in a mall shop during
    // an outbreak at the mall), unless sick or protected already.
    void CheckGetSick();

    // [SECTION] Investments, bail and research (CharacterInvestments.cpp)
    // Holdings have no floor: removing more than is held leaves a negative
    // number, which the portfolio subtracts.
    void AddInvestmentShares(const std::string &investmentID, int32_t number);
    void RemoveInvestmentShares(const std::string &investmentID, int32_t number);
    // 0 for an id without an entry; none is entered.
    int32_t GetInvestmentShares(const std::string &investmentID) const;
    // Shares times the bank's current prices, held to the int32 range; 0
    // without a bank manager.
    int32_t GetPortfolioValue();
    // "POLICE_BAILOUT" applied and paid; nothing without the record.
    void PayBail();
    Progress GetResearchProgress() const { return research; }
    // One turn of research by intelligence; a complete research only shows
    // the next-day popup until the daily advance restarts it.
    void Research();

    // [SECTION] Fields, in declaration order
    bool isPlayer = false;
    Router *router = nullptr;
    Database *database = nullptr;
    std::map<std::string, float> traits;
    std::map<std::string, float> money;
    int32_t happinessBonus = 0;
    std::string id;
    std::string name;
    bool male = false;
    std::string head;
    std::string body;
    int32_t arms = 0;
    RGB4 skin;
    RGB politics;
    bool isEndDay = false;
    Item shirt;
    Item pants;
    Item shoes;
    std::vector<Outfit> outfits;
    Item vehicle;
    Datum *currentJob = nullptr;
    std::map<std::string, Progress> jobs;
    std::map<std::string, Progress> courses;
    std::map<std::string, int32_t> rides;
    int32_t keycount = 0;
    std::map<int32_t, std::map<int32_t, Item>> itemsByType;
    std::map<int32_t, int32_t> itemTypeByKey;
    std::map<std::string, std::vector<Item>> itemsByID;
    std::map<std::string, bool> notifyItems;
    std::string home;
    bool renting = true;
    int32_t rentDay = 4;
    int32_t overdueRentAmount = 0;
    // The job and wage bonuses (expert, clothing) told last: a bonus is told
    // when it comes or changes, not again at every shift.
    std::string toldBonusJob;
    int32_t toldExpertBonus = 0;
    int32_t toldClothingBonus = 0;
    bool rentPaidThisMonth = true;
    std::map<std::string, Progress> upgrades;
    bool hasHadFreeRent = false;
    RGB4 walls;
    RGB4 ceiling;
    std::vector<int32_t> decorate;
    std::string currentBuildingID;
    float speed = kWalkingSpeed;
    float currentX = 0.0f;
    float currentY = 0.0f;
    std::string currentWaypoint;
    std::string destinationBuildingID;
    float destinationX = 0.0f;
    float destinationY = 0.0f;
    std::string destinationWaypoint;
    // Waypoints still to walk, destination first: the last one is next.
    std::vector<std::string> route;
    std::map<std::string, int32_t> investments;
    bool hasEaten = false;
    int32_t fluShotDays = 0;
    int32_t sickness = 0;
    Progress research{kResearchThreshold};
    bool hasWoKnobelPrize = false;
    int32_t score = 0;
    std::vector<HistoryEntry> history;
    int32_t moneyEarnedTotal = 0;
    int32_t moneySpentTotal = 0;
    std::vector<std::string> rideExperiences;
    std::vector<std::string> tripExperiences;
    // The player's sounds, one reference each; null for everybody else.
    KSound *eatSample = nullptr;
    KSound *hungrySample = nullptr;
    KSound *relaxSample = nullptr;
    KSound *schoolBellSample = nullptr;
    KSound *unlockJobSample = nullptr;
    std::vector<KSound *> sicknessSamples;

private:
    // HasRequirement with the "anyitem" records whose terms are being
    // tried; one that comes round again (a record naming itself, directly
    // or through others) is not met.
    bool HasRequirement(const std::string &id, std::set<std::string> &checking);
    // The waypoint's position in the router's table, each coordinate
    // truncated toward zero; a name the table lacks is entered at (0, 0).
    void WaypointPosition(const std::string &waypoint, float &x, float &y);
    // The lower-cased waypoint of a building record; false when the id names
    // no building record.
    bool BuildingWaypoint(const std::string &buildingID, std::string &waypoint);
    // The route from the current waypoint to the waypoint, destination first;
    // a walk under way keeps heading for the waypoint it walks to.
    std::vector<std::string> PlanRoute(const std::string &waypoint) const;

    // The saved fields every character shares, which both InitWithProfileXML
    // and SaveProfileXML walk (SavedFields.h).
    template <class Io, class Self> static void ProfileFields(Io &io, Self &self);
    // The saved vehicle's record gives the speed; one without a record keeps it.
    void ApplySavedVehicleSpeed();
    // The owned items under "assets": the key counter, then one "asset"
    // child per item with its key. Reading skips an item without an id or
    // a record.
    void WriteAssets(XMLData *assets) const;
    void ReadAssets(XMLData *assets);
};

// Every registered character by id, in byte order of the ids.
extern std::map<std::string, Character *> g_characters;
