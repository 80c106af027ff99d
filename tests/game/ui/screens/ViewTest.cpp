#include "game/ui/screens/View.h"
#include "game/ui/screens/ViewScreenStack.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/rendering/KInputDevice.h"
#include "engine/platform/rendering/KWindowEvent.h"
#include "engine/platform/os/KWindowSystemHeadless.h"
#include "engine/platform/os/KWindowSystemTypes.h"
#include "game/app/Orvanta2.h"
#include "game/sim/city/BuildingManager.h"
#include "game/framework/EEvent.h"
#include "game/framework/EventHandler.h"
#include "game/framework/GameData.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "game/ui/widgets/SoundSystem.h"
#include "game/ui/hud/GuiAntic.h"
#include "game/ui/hud/GuiTutorialPopup.h"
#include "tests/support/UITestSupport.h"

namespace {

std::vector<std::string> trace;

// A screen that writes its hooks to the trace.
class TraceView : public View {
public:
    explicit TraceView(const std::string &traceLabel) : View("TraceView"), label(traceLabel) {}

    void Update() override {
        ++updates;
        if (onUpdate) onUpdate(this);
    }
    void OnViewClosed(View *closed) override { trace.push_back(label + " viewClosed " + Label(closed)); }
    void OnChildClosed(View *closed) override {
        trace.push_back(label + " childClosed " + Label(closed));
        View::OnChildClosed(closed);
    }
    void OnKey(int32_t keyCode, bool released) override {
        trace.push_back(label + " key " + std::to_string(keyCode) + (released ? " up" : " down"));
    }
    void OnMouseButton(int32_t button, bool released) override {
        trace.push_back(label + " button " + std::to_string(button) + (released ? " up" : " down"));
    }
    void OnElementHover(KUIMessage *message, bool over) override {
        trace.push_back(label + (over ? " over " : " out ") + message->element->getName());
    }

    static std::string Label(View *view) {
        auto *traced = dynamic_cast<TraceView *>(view);
        return traced ? traced->label : "?";
    }

    std::string label;
    int updates = 0;
    void (*onUpdate)(TraceView *) = nullptr;
};

class Recorder {
public:
    explicit Recorder(std::initializer_list<const char *> names) {
        for (const char *name : names)
            EventHandler::appendMemberCallback(name, this, &Recorder::Keep);
    }
    ~Recorder() { EventHandler::RemoveEventsRelatedTo(this); }
    void Keep(EEvent *event) { trace.push_back(event->GetName()); }
};

KWindowEvent Event(int32_t type, int32_t keyCode = 0, int32_t button = 0) {
    KWindowEvent event;
    event.type = type;
    event.keyCode = keyCode;
    event.button = button;
    return event;
}

class ViewTest : public testsupport::UITest {
protected:
    void SetUp() override {
        testsupport::UITest::SetUp();
        trace.clear();
        g_widescreen = false;
        // The view layer of the game.
        View::viewParent = KUIElement::s_root;
    }
    void TearDown() override {
        View::ReleasePauseOverlay();
        View::ClearViewStack();
        PendingGarbage::Flush();
        SoundSystem::ResumeAll();
        g_gameData = nullptr;
        Orvanta2::ResetState();
        headless()->keysDown.clear();
        View::viewParent = nullptr;
        testsupport::UITest::TearDown();
        EventHandler::reset();
    }
    static KWindowSystemHeadless *headless() {
        return static_cast<KWindowSystemHeadless *>(KWindowSystem::get());
    }

    // Views named "0", "1", ... pushed in order, each shown over the last.
    std::vector<TraceView *> Stack(int count) {
        std::vector<TraceView *> views;
        for (int i = 0; i < count; ++i) {
            views.push_back(new TraceView(std::to_string(i)));
            View::PushView(views.back(), true);
        }
        View::UpdateViewStack();
        return views;
    }
    static size_t Depth() { return View::GetViewStack().size(); }
    static bool Send(int32_t type, int32_t keyCode = 0, int32_t button = 0) {
        KWindowEvent event = Event(type, keyCode, button);
        return View::HandleWindowEvent(&event);
    }
};

// [SECTION] The view and the stack

TEST_F(ViewTest, AViewBuiltOnAnEmptyStackPushesItselfAndOthersWaitForTheirCreator) {
    auto *first = new TraceView("first");
    EXPECT_EQ(View::GetTopView(), first);
    EXPECT_TRUE(first->active);
    EXPECT_TRUE(first->hasClassTag("View"));
    EXPECT_TRUE(first->hasClassTag("TraceView"));
    EXPECT_STREQ(first->getName(), "TraceView");
    EXPECT_EQ(first->getWidth(), 1200.0f);
    ASSERT_NE(first->container, nullptr);
    EXPECT_STREQ(first->container->getName(), "View Container - TraceView");
    EXPECT_EQ(first->container->getHeight(), 900.0f);
    ASSERT_NE(first->dimmer, nullptr);
    EXPECT_EQ(first->dimmer->getParent(), first->container);
    EXPECT_EQ(first->dimmer->alpha, 0.0f);
    EXPECT_FALSE(first->isPopup);
    EXPECT_FALSE(first->isChallengeVictory);
    EXPECT_TRUE(View::IsNewViewFlagSet());

    auto *second = new TraceView("second");
    EXPECT_EQ(Depth(), 1u) << "its creator pushes it";
    View::PushView(second, true);
    EXPECT_EQ(Depth(), 2u);
    EXPECT_TRUE(second->active);
    EXPECT_FALSE(first->active);
    EXPECT_FALSE(first->visible) << "hidden when asked";
    EXPECT_FALSE(first->enabled);

    View::PushView(second, true);
    EXPECT_EQ(Depth(), 2u) << "the top pushed again stays where it is";
    EXPECT_TRUE(second->active);
}

// What remembers the top view past its life keeps its key: each view made
// takes a new one, also one made after the first is freed, which may stand
// at its address.
TEST_F(ViewTest, TheTopViewsKeyNamesItAndNoViewMadeLater) {
    ViewScreenStack stack;
    EXPECT_EQ(stack.OnGetTopViewKey(), 0u) << "no view";
    std::vector<TraceView *> views = Stack(2);
    const uint64_t second = stack.OnGetTopViewKey();
    EXPECT_EQ(second, views[1]->serial);
    EXPECT_NE(views[0]->serial, second);
    EventHandler::TriggerEvents(new EEvent("EVENT_CLOSE"));
    View::UpdateViewStack();
    EXPECT_EQ(stack.OnGetTopViewKey(), views[0]->serial);
    PendingGarbage::Flush();
    auto *next = new TraceView("next");
    View::PushView(next, false);
    EXPECT_EQ(View::GetTopView(), next);
    EXPECT_GT(stack.OnGetTopViewKey(), second);
}

// The player is out of the city while the main menu lies in the stack with
// no map over it: the menu itself and every screen opened from it.
TEST_F(ViewTest, OutOfPlayWhileTheMenuHasNoMapOverIt) {
    ViewScreenStack stack;
    std::vector<TraceView *> views = Stack(1);
    EXPECT_FALSE(stack.OnIsOutOfPlay()) << "no menu: a screen tried alone";
    views[0]->addClassTag("ViewMain");
    EXPECT_TRUE(stack.OnIsOutOfPlay()) << "the menu";
    View::PushView(new TraceView("scores"), true);
    View::UpdateViewStack();
    EXPECT_TRUE(stack.OnIsOutOfPlay()) << "the high scores opened from the menu";
    auto *map = new TraceView("map");
    map->addClassTag("ViewMap");
    View::PushView(map, true);
    View::PushView(new TraceView("settings"), true);
    View::UpdateViewStack();
    EXPECT_FALSE(stack.OnIsOutOfPlay()) << "a screen over the city's map";
}

TEST_F(ViewTest, CloseTwiceInOneFrameClosesTheTopOnce) {
    std::vector<TraceView *> views = Stack(3);
    EventHandler::TriggerEvents(new EEvent("EVENT_CLOSE"));
    EventHandler::TriggerEvents(new EEvent("EVENT_CLOSE"));
    EXPECT_EQ(views[2]->closeCount, 1);
    EXPECT_FALSE(views[2]->active);
    EXPECT_EQ(views[1]->closeCount, 0) << "only the top view acts";

    View::UpdateViewStack();
    EXPECT_EQ(Depth(), 2u);
    EXPECT_EQ(View::GetTopView(), views[1]);
    EXPECT_TRUE(views[1]->active);
    EXPECT_TRUE(views[1]->visible);
    EXPECT_EQ(views[1]->closeCount, 0);
    ASSERT_EQ(PendingGarbage::Marked().count(views[2]), 1u);
    EXPECT_EQ(PendingGarbage::Marked().at(views[2]).descriptor, 100);
    View::UpdateViewStack();
    EXPECT_EQ(Depth(), 2u);
}

TEST_F(ViewTest, ACloseCountPopsOneViewAFrameAndEachNewTopIsUpdatedFirst) {
    std::vector<TraceView *> views = Stack(5);
    views[4]->closeCount = 3;
    const size_t depths[] = {4, 3, 2, 2};
    for (size_t depth : depths) {
        View::UpdateViewStack();
        EXPECT_EQ(Depth(), depth);
    }
    EXPECT_EQ(View::GetTopView(), views[1]);
    EXPECT_EQ(views[1]->closeCount, 0);
    EXPECT_EQ(views[3]->updates, 1);
    EXPECT_EQ(views[2]->updates, 1);
    EXPECT_EQ(trace, (std::vector<std::string>{"3 viewClosed 4", "3 childClosed 4", "2 viewClosed 3",
                                               "2 childClosed 3", "1 viewClosed 2", "1 childClosed 2"}));
}

TEST_F(ViewTest, MinusOneEmptiesTheStackOneViewAFrame) {
    std::vector<TraceView *> views = Stack(3);
    views[2]->closeCount = -1;
    View::UpdateViewStack();
    EXPECT_EQ(Depth(), 2u);
    EXPECT_EQ(views[1]->closeCount, -1);
    View::UpdateViewStack();
    EXPECT_EQ(Depth(), 1u);
    View::UpdateViewStack();
    EXPECT_EQ(View::GetTopView(), nullptr) << "the run ends";
    View::UpdateViewStack();
    View::PopView(nullptr);
    // The last view left the stack without a new top to hand it over.
    delete views[0];
}

TEST_F(ViewTest, ShutdownToViewPopsTheCallerThenOneViewAFrame) {
    std::vector<TraceView *> views = Stack(4);
    views[3]->ShutdownToView(views[1]);
    EXPECT_EQ(View::GetShutdownTarget(), views[1]);
    View::UpdateViewStack();
    EXPECT_EQ(View::GetTopView(), views[2]);
    View::UpdateViewStack();
    EXPECT_EQ(View::GetTopView(), views[1]);
    EXPECT_EQ(View::GetShutdownTarget(), views[1]);
    View::UpdateViewStack();
    EXPECT_EQ(View::GetTopView(), views[1]);
    EXPECT_EQ(View::GetShutdownTarget(), nullptr);

    TraceView outside("outside");
    views[1]->ShutdownToView(&outside);
    EXPECT_EQ(View::GetShutdownTarget(), nullptr);
    EXPECT_EQ(views[1]->closeCount, 0) << "a target off the stack changes nothing";
}

TEST_F(ViewTest, QueuedPopupsComeOnePerPopBetweenTheTwoHooks) {
    std::vector<TraceView *> views = Stack(3);
    Recorder recorder({"EVENT_POPUP_A", "EVENT_POPUP_B", "EVENT_START_UNLOCK_ANIMATION"});
    EEvent first("EVENT_POPUP_A");
    View::queuePopup(&first);
    View::queuePopup(std::make_unique<EEvent>("EVENT_POPUP_B").get());
    EXPECT_EQ(first.GetName(), "EVENT_POPUP_A") << "the caller keeps its event";
    EXPECT_EQ(View::CountQueuedPopups(), 2u);

    views[2]->closeCount = 1;
    View::UpdateViewStack();
    EXPECT_EQ(trace, (std::vector<std::string>{"1 viewClosed 2", "EVENT_POPUP_A", "1 childClosed 2"}));
    trace.clear();
    views[1]->closeCount = 1;
    View::UpdateViewStack();
    EXPECT_EQ(trace, (std::vector<std::string>{"0 viewClosed 1", "EVENT_POPUP_B", "0 childClosed 1"}));
    EXPECT_EQ(View::CountQueuedPopups(), 0u);

    // With the queue empty, a pending unlock animation starts at each pop.
    BuildingManager buildings;
    buildings.unlockAnimationPending = true;
    g_buildingManager = &buildings;
    View::dequeuePopupsAndUnlockBuildingAnimations();
    g_buildingManager = nullptr;
    EXPECT_EQ(trace.back(), "EVENT_START_UNLOCK_ANIMATION");
}

TEST_F(ViewTest, APushHidesTheTooltipStopsAnticsAndDiscardsTheCoveredTutorial) {
    auto *covered = new TraceView("covered");
    auto *antic = new GuiAntic(covered->container);
    antic->active = false;
    antic->setVisible(false, false);
    covered->anticElements["bird"] = antic;
    View::Activate(covered);
    EXPECT_TRUE(antic->active);
    EXPECT_TRUE(antic->visible);
    auto *popup = new GuiTutorialPopup(covered, "TIP", "text", 0, 0, 400, 200, 0);
    auto *arrow = new GuiSprite(covered->container, 0, false);
    covered->tutorialPopup = popup;
    covered->tutorialArrow = arrow;
    auto *tip = new GuiTip(KUIElement::s_root);
    tip->Show();
    ASSERT_EQ(GuiTip::s_shownTip, tip);

    View::PushView(new TraceView("cover"), false);
    EXPECT_TRUE(covered->visible) << "not hidden unless asked";
    EXPECT_FALSE(covered->enabled);
    EXPECT_FALSE(antic->active);
    EXPECT_FALSE(antic->visible);
    EXPECT_EQ(covered->tutorialPopup, nullptr);
    EXPECT_EQ(covered->tutorialArrow, nullptr);
    EXPECT_EQ(PendingGarbage::Marked().at(popup).descriptor, 101);
    EXPECT_EQ(PendingGarbage::Marked().at(arrow).descriptor, 102);
    EXPECT_EQ(GuiTip::s_shownTip, nullptr);
    EXPECT_FALSE(tip->visible);
    delete tip;
}

TEST_F(ViewTest, HoverMessagesReachTheTopViewAndStopAtTheView) {
    std::vector<TraceView *> views = Stack(2);
    auto *widget = new KUIElement(views[0]->container);
    widget->setName("widget");
    static int reachedRoot;
    reachedRoot = 0;
    KUIElement::s_root->setMessageCallback([](KUIMessage *) { ++reachedRoot; });
    KUIElement::sendMessageCode(widget, KUIMessage::kel(1), 0, 0, 0, 0, 0, 0);
    KUIElement::sendMessageCode(widget, KUIMessage::kel(2), 0, 0, 0, 0, 0, 0);
    KUIElement::sendMessageCode(widget, KUIMessage::kel(5), 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(trace, (std::vector<std::string>{"1 over widget", "1 out widget"}));
    EXPECT_EQ(reachedRoot, 0) << "every message ends at the view";
}

TEST_F(ViewTest, LoadTemplateFillsTheTablesFromItsViewNodeOnly) {
    XMLData data;
    const std::string text = "<data><views>"
                             "<view name=\"ViewA\"><template name=\"ROW\"/></view>"
                             "<view name=\"ViewB\"><template name=\"OTHER\"/></view>"
                             "</views></data>";
    ASSERT_TRUE(data.LoadFromMemory(text.data(), text.size(), false, "views.xml"));
    g_gameData = &data;
    auto *view = new TraceView("a");
    view->LoadTemplate("ViewA");
    ASSERT_EQ(view->localTemplates.size(), 1u);
    EXPECT_EQ(view->localTemplates.count("ROW"), 1u);
    view->LoadTemplate("Missing");
    EXPECT_EQ(view->localTemplates.size(), 1u);
}

// [SECTION] Window events

TEST_F(ViewTest, EventsInTheFrameOfANewViewAreDroppedButFocusChanges) {
    auto *view = new TraceView("top");
    const int32_t q = KInputDevice::getKeyCode('Q');
    EXPECT_TRUE(Send(KWindowEvent::kKeyDown, q));
    EXPECT_TRUE(Send(KWindowEvent::kButtonDown, 0, 1));
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(Send(KWindowEvent::kDeactivated));
    EXPECT_TRUE(SoundSystem::IsSuspended()) << "no overlay yet: only the sound";

    View::UpdateViewStack();
    EXPECT_EQ(view->updates, 1);
    EXPECT_TRUE(Send(KWindowEvent::kKeyDown, q));
    EXPECT_TRUE(Send(KWindowEvent::kKeyUp, q));
    EXPECT_TRUE(Send(KWindowEvent::kButtonUp, 0, 2));
    const std::string key = std::to_string(q);
    EXPECT_EQ(trace, (std::vector<std::string>{"top key " + key + " down", "top key " + key + " up",
                                               "top button 2 up"}));
}

TEST_F(ViewTest, FocusLostSuspendsTheSoundAndShowsThePauseText) {
    View::CreatePauseOverlay();
    GuiText *overlay = View::GetPauseOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->GetStringID(), "GAME_PAUSED");
    EXPECT_FALSE(overlay->visible);
    EXPECT_EQ(overlay->getX(), 300.0f);
    EXPECT_EQ(overlay->getY(), 400.0f);
    EXPECT_EQ(overlay->getWidth(), 600.0f);
    EXPECT_EQ(overlay->getHeight(), 60.0f);

    EXPECT_TRUE(Send(KWindowEvent::kDeactivated));
    EXPECT_TRUE(SoundSystem::IsSuspended());
    EXPECT_TRUE(overlay->visible);
    EXPECT_TRUE(Send(KWindowEvent::kActivated));
    EXPECT_FALSE(SoundSystem::IsSuspended());
    EXPECT_FALSE(overlay->visible);
}

TEST_F(ViewTest, AltQDisablesSavesAndQuitsWhileQAndEnterAloneReachTheView) {
    new TraceView("top");
    View::UpdateViewStack();
    Recorder recorder({"EVENT_DISABLE_SAVES"});
    const int32_t q = KInputDevice::getKeyCode('Q');
    const int32_t enter = KInputDevice::getKeyCode(VK_RETURN);

    EXPECT_TRUE(Send(KWindowEvent::kKeyDown, q));
    EXPECT_TRUE(Send(KWindowEvent::kKeyDown, enter));
    EXPECT_EQ(trace, (std::vector<std::string>{"top key " + std::to_string(q) + " down",
                                               "top key " + std::to_string(enter) + " down"}));

    trace.clear();
    headless()->keysDown = {VK_MENU, VK_LMENU};
    EXPECT_TRUE(Send(KWindowEvent::kKeyDown, q));
    EXPECT_EQ(trace, (std::vector<std::string>{"EVENT_DISABLE_SAVES"})) << "no window: only the event";

    Orvanta2::gameWindow = window.get();
    EXPECT_TRUE(Send(KWindowEvent::kKeyDown, q));
    EXPECT_TRUE(window->isQuitRequested());
    EXPECT_TRUE(Send(KWindowEvent::kKeyUp, q));
    EXPECT_EQ(trace.back(), "top key " + std::to_string(q) + " up") << "the release is an ordinary key";
    window->setQuitRequested(false);
}

TEST_F(ViewTest, AltEnterSwitchesToAWindowOnlyWhenOneFits) {
    new TraceView("top");
    View::UpdateViewStack();
    Orvanta2::gameWindow = window.get();
    const int32_t enter = KInputDevice::getKeyCode(VK_RETURN);
    headless()->keysDown = {VK_MENU, VK_RMENU};

    window->desktopWidth = 1000;
    Orvanta2::fullscreenFlag = true;
    EXPECT_TRUE(Send(KWindowEvent::kKeyDown, enter));
    EXPECT_TRUE(Orvanta2::fullscreenFlag) << "a 1200 x 900 window does not fit";

    window->desktopWidth = 1920;
    window->desktopHeight = 1080;
    EXPECT_TRUE(Send(KWindowEvent::kKeyDown, enter));
    EXPECT_FALSE(Orvanta2::fullscreenFlag);
    EXPECT_TRUE(trace.empty()) << "the shortcut never reaches the view";
}

TEST_F(ViewTest, AnEventAWidgetTakesNeverReachesTheView) {
    TraceView *view = Stack(1)[0];
    auto *button = new KUIElement(view->container);
    button->setName("button");
    button->setInteractive(true);
    button->setPosition(10, 10);
    button->setSize(100, 100);
    KUIElement::updateAll();
    setMouse(20, 20);
    KWindowEvent press = Event(KWindowEvent::kButtonDown, 0, 1);
    press.x = 20;
    press.y = 20;
    EXPECT_TRUE(View::HandleWindowEvent(&press));
    EXPECT_EQ(button->getState(), 3) << "the widget took the press";
    EXPECT_EQ(trace, (std::vector<std::string>{"0 over button"})) << "its rollover message, not the press";
    trace.clear();

    KWindowEvent away = Event(KWindowEvent::kButtonDown, 0, 1);
    away.x = 500;
    away.y = 500;
    setMouse(500, 500);
    View::HandleWindowEvent(&away);
    EXPECT_EQ(trace, (std::vector<std::string>{"0 out button", "0 button 1 down"}));
}

} // namespace
