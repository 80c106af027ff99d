// Item: one thing of the record table with the colours of this copy, passed
// around by value (owned and worn things, the vehicle, pawn stock, colour and
// decoration events).
//
// Its XML form is a set of properties on the node that holds it: "id",
// "rgb0".."rgb3" ("#rrggbb") and "adjustedCost" (decimal).
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "game/framework/RGB.h"

class XMLData;

struct Item {
    std::string id;           // record id in the database; empty means no item
    RGB4 colors;              // rgb0..rgb3 of this copy
    int32_t adjustedCost = 0; // the cost recorded for this copy

    Item() = default;
    Item(std::string theId, RGB4 theColors) : id(std::move(theId)), colors(theColors) {}

    // Ids compared byte for byte, all twelve colour components, and the cost.
    bool operator==(const Item &other) const = default;

    // Reads the Item properties of the node: an absent id is empty, an absent
    // or malformed colour black, an absent or empty cost 0. A null node (a
    // child the file does not have) leaves the Item as it was.
    void InitWithXML(XMLData *node);
    // Sets the Item properties on the node; nothing for a null node.
    void WriteXML(XMLData *node) const;

    // The colours a saved copy of the record reads with: an all-black set is
    // what a copy that was never coloured has always been saved with, so it
    // takes the first set of the record's palette (the colours the record is
    // shown in before any choice); any other set, and black for a record
    // without a palette, stands as saved.
    static RGB4 StoredColours(const std::string &recordID, RGB4 saved);

    // The saved fields, which both of the above walk (SavedFields.h).
    template <class Io, class Self> static void Fields(Io &io, Self &self) {
        io.Value("id", self.id);
        io.Custom([&](auto *node) { RGB4::WriteToXML(self.colors, node); },
                  [&](auto *node) { self.colors = StoredColours(self.id, RGB4::ReadFromXML(node)); });
        io.Value("adjustedCost", self.adjustedCost);
    }
};
