// The pawn shop screen: the choice panel first, the buy and sell panels on
// its events with back leading to the choice, the companion as the buyer,
// and the shop's soundscape.
#include "game/ui/screens/city/ViewBuildingPawnshop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/KUIButton.h"
#include "game/sim/city/PawnManager.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/GuiScrollbox.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/panels/GuiItemButton.h"
#include "game/ui/panels/InterfacePawnBuy.h"
#include "game/ui/panels/InterfacePawnChoice.h"
#include "game/ui/panels/InterfacePawnSell.h"
#include "game/ui/panels/ItemButtonMove.h"
#include "tests/game/ui/screens/city/OpenBuilding.h"
#include "tests/game/ui/panels/PawnFixture.h"
#include "tests/game/ui/screens/city/BuildingFixture.h"

namespace {

class PawnshopScreenTest : public buildingtest::BuildingTest {
protected:
    void SetUp() override {
        BuildingTest::SetUp();
        GuiScrollbox::RegisterFactoryRow();
        GuiGridArea::RegisterFactoryRow();
        GuiItemButton::RegisterFactoryRow();
        GuiTip::RegisterFactoryRow();
        merge(pawntest::kPawnLayouts);
        g_pawnManager = new PawnManager();
    }
    void TearDown() override {
        ClearItemButtonMoves();
        for (const char *tag : {"scrollbox", "gridarea", "item_button", "tooltip"})
            GuiFactory::Register(tag, nullptr);
        BuildingTest::TearDown();
        delete g_pawnManager;
        g_pawnManager = nullptr;
    }
    ViewBuildingPawnshop *Open(Character *companion = nullptr) {
        ViewBuilding::CreateForBuilding(companion, "bldg_pawnshop");
        return dynamic_cast<ViewBuildingPawnshop *>(Top());
    }
    static void Raise(const char *name) { EventHandler::TriggerEvents(new EEvent(name)); }
};

TEST_F(PawnshopScreenTest, TheChoiceLeadsToBuyAndSellAndBackReturnsToIt) {
    World(pawntest::kPawnshop);
    ViewBuildingPawnshop *screen = Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->sellPanel && screen->buyPanel && screen->pawnChoicePanel);
    EXPECT_EQ(screen->pawnChoicePanel->buildingId, "bldg_pawnshop");
    EXPECT_EQ(screen->mainPanel, screen->pawnChoicePanel);
    EXPECT_EQ(screen->currentPanel, screen->pawnChoicePanel);
    EXPECT_EQ(buildingtest::OpenBuyer(), g_player);

    Raise("EVENT_OPEN_PAWN_BUY");
    EXPECT_EQ(screen->currentPanel, screen->buyPanel);
    Raise("EVENT_INTERFACE_BACK");
    EXPECT_EQ(screen->currentPanel, screen->pawnChoicePanel);
    Raise("EVENT_OPEN_PAWN_SELL");
    EXPECT_EQ(screen->currentPanel, screen->sellPanel);
    Raise("EVENT_INTERFACE_BACK");
    EXPECT_EQ(screen->currentPanel, screen->pawnChoicePanel);
    log.clear();
    Raise("EVENT_INTERFACE_BACK");
    EXPECT_EQ(log, std::vector<std::string>{"EVENT_CLOSE"});
}

TEST_F(PawnshopScreenTest, TheChoiceButtonsRaiseTheirEventsFromTheLayout) {
    World(pawntest::kPawnshop);
    ViewBuildingPawnshop *screen = Open();
    ASSERT_NE(screen, nullptr);
    auto *buy = static_cast<GuiButton *>(screen->pawnChoicePanel->element("main", "BTN_BUY"));
    ASSERT_NE(buy, nullptr);
    KUIMessage message;
    message.code = KUIButton::kMessageClick;
    message.element = buy;
    GuiButton::HandleMessage(&message);
    EXPECT_EQ(screen->currentPanel, screen->buyPanel);
}

TEST_F(PawnshopScreenTest, ACompanionIsTheBuyer) {
    World(pawntest::kPawnshop);
    XMLData npcTemplate;
    const std::string npcText = R"(<npc id="npc_a" name="Ann"/>)";
    ASSERT_TRUE(npcTemplate.LoadFromMemory(npcText.data(), npcText.size(), false, "npc.xml"));
    auto *companion = new NPC(&npcTemplate, nullptr);
    ViewBuildingPawnshop *screen = Open(companion);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(buildingtest::OpenBuyer(), companion);
}

TEST_F(PawnshopScreenTest, TheSoundscapeHasItsQueueAndTwoIncidentals) {
    World(pawntest::kPawnshop);
    ViewBuildingPawnshop *screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->ambienceQueue.size(), 6u);
    ASSERT_EQ(screen->incidentalSounds.size(), 2u);
    for (const char *key : {"CASHIER", "DOORCHIME"}) {
        SCOPED_TRACE(key);
        const IncidentalSound &sound = screen->incidentalSounds.at(key);
        EXPECT_EQ(sound.minimum, 750);
        EXPECT_EQ(sound.maximum, 1500);
    }
}

} // namespace
