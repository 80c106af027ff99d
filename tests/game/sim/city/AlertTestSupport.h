// The alert tests' city: rent records, a building with a display name, and
// Ann and Bea, who may phone once befriended; alerts made, added and clicked
// as the game raises them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/sim/city/AlertManager.h"
#include "game/sim/city/Tutorial.h"
#include "game/framework/XMLData.h"
#include "tests/game/sim/characters/RelationshipTestSupport.h"

namespace alerttest {

inline const std::string kTable = reltest::kTable + citytest::Record("item", "LIVE_RENT_APARTMENT", {-200}) +
                                  citytest::Record("item", "LIVE_RENT_CONDO", {-300}) +
                                  citytest::Record("item", "LIVE_RENT_HOUSE", {-400}) +
                                  citytest::Record("building", "BLDG_SPA", {}, "0\t0\t\tb");

inline const std::string kData = std::string("<data>") + reltest::kRouter + "<npcs>" +
                                 reltest::Template("npc_a", "Ann") + reltest::Template("npc_b", "Bea") +
                                 "</npcs></data>";

// The alert city on the fixture Base (the relationship fixture, or its form
// with screens), the tutorial off.
template <class Base = reltest::RelationshipFixture> class AlertFixture : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        Build();
    }
    // The city from the saved root (null for a new game), the tutorial off.
    void Build(XMLData *root = nullptr) {
        this->BuildCity(root, kTable, kData);
        ASSERT_NE(g_alertManager, nullptr);
        g_tutorial->enabled = false;
    }

    static AlertRecord Alert(int32_t type, int32_t expiration, std::string info0 = "", std::string info1 = "",
                             std::string info2 = "") {
        AlertRecord alert(type, std::move(info0), std::move(info1), std::move(info2));
        alert.expiration = expiration;
        return alert;
    }
    static void Add(const AlertRecord &alert) {
        EventHandler::TriggerEvents(new EEventAlert("EVENT_ALERT_ADDED", alert));
    }
    // A click on the alert bar's entry `index`.
    static void Click(int32_t index) {
        EventHandler::TriggerEvents(new EEventInt("EVENT_ALERT_CLICKED", index));
    }
};

} // namespace alerttest
