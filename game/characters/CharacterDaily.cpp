// Character daily advance: the step every character takes once per day,
// after the city's managers. For now it does nothing; the daily-advance work
// fills it in.
#include "game/characters/Character.h"

void Character::AdvanceDay() {}
