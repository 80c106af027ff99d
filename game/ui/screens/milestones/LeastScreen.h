// LeastScreen: how a screen whose content is not built yet lets the player
// leave it: Escape or a click closes it and returns to the screen under it.
#pragma once

#include <cstdint>

#include "game/ui/screens/View.h"

class EEvent;

namespace LeastScreen {

// The engine key codes of Escape and Return.
constexpr int32_t kKeyEscape = View::kKeyEscape;
constexpr int32_t kKeyReturn = View::kKeyReturn;

inline bool IsCloseKey(int32_t keyCode, bool released) {
    return keyCode == kKeyEscape && released;
}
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
