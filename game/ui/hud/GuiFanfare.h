// GuiFanfare: the full-screen celebration of balloons rising from below the
// screen and confetti falling from above it. A screen makes it over itself
// as a child of one of its elements; it runs until every piece has left the
// screen, then stays done and invisible until its parent deletes it.
// The sprites are the fanfare's children; the start places use the game's
// raw generator and the logical width fixed at start-up. Main thread only.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/ui/KUIElement.h"

class GuiSprite;

class GuiFanfare : public KUIElement {
public:
    // Screen rows at which a piece counts as gone: balloons above the top,
    // confetti below the bottom.
    static constexpr float kBalloonGoneAbove = -130.0f;
    static constexpr float kConfettiGoneBelow = 900.0f;

    // Builds the pieces under the fanfare and starts them; the fanfare sits
    // at (atX, atY) in the parent with size 1 x 1.
    GuiFanfare(KUIElement *parentElement, int32_t balloonsWanted, int32_t confettiWanted, int32_t atX,
               int32_t atY);

    // A running fanfare goes on; a finished one hides its pieces, and its
    // next update finds it done again: it is never replayed.
    void Start();
    void update() override;

    bool IsDone() const { return done; }
    // The widest start column of a balloon: the logical width less 115.
    static int32_t BalloonRange();

    // [SECTION] Fields
    std::vector<GuiSprite *> balloons;
    std::vector<std::pair<float, float>> balloonPositions;
    std::vector<int32_t> balloonSpeeds;
    int32_t balloonCount = 0;
    std::vector<GuiSprite *> confetti;
    std::vector<std::pair<float, float>> confettiPositions;
    std::vector<int32_t> confettiSpeeds;
    int32_t confettiCount = 0;
    bool done = true;
};
