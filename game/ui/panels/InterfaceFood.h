// InterfaceFood: the panel of the diner and the restaurant (layout "food").
// The grid lists the building's menu, "menu2" records at the restaurant and
// "menu1" records anywhere else, as cards cheapest first; a click brings in
// the information box "food_info" with the chosen food, whose eat button
// ("EVENT_EAT_THIS_FOOD") feeds the player and then a companion who came
// along. The eat button shows "eat_txt" or "not_hungry_txt" after the
// player's hunger every frame. In the diner's tutorial step only the eat
// button, the cards and the sidebar respond.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/ui/panels/Interface.h"

class Datum;
class EEvent;
class GuiItemButton;

class InterfaceFood : public Interface {
public:
    static constexpr int32_t kCardWidth = 185;
    static constexpr int32_t kCardHeight = 65;
    // The box a card's dish picture is fitted into: the card's height less
    // a margin above and below, so the plate sits whole at the card's left.
    static constexpr int32_t kDishPictureSize = kCardHeight - 12;

    InterfaceFood(KUIElement *parentElement, const std::string &theBuildingId);
    ~InterfaceFood() override;
    InterfaceFood(const InterfaceFood &) = delete;
    InterfaceFood &operator=(const InterfaceFood &) = delete;

    // The cards with their tooltips, the box's start and the listeners.
    void init();
    // "EVENT_GRIDAREA_BUTTON_CLICKED" with the food record (EEventDatum).
    void OnItemClicked(EEvent *event);
    // Marks the record's card, fills the box and brings it in once.
    void SelectFood(Datum *record);
    // "EVENT_EAT_THIS_FOOD".
    void OnEat(EEvent *event);
    // "EVENT_INTERFACE_HIDE" naming this panel: the box goes.
    void OnInterfaceHide(EEvent *event);
    // "EVENT_INTERFACE_CHANGE" to "food": the box comes back when a food
    // was chosen before.
    void OnInterfaceChange(EEvent *event);
    void update() override;
    // The diner's tutorial step: only the eat button, the cards and the
    // sidebar's controls stay active.
    void ActivateTutorialButtons();

    // Not owned; null until a card is clicked.
    Datum *selectedFood = nullptr;
    bool infoShown = false;
    // In record-table order; the grid owns them.
    std::vector<GuiItemButton *> foodButtons;

private:
    void BringInfoIn();
};
