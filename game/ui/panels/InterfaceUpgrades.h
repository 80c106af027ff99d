// InterfaceUpgrades: the house's improvement panel (layout "upgrades",
// building "bldg_house"). Every upgrade record is a card with its name, the
// cost of one step of work, a progress meter and a do-it-yourself button;
// each click does one step of work through the player's upgrade rules.
//  - Card states: 1 available, 2 locked, 3 complete. The bedrooms unlock in
//    order and the living room after the third bedroom; a locked card's
//    click does nothing at all.
//  - Finishing the living room while the home screen is the top view swaps
//    that screen's room for the one with the living room.
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "game/ui/panels/Interface.h"

class EEvent;
class GuiGridArea;
class GuiUpgradeInfo;

class InterfaceUpgrades : public Interface {
public:
    static constexpr int32_t kAvailable = 1;
    static constexpr int32_t kLocked = 2;
    static constexpr int32_t kComplete = 3;

    explicit InterfaceUpgrades(KUIElement *parentElement);
    ~InterfaceUpgrades() override;
    InterfaceUpgrades(const InterfaceUpgrades &) = delete;
    InterfaceUpgrades &operator=(const InterfaceUpgrades &) = delete;

    void Init();
    // Every card's state from the player, then the order rules.
    void Refresh();
    // "EVENT_UPGRADE_DIY": one step of work on the event's upgrade.
    void OnUpgradeDIY(EEvent *event);

    GuiGridArea *grid = nullptr;
    // The card of each upgrade by record id; the cards belong to the panel.
    std::map<std::string, GuiUpgradeInfo *> cards;

private:
    // Nothing for the card's present state; at once from a fresh card, else
    // by the card's fades.
    static void SetCardState(GuiUpgradeInfo *card, int32_t newState);
    void AttachTooltip(GuiUpgradeInfo *card, const std::string &upgradeId);
};
