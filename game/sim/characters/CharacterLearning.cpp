// Character learning: one lesson of a course with enrolment, experience by
// intelligence and the completion rewards, and the course queries.
#include <cmath>
#include <memory>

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
#include "game/framework/StringTable.h"
#include "game/framework/TessalyExtensions.h"

namespace {
constexpr int32_t kHistoryClass = 7;
// The doctorate: a degree, and the step to the prize.
constexpr const char *kDoctorate = "UNIV_PH.D";

bool IsDegree(const std::string &courseID) {
    return courseID == "UNIV_SCIENCE_DEGREE" || courseID == "UNIV_ARTS_DEGREE" ||
           courseID == "UNIV_BUSINESS_DEGREE" || courseID == "UNIV_MASTER" ||
           courseID == "UNIV_MEDICAL_SCHOOL" || courseID == kDoctorate;
}

// The first positive bonus of the course as its localised line, or "".
std::string BonusText(const DatumCourse &course) {
    const struct {
        int32_t value;
        const char *textID;
    } bonuses[] = {{course.intelligence, "NOTIFY_BONUS_INTELLIGENCE"},
                   {course.charisma, "NOTIFY_BONUS_CHARM"},
                   {course.practicality, "NOTIFY_BONUS_PRACTICALITY"},
                   {course.energyMaxBonus, "NOTIFY_BONUS_ENERGYMAX"}};
    // Every trait the course raises is named: a player told of one gain
    // only would not know of the others.
    std::string text;
    for (const auto &bonus : bonuses) {
        if (bonus.value <= 0) continue;
        if (!text.empty()) text += ' ';
        text += FontSystem::GetString(bonus.textID, {TessalyExtensions::FormatNumber(bonus.value, false)});
    }
    return text;
}
} // namespace

void Character::Learn(const std::string &courseID) {
    auto *course = dynamic_cast<DatumCourse *>(database ? database->GetDatum(courseID) : nullptr);
    if (!course) return;
    // A school without its record is shown without a name.
    Datum *school = database->GetDatum(database->GetCategoryOfDatum(courseID));
    const std::string schoolName = school ? school->GetName() : std::string();
    const std::string courseName = course->GetName();

    AdjustTrait("energy", static_cast<float>(course->energy), true);

    if (courses.find(courseID) == courses.end()) {
        courses[courseID] = Progress(course->amount);
        EventHandler::TriggerEvents(new EEventCharacterDetails("EVENT_COURSE_ENROLLED", this, courseID, 1));
        if (isPlayer) Notification::Notify("NOTIFY_CLASS_ENROLLED", true);
        EventHandler::TriggerEvents(new EEventDatum("EVENT_INVEST_ADJUST_BY_DATUM", course));
        if (isPlayer) CheckAlmostFreeTrophy(course);
        AddHistoryFormatted(kHistoryClass, "HISTORY_CLASS_ENROLLED", courseName, schoolName, "", "");
    }

    const bool wasComplete = courses[courseID].IsComplete();
    courses[courseID].Add(TessalyExtensions::TruncateToInt32(GetTrait("intelligence")));
    const Progress progress = courses[courseID];
    DebugPrint(kChannelCharacter, "Character::Learn(%s, %s)  Progress = %i/%i = %0.2f\n", name.c_str(),
               courseID.c_str(), progress.current, course->amount,
               static_cast<double>(progress.GetFraction()));

    bool isDegree = false;
    if (!wasComplete && progress.IsComplete()) {
        isDegree = IsDegree(courseID);
        if (!isDegree)
            EventHandler::TriggerEvents(
                new EEventCharacterDetails("EVENT_COURSE_COMPLETED", this, courseID, 1));
        if (isPlayer) {
            AdjustTrait("happiness", static_cast<float>(course->happiness), true);
            Notification::Notify("NOTIFY_CLASS_COMPLETED", true, BonusText(*course), "", "");
            if (!progress.thresholds.empty()) score += progress.thresholds.front();
            if (course->type == DATUM_TYPE_GYM) {
                EventHandler::TriggerEvents(new EEventTrophy("EVENT_TROPHY_ADD", "TROPHY_PUMPITUDE", 1));
            } else if (course->type == DATUM_TYPE_COLLEGE) {
                ScreenListener::TriggerTutorial("COLLEGE_COMPLETE");
                CityServices::Get().UnlockBuilding("bldg_university");
            } else if (course->type == DATUM_TYPE_UNIV && courseID == kDoctorate) {
                ScreenListener::TriggerTutorial("KNOBEL_PRIZE_1");
            }
        }
        AdjustTrait("intelligence", static_cast<float>(course->intelligence), true);
        AdjustTrait("charisma", static_cast<float>(course->charisma), true);
        AdjustTrait("practicality", static_cast<float>(course->practicality), true);
        AdjustTrait("energymax", static_cast<float>(course->energyMaxBonus), true);
        AddHistoryFormatted(kHistoryClass, "HISTORY_CLASS_COMPLETED", courseName, schoolName, "", "");
        DebugPrint(kChannelCharacter,
                   "Character::Learn(%s, %s)     Course Completed (%i sessions)     INT: %f   PRAC: %f   "
                   "CHARM: %f\n",
                   name.c_str(), courseID.c_str(), progress.turns,
                   static_cast<double>(GetTrait("intelligence")),
                   static_cast<double>(GetTrait("practicality")), static_cast<double>(GetTrait("charisma")));
    }

    EventHandler::TriggerEvents(
        new EEventStringFloat("EVENT_COURSE_PROGRESS", courseID, GetCourseProgress(courseID)));
    if (isDegree) ScreenListener::PushGraduation(courseID);
}

float Character::GetCourseProgress(const std::string &theId) {
    auto found = courses.find(theId);
    return found == courses.end() ? 0.0f : found->second.GetFraction();
}

bool Character::HasStartedCourse(const std::string &courseID) {
    return GetCourseProgress(courseID) > 0.0f;
}

bool Character::HasCompletedCourse(const std::string &courseID) {
    return GetCourseProgress(courseID) >= 1.0f;
}

int32_t Character::GetCourseSessionsRemaining(const std::string &courseID) {
    auto *course = dynamic_cast<DatumCourse *>(database ? database->GetDatum(courseID) : nullptr);
    const int32_t intelligence = TessalyExtensions::TruncateToInt32(GetTrait("intelligence"));
    if (!course || intelligence < 1) return 0;
    const float lessons = static_cast<float>(course->amount) / static_cast<float>(intelligence);
    const int32_t total = TessalyExtensions::TruncateToInt32(std::ceil(lessons));
    const int32_t done =
        TessalyExtensions::TruncateToInt32(static_cast<float>(total) * GetCourseProgress(courseID));
    return total - done;
}
