// The outro screen's chain of endings on a small fixture: each ending in the
// outro container at its offsets and sized to it, an ending with nothing to
// show skipped, a done event of another element ignored, and after the last
// ending the way down to the main menu.
#include <gtest/gtest.h>

#include <string>

#include "game/framework/EEvents.h"
#include "game/framework/GameData.h"
#include "game/ui/hud/GuiOutro.h"
#include "game/ui/screens/View.h"
#include "game/ui/screens/milestones/ViewOutro.h"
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

} // namespace
