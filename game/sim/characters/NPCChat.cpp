// NPC: the chat with the player at the building where the NPC stands, the
// mood shown before it, and the responses of the template.
#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Player.h"
#include "game/sim/characters/ScreenListener.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/TessalyExtensions.h"

namespace {

constexpr int32_t kChatBonusMax = 50;
constexpr float kChatEnergyCost = -15.0f;
constexpr int32_t kNewFriendScore = 1000;
// A friend gains less from a chat; the factor is the single-precision 0.7.
constexpr float kFriendChatFactor = 0.7f;
// Chance in percent that a friend at a liked building is glad to be met.
constexpr int32_t kGladMoodChance = 25;

enum Mood : int32_t { kMoodNone = 0, kMoodGlad = 1, kMoodFriendLiked = 2, kMoodFriend = 3, kMoodDislike = 4 };

// The chat parameter of the building, or null for a building without one.
const char *ChatParameterOf(const std::string &buildingID) {
    for (const BuildingChatParameter &entry : NPC::kBuildingChatParameters)
        if (buildingID == entry.buildingID) return entry.parameter;
    return nullptr;
}

} // namespace

int32_t NPC::GetChatBonusAtBuilding() {
    const char *parameter = ChatParameterOf(GetCurrentBuildingID());
    return parameter ? GetParameter(parameter) : 0;
}

int32_t NPC::GetCharismaChatBonus() {
    if (!g_player) return 0;
    return TessalyExtensions::TruncateToInt32(g_player->GetTrait("charisma") * kChatBonusMax /
                                              GetTraitMax("charisma"));
}

void NPC::UpdateMood() {
    const int32_t bonus = GetChatBonusAtBuilding();
    const bool isFriend = g_player && g_player->IsFriend(this);
    int32_t m = kMoodNone;
    if (bonus <= GetParameter("chatBad")) {
        m = kMoodDislike;
    } else if (bonus >= GetParameter("chatGood") && isFriend) {
        m = TessalyExtensions::RandomInt(0.0f, 100.0f) < kGladMoodChance ? kMoodGlad : kMoodNone;
    }
    // The coming friendship shows even at a building the NPC dislikes.
    if (!isFriend &&
        static_cast<int64_t>(relationship) + GetCharismaChatBonus() + bonus >= GetParameter("canPhone"))
        m = bonus >= GetParameter("chatGood") ? kMoodFriendLiked : kMoodFriend;
    if (chattedToday && m != kMoodDislike) m = kMoodNone;
    mood = m;
}

std::string NPC::Chat() {
    std::string response;
    if (const char *parameter = ChatParameterOf(GetCurrentBuildingID())) response = ChatWithKey(parameter);
    chattedToday = true;
    return response;
}

std::string NPC::ChatWithKey(const std::string &key) {
    if (!chattedToday) {
        const bool wasFriend = g_player && g_player->IsFriend(this);
        int64_t gain = static_cast<int64_t>(GetCharismaChatBonus()) + GetParameter(key);
        // The product in double precision: 150 gives 104, where a float
        // product would round up to 105.
        if (wasFriend)
            gain = TessalyExtensions::TruncateToInt32(static_cast<double>(gain) *
                                                      static_cast<double>(kFriendChatFactor));
        AdjustRelationship(TessalyExtensions::ClampToInt32(gain));
        if (g_player) {
            if (!wasFriend && g_player->IsFriend(this))
                g_player->score =
                    TessalyExtensions::ClampToInt32(static_cast<int64_t>(g_player->score) + kNewFriendScore);
            g_player->AdjustTrait("energy", kChatEnergyCost, true);
        }
    }

    const char *type = nullptr;
    switch (mood) {
    case kMoodGlad:
        type = "chatGood";
        break;
    case kMoodFriendLiked:
    case kMoodFriend:
        ScreenListener::TriggerTutorial("FIRST_FRIEND");
        EventHandler::TriggerEvents(new EEventCharacterDetails("EVENT_MADE_NEW_FRIEND", g_player, "", 0));
        // A new friend greets as a friend does, not as a stranger.
        type = mood == kMoodFriendLiked ? "chatGood" : "chatGeneric";
        break;
    case kMoodDislike:
        type = "chatBad";
        break;
    default:
        type = g_player && g_player->IsFriend(this) ? "chatGeneric" : "chatBase";
        break;
    }
    return PickResponse(type);
}

std::string NPC::PickResponse(const std::string &type) {
    auto found = responses.find(type);
    // A type without responses answers with nothing rather than reading
    // outside the list.
    if (found == responses.end() || found->second.empty()) return std::string();
    const std::vector<std::string> &list = found->second;
    const int32_t last = static_cast<int32_t>(list.size()) - 1;
    const int32_t index = TessalyExtensions::RandomInt(0.0f, static_cast<float>(last));
    return list[static_cast<size_t>(index < 0 ? 0 : index > last ? last : index)];
}
