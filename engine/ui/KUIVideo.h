// KUIVideo: shows a playing video inside the UI tree. Once per frame it
// takes the video's current picture, reports a frame marker, a time marker
// and the end of the video (hooks, script messages "onFrameReached",
// "onTimeReached", "onVideoEnded", element messages 'kvd' 2, 3, 1), and
// draws the picture's source rectangle with the colour, intensity and blend
// settings that the picture elements share (KUIColorBlend).
// The video is the caller's: the element never opens, plays or deletes it.
// Main thread only; the video decodes on its own thread and hands over
// finished pictures through readFrame.
#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/KUIElement.h"
#include "engine/ui/KUIImage.h"

class KVideoBase;

class KUIVideo : public KUIElement {
public:
    static constexpr uint32_t kMessageEnded = KUIMessage::makeCode('k', 'v', 'd', 1);
    static constexpr uint32_t kMessageFrameReached = KUIMessage::makeCode('k', 'v', 'd', 2);
    static constexpr uint32_t kMessageTimeReached = KUIMessage::makeCode('k', 'v', 'd', 3);
    static constexpr uint32_t kNoFrame = 0xFFFFFFFFu;

    explicit KUIVideo(KUIElement *owner = nullptr);

    // [SECTION] Virtual operations
    ~KUIVideo() override;
    void copyFrom(KUIElement *other) override;
    void update() override;
    void draw(float drawAlpha, const KMatrix4x4 *world) override;
    virtual void onVideoEnded();
    virtual void onFrameReached();
    virtual void onTimeReached();

    // Shows the video's source rectangle; the markers count from the video's
    // present frame and time, so ones already passed are not reported.
    void setVideo(KVideoBase *newVideo, float x1, float y1, float x2, float y2);
    KVideoBase *getVideo() const { return video; }

    using KUIElement::setColor;
    void setColor(float r, float g, float b, float a) { tint.setColor(r, g, b, a); }
    void setIntensity(float k) { tint.setIntensity(k); }

    // [SECTION] Record
    KUIColorBlend tint;
    KVideoBase *video = nullptr; // not owned
    float sourceX1 = 0.0f, sourceY1 = 0.0f, sourceX2 = 0.0f, sourceY2 = 0.0f;
    bool flipX = false, flipY = false;
    uint32_t notifyFrame = kNoFrame; // kNoFrame: no frame marker
    bool frameReached = false;
    double notifyTime = -1.0; // negative: no time marker
    uint32_t lastFrame = 0;
    double lastTime = 0.0;
    bool timeReached = false;
    // A video held in the game's video cache, released with the element.
    std::string cachedVideoName;

private:
    // Sends one 'kvd' message; false when the element went away meanwhile.
    bool tell(uint32_t code);
};
