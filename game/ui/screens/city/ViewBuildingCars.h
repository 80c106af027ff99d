// ViewBuildingCars: the building screen of the car dealer. A companion comes
// in with the player: the screen shows them and the purchases go to them.
// The car dealer panel is the main panel, the colour chooser its second
// panel; payment and ownership stay with the panel.
//  [SECTION] Car on show  one large car picture drives in from the right,
//                         takes the chooser's colours live and drives off to
//                         the left when another car is chosen or a paint is
//                         accepted. While one drives off, one chosen car
//                         waits (the latest click wins, the departing model
//                         included) and drives in once the old picture is
//                         gone; one departure at a time.
//  [SECTION] Visibility   the campaign tab hides the car; a car arriving
//                         meanwhile arrives hidden.
// Main thread only.
#pragma once

#include <string>

#include "game/framework/Item.h"
#include "game/ui/screens/city/ViewBuilding.h"

class EEvent;
class EventCallback;
class GuiItem;
class InterfaceCars;
class InterfaceColor;

class ViewBuildingCars : public ViewBuilding {
public:
    static constexpr float kArriveFromX = 1200.0f;
    static constexpr float kArriveFromXWide = 1600.0f;
    // Where the car stands on show, clear of the sidebar, the panel, the
    // shopkeeper and his speech bubble: above the shopkeeper in the narrow
    // layout (the bubble shows below him), beside him in the wide one (the
    // bubble shows above him).
    static constexpr float kShowX = 220.0f;
    static constexpr float kShowXWide = 620.0f;
    static constexpr float kCarY = 190.0f;
    static constexpr float kCarYWide = 300.0f;
    static constexpr float kDepartToX = -1024.0f;
    static constexpr double kDriveMs = 500.0;
    // The deferred deletion's descriptor of a departed car picture.
    static constexpr int32_t kGoneCarDescriptor = 1200;

    ViewBuildingCars(Character *companion, const std::string &theBuildingId);
    ~ViewBuildingCars() override;

    void init();
    // [SECTION] Car on show
    // Drives the car in when none is on show; while one drives off, queues
    // it; else queues it and sends the car on show away, unless that car is
    // the same model.
    void ShowCar(const Item &car);
    // Starts the departure of the car on show; a departure under way goes
    // on as it is.
    void DriveCarAway();

    // [SECTION] Handlers
    // "EVENT_CAR_COLORIZE": the colour chooser, unless out of energy.
    void OnCarColorize(EEvent *event);
    // "EVENT_GRIDAREA_BUTTON_CLICKED": the car in its palette's first
    // colours, or the buyer's own in the buyer's colours.
    void OnGridButtonClicked(EEvent *event);
    void OnAcceptColor(EEvent *event);
    void OnColorChange(EEvent *event);
    void OnCancelColor(EEvent *event);
    void OnSetCarVisibility(EEvent *event);
    // "EVENT_ANIMATION_DONE" of the departing picture: it goes to deferred
    // deletion and the queued car drives in.
    void OnCarGone(EEvent *event);

    InterfaceCars *carsPanel = nullptr;
    InterfaceColor *colorPanel = nullptr;
    GuiItem *carPicture = nullptr;
    Item shownCar;
    EventCallback *driveOffListener = nullptr;
    Item queuedCar;
    bool carVisible = true;

private:
    // The departed picture goes and the queued car, if any, drives in.
    void FinishDeparture();
};
