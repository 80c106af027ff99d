// KUIImage: the engine's picture element. It shows one frame of a list of
// frames, chosen by the current named animation.
//  - KUIColorBlend: a picture element's colour, intensity and blend-factor
//    override, and how they are put on a graphic for one draw and taken off
//    again (shared with the other picture elements).
//  - KUIImageFrame: a source rectangle of a graphic, with an optional 1-bit
//    hit mask, three-slice cuts on each axis, flips, a quad transform of its
//    texture coordinates and its own collision shape.
//  - KUIImageAnimation: a named frame range stepped with the frame time;
//    the end of a run and a chosen frame are reported through hooks, script
//    messages and the element messages 'kim' 1 and 'kim' 2.
// Graphics and masks stay owned by the caller; frame bounds are owned by
// their frame unless given as not owned. The element's bounds always point
// at the shown frame's bounds and never own them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/KUIElement.h"

class KGraphic;

struct KUIColorBlend {
    bool colourEnabled = false;
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float intensity = 1.0f;
    bool blendEnabled = false;
    int32_t blendSource = 4;
    int32_t blendDestination = 5;

    // What a draw changed on the graphic, to be put back afterwards.
    struct Saved {
        bool colour = false;
        float rgba[4] = {};
        bool blend = false;
        int32_t source = 4;
        int32_t destination = 5;
    };

    // Each value is clamped to 0..1; colour is turned on.
    void setColor(float r, float g, float b, float a);
    void setIntensity(float k);
    // Presets 0-5 of the blend pair; blendEnabled is left to the caller.
    void setBlendMode(int32_t mode);
    // Puts the colour (times the intensity) and the blend pair on the
    // graphic when they are on, keeping what was there.
    Saved apply(KGraphic *graphic) const;
    // The blend factors first, then the colour.
    static void restore(KGraphic *graphic, const Saved &saved);
};

struct KUIImageFrame {
    KGraphic *graphic = nullptr;
    // Bit (y * graphic width + x), least significant bit first in each byte.
    const uint8_t *hitMask = nullptr;
    float sourceX1 = 0.0f, sourceY1 = 0.0f, sourceX2 = 0.0f, sourceY2 = 0.0f;
    bool hSliced = false;
    float hCut1 = 0.0f, hCut2 = 0.0f;
    bool vSliced = false;
    float vCut1 = 0.0f, vCut2 = 0.0f;
    bool flipX = false, flipY = false;
    bool transformed = false;
    bool sourceQuadSet = false;
    bool destQuadSet = false;
    bool centerRelative = false;
    bool pivotOffsetRelative = false;
    // Corners top-left, top-right, bottom-right, bottom-left.
    KVector2 sourceQuad[4] = {};
    KVector2 center = {};
    KVector2 centerFraction = {};
    KVector2 pivotOffset = {};
    KVector2 pivotOffsetFraction = {};
    float xScale = 1.0f, yScale = 1.0f;
    float rotation = 0.0f;
    KVector2 destQuad[4] = {};
    KUIBounds *bounds = nullptr;
    bool boundsNotOwned = false;
};

struct KUIImageAnimation {
    static constexpr size_t kNameSize = 100;

    bool inUse = false;
    char name[kNameSize] = "default";
    int32_t firstFrame = 0;
    int32_t lastFrame = 0;
    int32_t currentFrame = -1;
    int32_t notifyFrame = -1;
    double frameDuration = 0.0;
    // Milliseconds to the next step; negative while stopped.
    double timeLeft = -1.0;
    bool forward = true;
    bool loop = false;
    bool pingPong = false;
    bool notifyReached = false;
};

class KUIImage : public KUIElement {
public:
    static constexpr uint32_t kMessageEnded = KUIMessage::makeCode('k', 'i', 'm', 1);
    static constexpr uint32_t kMessageFrameReached = KUIMessage::makeCode('k', 'i', 'm', 2);

    explicit KUIImage(KUIElement *owner = nullptr);

    // [SECTION] Virtual operations
    ~KUIImage() override;
    void copyFrom(KUIElement *other) override;
    KUIBounds *getBounds() override;
    void setBounds(KUIBounds *newBounds, bool notOwned) override;
    bool onHit(float localX, float localY) override;
    void update() override;
    void draw(float drawAlpha, const KMatrix4x4 *world) override;
    bool drawsOpaqueOver(float windowWidth, float windowHeight) const override;
    virtual void setFrameBounds(int32_t index, KUIBounds *newBounds, bool notOwned);
    virtual void onAnimEnded(int32_t animationIndex);
    virtual void onFrameReached(int32_t animationIndex);

    // [SECTION] Appearance
    // One graphic as frame 0 of a single, stopped "default" animation.
    void setGraphic(KGraphic *graphic, float x1, float y1, float x2, float y2,
                    const uint8_t *hitMask = nullptr);
    void setSlicing(bool hSliced, float hCut1, float hCut2, bool vSliced, float vCut1, float vCut2);
    using KUIElement::setColor;
    void setColor(float r, float g, float b, float a) { tint.setColor(r, g, b, a); }
    void setIntensity(float k) { tint.setIntensity(k); }
    void setBlendMode(int32_t mode) { tint.setBlendMode(mode); }
    void setBlendEnabled(bool on) { tint.blendEnabled = on; }

    // [SECTION] Frames (a negative index is ignored; one past the count
    // grows the frames)
    void setFrameCapacity(int32_t n);
    void setFrame(int32_t index, KGraphic *graphic, float x1, float y1, float x2, float y2,
                  const uint8_t *hitMask = nullptr);
    // Eight coordinates: the corners x, y in the order of KUIImageFrame.
    void setFrameSourceQuad(int32_t index, const float corners[8]);
    void setFrameDestQuad(int32_t index, const float corners[8]);
    void setFrameCenter(int32_t index, float cx, float cy);
    void setFrameCenterRelative(int32_t index, float fx, float fy);
    void setFramePivotOffset(int32_t index, float ox, float oy);
    void setFramePivotOffsetRelative(int32_t index, float fx, float fy);
    void setFrameScale(int32_t index, float sx, float sy);
    void setFrameRotation(int32_t index, float degrees);
    void setFrameFlip(int32_t index, bool flipX, bool flipY);

    // [SECTION] Animations (names compared exactly, over records in use)
    void setAnimationCount(int32_t n);
    int32_t findAnimation(const char *animationName) const;
    int32_t addAnimation(const char *animationName);
    int32_t findOrAddAnimation(const char *animationName);
    void defineAnimation(const char *animationName, int32_t firstFrame, int32_t lastFrame,
                         double frameDuration, bool forward, bool loop, bool pingPong);
    // -1 clears the notification frame.
    void setAnimationNotifyFrame(const char *animationName, int32_t frame);
    // Makes the named animation current and starts it from `frame` (clamped
    // into its range; negative: the end it starts from in its direction).
    // False when no animation has that name.
    bool playAnimation(const char *animationName, int32_t frame = -1);

    // The shown frame's mask decides whether a local point is a hit.
    bool hitTestPixel(float localX, float localY) const;

    // What drawing this image as a clip mask can mark: false when it draws
    // nothing, else true with its window box (ownBox) in `box`. A frame
    // turned or scaled on its own may reach past that box, so it answers
    // the whole plane.
    bool clipMarkBox(float box[4]) const;

    // [SECTION] Scale probe
    // When set, called at every picture drawn with how many screen pixels one
    // of its pixels covers across and down: the element's world scale times
    // the frame's quad transform. A sliced frame stretches its middle by
    // design and counts at the world scale. Null in play; the tests set it
    // to find pictures drawn larger than they were made.
    using DrawScaleProbe = void (*)(const KUIImage *image, const KUIImageFrame &frame, float scaleX,
                                    float scaleY);
    static DrawScaleProbe s_drawScaleProbe;

    // [SECTION] Record
    KUIColorBlend tint;
    int32_t frameCount = 0;
    std::vector<KUIImageFrame> frames;
    int32_t animationCount = 0;
    int32_t currentAnimation = -1;
    std::vector<KUIImageAnimation> animations;
    // A graphic held in the game's graphic cache, released with the image
    // (a numbered sequence of that many files when the count is above 0).
    std::string cachedGraphicName;
    int32_t cachedGraphicCount = 0;

private:
    KUIImageFrame *frameAt(int32_t index);
    // The frame that can be drawn now, or null.
    const KUIImageFrame *drawableFrame() const;
    bool holdsDefaultAnimation() const;
    // Frame 0 alone, under a single stopped "default" record (nothing done
    // when that is already so).
    void resetToDefaultAnimation();
    void defineAnimationAt(int32_t index, int32_t firstFrame, int32_t lastFrame, double frameDuration,
                           bool forward, bool loop, bool pingPong);
    void pointBoundsAtCurrentFrame();
    void sendImageMessage(uint32_t code);
    void drawSliced(const KUIImageFrame &frame, float x1, float y1, float x2, float y2, float drawAlpha);
};
