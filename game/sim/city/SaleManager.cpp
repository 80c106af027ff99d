#include "game/sim/city/SaleManager.h"

#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/BuildingManager.h"
#include "game/sim/city/CityWorld.h"
#include "game/sim/city/PrisonManager.h"
#include "game/sim/city/Tutorial.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/EventRecords.h"
#include "game/framework/SharedConstants.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"

SaleManager *g_saleManager = nullptr;

namespace {

constexpr int32_t kAlertSaleByPhone = 200;
// No sale starts before this day while the tutorial runs.
constexpr int32_t kFirstTutorialSaleDay = 4;

// One less, held at the bottom of the int range: the counters have no floor.
int32_t Decrement(int32_t value) {
    return TessalyExtensions::ClampToInt32(static_cast<int64_t>(value) - 1);
}

// The first phoneable friend, not in jail, who decides to call; null when
// nobody does. Every friend who could call takes one draw until one calls.
NPC *DrawCallingFriend() {
    if (!g_player) return nullptr;
    NPC *prisoner = g_prisonManager ? g_prisonManager->prisoner : nullptr;
    for (NPC *npc : g_player->friends) {
        if (!npc || !npc->CanPhone() || npc == prisoner) continue;
        if (TessalyExtensions::RandomInt(1, 2) == 1) return npc;
    }
    return nullptr;
}

// The building record's display name; an id without a record shows as
// itself.
std::string BuildingDisplayName(const std::string &buildingID) {
    Datum *record = g_database ? g_database->GetDatum(buildingID) : nullptr;
    return record ? record->GetName() : buildingID;
}

} // namespace

SaleManager::SaleManager(XMLData *element) {
    if (element) load(element);
    saleBuildings = {"bldg_electronics", "bldg_pets",    "bldg_furniture",  "bldg_general", "bldg_clothes",
                     "bldg_spa",         "bldg_college", "bldg_university", "bldg_diner",   "bldg_restaurant",
                     "bldg_fairgrounds", "bldg_gym",     "bldg_cars",       "bldg_travel"};
}

SaleManager::~SaleManager() = default;

void SaleManager::load(XMLData *element) {
    ReadSavedFields(element, *this);
}

void SaleManager::save(XMLData *parent) {
    WriteSavedFields(AddManagerElement(parent, "sale"), *this);
}

void SaleManager::advanceDay() {
    daysUntilNextSale = Decrement(daysUntilNextSale);
    currentSale.daysLeftInSale = Decrement(currentSale.daysLeftInSale);
    if (currentSale.daysLeftInSale == 0) {
        currentSale.building.clear();
        EventHandler::TriggerEvents(new EEvent("EVENT_BUILDING_SHOW_SALE"));
        return;
    }
    if (daysUntilNextSale > 0) return;

    // Every draw is made before the tutorial test, so the generator moves on
    // the same way whether or not a sale follows.
    const int32_t days = TessalyExtensions::RandomInt(1, 1);
    daysUntilNextSale = TessalyExtensions::RandomInt(0, 2);
    const bool byPhone = TessalyExtensions::RandomInt(1, 5) == 1;
    NPC *caller = byPhone ? DrawCallingFriend() : nullptr;

    if (Tutorial::isEnabled() && g_currentDay < kFirstTutorialSaleDay) {
        daysUntilNextSale = 0;
        currentSale.building.clear();
        return;
    }
    if (!hasBeenSale) {
        hasBeenSale = true;
    } else if (byPhone && !caller) {
        currentSale.building.clear();
        return;
    }

    startSale(days);
    if (currentSale.building.empty()) return;
    EventHandler::TriggerEvents(new EEvent("EVENT_BUILDING_SHOW_SALE"));

    const std::string percent =
        std::to_string(TessalyExtensions::TruncateToInt32(currentSale.percentDiscount));
    const std::string buildingName = BuildingDisplayName(currentSale.building);
    AlertRecord alert = caller ? AlertRecord(kAlertSaleByPhone, caller->GetName(), buildingName, percent)
                               : AlertRecord(kAlertSale, percent, buildingName);
    EventHandler::TriggerEvents(new EEventAlert("EVENT_ALERT_ADDED", alert));
}

void SaleManager::startSale(int32_t days) {
    std::vector<std::string> open;
    for (const std::string &building : saleBuildings)
        if (!g_buildingManager || !g_buildingManager->isLocked(building)) open.push_back(building);
    if (open.empty()) return;

    const std::string &building = open[static_cast<size_t>(TessalyExtensions::Rand()) % open.size()];
    const int32_t r = TessalyExtensions::Rand() % 100;
    const int32_t percent = r < 10 ? 75 : r < 20 ? 50 : r < 30 ? 25 : 10;
    currentSale = Sale{building, static_cast<float>(percent), days};
}

int32_t SaleManager::getSalePrice(Datum *record) {
    if (!record) return 0;
    const int32_t cost = record->money;
    // The category records name the shop that sells each type.
    const std::string shop =
        g_database ? TessalyExtensions::ToLower(g_database->GetCategoryOfType(record->type)) : std::string();

    int32_t price = cost;
    // A record without a cost stays free on sale too: the "at least 1 off"
    // rule would otherwise turn it into an income of 1.
    const Sale *sale = g_saleManager ? &g_saleManager->currentSale : nullptr;
    if (cost != 0 && sale && !sale->building.empty() && sale->building == shop) {
        const float discounted = sale->percentDiscount * static_cast<float>(cost);
        // A discount past the int range (a huge cost, or more than 100 %)
        // is held at its end, and the price is taken in 64 bits.
        int32_t discount = TessalyExtensions::TruncateToInt32(discounted / 100.0f);
        if (discount > -1) discount = -1;
        price = TessalyExtensions::ClampToInt32(static_cast<int64_t>(cost) - discount);
    }
    if (price >= 0 && cost != 0) price = -1;
    return price;
}
