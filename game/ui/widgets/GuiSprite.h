// GuiSprite: the game's basic picture widget. An image element that shows
// one of a list of frame slots and steps through them by itself, a fixed
// number of updates per slot, forward or backward, once or in a loop.
//  - Frames come from the image cache (Draw), shared with every other user
//    of the file or as the sprite's own copy (for recolouring). Each call of
//    AddFrameGraphic hands the sprite one reference, however many slots the
//    image fills; the destructor returns exactly those.
//  - An optional one-bit hit mask from the first masked file's alpha lets
//    clicks on transparent pixels pass through; it serves every frame.
//  - Made in code (parent, cyclesPerFrame, loop) or from a "sprite" node.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ui/KUIImage.h"

class KGraphic;
class XMLData;

class GuiSprite : public KUIImage {
public:
    GuiSprite(KUIElement *parentElement, int32_t cyclesPerFrame, bool loop);
    // A null node gives a stopped sprite without frames. The node is read
    // here, so a subclass that reads XML its own way passes null and then
    // calls its own reader.
    GuiSprite(KUIElement *parentElement, XMLData *node);
    ~GuiSprite() override;

    // Adds the class tag and sets the fields as the three-argument
    // constructor does.
    void Init(int32_t newCyclesPerFrame, bool newLoop);

    // The largest scale a pulse takes it to, for the effects that keep
    // clear of it wherever the pulse stands; 0 for a sprite that does not
    // pulse.
    float pulseScale = 0.0f;

    // [SECTION] Virtual operations
    // Counts updates, steps the current slot and shows it.
    void update() override;
    virtual void InitWithXML(XMLData *node);
    virtual void AddFrameGraphic(KGraphic *graphic, int32_t count);
    // Files "%s%i%s" of prefix, number and suffix from first to last (either
    // way round), one slot each.
    virtual void AddFramesByPattern(const char *prefix, int32_t first, int32_t last, const char *suffix,
                                    int32_t step, bool makeCopy, int32_t minAlpha);
    // A missing or refused file adds nothing.
    virtual void AddFrame(const char *fileName, int32_t count, bool makeCopy, int32_t minAlpha);
    // Negative indices count from the end; out of range ones give the
    // nearest end. Null without frames.
    virtual KGraphic *GetFrameGraphic(int32_t index);

    // [SECTION] Playing
    void Play() { direction = 1; }
    void PlayBackwards() { direction = -1; }
    void Stop() { direction = 0; }
    bool IsPlaying() const { return direction == 1; }
    bool IsPlayingBackwards() const { return direction == -1; }
    bool IsStopped() const { return direction == 0; }
    bool IsDone() const { return done; }
    void SetLoop(bool on) { loop = on; }
    bool GetLoop() const { return loop; }
    void SetResetWhenDone(bool on) { hideWhenDone = on; }
    void SetReleaseImages(bool on) { releaseImages = on; }
    bool GetRollover() const { return rollover; }
    void SetSourceX(int32_t value) { sourceX = value; }
    void SetSourceY(int32_t value) { sourceY = value; }
    int32_t GetSourceY() const { return sourceY; }
    int32_t GetFrame() const { return currentFrame; }
    int32_t GetFrameCount() const { return static_cast<int32_t>(frameGraphics.size()); }
    int32_t GetNextFrame() const;

    // [SECTION] Positioning: each clears done and the tick and shows the
    // chosen slot at once; the direction stays.
    void Rewind();
    void GotoLastFrame();
    void GotoFrame(int32_t index);

    const uint8_t *GetHitMask() const { return hitMask.get(); }
    // The scale the layout data gives the sprite (1 without one). A picture
    // made at the size the code pops it to is drawn at a base scale, and the
    // pop is times that base.
    float GetLayoutScale() const { return layoutScale; }

protected:
    // For sprites that paint their own graphics: the slot list is replaced
    // (the current slot is shown from the new list at once), and the hit
    // mask can be set once from outside AddFrame.
    void ReplaceFrameGraphics(const std::vector<KGraphic *> &graphics);
    bool HasHitMask() const { return hitMask != nullptr; }
    void SetHitMask(uint8_t *mask) { hitMask.reset(mask); }

private:
    void ShowCurrentFrameNow();

    std::vector<KGraphic *> frameGraphics;
    int32_t cyclesPerFrame = 0;
    int32_t tick = 0;
    int32_t currentFrame = 0;
    bool releaseImages = true;
    bool hideWhenDone = false;
    bool loop = false;
    bool done = false;
    int32_t direction = 0;
    int32_t sourceX = 0;
    int32_t sourceY = 0;
    float layoutScale = 1.0f;
    bool rollover = true;
    std::unique_ptr<uint8_t[]> hitMask;
    // One entry per image handed over by AddFrameGraphic.
    std::vector<KGraphic *> receivedImages;
    // Names this sprite's private copies; never reused within the process.
    uint64_t copySerial = 0;
};
