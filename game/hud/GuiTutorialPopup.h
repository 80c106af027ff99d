// GuiTutorialPopup: the tutorial's speech bubble over a view. The panel is
// centred on the tip's position (the middle of the screen at (0, 0)) and
// shows the tip's text styled by "TUTORIAL_BODY". Tips that wait for an
// answer get one or two buttons (OK, or NO and YES, or MAKE_CHANGES and
// CONTINUE); the tip's voice-over plays while the player's voice-over
// setting is on. "EVENT_CLOSE_TUTORIAL", "EVENT_TUTORIAL_YES" and
// "EVENT_TUTORIAL_NO" close it: hidden, voice stopped, buttons active again
// (not after the two out-of-time tips: the day is over) and the top view's
// arrow removed. A closed popup stays under its view until it is replaced or
// the view goes.
// Still to come with the HUD work: the nine-slice frame, the guide picture,
// the tips' pictures, the dimmer behind tips with buttons and the pop-in.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "game/gui/GuiSprite.h"

class EEvent;
class GuiButton;
class GuiText;
class KSound;

class GuiTutorialPopup : public GuiSprite {
public:
    // The panel's centre in the parent, (0, 0) for the middle of the logical
    // screen; the guide picture is 0, 1 or any other pose.
    GuiTutorialPopup(KUIElement *parentElement, const std::string &tipID, const std::string &text,
                     int32_t panelX, int32_t panelY, int32_t popupWidth, int32_t popupHeight,
                     int32_t guidePicture);
    // Drops its listeners and returns the voice-over to the sound layer.
    ~GuiTutorialPopup() override;
    GuiTutorialPopup(const GuiTutorialPopup &) = delete;
    GuiTutorialPopup &operator=(const GuiTutorialPopup &) = delete;

    // The close handler of the three closing events; the event is not read,
    // so callers may also pass null. Closing a closed popup repeats the
    // steps.
    void OnClose(EEvent *event);
    // Subscribes a member handler of the popup; the destructor removes it.
    void AddListener(const std::string &eventName, GuiTutorialPopup *object,
                     void (GuiTutorialPopup::*method)(EEvent *));

    std::string tutorialID;
    // Holds the text and the buttons; a child of the popup.
    KUIElement *frameContainer = nullptr;
    GuiText *bodyText = nullptr;
    // Null when the tip has none.
    GuiButton *firstButton = nullptr;
    GuiButton *secondButton = nullptr;
    // From the sound layer's cache; null when voice-over is off.
    KSound *voice = nullptr;
    int32_t guidePose = 0;
};
