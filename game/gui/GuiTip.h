// GuiTip: the tooltip panel. For now the least its callers need: the slot of
// the one tooltip shown and hiding it. The tooltip work builds the panel,
// its contents and the show and hide events.
#pragma once

#include "engine/ui/KUIElement.h"

class GuiTip : public KUIElement {
public:
    explicit GuiTip(KUIElement *parentElement);
    // Empties the shown-tip slot when it holds this tooltip.
    ~GuiTip() override;
    GuiTip(const GuiTip &) = delete;
    GuiTip &operator=(const GuiTip &) = delete;

    // Shows the tooltip and files it as the shown one.
    void Show();
    // Hides the tooltip; the slot is the caller's to empty.
    void Hide();

    // The tooltip shown now, or null; at most one is shown.
    static GuiTip *s_shownTip;
};
