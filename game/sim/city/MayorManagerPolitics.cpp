// MayorManager: the edict table, the election, the new-mayor announcement,
// the edicts on offer and the developer tools.
#include <cstddef>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "game/sim/characters/Character.h"
#include "game/sim/characters/Player.h"
#include "game/sim/characters/ScreenListener.h"
#include "game/sim/city/MayorManager.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/GameData.h"
#include "game/framework/Notification.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"

namespace {

// The most edicts on offer, unless more are fixed.
constexpr int32_t kEdictsOnOffer = 8;
// The pause between the election and its popup.
constexpr int32_t kNewMayorDelayMs = 300;
// The player's score for each district won and for winning the office.
constexpr int64_t kDistrictScore = 1000;
constexpr int64_t kElectionScore = 15000;

void RaiseScore(int64_t points) {
    if (g_player)
        g_player->score = TessalyExtensions::ClampToInt32(static_cast<int64_t>(g_player->score) + points);
}

// The front page on the new mayor; the name is its one value, even empty.
void ShowNewspaper(const Character &mayor) {
    EventHandler::TriggerEvents(new EEventStringAndVariables("EVENT_SHOW_NEWSPAPER", "NEWS_MAYOR_ELECTED",
                                                             std::vector<std::string>{mayor.GetName()}));
}

} // namespace

void MayorManager::readEdicts() {
    edicts.clear();
    XMLData *table = g_gameData ? g_gameData->GetChild("mayor") : nullptr;
    if (!table) return;
    for (XMLData *row = table->GetChild("edict"); row; row = table->NextChildNamed("edict")) {
        Edict edict;
        std::string edictID;
        ReadSavedProperty(row, "id", edictID);
        ReadSavedProperty(row, "nameID", edict.nameID);
        ReadSavedProperty(row, "detailID", edict.detailID);
        ReadSavedProperty(row, "bonus", edict.bonus);
        ReadSavedProperty(row, "fixed", edict.fixed);
        for (XMLData *effect = row->GetChild("popularity"); effect;
             effect = row->NextChildNamed("popularity")) {
            std::string building;
            int32_t value = 0;
            ReadSavedProperty(effect, "building", building);
            ReadSavedProperty(effect, "effect", value);
            edict.popularity[building] = value;
        }
        edicts[edictID] = edict;
    }
}

// [SECTION] The election

std::string MayorManager::countVotes() {
    std::map<std::string, int32_t> tally;
    // The keys first: the walk stores into the map it walks.
    std::vector<std::string> districts;
    for (const auto &entry : leaders)
        districts.push_back(entry.first);
    for (const std::string &district : districts) {
        if (isMallShop(district)) continue;
        const std::string winner = leaderOfDistrict(district);
        ++tally[winner];
        leaders[district] = winner;
        if (winner == "PLAYER") RaiseScore(kDistrictScore);
    }

    std::string result = getMayorID();
    auto held = tally.find(result);
    int32_t best = held == tally.end() ? 0 : held->second;
    for (const auto &[personID, count] : tally) {
        if (count > best) {
            result = personID;
            best = count;
        }
    }
    return result;
}

void MayorManager::holdElection() {
    const std::string winner = countVotes();
    // A winner that names nobody (an empty id, or a loaded table naming a
    // person who no longer exists) leaves the office with the mayor.
    if (Character *elected = winner.empty() ? nullptr : Character::Find(winner)) mayor = elected;
    setFirstElectionOccurred();
    if (!mayor) return;

    if (isPlayerMayor()) {
        g_player->AddHistoryFormatted(33, "HISTORY_MAYOR", "", "MAYOR", "", "");
        EventHandler::TriggerEvents(new EEventTrophy("EVENT_TROPHY_ADD", "TROPHY_BABYKISSER", 1));
        EventHandler::TriggerEvents(new EEventAlert("EVENT_PHONE_ADDED", AlertRecord(204)));
        ShowNewspaper(*mayor);
        RaiseScore(kElectionScore);
        refreshAvailableEdicts();

        ScreenListener::CancelRaise(newMayorWait);
        newMayorWait = ScreenListener::RaiseAfter(kNewMayorDelayMs, new EEvent("EVENT_NEW_MAYOR"));
    } else {
        ShowNewspaper(*mayor);
    }
}

void MayorManager::setFirstElectionOccurred() {
    if (!firstElectionOccurred) EventHandler::TriggerEvents(new EEvent("EVENT_MAYORAL_INTERFACE_UNLOCKED"));
    firstElectionOccurred = true;
}

void MayorManager::onNewMayor(EEvent *) {
    ScreenListener::CancelRaise(newMayorWait);
    newMayorWait = 0;
    EventHandler::TriggerEvents(new EEventPopup("EVENT_POPUP", "JUST_ELECTED", "", "NEW_MAYOR", ""));
}

// [SECTION] Edicts

Edict MayorManager::getEdict(const std::string &edictID) const {
    auto found = edicts.find(edictID);
    return found == edicts.end() ? Edict() : found->second;
}

void MayorManager::setCurrentEdict(const std::string &edictID) {
    currentEdictID = edictID;
    Notification::Notify("NOTIFY_MAYOR_EDICT", false);
}

void MayorManager::refreshAvailableEdicts() {
    availEdicts.clear();
    int32_t remaining = kEdictsOnOffer;
    std::vector<std::string> pool;
    for (const auto &[edictID, edict] : edicts) {
        if (edict.fixed) {
            availEdicts.push_back(edictID);
            --remaining;
        } else {
            pool.push_back(edictID);
        }
    }
    while (!pool.empty() && remaining > 0) {
        const size_t index = static_cast<size_t>(TessalyExtensions::Rand()) % pool.size();
        availEdicts.push_back(pool[index]);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(index));
        --remaining;
    }
    // Without any edict the one in force stays.
    if (!availEdicts.empty()) currentEdictID = availEdicts.front();
}

// [SECTION] Developer tools

void MayorManager::printAvailableEdicts() const {
    std::printf("Available Edicts:\n");
    for (const std::string &edictID : availEdicts)
        std::printf("%s%s\n", edictID == currentEdictID ? " * " : "   ", edictID.c_str());
    std::fflush(stdout);
}

void MayorManager::overrideMayor(Character *character) {
    if (!character) return;
    std::printf("Override Mayor to %s\n", character->GetID().c_str());
    std::fflush(stdout);
    mayor = character;
    refreshAvailableEdicts();
}
