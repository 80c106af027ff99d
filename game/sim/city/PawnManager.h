// PawnManager: the pawn shop's stock of second-hand items, their falling
// prices, and what the shop pays the player for an item. Each day it drops
// some of its oldest stock, restocks from the database's pawn list and cuts
// the price of one item. Prices are negative money changes (-100 is 100 to
// pay), truncated toward zero and at most -1.
//
// Saved as "manager" with type "pawn" and a child "inventory" with one
// "pawnitem" per stock record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/sim/city/ICityManager.h"
#include "game/framework/EventRecords.h"

class XMLData;

class PawnManager : public ICityManager {
public:
    // An empty stock, then the saved element when one is given.
    explicit PawnManager(XMLData *element = nullptr);
    ~PawnManager() override;

    // Replaces the stock with every child of "inventory", whatever its name.
    void load(XMLData *element);
    void save(XMLData *parent) override;
    template <class Io, class Self> static void Fields(Io &io, Self &self) {
        io.Child("inventory", [&](auto &inventory) {
            XMLData *list = inventory.Element();
            if constexpr (Io::kWriting) {
                for (const PawnItemRecord &record : self.stock) {
                    SavedFieldWriter child(list->AddChild("pawnitem"));
                    RecordFields(child, record);
                }
            } else {
                for (XMLData *element = list->FirstChild(); element; element = list->NextChild()) {
                    SavedFieldReader child(element);
                    RecordFields(child, self.stock.emplace_back());
                }
            }
        });
    }
    // One stock record: the item's own fields, then the price floor and cut.
    template <class Io, class Record> static void RecordFields(Io &io, Record &record) {
        io.Custom([&](auto *element) { record.WriteXML(element); }, [&](auto *element) { record.InitWithXML(element); });
        io.Value("costMin", record.costMin);
        io.Value("discountRate", record.discountRate);
    }
    // Clears out 0 to n/2 of the oldest records, restocks a stock below 7
    // with up to 7 - n new items in at most 30 attempts, then cuts the price
    // of one random record, never past its floor.
    void advanceDay() override;

    // What the shop pays for an item of the record: the less to pay of 75 %
    // of its cost and its sale price, at most -1.
    int32_t getItemPrice(const std::string &recordID) const;
    // A new stock record for the item at 85 % of its record's cost, with a
    // floor of 50 % and daily cuts of 1 %; a copy of it is returned. When
    // the stock already holds the id in the same colours nothing is added
    // and an empty record (id "") comes back.
    PawnItemRecord addItem(const Item &item);
    // Removes the first stock record equal to the given one, if any.
    void buyItem(const PawnItemRecord &record);

    // Oldest first; the buy tab reads it directly.
    std::vector<PawnItemRecord> stock;

private:
    bool holds(const std::string &recordID, const RGB4 &colors) const;
    void clearOut();
    void restock();
    void cutPrice();
};

// The city's pawn manager; null while no city exists.
extern PawnManager *g_pawnManager;
