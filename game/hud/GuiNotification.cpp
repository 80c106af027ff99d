#include "game/hud/GuiNotification.h"

#include <utility>
#include <vector>

#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"

void GuiNotification::Init() {
    setVisible(false, false);
}

void GuiNotification::Notify(std::string id, bool stars) {
    PostNotification(NotificationEntry(std::move(id), std::vector<std::string>(), "", stars));
}

void GuiNotification::Notify(std::string id, std::string datumID, bool stars) {
    std::vector<std::string> values;
    if (Datum *record = g_database ? g_database->GetDatum(datumID) : nullptr)
        values.push_back(record->GetName());
    PostNotification(NotificationEntry(std::move(id), std::move(values), std::move(datumID), stars));
}

void GuiNotification::Notify(std::string id, int32_t first, int32_t second, int32_t third, bool stars) {
    std::vector<std::string> values{std::to_string(first), std::to_string(second), std::to_string(third)};
    PostNotification(NotificationEntry(std::move(id), std::move(values), "", stars));
}

void GuiNotification::Notify(std::string id, bool stars, std::string first, std::string second,
                             std::string third) {
    std::vector<std::string> values{std::move(first), std::move(second), std::move(third)};
    PostNotification(NotificationEntry(std::move(id), std::move(values), "", stars));
}

void GuiNotification::PostNotification(NotificationEntry record) {
    EventHandler::TriggerEvents(new EEventNotification("EVENT_SET_ONLY_NOTIFICATION", std::move(record)));
}
