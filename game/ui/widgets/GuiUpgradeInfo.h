// GuiUpgradeInfo: the card of one home upgrade in the house-upgrades panel:
// name, do-it-yourself button, progress meter, "locked" overlay with the
// text that says what unlocks it, "complete" overlay and a tooltip element.
//  - The parts are children built from the card's definition and found by
//    name; a part the definition lacks stays null and every operation skips
//    it (with a debug note), so data can never crash the card.
//  - States: 1 available (overlays hidden, input on), 2 locked (locked
//    overlay and its text shown, input off), 3 complete (complete overlay,
//    input off). SetState applies one at once; FadeIn fades the overlays in
//    500 ms and leaves input alone; the own meter completing applies the
//    recorded `state`, which the owning panel writes.
//  - `state` is the card's display state and hides the element's own
//    pointer state of the same name inside this class.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "game/ui/widgets/GuiSprite.h"

class EEvent;
class GuiButton;
class GuiMeter;
class GuiText;
class XMLData;

class GuiUpgradeInfo : public GuiSprite {
public:
    GuiUpgradeInfo(KUIElement *parentElement, XMLData *node);
    ~GuiUpgradeInfo() override;
    GuiUpgradeInfo(const GuiUpgradeInfo &) = delete;
    GuiUpgradeInfo &operator=(const GuiUpgradeInfo &) = delete;

    // Size ("width", "height", 1 when absent), the children by the factory,
    // the parts by their names, then the stacking by "order".
    void InitWithXML(XMLData *node) override;

    void SetUpgradeName(const std::string &upgradeName);
    // The button's click raises "EVENT_UPGRADE_DIY" with the meter and the id.
    void SetDIYEvent(const std::string &upgradeId);
    // States 1 to 3 at once; any other changes nothing.
    void SetState(int32_t newState);
    // The overlays of states 1 to 3 by fades; input stays as it is.
    void FadeIn(int32_t newState);
    void OnMeterCompleted(EEvent *event);

    GuiText *nameText = nullptr;
    GuiButton *diyButton = nullptr;
    GuiMeter *progressMeter = nullptr;
    KUIElement *lockedSprite = nullptr;
    KUIElement *completeSprite = nullptr;
    int32_t state = 0;
    KUIElement *tipItem = nullptr;
    KUIElement *toUnlockText = nullptr;
};
