#include "game/ui/screens/city/ViewBuildingCars.h"

#include "game/sim/characters/Character.h"
#include "game/sim/characters/Player.h"
#include "game/framework/Database.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/ScreenGeometry.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "game/ui/hud/GuiNotification.h"
#include "game/ui/widgets/GuiItem.h"
#include "game/ui/panels/InterfaceCars.h"
#include "game/ui/panels/InterfaceColor.h"

ViewBuildingCars::ViewBuildingCars(Character *companion, const std::string &theBuildingId)
    : ViewBuilding(companion, theBuildingId, "ViewBuildingCars") {
    init();
}

ViewBuildingCars::~ViewBuildingCars() {
    // A departure under way keeps a listener too.
    EventHandler::RemoveEventsRelatedTo(this);
    carsPanel = nullptr;
    colorPanel = nullptr;
    carPicture = nullptr;
    driveOffListener = nullptr;
}

void ViewBuildingCars::init() {
    carPicture = nullptr;
    colorPanel = new InterfaceColor(interfacesContainer, buildingId);
    carsPanel = new InterfaceCars(interfacesContainer);
    SetMainInterface(carsPanel);
    AddWorkShopChoice("");

    initAmbience(buildingId);

    AddListener("EVENT_CAR_COLORIZE", this, &ViewBuildingCars::OnCarColorize);
    AddListener("EVENT_GRIDAREA_BUTTON_CLICKED", this, &ViewBuildingCars::OnGridButtonClicked);
    AddListener("EVENT_ACCEPT_COLOR_FOR_ITEM", this, &ViewBuildingCars::OnAcceptColor);
    AddListener("EVENT_COLOR_CHANGE", this, &ViewBuildingCars::OnColorChange);
    AddListener("EVENT_CANCEL_COLOR_FOR_ITEM", this, &ViewBuildingCars::OnCancelColor);
    AddListener("EVENT_SET_CAR_VISIBILITY", this, &ViewBuildingCars::OnSetCarVisibility);

    carVisible = true;
    ShowCar(buyer ? buyer->GetVehicle() : Item());
}

// [SECTION] Car on show

void ViewBuildingCars::ShowCar(const Item &car) {
    if (!carPicture) {
        shownCar = car;
        carPicture = new GuiItem(container, nullptr);
        carPicture->setVisible(carVisible, false);
        carPicture->SetItemSprite(car.id);
        carPicture->SetColors(shownCar.colors);
        if (buyer && buyer->GetVehicle().id == car.id) {
            shownCar.colors = buyer->GetVehicle().colors;
            carPicture->SetColors(shownCar.colors);
        }
        carPicture->bringToFront();
        const float fromX = g_widescreen ? kArriveFromXWide : kArriveFromX;
        const float toX = g_widescreen ? kShowXWide : kShowX;
        const float showY = g_widescreen ? kCarYWide : kCarY;
        carPicture->setPosition(fromX, showY);
        carPicture->animatePosition(fromX, showY, toX, showY, 0.0, kDriveMs, kEaseIn);
        return;
    }
    // While a car is queued or the car drives off, the click only names the
    // car that comes next: the departing car, even the same model, is no
    // longer on show.
    if (!queuedCar.id.empty() || driveOffListener) {
        queuedCar = car;
        return;
    }
    if (carPicture->GetItemID() == car.id) return;
    queuedCar = car;
    DriveCarAway();
}

void ViewBuildingCars::DriveCarAway() {
    // One departure at a time: a second call joins the one under way, whose
    // end brings in the queued car.
    if (driveOffListener) return;
    if (!carPicture) {
        FinishDeparture();
        return;
    }
    driveOffListener =
        EventHandler::appendMemberCallback("EVENT_ANIMATION_DONE", this, &ViewBuildingCars::OnCarGone);
    carPicture->animatePosition(carPicture->getX(), carPicture->getY(), kDepartToX, carPicture->getY(), 0.0,
                                kDriveMs, kEaseIn);
}

void ViewBuildingCars::OnCarGone(EEvent *event) {
    // Only the departing picture's own end counts: another element that
    // finishes an animation meanwhile must not cut the drive short.
    auto *done = dynamic_cast<EEventElement *>(event);
    if (done && done->GetElement() != carPicture) return;
    EventHandler::removeCallback(driveOffListener);
    driveOffListener = nullptr;
    FinishDeparture();
}

void ViewBuildingCars::FinishDeparture() {
    if (carPicture) PendingGarbage::Add(kGoneCarDescriptor, carPicture);
    carPicture = nullptr;
    if (queuedCar.id.empty()) return;
    const Item arriving = queuedCar;
    ShowCar(arriving);
    queuedCar = Item();
}

// [SECTION] Handlers

void ViewBuildingCars::OnCarColorize(EEvent *) {
    if (!player || player->IsOutOfEnergy()) {
        GuiNotification::Notify("NOTIFY_TIME_TO_SLEEP", false);
        return;
    }
    if (!colorPanel) return;
    colorPanel->SetBuildingId(buildingId);
    colorPanel->SetCurrentIndex(0);
    // Accepting the colours buys the vehicle in view, or repaints the
    // buyer's own: the chooser shows what that costs and says which it is.
    if (carsPanel) {
        const std::string &line = carsPanel->costLineKey;
        const bool repaint = line == "CAR_PAINT_JOB_COST";
        // The same words as the information box's, in the chooser's light ink.
        const char *costKey = repaint                         ? "CARS_PURCHASE_PAINT_JOB_COST"
                              : line == "CAR_TRADE_IN_COST" ? "CARS_PURCHASE_TRADE_IN_COST"
                              : line == "CAR_CASH_BACK"     ? "CARS_PURCHASE_CASH_BACK"
                                                            : "CARS_PURCHASE_NEW_COST";
        colorPanel->ShowPurchase(costKey, carsPanel->costLineValue,
                                 repaint ? "CARS_REPAINT_BUTTON" : "CARS_BUY_BUTTON");
    }
    ShowInterface(colorPanel, false);
}

void ViewBuildingCars::OnGridButtonClicked(EEvent *event) {
    auto *clicked = dynamic_cast<EEventElementString *>(event);
    if (!clicked) return;
    const std::string carId = clicked->GetString();
    RGB4 colours = g_database ? g_database->GetPaletteColor(carId, 0) : RGB4();
    if (buyer && buyer->GetVehicle().id == carId) colours = buyer->GetVehicle().colors;
    ShowCar(Item(carId, colours));
}

void ViewBuildingCars::OnAcceptColor(EEvent *) {
    DriveCarAway();
    if (carsPanel) carsPanel->SetChooseCarPrompt();
}

void ViewBuildingCars::OnColorChange(EEvent *event) {
    auto *change = dynamic_cast<EEventStringRGB4 *>(event);
    if (!carPicture || !change) return;
    shownCar.colors = change->GetColors();
    carPicture->SetColors(shownCar.colors);
}

void ViewBuildingCars::OnCancelColor(EEvent *) {}

void ViewBuildingCars::OnSetCarVisibility(EEvent *event) {
    auto *visibility = dynamic_cast<EEventBool *>(event);
    if (!visibility) return;
    carVisible = visibility->GetBool();
    if (carPicture) carPicture->setVisible(carVisible, false);
}
