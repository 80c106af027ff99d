#include "game/sim/city/OrvantaManager.h"

#include "game/sim/characters/Player.h"
#include "game/sim/city/BuildingManager.h"
#include "game/sim/city/Challenge.h"
#include "game/sim/city/ChallengeDetail.h"
#include "game/sim/city/MayorManager.h"
#include "game/sim/city/Quest.h"
#include "game/framework/Debug.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/GameData.h"
#include "game/framework/SharedConstants.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"

OrvantaManager *g_orvantaManager = nullptr;

namespace {

constexpr int32_t kQuestHistoryType = 11;

// Challenge detail types in number order, from 1.
const char *const kChallengeDetailTypes[] = {
    "CHALLENGE_TYPE_TOTAL_MONEY",
    "CHALLENGE_TYPE_GAINED_MONEY",
    "CHALLENGE_TYPE_TRAIT",
    "CHALLENGE_TYPE_COURSE_START",
    "CHALLENGE_TYPE_COURSE_COMPLETE",
    "CHALLENGE_TYPE_GET_JOB",
    "CHALLENGE_TYPE_RIDE",
    "CHALLENGE_TYPE_HOME",
    "CHALLENGE_TYPE_FRIEND",
    "CHALLENGE_TYPE_BUY_ITEM",
    "CHALLENGE_TYPE_BANK",
    "CHALLENGE_TYPE_KNOBEL_PRIZE",
    "CHALLENGE_TYPE_MAYOR",
    "CHALLENGE_TYPE_GOTO",
    "CHALLENGE_TYPE_GOTO_OCCUPIED_JAIL",
    "CHALLENGE_TYPE_WORK_SHIFT",
    "CHALLENGE_TYPE_SEE_JOB_DETAILS",
    "CHALLENGE_TYPE_QUALIFY_FOR_JOB",
    "CHALLENGE_TYPE_TOTAL_ITEM_WORTH",
    "CHALLENGE_TYPE_COMPLETE_COURSES_ALL",
    "CHALLENGE_TYPE_COMPLETE_RESEARCH",
    "CHALLENGE_TYPE_UNLOCK",
    "CHALLENGE_TYPE_MONEY_INTEREST",
    "CHALLENGE_TYPE_STOCKS_CHANGE_ONE_DAY",
    "CHALLENGE_TYPE_FLUSHOT",
    "CHALLENGE_TYPE_EXPERT_JOB",
    "CHALLENGE_TYPE_BAIL",
    "CHALLENGE_TYPE_FRIEND_AT_DATE_LEVEL",
    "CHALLENGE_TYPE_DATE_FRIEND",
    "CHALLENGE_TYPE_FRIEND_AT_MARRIAGE_LEVEL",
    "CHALLENGE_TYPE_GET_MARRIED",
    "CHALLENGE_TYPE_MARRIED_DAYS",
    "CHALLENGE_TYPE_HAVE_CHILDREN",
    "CHALLENGE_TYPE_ALL_HOME_UPGRADES_YOURSELF",
    "CHALLENGE_TYPE_WATCH_GAME_WINS",
    "CHALLENGE_TYPE_RIDE_EVERY_RIDE",
    "CHALLENGE_TYPE_SUPERFAN_DURING_CHAMPIONSHIP",
    "CHALLENGE_TYPE_TAKE_EVERY_TRIP",
};

// getNumCompletedAtIndex counts the first three positions of every quest.
constexpr int32_t kCountedPositions = 3;

// The quest templates and their suggestion order in the game data.
XMLData *ChallengesData() {
    return g_gameData ? g_gameData->GetChild("challenges") : nullptr;
}

void AddTrophy(const char *trophy) {
    EventHandler::TriggerEvents(new EEventTrophy("EVENT_TROPHY_ADD", trophy, 1));
}

} // namespace

// [SECTION] Construction and saving

OrvantaManager::OrvantaManager(XMLData *element) {
    EventHandler::appendMemberCallback("EVENT_CHALLENGE_COMPLETE", this,
                                       &OrvantaManager::onChallengeComplete);
    EventHandler::appendMemberCallback("EVENT_SET_ACTIVE_CHALLENGE_TO", this,
                                       &OrvantaManager::onSetActiveChallenge);
    load(element);
}

OrvantaManager::~OrvantaManager() {
    EventHandler::RemoveEventsRelatedTo(this);
    activeChallenge = nullptr;
    recentlyUnlocked.clear();
    quests.clear();
}

void OrvantaManager::load(XMLData *element) {
    DebugPrint(kChannelDebug, "OrvantaManager: loading the quests");
    XMLData *data = ChallengesData();
    if (!data) return;
    suggestionOrder.clear();
    if (XMLData *order = data->GetChild("orderSuggestion")) {
        std::string text;
        ReadSavedProperty(order, "order", text);
        suggestionOrder = TessalyExtensions::Split(text, ",");
    }
    if (element)
        ReadSavedFields(element, *this);
    else
        loadQuests(nullptr);
}

void OrvantaManager::save(XMLData *parent) {
    WriteSavedFields(AddManagerElement(parent, "challenge"), *this);
}

void OrvantaManager::saveQuests(XMLData *element) const {
    for (const auto &quest : quests) {
        XMLData *child = element->AddChild("Orvanta");
        child->SetPropertyString("id", quest->id);
        quest->saveState(child);
    }
}

void OrvantaManager::loadQuests(XMLData *element) {
    XMLData *data = ChallengesData();
    if (!data) return;
    std::vector<XMLData *> templates;
    for (XMLData *child = data->GetChild("orvanta"); child; child = data->NextChildNamed("orvanta"))
        templates.push_back(child);
    for (XMLData *questTemplate : templates) {
        XMLData *saved = nullptr;
        if (element) {
            std::string questID;
            ReadSavedProperty(questTemplate, "id", questID);
            saved = element->GetChildWithProperty("Orvanta", "id", questID.c_str());
        }
        quests.push_back(std::make_unique<Quest>(questTemplate, saved));
    }
}

void OrvantaManager::saveRecentlyUnlocked(XMLData *element) const {
    std::vector<std::string> recentIDs;
    for (Challenge *challenge : recentlyUnlocked)
        recentIDs.push_back(challenge->id);
    XMLData::AddStringVector(element->AddChild("recentlyUnlocked"), recentIDs);
}

void OrvantaManager::loadRecentlyUnlocked(XMLData *element) {
    if (XMLData *recent = element->GetChild("recentlyUnlocked")) {
        for (XMLData *entry = recent->GetChild("VECTOR"); entry; entry = recent->NextChildNamed("VECTOR"))
            if (Challenge *challenge = getChallenge(entry->GetValue())) addRecentlyUnlocked(challenge);
    }
}

void OrvantaManager::setupAfterLoad() {
    // A challenge saved as the active one after it was won is over: the
    // game goes on with none under way, and points to the next.
    if (!activeChallengeID.empty()) {
        Challenge *saved = getChallenge(activeChallengeID);
        if (saved && saved->result == Challenge::kFinishedFirst) {
            saved->active = false;
            saved = nullptr;
        }
        activeChallengeID.clear();
        setActiveChallenge(saved);
    }
    // Starting a detail can complete it, and with it a challenge, inside
    // this walk.
    for (size_t q = 0; q < quests.size(); ++q) {
        Quest &quest = *quests[q];
        for (size_t c = 0; c < quest.challenges.size(); ++c)
            startDetails(*quest.challenges[c], true);
    }
}

void OrvantaManager::startDetails(Challenge &challenge, bool alwaysActiveOnly) {
    // Every detail to start is marked listening before any is tested: a
    // detail that the player's state already meets completes at once, and
    // the challenge must then still see the others as pending rather than
    // complete without them.
    std::vector<ChallengeDetail *> starting;
    for (size_t d = 0; d < challenge.details.size(); ++d) {
        ChallengeDetail *detail = challenge.details[d].get();
        if (detail->complete || detail->listening || (alwaysActiveOnly && !detail->alwaysActive)) continue;
        detail->listening = true;
        starting.push_back(detail);
    }
    for (ChallengeDetail *detail : starting) {
        // A completion earlier in this walk may have closed the rest.
        if (detail->complete) continue;
        detail->checkCurrentState();
        if (!detail->complete) detail->startListening();
    }
}

// [SECTION] The active challenge and the day

void OrvantaManager::setActiveChallenge(Challenge *challenge) {
    if (activeChallenge) activeChallenge->active = false;
    activeChallenge = nullptr;
    if (!challenge) return;
    activeChallenge = challenge;
    challenge->active = true;
    challenge->fireSetActive();
    if (challenge->id == "CHALLENGE_POPULARITY_2" && g_mayorManager)
        g_mayorManager->setFirstElectionOccurred();
    startDetails(*challenge, false);
}

void OrvantaManager::advanceDay() {
    DebugPrint(kChannelDebug, "OrvantaManager: advancing the day");
    if (activeChallenge) activeChallenge->advanceDay();
}

void OrvantaManager::onSetActiveChallenge(EEvent *event) {
    if (auto *text = dynamic_cast<EEventString *>(event)) activeChallengeID = text->GetString();
}

// [SECTION] Completion

void OrvantaManager::onChallengeComplete(EEvent *event) {
    auto *completed = dynamic_cast<EEventChallenge *>(event);
    if (!completed || !completed->challenge) return;
    Challenge *challenge = completed->challenge;
    const bool firstPlace = challenge->result == Challenge::kFinishedFirst;
    // Taken before anything is paid: the payment may complete the quest's
    // other challenges in nested deliveries, and the quest is announced by
    // the completion that finds it complete on arrival.
    Quest *quest = getQuest(challenge->questID);
    const bool questCompleted = quest && quest->isComplete();

    const int32_t completedCount = getNumCompletedChallenges();
    for (size_t q = 0; q < quests.size(); ++q) {
        Quest &each = *quests[q];
        for (size_t c = 0; c < each.challenges.size(); ++c) {
            Challenge &other = *each.challenges[c];
            if (other.unlockAfterChallenges == 0 || other.unlockAfterChallenges > completedCount) continue;
            if (other.locked) addRecentlyUnlocked(&other);
            other.locked = false;
        }
    }
    if (g_buildingManager) g_buildingManager->unlockForCompletedChallenges(completedCount);

    const bool wasActive = challenge == activeChallenge;
    int32_t reward = 0;
    if (wasActive) {
        const bool beatOpponent = challenge->usingOpponent && firstPlace;
        reward = beatOpponent ? challenge->rewardWithOpponent : challenge->reward;
        if (beatOpponent) AddTrophy("TROPHY_CHALLENGER");
    } else {
        reward = firstPlace ? challenge->reward : 0;
    }
    if (g_player) {
        g_player->AdjustMoney("onhand", static_cast<float>(reward), true);
        g_player->AdjustTrait("happiness", 10.0f, true);
    }
    // A challenge finished second stays the active one.
    if (wasActive && firstPlace && activeChallenge == challenge) {
        challenge->active = false;
        activeChallenge = nullptr;
        activeChallengeID.clear();
    }

    if (!questCompleted) return;
    if (g_player)
        g_player->AddHistoryFormatted(kQuestHistoryType, "HISTORY_QUEST_COMPLETED", quest->templateName,
                                      quest->name, "", "");
    if (g_player && g_player->lowWage) AddTrophy("TROPHY_WAGE_WAR");
    AddTrophy("TROPHY_QUEST_COMPLETE");
    AddTrophy("TROPHY_PEOPLES_CHAMPION");
    EventHandler::TriggerEvents(new EEventQuest("EVENT_QUEST_COMPLETE", quest));
}

void OrvantaManager::addRecentlyUnlocked(Challenge *challenge) {
    if (!challenge) return;
    for (Challenge *recent : recentlyUnlocked)
        if (recent == challenge) return;
    recentlyUnlocked.push_back(challenge);
}

// [SECTION] Queries

Challenge *OrvantaManager::getChallenge(const std::string &id) {
    for (const auto &quest : quests)
        for (const auto &challenge : quest->challenges)
            if (challenge->id == id) return challenge.get();
    return nullptr;
}

Quest *OrvantaManager::getQuest(const std::string &id) {
    for (const auto &quest : quests)
        if (quest->id == id) return quest.get();
    return nullptr;
}

Challenge *OrvantaManager::getSuggestedChallenge() {
    for (const std::string &id : suggestionOrder) {
        Challenge *challenge = getChallenge(id);
        if (challenge && !challenge->locked && !challenge->isComplete()) return challenge;
    }
    return nullptr;
}

Challenge *OrvantaManager::getChallengeToShow() {
    if (activeChallenge && !activeChallenge->isComplete()) return activeChallenge;
    return getSuggestedChallenge();
}

bool OrvantaManager::areAllChallengesComplete() const {
    for (const auto &quest : quests)
        if (!quest->isComplete()) return false;
    return true;
}

int32_t OrvantaManager::getNumCompletedChallenges() const {
    int32_t count = 0;
    for (const auto &quest : quests)
        for (const auto &challenge : quest->challenges)
            if (challenge->isComplete()) ++count;
    return count;
}

int32_t OrvantaManager::getNumCompletedAtIndex(int32_t index) const {
    if (index < 0 || index >= kCountedPositions) return 0;
    int32_t count = 0;
    for (const auto &quest : quests) {
        if (quest->challenges.size() < static_cast<size_t>(kCountedPositions)) continue;
        if (quest->challenges[static_cast<size_t>(index)]->isComplete()) ++count;
    }
    return count;
}

std::span<const char *const> OrvantaManager::getChallengeDetailTypeTexts() {
    return kChallengeDetailTypes;
}

int32_t OrvantaManager::getChallengeDetailType(const std::string &typeText) {
    int32_t number = 0;
    for (const char *text : kChallengeDetailTypes) {
        ++number;
        if (typeText == text) return number;
    }
    return 0;
}
