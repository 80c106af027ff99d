// ViewVacation: the screen of a booked trip, over the travel agency. For now
// its "VACATION" template shows the trip's name in "TXT_TRIP", and its one
// button "BTN_CONTINUE" closes it, back to the screen under it; the
// milestone screens build its pictures.
#pragma once

#include <string>

#include "game/ui/screens/View.h"

class EEvent;

class ViewVacation : public View {
public:
    explicit ViewVacation(std::string theTripId);

    // "EVENT_VACATION_CONTINUE", raised by the continue button: closes this
    // view while it is the active one.
    void OnContinue(EEvent *event);

    std::string GetTripID() const { return tripId; }

private:
    std::string tripId;
};
