// InterfaceCars: the car dealer's panel ("bldg_cars", layout "cars"). Every
// vehicle record is a card of one grid, the lowest list price first; the
// information box shows the vehicle in view: name, a cost line, speed and
// fun meters and its description.
//  - The vehicle goes to `buyer` (the companion who came along, else the
//    player); the money always comes from the player, and the apartment
//    rule looks at the player's home.
//  - The buyer's current vehicle is worth a trade-in against another one:
//    the cost line shows the price after it, or the cash back. The current
//    vehicle's own card offers a paint job instead.
//  - Buying takes two steps: "BTN_NEXT" raises "EVENT_CAR_COLORIZE" (the
//    screen brings in the colour chooser), and accepting a colour there
//    completes the purchase in OnAcceptColor.
//  - The panel subscribes while it is built, before its screen, so its
//    handlers run first on the events both hear.
// A vehicle whose record the database lacks counts as no vehicle.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/ui/panels/Interface.h"

class Character;
class Datum;
class EEvent;
class GuiButton;
class GuiItemButton;

class InterfaceCars : public Interface {
public:
    explicit InterfaceCars(KUIElement *parentElement);
    ~InterfaceCars() override;
    InterfaceCars(const InterfaceCars &) = delete;
    InterfaceCars &operator=(const InterfaceCars &) = delete;

    void init();
    // "BTN_NEXT" asks the player to choose a vehicle first.
    void SetChooseCarPrompt();
    // The information box and "BTN_NEXT" for the buyer's vehicle, or the
    // empty box without one; recomputes tradeInValue.
    void ShowCurrentCar();
    void ShowCarInfo(const std::string &carName, int32_t value, float speedRatio, float funRatio,
                     const std::string &costKey, const std::string &description);
    // Every card's cost, paint mark and name for the buyer's vehicle now.
    void RefreshCards();
    // A tenth of the current vehicle's running price, truncated, at least 1.
    int32_t GetPaintJobCost();

    // "EVENT_GRIDAREA_BUTTON_CLICKED" (EEventElementString: card, record id).
    void OnCarClicked(EEvent *event);
    // "EVENT_ACCEPT_COLOR_FOR_ITEM" (EEventStringItem): buys or repaints.
    void OnAcceptColor(EEvent *event);

    // The record of the buyer's current vehicle; null without one.
    Datum *CurrentCar() const;
    // The running sale price and the stored price, as positive amounts.
    static int32_t Price(Datum *record);
    static int32_t ListPrice(Datum *record);
    // What the vehicle is worth against another one: the price capped at
    // three quarters of the list price, at least 1, 0 when it is free.
    static int32_t TradeInFor(Datum *record);

    GuiGridArea *carGrid = nullptr;
    int32_t tradeInValue = 0;
    GuiButton *nextButton = nullptr;
    // Creation order; the grid owns the cards.
    std::vector<GuiItemButton *> carCards;
    // The cost line the information box shows last: its text key and amount
    // (the colour chooser repeats it where the purchase is made).
    std::string costLineKey = "CAR_NONE";
    int32_t costLineValue = 0;

private:
    Character *Buyer() const;
    // Fills a card as the current vehicle's (paint job) or as a plain offer.
    void ShowCardCost(GuiItemButton *card, bool current, int32_t value);
};
