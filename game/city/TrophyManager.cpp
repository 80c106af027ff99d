#include "game/city/TrophyManager.h"

TrophyManager *g_trophyManager = nullptr;

TrophyManager::TrophyManager(XMLData *) {}

TrophyManager::~TrophyManager() = default;

void TrophyManager::save(XMLData *parent) {
    AddManagerElement(parent, "trophy");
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
