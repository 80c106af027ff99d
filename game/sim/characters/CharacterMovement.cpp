// Character movement: walks along routes of the route graph. A walk is
// started by Goto or SetDestinationWaypoint, which fetch the route once; each
// UpdateMovement moves the character one step toward the next waypoint and
// charges energy; PlaceAt and WarpTo cover a whole route within one call.
//
// Positions come from the router's waypoint table, truncated toward zero.
// A step moves `step` split over x and y in proportion to |dx| and |dy|
// (normalised by |dx| + |dy|, not by the straight-line distance), and lands
// exactly on the waypoint once the waypoint is closer than a step.
#include <cmath>

#include "game/sim/characters/Character.h"
#include "game/sim/characters/Player.h"
#include "game/sim/characters/Router.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/Debug.h"
#include "game/framework/SharedConstants.h"
#include "game/framework/TessalyExtensions.h"

namespace {

// More steps than any walk across the city takes: an estimate that reaches
// it stops counting.
constexpr int32_t kMostSteps = 1000000;

// One step of a walk from (x, y) toward (tx, ty): `step` split over x and y
// in proportion to |dx| and |dy|, or onto the target once it is closer
// than a step. True when the step lands on the target.
bool StepToward(float &x, float &y, float tx, float ty, float step) {
    const float dx = tx - x;
    const float dy = ty - y;
    const float dist = TessalyExtensions::Distance(x, y, tx, ty);
    const float spread = std::fabs(dx) + std::fabs(dy);
    if (step <= dist && spread > 0.0f) {
        x += step * dx / spread;
        y += step * dy / spread;
    } else {
        x = tx;
        y = ty;
    }
    return x == tx && y == ty;
}

// A vehicle record without a usable speed would never move the character
// (and 0 / 0 would spoil its position): it walks instead.
float UsableStep(float step) {
    return step > 0.0f ? step : Character::kWalkingSpeed;
}

} // namespace

void Character::WaypointPosition(const std::string &waypoint, float &x, float &y) {
    x = 0.0f;
    y = 0.0f;
    if (!router) return;
    const RouterPoint &point = router->waypoints[waypoint];
    x = std::trunc(point.x);
    y = std::trunc(point.y);
}

bool Character::BuildingWaypoint(const std::string &buildingID, std::string &waypoint) {
    auto *building = dynamic_cast<DatumBuilding *>(database ? database->GetDatum(buildingID) : nullptr);
    if (!building) {
        DebugPrint(kChannelError, "Character %s: '%s' names no building\n", name.c_str(),
                   buildingID.c_str());
        return false;
    }
    waypoint = TessalyExtensions::ToLower(building->GetWaypointName());
    return true;
}

void Character::UpdateMovement(bool chargeEnergy) {
    if (currentX == destinationX && currentY == destinationY) return;
    if (route.empty()) {
        ArriveAtDestination();
        return;
    }
    currentBuildingID.clear();

    const std::string next = route.back();
    float tx = 0.0f;
    float ty = 0.0f;
    WaypointPosition(next, tx, ty);

    float step = isEndDay ? kFastSpeed : speed;
    if (isPlayer) {
        const auto *player = dynamic_cast<const Player *>(this);
        if (player && player->settingEdicts) step = kFastSpeed;
    }
    const bool landed = StepToward(currentX, currentY, tx, ty, UsableStep(step));

    if (chargeEnergy) AdjustTrait("energy", StepEnergyCost(), false);

    if (landed) {
        currentWaypoint = next;
        // The energy listeners may have ended the walk meanwhile.
        if (!route.empty()) route.pop_back();
        if (route.empty()) currentBuildingID = destinationBuildingID;
    }
}

float Character::StepEnergyCost() const {
    return (vehicle.id.empty() && speed == kWalkingSpeed) ? kWalkEnergyCost : kOtherEnergyCost;
}

int32_t Character::CountWalkSteps(const std::string &buildingID) {
    std::string waypoint;
    if (!BuildingWaypoint(buildingID, waypoint)) return 0;
    float destinationXThere = 0.0f;
    float destinationYThere = 0.0f;
    WaypointPosition(waypoint, destinationXThere, destinationYThere);
    // The walk Goto would start, stepped as UpdateMovement steps it: one
    // step a frame, the last one onto each waypoint short, and one for the
    // waypoint the character stands on.
    std::vector<std::string> planned = PlanRoute(waypoint);
    const float step = UsableStep(speed);
    float x = currentX;
    float y = currentY;
    int32_t steps = 0;
    while (!(x == destinationXThere && y == destinationYThere) && !planned.empty() && steps < kMostSteps) {
        float tx = 0.0f;
        float ty = 0.0f;
        WaypointPosition(planned.back(), tx, ty);
        ++steps;
        if (StepToward(x, y, tx, ty, step)) planned.pop_back();
    }
    return steps;
}

std::vector<std::string> Character::PlanRoute(const std::string &waypoint) const {
    // Without a route graph there is no path: the destination alone, walked
    // to in a straight line, as for an unreachable waypoint.
    std::vector<std::string> planned =
        router ? router->FindRoute(currentWaypoint, waypoint, true) : std::vector<std::string>{waypoint};
    // Sent elsewhere in mid-walk: keep heading for the waypoint already
    // being walked to instead of turning back to the one just left.
    const std::string previous = route.empty() ? std::string() : route.back();
    if (planned.size() > 1 && planned[planned.size() - 2] == previous) planned.pop_back();
    return planned;
}

void Character::Goto(const std::string &buildingID) {
    DebugPrint(kChannelCharacter, "Character::Goto(%s to %s)\n", name.c_str(), buildingID.c_str());
    std::string waypoint;
    if (!BuildingWaypoint(buildingID, waypoint)) return;
    destinationBuildingID = waypoint;
    SetDestinationWaypoint(destinationBuildingID);
}

void Character::SetDestinationWaypoint(const std::string &waypoint) {
    if (waypoint == destinationWaypoint) return;
    destinationWaypoint = waypoint;
    WaypointPosition(destinationWaypoint, destinationX, destinationY);
    route = PlanRoute(destinationWaypoint);
}

void Character::PlaceAt(const std::string &buildingID) {
    std::string waypoint;
    if (!BuildingWaypoint(buildingID, waypoint)) return;
    destinationBuildingID = waypoint;
    WarpTo(waypoint);
    currentBuildingID = TessalyExtensions::ToLower(buildingID);
}

void Character::WarpTo(const std::string &waypoint) {
    SetDestinationWaypoint(waypoint);
    while (currentWaypoint != destinationWaypoint) {
        // Standing on the destination's spot under another waypoint's name
        // (two waypoints at one position): no step would move the character,
        // so this counts as arriving at the destination waypoint.
        if (IsAtDestination()) {
            currentWaypoint = destinationWaypoint;
            route.clear();
            currentBuildingID = destinationBuildingID;
            break;
        }
        const float x = currentX;
        const float y = currentY;
        const size_t left = route.size();
        UpdateMovement(false);
        // A step that changed nothing would repeat for ever (a position too
        // large for a step to change it): the walk ends where it stands.
        if (currentX == x && currentY == y && route.size() == left && currentWaypoint != destinationWaypoint)
            ArriveAtDestination();
    }
}

bool Character::IsAtDestination() const {
    return currentX == destinationX && currentY == destinationY;
}

void Character::ArriveAtDestination() {
    destinationBuildingID.clear();
    destinationWaypoint = currentWaypoint;
    destinationX = currentX;
    destinationY = currentY;
    route.clear();
}
