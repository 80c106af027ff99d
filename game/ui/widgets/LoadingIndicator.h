// LoadingIndicator: keeps the screen alive during a long operation. Each
// due Step turns a small looping animation and presents it at once, over
// the frozen game picture, with an hourglass at the mouse in place of the
// cursor. The first due step of a frame presents the whole picture first.
// The application hands the indicator both sprites at start-up; it owns
// them from then on. Main thread only.
#pragma once

#include <cstdint>

class GuiSprite;

namespace LoadingIndicator {

// Steps draw at most this often, and not this soon after StartTimer.
constexpr int32_t kStepIntervalMs = 50;
constexpr int32_t kStartDelayMs = 100;

// Takes the loading animation and the hourglass; the size is not used.
void Init(GuiSprite *loadingSprite, GuiSprite *hourglassSprite, int32_t width, int32_t height);
// The UI layer each step draws.
void SetLayer(int32_t layer);
int32_t GetLayer();
// A caller that must not be interrupted reads the flag, clears it, works
// and puts back what it read.
void SetEnabled(bool on);
bool IsEnabled();
// No step draws within kStartDelayMs of this call.
void StartTimer();
// Pairs with StartTimer; nothing to do.
void StopTimer();
// Advances the animation one frame and presents it, when enabled and due.
// Safe to call any time, any number of times.
void Step();
// True from the first due step until the next FrameReset; buttons stay
// silent meanwhile.
bool IsShown();
// Once a frame, at its start: the shown flag cleared, the hourglass hidden
// again, and no step draws within kStartDelayMs, as after StartTimer.
void FrameReset();
// Deletes both sprites and puts the indicator back to its start.
void Release();

} // namespace LoadingIndicator
