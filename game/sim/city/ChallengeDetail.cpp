#include "game/sim/city/ChallengeDetail.h"

#include <cstdint>

#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/BuildingManager.h"
#include "game/sim/city/ICityManager.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/sim/city/ResearchManager.h"
#include "game/sim/city/TravelManager.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/Debug.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/SharedConstants.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/UtilsFormat.h"

namespace {


// The events each type hears, by type number; type 0 hears none.
const std::vector<const char *> kTypeListenedEvents[] = {
    {},
    {"EVENT_CHARACTER_MONEY_CHANGED"},
    {"EVENT_CHARACTER_MONEY_CHANGED"},
    {"EVENT_CHARACTER_TRAIT_CHANGED"},
    {"EVENT_COURSE_ENROLLED"},
    {"EVENT_COURSE_COMPLETED"},
    {"EVENT_JOB_HIRED"},
    {"EVENT_FAIRGROUND_RIDE_ATTENDED"},
    {"EVENT_BUY_OR_RENT"},
    {"EVENT_MADE_NEW_FRIEND"},
    {"EVENT_ACQUIRED_ITEM"},
    {"EVENT_CHARACTER_MONEY_CHANGED"},
    {"EVENT_KNOBEL_PRIZE"},
    {"EVENT_MAYOR"},
    {"EVENT_AT_BUILDING"},
    {"EVENT_AT_OCCUPIED_JAIL"},
    {"EVENT_WORKED_A_SHIFT"},
    {"EVENT_SAW_DETAILS_ON_JOB"},
    {"EVENT_COURSE_COMPLETED", "EVENT_JOB_LEVELUP", "EVENT_ACQUIRED_ITEM", "EVENT_CHARACTER_TRAIT_CHANGED"},
    {"EVENT_ACQUIRED_ITEM"},
    {"EVENT_COURSE_COMPLETED"},
    {"EVENT_ON_RESEARCH_COMPLETE"},
    {"EVENT_UNLOCKED_BUILDING"},
    {"EVENT_EARNED_SOME_INTEREST"},
    {"EVENT_TODAYS_STOCK_CHANGE"},
    {"EVENT_INOCULATION"},
    {"EVENT_JOB_LEVELUP"},
    {"EVENT_BAILED_OUT"},
    {"EVENT_FRIEND_CAN_BE_DATED"},
    {"EVENT_DATE"},
    {"EVENT_FRIEND_CAN_BE_MARRIED"},
    {"EVENT_MARRIED"},
    {"EVENT_DAYS_MARRIED"},
    {"EVENT_NEW_CHILD"},
    {"EVENT_ALL_HOME_UPGRADES_COMPLETED_YOURSELF"},
    {"EVENT_SAW_GAME_WIN"},
    {"EVENT_FAIRGROUND_RIDE_ATTENDED"},
    {"EVENT_CHAMPIONSHIP_WIN"},
    {"EVENT_TOOK_TRIP"},
};
constexpr int32_t kTypeCount = static_cast<int32_t>(sizeof kTypeListenedEvents / sizeof kTypeListenedEvents[0]);

// The id text an event carries: a character's detail or a plain text.
std::string EventID(EEvent *event) {
    if (auto *details = dynamic_cast<EEventCharacterDetails *>(event)) return details->detail;
    if (auto *text = dynamic_cast<EEventString *>(event)) return text->GetString();
    return "";
}

Datum *FindDatum(const std::string &recordID) {
    return g_database ? g_database->GetDatum(recordID) : nullptr;
}

const std::vector<Datum *> &RecordsOfType(int32_t recordType) {
    static const std::vector<Datum *> none;
    if (!g_database) return none;
    auto found = g_database->recordsByType.find(recordType);
    return found == g_database->recordsByType.end() ? none : found->second;
}

bool IsJobPaying15(Datum *record) {
    return record && record->type == DATUM_TYPE_JOB && record->money >= 15;
}

int32_t Truncated(float value) {
    return TessalyExtensions::TruncateToInt32(value);
}

} // namespace

// [SECTION] Construction

ChallengeDetail::ChallengeDetail(XMLData *element, const std::string &theChallengeID,
                                 const std::string &theQuestID) {
    initFresh(element);
    questID = theQuestID;
    challengeID = theChallengeID;
}

ChallengeDetail::~ChallengeDetail() {
    EventHandler::RemoveEventsRelatedTo(this);
}

void ChallengeDetail::initFresh(XMLData *element) {
    amountHave = 0;
    interestHave = 0.0f;
    complete = false;
    listening = false;
    // The optional attributes fall back to these when absent.
    details.clear();
    hint.clear();
    amountNeeded = 0;
    ReadSavedProperty(element, "weightPoints", weightPoints);
    ReadSavedProperty(element, "alwaysActive", alwaysActive);
    ReadSavedProperty(element, "description", description);
    ReadSavedProperty(element, "id", id);
    ReadSavedProperty(element, "npcDaysToComplete", npcDaysToComplete);
    ReadSavedProperty(element, "details", details);
    ReadSavedProperty(element, "hint", hint);
    ReadSavedProperty(element, "amountNeeded", amountNeeded);
    std::string typeText;
    ReadSavedProperty(element, "type", typeText);
    type = OrvantaManager::getChallengeDetailType(typeText);
    if (type == 0)
        DebugPrint(
            kChannelError,
            "ChallengeDetail::initFresh read a challenge detail of an unrecognized type. string was: %s",
            typeText.c_str());
}

// [SECTION] Starting and completing

void ChallengeDetail::start() {
    if (complete || listening) return;
    listening = true;
    checkCurrentState();
    if (!complete) startListening();
}

void ChallengeDetail::startListening() {
    if (type <= 0 || type >= kTypeCount) return;
    // Gains count from here on.
    if (type == 2 && g_player) earnedSeen = g_player->moneyEarnedTotal;
    for (const char *name : kTypeListenedEvents[type])
        EventHandler::appendMemberCallback(name, this, &ChallengeDetail::onEvent);
}

void ChallengeDetail::markComplete() {
    if (complete) return;
    complete = true;
    listening = false;
    EventHandler::TriggerEvents(new EEventDetail("EVENT_CHALLENGE_DETAIL_COMPLETE", this));
    EventHandler::RemoveEventsRelatedTo(this);
}

void ChallengeDetail::markCompleteSilently() {
    complete = true;
    listening = false;
    EventHandler::RemoveEventsRelatedTo(this);
}

void ChallengeDetail::checkCurrentState() {
    if (complete) return;
    if (isMetNow(true)) markComplete();
}

bool ChallengeDetail::isMetNow(bool mayDraw) {
    Player *player = g_player;
    if (!player) return false;
    bool done = false;
    switch (type) {
    case 1:
        done = Truncated(player->GetMoney("total")) >= amountNeeded;
        break;
    case 3:
        done = player->GetTrait(details) >= static_cast<float>(amountNeeded);
        break;
    case 4:
        done = player->HasStartedCourse(details);
        break;
    case 5:
        done = player->HasCompletedCourse(details);
        break;
    case 6:
        done = player->GetJobID() == details;
        break;
    case 8:
        done = player->GetHome() == details;
        break;
    case 9:
        done = player->CountPhoneableFriends() >= amountNeeded;
        break;
    case 10:
        done = itemRuleMet();
        break;
    case 11:
        done = Truncated(player->GetMoney("inbank")) >= amountNeeded;
        break;
    case 18:
        done = qualificationRuleMet();
        break;
    case 20: {
        // Courses finished before the challenge was taken count: no later
        // completion event would come to finish it.
        int32_t completed = 0;
        int32_t total = 0;
        countGroupCourses(completed, total);
        done = total >= 0 && completed == total;
        break;
    }
    case 21:
        done = g_researchManager && g_researchManager->countLocalCandidates("PLAYER") >= 1;
        break;
    case 22:
        done = g_buildingManager && !g_buildingManager->isLocked(details);
        break;
    case 26:
        done = player->HasMasteredJob(details);
        break;
    case 28:
    case 30:
        if (player->married) {
            done = true;
        } else if (!mayDraw) {
            // Drawing a friend here would move the game's random sequence.
            done = false;
        } else if (NPC *friendNPC = player->PickRandomPhoneFriend()) {
            done = type == 28 ? friendNPC->CanDate() : friendNPC->CanMarry();
        }
        break;
    case 32:
        done = player->married && player->daysSinceMarriage >= amountNeeded;
        break;
    case 33:
        done = player->GetKidCount() >= amountNeeded;
        break;
    default:
        break;
    }
    return done;
}

// [SECTION] Events

void ChallengeDetail::onEvent(EEvent *event) {
    Player *player = g_player;
    if (!player || complete || !event) return;
    const std::string eventID = EventID(event);
    bool done = false;
    switch (type) {
    case 1:
        amountHave = Truncated(player->GetMoney("total"));
        done = amountHave >= amountNeeded;
        break;
    case 2:
        addEarnedGrowth();
        done = amountHave >= amountNeeded;
        break;
    case 3:
        if (eventID == details) {
            amountHave = Truncated(player->GetTrait(details));
            done = amountHave >= amountNeeded;
        }
        break;
    case 4:
    case 5:
        done = eventID == details || matchesGroup(eventID);
        break;
    case 6:
        done = jobRuleMet(eventID);
        break;
    case 7:
        if (eventID == details || details.empty()) {
            amountHave = player->GetRideExperienceCount();
            done = amountHave >= amountNeeded;
        }
        break;
    case 8:
        done = eventID == details;
        break;
    case 9:
        amountHave = player->CountPhoneableFriends();
        done = amountHave >= amountNeeded;
        break;
    case 10:
        amountHave = player->GetItemCount(details);
        done = matchesGroup(eventID) || (player->HasItem(details) && amountHave >= amountNeeded);
        break;
    case 11:
        amountHave = Truncated(player->GetMoney("inbank"));
        done = amountHave >= amountNeeded;
        break;
    case 14:
        done = buildingRuleMet();
        break;
    case 18:
        done = qualificationRuleMet();
        break;
    case 19:
        amountHave = itemWorth();
        done = amountHave >= amountNeeded;
        break;
    case 20: {
        int32_t completed = 0;
        int32_t total = 0;
        countGroupCourses(completed, total);
        done = total >= 0 && completed == total;
        break;
    }
    case 22:
        done = g_buildingManager && !g_buildingManager->isLocked(details);
        break;
    case 23:
        if (auto *number = dynamic_cast<EEventFloat *>(event)) {
            interestHave += number->GetFloat();
            amountHave = Truncated(interestHave);
            done = amountHave >= amountNeeded;
        }
        break;
    case 24:
        if (auto *number = dynamic_cast<EEventInt *>(event)) {
            amountHave = number->GetInt();
            done = amountHave >= amountNeeded;
        }
        break;
    case 26:
        done = eventID == details;
        break;
    case 32:
        amountHave = player->married ? player->daysSinceMarriage : 0;
        done = amountHave >= amountNeeded;
        break;
    case 33:
        amountHave = player->GetKidCount();
        done = amountHave >= amountNeeded;
        break;
    case 36:
        done =
            player->GetRideExperienceCount() == static_cast<int32_t>(RecordsOfType(DATUM_TYPE_RIDE).size());
        break;
    case 38:
        done =
            g_travelManager && static_cast<int32_t>(player->tripExperiences.size()) == g_travelManager->Total;
        break;
    case 12:
    case 13:
    case 15:
    case 16:
    case 17:
    case 21:
    case 25:
    case 27:
    case 28:
    case 29:
    case 30:
    case 31:
    case 34:
    case 35:
    case 37:
        done = true;
        break;
    default:
        break;
    }
    if (done) markComplete();
}

void ChallengeDetail::addEarnedGrowth() {
    const int32_t earned = g_player->moneyEarnedTotal;
    if (earned > earnedSeen) {
        const int64_t sum = static_cast<int64_t>(amountHave) + (static_cast<int64_t>(earned) - earnedSeen);
        amountHave = TessalyExtensions::ClampToInt32(sum);
    }
    earnedSeen = earned;
}

// [SECTION] Rules

bool ChallengeDetail::matchesGroup(const std::string &recordID) {
    auto *group = dynamic_cast<DatumExpression *>(FindDatum(details));
    if (!group) return false;
    if (group->type == DATUM_TYPE_ANYITEM) {
        const std::string wanted = TessalyExtensions::ToUpper(recordID);
        for (const std::string &term : group->terms)
            if (!term.empty() && TessalyExtensions::ToUpper(term) == wanted) return true;
        return false;
    }
    if (group->type == DATUM_TYPE_ANYTYPE) {
        Datum *record = FindDatum(recordID);
        if (!record) return false;
        for (const std::string &term : group->terms)
            if (Database::TypeFromKeyword(term) == record->type) return true;
    }
    return false;
}

bool ChallengeDetail::jobRuleMet(const std::string &jobID) {
    if (details == "ANYTYPE_JOB_15") return IsJobPaying15(FindDatum(jobID));
    if (details == "ANYTYPE_JOB") {
        Datum *record = FindDatum(jobID);
        return record && record->type == DATUM_TYPE_JOB;
    }
    return jobID == details;
}

bool ChallengeDetail::itemRuleMet() {
    Datum *record = FindDatum(details);
    if (!record) return false;
    auto ownsEnough = [this](const std::string &itemID) {
        return g_player->HasItem(itemID) && g_player->GetItemCount(itemID) >= amountNeeded;
    };
    if (record->type == DATUM_TYPE_ITEM) {
        amountHave = g_player->GetItemCount(details);
        return ownsEnough(details);
    }
    if (record->type == DATUM_TYPE_ANYITEM) {
        for (const std::string &term : static_cast<DatumExpression *>(record)->terms)
            if (ownsEnough(term)) return true;
    }
    return false;
}

bool ChallengeDetail::buildingRuleMet() {
    const std::string here = TessalyExtensions::ToLower(g_player->GetCurrentBuildingID());
    if (TessalyExtensions::ToLower(details) == here) return true;
    if (details != "YOUR_JOB") return false;
    // Without a job there is no job building to stand in.
    const std::string jobID = g_player->GetJobID();
    const std::string jobBuilding = TessalyExtensions::ToLower(g_player->GetJobBuildingID());
    return !jobID.empty() && jobID != "JOB_NONE" && !jobBuilding.empty() && here == jobBuilding;
}

bool ChallengeDetail::qualificationRuleMet() {
    if (details == "ANYTYPE_JOB_15") {
        for (Datum *job : RecordsOfType(DATUM_TYPE_JOB))
            if (IsJobPaying15(job) && g_player->QualifiesFor(job->GetID())) return true;
        return false;
    }
    return g_player->QualifiesFor(details);
}

void ChallengeDetail::countGroupCourses(int32_t &completed, int32_t &total) {
    completed = 0;
    total = -1;
    auto *group = dynamic_cast<DatumExpression *>(FindDatum(details));
    if (!group || !g_player) return;
    total = 0;
    for (const std::string &keyword : group->terms) {
        const int32_t recordType = Database::TypeFromKeyword(keyword);
        if (recordType == 0) continue;
        for (Datum *course : RecordsOfType(recordType)) {
            ++total;
            if (g_player->GetCourseProgress(course->GetID()) >= 1.0f) ++completed;
        }
    }
}

int32_t ChallengeDetail::itemWorth() {
    // Costs are negative money changes: the worth is what was paid.
    int64_t worth = 0;
    const std::string vehicleID = g_player->GetVehicle().id;
    if (!vehicleID.empty())
        if (Datum *vehicle = FindDatum(vehicleID)) worth -= vehicle->money;
    for (const auto &[itemID, copies] : g_player->itemsByID)
        if (Datum *item = FindDatum(itemID)) worth -= static_cast<int64_t>(copies.size()) * item->money;
    return TessalyExtensions::ClampToInt32(worth);
}

// [SECTION] Progress and description

float ChallengeDetail::fractionOf(float have) const {
    return amountNeeded == 0 ? 0.0f : have / static_cast<float>(amountNeeded);
}

float ChallengeDetail::getProgress() {
    if (complete) return 1.0f;
    Player *player = g_player;
    switch (type) {
    // The goals the player already stands part way to are read from the
    // player as they are now: the count kept from the events starts only
    // with the first event after the challenge was taken, and the morning
    // card would show none of what the player had before.
    case 1:
        return player ? fractionOf(static_cast<float>(Truncated(player->GetMoney("total")))) : 0.0f;
    case 9:
        return player ? fractionOf(static_cast<float>(player->CountPhoneableFriends())) : 0.0f;
    case 11:
        return player ? fractionOf(static_cast<float>(Truncated(player->GetMoney("inbank")))) : 0.0f;
    case 33:
        return player ? fractionOf(static_cast<float>(player->GetKidCount())) : 0.0f;
    // The gains since it was taken, the rides of the one named (or any)
    // and the worth paid: what the events counted, in shares of the goal.
    case 2:
    case 7:
    case 10:
    case 19:
        return fractionOf(static_cast<float>(amountHave));
    case 3:
        return player ? fractionOf(player->GetTrait(details)) : 0.0f;
    case 5:
        return player ? player->GetCourseProgress(details) : 0.0f;
    case 20: {
        int32_t completed = 0;
        int32_t total = 0;
        countGroupCourses(completed, total);
        return total > 0 ? static_cast<float>(completed) / static_cast<float>(total) : 0.0f;
    }
    default:
        return 0.0f;
    }
}

float ChallengeDetail::getProgressAfterInterest(float nightsInterest) {
    Player *player = g_player;
    if (complete || !player || !(nightsInterest > 0.0f)) return getProgress();
    // Summed as the bank adds it, so that a share read as whole here is
    // one the night completes.
    const float bank = player->GetMoney("inbank") + nightsInterest;
    switch (type) {
    case 1:
        return fractionOf(static_cast<float>(
            Truncated(static_cast<float>(static_cast<double>(bank) + player->GetMoney("onhand")))));
    case 11:
        return fractionOf(static_cast<float>(Truncated(bank)));
    case 23:
        // Interest counts only once the detail listens for it: tonight's
        // is no share of a challenge not taken yet.
        if (!listening) return getProgress();
        return fractionOf(static_cast<float>(Truncated(interestHave + nightsInterest)));
    default:
        return getProgress();
    }
}

std::vector<std::string> ChallengeDetail::getDescriptionValues() {
    if (details.empty()) return {FormatWithThousandsSeparator(amountNeeded)};
    // Only the types that name a record look it up: a trait's name is no
    // record id, and a lookup of it would count as a failed one.
    switch (type) {
    case 4:
    case 5:
        if (Datum *record = FindDatum(details)) return {record->GetName()};
        return {};
    case 3:
        return {std::to_string(amountNeeded), details};
    case 1:
    case 2:
        return {FormatWithThousandsSeparator(amountNeeded)};
    case 12:
    case 13:
        return {};
    default: {
        std::vector<std::string> values;
        if (Datum *record = FindDatum(details)) values.push_back(record->GetName());
        values.push_back(std::to_string(amountNeeded));
        return values;
    }
    }
}
