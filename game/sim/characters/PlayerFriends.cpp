// Player: the circle of people. The friends list (only ever growing), the
// friends who phone for the alerts, and the way from dating to marriage.
//
//  [SECTION] Friends
//  [SECTION] Callers
//  [SECTION] Dating and marriage
#include <map>
#include <vector>

#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Player.h"
#include "game/framework/Debug.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/SharedConstants.h"
#include "game/framework/StandardPopup.h"
#include "game/framework/TessalyExtensions.h"

namespace {


constexpr int32_t kHistoryFriendAdded = 12;
constexpr int32_t kHistoryFriendDate = 13;
constexpr int32_t kHistoryFriendSplitUp = 14;
constexpr int32_t kHistoryFriendMarried = 15;

constexpr int32_t kAlertSportsWon = 202;
constexpr int32_t kAlertSportsLost = 203;
constexpr int32_t kAlertHomeBought = 208;
constexpr int32_t kAlertHomeBoughtToo = 209;
constexpr int32_t kAlertFriendCall = 212;
constexpr int32_t kAlertWedding = 213;

constexpr int32_t kDaysBeforeMarriage = 3;
constexpr int32_t kWeddingBonusDays = 3;
constexpr int32_t kWeddingClothesBonusDays = 2;
constexpr int32_t kWeddingScorePerRing = 9900;

bool IsOneOf(const std::string &id, const char *first, const char *second) {
    return id == first || id == second;
}

} // namespace

// [SECTION] Friends

bool Player::IsFriend(const NPC *npc) const {
    for (const NPC *known : friends)
        if (known == npc) return true;
    return false;
}

bool Player::IsSpouse(const NPC *npc) const {
    return married && partner && npc == partner;
}

void Player::AddFriend(NPC *npc) {
    if (!npc || IsFriend(npc)) return;
    DebugPrint(kChannelPlayer, "Adding friend '%s'\n", npc->name.c_str());
    AddHistoryFormatted(kHistoryFriendAdded, "HISTORY_FRIEND_ADDED", npc->GetName(), "", "", "");
    friends.push_back(npc);
}

void Player::UpdateFriends() {
    // Over a copy: a listener of the history's events may create or delete
    // NPCs.
    const std::map<std::string, NPC *> all = g_npcs;
    for (const auto &[key, npc] : all)
        if (npc->CanPhone()) AddFriend(npc);
}

int32_t Player::CountPhoneableFriends() {
    int32_t count = 0;
    for (NPC *npc : friends)
        count += npc->CanPhone() ? 1 : 0;
    return count;
}

NPC *Player::FindNPCByName(const std::string &text) {
    return NPC::FindByName(text);
}

NPC *Player::FindFriendByName(const std::string &text) {
    for (NPC *npc : friends)
        if (npc->name == text) return npc;
    if (partner && partner->name == text) return partner;
    return nullptr;
}

// [SECTION] Callers

NPC *Player::GetBestFriend() {
    int32_t best = 0;
    NPC *result = nullptr;
    for (NPC *npc : friends) {
        if (!npc->CanPhone() || npc->relationship <= best || IsSpouse(npc)) continue;
        best = npc->relationship;
        result = npc;
    }
    return result;
}

NPC *Player::PickSportsFriend() {
    for (NPC *npc : friends)
        if (npc->CanPhone() && npc->IsBestDateActivity("ACTIVITY_SPORTS") && !IsSpouse(npc)) return npc;
    return nullptr;
}

NPC *Player::PickRandomPhoneFriend() {
    if (CountPhoneableFriends() == 0) return nullptr;
    std::vector<NPC *> candidates;
    for (NPC *npc : friends)
        if (npc->CanPhone() && !IsSpouse(npc)) candidates.push_back(npc);
    if (candidates.empty()) return nullptr;
    // Drawn over the collected friends only: the count above includes the
    // spouse and would reach past the end of the collection.
    const int32_t last = static_cast<int32_t>(candidates.size()) - 1;
    const int32_t index = TessalyExtensions::RandomInt(0.0f, static_cast<float>(last));
    return candidates[static_cast<size_t>(index < 0 ? 0 : index > last ? last : index)];
}

NPC *Player::PickCallerForAlert(int32_t alertType) {
    switch (alertType) {
    case kAlertSportsWon:
    case kAlertSportsLost:
        return PickSportsFriend();
    case kAlertHomeBought:
    case kAlertHomeBoughtToo:
    case kAlertWedding:
        return GetBestFriend();
    case kAlertFriendCall:
        return TessalyExtensions::RandomFloat(0.0f, 1.0f) < 0.5f ? GetBestFriend() : PickRandomPhoneFriend();
    case kAlertForgottenBaby:
        return partner;
    default:
        return PickRandomPhoneFriend();
    }
}

// [SECTION] Dating and marriage

int32_t Player::GetRingLevel() {
    if (HasItem("ITEM_LARGE_RING")) return 2;
    if (HasItem("ITEM_MEDIUM_RING")) return 1;
    if (HasItem("ITEM_SMALL_RING")) return 0;
    return -1;
}

void Player::BreakUp() {
    if (!partner) return;
    NPC *former = partner;
    DebugPrint(kChannelPlayer, "Relationship:  Breaking up with '%s'\n", former->name.c_str());
    AddHistoryFormatted(kHistoryFriendSplitUp, "HISTORY_FRIEND_SPLITUP", former->GetName(), "", "", "");
    former->SetTrait("happiness", 0.0f);
    // Set directly: a break-up raises no fly-away and unlocks no head.
    former->relationship = 0;
    UpdateFriends();
    partner = nullptr;
    married = false;
}

void Player::Date(NPC *npc) {
    if (npc == partner) return;
    BreakUp();
    if (!npc || !npc->CanDate()) return;
    DebugPrint(kChannelPlayer, "Relationship:  Dating '%s'\n", npc->name.c_str());
    AddHistoryFormatted(kHistoryFriendDate, "HISTORY_FRIEND_DATE", npc->GetName(), "", "", "");
    daysSinceDating = 0;
    partner = npc;
    EventHandler::TriggerEvents(new EEvent("EVENT_DATE"));
}

int32_t Player::Marry() {
    if (!partner) return -1;
    const int32_t ring = GetRingLevel();
    if (daysSinceDating < kDaysBeforeMarriage) {
        RaiseStandardPopup("TOO_SOON_FOR_MARRIAGE_TITLE", "TOO_SOON_FOR_MARRIAGE_BODY");
        return 0;
    }
    if (ring < 0) {
        RaiseStandardPopup("NO_RING_TITLE", "NO_RING_BODY");
        return 0;
    }
    // The bond is not yet close enough: the player is told so, as for
    // every other refusal here.
    if (!partner->CanMarry()) {
        RaiseStandardPopup("NOT_CLOSE_ENOUGH_TITLE", "NOT_CLOSE_ENOUGH_BODY");
        return -1;
    }
    if (!partner->AcceptsRing(ring)) {
        RaiseStandardPopup("CRAPPY_RING_TITLE", "CRAPPY_RING_BODY");
        return 0;
    }

    married = true;
    const std::string spouseName = partner->GetName();
    AddHistoryFormatted(kHistoryFriendMarried, "HISTORY_FRIEND_MARRIED", spouseName, "", "", "");
    EventHandler::TriggerEvents(
        new EEventAlert("EVENT_PHONE_ADDED", AlertRecord(kAlertWedding, "", spouseName, "")));
    AddHappinessBonus(kWeddingBonusDays);
    if (IsOneOf(pants.id, "MPANTS_WEDDING", "FPANTS_WEDDING") &&
        IsOneOf(shirt.id, "MSHIRT_WEDDING", "FSHIRT_WEDDING") &&
        IsOneOf(shoes.id, "MSHOES_WEDDING", "FSHOES_WEDDING")) {
        EventHandler::TriggerEvents(new EEventTrophy("EVENT_TROPHY_SET", "TROPHY_TO_THE_CHAPEL", 1));
        AddHappinessBonus(kWeddingClothesBonusDays);
    }
    score = TessalyExtensions::ClampToInt32(static_cast<int64_t>(score) +
                                            static_cast<int64_t>(ring + 1) * kWeddingScorePerRing);
    daysSinceMarriage = 0;
    DebugPrint(kChannelPlayer, "Relationship:  Marrying '%s'\n", spouseName.c_str());
    // The "get married" goals hear this.
    EventHandler::TriggerEvents(new EEventCharacterDetails("EVENT_MARRIED", this, partner->GetID(), 1));
    return 1;
}
