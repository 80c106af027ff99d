// The outro screen's chain of endings on a small fixture: each ending in the
// outro container at its offsets and sized to it, an ending with nothing to
// show skipped, a done event of another element ignored, and after the last
// ending the way down to the main menu; and the player's deeds and score
// under the endings.
#include <gtest/gtest.h>

#include <string>

#include "game/framework/EEvents.h"
#include "game/framework/GameData.h"
#include "game/framework/StringTable.h"
#include "game/framework/XMLData.h"
#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Player.h"
#include "game/ui/hud/GuiOutro.h"
#include "game/ui/screens/View.h"
#include "game/ui/screens/milestones/ViewOutro.h"
#include "game/ui/widgets/GuiText.h"
#include "tests/game/ui/hud/ShowFixture.h"

namespace {

class ViewOutroChainTest : public hudtest::ShowTest {
protected:
    void SetUp() override {
        ShowTest::SetUp();
        writeImage("images/outro/one.png", 200, 100);
        writeImage("images/outro/two.png", 150, 120);
        g_gameData = Node(R"(<data><views><view name="OUTRO">)"
                          R"(<outro offsetX="40" offsetY="30"><caption stringID="ENDING_ONE"/>)"
                          R"(<file frames="2">images/outro/one.png</file></outro>)"
                          R"(<outro><caption stringID="ENDING_EMPTY"/></outro>)"
                          R"(<outro offsetX="10"><caption stringID="ENDING_TWO"/>)"
                          R"(<file frames="2">images/outro/two.png</file></outro>)"
                          R"(<text name="TXT_DEEDS" width="600" height="60" stringID="OUTRO_DEEDS"/>)"
                          R"(<text name="TXT_SCORE" width="300" height="30" stringID="OUTRO_SCORE"/>)"
                          R"(</view></views></data>)");
    }
    void TearDown() override {
        View::ClearViewStack();
        g_gameData = nullptr;
        ShowTest::TearDown();
    }
    static void StackFrame() {
        Frame();
        View::UpdateViewStack();
    }
};

TEST_F(ViewOutroChainTest, EachEndingPlaysInItsSizedContainerThenTheMainMenu) {
    auto *menu = new View("ViewMain");
    auto *outro = new ViewOutro();
    View::PushView(outro, true);
    ASSERT_EQ(outro->endings.size(), 3u);
    ASSERT_NE(outro->outro, nullptr);
    EXPECT_EQ(outro->ending, 0u);
    EXPECT_EQ(outro->outro->GetCurrentName(), "ENDING_ONE");
    EXPECT_EQ(outro->outro->getParent(), outro->outroContainer);
    EXPECT_FLOAT_EQ(outro->outroContainer->getX(), 40.0f);
    EXPECT_FLOAT_EQ(outro->outroContainer->getY(), 30.0f);
    EXPECT_FLOAT_EQ(outro->outroContainer->getWidth(), 200.0f);
    EXPECT_FLOAT_EQ(outro->outroContainer->getHeight(), 100.0f);

    // Another element's done event moves nothing on.
    auto *other = new KUIElement(KUIElement::s_root);
    EventHandler::TriggerEvents(new EEventElement("EVENT_OUTRO_DONE", other));
    EXPECT_EQ(outro->ending, 0u);
    EXPECT_EQ(outro->outro->GetCurrentName(), "ENDING_ONE");

    // The first ending's fade ends: the empty one is skipped for the third.
    for (int frame = 0; frame < 120 && outro->ending == 0; ++frame)
        StackFrame();
    ASSERT_EQ(outro->ending, 2u);
    ASSERT_NE(outro->outro, nullptr);
    EXPECT_EQ(outro->outro->GetCurrentName(), "ENDING_TWO");
    EXPECT_FLOAT_EQ(outro->outroContainer->getX(), 10.0f);
    EXPECT_FLOAT_EQ(outro->outroContainer->getY(), 0.0f);
    EXPECT_FLOAT_EQ(outro->outroContainer->getWidth(), 150.0f);
    EXPECT_FLOAT_EQ(outro->outroContainer->getHeight(), 120.0f);
    EXPECT_EQ(View::GetTopView(), outro);

    for (int frame = 0; frame < 120 && View::GetTopView() != menu; ++frame)
        StackFrame();
    EXPECT_EQ(View::GetTopView(), menu);
}

TEST_F(ViewOutroChainTest, TheDeedsAndTheScoreStandUnderTheEndings) {
    XMLData strings;
    const std::string text = R"(<strings><string name="OUTRO_DEEDS">{0}</string>)"
                             R"(<string name="OUTRO_SCORE">Score {0}</string>)"
                             R"(<string name="OUTRO_DEED_MARRIED">Wed {0}.</string>)"
                             R"(<string name="OUTRO_DEED_CHILDREN">{0} {0|kid|kids}.</string>)"
                             R"(<string name="OUTRO_DEED_MAYOR">Mayor.</string>)"
                             R"(<string name="OUTRO_DEEDS_NONE">Quiet.</string></strings>)";
    ASSERT_TRUE(strings.LoadFromMemory(text.data(), text.size(), false, "strings.xml"));
    FontSystem::Init(&strings);

    Player player;
    NPC ada(nullptr, nullptr);
    ada.name = "Ada";
    EXPECT_EQ(ViewOutro::DeedsText(nullptr), "Quiet.");
    EXPECT_EQ(ViewOutro::DeedsText(&player), "Quiet.");
    player.partner = &ada;
    EXPECT_EQ(ViewOutro::DeedsText(&player), "Quiet.") << "dating is no deed";
    player.married = true;
    EXPECT_EQ(ViewOutro::DeedsText(&player), "Wed Ada.");
    player.kids.resize(1);
    EXPECT_EQ(ViewOutro::DeedsText(&player), "Wed Ada. 1 kid.");
    player.kids.resize(2);
    player.history.emplace_back("HISTORY_MAYOR", "");
    EXPECT_EQ(ViewOutro::DeedsText(&player), "Wed Ada. 2 kids. Mayor.");
    player.partner = nullptr;
    player.married = false;
    EXPECT_EQ(ViewOutro::DeedsText(&player), "2 kids. Mayor.");

    player.score = 12345;
    g_player = &player;
    auto *outro = new ViewOutro();
    View::PushView(outro, true);
    g_player = nullptr;
    auto shown = [outro](const char *name) {
        auto *label = dynamic_cast<GuiText *>(outro->namedElements.at(name));
        return std::string(label && label->getText() ? label->getText() : "");
    };
    EXPECT_EQ(shown("TXT_DEEDS"), "2 kids. Mayor.");
    EXPECT_EQ(shown("TXT_SCORE"), "Score 12,345");
    View::ClearViewStack();
    FontSystem::Init(nullptr);
}

} // namespace
