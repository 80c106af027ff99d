// Character traits and money: reading with the derived names, setting with
// the limits and the change events, adjusting through the virtual slots with
// the player's tutorial tip, trait trophy and job check, affordability, and
// the qualification rules for jobs, courses and research.
//
//  [SECTION] Traits
//  [SECTION] Money
//  [SECTION] Qualifications
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "game/sim/characters/Character.h"
#include "game/sim/characters/CityServices.h"
#include "game/sim/characters/ScreenListener.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/Debug.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/TessalyExtensions.h"

namespace {

constexpr float kTipHappiness = 50.0f;
constexpr float kStellarStats = 300.0f;
constexpr const char *kStellarTrophy = "TROPHY_STELLAR_STATS";

// The value truncated toward zero for an event; amounts past the int range
// (money can reach the largest float) are held at its ends.
int32_t EventAmount(float value) {
    return TessalyExtensions::TruncateToInt32(value);
}

} // namespace

// [SECTION] Traits

int32_t Character::GetTraitMax(const std::string &trait) {
    if (trait == "energy" || trait == "energyused" || trait == "energychange" || trait == "energymax")
        return kEnergyTraitMax;
    return kTraitMax;
}

float Character::GetTrait(const std::string &trait) {
    if (trait == "energyused") return traits["energymax"] - traits["energy"];
    if (trait == "energychange") {
        const float energy = traits["energy"];
        float &reference = traits["energychange"];
        const float change = reference - energy;
        reference = energy;
        return change;
    }
    return traits[trait];
}

void Character::SetTrait(const std::string &trait, float value) {
    float limit = static_cast<float>(GetTraitMax(trait));
    // Energy stops at the character's own maximum once it has one.
    if (trait == "energy") {
        const auto most = traits.find("energymax");
        if (most != traits.end() && most->second > 0.0f && most->second < limit) limit = most->second;
    }
    // Written so that NaN, which no comparison holds for, is stored as 0.
    if (!(value >= 0.0f))
        value = 0.0f;
    else if (value > limit)
        value = limit;
    traits[trait] = value;
    EventHandler::TriggerEvents(
        new EEventCharacterDetails("EVENT_CHARACTER_TRAIT_CHANGED", this, trait, EventAmount(value)));
}

void Character::AdjustTrait(const std::string &trait, float delta, bool) {
    SetTrait(trait, traits[trait] + delta);
    // Listeners of the change event ran inside SetTrait; the checks below
    // see the state they left.
    if (isPlayer) {
        if (trait == "happiness" && traits[trait] < kTipHappiness)
            ScreenListener::TriggerTutorial("HAPPINESS_LOW");
        const bool trophyHeld = CityServices::Get().HasTrophy(kStellarTrophy);
        if (!trophyHeld && (trait == "intelligence" || trait == "charisma" || trait == "practicality") &&
            traits[trait] >= kStellarStats)
            EventHandler::TriggerEvents(new EEventTrophy("EVENT_TROPHY_ADD", kStellarTrophy, 1));
        if (trait != "energy" && trait != "happiness") CheckNewJobs();
    }
    DebugPrint(isPlayer ? kChannelPlayerTraits : kChannelCharacterTraits,
               "Character::AdjustTrait - %s's TRAIT %s adjusted by %f IS NOW: %f\n", name.c_str(),
               trait.c_str(), delta, traits[trait]);
}

void Character::AddHappinessBonus(int32_t days) {
    happinessBonus += days;
    SetTrait("happiness", static_cast<float>(GetTraitMax("happiness")));
}

// [SECTION] Money

float Character::GetMoney(const std::string &kind) {
    if (kind == "total") {
        const double total = static_cast<double>(money["inbank"]) + static_cast<double>(money["onhand"]);
        return static_cast<float>(total);
    }
    return money[kind];
}

void Character::SetMoney(const std::string &kind, float value) {
    // NaN is stored as 0, as a value below 0 is.
    if (!(value >= 0.0f)) value = 0.0f;
    money[kind] = value;
    EventHandler::TriggerEvents(
        new EEventCharacterDetails("EVENT_CHARACTER_MONEY_CHANGED", this, kind, EventAmount(value)));
}

void Character::AdjustMoney(const std::string &kind, float delta, bool) {
    const float stored = money[kind];
    const double room = static_cast<double>(FLT_MAX) - static_cast<double>(stored);
    if (static_cast<double>(delta) > room) delta = static_cast<float>(room - 1.0);
    float value = stored + delta;
    // The sum of two large finite floats can still round up past the range.
    if (std::isinf(value) && value > 0.0f) value = FLT_MAX;
    SetMoney(kind, value);
}

bool Character::CanAffordWithCash(float change) {
    return -change <= money["onhand"];
}

bool Character::CanAfford(float change) {
    return -change <= money["onhand"] + money["inbank"];
}

// [SECTION] Qualifications

bool Character::HasRequirement(const std::string &theId) {
    std::set<std::string> checking;
    return HasRequirement(theId, checking);
}

bool Character::HasRequirement(const std::string &theId, std::set<std::string> &checking) {
    Datum *record = database ? database->GetDatum(theId) : nullptr;
    if (!record) {
        DebugPrint(kChannelWarning, "Could not find datum for %s\n", theId.c_str());
        return false;
    }
    switch (record->type) {
    case DATUM_TYPE_ANYITEM: {
        auto *expression = dynamic_cast<DatumExpression *>(record);
        if (!expression) return false;
        if (!checking.insert(record->id).second) return false;
        // A copy: the record's list stays put, but the walk must not hang on
        // that.
        const std::vector<std::string> terms = expression->terms;
        bool met = false;
        for (const std::string &term : terms) {
            if (HasRequirement(term, checking)) {
                met = true;
                break;
            }
        }
        checking.erase(record->id);
        return met;
    }
    case DATUM_TYPE_JOB:
        return HasMasteredJob(theId);
    case DATUM_TYPE_UNIV:
    case DATUM_TYPE_COLLEGE:
    case DATUM_TYPE_GYM:
        return HasCompletedCourse(theId);
    default:
        return !itemsByID[theId].empty();
    }
}

bool Character::QualifiesFor(const std::string &theId) {
    Datum *record = database ? database->GetDatum(theId) : nullptr;
    if (!record) return false;

    std::vector<std::string> prerequisites;
    switch (record->type) {
    case DATUM_TYPE_JOB: {
        if (HasMasteredJob(theId)) return true;
        if (GetTrait("intelligence") < static_cast<float>(record->intelligence)) return false;
        if (GetTrait("practicality") < static_cast<float>(record->practicality)) return false;
        if (GetTrait("charisma") < static_cast<float>(record->charisma)) return false;
        if (auto *job = dynamic_cast<DatumJob *>(record)) prerequisites = job->prerequisites;
        break;
    }
    case DATUM_TYPE_UNIV:
    case DATUM_TYPE_COLLEGE:
    case DATUM_TYPE_GYM:
        if (HasCompletedCourse(theId)) return true;
        if (auto *course = dynamic_cast<DatumCourse *>(record)) prerequisites = course->prerequisites;
        break;
    case DATUM_TYPE_RESEARCH:
        if (auto *subject = dynamic_cast<DatumResearch *>(record)) prerequisites = subject->prerequisites;
        break;
    default:
        break;
    }
    for (const std::string &prerequisite : prerequisites)
        if (!HasRequirement(prerequisite)) return false;
    return true;
}
