// Kid: one child of the player, kept in the player's list (oldest first) and
// saved with it as a "kid" element: properties "name", "male", "age",
// "itemID" and the colours "rgb0".."rgb3".
#pragma once

#include <cstdint>
#include <string>

#include "game/framework/RGB.h"

class XMLData;

struct Kid {
    std::string name; // empty or "DEBUG_CHILD" at birth
    bool male = false;
    int32_t age = 0;
    std::string itemID; // the baby's look: "BABY_0" to "BABY_3"
    RGB4 colours;       // skin colours, from the player or the partner

    // An empty record, to be read from a saved element.
    Kid() = default;
    // A newborn: age 0 and a look drawn from the game's generator.
    Kid(std::string kidName, bool isMale, RGB4 skinColours);

    bool operator==(const Kid &other) const = default;

    // Sets the kid's properties; nothing for a null node.
    void WriteXML(XMLData *node) const;
    // Reads the same properties: absent texts are empty, absent numbers 0,
    // absent flags false, absent colours black. A null node changes nothing.
    void InitWithXML(XMLData *node);

    // The saved fields, which both of the above walk (SavedFields.h).
    template <class Io, class Self> static void Fields(Io &io, Self &self) {
        io.Value("name", self.name);
        io.Value("male", self.male);
        io.Value("age", self.age);
        io.Value("itemID", self.itemID);
        io.Custom([&](auto *node) { RGB4::WriteToXML(self.colours, node); },
                  [&](auto *node) { self.colours = RGB4::ReadFromXML(node); });
    }
};
