// ViewPolitics: the politics screen, opened from the map's menu bar. It
// shows the mayor's race as the mayor manager holds it: the mayor and the
// days to the election, every district with the person who leads it today
// (the screen stores the leaders of the day, as the night does, but on the
// eve of the election) and
// the player's share of its popularity, the votes if the election were held
// today with the player's standing, and the edict in force. Its campaign
// button campaigns in the district where the player stands (once the player
// meets the conditions, which the screen lists until then) and the screen
// shows the race again. The continue button or Escape closes it.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "game/ui/screens/milestones/MilestoneScreen.h"

class EEvent;
class GuiGridArea;

class ViewPolitics : public MilestoneScreen {
public:
    ViewPolitics();

    // "EVENT_POLITICS_SCREEN_CAMPAIGN", raised by the campaign button.
    void OnCampaign(EEvent *event);
    // Shows the race as the mayor manager holds it now.
    void Refresh();

    GuiGridArea *districtGrid = nullptr;
    // Person id to the districts that person would win today.
    std::map<std::string, int32_t> votes;
    int32_t districtCount = 0;

private:
    void ShowDistricts();
    void ShowRace();
    void ShowEdict();
    void ShowCampaign();
};
