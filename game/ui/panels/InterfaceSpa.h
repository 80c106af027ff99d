// InterfaceSpa: the panel of the mall's spa ("bldg_spa", layout
// "spaSelect"). Four treatments recolour one part of the buyer's avatar:
// hair, eyes, lips and skin. A treatment the player's cash covers opens the
// mall's colour chooser; every colour tried shows at once on the buyer's
// avatar, and accepting keeps it in the buyer's appearance and pays.
//  - A male buyer has no lips treatment: its button is hidden and the
//    others close the gap.
//  - The player pays the sale price, once, whoever is treated: with a
//    companion the companion gets the treatment free and the player also
//    takes its energy change; the visit score grows by the full cost.
//  - Cancelling needs nothing here: the chooser's change back to the
//    starting colours restores the avatar.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "game/ui/panels/Interface.h"

class EEvent;
class GuiButton;

class InterfaceSpa : public Interface {
public:
    // The gap the male layout closes and the size icons are fitted to.
    static constexpr float kMaleShift = 40.0f;
    static constexpr int32_t kIconSize = 70;

    explicit InterfaceSpa(KUIElement *parentElement);
    ~InterfaceSpa() override;
    InterfaceSpa(const InterfaceSpa &) = delete;
    InterfaceSpa &operator=(const InterfaceSpa &) = delete;

    void init();
    // Click event, icon, texts at the sale price and tooltip of one
    // treatment button; nothing for a null button.
    void SetupCategoryButton(GuiButton *button, const std::string &treatmentId, const std::string &categoryId);

    // "EVENT_SPA_SELECT": the colour chooser when the player's cash covers
    // the treatment, else the refusal popup.
    void onSpaSelect(EEvent *event);
    // "EVENT_COLOR_CHANGE": the live preview on the buyer's avatar.
    void onColorChange(EEvent *event);
    // "EVENT_ACCEPT_COLOR_FOR_ITEM": keeps the colours and pays.
    void onAcceptColorForItem(EEvent *event);

    std::string selectedId;
};
