// GuiTutorialPopup: the tutorial's speech bubble over a view. The panel is
// centred on the tip's position (the middle of the screen at (0, 0)), kept
// on the screen and below the menu bar of its view, and shows the tip's text styled by "TUTORIAL_BODY". Tips that wait for an
// answer get one or two buttons (OK, or NO and YES, or MAKE_CHANGES and
// CONTINUE); the tip's voice-over plays while the player's voice-over
// setting is on. "EVENT_CLOSE_TUTORIAL", "EVENT_TUTORIAL_YES" and
// "EVENT_TUTORIAL_NO" close it: hidden, voice stopped, buttons active again
// (not after the two out-of-time tips: the day is over) and the top view's
// arrow removed. A closed popup stays under its view until it is replaced or
// the view goes.
// The panel pops open from a tenth of its size over 200 ms inside a
// nine-slice frame, with the guide's picture standing inside it left of the
// text (made smaller in a box lower than the picture) and, for a few tips, a
// picture of the thing explained, in a column along the frame's right edge
// that the text leaves free. A tip with buttons dims the screen behind
// the panel to 0.4 over 250 ms. The voice-over path is joined from the tip's
// id and opened only through the data layer.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "game/ui/widgets/GuiSprite.h"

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

    static constexpr int32_t kFramePieces = 9;
    // How far, and over how many ms, a tip with buttons dims the screen.
    static constexpr float kDimmedAlpha = 0.4f;
    static constexpr double kDimMs = 250.0;

    std::string tutorialID;
    // Row by row: top-left corner, top side, top-right corner, left side,
    // background, right side, bottom-left corner, bottom side, bottom-right
    // corner.
    GuiSprite *framePieces[kFramePieces] = {};
    // Holds the frame, guide, text, picture and buttons; a child of the popup.
    KUIElement *frameContainer = nullptr;
    GuiText *bodyText = nullptr;
    // Null when the tip has none.
    GuiButton *firstButton = nullptr;
    GuiButton *secondButton = nullptr;
    // From the sound layer's cache; null when voice-over is off.
    KSound *voice = nullptr;
    GuiSprite *guide = nullptr;
    // Null when the tip has none.
    GuiSprite *stepPicture = nullptr;
    // Behind a tip with buttons, a child of the popup itself; null otherwise.
    GuiSprite *dimmer = nullptr;
    int32_t guidePose = 0;

private:
    void BuildFrame(int32_t popupWidth, int32_t popupHeight);
    // Where the popup's own (0, 0) stands on the logical screen.
    void ScreenOrigin(float &originX, float &originY) const;
};
