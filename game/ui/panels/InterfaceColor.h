// InterfaceColor: the colour chooser panel. Shows one swatch per colour slot
// of an item (1 to 4), eight ready-made colour sets from the item's palette
// and an advanced mode in which one slot at a time is picked on a gradient.
//  - It changes no game state: every change raises "EVENT_COLOR_CHANGE",
//    accepting and cancelling raise "EVENT_ACCEPT_COLOR_FOR_ITEM" and
//    "EVENT_CANCEL_COLOR_FOR_ITEM", all carrying buildingId, by which a
//    listener tells its own building's events from other stores'.
//  - An empty buildingId is the avatar creator's mode: the labels name the
//    avatar part instead of an item.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "game/framework/RGB.h"
#include "game/ui/panels/Interface.h"

class Datum;
class EEvent;
class GuiButton;

class InterfaceColor : public Interface {
public:
    static constexpr int32_t kPickCount = 8;
    static constexpr int32_t kBasicMode = 4;

    InterfaceColor(KUIElement *parentElement, const std::string &theBuildingId);
    ~InterfaceColor() override;

    // The current swatches take the colours (slots below numColors); every
    // pick is unmarked.
    void SetColors(RGB4 colours);
    // Shows only basic page numColors and current page numColors.
    void ShowColorPage();
    // Avatar-creator mode: picks combine the first colours of the picks of
    // the four spa palettes; each current swatch gets a tooltip naming its
    // avatar part (the tooltips live until the panel is destroyed), and the
    // label under it that names the part is shown.
    void SetupForAvatarPart();
    // 4 selects basic mode, any other value advanced mode, which clicks
    // current button 0 as the player would.
    void SetMode(int32_t mode);
    // The mall hands the chooser to one of its stores: the events then carry
    // that store's id.
    void SetBuildingId(const std::string &theBuildingId) { buildingId = theBuildingId; }
    void SetCurrentIndex(int32_t index) { currentIndex = index; }
    // At the car dealer accepting the colours is the purchase: the frame
    // shows what it costs (the cost line's text key with the amount) and the
    // accept button reads the purchase's key ("Buy", "Repaint") in place of
    // "OK". A chooser never given a purchase (the mall's, the avatar
    // creator's) keeps "OK" and shows no cost.
    void ShowPurchase(const std::string &costKey, int32_t cost, const std::string &buttonKey);

    void SetPickSwatch(int32_t pick, RGB4 colours);
    void SetCurrentSwatch(int32_t slot, RGB colour);
    // Marks the pick button of exactly that name; "" unmarks all.
    void SelectPickButton(const std::string &name);

    // [SECTION] Listeners
    void onColorMode(EEvent *event);
    void onColorPick(EEvent *event);
    void onItemChange(EEvent *event);
    void onPalettePick(EEvent *event);
    void onColorCurrent(EEvent *event);
    void onAcceptColor(EEvent *event);
    void onColorCancel(EEvent *event);
    void onInterfaceClosed(EEvent *event);

    int32_t numColors = 4;
    int32_t currentIndex = 0;
    RGB4 currentColors;
    RGB4 startColors;
    RGB4 pickColors[kPickCount];
    std::string itemId;
    GuiButton *firstCurrentButton = nullptr;

private:
    void init();
    GuiButton *button(const std::string &containerName, const std::string &widgetName);
    GuiButton *pickButton(int32_t pick);
    GuiButton *currentButton(int32_t page, int32_t slot);
    // The label under current swatch slot of a page, naming the avatar part
    // it colours; only the avatar creator shows them.
    KUIElement *currentLabel(int32_t page, int32_t slot);
    // Shows the text on "LBL_ITEM" of current page numColors.
    void setLabel(const std::string &text);
    void raiseChange(RGB4 colours);
    // The colours an item starts with: its palette's pick 0, or what the
    // buyer already has of it (avatar colour, vehicle, worn clothes).
    RGB4 startingColours(const Datum *record) const;
};
