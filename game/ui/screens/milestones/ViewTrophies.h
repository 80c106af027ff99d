// ViewTrophies: the trophy case, opened from the main menu and the map.
//  - Every trophy record, in record order, stands in the grid
//    "GRID_TROPHIES": a won trophy as an item card from "TEMPLATE_BTN_TROPHY",
//    one not won yet as a `GuiLockedTrophy` from "TEMPLATE_BTN_TROPHY_LOCKED"
//    whose icon shows the trophy's picture and whose icon and plate are
//    tinted black at a quarter opacity. Each shows its progress
//    (`TrophyManager::getProgress`) as a percentage.
//  - Hovering or clicking a trophy raises "EVENT_TROPHY_VIEW_DETAILS" with
//    its id; the details box answers with its name, description and
//    progress.
// The continue button or Escape closes it. Main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/ui/screens/milestones/MilestoneScreen.h"

class GuiGridArea;

class ViewTrophies : public MilestoneScreen {
public:
    ViewTrophies();

    void OnElementHover(KUIMessage *message, bool over) override;
    // "EVENT_TROPHY_VIEW_DETAILS" (`EEventString`, the trophy id).
    void OnViewDetails(EEvent *event);

    // The picture of a trophy record.
    static std::string PicturePath(const std::string &trophyID);
    // The progress as a whole percentage, 0 to 100.
    static int32_t ProgressPercent(const std::string &trophyID);

    GuiGridArea *grid = nullptr;
    // The trophy ids in grid order, and each button's trophy.
    std::vector<std::string> trophies;
    std::map<const KUIElement *, std::string> trophyOf;
    // The trophy the details box shows; empty before the first.
    std::string detailsShown;
};
