// Character work: taking a job and the job queries that the qualification
// rules read. The shift itself, wages, sessions and the expert rewards come
// with the rest of the work rules.
#include "game/characters/Character.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"

namespace {
constexpr const char *kNoJob = "JOB_NONE";
constexpr int32_t kHistoryJobHired = 4;
constexpr int32_t kHistoryJobRehired = 5;
} // namespace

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
