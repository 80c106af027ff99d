#include "game/sim/city/PawnManager.h"

#include <algorithm>

#include "game/sim/characters/Player.h"
#include "game/sim/city/SaleManager.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"

PawnManager *g_pawnManager = nullptr;

namespace {

constexpr size_t kFullStock = 7;
constexpr int32_t kRestockAttempts = 30;

// The record's cost (its first integer column); 0 for an unknown id.
int32_t CostOf(const std::string &recordID) {
    Datum *record = g_database ? g_database->GetDatum(recordID) : nullptr;
    return record ? record->money : 0;
}

// The share of the cost in single precision, truncated and at most -1.
int32_t Share(float share, int32_t cost) {
    return std::min(TessalyExtensions::TruncateToInt32(share * static_cast<float>(cost)), -1);
}

} // namespace

PawnManager::PawnManager(XMLData *element) {
    if (element) load(element);
}

PawnManager::~PawnManager() = default;

void PawnManager::load(XMLData *element) {
    stock.clear();
    ReadSavedFields(element, *this);
}

void PawnManager::save(XMLData *parent) {
    WriteSavedFields(AddManagerElement(parent, "pawn"), *this);
}

void PawnManager::advanceDay() {
    clearOut();
    restock();
    cutPrice();
}

int32_t PawnManager::getItemPrice(const std::string &recordID) const {
    Datum *record = g_database ? g_database->GetDatum(recordID) : nullptr;
    const int32_t cost = record ? record->money : 0;
    const int32_t offer = TessalyExtensions::TruncateToInt32(0.75f * static_cast<float>(cost));
    return std::min(std::max(offer, SaleManager::getSalePrice(record)), -1);
}

PawnItemRecord PawnManager::addItem(const Item &item) {
    if (holds(item.id, item.colors)) return PawnItemRecord();
    const int32_t cost = CostOf(item.id);
    PawnItemRecord record;
    record.id = item.id;
    record.colors = item.colors;
    record.adjustedCost = Share(0.85f, cost);
    record.costMin = Share(0.5f, cost);
    record.discountRate = Share(0.01f, cost);
    stock.push_back(record);
    return record;
}

void PawnManager::buyItem(const PawnItemRecord &record) {
    auto found = std::find(stock.begin(), stock.end(), record);
    if (found != stock.end()) stock.erase(found);
}

bool PawnManager::holds(const std::string &recordID, const RGB4 &colors) const {
    return std::any_of(stock.begin(), stock.end(), [&](const PawnItemRecord &record) {
        return record.id == recordID && record.colors == colors;
    });
}

void PawnManager::clearOut() {
    if (stock.empty()) return;
    const int32_t drop = TessalyExtensions::RandomInt(0, static_cast<float>(stock.size() / 2));
    const size_t count = std::min(static_cast<size_t>(std::max(drop, 0)), stock.size());
    stock.erase(stock.begin(), stock.begin() + static_cast<std::ptrdiff_t>(count));
}

void PawnManager::restock() {
    // An empty pawn list leaves nothing to draw from.
    if (stock.size() >= kFullStock || !g_database || g_database->pawnRecords.empty()) return;
    const std::vector<Datum *> &list = g_database->pawnRecords;
    int32_t wanted = TessalyExtensions::RandomInt(0, static_cast<float>(kFullStock - stock.size()));
    for (int32_t attempt = 0; attempt < kRestockAttempts && wanted > 0; ++attempt) {
        const int32_t pick = TessalyExtensions::RandomInt(0, static_cast<float>(list.size() - 1));
        Datum *record = list[std::clamp<size_t>(static_cast<size_t>(std::max(pick, 0)), 0, list.size() - 1)];
        // A palette without colours draws -1, which names no colour: black.
        const int32_t colorPick =
            TessalyExtensions::RandomInt(0, g_database->GetNumColors(record->id) - 1.0f);
        const RGB4 colors = g_database->GetPaletteColor(record->id, colorPick);
        if (holds(record->id, colors) || (g_player && g_player->HasItem(record->id))) continue;
        addItem(Item(record->id, colors));
        --wanted;
    }
}

void PawnManager::cutPrice() {
    if (stock.empty()) return;
    const int32_t pick = TessalyExtensions::RandomInt(0, static_cast<float>(stock.size() - 1));
    PawnItemRecord &record =
        stock[std::clamp<size_t>(static_cast<size_t>(std::max(pick, 0)), 0, stock.size() - 1)];
    // The rate is negative, so the cut raises the money change toward 0.
    const int64_t cut = static_cast<int64_t>(record.adjustedCost) - record.discountRate;
    record.adjustedCost = TessalyExtensions::ClampToInt32(cut);
    if (record.adjustedCost > record.costMin) record.adjustedCost = record.costMin;
}
