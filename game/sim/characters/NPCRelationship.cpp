// NPC: the relationship with the player, its thresholds and status, and the
// activities (dates) done together.
//
//  [SECTION] Relationship and thresholds
//  [SECTION] Status
//  [SECTION] Activities
#include <vector>

#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Player.h"
#include "game/sim/characters/ScreenListener.h"
#include "game/sim/characters/UnlockedHeads.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/Debug.h"
#include "game/framework/EEvent.h"
#include "game/framework/EventHandler.h"
#include "game/framework/SharedConstants.h"
#include "game/framework/StringTable.h"
#include "game/framework/TessalyExtensions.h"

namespace {

constexpr int32_t kRelationshipMax = 2000;
constexpr int32_t kFlyawayLovePositive = 6;
constexpr int32_t kFlyawayLoveNegative = 7;
constexpr int32_t kDateBonusMax = 30;
// A date is good above this gain, bad at 0 or less.
constexpr int32_t kGoodDateGain = 20;
constexpr int32_t kBestDateGain = 100;
constexpr float kActivityEnergyCost = -15.0f;
constexpr float kLikedActivityBonus = 1.0f;

} // namespace

// [SECTION] Relationship and thresholds

void NPC::AdjustRelationship(int32_t change) {
    const int64_t sum = static_cast<int64_t>(relationship) + change;
    relationship = static_cast<int32_t>(sum < 0 ? 0 : sum > kRelationshipMax ? kRelationshipMax : sum);
    if (g_player) g_player->UpdateFriends();
    if (relationship >= GetParameter("headUnlock")) UnlockedHeads::Unlock(head);
    ScreenListener::CreateFlyaway(change >= 0 ? kFlyawayLovePositive : kFlyawayLoveNegative, change);
}

bool NPC::CanPhone() {
    return relationship >= GetParameter("canPhone");
}

bool NPC::CanDate() {
    return relationship >= GetParameter("canDate");
}

bool NPC::CanMarry() {
    return relationship >= GetParameter("canMarry");
}

bool NPC::CanParent(int32_t kidCount) {
    const int32_t child = TessalyExtensions::ClampToInt32(static_cast<int64_t>(kidCount) + 1);
    return relationship >= GetParameter("canParent" + TessalyExtensions::FormatNumber(child, false));
}

bool NPC::AcceptsRing(int32_t ringValue) {
    return ringValue >= GetParameter("marriageRingThreshhold");
}

// [SECTION] Status

std::string NPC::GetRelationshipStatus() {
    const char *key = "RELATIONSHIP_STATUS_NOT_FRIENDS";
    if (g_player && g_player->partner == this) {
        if (g_player->married)
            key = CanParent(g_player->GetKidCount()) ? "RELATIONSHIP_STATUS_MARRIED_HAPPY"
                                                     : "RELATIONSHIP_STATUS_MARRIED";
        else
            key = CanMarry() ? "RELATIONSHIP_STATUS_DATING_HAPPY" : "RELATIONSHIP_STATUS_DATING";
    } else if (g_player && g_player->IsFriend(this)) {
        if (CanMarry())
            key = "RELATIONSHIP_STATUS_FRIENDS_SUPER_HAPPY";
        else if (CanDate())
            key = "RELATIONSHIP_STATUS_FRIENDS_HAPPY";
        else if (relationship > 1)
            key = "RELATIONSHIP_STATUS_FRIENDS";
        else
            key = "RELATIONSHIP_STATUS_ACQUAINTANCES";
    }
    return FontSystem::GetString(key);
}

// [SECTION] Activities

void NPC::GoToActivity(const std::string &buildingID) {
    PlaceAll(nullptr);
    Goto(buildingID);
}

bool NPC::IsBestDateActivity(const std::string &activityID) const {
    return bestDate.count(activityID) != 0;
}

int32_t NPC::GetCharismaDateBonus() {
    if (!g_player) return 0;
    return TessalyExtensions::TruncateToInt32(g_player->GetTrait("charisma") * kDateBonusMax /
                                              GetTraitMax("charisma"));
}

Datum *NPC::PickDateActivity() {
    if (suggestedActivity) return suggestedActivity;
    if (!database) return nullptr;
    auto found = database->recordsByType.find(DATUM_TYPE_ACTIVITY);
    if (found == database->recordsByType.end()) return nullptr;
    const std::vector<Datum *> &records = found->second;

    auto acceptable = [this](const Datum *record) {
        auto bonus = activityBonus.find(record->id);
        const float value = bonus == activityBonus.end() ? 0.0f : bonus->second;
        return value > kLikedActivityBonus && !bestDate.count(record->id) && !worstDate.count(record->id);
    };
    // Draws until one is acceptable; without any candidate that would never
    // end, so the NPC then suggests nothing.
    bool anyAcceptable = false;
    for (const Datum *record : records)
        anyAcceptable = anyAcceptable || acceptable(record);
    if (!anyAcceptable) return nullptr;

    const int32_t last = static_cast<int32_t>(records.size()) - 1;
    do {
        const int32_t index = TessalyExtensions::RandomInt(0.0f, static_cast<float>(last));
        suggestedActivity = records[static_cast<size_t>(index < 0 ? 0 : index > last ? last : index)];
    } while (!acceptable(suggestedActivity));
    return suggestedActivity;
}

std::string NPC::ApplyActivity(const std::string &activityID, int32_t extra) {
    Datum *record = database ? database->GetDatum(activityID) : nullptr;
    if (!record) {
        DebugPrint(kChannelError, "NPC::ApplyActivity()  No activity record '%s'\n", activityID.c_str());
        return std::string();
    }
    const auto *activity = dynamic_cast<const DatumBuilding *>(record);
    const float factor = activity ? activity->germFactor : 0.0f;
    const int32_t base = TessalyExtensions::TruncateToInt32(
        static_cast<float>(static_cast<int64_t>(record->happiness) + extra) * factor);

    auto bonus = activityBonus.find(activityID);
    // Kept wide, so the additions below cannot overflow before the clamp.
    int64_t gain = TessalyExtensions::TruncateToInt32(static_cast<float>(base) *
                                                      (bonus == activityBonus.end() ? 0.0f : bonus->second));

    std::string type = gain > kGoodDateGain ? "goodDate" : gain <= 0 ? "badDate" : "okDate";
    if (gain > kGoodDateGain) gain += GetCharismaDateBonus();

    if (activityID != "ACTIVITY_POLITICS" && g_player)
        g_player->AdjustTrait("energy", kActivityEnergyCost, true);

    auto best = bestDate.find(activityID);
    auto worst = worstDate.find(activityID);
    if (base > 0 && best != bestDate.end()) {
        if (!best->second) {
            DebugPrint(kChannelNPC, "ApplyActivity(%s)   Perfect date completed!\n", activityID.c_str());
            gain += kBestDateGain;
            best->second = true;
            type = "bestDate";
        }
    } else if (worst != worstDate.end() && !worst->second) {
        DebugPrint(kChannelNPC, "ApplyActivity(%s)   Worst date EVAR!!\n", activityID.c_str());
        gain -= kBestDateGain;
        worst->second = true;
        type = "worstDate";
    }

    AdjustRelationship(TessalyExtensions::ClampToInt32(gain));
    if (CanDate()) EventHandler::TriggerEvents(new EEvent("EVENT_FRIEND_CAN_BE_DATED"));
    if (CanMarry()) EventHandler::TriggerEvents(new EEvent("EVENT_FRIEND_CAN_BE_MARRIED"));
    activityToday = true;
    return PickResponse(type);
}
