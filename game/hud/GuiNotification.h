// GuiNotification: the short message in the middle of the screen. Any code
// posts one through the static Notify forms, without a reference to the
// widget: each builds a NotificationEntry and raises it as
// "EVENT_SET_ONLY_NOTIFICATION"; the widget listens for it.
// The widget itself is only created and initialised so far; the HUD work
// builds its queue, pop-in, hold, fade, icon and stars.
#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/KUIElement.h"
#include "game/framework/EventRecords.h"

class GuiNotification : public KUIElement {
public:
    // Made once by the data loading, under the game layer.
    explicit GuiNotification(KUIElement *parentElement) : KUIElement(parentElement) {}
    // Prepares the widget for its first notification.
    void Init();

    // The text key alone.
    static void Notify(std::string id, bool stars);
    // The text key with one value, the display name of the record that the
    // database finds for datumID (no value when it finds none); the record
    // carries the datum id either way, for the picture shown with the text.
    // Call it with all three arguments: Notify(id, "literal") would take the
    // (id, stars) form, as a literal converts to bool before std::string.
    static void Notify(std::string id, std::string datumID, bool stars);
    // The text key with three integers for its placeholders {0}, {1}, {2}.
    static void Notify(std::string id, int32_t first, int32_t second, int32_t third, bool stars);
    // The text key with three texts for its placeholders, empty ones kept.
    static void Notify(std::string id, bool stars, std::string first, std::string second, std::string third);

    // Raises the record as "EVENT_SET_ONLY_NOTIFICATION"; delivery is
    // synchronous, so the widget has it when this returns.
    static void PostNotification(NotificationEntry record);
};
