#include "game/framework/Notification.h"

#include <utility>

#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"

namespace {

// The full form behind every overload; the game passes a datum id only
// through the record-id form, so only that one shows a picture.
void Post(std::string id, std::string datumID, bool stars, std::vector<std::string> values) {
    Notification::PostNotification(
        NotificationEntry(std::move(id), std::move(values), std::move(datumID), stars));
}

} // namespace

// [SECTION] Posting

void Notification::Notify(std::string id, bool stars) {
    Post(std::move(id), "", stars, {});
}

void Notification::Notify(std::string id, std::string datumID, bool stars) {
    std::vector<std::string> values;
    if (Datum *record = g_database ? g_database->GetDatum(datumID) : nullptr)
        values.push_back(record->GetName());
    Post(std::move(id), std::move(datumID), stars, std::move(values));
}

void Notification::Notify(std::string id, const char *datumID, bool stars) {
    Notify(std::move(id), std::string(datumID ? datumID : ""), stars);
}

void Notification::Notify(std::string id, bool stars, std::vector<std::string> values) {
    Post(std::move(id), "", stars, std::move(values));
}

void Notification::Notify(std::string id, std::vector<std::string> values, bool stars) {
    Post(std::move(id), "", stars, std::move(values));
}

void Notification::Notify(std::string id, int32_t first, int32_t second, int32_t third, bool stars) {
    Post(std::move(id), "", stars, {std::to_string(first), std::to_string(second), std::to_string(third)});
}

void Notification::Notify(std::string id, bool stars, std::string first, std::string second,
                          std::string third) {
    Post(std::move(id), "", stars, {std::move(first), std::move(second), std::move(third)});
}

void Notification::Notify(std::string id, std::string first, std::string second, std::string third,
                          bool stars) {
    Post(std::move(id), "", stars, {std::move(first), std::move(second), std::move(third)});
}

void Notification::PostNotification(NotificationEntry record) {
    EventHandler::TriggerEvents(new EEventNotification("EVENT_SET_ONLY_NOTIFICATION", std::move(record)));
}

void Notification::Withdraw(const std::string &id) {
    EventHandler::TriggerEvents(new EEventString("EVENT_WITHDRAW_NOTIFICATION", id));
}
