// InterfaceRelocation: the moving panel of a home building (layout
// "relocation"). It states the player's current home with its rent or its
// worth, and offers to rent this building and, except an apartment, to buy
// it, at the prices of the "LIVE_*" records. The rent and buy buttons raise
// the events of the layout data; the home screen performs the move and
// shows the panel again through Refresh. Stateless: each Refresh reads the
// player afresh. Main thread only.
#pragma once

#include <string>

#include "game/ui/panels/Interface.h"

class InterfaceRelocation : public Interface {
public:
    // The share of its price that an owned home is shown to be worth.
    static constexpr float kOwnedShare = 0.9f;

    InterfaceRelocation(KUIElement *parentElement, const std::string &theBuildingId);
    ~InterfaceRelocation() override;
    InterfaceRelocation(const InterfaceRelocation &) = delete;
    InterfaceRelocation &operator=(const InterfaceRelocation &) = delete;

    // The current home, the back button and both offers.
    void Refresh();
};
