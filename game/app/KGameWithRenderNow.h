// KGameWithRenderNow: the application base between KGame and the game. It
// records the one game instance so that a long operation can draw and
// present a frame at once (RenderNow), outside the main loop's drawing.
#pragma once

#include <cstdint>

#include "engine/core/KGame.h"

class KGameWithRenderNow : public KGame {
public:
    KGameWithRenderNow();
    // Clears the instance, so that a later RenderNow draws nothing.
    ~KGameWithRenderNow() override;
    KGameWithRenderNow(const KGameWithRenderNow &) = delete;
    KGameWithRenderNow &operator=(const KGameWithRenderNow &) = delete;

    // Draws the layer (and extraLayer unless it is -1) and presents the back
    // buffer without pumping messages or waiting in the background; the
    // game-drawn cursor is left out of this frame. Nothing without a game
    // instance or window.
    static void RenderNow(int32_t layer, int32_t extraLayer);

    static KGameWithRenderNow *GetInstance() { return instance; }

private:
    static KGameWithRenderNow *instance;
};
