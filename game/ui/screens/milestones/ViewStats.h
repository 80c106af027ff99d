// ViewStats: the statistics screen of one character, or of a finished game
// kept in the high-score table (a stored copy of its saved player). Both
// are read the same way, from a saved "player" element: for a live
// character the screen saves it into a document of its own first, so that
// the figures are those a saved game would keep. The left column holds the
// figures (day, score, money, job, home, family, traits, and the "stats"
// child: last meal, distance walked, last person talked to, money earned and
// spent), the right one the history, newest first, in its localised texts.
// The continue button, Escape or a click anywhere closes it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/ui/screens/milestones/MilestoneScreen.h"

class Character;
class GuiGridArea;
class XMLData;

class ViewStats : public MilestoneScreen {
public:
    // stored: a copy of a saved player taken from the high-score table, or
    // null; the screen owns it, and with it the character, which is then
    // the snapshot built from that entry.
    ViewStats(Character *character, XMLData *stored);
    ~ViewStats() override;

    void OnMouseButton(int32_t button, bool released) override;

    Character *GetCharacter() const { return character; }
    const XMLData *GetStored() const { return stored; }

    // The history rows shown, newest first: "day: text".
    const std::vector<std::string> &GetHistoryLines() const { return historyLines; }

    GuiGridArea *historyGrid = nullptr;

private:
    // The element the figures come from: the stored entry, or the
    // character saved into `snapshot`; null without either.
    XMLData *SavedElement();
    void ShowFigures(XMLData *player);
    void ShowHistory(XMLData *player);

    Character *character;
    XMLData *stored;
    std::unique_ptr<XMLData> snapshot;
    std::vector<std::string> historyLines;
};
