#include "game/sim/city/MayorCampaign.h"

#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/StringTable.h"
#include "game/framework/TessalyExtensions.h"
#include "game/sim/characters/Player.h"

namespace {

std::string CampaignNumber(int32_t value) {
    return TessalyExtensions::FormatNumber(value, false);
}

} // namespace

std::vector<std::string> MayorCampaign::MissingConditions(Player *player) {
    std::vector<std::string> failures;
    if (!player) return failures;
    const int32_t friends = player->CountPhoneableFriends();
    if (friends < kFriendsNeeded)
        failures.push_back(FontSystem::GetString("POLITICS_FAILURE_FRIEND_COUNT",
                                                 {CampaignNumber(kFriendsNeeded), CampaignNumber(friends)}));
    if (!player->HasCompletedCourse(kDebateClub)) {
        Datum *course = g_database ? g_database->GetDatum(kDebateClub) : nullptr;
        failures.push_back(
            FontSystem::GetString("POLITICS_FAILURE_CLASSES", {course ? course->GetName() : std::string()}));
    }
    const float charisma = player->GetTrait("charisma");
    if (charisma < static_cast<float>(kCharismaNeeded))
        failures.push_back(FontSystem::GetString(
            "POLITICS_FAILURE_CHARISMA",
            {CampaignNumber(kCharismaNeeded), CampaignNumber(TessalyExtensions::TruncateToInt32(charisma))}));
    return failures;
}

MayorCampaign::Result MayorCampaign::CampaignHere(Player *player) {
    if (!player) return Result::NoPlayer;
    if (player->IsOutOfEnergy()) return Result::OutOfEnergy;
    player->AdjustTrait("energy", kEnergyCost, true);
    player->AdjustTrait("happiness", kHappinessCost, true);
    player->CampaignHere();
    return Result::Campaigned;
}
