// LoadingIndicator: the animated sprite that keeps the screen alive during
// long loads. For now only what its callers ask exists, and it shows and
// does nothing until the frame loop builds the indicator.
#pragma once

namespace LoadingIndicator {

// Advances the loading sprite one frame and draws the screen at once, when
// the indicator is enabled and enough time has passed.
void Step();
// True while the loading indicator is shown; buttons stay silent then.
bool IsShown();
// Whether Step may show the indicator; code that builds screen parts in a
// burst switches it off meanwhile and puts the old state back.
void SetEnabled(bool on);
bool IsEnabled();

} // namespace LoadingIndicator
