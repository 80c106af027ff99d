// GuiTrail: a small particle emitter. While it runs it throws short-lived
// sparkle sprites out of its position every few frames; they drift, may fall
// and fade within 0.6 s. Its owners start and stop it and set its spawn and
// speed ranges directly.
//  - running: not stopped, countdown not negative;
//  - idle: countdown negative, particles in the air still move;
//  - stopped: particles hidden and kept for the next run; nothing moves.
// The particles are the trail's children. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/ui/KUIElement.h"

class GuiSprite;
class XMLData;

class GuiTrail : public KUIElement {
public:
    static constexpr float kGravity = 0.4f;
    static constexpr float kDamping = 0.75f;
    static constexpr double kFadeMs = 600.0;

    struct Particle {
        float x = 0.0f;
        float y = 0.0f;
        float vx = 0.0f;
        float vy = 0.0f;
        GuiSprite *sprite = nullptr;
    };

    // Placed at (atX, atY) in the parent with size 1 x 1; emits on its first
    // update.
    GuiTrail(KUIElement *parentElement, XMLData *particleTemplate, int32_t atX, int32_t atY,
             int32_t intervalFrames, int32_t minParticles, int32_t maxParticles, int32_t reservedValue,
             bool withGravity, bool withDamping, bool atRest);

    // Hides every particle and stops all updates.
    void Stop();
    void update() override;
    // One emission: hidden particles first, then new ones.
    void Emit();

    const std::vector<Particle> &GetParticles() const { return particles; }

    // [SECTION] Fields
    int32_t interval = 0;
    int32_t minCount = 0;
    int32_t maxCount = 0;
    int32_t countdown = 0;
    int32_t reserved = 0;
    bool stopped = false;
    bool gravity = false;
    bool damping = false;
    bool fixedVelocity = false;
    float spawnLeft = 5.0f;
    float spawnRight = 5.0f;
    float spawnUp = 10.0f;
    float spawnDown = 10.0f;
    float vxMin = -3.0f;
    float vxMax = 3.0f;
    float vyMin = -1.0f;
    float vyMax = 1.5f;

private:
    std::vector<Particle> particles;
    XMLData *particleTemplate = nullptr;
};
