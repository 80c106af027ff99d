// Character history: appending dated entries, stamped with the city's day
// and the character's energy; and the values that the sleep screen shows and
// applies at the end of a day.
#include "game/sim/characters/Character.h"

#include <algorithm>

#include "game/sim/characters/CityServices.h"
#include "game/sim/characters/Player.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/Debug.h"
#include "game/framework/TessalyExtensions.h"

namespace {
constexpr int32_t kHistoryText = 16;
constexpr float kHungerFactor = -0.25f;
constexpr float kHappinessThreshold = 750.0f;
constexpr float kUnhappinessFactor = 0.5f;
constexpr int32_t kFamilyBonus = 30;
constexpr int32_t kNewInTownDays = 5;
constexpr int32_t kNewInTownBonus = 50;
constexpr float kEarlyShareOfLeft = 0.5f;
constexpr float kEarlyShareOfMax = 0.25f;
constexpr float kHungerHappinessShare = 0.1f;
} // namespace

void Character::AddHistory(int32_t type, const std::string &stringID, const std::string &assetID,
                           const std::vector<std::string> &values) {
    HistoryEntry entry(stringID, assetID);
    entry.date = g_currentDay;
    entry.timeLeft = TessalyExtensions::TruncateToInt32(traits["energy"]);
    entry.timeMax = TessalyExtensions::TruncateToInt32(traits["energymax"]);
    entry.type = type;
    entry.values = values;
    history.push_back(entry);
    DebugPrint(kChannelCharacter, "Character::AddHistory()  Appended '%s' to type '%i'\n", stringID.c_str(),
               type);
}

void Character::AddHistoryFormatted(int32_t type, const std::string &stringID, const std::string &value1,
                                    const std::string &value2, const std::string &value3,
                                    const std::string &assetID) {
    AddHistory(type, stringID, assetID, {value1, value2, value3});
}

void Character::AddHistoryText(const std::string &stringID) {
    AddHistory(kHistoryText, stringID, "", {});
}

int32_t Character::GetSleepEnergyMaxChange(Character *character) {
    if (!character) return 0;
    return TessalyExtensions::TruncateToInt32(character->GetTrait("energymax") * kHungerFactor);
}

int32_t Character::GetSleepUnhappinessPenalty() {
    const float happiness = GetTrait("happiness");
    if (happiness >= kHappinessThreshold) return 0;
    const float penalty =
        (kHappinessThreshold - happiness) * GetTrait("energymax") / kHappinessThreshold * kUnhappinessFactor;
    return -TessalyExtensions::TruncateToInt32(penalty);
}

int32_t Character::GetEnergyMax(Character *character) {
    return character ? TessalyExtensions::TruncateToInt32(character->GetTrait("energymax")) : 0;
}

int32_t Character::GetSleepPetBonus(Character *character) {
    if (!character || !character->database) return 0;
    const bool inApartment = character->home == "bldg_apartment";
    int32_t bonus = 0;
    for (const auto &[type, group] : character->itemsByType) {
        const bool counts =
            type == DATUM_TYPE_FISH || ((type == DATUM_TYPE_CAT || type == DATUM_TYPE_DOG) && !inApartment);
        if (!counts) continue;
        for (const auto &[key, item] : group)
            if (Datum *record = character->database->GetDatum(item.id)) bonus += record->happiness;
    }
    return bonus;
}

int32_t Character::GetSleepFamilyBonus(Character *character) {
    auto *player = character && character->isPlayer ? dynamic_cast<Player *>(character) : nullptr;
    if (!player) return 0;
    return (player->married ? kFamilyBonus : 0) + kFamilyBonus * player->GetKidCount();
}

int32_t Character::GetSleepNewInTownBonus(Character *character) {
    if (!character || !character->isPlayer) return 0;
    return g_currentDay >= 0 && g_currentDay < kNewInTownDays ? kNewInTownBonus : 0;
}

int32_t Character::GetSleepEarlyBonus(Character *character) {
    if (!character) return 0;
    const int32_t left = TessalyExtensions::TruncateToInt32(character->GetTrait("energy") * kEarlyShareOfLeft);
    const int32_t most = TessalyExtensions::TruncateToInt32(character->GetTrait("energymax") * kEarlyShareOfMax);
    return std::max(0, std::min(left, most));
}

Character::SleepTally Character::TallySleep(Character *character) {
    SleepTally tally;
    if (!character) return tally;
    tally.pet = GetSleepPetBonus(character);
    tally.family = GetSleepFamilyBonus(character);
    // The night fills the meter up from what bedtime left to the maximum:
    // the line says what sleep adds, so that the lines added to the meter
    // give tomorrow's energy.
    const int32_t most = GetEnergyMax(character);
    const int32_t atBedtime =
        std::clamp(TessalyExtensions::TruncateToInt32(character->GetTrait("energy")), 0, std::max(0, most));
    tally.sleep = std::max(0, most) - atBedtime;
    tally.unhappy = character->GetSleepUnhappinessPenalty();
    int32_t taken = -tally.unhappy;
    tally.newInTown = std::min(GetSleepNewInTownBonus(character), taken);
    taken -= tally.newInTown;
    // A penalty the newcomer's nights forgive whole takes nothing: neither
    // line is worth a row of its own.
    if (taken == 0 && tally.newInTown > 0) tally.unhappy = tally.newInTown = 0;
    tally.early = std::min(GetSleepEarlyBonus(character), taken);
    if (!character->hasEaten) {
        tally.hungerEnergy = GetSleepEnergyMaxChange(character);
        tally.hungerHappiness =
            -TessalyExtensions::TruncateToInt32(static_cast<float>(kTraitMax) * kHungerHappinessShare);
    }
    tally.happinessTotal = tally.pet + tally.family + tally.hungerHappiness;
    tally.energyTotal = std::max(
        0, atBedtime + tally.sleep + tally.unhappy + tally.newInTown + tally.early + tally.hungerEnergy);
    return tally;
}
