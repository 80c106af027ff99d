// GuiNotification: the short message in the middle of the screen. Any code
// posts one through the static Notify forms (Notification's, which the
// simulation calls by that name), without a reference to the widget: each
// builds a NotificationEntry and raises it as
// "EVENT_SET_ONLY_NOTIFICATION"; the widget listens for it and for
// "EVENT_SET_NOTIFICATION" (show at once, the rest of the queue behind it).
// Nothing posts a record to the back of the queue, so the widget does not
// listen for "EVENT_ADD_NOTIFICATION".
//  - One record at a time: it pops in, holds about 70 frames, fades, and the
//    next waits 15 frames. A datum's picture may stand above the text and a
//    star burst may go off with it; the widget bobs while a record is up.
//  - The label and the icon are children placed in logical-screen
//    coordinates; the widget itself is 1 x 1 at the game layer's origin.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/KUIElement.h"
#include "game/framework/EventRecords.h"
#include "game/framework/Notification.h"

class EEvent;
class GuiItem;
class GuiText;
class XMLData;

class GuiNotification : public KUIElement, public Notification {
public:
    enum Phase : int32_t { kWaiting = 0, kPoppingIn = 1, kHolding = 2, kFadingOut = 3 };
    static constexpr int32_t kBobUp = 4;
    static constexpr int32_t kBobDown = 5;

    // Made once by the data loading, under the game layer.
    explicit GuiNotification(KUIElement *parentElement) : KUIElement(parentElement) {}
    ~GuiNotification() override;
    // Sizes the widget, makes the label, finds the star template and
    // subscribes to the three notification events.
    void Init();

    // [SECTION] Widget
    void OnNotificationEvent(EEvent *event);
    void AddListener(const std::string &eventName, void (GuiNotification::*handler)(EEvent *));
    // Starts the next bob while a record is up.
    void onDoneAnimating() override;
    // The per-frame step of the cycle.
    void update() override;

    int32_t GetPhase() const { return phase; }
    int32_t GetCountdown() const { return countdown; }
    const std::vector<NotificationEntry> &GetQueue() const { return queue; }
    GuiText *GetLabel() const { return label; }
    GuiItem *GetIcon() const { return icon; }

private:
    void ShowFront();

    int32_t countdown = 0;
    int32_t phase = kWaiting;
    int32_t bobDirection = kBobUp;
    std::vector<NotificationEntry> queue;
    GuiText *label = nullptr;
    GuiItem *icon = nullptr;
    // The icon's scale at rest (below 1 for a picture made larger).
    float iconBase = 1.0f;
    XMLData *starSprite = nullptr;
};
