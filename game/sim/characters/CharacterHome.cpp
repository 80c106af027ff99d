// Character homes: moving home with the player's notices, trophies, phone
// alerts and history; the rent and resale values of the home; the work on
// home upgrades.
#include <cmath>

#include "game/sim/characters/Character.h"
#include "game/sim/characters/Player.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/Debug.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/Notification.h"
#include "game/framework/SharedConstants.h"
#include "game/framework/TessalyExtensions.h"

namespace {
constexpr int32_t kMoveRentDay = 6;
constexpr int32_t kHistoryHomeRent = 1;
constexpr int32_t kHistoryHomeBuy = 2;
constexpr int32_t kHistoryHomeUpgrade = 3;
constexpr int32_t kAbsentUpgradeThreshold = 10000;
constexpr float kResaleShare = 0.9f;

constexpr int32_t kAdvanced = 1;
constexpr int32_t kCannotPay = 2;
constexpr int32_t kNoRecord = 3;
constexpr int32_t kNotAnUpgrade = 4;
constexpr int32_t kComplete = 5;

// In the order completion is tested.
constexpr const char *kUpgrades[] = {"UPGRADE_BEDROOM1",   "UPGRADE_BEDROOM2", "UPGRADE_BEDROOM3",
                                     "UPGRADE_LIVINGROOM", "UPGRADE_POOL",     "UPGRADE_GAZEBO",
                                     "UPGRADE_DECK",       "UPGRADE_LANDSCAPE"};

void PhoneAlert(int32_t type) {
    EventHandler::TriggerEvents(new EEventAlert("EVENT_PHONE_ADDED", AlertRecord(type)));
}
} // namespace

void Character::ChangeHome(const std::string &buildingID, bool byRenting) {
    home = buildingID;
    renting = byRenting;
    rentDay = kMoveRentDay;
    rentPaidThisMonth = true;

    std::string recordID;
    if (buildingID == "bldg_condo") {
        recordID = renting ? "LIVE_RENT_CONDO" : "LIVE_BUY_CONDO";
        if (isPlayer) {
            Notification::Notify("NOTIFY_HOME_CONDO", true);
            EventHandler::TriggerEvents(new EEventTrophy("EVENT_TROPHY_ADD", "TROPHY_MOVIN_ON_UP", 1));
            PhoneAlert(renting ? 206 : 208);
        }
    } else if (buildingID == "bldg_house") {
        recordID = renting ? "LIVE_RENT_HOUSE" : "LIVE_BUY_HOUSE";
        if (isPlayer) {
            if (!renting)
                EventHandler::TriggerEvents(new EEventTrophy("EVENT_TROPHY_ADD", "TROPHY_HOMEBODY", 1));
            Notification::Notify("NOTIFY_HOME_HOUSE", true);
            PhoneAlert(renting ? 207 : 209);
        }
    } else if (isPlayer) {
        Notification::Notify("NOTIFY_HOME_APARTMENT", true);
    }

    if (!recordID.empty())
        EventHandler::TriggerEvents(new EEventCharacterDetails("EVENT_BUY_OR_RENT", this, recordID, 0));

    if (!isPlayer) return;
    EventHandler::TriggerEvents(new EEvent("EVENT_BUILDING_SHOW_HOME"));
    Datum *building = database ? database->GetDatum(buildingID) : nullptr;
    const std::string homeName = building ? building->GetName() : std::string();
    if (recordID == "LIVE_BUY_HOUSE" || recordID == "LIVE_BUY_CONDO")
        AddHistoryFormatted(kHistoryHomeBuy, "HISTORY_HOME_BUY", homeName, "", "", "");
    else
        AddHistoryFormatted(kHistoryHomeRent, "HISTORY_HOME_RENT", homeName, "", "", "");
}

int32_t Character::GetHomeResaleValue() {
    if (renting) return 0;
    std::string recordID;
    if (home == "bldg_condo")
        recordID = "LIVE_BUY_CONDO";
    else if (home == "bldg_house")
        recordID = "LIVE_BUY_HOUSE";
    else
        return 0;
    Datum *record = database ? database->GetDatum(recordID) : nullptr;
    if (!record) return 0;
    // Halves go up: -904.5 gives -904.
    const float value = static_cast<float>(record->money) * kResaleShare;
    return TessalyExtensions::TruncateToInt32(std::floor(value + 0.5f));
}

int32_t Character::GetRent() {
    if (!renting) return 0;
    const char *recordID = "LIVE_RENT_APARTMENT";
    if (home == "bldg_condo")
        recordID = "LIVE_RENT_CONDO";
    else if (home == "bldg_house")
        recordID = "LIVE_RENT_HOUSE";
    Datum *record = database ? database->GetDatum(recordID) : nullptr;
    return record ? record->money : 0;
}

int32_t Character::WorkOnUpgrades(const std::string &upgradeID) {
    const int32_t amount = TessalyExtensions::TruncateToInt32(GetTrait("practicality"));
    const int32_t result = AdvanceUpgrade(upgradeID, amount);
    if (result != kAdvanced) return result;

    ApplyDatumByID(upgradeID, true);
    // The completion of the whole house is the player's; without a player
    // (a city with nobody playing) the worker's own upgrades are counted.
    Character *owner = g_player ? static_cast<Character *>(g_player) : this;
    for (const char *upgrade : kUpgrades)
        if (!owner->HasUpgrade(upgrade)) return result;
    EventHandler::TriggerEvents(new EEvent("EVENT_ALL_HOME_UPGRADES_COMPLETED_YOURSELF"));
    return result;
}

int32_t Character::AdvanceUpgrade(const std::string &upgradeID, int32_t amount) {
    Datum *record = database ? database->GetDatum(upgradeID) : nullptr;
    if (!record) return kNoRecord;
    auto *upgrade = dynamic_cast<DatumUpgrade *>(record);
    if (record->type != DATUM_TYPE_UPGRADE || !upgrade) return kNotAnUpgrade;

    // The player pays for every upgrade in the game, so the player's cash is
    // tested; without a player, the worker's own.
    Character *payer = g_player ? static_cast<Character *>(g_player) : this;
    if (static_cast<double>(payer->GetMoney("onhand")) + record->money < 0.0) return kCannotPay;

    auto found = upgrades.find(upgradeID);
    if (found == upgrades.end()) {
        found = upgrades.emplace(upgradeID, Progress(upgrade->amount)).first;
        if (isPlayer) Notification::Notify("NOTIFY_HOME_UPGRADE", true);
    }
    if (found->second.IsComplete()) return kComplete;

    found->second.Add(amount);
    DebugPrint(kChannelCharacter, "Upgraded '%s' progress to %i\n", upgradeID.c_str(), found->second.current);
    if (isPlayer && found->second.IsComplete()) {
        AddHistoryFormatted(kHistoryHomeUpgrade, "HISTORY_HOME_UPGRADE", record->GetName(), "", "", "");
        EventHandler::TriggerEvents(new EEventString("EVENT_UPGRADE_COMPLETED", upgradeID));
    }
    return kAdvanced;
}

int32_t Character::GetUpgradeSessionsRemaining(const std::string &upgradeID) {
    auto *upgrade = dynamic_cast<DatumUpgrade *>(database ? database->GetDatum(upgradeID) : nullptr);
    const float practicality = GetTrait("practicality");
    if (!upgrade || !(practicality >= 1.0f)) return 0;
    const int64_t left = static_cast<int64_t>(upgrade->amount) - GetUpgradeProgress(upgradeID).current;
    return TessalyExtensions::TruncateToInt32(std::ceil(static_cast<float>(left) / practicality));
}

bool Character::HasUpgrade(const std::string &upgradeID) {
    auto found = upgrades.find(upgradeID);
    return found != upgrades.end() && found->second.IsComplete();
}

Progress Character::GetUpgradeProgress(const std::string &upgradeID) {
    auto found = upgrades.find(upgradeID);
    return found == upgrades.end() ? Progress(kAbsentUpgradeThreshold) : found->second;
}

bool Character::HasLivingRoom() {
    return home == "bldg_house" && HasUpgrade("UPGRADE_LIVINGROOM");
}
