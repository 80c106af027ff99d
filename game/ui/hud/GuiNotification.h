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
//  - A record kept back (behind a tip, or while the screen on top has no
//    room for it) waits at most kHeldFrames, and none outlives the day it
//    was posted on: later it tells of what the player has left behind.
//  - The label stands on a dark band of its own (over the map's buildings
//    or a room's people it reads as the heads-up display's, not as part of
//    the picture under it).
//  - The label and the icon are children placed in logical-screen
//    coordinates; the widget itself is a column one pixel wide and as tall
//    as the screen at the game layer's origin, and takes no click.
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
class GuiSprite;
class GuiText;
class XMLData;

// Whether a text the screen on top shows (faint ones too, which a fade is
// bringing in), a panel's title bar or a button on a panel meets the area,
// given in the space of `into`.
bool ScreenTextsMeet(KUIElement *into, float x0, float y0, float x1, float y1);

// The boxes, in the space of `into`, of what an effect keeps clear of on
// the screen on top, for an effect that checks many places in a frame: the
// texts it shows (faint ones too), its panels' title bars, the buttons on
// its panels and with `pointer` (in the space of `into`) the button under
// it, and its marks (tabs, meters, the challenge chart, the tutorial's
// ring); with `frames`, the panels' frames, which an effect stands wholly
// inside or wholly outside.
struct ScreenTextArea {
    float x0, y0, x1, y1;
};
struct ScreenPoint {
    float x, y;
};
std::vector<ScreenTextArea> ScreenTextAreas(KUIElement *into, std::vector<ScreenTextArea> *frames = nullptr,
                                            const ScreenPoint *pointer = nullptr);
// The element's whole box, in the space of `into`, from its four corners as
// they stand on the window.
ScreenTextArea ElementAreaInto(KUIElement *element, KUIElement *into);

// The words of the record a notice of `layer` shows and the dark band round
// them, in the space of `into`: an effect keeps off them. False while no
// record is up.
bool ShownNoticeAreas(KUIElement *layer, KUIElement *into, ScreenTextArea &words, ScreenTextArea &band);

class GuiNotification : public KUIElement, public Notification {
public:
    enum Phase : int32_t { kWaiting = 0, kPoppingIn = 1, kHolding = 2, kFadingOut = 3 };
    static constexpr int32_t kBobUp = 4;
    static constexpr int32_t kBobDown = 5;
    // The most a record is kept back (behind a tip or a popup, or while the
    // screen on top has no room for it) before it is dropped: about ten
    // seconds. Later it would tell of what the player has left behind.
    static constexpr int32_t kHeldFrames = 300;
    // The dark band behind a label: as far past its box on each side, and as
    // opaque at the label's full alpha. Over the map's buildings or a room's
    // people the words read on it as the heads-up display's own, not as a
    // sign of what lies under them. A room's caption wears the same band.
    static constexpr float kBackingPadX = 4.0f;
    static constexpr float kBackingPadY = 2.0f;
    static constexpr float kBackingAlpha = 0.6f;

    // Made once by the data loading, under the game layer.
    explicit GuiNotification(KUIElement *parentElement) : KUIElement(parentElement) { addClassTag("GuiNotification"); }
    ~GuiNotification() override;
    // Sizes the widget, makes the label, finds the star template and
    // subscribes to the three notification events.
    void Init();

    // [SECTION] Widget
    void OnNotificationEvent(EEvent *event);
    // "EVENT_WITHDRAW_NOTIFICATION": the waiting records of that text key go.
    void OnWithdrawEvent(EEvent *event);
    void AddListener(const std::string &eventName, void (GuiNotification::*handler)(EEvent *));
    // The notice takes no click: what lies under it does.
    bool onHit(float localX, float localY) override;
    // Starts the next bob while a record is up.
    void onDoneAnimating() override;
    // The per-frame step of the cycle.
    void update() override;
    // Keeps the record shown clear of the texts of the screen on top, or
    // ends it at once where no place is clear. It is drawn after the
    // screens, so their texts stand where they are drawn this frame: a
    // screen pushed or popped after the step, a panel come in under the
    // notice, a text grown since it was placed.
    void draw(float drawnAlpha, const KMatrix4x4 *world) override;

    int32_t GetPhase() const { return phase; }
    int32_t GetCountdown() const { return countdown; }
    const std::vector<NotificationEntry> &GetQueue() const { return queue; }
    GuiText *GetLabel() const { return label; }
    GuiSprite *GetBacking() const { return backing; }
    GuiItem *GetIcon() const { return icon; }

private:
    // Shows the front record; false, showing nothing, while the screen on
    // top has no room for it clear of its texts.
    bool ShowFront();
    // Hides what ShowFront began; false.
    bool Withhold();
    // The height, nearest `from`, at which a label `labelWidth` wide and
    // `labelHeight` high, centred on labelCentreX, with the room around it
    // for its picture and stars, lies clear of every text the screen on top
    // shows.
    // Room kept clear around the label: over it, under it and beside it.
    struct NoticeRoom {
        float above = 0.0f, below = 0.0f, aside = 0.0f;
    };
    // False, the height left at `from`, when there is no such place.
    bool ClearLabelY(float labelWidth, float labelHeight, const NoticeRoom &room, float from, float &top);
    // Moves the record shown clear of texts come in since it was placed.
    // False when there is no such place.
    bool KeepClear();
    // Brings a notice that stands still (bobs false) down from the bob's
    // lift.
    void Settle();
    // Ends the record shown at once, where no place is clear of texts.
    void GoAtOnce();
    // Whether a record is up and seen.
    bool Shown() const;
    // Fits the band behind the label to its place, size, pop and fade;
    // none while no record is up.
    void FitBacking();
    // Drops the records kept back past what they tell of: the front one
    // once it has waited its bound, every one of a day gone by.
    void DropStale();

    int32_t countdown = 0;
    int32_t phase = kWaiting;
    int32_t bobDirection = kBobUp;
    // False while the record shown stands in a strip too thin for the bob.
    bool bobs = true;
    // The frames the record in front has been up.
    int32_t shownFrames = 0;
    // The key of the screen on top when the notice was last drawn: another
    // screen made at the address of one freed is another screen.
    uint64_t lastTop = 0;
    std::vector<NotificationEntry> queue;
    // Where and when each record of the queue was posted, and how long it
    // has waited, kept back, to be shown.
    struct Posting {
        // The key of the screen on top (ScreenStack::TopViewKey).
        uint64_t screen = 0;
        int32_t day = 0;
        int32_t heldFrames = 0;
    };
    std::vector<Posting> posted;
    // The record shown was posted on another screen than the one on top
    // (or that screen has gone): it stands outside the panels.
    bool elsewhere = false;
    GuiText *label = nullptr;
    // The dark band behind the label, fitted to it by FitBacking.
    GuiSprite *backing = nullptr;
    GuiItem *icon = nullptr;
    // The icon's scale at rest (below 1 for a picture made larger).
    float iconBase = 1.0f;
    // The room kept round the label shown.
    NoticeRoom labelRoom;
    // The middle of the label shown across the screen: the screen's, or a
    // panel's where the screen's middle has no place for it.
    float labelCentreX = 0.0f;
    XMLData *starSprite = nullptr;
};
