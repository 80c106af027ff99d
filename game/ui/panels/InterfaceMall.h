// InterfaceMall: the main panel of the mall screen, six shop buttons in
// container "MAIN". A click on an open shop raises "EVENT_MALL_STORE" with
// the shop's building id. Each button carries three overlays the panel
// switches: "BOARDED" while the shop is locked or waits for its unlock
// animation, "SALE" while the city's sale runs there, "WORK" when the
// player's job is there and the shop is open (never on the boards).
//  - Shops unlocked since the last mall panel (the building manager's
//    recentMallUnlocksForMall) stay boarded until their animation: the
//    per-frame update opens one a second from the end of that list, also
//    while the panel is slid out.
//  - A button or a button child that the data lacks is skipped.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/ui/panels/Interface.h"

class EEvent;
class GuiButton;
class GuiSprite;

class InterfaceMall : public Interface {
public:
    static constexpr int32_t kStoreCount = 6;
    static constexpr int32_t kUnlockIntervalMs = 1000;

    explicit InterfaceMall(KUIElement *parentElement);
    ~InterfaceMall() override;

    // The button of exactly that shop id (lower case), else null.
    GuiButton *getButtonForBuilding(const std::string &shopId);
    void setupStoreButton(GuiButton *button, const std::string &shopId, const std::string &iconId);
    // Opens the shop's button; with the "effects" setting also the unlock
    // sprite, its fade and a few small fireworks.
    void playUnlockAnimation(const std::string &shopId);

    // [SECTION] Listeners (the payload is ignored)
    void onUpdateLocks(EEvent *event);
    void onShowSale(EEvent *event);
    void onShowWork(EEvent *event);

    // Opens the next queued shop once the countdown has run out.
    void update() override;

    // The building manager's list; null without a city. Not owned.
    std::vector<std::string> *unlockQueue = nullptr;
    bool unlockPending = false;
    int32_t unlockCountdownMs = kUnlockIntervalMs;
    // Engine clock readings wrap: differences are taken unsigned.
    uint32_t lastClockMs = 0;
    // The sprite animated last; a child of its button, not owned.
    GuiSprite *unlockSprite = nullptr;

private:
    void init();
    bool isQueued(const std::string &shopId) const;
    // Shows or hides the named child of the shop's button.
    void showOverlay(const std::string &shopId, const char *childName, bool on);
};
