// SaleManager: the city's one-day store sales. For now it holds the current
// sale and the sale price of a record, which the characters and shops pay;
// the city work completes it (the city-manager base and its registration,
// loading and saving its element, the daily step that starts and ends sales).
#pragma once

#include <cstdint>
#include <string>

class Datum;

// A sale: the shop building on sale (empty when none runs), its discount in
// percent and the days it still runs.
struct Sale {
    std::string building;
    float percentDiscount = 0.0f;
    int32_t daysLeftInSale = 0;
};

class SaleManager {
public:
    SaleManager() = default;
    ~SaleManager() = default;
    SaleManager(const SaleManager &) = delete;
    SaleManager &operator=(const SaleManager &) = delete;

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
};

// The city's sale manager; null while no city exists.
extern SaleManager *g_saleManager;
