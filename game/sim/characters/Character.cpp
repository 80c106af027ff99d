// Character: construction and defaults, the registry of characters with the
// daily walk over it, applying a record's effects, announcing newly available
// jobs, and the one event a character listens to.
//
//  [SECTION] Construction and defaults
//  [SECTION] Registry
//  [SECTION] Records and jobs
//  [SECTION] Plain slots
#include "game/sim/characters/Character.h"

#include <utility>

#include "game/sim/characters/CityServices.h"
#include "game/sim/characters/ScreenListener.h"
#include "game/sim/characters/Router.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/EventRecords.h"
#include "game/framework/TessalyExtensions.h"

std::map<std::string, Character *> g_characters;

namespace {
constexpr int32_t kAlertNewJobs = 1000;
constexpr int kWallPicks = 8;
} // namespace

// [SECTION] Construction and defaults

Character::Character() {
    SetDefaults();
}

Character::~Character() {
    RemoveFromRegistry();
}

void Character::SetDefaults() {
    isPlayer = false;
    router = g_router;
    database = g_database;
    male = false;

    head = "FHEAD0";
    body = "FBODY0";
    arms = 0;
    skin = RGB4();
    politics = RGB(0, 0, 0);
    name.clear();
    happinessBonus = 0;

    traits["energy"] = 400.0f;
    traits["energymax"] = 550.0f;
    traits["happiness"] = 750.0f;
    traits["charisma"] = 100.0f;
    traits["intelligence"] = 100.0f;
    traits["practicality"] = 100.0f;

    money["onhand"] = 0.0f;
    money["inbank"] = 0.0f;
    isEndDay = false;

    currentBuildingID = "bldg_travel";
    speed = kWalkingSpeed;
    destinationWaypoint = "bldg_travel";
    currentWaypoint = destinationWaypoint;

    WaypointPosition(currentWaypoint, currentX, currentY);
    destinationX = currentX;
    destinationY = currentY;
    destinationBuildingID.clear();

    keycount = 0;
    for (int i = 0; i < 3; ++i)
        outfits.push_back(Outfit());
    hasEaten = false;

    // Without the record the current job stays null, as a missing record
    // leaves every other default.
    if (database) SetJob(database->GetDatum("JOB_NONE"));

    vehicle = Item("", RGB4());
    vehicle.adjustedCost = 0;

    home = "bldg_apartment";

    // The draw happens with or without a database, so the generator's
    // sequence does not depend on it.
    const int wallPick = TessalyExtensions::Rand() % kWallPicks;
    if (database) {
        walls = database->GetPaletteColor("WALL_PAINT", wallPick);
        ceiling = database->GetPaletteColor("CEILING_BASIC", 0);
    }

    renting = true;
    rentPaidThisMonth = true;
    rentDay = 4;
    overdueRentAmount = 0;
    hasHadFreeRent = false;
    fluShotDays = 0;
    sickness = 0;
    score = 0;
    hasWoKnobelPrize = false;
    moneyEarnedTotal = 0;
    moneySpentTotal = 0;
    eatSample = nullptr;
    hungrySample = nullptr;
    relaxSample = nullptr;
    schoolBellSample = nullptr;
    unlockJobSample = nullptr;

    EventHandler::appendMemberCallback("EVENT_KNOBEL_PRIZE", this, &Character::OnKnobelPrize);
}

// [SECTION] Registry

Character *Character::Find(const std::string &id) {
    auto found = g_characters.find(id);
    return found == g_characters.end() ? nullptr : found->second;
}

void Character::AdvanceAllDay() {
    // The walk goes over a copy and asks the registry again before each
    // call, so a character that leaves the registry during another's daily
    // step is skipped rather than reached through a dangling entry.
    const std::map<std::string, Character *> snapshot = g_characters;
    for (const auto &[key, character] : snapshot) {
        auto found = g_characters.find(key);
        if (found == g_characters.end() || found->second != character) continue;
        character->AdvanceDay();
    }
}

bool Character::AddToRegistry() {
    return g_characters.emplace(id, this).second;
}

void Character::RemoveFromRegistry() {
    EventHandler::RemoveEventsRelatedTo(this);

    // Only this character's own entry: another character registered under
    // the same id keeps its place. A saved element can give the character
    // another id after it registered, so the entry is also looked for by
    // the character itself; none may outlive it.
    auto found = g_characters.find(id);
    if (found != g_characters.end() && found->second == this) {
        g_characters.erase(found);
    } else {
        for (auto it = g_characters.begin(); it != g_characters.end(); ++it) {
            if (it->second != this) continue;
            g_characters.erase(it);
            break;
        }
    }

    for (KSound **sample : {&eatSample, &hungrySample, &relaxSample, &schoolBellSample, &unlockJobSample}) {
        if (*sample) ScreenListener::ReleaseSample(*sample);
        *sample = nullptr;
    }
    for (KSound *sample : sicknessSamples)
        if (sample) ScreenListener::ReleaseSample(sample);
    sicknessSamples.clear();
}

void Character::ResetRegistry() {
    g_characters.clear();
}

// [SECTION] Records and jobs

void Character::ClearOverdueRent() {
    overdueRentAmount = 0;
    EventHandler::TriggerEvents(new EEventInt("EVENT_END_RENT_ANIMATION", rentDay));
}

void Character::ApplyDatumByID(const std::string &theId, bool pay) {
    ApplyDatum(database ? database->GetDatum(theId) : nullptr, pay);
}

void Character::ApplyDatum(Datum *record, bool pay) {
    if (!record) return;
    AdjustTrait("energy", static_cast<float>(record->energy), true);
    AdjustTrait("happiness", static_cast<float>(record->happiness), true);
    if (pay) AdjustMoney("onhand", static_cast<float>(CityServices::Get().SalePrice(record)), true);
}

void Character::CheckNewJobs() {
    if (!database) return;
    auto found = database->recordsByType.find(DATUM_TYPE_JOB);
    if (found == database->recordsByType.end()) return;
    // A copy: announcing may not change the table, but the walk must not
    // depend on that.
    const std::vector<Datum *> allJobs = found->second;
    NotifyNewJobs(allJobs);
}

void Character::NotifyNewJobs(const std::vector<Datum *> &records) {
    if (!isPlayer) return;
    std::string text;
    for (Datum *record : records) {
        if (!record) continue;
        const std::string &jobID = record->id;
        // The player's update runs this every frame: the cheap tests first.
        auto announced = notifyItems.find(jobID);
        if (announced != notifyItems.end() && announced->second) continue;
        if (!IsItemLocked(jobID)) continue;
        if (!QualifiesFor(jobID)) continue;
        notifyItems[jobID] = true;
        if (!text.empty()) text += "|";
        text += jobID;
    }
    if (text.empty()) return;
    EventHandler::TriggerEvents(
        new EEventAlert("EVENT_ALERT_ADDED", AlertRecord::WithoutExpiry(kAlertNewJobs, std::move(text))));
}

void Character::OnKnobelPrize(EEvent *event) {
    auto *prize = dynamic_cast<EEventCharacter *>(event);
    if (prize && prize->character == this) hasWoKnobelPrize = true;
}

// [SECTION] Plain slots

void Character::Update() {}

std::string Character::GetName() const {
    return name;
}

bool Character::IsItemLocked(const std::string &) {
    return false;
}
