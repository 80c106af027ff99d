// LoadingIndicator: the animated sprite that keeps the screen alive during
// long loads. For now only what its callers ask exists, and it shows nothing
// until the frame loop builds the indicator.
#pragma once

namespace LoadingIndicator {

// True while the loading indicator is shown; buttons stay silent then.
bool IsShown();

} // namespace LoadingIndicator
