// MayorCampaign: running for mayor. What a player must have before
// campaigning (friends to phone, the debate club, charisma), and one
// campaign: it costs energy and happiness and adds the player's charisma to
// the player's popularity in the district of the building where the player
// stands. The campaign tab of a building and the politics screen both
// campaign through here. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Player;

namespace MayorCampaign {

constexpr int32_t kFriendsNeeded = 3;
constexpr int32_t kCharismaNeeded = 350;
constexpr const char *kDebateClub = "COLLEGE_DEBATE_CLUB";
constexpr float kEnergyCost = -75.0f;
constexpr float kHappinessCost = -65.0f;

// The conditions the player does not meet yet, each as its localised
// failure text, in the order friends, course, charisma; empty when the
// player may campaign (or for no player).
std::vector<std::string> MissingConditions(Player *player);

enum class Result { Campaigned, OutOfEnergy, NoPlayer };

// One campaign where the player stands; out of energy nothing changes. The
// conditions are the caller's to test.
Result CampaignHere(Player *player);

} // namespace MayorCampaign
