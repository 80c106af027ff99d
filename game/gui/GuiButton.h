// GuiButton: the game's button widget. For now it holds only what the
// game's rules switch: its active flag and the list of every live button,
// so that the end of the day can make them all inactive at once. The GUI
// toolkit builds the widget (pictures, states, clicks, sounds).
#pragma once

#include "engine/ui/KUIElement.h"

class GuiButton : public KUIElement {
public:
    // Enters the button in the list of buttons, active.
    GuiButton();
    // Leaves the list.
    ~GuiButton() override;
    GuiButton(const GuiButton &) = delete;
    GuiButton &operator=(const GuiButton &) = delete;

    void SetActive(bool isActive) { active = isActive; }
    bool IsActive() const { return active; }

    // Sets the active flag of every live button.
    static void SetAllActive(bool isActive);

private:
    bool active = true;
};
