// SaleManager: the city's one-day store sales. For now it holds the current
// sale with its saved element ("sale") and the sale price of a record, which
// the characters and shops pay; its own rules complete the daily step that
// starts and ends sales.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/city/ICityManager.h"

class Datum;
class XMLData;

// A sale: the shop building on sale (empty when none runs), its discount in
// percent and the days it still runs.
struct Sale {
    std::string building;
    float percentDiscount = 0.0f;
    int32_t daysLeftInSale = 0;
};

class SaleManager : public ICityManager {
public:
    // The defaults, the saved element when one is given, then the list of
    // the buildings that can hold a sale.
    explicit SaleManager(XMLData *element = nullptr);
    ~SaleManager() override;

    // Missing or empty values keep the defaults; without a "currentSale"
    // child no sale runs.
    void load(XMLData *element);
    // The "currentSale" child only while a sale runs.
    void save(XMLData *parent) override;
    void advanceDay() override;

    Sale getCurrentSale() const { return currentSale; }

    // The money change of buying the record: its cost (negative for a
    // price), discounted when the running sale's building is the shop that
    // sells the record's type: cost - trunc(percent x cost / 100), at least
    // 1 off, the discount and the price held to the int range. A record
    // with a cost (also a positive one) is never free, and
    // one without a cost stays free. Without a sale manager no sale runs; a
    // null record costs 0.
    static int32_t getSalePrice(Datum *record);

    Sale currentSale;
    int32_t daysUntilNextSale = 0;
    bool hasBeenSale = false;
    // The buildings a sale may pick, in a fixed order.
    std::vector<std::string> saleBuildings;
};

// The city's sale manager; null while no city exists.
extern SaleManager *g_saleManager;
