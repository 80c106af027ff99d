// LeastScreen: how a screen whose content is not built yet lets the player
// leave it: Escape or a click closes it and returns to the screen under it.
#pragma once

#include <cstdint>

class View;

namespace LeastScreen {

// The engine key code of Escape.
constexpr int32_t kKeyEscape = 24;

inline bool IsCloseKey(int32_t keyCode, bool released) {
    return keyCode == kKeyEscape && released;
}
// Closes the view when it is active.
void Close(View *view);

} // namespace LeastScreen
