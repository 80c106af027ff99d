// Character learning: the course queries that the qualification rules read.
// Enrolling, lessons and graduation come with the rest of the course rules.
#include "game/characters/Character.h"

float Character::GetCourseProgress(const std::string &theId) {
    auto found = courses.find(theId);
    return found == courses.end() ? 0.0f : found->second.GetFraction();
}

bool Character::HasCompletedCourse(const std::string &theId) {
    return GetCourseProgress(theId) >= 1.0f;
}
