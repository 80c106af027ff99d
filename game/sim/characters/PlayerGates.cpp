// The gates of the rules: whether the player may work, learn, upgrade the
// home or have a child now. Screens and scripted players ask these and
// never test the fields themselves.
#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Player.h"

namespace {

const char *const kUpgradableHome = "bldg_house";

} // namespace

Player::Gate Player::CanWork() {
    if (IsOutOfEnergy()) return Gate::OutOfEnergy;
    if (IsSick()) return Gate::Sick;
    if (!HasJob()) return Gate::NoJob;
    return Gate::Open;
}

Player::Gate Player::CanLearn(const std::string &courseID) {
    if (IsOutOfEnergy()) return Gate::OutOfEnergy;
    if (!QualifiesFor(courseID)) return Gate::Unqualified;
    if (HasCompletedCourse(courseID)) return Gate::CourseComplete;
    return Gate::Open;
}

Player::Gate Player::CanUpgradeHome(const std::string &buildingID) {
    if (buildingID != home || home != kUpgradableHome) return Gate::NotHome;
    if (renting) return Gate::NotOwner;
    return Gate::Open;
}

Player::Gate Player::CanHaveChild() {
    if (!married || !partner) return Gate::NotMarried;
    if (!partner->CanParent(GetKidCount())) return Gate::PartnerUnable;
    return Gate::Open;
}
