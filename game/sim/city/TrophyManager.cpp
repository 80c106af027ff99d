#include "game/sim/city/TrophyManager.h"
#include "game/framework/TessalyExtensions.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "game/sim/characters/ScreenListener.h"
#include "game/framework/Debug.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/Notification.h"
#include "game/framework/SharedConstants.h"
#include "game/framework/XMLData.h"

TrophyManager *g_trophyManager = nullptr;

TrophyManager::TrophyManager(XMLData *element) {
    trophySound = ScreenListener::LoadSample(kSoundFile, 100, false, 1);
    EventHandler::appendMemberCallback("EVENT_TROPHY_ADD", this, &TrophyManager::onTrophyAdd);
    EventHandler::appendMemberCallback("EVENT_TROPHY_SET", this, &TrophyManager::onTrophySet);
    load(element);
}

TrophyManager::~TrophyManager() {
    ScreenListener::ReleaseSample(trophySound);
    EventHandler::RemoveEventsRelatedTo(this);
}

void TrophyManager::load(XMLData *element) {
    ReadSavedFields(element, *this);
}

void TrophyManager::save(XMLData *parent) {
    WriteSavedFields(AddManagerElement(parent, "trophy"), *this);
}

const std::map<std::string, int32_t> &TrophyManager::RequiredCounts() {
    static const std::map<std::string, int32_t> required = {
        {"TROPHY_OUT_AND_ABOUT", 10},
        {"TROPHY_MOVIN_ON_UP", 1},
        {"TROPHY_CHALLENGER", 3},
        {"TROPHY_CLOTHESHORSE", 14},
        {"TROPHY_FELINE_FRIEND", 2},
        {"TROPHY_ALMOST_FREE", 1},
        {"TROPHY_STELLAR_STATS", 1},
        {"TROPHY_ONCE_A_PAWN_A_TIME", 1},
        {"TROPHY_STARVING_ARTIST", 3},
        {"TROPHY_TO_THE_CHAPEL", 1},
        {"TROPHY_UNQUESTIONABLY_AWESOME", 1},
        {"TROPHY_QUEST_COMPLETE", 1},
        {"TROPHY_HOMEBODY", 1},
        {"TROPHY_GREGARIOUS", 50},
        {"TROPHY_FAMILY_FRIENDLY", 2},
        {"TROPHY_PUMPITUDE", 12},
        {"TROPHY_MIDLIFE_CRISIS", 1},
        {"TROPHY_SHOTGUN_WEDDING", 1},
        {"TROPHY_WAGE_WAR", 2},
        {"TROPHY_BABYKISSER", 1},
        {"TROPHY_DYNAMITE", 1},
        {"TROPHY_SUPERFAN", 8},
        {"TROPHY_CAREER_ORIENTED", 1},
        {"TROPHY_JAIL_BIRD", 1},
        {"TROPHY_PEOPLES_CHAMPION", 12},
    };
    return required;
}

float TrophyManager::getProgress(const std::string &id) const {
    const auto &required = RequiredCounts();
    auto need = required.find(id);
    if (need == required.end()) return 0.0f;
    auto count = totals.find(id);
    const int32_t have = count == totals.end() ? 0 : count->second;
    return static_cast<float>(have) / static_cast<float>(need->second);
}

bool TrophyManager::hasTrophy(const std::string &id) const {
    return getProgress(id) >= 1.0f;
}

int32_t TrophyManager::getNumTrophiesWon() const {
    return static_cast<int32_t>(std::count_if(totals.begin(), totals.end(),
                                              [this](const auto &entry) { return hasTrophy(entry.first); }));
}

void TrophyManager::showUnlocked(const std::string &id) {
    Notification::Notify("TROPHY_UNLOCKED", id, false);
    EventHandler::TriggerEvents(new EEvent("EVENT_TROPHY_FLYAWAY"));
    ScreenListener::PlaySample(trophySound);
}

void TrophyManager::onTrophyAdd(EEvent *event) {
    changeProgress(event, false);
}

void TrophyManager::onTrophySet(EEvent *event) {
    changeProgress(event, true);
}

void TrophyManager::changeProgress(EEvent *event, bool set) {
    auto *trophy = dynamic_cast<EEventIntString *>(event);
    if (!trophy) return;
    const std::string id = trophy->GetString();
    if (!hasTrophy(id)) {
        int32_t &count = totals[id];
        // Summed in 64 bits and held to the int32 range, so that no amount
        // can overflow the count.
        const int64_t next = set ? trophy->GetInt() : static_cast<int64_t>(count) + trophy->GetInt();
        count = TessalyExtensions::ClampToInt32(next);
        if (hasTrophy(id)) {
            ScreenListener::TriggerTutorial("TROPHY_WIN");
            if (id != "TROPHY_QUEST_COMPLETE") showUnlocked(id);
        }
    }
    for (const auto &[trophyID, have] : totals) {
        auto need = RequiredCounts().find(trophyID);
        char text[96];
        std::snprintf(text, sizeof text, "%f percent, %i of %i", static_cast<double>(getProgress(trophyID)),
                      have, need == RequiredCounts().end() ? 0 : need->second);
        DebugPrint(kChannelDebug, "Trophy %s:  %s", trophyID.c_str(), text);
    }
}
