// Outfit: three Items worn together (shirt, pants, shoes), kept by a character
// as its saved outfits and written as the children "shirt", "pants", "shoes".
// Reading is done by the holder, one child at a time with Item::InitWithXML.
#pragma once

#include "game/framework/Item.h"

class XMLData;

struct Outfit {
    Item shirt;
    Item pants;
    Item shoes;

    // Three empty Items.
    Outfit() = default;
    Outfit(Item theShirt, Item thePants, Item theShoes)
        : shirt(std::move(theShirt)), pants(std::move(thePants)), shoes(std::move(theShoes)) {}

    // Appends "shirt", "pants" and "shoes", in that order, each carrying the
    // Item properties of its piece; nothing for a null node.
    void WriteXML(XMLData *node) const;

    // The saved fields (SavedFields.h): a child per piece; a piece the
    // element lacks keeps what it held.
    template <class Io, class Self> static void Fields(Io &io, Self &self) {
        io.Child("shirt", [&](auto &piece) { Item::Fields(piece, self.shirt); });
        io.Child("pants", [&](auto &piece) { Item::Fields(piece, self.pants); });
        io.Child("shoes", [&](auto &piece) { Item::Fields(piece, self.shoes); });
    }
};
