// IconFlight: the 52-frame tween chain shared by the trait, challenge and
// trophy flights. The icon leaps from home to the centre point while growing
// to 5 times its size (9 frames), settles at twice its size (6 frames),
// holds (24 frames), then flies home shrinking to its own size and spinning
// to 359 degrees (9 frames) and fades out (4 frames).
//  - The flying picture is made at the size it reaches at its largest and
//    drawn at a base scale at home (its size there over its own), so the
//    swell never stretches its pixels; the scales above are times the base.
//  - The hold's end raises the zoomed event and, when a splash event is
//    named, the flight home's end raises it; both carry the owner.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

class GuiSprite;
class KUIElement;

namespace IconFlight {

// Milliseconds that make the frame counts (30 frames a second).
constexpr int32_t kNineFrames = 300;
constexpr int32_t kSixFrames = 200;
constexpr int32_t kHoldFrames = 800;
constexpr int32_t kFourFrames = 134;

// Where the challenge and trophy flights start and end: the button's
// position plus its parent's, and half the button's size; without a button,
// the logical screen's centre.
void Home(KUIElement *button, float &homeX, float &homeY, float &halfWidth, float &halfHeight);
// The middle of the screen for the icon's unscaled size, 140 units lower
// while the other flight is in flight.
void Centre(const GuiSprite *icon, bool otherInFlight, float &centreX, float &centreY);
// With the "effects" setting, the large star burst (type 9) at the point,
// without sound.
void Splash(float x, float y);

// The flying picture is this many times the size of the picture at home.
constexpr float kLargest = 5.0f;

// Gives the icon its flight picture and returns its base scale; a missing
// flight picture falls back to the home picture at its own size.
float LoadPicture(GuiSprite *icon, const char *flightFile, const char *homeFile);

// How far up and left of a point the icon stands so that its picture, drawn
// at the base scale about its centre, shows its top-left corner there.
float Inset(float size, float base);

// Builds the chain on the icon and starts it; the centre point is the icon's
// own position (as Centre gives it), the home point the top-left corner of
// the picture at home; both are truncated to whole pixels.
void Start(GuiSprite *icon, float base, float centreX, float centreY, float homeX, float homeY,
           KUIElement *owner, const char *zoomedEvent, const char *splashEvent);

} // namespace IconFlight
