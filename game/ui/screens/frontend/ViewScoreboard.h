// ViewScoreboard: the high-score table ("SCOREBOARD"): a grid of a row of
// column headings and one row per stored entry, best first; while there is
// none, the note "TXT_EMPTY" shows under the headings. A row opens the statistics
// screen of the player stored in that entry; "EVENT_RESET_HIGH_SCORES"
// empties the table without asking.
#pragma once

#include <cstdint>
#include <vector>

#include "game/ui/screens/View.h"

class EEvent;
class XMLData;
struct HighScoreEntry;

class ViewScoreboard : public View {
public:
    // Builds the screen; the caller pushes it.
    ViewScoreboard();
    ~ViewScoreboard() override;

    void init();
    // Reads the table file again and rebuilds the grid from it.
    void Refresh();
    // The headings, then up to the grid's visible row count of rows.
    void BuildGrid(const std::vector<HighScoreEntry> &entries);
    void OnResetHighScores(EEvent *event);
    // The row's index (an EEventInt) names the stored "player" node; a
    // missing node opens nothing.
    void OnItemClicked(EEvent *event);
    // The index-th child of the table's "profiles" when it is a "player";
    // null for a table without "profiles" or an index past its children.
    static XMLData *FindStoredPlayer(int32_t index);
};
