// InterfaceEdicts: the mayor's edicts panel at city hall ("edicts",
// "bldg_cityhall"; tab 6). One button "BTN_EDICT<i>" per edict on offer,
// with the edict's name, the districts whose mayor popularity it keeps or
// raises ("TXT_APPROVE") and those it lowers ("TXT_DISAPPROVE"); the marker
// "SPR_SELECTED" shows on the current edict only. A click on another edict
// makes it the city's current one.
// While the player's edict choice is pending (Player::settingEdicts) the
// panel disables the menu bar when built, and the first click on any edict
// ends the choice: the flag clears, the menu bar comes back, the owner
// screen's tab row is rebuilt and "EVENT_MAYOR" is raised.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "game/ui/panels/Interface.h"

class EEvent;
class GuiButton;

class InterfaceEdicts : public Interface {
public:
    explicit InterfaceEdicts(KUIElement *parentElement);
    ~InterfaceEdicts() override;
    InterfaceEdicts(const InterfaceEdicts &) = delete;
    InterfaceEdicts &operator=(const InterfaceEdicts &) = delete;

    void Init();
    // Fills button index with the edict of the id and gives it its click
    // event ("EVENT_EDICT_SELECTED" with the index and the id).
    void SetupEdictButton(int32_t index, const std::string &edictId);
    // "EVENT_EDICT_SELECTED".
    void OnEdictSelected(EEvent *event);
    // The districts of the edict's popularity table, in its (building id)
    // order, joined by ", ": those with an effect of 0 or more when
    // approving, the others when not; "EDICT_ALL" stands for "ALL" and an
    // empty list reads "EDICT_NONE".
    static std::string DistrictList(const std::string &edictId, bool approving);

    GuiButton *EdictButton(int32_t index);

    std::string currentEdictId;
    int32_t selectedIndex = 0;
};
