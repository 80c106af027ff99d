// The player's morning and family tests: the relationship tests' city with
// the records of relaxing, eating, jobs, the daycare and its building, a
// spouse "Ann" (npc_a), and a trace of the raised events in order.
#pragma once

#include <string>
#include <vector>

#include "game/framework/EEvents.h"
#include "tests/game/sim/characters/RelationshipTestSupport.h"

namespace playertest {

using chartest::EventLog;
using citytest::Record;

const std::string kPlayerTable =
    reltest::kTable + Record("relax", "RELAX_AT_HOME", {0, 0, -50}) +
    Record("relax", "RELAX_SPOUSE_BONUS", {0, 40}) + Record("menu1", "FOOD_BURGER", {-12, 10, 30}) +
    Record("job", "JOB_TRAPEZE_ARTIST", {}) + Record("job", "JOB_CLOWN", {}) +
    Record("building", "BLDG_DAYCARE", {}, "99\t0\t\ta") + Record("daycare", "DAYCARE_KID0", {-1, 1}) +
    Record("daycare", "DAYCARE_KID1", {-2, 2}) + Record("daycare", "DAYCARE_KID2", {-3, 3}) +
    Record("daycare", "DAYCARE_KID3", {-4, 4}) + Record("daycare", "DAYCARE_KID4", {-5, 5}) +
    Record("daycare", "DAYCARE_KID5", {-6, 60, -10});

// Keeps every event the morning, relaxing and a birth raise, so a trace
// shows their order.
class Tracer : public EventLog {
public:
    Tracer()
        : EventLog({"EVENT_SET_ONLY_NOTIFICATION", "EVENT_ALERT_ADDED", "EVENT_PHONE_ADDED",
                    "EVENT_END_HUNGER_ANIMATION", "EVENT_TROPHY_SET", "EVENT_TROPHY_ADD",
                    "EVENT_DAYS_MARRIED", "EVENT_UNLOCKED_BUILDING", "EVENT_CHARACTER_UPDATE_FOOD_ICON",
                    "EVENT_POPUP", "EVENT_RELAXED"}) {}
};

// Each event as a short line: notifications by text id and first value,
// trophies by id and count, alerts by type and first text, popups by title.
inline std::vector<std::string> Trace(const EventLog &log) {
    std::vector<std::string> lines;
    for (const auto &event : log.events) {
        std::string line = event->GetName();
        if (auto *note = dynamic_cast<EEventNotification *>(event.get())) {
            const NotificationEntry entry = note->GetText();
            line = entry.bodyId;
            if (!entry.values.empty() && entry.values.front() != "0") line += " " + entry.values.front();
        } else if (auto *trophy = dynamic_cast<EEventTrophy *>(event.get())) {
            line += " " + trophy->GetString() + " " + std::to_string(trophy->GetInt());
        } else if (auto *alert = dynamic_cast<EEventAlert *>(event.get())) {
            line += " " + std::to_string(alert->GetAlert().type) + " '" + alert->GetAlert().info0 + "'";
        } else if (auto *popup = dynamic_cast<EEventPopup *>(event.get())) {
            line += " " + popup->GetTitle();
        }
        lines.push_back(line);
    }
    return lines;
}

class PlayerFixture : public citytest::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        BuildCity(nullptr, kPlayerTable,
                  std::string("<data>") + reltest::kRouter + "<npcs>" + reltest::Template("npc_a", "Ann") +
                      reltest::Template("npc_b", "Bea") + "</npcs></data>");
        ASSERT_NE(g_player, nullptr);
        spouse = NPC::FindByID("npc_a");
        ASSERT_NE(spouse, nullptr);
        g_player->SetTrait("energymax", 1000.0f);
        g_player->SetTrait("energy", 1000.0f);
        g_player->SetTrait("happiness", 500.0f);
    }
    void Marry() {
        g_player->partner = spouse;
        g_player->married = true;
    }
    NPC *spouse = nullptr;
};

} // namespace playertest
