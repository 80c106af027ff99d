// InterfaceTravel: the travel agency's panel ("bldg_travel", layout
// "travel"). The container "main" holds one button per kind of trip (train,
// cruise, airplane, spaceship) with the city's current offer of that kind:
// its name, its price at the agency's sale, the kind's icon and a star when
// the player has taken that trip before; and the number of distinct trips
// taken. Choosing a kind brings in the container "info" with the trip's
// details; its confirmation button books the trip for the player, and for
// a companion who came along, when the player's cash covers the price. A
// kind without an offer hides its button. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "game/framework/EventHandler.h"
#include "game/ui/panels/Interface.h"

class Datum;
class EEvent;

class InterfaceTravel : public Interface {
public:
    // The four kinds of trip, by record type.
    static constexpr int32_t kTrain = 800;
    static constexpr int32_t kCruise = 801;
    static constexpr int32_t kPlane = 802;
    static constexpr int32_t kSpaceship = 803;
    static constexpr int32_t kButtonWidth = 200;
    static constexpr int32_t kButtonHeight = 100;
    static constexpr int32_t kIconSize = 70;
    // Where the information box waits while it is out.
    static constexpr float kInfoHiddenX = 2000.0f;

    explicit InterfaceTravel(KUIElement *parentElement);
    ~InterfaceTravel() override;
    InterfaceTravel(const InterfaceTravel &) = delete;
    InterfaceTravel &operator=(const InterfaceTravel &) = delete;

    // The buttons with their tooltips, the box out, the count and the
    // listeners.
    void Init();
    // The record of the current offer of the kind; null when there is none.
    Datum *getTripOfType(int32_t type);
    void SetupTripButton(int32_t type, const std::string &buttonName, const std::string &iconId, bool withTooltip);
    // Fills the box with the trip and brings it in when it is out.
    void ShowTripInfo(Datum *trip);
    // "EVENT_TRAVEL_GRIDBOX_OK_BUTTON": books the selected trip.
    void onChoseTrip(EEvent *event);
    // "EVENT_UPDATE_TRAVEL_SCREEN": the buttons (without tooltips) and the
    // count again.
    void Refresh(EEvent *event = nullptr);

    void OnTripTrain(EEvent *event);
    void OnTripCruise(EEvent *event);
    void OnTripPlane(EEvent *event);
    void OnTripSpaceShip(EEvent *event);
    // "EVENT_INTERFACE_HIDE" naming this panel: the box goes out.
    void OnInterfaceHide(EEvent *event);

    // The trip last shown in the box; empty while none is.
    std::string selectedTripId;
    bool infoShown = false;

private:
    template <class Handler> void AddListener(const char *eventName, Handler handler) {
        EventHandler::appendMemberCallback(eventName, this, handler);
    }
    void SelectKind(int32_t type);
    void ShowTakenCount();
};
