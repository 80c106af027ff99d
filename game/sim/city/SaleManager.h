// SaleManager: the city's one-day store sales. Every other day or so it
// picks an open shop and a discount, announces the sale as an alert
// (sometimes as a friend's phone call) and lowers the prices of the records
// that shop sells while the sale lasts. Saved as "manager" with type "sale".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/sim/city/ICityManager.h"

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
    template <class Io, class Self> static void Fields(Io &io, Self &self) {
        io.Value("daysUntilNextSale", self.daysUntilNextSale);
        io.Value("hasBeenSale", self.hasBeenSale);
        if (Io::kWriting && self.currentSale.building.empty()) return;
        io.Child("currentSale", [&](auto &sale) {
            sale.Value("building", self.currentSale.building);
            sale.Value("percentDiscount", self.currentSale.percentDiscount);
            sale.Value("daysLeftInSale", self.currentSale.daysLeftInSale);
        });
    }
    // Counts both countdowns down; ends the running sale when its days are
    // up, else, when the next sale is due, draws its length, the next
    // countdown and whether a friend phones it in, then starts and
    // announces it (no sale before day 4 while the tutorial runs; a later
    // phone sale without a caller is skipped).
    void advanceDay() override;
    // Puts a random open sale building on sale for the days, at 75, 50, 25
    // or 10 percent (10, 10, 10 and 70 in a hundred); nothing when every
    // sale building is locked.
    void startSale(int32_t days);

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
