// LeastScreen: how a screen whose content is not built yet lets the player
// leave it: Escape or a click closes it and returns to the screen under it.
#pragma once

#include <cstdint>

class EEvent;
class View;

namespace LeastScreen {

// The engine key code of Escape.
constexpr int32_t kKeyEscape = 24;

inline bool IsCloseKey(int32_t keyCode, bool released) {
    return keyCode == kKeyEscape && released;
}
// The engine key code of Return.
constexpr int32_t kKeyReturn = 7;
// A screen with nothing to do but go on takes Return as well as Escape.
inline bool IsDismissKey(int32_t keyCode, bool released) {
    return released && (keyCode == kKeyEscape || keyCode == kKeyReturn);
}
// Closes the view when it is active.
void Close(View *view);
// Gives the view's "BTN_CONTINUE" the click event, so that the layout cannot
// leave the player without a way out; nothing when the button is missing.
void ArmContinueButton(View *view, const char *eventName);

} // namespace LeastScreen
