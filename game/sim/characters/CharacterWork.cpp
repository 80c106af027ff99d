// Character work: the shift with its wage, bonuses, expert rewards and
// garnishing of overdue rent; taking a job; the job queries.
#include <algorithm>
#include <cmath>

#include "game/sim/characters/Character.h"
#include "game/sim/characters/CityServices.h"
#include "game/sim/characters/ScreenListener.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/Debug.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/Notification.h"
#include "game/framework/SharedConstants.h"
#include "game/framework/TessalyExtensions.h"

namespace {
constexpr int32_t kHistoryJobHired = 4;
constexpr int32_t kHistoryJobRehired = 5;
constexpr int32_t kHistoryJobExpert = 6;
constexpr int32_t kAlertJobExpert = 1001;
constexpr float kLevelRaise = 0.1f;
constexpr float kScoreShare = 0.1f;
constexpr double kGarnishShare = 0.5;
} // namespace

void Character::Work() {
    if (!HasJob()) return;
    // The record and its id are held for the whole shift: listeners of the
    // trait and money events run inside it.
    Datum *job = currentJob;
    const std::string jobID = job->id;
    if (jobs.find(jobID) == jobs.end()) {
        // A saved game can name a current job without its progress.
        Progress progress;
        if (auto *jobRecord = dynamic_cast<DatumJob *>(job)) progress.thresholds = jobRecord->thresholds;
        jobs[jobID] = progress;
    }

    const int32_t wageBefore = GetWage();
    const int32_t levelBefore = jobs[jobID].level;

    ApplyDatum(job, false);

    int32_t pay = GetWage();
    const int32_t expertBonus = pay - GetWageAtLevel(jobID, 0);
    const int32_t clothingBonus = GetClothingWageBonus();
    pay += clothingBonus;

    const bool toldAlready =
        toldBonusJob == jobID && toldExpertBonus == expertBonus && toldClothingBonus == clothingBonus;
    toldBonusJob = jobID;
    toldExpertBonus = expertBonus;
    toldClothingBonus = clothingBonus;
    if (!toldAlready) {
        if (clothingBonus > 0 && expertBonus > 0)
            Notification::Notify("NOTIFY_BONUS_EXPERT_AND_CLOTHING", expertBonus, clothingBonus, 0, true);
        else if (clothingBonus > 0)
            Notification::Notify("NOTIFY_BONUS_CLOTHING", clothingBonus, 0, 0, true);
        else if (expertBonus > 0)
            Notification::Notify("NOTIFY_BONUS_EXPERT", expertBonus, 0, 0, true);
    }

    jobs[jobID].Add(TessalyExtensions::TruncateToInt32(GetTrait("intelligence")));
    const Progress progress = jobs[jobID];
    DebugPrint(kChannelCharacter, "Character::Work(%s as %s)  Progress = %i @ level %i = %0.2f\n",
               name.c_str(), jobID.c_str(), progress.current, progress.level,
               static_cast<double>(progress.GetFraction()));

    if (isPlayer && CityServices::Get().TutorialShown("CHALLENGE_COMPLETE_4")) {
        const float fraction = progress.GetFraction();
        if (overdueRentAmount > 0)
            ScreenListener::TriggerTutorial("RENT_OVERDUE");
        else if (progress.IsComplete())
            ScreenListener::TriggerTutorial("JOB_EXPERT_2");
        else if (fraction <= 0.05f)
            ScreenListener::TriggerTutorial("JOB_DIFFICULT");
        else if (fraction >= 0.5f)
            ScreenListener::TriggerTutorial("JOB_EXPERT_1");
    }

    score += std::max(1, TessalyExtensions::TruncateToInt32(static_cast<float>(job->money) * kScoreShare));

    if (progress.level > levelBefore) {
        DebugPrint(kChannelCharacter,
                   "Character::Work(%s as %s)     Job Level Increase to %i (%i sessions)\n", name.c_str(),
                   jobID.c_str(), progress.level, progress.turns);
        EventHandler::TriggerEvents(
            new EEventCharacterDetails("EVENT_JOB_LEVELUP", this, jobID, progress.level));
        if (progress.level == 1) {
            if (isPlayer) {
                Notification::Notify("NOTIFY_JOB_EXPERT", true);
                AlertRecord alert(kAlertJobExpert, job->GetName(),
                                  TessalyExtensions::FormatNumber(GetWage() - wageBefore, false), "");
                EventHandler::TriggerEvents(new EEventAlert("EVENT_ALERT_ADDED", alert));
                CheckNewJobs();
                if (!progress.thresholds.empty()) score += progress.thresholds.front();
                if (jobID == "JOB_HEDGE_FUND_MANAGER")
                    EventHandler::TriggerEvents(
                        new EEventTrophy("EVENT_TROPHY_ADD", "TROPHY_CAREER_ORIENTED", 1));
            }
            AddHistoryFormatted(kHistoryJobExpert, "HISTORY_JOB_EXPERT", job->GetName(), "", "", "");
        }
    }

    if (overdueRentAmount > 0) {
        const int32_t share = TessalyExtensions::TruncateToInt32(static_cast<double>(pay) * kGarnishShare);
        const int32_t garnish = std::min(overdueRentAmount, share);
        overdueRentAmount -= garnish;
        pay -= garnish;
        if (overdueRentAmount == 0) ClearOverdueRent();
        if (isPlayer) Notification::Notify("NOTIFY_WAGE_GARNISH", garnish, 0, 0, false);
    }

    AdjustMoney("onhand", static_cast<float>(pay), true);
    EventHandler::TriggerEvents(new EEvent("EVENT_WORKED_A_SHIFT"));
}

bool Character::HasJob() const {
    return currentJob && currentJob->id != kNoJob;
}

std::string Character::GetJobID() const {
    return currentJob ? currentJob->id : std::string();
}

std::string Character::GetJobName() const {
    return currentJob ? currentJob->GetName() : std::string();
}

std::string Character::GetJobBuildingID() const {
    auto *job = dynamic_cast<DatumJob *>(currentJob);
    return job ? job->GetBuildingID() : std::string();
}

int32_t Character::GetWage() {
    return currentJob ? GetWageInJob(currentJob->id) : 0;
}

int32_t Character::GetWageInJob(const std::string &jobID) {
    auto found = jobs.find(jobID);
    return GetWageAtLevel(jobID, found == jobs.end() ? 0 : found->second.level);
}

int32_t Character::GetWageAtLevel(const std::string &jobID, int32_t level) {
    Datum *job = database ? database->GetDatum(jobID) : nullptr;
    if (!job) return 0;
    // Single precision on purpose: pay 40 at level 3 gives 52 here and 53 in
    // double precision, and the wages shown in the game follow the former.
    const float pay = static_cast<float>(job->money);
    const float raise = std::ceil(static_cast<float>(level) * kLevelRaise * pay);
    return TessalyExtensions::TruncateToInt32(pay + raise);
}

int32_t Character::GetJobSessionsTotal(const std::string &requestedID) {
    std::string jobID = requestedID;
    if (jobID.empty()) {
        if (!currentJob) return 0;
        jobID = currentJob->id;
    }
    auto found = jobs.find(jobID);
    if (found == jobs.end() || found->second.thresholds.empty()) return 0;
    const float intelligence = GetTrait("intelligence");
    if (!(intelligence >= 1.0f)) return 0;
    const float threshold = static_cast<float>(found->second.thresholds.front());
    return TessalyExtensions::TruncateToInt32(std::ceil(threshold / intelligence));
}

int32_t Character::GetJobSessionsRemaining(const std::string &requestedID) {
    std::string jobID = requestedID;
    if (jobID.empty()) {
        if (!currentJob) return 0;
        jobID = currentJob->id;
    }
    const int32_t total = GetJobSessionsTotal(jobID);
    if (total <= 0) return 0;
    const int32_t done = TessalyExtensions::TruncateToInt32(static_cast<float>(total) * jobs[jobID].GetFraction());
    return total - done;
}

void Character::SetJob(Datum *job) {
    if (!job) return;
    currentJob = job;

    const std::string jobID = job->id;
    std::string buildingID;
    std::string buildingName;
    auto *jobRecord = dynamic_cast<DatumJob *>(job);
    if (jobID != kNoJob && jobRecord && database) {
        // A job whose building has no record keeps both texts empty.
        if (Datum *building = database->GetDatum(jobRecord->GetBuildingID())) {
            buildingID = building->id;
            buildingName = building->GetName();
        }
    }

    EventHandler::TriggerEvents(new EEventCharacterDetails("EVENT_JOB_HIRED", this, jobID, 1));

    if (jobs.find(jobID) == jobs.end()) {
        Progress progress;
        if (jobRecord) progress.thresholds = jobRecord->thresholds;
        jobs[jobID] = progress;
        if (jobID != kNoJob)
            AddHistoryFormatted(kHistoryJobHired, "HISTORY_JOB_HIRED", job->GetName(), buildingName,
                                buildingID, "PROPRIETOR_" + buildingID);
    } else if (jobID != kNoJob) {
        AddHistoryFormatted(kHistoryJobRehired, "HISTORY_JOB_REHIRED", job->GetName(), buildingName,
                            buildingID, "PROPRIETOR_" + buildingID);
    }
}

float Character::GetJobProgress(const std::string &theId) {
    std::string jobID = theId;
    if (jobID.empty()) {
        if (!currentJob) return 0.0f;
        jobID = currentJob->id;
    }
    auto found = jobs.find(jobID);
    return found == jobs.end() ? 0.0f : found->second.GetFraction();
}

bool Character::HasMasteredJob(const std::string &theId) {
    return GetJobProgress(theId) >= 1.0f;
}
