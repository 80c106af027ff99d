// LoadingIndicator: the animated sprite that keeps the screen alive during
// long loads, and the hourglass shown over a long operation. The
// application hands it both sprites at start-up and it owns them from then
// on. The stepping and immediate drawing come with the loading screen; for
// now the indicator holds its sprites, layer and flags.
#pragma once

#include <cstdint>

class GuiSprite;

namespace LoadingIndicator {

// Takes the loading sprite and the hourglass; the size is not used.
void Init(GuiSprite *loadingSprite, GuiSprite *hourglassSprite, int32_t width, int32_t height);
// The UI layer drawn when the indicator draws at once.
void SetLayer(int32_t layer);
int32_t GetLayer();
void SetEnabled(bool on);
bool IsEnabled();
// Advances the loading sprite one frame and draws the screen at once, when
// the indicator is enabled and enough time has passed.
void Step();
// True while the loading indicator is shown; buttons stay silent then.
bool IsShown();
// Once a frame: the shown flag cleared and the hourglass hidden again.
void FrameReset();
// Deletes both sprites.
void Release();

} // namespace LoadingIndicator
