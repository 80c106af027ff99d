// HistoryEntry: one line of a character's history: the game day, the
// character's energy then, the kind of entry, the key of its localised text
// with the values for the text's numbered placeholders, and an optional asset
// shown beside it.
//
// XML form: properties "date", "timeLeft", "timeMax" (decimal), "type" (the
// four bytes of the kind as hexadecimal pairs, first byte first), "stringID"
// and "assetID", then one "VECTOR" child per value, in order.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/framework/SavedFields.h"

struct HistoryEntry {
    int32_t date = 0;     // game day of the entry
    int32_t timeLeft = 0; // the character's energy then, truncated
    int32_t timeMax = 0;  // the character's energymax then, truncated
    int32_t type = 0;     // kind of entry (the history operations' enumeration)
    std::string stringID; // key of the entry's localised text
    std::vector<std::string> values; // fill the text's placeholders in order
    std::string assetID;  // asset shown with the entry; empty for none

    HistoryEntry() = default;
    HistoryEntry(std::string theStringID, std::string theAssetID)
        : stringID(std::move(theStringID)), assetID(std::move(theAssetID)) {}

    // Sets the properties and appends the values; nothing for a null node.
    void WriteXML(XMLData *node) const;
    // The integers default to 0 when absent or empty; "type" is left as it
    // was when absent or empty; missing strings are empty; values are the
    // texts of all the node's children, whatever their names. A null node
    // leaves the entry as it was.
    void InitWithXML(XMLData *node);

    // The saved fields, which both of the above walk (SavedFields.h). The
    // kind is saved like any enumeration: its bytes in hexadecimal.
    template <class Io, class Self> static void Fields(Io &io, Self &self) {
        io.Value("date", self.date);
        io.Value("timeLeft", self.timeLeft);
        io.Value("timeMax", self.timeMax);
        io.Value("type", AsEnumBytes(self.type));
        io.Value("stringID", self.stringID);
        io.Value("assetID", self.assetID);
        io.List(self.values);
    }
};
