// The activities a friend may be invited to now: open places, no second meal
// on a day the player has eaten, no stadium after today's game. The chat and
// the friends screen both offer them.
#pragma once

#include <vector>

class Datum;

std::vector<Datum *> OfferedActivities();
