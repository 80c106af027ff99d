// GuiFireworks: a timed series of star bursts, each with a bang, at random
// points of an area given relative to the parent's origin. A screen makes
// it over itself; it draws nothing (a sprite without frames) and deleting it
// releases its bang. The bursts belong to the star pool and end on their own.
// Main thread only.
#pragma once

#include <cstdint>

#include "game/ui/widgets/GuiSprite.h"

class KSound;
class XMLData;

// Large bursts use the "STARS_LARGE" stars and type 11, small ones the
// "STARS_SMALL" stars and type 12.
enum class FireworksSize { Large, Small };
// Whether the first burst goes off at construction or one interval later.
enum class FireworksStart { AfterInterval, AtOnce };

class GuiFireworks : public GuiSprite {
public:
    static constexpr const char *kLargeSound = "sounds/sfx/fireworksLarge.ogg";
    static constexpr const char *kSmallSound = "sounds/sfx/sfxBonusExplGeneric.ogg";

    // count bursts in all, intervalFrames apart, within minX..maxX and
    // minY..maxY of the parent's origin.
    GuiFireworks(KUIElement *parentElement, FireworksSize size, int32_t burstCount, int32_t areaMinX,
                 int32_t areaMinY, int32_t areaMaxX, int32_t areaMaxY, int32_t intervalFrames,
                 FireworksStart firstBurst);
    ~GuiFireworks() override;

    // Counts down to the next burst instead of stepping frames.
    void update() override;
    // One burst at a random point of the area, with the bang.
    void Fire();

    int32_t GetRemaining() const { return remaining; }
    int32_t GetCountdown() const { return countdown; }

private:
    int32_t countdown = 0;
    int32_t remaining = 0;
    XMLData *starTemplate = nullptr;
    bool small = false;
    int32_t minX = 0;
    int32_t maxX = 0;
    int32_t minY = 0;
    int32_t maxY = 0;
    int32_t interval = 0;
    KSound *sound = nullptr;
};
