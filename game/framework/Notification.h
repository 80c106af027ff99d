// Notification: the posting side of the short message in the middle of the
// screen, which needs no widget. Each static Notify form builds a
// NotificationEntry and raises it as "EVENT_SET_ONLY_NOTIFICATION"; the
// screens' GuiNotification (which derives from this class, so the forms read
// GuiNotification::Notify there too) listens for it. With no widget
// listening the record goes nowhere. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/framework/EventRecords.h"

class Notification {
public:
    // [SECTION] Posting. Stars default to off. A string literal as the second
    // argument names a datum (the const char * form), never the star flag.
    // The text key alone.
    static void Notify(std::string id, bool stars = false);
    // The text key with one value, the display name of the record that the
    // database finds for datumID (no value when it finds none); the record
    // carries the datum id either way, for the picture shown with the text.
    static void Notify(std::string id, std::string datumID, bool stars = false);
    static void Notify(std::string id, const char *datumID, bool stars = false);
    // The text key with its values unchanged.
    static void Notify(std::string id, bool stars, std::vector<std::string> values);
    static void Notify(std::string id, std::vector<std::string> values, bool stars = false);
    // The text key with three integers for its placeholders {0}, {1}, {2}.
    static void Notify(std::string id, int32_t first, int32_t second, int32_t third, bool stars = false);
    // The text key with three texts for its placeholders, empty ones kept.
    static void Notify(std::string id, bool stars, std::string first, std::string second, std::string third);
    static void Notify(std::string id, std::string first, std::string second, std::string third,
                       bool stars = false);

    // Raises the record as "EVENT_SET_ONLY_NOTIFICATION"; delivery is
    // synchronous, so the widget has it when this returns.
    static void PostNotification(NotificationEntry record);
    // Takes back the records of this text key that wait unseen (one already
    // up stays), raising "EVENT_WITHDRAW_NOTIFICATION": news that a tip on
    // screen tells at once would come late, after the tip is closed.
    static void Withdraw(const std::string &id);
};
