#include "game/sim/city/Challenge.h"

#include "game/sim/characters/Character.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/BankManager.h"
#include "game/sim/city/ChallengeDetail.h"
#include "game/sim/city/ICityManager.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/sim/city/Tutorial.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"

namespace {

constexpr int32_t kCompletionScore = 3250;
// The type of the total-money detail, which keeps a challenge open only in
// the two finance challenges.
constexpr int32_t kTotalMoneyType = 1;

// A list of ids separated by ","; one space or nothing gives no ids.
std::vector<std::string> IDList(XMLData *element, const char *key) {
    std::string text;
    ReadSavedProperty(element, key, text);
    if (text.empty() || text == " ") return {};
    return TessalyExtensions::Split(text, ",");
}

// The leading decimal number of the text, 0 when there is none.
int32_t LeadingNumber(XMLData *element, const char *key) {
    int32_t number = 0;
    ReadSavedProperty(element, key, number);
    return number;
}

// The element's children of that name, gathered first so that nothing
// below depends on the element's shared child cursor.
std::vector<XMLData *> ChildrenNamed(XMLData *element, const char *childName) {
    std::vector<XMLData *> children;
    if (!element) return children;
    for (XMLData *child = element->GetChild(childName); child; child = element->NextChildNamed(childName))
        children.push_back(child);
    return children;
}

} // namespace

// [SECTION] Construction

Challenge::Challenge(XMLData *element, const std::string &theQuestID) : questID(theQuestID) {
    loadTemplate(element);
}

Challenge::~Challenge() {
    EventHandler::RemoveEventsRelatedTo(this);
    details.clear();
    completedDetails.clear();
}

void Challenge::loadTemplate(XMLData *element) {
    result = kRunning;
    locked = true;
    unlockAnimationDone = false;
    finishedAnimationDone = false;
    usingOpponent = true;
    saidNoChallenger = false;
    active = false;
    daysSinceStarted = 0;
    completedDetails.clear();

    ReadSavedProperty(element, "reward", reward);
    ReadSavedProperty(element, "rewardWithOpponent", rewardWithOpponent);
    ReadSavedProperty(element, "unlockWithBuilding", unlockWithBuilding);
    ReadSavedProperty(element, "name", name);
    ReadSavedProperty(element, "description", description);
    ReadSavedProperty(element, "help", help);
    ReadSavedProperty(element, "id", id);
    ReadSavedProperty(element, "isOrvanta", isOrvanta);
    ReadSavedProperty(element, "pauseMS", pauseMS);
    std::string opponentID;
    ReadSavedProperty(element, "opponentID", opponentID);
    opponent = opponentID == "NONE" ? nullptr : Character::Find(opponentID);
    unlocks = IDList(element, "unlocks");
    alsoCompletes = IDList(element, "alsoCompletes");
    unlockAfterChallenges = LeadingNumber(element, "unlockAfterChallenges");

    opponentDays = 0;
    for (XMLData *child : ChildrenNamed(element, "challenge_detail")) {
        details.push_back(std::make_unique<ChallengeDetail>(child, id, questID));
        opponentDays = TessalyExtensions::ClampToInt32(static_cast<int64_t>(opponentDays) +
                                                       details.back()->npcDaysToComplete);
    }

    EventHandler::appendMemberCallback("EVENT_CHALLENGE_DETAIL_COMPLETE", this, &Challenge::onDetailComplete);
    EventHandler::appendMemberCallback("EVENT_UNLOCKED_BUILDING", this, &Challenge::onBuildingUnlocked);
}

// [SECTION] Queries

int32_t Challenge::getKind() const {
    if (isOrvanta) return 2;
    return id.find("_1") != std::string::npos ? 1 : 0;
}

float Challenge::getProgress() {
    return progressWith(0.0f);
}

float Challenge::getProgressAfterNight() {
    return progressWith(g_bankManager && g_player ? g_bankManager->nightsInterest(*g_player) : 0.0f);
}

float Challenge::progressWith(float nightsInterest) {
    float weight = 0.0f;
    float progress = 0.0f;
    for (const auto &detail : details) {
        weight += detail->weightPoints;
        progress += detail->getProgressAfterInterest(nightsInterest) * detail->weightPoints;
    }
    if (details.empty() || weight == 0.0f) return 1.0f;
    return progress / weight;
}

int32_t Challenge::getOpponentDetailIndex(bool plusOne) const {
    float weight = 0.0f;
    for (const auto &detail : details)
        weight += detail->weightPoints;
    // Added as floats: a saved day count may be the largest int.
    float x =
        (static_cast<float>(daysSinceStarted) + (plusOne ? 1.0f : 0.0f)) / static_cast<float>(opponentDays);
    x = x * weight;
    int32_t count = 0;
    for (const auto &detail : details) {
        if (detail->weightPoints > x) break;
        x -= detail->weightPoints;
        ++count;
    }
    return count;
}

// [SECTION] The race and completion

void Challenge::fireSetActive() {
    EventHandler::TriggerEvents(new EEventString("EVENT_SET_ACTIVE_CHALLENGE_TO", id));
}

void Challenge::advanceDay() {
    if (daysSinceStarted < INT32_MAX) ++daysSinceStarted;
    if (daysSinceStarted >= opponentDays && usingOpponent && opponent && result == kRunning) {
        finish(false);
        EventHandler::TriggerEvents(new EEventChallenge("EVENT_CHALLENGE_LOSS", this));
    }
}

void Challenge::finish(bool playerFinished) {
    locked = false;
    if (result == kRunning) {
        result = playerFinished ? kFinishedFirst : kOpponentWon;
    } else if (result == kOpponentWon && playerFinished) {
        result = kFinishedSecond;
        usingOpponent = false;
        saidNoChallenger = true;
    }
    if (result == kOpponentWon) return;
    for (const auto &detail : details)
        if (!detail->complete) detail->markCompleteSilently();
}

void Challenge::complete() {
    finish(true);
    // The manager pays inside this delivery; the payment may complete other
    // challenges before it returns.
    EventHandler::TriggerEvents(new EEventChallenge("EVENT_CHALLENGE_COMPLETE", this));
    if (g_player)
        g_player->score =
            TessalyExtensions::ClampToInt32(static_cast<int64_t>(g_player->score) + kCompletionScore);
    if (!g_orvantaManager) return;
    // The id lists are template data that no handler changes; the walks go
    // by index all the same, since every step below raises events.
    for (size_t i = 0; i < unlocks.size(); ++i) {
        Challenge *target = g_orvantaManager->getChallenge(unlocks[i]);
        if (target) target->unlockAsRecent();
    }
    for (size_t i = 0; i < alsoCompletes.size(); ++i) {
        Challenge *target = g_orvantaManager->getChallenge(alsoCompletes[i]);
        if (!target || target->isComplete()) continue;
        target->complete();
        target->finishedAnimationDone = true;
    }
}

void Challenge::unlockAsRecent() {
    if (!locked) return;
    locked = false;
    if (g_orvantaManager) g_orvantaManager->addRecentlyUnlocked(this);
}

// [SECTION] Listeners

void Challenge::onDetailComplete(EEvent *event) {
    auto *detailEvent = dynamic_cast<EEventDetail *>(event);
    if (!detailEvent || !detailEvent->detail) return;
    ChallengeDetail *done = detailEvent->detail;
    if (done->challengeID != id) return;
    completedDetails.push_back(done->getID());
    if (isComplete()) return;

    const bool moneyKeepsOpen = id == "CHALLENGE_FINANCE_1" || id == "CHALLENGE_FINANCE_2";
    bool pending = false;
    for (const auto &detail : details) {
        if (detail->complete || !detail->listening) continue;
        if (detail->type == kTotalMoneyType && !moneyKeepsOpen) continue;
        pending = true;
        break;
    }
    if (!pending) {
        complete();
    } else if (active && !Tutorial::isAlertBarTipPending()) {
        EventHandler::TriggerEvents(new EEvent("EVENT_CHALLENGE_UPDATE_FLYAWAY"));
    }
}

void Challenge::onBuildingUnlocked(EEvent *event) {
    auto *text = dynamic_cast<EEventString *>(event);
    // A challenge without a building is not unlocked by an event that names
    // none.
    if (!text || unlockWithBuilding.empty() || text->GetString() != unlockWithBuilding) return;
    unlockAsRecent();
}

// [SECTION] Saved state

void Challenge::saveState(XMLData *element) {
    WriteSavedFields(element, *this);
}

void Challenge::loadState(XMLData *element) {
    if (!element) return;
    ReadSavedFields(element, *this);
    if (active) fireSetActive();
}

void Challenge::saveDetails(XMLData *element) const {
    for (const auto &detail : details) {
        XMLData *child = element->AddChild("ChallengeDetail");
        child->SetPropertyString("id", detail->id);
        child->SetPropertyInt("amountHave", detail->amountHave);
        if (detail->type == ChallengeDetail::kTypeMoneyInterest)
            child->SetPropertyFloat("interestHave", detail->interestHave);
        child->SetPropertyBool("complete", detail->complete);
    }
    XMLData::AddStringVector(element, completedDetails);
}

void Challenge::loadDetails(XMLData *element) {
    for (const auto &detail : details) {
        XMLData *saved = element->GetChildWithProperty("ChallengeDetail", "id", detail->id.c_str());
        if (!saved) continue;
        ReadSavedProperty(saved, "amountHave", detail->amountHave);
        // A save from before the interest was summed has its whole part.
        detail->interestHave = static_cast<float>(detail->amountHave);
        ReadSavedProperty(saved, "interestHave", detail->interestHave);
        bool savedComplete = false;
        ReadSavedProperty(saved, "complete", savedComplete);
        if (savedComplete) detail->markCompleteSilently();
    }
    completedDetails.clear();
    for (XMLData *entry : ChildrenNamed(element, "VECTOR"))
        completedDetails.push_back(entry->GetValue());
}
