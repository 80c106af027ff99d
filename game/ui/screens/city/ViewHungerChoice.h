// ViewHungerChoice: where a hungry player picks a place to eat ("ViewResolveFood",
// template "RESOLVE_FOOD_CHOICE"): the fancy choice, the restaurant, or the
// fast one, the diner, each with its name and the energy the way there
// costs (shown only when there is any). A locked restaurant shows "QUESTION"
// and "LOCK" in place of its button. A place the energy left will not
// reach shows "TOO_FAR" under its cost: the day would end on the way,
// before the meal. The map takes no input while the
// choice is open; a choice drops the clothes being tried on, sends the
// player on the way and closes `mode` views, so that with 2 the building
// screen below goes too.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "game/ui/screens/View.h"

class EEvent;

class ViewHungerChoice : public View {
public:
    explicit ViewHungerChoice(int32_t theMode);
    // Gives the map its input back, however the choice was left.
    ~ViewHungerChoice() override;

    void init();
    // "EVENT_RESOLVE_FOOD_FANCY": to the restaurant.
    void OnFancy(EEvent *event);
    // "EVENT_RESOLVE_FOOD_FAST": to the diner.
    void OnFast(EEvent *event);

    int32_t mode = 0;

private:
    KUIElement *Named(const std::string &widgetName) const;
    // The button's label and energy cost for the building, and whether the
    // energy left reaches it.
    void SetUpChoice(const std::string &buttonName, const std::string &buildingId);
    void Choose(const std::string &buildingId);
};
