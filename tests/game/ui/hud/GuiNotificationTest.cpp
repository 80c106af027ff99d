#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/ui/hud/GuiNotification.h"

namespace {

std::vector<NotificationEntry> received;

void capture(EEvent *event) { received.push_back(static_cast<EEventNotification *>(event)->GetText()); }

TEST(GuiNotificationTest, EachFormRaisesTheRecordAsSetOnly) {
    EventHandler::reset();
    received.clear();
    EventHandler::appendStaticCallback("EVENT_SET_ONLY_NOTIFICATION", capture);

    GuiNotification::Notify("NOTIFY_RELAX", true);
    GuiNotification::Notify("NOTIFY_BONUS", 5, -2, 0, false);
    GuiNotification::Notify("NOTIFY_NAMES", true, "Ana", "", "Bo");
    // Literals reach the record-id form; without a database no name is found.
    GuiNotification::Notify("TROPHY_UNLOCKED", "TROPHY_GREGARIOUS", true);

    const std::vector<NotificationEntry> expected{
        NotificationEntry("NOTIFY_RELAX", {}, "", true),
        NotificationEntry("NOTIFY_BONUS", {"5", "-2", "0"}, "", false),
        NotificationEntry("NOTIFY_NAMES", {"Ana", "", "Bo"}, "", true),
        NotificationEntry("TROPHY_UNLOCKED", {}, "TROPHY_GREGARIOUS", true),
    };
    EXPECT_EQ(received, expected);
    EventHandler::reset();
}

} // namespace
