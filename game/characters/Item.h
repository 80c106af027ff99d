// Item: one thing of the record table with the colours of this copy, passed
// around by value (owned and worn things, pawn stock, colour and decoration
// events). Its XML forms come with the character records.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "game/gui/RGB.h"

struct Item {
    std::string id;           // record id in the database; empty means no item
    RGB4 colors;              // rgb0..rgb3 of this copy
    int32_t adjustedCost = 0; // the cost recorded for this copy

    Item() = default;
    Item(std::string id, RGB4 colors) : id(std::move(id)), colors(colors) {}

    // Ids compared byte for byte, all twelve colour components, and the cost.
    bool operator==(const Item &other) const = default;
};
