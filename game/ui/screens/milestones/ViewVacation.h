// ViewVacation: the screen of a booked trip, over the travel agency. Its
// "VACATION" layout shows the trip: its name ("TXT_TRIP"), its own scene
// ("SPR_SCENE", over the layout's plain holiday "BACKGROUND"), what the
// player did there ("TXT_STORY") and what the trip gave: the happiness and
// the days of holiday cheer ("TXT_GAINS") and the energy ("TXT_ENERGY",
// hidden when the trip changes none). The scene and the story come from the
// trip's <vacation> in "vacations.dat"; a trip without one keeps the plain
// background and shows no story. The continue button "BTN_CONTINUE" or
// Escape closes it, back to the screen under it.
// Main thread only.
#pragma once

#include <string>

#include "game/ui/screens/milestones/MilestoneScreen.h"

class EEvent;
class XMLData;

class ViewVacation : public MilestoneScreen {
public:
    explicit ViewVacation(std::string theTripId);

    std::string GetTripID() const { return tripId; }
    // The trip's <vacation> of the game data ("id" the trip's record id), or
    // null.
    static XMLData *FindVacation(const std::string &tripID);

    // The picture of the scene shown, "" when the trip has none.
    std::string sceneFile;
    // The string id of the story shown, "" when the trip has none.
    std::string storyID;

private:
    void ShowScene(XMLData *vacation);
    void ShowStory(XMLData *vacation);
    void ShowGains();

    std::string tripId;
};
