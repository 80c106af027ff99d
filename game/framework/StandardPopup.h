// StandardPopup: raising the standard popup, a title and a body.
#pragma once

#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"

// Raises the standard popup with a title and a body (text IDs).
inline void RaiseStandardPopup(const char *title, const char *body) {
    EventHandler::TriggerEvents(new EEventPopup("EVENT_POPUP", "STANDARD", title, body, ""));
}
