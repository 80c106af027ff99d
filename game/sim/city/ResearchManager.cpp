#include "game/sim/city/ResearchManager.h"

#include "game/sim/characters/Character.h"
#include "game/sim/city/BuildingManager.h"
#include "game/sim/city/CityWorld.h"
#include "game/framework/Debug.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/EventRecords.h"
#include "game/framework/StringTable.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"

ResearchManager *g_researchManager = nullptr;

namespace {

constexpr int32_t kDaysBetweenPrizes = 20;
constexpr int32_t kAlertScience = 205;
constexpr int32_t kPrizeScore = 20000;

} // namespace

ResearchManager::ResearchManager(XMLData *element)
    : daysUntilNextResearch(TessalyExtensions::RandomInt(5, 7)) {
    if (element) load(element);
}

ResearchManager::~ResearchManager() = default;

void ResearchManager::load(XMLData *element) {
    ReadSavedFields(element, *this);
}

void ResearchManager::save(XMLData *parent) {
    WriteSavedFields(AddManagerElement(parent, "research"), *this);
}

void ResearchManager::advanceDay() {
    daysUntilNominations = kDaysBetweenPrizes - 1 - g_currentDay % kDaysBetweenPrizes;
    if (g_buildingManager && g_buildingManager->isLocked("bldg_university")) return;

    if (daysUntilNextResearch > 0) {
        --daysUntilNextResearch;
    } else {
        const std::string topic = getRandomResearchNews();
        const std::string researcher = getRandomResearcherNews();
        candidates.push_back(ResearchRecord{researcher, topic, false});
        daysUntilNextResearch = TessalyExtensions::RandomInt(5, 7);
        EventHandler::TriggerEvents(
            new EEventStringAndVariables("EVENT_SHOW_NEWSPAPER_KNOBEL", topic, researcher));
    }

    if (daysUntilNominations == 0 && !candidates.empty()) awardPrize();
}

void ResearchManager::awardPrize() {
    const size_t pick = static_cast<size_t>(TessalyExtensions::Rand()) % candidates.size();
    const ResearchRecord winner = candidates[pick];
    winners.push_back(winner);
    candidates.clear();

    if (!winner.local) {
        EventHandler::TriggerEvents(
            new EEventStringAndVariables("EVENT_SHOW_NEWSPAPER", "NEWS_KNOBEL_PRIZE", winner.name));
        return;
    }
    // A saved game can name a character that no longer exists: the win
    // stays on record, but there is nobody to announce.
    Character *character = Character::Find(winner.name);
    if (!character) {
        DebugPrint(kChannelError, "ResearchManager: the prize winner '%s' is no character",
                   winner.name.c_str());
        return;
    }
    EventHandler::TriggerEvents(new EEventCharacter("EVENT_KNOBEL_PRIZE", character));
    EventHandler::TriggerEvents(
        new EEventStringAndVariables("EVENT_SHOW_NEWSPAPER", "NEWS_KNOBEL_PRIZE", character->GetName()));
    if (winner.name != "PLAYER") return;
    EventHandler::TriggerEvents(new EEventTrophy("EVENT_TROPHY_ADD", "TROPHY_DYNAMITE", 1));
    EventHandler::TriggerEvents(new EEventAlert("EVENT_PHONE_ADDED", AlertRecord(kAlertScience)));
    character->score = TessalyExtensions::ClampToInt32(static_cast<int64_t>(character->score) + kPrizeScore);
}

void ResearchManager::addCandidate(const std::string &name, const std::string &topic) {
    candidates.push_back(ResearchRecord{name, topic, true});
}

int32_t ResearchManager::countLocalCandidates(const std::string &name) const {
    int32_t count = 0;
    for (const ResearchRecord &record : candidates)
        if (record.local && record.name == name) ++count;
    return count;
}

int32_t ResearchManager::countLocalWins(const std::string &name) const {
    int32_t count = 0;
    for (const ResearchRecord &record : winners)
        if (record.local && record.name == name) ++count;
    return count;
}

std::string ResearchManager::getRandomResearchNews() {
    return "NEWS_RESEARCH_" + std::to_string(TessalyExtensions::Rand() % 10);
}

std::string ResearchManager::getRandomResearcherNews() {
    return FontSystem::GetString("NEWS_RESEARCHER_" + std::to_string(TessalyExtensions::Rand() % 10));
}
