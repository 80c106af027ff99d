// ViewStats: the statistics screen of one character, or of a finished game
// kept in the high-score table (a stored copy of its saved player). For now
// it builds its "STATS" template and closes on Escape or a click, returning
// to the screen under it; the statistics themselves come with the screen's
// content.
#pragma once

#include <cstdint>

#include "game/ui/screens/View.h"

class Character;
class XMLData;

class ViewStats : public View {
public:
    // stored: a copy of a saved player taken from the high-score table, or
    // null; the screen owns it, and with it the character, which is then
    // the snapshot built from that entry.
    ViewStats(Character *character, XMLData *stored);
    ~ViewStats() override;

    void OnKey(int32_t keyCode, bool released) override;
    void OnMouseButton(int32_t button, bool released) override;

    Character *GetCharacter() const { return character; }
    const XMLData *GetStored() const { return stored; }

private:
    Character *character;
    XMLData *stored;
};
