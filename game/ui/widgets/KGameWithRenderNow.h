// KGameWithRenderNow: the application base between KGame and the game. It
// records the one game instance so that a long operation can draw and
// present a frame at once (RenderNow), outside the main loop's drawing.
#pragma once

#include <cstdint>

#include "engine/platform/KGame.h"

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

    // For long headless runs (tests): the main loop presents one frame in n
    // and every frame in which the top view changed, and RenderNow draws
    // nothing; the frames themselves still all run. 1, the default, presents
    // every frame; values below 1 count as 1.
    static void SetPresentEvery(int32_t n) { presentEvery = n < 1 ? 1 : n; }
    static int32_t GetPresentEvery() { return presentEvery; }

private:
    static KGameWithRenderNow *instance;
    static int32_t presentEvery;
};
