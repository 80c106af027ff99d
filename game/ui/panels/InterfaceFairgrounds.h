// InterfaceFairgrounds: the fairground's panel ("bldg_fairgrounds", layout
// "fairground"). The rides ("ride" records) are cards cheapest first in a
// scroll box; a click brings in the information box "info" with the ride's
// price, energy, description and, for a player who owns "ITEM_RIDEGUIDE",
// the happiness the next ride would give, and with the guide every card
// carries a bar of that happiness against the best ride's. The ride button
// ("EVENT_FAIRGROUND_GRIDBOX_OK_BUTTON") takes the ride for the player and
// then for a companion who came along, and opens the stadium. The guide is
// read once, when the panel is built.
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "game/ui/panels/Interface.h"

class Datum;
class EEvent;
class GuiGridArea;
class GuiItemButton;
class GuiMeter;
class GuiScrollbox;

class InterfaceFairgrounds : public Interface {
public:
    // Where the information box waits while it is out.
    static constexpr float kInfoHiddenX = 2000.0f;

    explicit InterfaceFairgrounds(KUIElement *parentElement);
    ~InterfaceFairgrounds() override;
    InterfaceFairgrounds(const InterfaceFairgrounds &) = delete;
    InterfaceFairgrounds &operator=(const InterfaceFairgrounds &) = delete;

    // The cards with their bars and tooltips, and the listeners.
    void init();
    // "EVENT_GRIDAREA_BUTTON_CLICKED" with a ride card and its id.
    void OnItemClicked(EEvent *event);
    // "EVENT_FAIRGROUND_GRIDBOX_OK_BUTTON".
    void OnRide(EEvent *event);
    // "EVENT_INTERFACE_HIDE" naming this panel: the box goes out.
    void OnInterfaceHide(EEvent *event);
    // Moves the selection mark to the card; null changes nothing.
    void SelectRideButton(GuiItemButton *card);
    // Fills the box with the ride and brings it in when it is out.
    void ShowRideInfo(Datum *ride);
    // Every bar to the player's present happiness of its ride, then the
    // box again.
    void RefreshRatings();
    // The player's next happiness of the ride as a share of the best ride's
    // full happiness; 0 when no ride gives any.
    float RatingOf(const std::string &rideId);

    GuiScrollbox *rideBox = nullptr;
    GuiGridArea *rideGrid = nullptr;
    bool infoShown = false;
    // Not owned; null until a card is clicked.
    Datum *selectedRide = nullptr;
    // Each card's bar by ride id; filled only with the guide.
    std::map<std::string, GuiMeter *> ratingMeters;
    GuiItemButton *selectedButton = nullptr;
    bool hasGuide = false;
    int32_t maxRideHappiness = 0;
};
