// Player: children and the daycare. A married player may have a child with
// the spouse when the timing, the family size and the home allow it; the
// birth unlocks the daycare and is rewarded. At the daycare the player plays
// with the kids at the price and gain of the record for their number.
#include <cstdio>

#include "game/sim/characters/NPC.h"
#include "game/sim/characters/CityServices.h"
#include "game/sim/characters/Player.h"
#include "game/framework/Debug.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/EventRecords.h"
#include "game/framework/SharedConstants.h"
#include "game/framework/StandardPopup.h"
#include "game/framework/TessalyExtensions.h"

namespace {

constexpr int32_t kMorningsBeforeChild = 3;
constexpr int32_t kKidsMax = 5;
constexpr int32_t kHouseKids = 2;
constexpr int32_t kAlertNewBaby = 214;
constexpr int32_t kBirthScore = 15000;
constexpr int32_t kBirthBonusDays = 3;
constexpr int32_t kRefused = -1;
constexpr const char *kBedrooms[] = {"UPGRADE_BEDROOM1", "UPGRADE_BEDROOM2", "UPGRADE_BEDROOM3"};

} // namespace

int32_t Player::CountBedrooms() {
    int32_t count = 0;
    for (const char *upgrade : kBedrooms)
        count += HasUpgrade(upgrade) ? 1 : 0;
    return count;
}

int32_t Player::GetKidsAllowedByHome() {
    if (home == "bldg_condo") return 1;
    if (home == "bldg_house") return kHouseKids + CountBedrooms();
    return 0;
}

int32_t Player::HaveChild() {
    // The friends screen offers a child only to a married player; the
    // operation refuses the same for every other caller.
    if (CanHaveChild() != Gate::Open) return kRefused;
    if (daysSinceMarriage < kMorningsBeforeChild) {
        RaiseStandardPopup("TOO_SOON_FOR_CHILDREN_TITLE", "TOO_SOON_FOR_CHILDREN_BODY");
        return kRefused;
    }
    const int32_t allowed = GetKidsAllowedByHome();
    const int32_t newCount = GetKidCount() + 1;
    if (newCount > kKidsMax) {
        RaiseStandardPopup("TOO_MANY_CHILDREN_TITLE", "TOO_MANY_CHILDREN_BODY");
        return kRefused;
    }
    if (newCount > allowed) {
        RaiseStandardPopup("TOO_MANY_CHILDREN_HOUSE_TITLE", "TOO_MANY_CHILDREN_HOUSE_BODY");
        return kRefused;
    }
    if (daysSinceLastBirth < kMorningsBeforeChild) {
        RaiseStandardPopup("TOO_SOON_FOR_NEXT_CHILD_TITLE", "TOO_SOON_FOR_NEXT_CHILD_BODY");
        return kRefused;
    }

    if (daysSinceMarriage == kMorningsBeforeChild)
        EventHandler::TriggerEvents(new EEventTrophy("EVENT_TROPHY_ADD", "TROPHY_SHOTGUN_WEDDING", 1));
    DebugPrint(kChannelPlayer, "Relationship:  Parenting %i kids with '%s'\n", newCount,
               partner->GetName().c_str());

    const int32_t sex = TessalyExtensions::RandomInt(0, 1);
    const bool boy = sex == 1;
    if (TessalyExtensions::RandomInt(0, 1) != 0)
        kids.emplace_back("", boy, skin);
    else
        kids.emplace_back("DEBUG_CHILD", boy, partner->GetSkin());

    daysSinceLastBirth = 0;
    CityServices::Get().UnlockBuilding("bldg_daycare");
    AddHistoryText(boy ? "HISTORY_FRIEND_BOY" : "HISTORY_FRIEND_GIRL");
    EventHandler::TriggerEvents(
        new EEventTrophy("EVENT_TROPHY_SET", "TROPHY_FAMILY_FRIENDLY", GetKidCount()));
    EventHandler::TriggerEvents(new EEventAlert("EVENT_PHONE_ADDED", AlertRecord(kAlertNewBaby)));
    // The "have children" goals hear this and count the kids.
    EventHandler::TriggerEvents(new EEventCharacterDetails("EVENT_NEW_CHILD", this, "", GetKidCount()));
    score = TessalyExtensions::ClampToInt32(static_cast<int64_t>(score) + kBirthScore);
    AddHappinessBonus(kBirthBonusDays);
    return sex;
}

void Player::PlayAtDaycare() {
    const int32_t count = GetKidCount() < kKidsMax ? GetKidCount() : kKidsMax;
    char recordID[32];
    std::snprintf(recordID, sizeof recordID, "%s%i", "DAYCARE_KID", count);
    ApplyDatumByID(recordID, true);
}
