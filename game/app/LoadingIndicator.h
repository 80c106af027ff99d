// LoadingIndicator: the animated sprite that keeps the screen alive during
// long loads. For now only its step exists, and it does nothing until the
// frame loop builds the indicator.
#pragma once

namespace LoadingIndicator {

// Advances the loading sprite one frame and draws the screen at once, when
// the indicator is enabled and enough time has passed.
void Step();

} // namespace LoadingIndicator
