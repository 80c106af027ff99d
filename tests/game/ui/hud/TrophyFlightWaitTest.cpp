// The trophy flight crosses the middle of the screen above every view: won
// while another screen (the last day's ending popup) stands over the one
// holding the sidebar, it waits for that screen to close.
#include <gtest/gtest.h>

#include <string>

#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/Settings.h"
#include "game/ui/hud/GuiTrophyAnimation.h"
#include "game/ui/widgets/ScreenStack.h"
#include "tests/game/ui/hud/PickedTopStack.h"
#include "tests/game/ui/hud/SidebarFixture.h"

namespace {

using hudtest::PickedTopStack;

class TrophyFlightWaitTest : public hudtest::SidebarTest {
protected:
    void SetUp() override {
        SidebarTest::SetUp();
        settings = new Settings(nullptr);
        Settings::current = settings;
        stack.layer = new KUIElement(KUIElement::s_root);
        screen = new KUIElement(KUIElement::s_root);
        popup = new KUIElement(KUIElement::s_root);
        before = ScreenStack::Installed();
        ScreenStack::Install(&stack);
        Make();
        sidebar->setParent(screen);
    }
    void TearDown() override {
        ScreenStack::Install(before);
        // The root's teardown deletes the screens and the layer.
        SidebarTest::TearDown();
        Settings::current = nullptr;
        delete settings;
    }
    static void Won() { EventHandler::TriggerEvents(new EEvent("EVENT_TROPHY_FLYAWAY")); }

    PickedTopStack stack;
    ScreenStack *before = nullptr;
    Settings *settings = nullptr;
    KUIElement *screen = nullptr;
    KUIElement *popup = nullptr;
};

TEST_F(TrophyFlightWaitTest, AFlightWonUnderAPopupWaitsForItToClose) {
    stack.top = popup;
    Won();
    for (int frame = 0; frame < 30; ++frame)
        sidebar->Update();
    EXPECT_EQ(sidebar->trophyAnimation, nullptr);

    stack.top = screen;
    sidebar->Update();
    ASSERT_NE(sidebar->trophyAnimation, nullptr);
    EXPECT_EQ(sidebar->trophyAnimation->getParent(), stack.layer);
    // Started once: the next frames leave that flight alone.
    GuiTrophyAnimation *flight = sidebar->trophyAnimation;
    sidebar->Update();
    EXPECT_EQ(sidebar->trophyAnimation, flight);
}

TEST_F(TrophyFlightWaitTest, AFlightWonOnTheSidebarsOwnScreenStartsAtOnce) {
    stack.top = screen;
    Won();
    EXPECT_NE(sidebar->trophyAnimation, nullptr);
}

} // namespace
