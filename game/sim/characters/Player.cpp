// Player: construction and defaults, the saved "player" element, and the
// player's versions of the trait and money changes.
//
//  [SECTION] Construction and defaults
//  [SECTION] Saved element
//  [SECTION] Traits and money
#include "game/sim/characters/Player.h"

#include <algorithm>
#include <limits>

#include "game/sim/characters/NPC.h"
#include "game/sim/characters/ScreenListener.h"
#include "game/sim/city/CityWorld.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/ProfileManager.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"

Player *g_player = nullptr;

namespace {

// The university bears the name of the player who has won the prize.
[[maybe_unused]] const bool kPrizeWinnerInstalled = [] {
    DatumBuilding::prizeWinner = [](std::string &name) {
        if (!g_player || !g_player->hasWoKnobelPrize) return false;
        name = g_player->GetName();
        return true;
    };
    return true;
}();

constexpr int32_t kSampleVolume = 100;
constexpr int32_t kCounterMax = std::numeric_limits<int32_t>::max();
// The latest day a saved game may hold: far past any game's end, and far
// from the limit of the day counter.
constexpr int32_t kMaxSavedDay = 1000000;
constexpr const char *kSicknessSounds[] = {"sounds/sfx/sfxSickSneeze0.ogg", "sounds/sfx/sfxSickSneeze1.ogg",
                                           "sounds/sfx/sfxSickCough0.ogg", "sounds/sfx/sfxSickCough1.ogg",
                                           "sounds/sfx/sfxSickSniff.ogg"};

// The record types of "lockedItems" are saved like any enumeration: their
// bytes in hexadecimal, read back through a four-byte enumeration.
enum class SavedType : int32_t {};

KSound *LoadPlayerSample(const char *fileName) {
    return ScreenListener::LoadSample(fileName, kSampleVolume, false, 1);
}

// The earned counters: held at the largest int32.
int32_t AddEarned(int32_t counter, float delta) {
    if (static_cast<double>(delta) > static_cast<double>(kCounterMax) - counter) return kCounterMax;
    return counter + TessalyExtensions::TruncateToInt32(delta);
}

// The spent counters: the amount spent added, truncated, held at the largest
// int32 like the earned ones rather than overflowing.
int32_t AddSpent(int32_t counter, float delta) {
    return TessalyExtensions::TruncateToInt32(static_cast<double>(counter) - static_cast<double>(delta));
}

const char *TraitFlyaway(const std::string &trait) {
    if (trait == "happiness") return "EVENT_HAPPINESS_CHANGED_FLYAWAY";
    if (trait == "energy") return "EVENT_ENERGY_CHANGED_FLYAWAY";
    if (trait == "energymax") return "EVENT_ENERGYMAX_CHANGED_FLYAWAY";
    if (trait == "charisma") return "EVENT_CHARM_CHANGED_FLYAWAY";
    if (trait == "practicality") return "EVENT_PRACTICALITY_CHANGED_FLYAWAY";
    if (trait == "intelligence") return "EVENT_INTELLIGENCE_CHANGED_FLYAWAY";
    return nullptr;
}

} // namespace

// [SECTION] Construction and defaults

Player::Player(XMLData *element, bool scoreboardCopy) : isScoreboardCopy(scoreboardCopy) {
    SetDefaults();
    if (element) InitWithProfileXML(element);
    scoreAtStartOfDay = score;
}

Player::~Player() = default;

void Player::SetDefaults() {
    isPlayer = true;
    initializedAvatar = false;
    id = "PLAYER";
    if (!isScoreboardCopy) AddToRegistry();

    friends.clear();
    kids.clear();
    partner = nullptr;
    married = false;
    hasPickedUpKids = false;
    currentActivity.clear();
    activityPartner = nullptr;
    activityBuildingOpen = false;
    lockedItems.clear();
    unhappyDays = 0;
    lowEnergyWarned = false;
    nightWarned = false;
    nightPending = false;
    negativeUnlockLevel = -4;
    gameEnded = false;
    guidePage = 0;
    locations.clear();
    daysArtist = 0;
    daysSinceDating = 0;
    daysSinceMarriage = 0;
    daysSinceLastBirth = 0;
    lowWage = true;
    watchingGame = 0;
    lastThingEaten = "Nothing";
    distanceTravelledYesterday = 0.0f;
    distanceTravelledToday = 0.0f;
    lastPersonTalkedTo = "No One";
    happinessChangeYesterday = 0;
    happinessAtStartOfDay = TessalyExtensions::TruncateToInt32(GetTrait("happiness"));
    moneyEarnedYesterday = 0;
    moneyEarnedToday = 0;
    moneySpentYesterday = 0;
    moneySpentToday = 0;
    portfolioChangeYesterday = 0;
    portfolioValueAtStartOfDay = 0;
    settingEdicts = false;
    lastGameWon = false;
    lastGameSeasonWon = false;

    if (isScoreboardCopy) return;
    eatSample = LoadPlayerSample("sounds/sfx/sfxEating_A.ogg");
    hungrySample = LoadPlayerSample("sounds/sfx/old/hungry.ogg");
    schoolBellSample = LoadPlayerSample("sounds/sfx/sfxSchoolBell.ogg");
    relaxSample = LoadPlayerSample("sounds/sfx/sfxRelaxFemale.ogg");
    unlockJobSample = LoadPlayerSample("sounds/sfx/sfxUnlockJob.ogg");
    for (const char *sound : kSicknessSounds)
        sicknessSamples.push_back(LoadPlayerSample(sound));

    EventHandler::appendMemberCallback("EVENT_GO_TO_BUILDING", this, &Player::OnGoToBuilding);
    EventHandler::appendMemberCallback("EVENT_PAY_RENT", this, &Player::OnPayRent);
    EventHandler::appendMemberCallback("EVENT_FORCE_SET_EDICTS", this, &Player::OnForceSetEdicts);
}

// [SECTION] Saved element

void Player::save(XMLData *root) {
    if (isScoreboardCopy || !root) return;
    if (name.empty()) name = ProfileManager::GetRecentPlayerName();

    XMLData *element = root->AddChild("player");
    SaveProfileXML(element);
    element->SetPropertyBool("initializedAvatar", initializedAvatar);
    element->SetPropertyInt("guidePage", guidePage);

    XMLData *friendsNode = element->AddChild("friends");
    friendsNode->SetPropertyBool("married", married);
    for (NPC *npc : friends) {
        if (!npc) continue;
        XMLData *friendNode = friendsNode->AddChild("friend");
        friendNode->SetPropertyString("id", npc->GetID());
        if (npc == partner) friendNode->SetPropertyBool("isPartner", true);
    }

    XMLData *kidsNode = element->AddChild("kids");
    kidsNode->SetPropertyBool("hasPickedUpKids", hasPickedUpKids);
    for (const Kid &kid : kids)
        kid.WriteXML(kidsNode->AddChild("kid"));

    for (const auto &[type, ids] : lockedItems) {
        XMLData *locked = element->AddChild("lockedItems");
        XMLData::SetTypeProperty(locked, type);
        XMLData::AddStringVector(locked, ids);
    }

    XMLData *trophy = element->AddChild("trophy");
    trophy->SetPropertyInt("daysArtist", daysArtist);
    trophy->SetPropertyInt("daysSinceDating", daysSinceDating);
    trophy->SetPropertyInt("daysSinceMarriage", daysSinceMarriage);
    trophy->SetPropertyInt("daysSinceLastBirth", daysSinceLastBirth);
    trophy->SetPropertyBool("lowWage", lowWage);
    trophy->SetPropertyInt("watchingGame", watchingGame);

    XMLData::AddStringVector(element->AddChild("locations"), locations);

    XMLData *stats = element->AddChild("stats");
    stats->SetPropertyString("lastThingEaten", lastThingEaten);
    stats->SetPropertyFloat("distanceTravelledYesterday", distanceTravelledYesterday);
    stats->SetPropertyFloat("distanceTravelledToday", distanceTravelledToday);
    stats->SetPropertyString("lastPersonTalkedTo", lastPersonTalkedTo);
    stats->SetPropertyInt("happinessChangeYesterday", happinessChangeYesterday);
    stats->SetPropertyInt("happinessAtStartOfDay", happinessAtStartOfDay);
    stats->SetPropertyInt("moneyEarnedYesterday", moneyEarnedYesterday);
    stats->SetPropertyInt("moneyEarnedToday", moneyEarnedToday);
    stats->SetPropertyInt("moneySpentYesterday", moneySpentYesterday);
    stats->SetPropertyInt("moneySpentToday", moneySpentToday);
    stats->SetPropertyInt("moneyEarnedTotal", moneyEarnedTotal);
    stats->SetPropertyInt("moneySpentTotal", moneySpentTotal);
    stats->SetPropertyInt("portfolioChangeYesterday", portfolioChangeYesterday);
    stats->SetPropertyInt("portfolioValueAtStartOfDay", portfolioValueAtStartOfDay);
    stats->SetPropertyInt("negativeUnlockLevel", negativeUnlockLevel);
    stats->SetPropertyBool("gameEnded", gameEnded);

    element->AddChild("city")->SetPropertyString("currentDay",
                                                 TessalyExtensions::FormatNumber(g_currentDay, false));

    XMLData::AddStringVector(element->AddChild("rideExperiences"), rideExperiences);
    XMLData::AddStringVector(element->AddChild("tripExperiences"), tripExperiences);
}

void Player::InitWithProfileXML(XMLData *element) {
    if (!element) return;
    Character::InitWithProfileXML(element);
    // Always the profile's name, so renaming a profile renames its player;
    // a scoreboard copy keeps the name it was stored under.
    if (!isScoreboardCopy) name = ProfileManager::GetRecentPlayerName();
    element->GetPropertyBool("initializedAvatar", initializedAvatar);
    element->GetPropertyInt("guidePage", guidePage);

    friends.clear();
    if (XMLData *friendsNode = element->GetChild("friends")) {
        friendsNode->GetPropertyBool("married", married);
        for (XMLData *child = friendsNode->FirstChild(); child; child = friendsNode->NextChild()) {
            NPC *npc = NPC::FindByID(child->GetProperty("id"));
            if (!npc) continue;
            friends.push_back(npc);
            if (child->PropertyEquals("isPartner", "true")) partner = npc;
        }
    }

    kids.clear();
    if (XMLData *kidsNode = element->GetChild("kids")) {
        kidsNode->GetPropertyBool("hasPickedUpKids", hasPickedUpKids);
        for (XMLData *child = kidsNode->FirstChild(); child; child = kidsNode->NextChild()) {
            Kid kid;
            kid.InitWithXML(child);
            kids.push_back(kid);
        }
    }

    lockedItems.clear();
    for (XMLData *child = element->GetChild("lockedItems"); child;
         child = element->NextChildNamed("lockedItems")) {
        SavedType type{};
        child->GetPropertyValue("type", type);
        lockedItems[static_cast<int32_t>(type)] = XMLData::GetStringVector(child);
    }

    if (XMLData *node = element->GetChild("locations")) locations = XMLData::GetStringVector(node);

    if (XMLData *trophy = element->GetChild("trophy")) {
        trophy->GetPropertyInt("daysArtist", daysArtist);
        trophy->GetPropertyInt("daysSinceDating", daysSinceDating);
        trophy->GetPropertyInt("daysSinceMarriage", daysSinceMarriage);
        trophy->GetPropertyInt("daysSinceLastBirth", daysSinceLastBirth);
        trophy->GetPropertyBool("lowWage", lowWage);
        trophy->GetPropertyInt("watchingGame", watchingGame);
    }

    if (XMLData *stats = element->GetChild("stats")) {
        lastThingEaten = stats->GetProperty("lastThingEaten");
        stats->GetPropertyFloat("distanceTravelledYesterday", distanceTravelledYesterday);
        stats->GetPropertyFloat("distanceTravelledToday", distanceTravelledToday);
        lastPersonTalkedTo = stats->GetProperty("lastPersonTalkedTo");
        stats->GetPropertyInt("happinessChangeYesterday", happinessChangeYesterday);
        stats->GetPropertyInt("happinessAtStartOfDay", happinessAtStartOfDay);
        stats->GetPropertyInt("moneyEarnedYesterday", moneyEarnedYesterday);
        stats->GetPropertyInt("moneyEarnedToday", moneyEarnedToday);
        stats->GetPropertyInt("moneySpentYesterday", moneySpentYesterday);
        stats->GetPropertyInt("moneySpentToday", moneySpentToday);
        stats->GetPropertyInt("moneyEarnedTotal", moneyEarnedTotal);
        stats->GetPropertyInt("moneySpentTotal", moneySpentTotal);
        stats->GetPropertyInt("portfolioChangeYesterday", portfolioChangeYesterday);
        stats->GetPropertyInt("portfolioValueAtStartOfDay", portfolioValueAtStartOfDay);
        stats->GetPropertyInt("negativeUnlockLevel", negativeUnlockLevel);
        stats->GetPropertyBool("gameEnded", gameEnded);
    }

    if (!isScoreboardCopy) {
        XMLData *city = element->GetChild("city");
        // A saved day out of range (an edited or damaged file) is brought
        // back in, so the day's advance never wraps.
        if (city && city->HasProperty("currentDay"))
            g_currentDay = std::clamp(TessalyExtensions::ParseInt(city->GetProperty("currentDay")), 0, kMaxSavedDay);
    }

    // Out of energy: the day is over, and the player heads home where the
    // night follows; the walk itself starts from the map screen.
    if (GetTrait("energy") < 1.0f) {
        nightPending = true;
        isEndDay = true;
        destinationBuildingID = home;
    }

    if (XMLData *node = element->GetChild("rideExperiences"))
        rideExperiences = XMLData::GetStringVector(node);
    if (XMLData *node = element->GetChild("tripExperiences"))
        tripExperiences = XMLData::GetStringVector(node);
}

// [SECTION] Traits and money

void Player::AdjustTrait(const std::string &trait, float delta, bool flyaway) {
    // A happiness bonus holds happiness up: only the steps of exactly one
    // point that the day's own rules make get through.
    if (trait == "happiness" && happinessBonus > 0 && delta != 1.0f && delta != -1.0f) return;
    Character::AdjustTrait(trait, delta, flyaway);
    if (!flyaway || delta == 0.0f) return;
    if (const char *event = TraitFlyaway(trait)) EventHandler::TriggerEvents(new EEventFloat(event, delta));
}

void Player::AdjustMoney(const std::string &kind, float delta, bool flyaway) {
    AdjustMoneyWithStats(kind, delta, flyaway, true);
}

void Player::AdjustMoneyWithStats(const std::string &kind, float delta, bool flyaway, bool count) {
    // The statistics are counted before the change, so that the listeners
    // of its money event read them up to date.
    if (count && kind == "onhand") {
        if (delta > 0.0f) {
            moneyEarnedTotal = AddEarned(moneyEarnedTotal, delta);
            moneyEarnedToday = AddEarned(moneyEarnedToday, delta);
        } else {
            moneySpentTotal = AddSpent(moneySpentTotal, delta);
            moneySpentToday = AddSpent(moneySpentToday, delta);
        }
    }
    Character::AdjustMoney(kind, delta, flyaway);
    if (kind == "onhand" && flyaway && delta != 0.0f)
        EventHandler::TriggerEvents(new EEventFloat("EVENT_MONEY_CHANGED_FLYAWAY", delta));
}
