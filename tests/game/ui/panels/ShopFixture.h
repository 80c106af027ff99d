// The shop panel tests: the panel fixture with the item card rows and the
// grid row, a record table the test writes, a fresh player with money, and
// a log of the cart, purchase and notification events.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "game/sim/characters/Character.h"
#include "game/sim/characters/Player.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/GuiScrollbox.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "game/ui/widgets/GuiItem.h"
#include "game/ui/panels/GuiItemButton.h"
#include "game/ui/panels/ItemButtonMove.h"
#include "game/ui/screens/city/ViewBuilding.h"
#include "tests/game/ui/panels/InterfaceFixture.h"
#include "tests/support/TestSupport.h"

namespace shoptest {

// One "item" record: cost, happiness, energy.
inline std::string ItemRecord(const std::string &id, int cost, int happiness = 0, int energy = 0) {
    return "item\t" + id + "\t1\t" + id + " name\t\t" + std::to_string(cost) + "\t" + std::to_string(happiness) +
           "\t" + std::to_string(energy) + "\t0\t0\t0\t0\n";
}

inline int32_t g_fakeClock = 0;
inline int32_t FakeClock() { return g_fakeClock; }

class ShopTest : public paneltest::PanelTest {
protected:
    void SetUp() override {
        paneltest::PanelTest::SetUp();
        savedFactory = GuiButton::GetElementFactory();
        GuiButton::SetElementFactory(GuiFactory::Create);
        GuiItem::RegisterFactoryRow();
        GuiItemButton::RegisterFactoryRow();
        GuiGridArea::RegisterFactoryRow();
        Datum::ResetGlobals();
        const std::string text = R"(<strings><string name="VALUE">{0}</string>)"
                                 R"(<string name="ITEM_COST">{0}</string>)"
                                 R"(<string name="FORMATTING_DELIMINATOR">,</string></strings>)";
        ASSERT_TRUE(shopStrings.LoadFromMemory(text.data(), text.size(), false, "strings.xml"));
        FontSystem::Init(&shopStrings);
        g_fakeClock = 5000;
        KMiscTools::setClockSource(FakeClock);
        for (const char *name : {"EVENT_CART_OCCUPIED", "EVENT_CART_EMPTY", "EVENT_CART_ITEM_ADDED_TO_PLAYER",
                                 "EVENT_POPUP", "EVENT_SET_ONLY_NOTIFICATION"})
            EventHandler::appendMemberCallback(name, this, &ShopTest::Log);
    }
    void TearDown() override {
        ClearItemButtonMoves();
        PendingGarbage::Flush();
        KUIElement::resetToolkit();
        PendingGarbage::Flush();
        for (const char *tag : {"item", "item_button", "gridarea"})
            GuiFactory::Register(tag, nullptr);
        GuiButton::SetElementFactory(savedFactory);
        KMiscTools::setClockSource(nullptr);
        if (g_player) g_player->visitScore = 0;
        delete g_player;
        g_player = nullptr;
        delete g_database;
        g_database = nullptr;
        Datum::ResetGlobals();
        Character::ResetRegistry();
        paneltest::PanelTest::TearDown();
    }
    // A new database of the records and a new player with the money.
    void World(const std::string &table, float onHand = 1000.0f, float inBank = 0.0f) {
        delete g_database;
        ASSERT_TRUE(testsupport::writeFile(dataFile("database.txt"), table));
        g_database = new Database();
        delete g_player;
        g_player = new Player();
        g_player->SetMoney("onhand", onHand);
        g_player->SetMoney("inbank", inBank);
        g_player->SetTrait("energy", 500.0f);
    }
    void Log(EEvent *event) {
        std::string line = event->GetName();
        if (auto *popup = dynamic_cast<EEventPopup *>(event)) line += " " + popup->GetBody();
        if (auto *note = dynamic_cast<EEventNotification *>(event)) line += " " + note->GetText().bodyId;
        if (auto *number = dynamic_cast<EEventInt *>(event)) line += " " + std::to_string(number->GetInt());
        log.push_back(line);
    }
    std::vector<std::string> logged(const std::string &prefix) const {
        std::vector<std::string> lines;
        for (const std::string &line : log)
            if (line.rfind(prefix, 0) == 0) lines.push_back(line);
        return lines;
    }

    // The shown text of a text widget.
    static std::string shown(KUIElement *text) {
        auto *label = dynamic_cast<GuiText *>(text);
        return label && label->getText() ? label->getText() : "";
    }

    XMLData shopStrings;
    std::vector<std::string> log;
    GuiButton::ElementFactory savedFactory = nullptr;
};

} // namespace shoptest
