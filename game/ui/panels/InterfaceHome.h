// InterfaceHome: the main panel of a home (layout "home"): icon buttons to
// switch between renting and owning, improve, decorate, relax, dress and
// sleep, and the player's sickness on a meter beside a sick face.
//  - The panel acts on nothing itself: the buttons raise the events of the
//    layout data and the home screen answers them, calling Refresh after a
//    move.
//  - No switch in an apartment (it can only be rented); improvements only in
//    a house the player owns. The shown buttons of the top row take its
//    places from the left.
//  - Relaxing lowers the meter ("EVENT_RELAXED"); the relax that cures the
//    sickness swaps the sick face for a happy one.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "game/ui/panels/Interface.h"

class EEvent;

class InterfaceHome : public Interface {
public:
    // The sickness that fills the meter.
    static constexpr float kFullSickness = 500.0f;

    InterfaceHome(KUIElement *parentElement, const std::string &theBuildingId);
    ~InterfaceHome() override;
    InterfaceHome(const InterfaceHome &) = delete;
    InterfaceHome &operator=(const InterfaceHome &) = delete;

    // Every element from the player's state now.
    void Refresh();
    // "EVENT_RELAXED".
    void OnRelaxed(EEvent *event);

    // The meter and the sick face are showing.
    bool sicknessShown = false;

private:
    void SetIcon(const char *buttonName, const char *iconId);
    void SetTooltips();
    // Moves the shown buttons of the top row to its places from the left.
    void PackTopRow();

    // The top row's places (x) from the layout, left to right.
    std::vector<float> topRowPlaces;
};
