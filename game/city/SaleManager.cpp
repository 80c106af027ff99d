#include "game/city/SaleManager.h"

#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"

SaleManager *g_saleManager = nullptr;

SaleManager::SaleManager(XMLData *element) {
    if (element) load(element);
    saleBuildings = {"bldg_electronics", "bldg_pets",    "bldg_furniture",  "bldg_general", "bldg_clothes",
                     "bldg_spa",         "bldg_college", "bldg_university", "bldg_diner",   "bldg_restaurant",
                     "bldg_fairgrounds", "bldg_gym",     "bldg_cars",       "bldg_travel"};
}

SaleManager::~SaleManager() = default;

void SaleManager::load(XMLData *element) {
    ReadSavedProperty(element, "daysUntilNextSale", daysUntilNextSale);
    ReadSavedProperty(element, "hasBeenSale", hasBeenSale);
    if (XMLData *sale = element->GetChild("currentSale")) {
        ReadSavedProperty(sale, "building", currentSale.building);
        ReadSavedProperty(sale, "percentDiscount", currentSale.percentDiscount);
        ReadSavedProperty(sale, "daysLeftInSale", currentSale.daysLeftInSale);
    }
}

void SaleManager::save(XMLData *parent) {
    XMLData *element = AddManagerElement(parent, "sale");
    if (!element) return;
    element->SetPropertyInt("daysUntilNextSale", daysUntilNextSale);
    element->SetPropertyBool("hasBeenSale", hasBeenSale);
    if (currentSale.building.empty()) return;
    XMLData *sale = element->AddChild("currentSale");
    sale->SetPropertyString("building", currentSale.building);
    sale->SetPropertyFloat("percentDiscount", currentSale.percentDiscount);
    sale->SetPropertyInt("daysLeftInSale", currentSale.daysLeftInSale);
}

void SaleManager::advanceDay() {}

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
