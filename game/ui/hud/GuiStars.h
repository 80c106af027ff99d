// GuiStars: a pooled star burst, a short spray of animated star sprites that
// fly out from a point, fall back under a little gravity and fade out.
//  - Init (once, while loading) makes three widgets for each of the 14 burst
//    types under the game layer, each tuned for its type, and loads the
//    bonus sounds; Release (once, at shut-down) deletes them all again.
//  - Burst takes the first idle widget of the type (else restarts the first)
//    and starts it at a point with the star template it is given.
//  - The widget draws nothing itself: it marks the burst's centre and owns
//    the star sprites, which live beside it under its parent.
// The motion counts frames; the fade counts milliseconds on each sprite's
// alpha track. Main thread only: the pool, the sound table and the current
// star template are file-level state.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/ui/KUIElement.h"

class GuiSprite;
class XMLData;

class GuiStars : public KUIElement {
public:
    static constexpr int32_t kTypeCount = 14;
    static constexpr int32_t kInstancesPerType = 3;

    struct Star {
        float x = 0.0f;
        float y = 0.0f;
        float vx = 0.0f;
        float vy = 0.0f;
        GuiSprite *sprite = nullptr;
    };

    // Placed at (2048, 1536), off the screen, idle.
    GuiStars(KUIElement *parentElement, int32_t starCount, int32_t burstType, int32_t fadeMs);
    // Deletes the sprites of the current burst.
    ~GuiStars() override;

    // Loads the sound table, then makes the pool under the game layer.
    static void Init();
    // Deletes the pool and releases the sound table.
    static void Release();
    // Starts a burst of the type (0..13) at (x, y) in the game layer with
    // sprites built from the template. A type out of range or a missing
    // template does nothing but log one line.
    static void Burst(int32_t burstType, XMLData *starTemplate, int32_t x, int32_t y, int32_t delayFrames,
                      bool withSound);
    // Makes the node the current star template, places instance
    // (index mod 3) of the type's pool at (x, y) and starts it.
    static void StartInstance(XMLData *starTemplate, int32_t index, int32_t burstType, int32_t x, int32_t y,
                              int32_t delayFrames, bool withSound);

    // Starts or restarts the burst at the widget's position with the current
    // star template; the sprites of a running burst are reused.
    void Start(int32_t delayFrames, bool withSound);
    // The per-frame step: delay, then motion and sound; idle once every
    // star has faded.
    void update() override;
    // Puts out every star that lies over a text of the screen on top, over
    // the words of a notice up or over the player's portrait, and all of
    // them while a screen opened
    // over the one they celebrate covers it.
    void OutOverTexts();
    // Puts them out again as the frame is drawn, for the texts of a screen
    // that came on top, or in, after the step.
    void draw(float drawnAlpha, const KMatrix4x4 *world) override;

    bool IsDone() const { return done; }
    int32_t GetDelay() const { return delay; }
    int32_t GetType() const { return type; }
    const std::vector<Star> &GetStars() const { return stars; }

    // The pool of a type, for the loop and for tests; empty before Init and
    // for a type out of range.
    static const std::vector<GuiStars *> &GetPool(int32_t burstType);

    // [SECTION] Tuning, set by Init after construction
    int32_t delay = 0;
    int32_t count = 0;
    bool playSound = false;
    bool done = true;
    int32_t type = 0;
    float spreadLeft = 21.0f;
    float spreadRight = 21.0f;
    float spreadUp = 40.0f;
    float spreadDown = 10.0f;
    float minDistance = 3.0f;
    int32_t fadeDuration = 0;
    float speedDivisorX = 1.5f;
    float speedDivisorY = 1.5f;
    float dampingX = 0.9f;
    float dampingY = 0.9f;
    float gravity = 0.3f;

private:
    std::vector<Star> stars;
    // The screen on top when the burst started: the one it celebrates.
    uint64_t screenKey = 0;
};
