// Player: construction and defaults, the saved "player" element, and the
// player's versions of the trait and money changes.
//
//  [SECTION] Construction and defaults
//  [SECTION] Saved element
//  [SECTION] Traits and money
#include "game/sim/characters/Player.h"

#include <algorithm>
#include <limits>

#include "game/sim/characters/CityServices.h"
#include "game/sim/characters/NPC.h"
#include "game/sim/characters/ScreenListener.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/ProfileManager.h"
#include "game/framework/SavedFields.h"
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
    if (element)
        InitWithProfileXML(element);
    else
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
    energyRanOutOnTheWayTo.clear();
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

template <class Io, class Self> void Player::PlayerFields(Io &io, Self &self) {
    io.Value("initializedAvatar", self.initializedAvatar);
    io.Value("guidePage", self.guidePage);
    // The lists start empty on every load, whether or not the element has
    // them.
    io.Custom([](auto *) {}, [&](auto *) {
        self.friends.clear();
        self.kids.clear();
        self.lockedItems.clear();
    });

    io.Child("friends", [&](auto &friendsNode) {
        friendsNode.Value("married", self.married);
        friendsNode.Custom(
            [&](auto *node) {
                for (NPC *npc : self.friends) {
                    if (!npc) continue;
                    XMLData *friendNode = node->AddChild("friend");
                    friendNode->SetPropertyString("id", npc->GetID());
                    if (npc == self.partner) friendNode->SetPropertyBool("isPartner", true);
                }
            },
            [&](auto *node) {
                for (XMLData *child = node->FirstChild(); child; child = node->NextChild()) {
                    NPC *npc = NPC::FindByID(child->GetProperty("id"));
                    if (!npc) continue;
                    self.friends.push_back(npc);
                    if (child->PropertyEquals("isPartner", "true")) self.partner = npc;
                }
            });
    });

    io.Child("kids", [&](auto &kidsNode) {
        kidsNode.Value("hasPickedUpKids", self.hasPickedUpKids);
        kidsNode.Custom(
            [&](auto *node) {
                for (const Kid &kid : self.kids)
                    kid.WriteXML(node->AddChild("kid"));
            },
            [&](auto *node) {
                for (XMLData *child = node->FirstChild(); child; child = node->NextChild()) {
                    Kid kid;
                    kid.InitWithXML(child);
                    self.kids.push_back(kid);
                }
            });
    });

    io.Custom(
        [&](auto *node) {
            for (const auto &[type, ids] : self.lockedItems) {
                XMLData *locked = node->AddChild("lockedItems");
                XMLData::SetTypeProperty(locked, type);
                XMLData::AddStringVector(locked, ids);
            }
        },
        [&](auto *node) {
            for (XMLData *child = node->GetChild("lockedItems"); child; child = node->NextChildNamed("lockedItems")) {
                SavedType type{};
                child->GetPropertyValue("type", type);
                self.lockedItems[static_cast<int32_t>(type)] = XMLData::GetStringVector(child);
            }
        });

    io.Child("trophy", [&](auto &trophy) {
        trophy.Value("daysArtist", self.daysArtist);
        trophy.Value("daysSinceDating", self.daysSinceDating);
        trophy.Value("daysSinceMarriage", self.daysSinceMarriage);
        trophy.Value("daysSinceLastBirth", self.daysSinceLastBirth);
        trophy.Value("lowWage", self.lowWage);
        trophy.Value("watchingGame", self.watchingGame);
    });

    io.Child("locations", [&](auto &locationsNode) { locationsNode.List(self.locations); });

    io.Child("stats", [&](auto &stats) {
        stats.Value("lastThingEaten", self.lastThingEaten);
        stats.Value("distanceTravelledYesterday", self.distanceTravelledYesterday);
        stats.Value("distanceTravelledToday", self.distanceTravelledToday);
        stats.Value("lastPersonTalkedTo", self.lastPersonTalkedTo);
        stats.Value("happinessChangeYesterday", self.happinessChangeYesterday);
        stats.Value("happinessAtStartOfDay", self.happinessAtStartOfDay);
        stats.Value("moneyEarnedYesterday", self.moneyEarnedYesterday);
        stats.Value("moneyEarnedToday", self.moneyEarnedToday);
        stats.Value("moneySpentYesterday", self.moneySpentYesterday);
        stats.Value("moneySpentToday", self.moneySpentToday);
        stats.Value("moneyEarnedTotal", self.moneyEarnedTotal);
        stats.Value("moneySpentTotal", self.moneySpentTotal);
        stats.Value("portfolioChangeYesterday", self.portfolioChangeYesterday);
        stats.Value("portfolioValueAtStartOfDay", self.portfolioValueAtStartOfDay);
        stats.Value("scoreAtStartOfDay", self.scoreAtStartOfDay);
        stats.Value("negativeUnlockLevel", self.negativeUnlockLevel);
        stats.Value("gameEnded", self.gameEnded);
    });

    // The city's day is kept with the player. A scoreboard copy leaves the
    // running game's day alone, and a saved day out of range (an edited or
    // damaged file) is brought back in, so the day's advance never wraps.
    io.Child("city", [&](auto &city) {
        city.Custom(
            [](auto *node) {
                node->SetPropertyString("currentDay", TessalyExtensions::FormatNumber(g_currentDay, false));
            },
            [&](auto *node) {
                if (self.isScoreboardCopy || !node->HasProperty("currentDay")) return;
                g_currentDay =
                    std::clamp(TessalyExtensions::ParseInt(node->GetProperty("currentDay")), 0, kMaxSavedDay);
            });
    });

    // Out of energy: the day is over, and the player heads home where the
    // night follows; the walk itself starts from the map screen.
    io.Custom([](auto *) {}, [&](auto *) {
        if (self.GetTrait("energy") >= 1.0f) return;
        self.nightPending = true;
        self.isEndDay = true;
        self.destinationBuildingID = self.home;
    });

    io.Child("rideExperiences", [&](auto &rides) { rides.List(self.rideExperiences); });
    io.Child("tripExperiences", [&](auto &trips) { trips.List(self.tripExperiences); });
}

void Player::save(XMLData *root) {
    if (isScoreboardCopy || !root) return;
    if (name.empty()) name = ProfileManager::GetRecentPlayerName();

    XMLData *element = root->AddChild("player");
    SaveProfileXML(element);
    SavedFieldWriter writer(element);
    PlayerFields(writer, *this);
}

void Player::InitWithProfileXML(XMLData *element) {
    if (!element) return;
    Character::InitWithProfileXML(element);
    // Always the profile's name, so renaming a profile renames its player;
    // a scoreboard copy keeps the name it was stored under.
    if (!isScoreboardCopy) name = ProfileManager::GetRecentPlayerName();
    // A save from before the score at the start of the day was kept counts
    // the day from the score it was saved with.
    scoreAtStartOfDay = score;
    SavedFieldReader reader(element);
    PlayerFields(reader, *this);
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
