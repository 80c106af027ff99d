#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "game/app/Orvanta2.h"
#include "game/ui/screens/View.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/sim/city/Tutorial.h"
#include "game/framework/EEvent.h"
#include "game/framework/EventHandler.h"
#include "game/ui/widgets/BasicAnimation.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "game/ui/hud/GuiSidebar.h"
#include "game/ui/hud/GuiTutorialPopup.h"
#include "tests/support/UITestSupport.h"

namespace {

using Pending = std::deque<std::string>;

class Counter {
public:
    explicit Counter(const char *name) { EventHandler::appendMemberCallback(name, this, &Counter::Count); }
    ~Counter() { EventHandler::RemoveEventsRelatedTo(this); }
    void Count(EEvent *) { ++count; }
    int count = 0;
};

class TutorialHooksTest : public testsupport::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        g_widescreen = false;
        View::viewParent = KUIElement::s_root;
        BasicAnimation::CreateBiases();
        tutorial = std::make_unique<Tutorial>();
        g_tutorial = tutorial.get();
        // "OK" tips get an OK button; "SALE", "RENT_DUE_1" and "WELCOME_2"
        // show none.
        for (const char *id : {"OK", "OK_2", "TIME_UP_1", "SALE", "RENT_DUE_1", "WELCOME_2"})
            AddTip(id);
        AddTip("MAP_TIP").mapOnly = true;
        AddTip("REPEAT").repeatable = true;
        AddTip("ALWAYS").always = true;
        TutorialCircle &circle = tutorial->circles["CIRCLE"];
        circle.id = "CIRCLE";
        circle.image = "arrow.png";
        circle.wideX = 900;
        circle.wideY = 100;
        circle.x = 700;
        circle.y = 120;
        circle.scale = 2.0f;
        circle.rotation = 45.0f;
    }
    void TearDown() override {
        View::ClearViewStack();
        PendingGarbage::Flush();
        BasicAnimation::ReleaseAnimations();
        delete g_orvantaManager;
        g_orvantaManager = nullptr;
        g_tutorial = nullptr;
        tutorial.reset();
        g_sidebar = nullptr;
        g_widescreen = false;
        View::viewParent = nullptr;
        UITest::TearDown();
        EventHandler::reset();
    }

    TutorialTip &AddTip(const char *id) {
        TutorialTip &tip = tutorial->tips[id];
        tip.id = id;
        tip.text = std::string("TEXT_") + id;
        tip.wideX = 800;
        tip.wideY = 300;
        tip.x = 600;
        tip.y = 320;
        tip.width = 400;
        tip.height = 200;
        return tip;
    }
    // A view that runs the base update, pushed over the current top.
    static View *Push(const char *className) {
        auto *view = new View(className);
        View::PushView(view, false);
        return view;
    }
    static void Frame() { View::UpdateViewStack(); }
    static std::string ShownID() {
        View *top = View::GetTopView();
        return top && top->IsTutorialPopupShown() ? top->GetTutorialPopupID() : "";
    }
    bool Shown(const char *id) { return tutorial->isShown(id); }
    static void Close() { EventHandler::TriggerEvents(new EEvent("EVENT_CLOSE_TUTORIAL")); }

    std::unique_ptr<Tutorial> tutorial;
};

TEST_F(TutorialHooksTest, AShownTipIsSkipped) {
    View *view = Push("ViewMap");
    tutorial->setShown("OK", true, true);
    EXPECT_FALSE(View::TriggerTutorial("OK"));
    EXPECT_EQ(view->tutorialPopup, nullptr);
    EXPECT_TRUE(View::GetPendingTutorials().empty());
}

TEST_F(TutorialHooksTest, ATipShowsInTheTopViewAtItsPosition) {
    Push("ViewMap");
    View *top = Push("ViewBuilding");
    for (bool wide : {false, true}) {
        g_widescreen = wide;
        tutorial->setShown("OK", false, true);
        ASSERT_TRUE(View::TriggerTutorial("OK"));
        ASSERT_NE(top->tutorialPopup, nullptr);
        EXPECT_EQ(top->tutorialPopup->getParent(), top);
        EXPECT_EQ(top->GetTutorialPopupID(), "OK");
        KUIElement *frame = top->tutorialPopup->frameContainer;
        EXPECT_FLOAT_EQ(frame->getX(), wide ? 600.0f : 400.0f) << "centred on the tip's x";
        EXPECT_FLOAT_EQ(frame->getY(), wide ? 200.0f : 220.0f);
        EXPECT_TRUE(Shown("OK"));
        Close();
    }
}

TEST_F(TutorialHooksTest, ATipWaitsForTheAnswerToTheTipOnScreen) {
    View *view = Push("ViewMap");
    ASSERT_TRUE(View::TriggerTutorial("OK"));
    ASSERT_NE(view->tutorialPopup->firstButton, nullptr);
    EXPECT_TRUE(View::TriggerTutorial("OK_2"));
    EXPECT_EQ(View::GetPendingTutorials(), Pending{"OK_2"});
    EXPECT_FALSE(Shown("OK_2"));
    Frame();
    EXPECT_EQ(ShownID(), "OK") << "still waiting";

    EEvent popup("EVENT_SOME_POPUP");
    View::queuePopup(&popup);
    Close();
    EXPECT_FALSE(view->IsTutorialPopupShown());
    Frame();
    EXPECT_EQ(View::GetPendingTutorials(), Pending{"OK_2"}) << "a popup event is queued";
    View::dequeuePopupsAndUnlockBuildingAnimations();
    Frame();
    EXPECT_EQ(ShownID(), "OK_2");
    EXPECT_TRUE(Shown("OK_2"));
    EXPECT_TRUE(View::GetPendingTutorials().empty());
}

TEST_F(TutorialHooksTest, ATipWithoutButtonsDoesNotHoldOthersBack) {
    Push("ViewMap");
    View::TriggerTutorial("SALE");
    EXPECT_TRUE(View::TriggerTutorial("OK"));
    EXPECT_EQ(ShownID(), "OK") << "replaces it at once";
}

TEST_F(TutorialHooksTest, AMapOnlyTipWaitsForTheMap) {
    Push("ViewMap");
    View *building = Push("ViewBuilding");
    EXPECT_TRUE(View::TriggerTutorial("MAP_TIP"));
    Frame();
    Frame();
    EXPECT_EQ(building->tutorialPopup, nullptr);
    EXPECT_EQ(View::GetPendingTutorials(), Pending{"MAP_TIP"});
    building->closeCount = 1;
    Frame();
    Frame();
    EXPECT_EQ(ShownID(), "MAP_TIP");
    EXPECT_EQ(View::GetTopView()->GetClassName(), "ViewMap");
}

// A popup is read alone: a tip raised over it shows on the screen under it
// once it closes, and counts as shown at once (the alert bar's tip no
// longer holds alerts back meanwhile); a map-only one waits for the map.
// The rent popup's own tip stands on it.
TEST_F(TutorialHooksTest, ATipRaisedOverAPopupShowsOnceItClosesCountedAsShown) {
    tutorial->enabled = true;
    AddTip("ALERT_BAR");
    AddTip("RENT_DUE_2");
    Push("ViewMap");
    Push("ViewBuilding");
    View *popup = Push("ViewPopup");
    EXPECT_TRUE(View::TriggerTutorial("MAP_TIP"));
    EXPECT_TRUE(View::TriggerTutorial("ALERT_BAR"));
    Frame();
    EXPECT_EQ(popup->tutorialPopup, nullptr);
    EXPECT_TRUE(Shown("ALERT_BAR"));
    EXPECT_FALSE(Tutorial::isAlertBarTipPending());
    popup->closeCount = 1;
    Frame();
    Frame();
    EXPECT_EQ(View::GetTopView()->GetClassName(), "ViewBuilding");
    EXPECT_EQ(ShownID(), "ALERT_BAR");
    Close();
    View::GetTopView()->closeCount = 1;
    Frame();
    Frame();
    EXPECT_EQ(View::GetTopView()->GetClassName(), "ViewMap");
    EXPECT_EQ(ShownID(), "MAP_TIP");
    Close();

    View *rent = Push("ViewPopup");
    EXPECT_TRUE(View::TriggerTutorial("RENT_DUE_2"));
    EXPECT_EQ(rent->GetTutorialPopupID(), "RENT_DUE_2");
}

TEST_F(TutorialHooksTest, RentAndSaleGiveWayOnlyToOtherTips) {
    struct Case {
        const char *name;
        std::vector<const char *> triggered;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"sale first", {"SALE", "WELCOME_2"}, {"", "WELCOME_2", "SALE"}},
        {"rent first", {"RENT_DUE_1", "SALE", "WELCOME_2"}, {"", "", "WELCOME_2", "RENT_DUE_1", "SALE"}},
        {"only the two", {"SALE", "RENT_DUE_1"}, {"SALE", "RENT_DUE_1"}},
    };
    for (const Case &c : cases) {
        View::ClearViewStack();
        for (auto &entry : tutorial->tips)
            entry.second.shown = false;
        Push("ViewMap");
        View::finalScreenFlag = true;
        for (const char *id : c.triggered)
            View::TriggerTutorial(id);
        View::finalScreenFlag = false;
        std::vector<std::string> shown;
        for (size_t frame = 0; frame < c.shown.size(); ++frame) {
            const std::string before = View::GetTopView()->GetTutorialPopupID();
            Frame();
            const std::string after = View::GetTopView()->GetTutorialPopupID();
            shown.push_back(after == before ? "" : after);
        }
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_TRUE(View::GetPendingTutorials().empty()) << c.name;
    }
}

TEST_F(TutorialHooksTest, TutorialsOffMarkTipsWithoutShowingThem) {
    View *view = Push("ViewMap");
    tutorial->enabled = false;
    EXPECT_TRUE(View::TriggerTutorial("OK"));
    EXPECT_EQ(view->tutorialPopup, nullptr);
    EXPECT_TRUE(Shown("OK")) << "switching tutorials on later does not bring it back";
    EXPECT_TRUE(View::TriggerTutorial("REPEAT"));
    EXPECT_FALSE(Shown("REPEAT"));
    EXPECT_TRUE(View::TriggerTutorial("ALWAYS"));
    EXPECT_EQ(ShownID(), "ALWAYS");
    EXPECT_TRUE(Shown("ALWAYS"));

    Close();
    tutorial->enabled = true;
    for (int time = 0; time < 2; ++time) {
        EXPECT_TRUE(View::TriggerTutorial("REPEAT"));
        EXPECT_EQ(ShownID(), "REPEAT") << "a repeatable tip shows every time";
        Close();
    }
}

TEST_F(TutorialHooksTest, ATipWithButtonsLeavesOnlyItsOwnAndTheSidebarsActive) {
    View *view = Push("ViewMap");
    auto *other = new GuiButton(view->container);
    auto *sidebar = new GuiSidebar(view->container);
    auto *trait = new GuiButton(sidebar);
    auto *meter = new KUIElement(sidebar);
    sidebar->elements = {{"BTN_ICP_I", trait}, {"METER_HAPPY", meter}};
    g_sidebar = sidebar;
    meter->setEnabled(false);
    auto *tip = new GuiTip(KUIElement::s_root);
    tip->Show();

    ASSERT_TRUE(View::TriggerTutorial("TIME_UP_1"));
    GuiButton *ok = view->tutorialPopup->firstButton;
    ASSERT_NE(ok, nullptr);
    EXPECT_FALSE(other->IsActive());
    EXPECT_TRUE(ok->IsActive());
    EXPECT_TRUE(trait->IsActive());
    EXPECT_TRUE(meter->enabled);
    EXPECT_EQ(GuiTip::s_shownTip, nullptr);
    EXPECT_FALSE(tip->visible);

    Close();
    EXPECT_FALSE(view->IsTutorialPopupShown());
    EXPECT_FALSE(other->IsActive()) << "the day is over";
    ASSERT_TRUE(View::TriggerTutorial("OK"));
    Close();
    EXPECT_TRUE(other->IsActive());
    delete tip;
}

TEST_F(TutorialHooksTest, APushDiscardsTheCoveredTipForGood) {
    View *map = Push("ViewMap");
    View::TriggerTutorial("OK");
    map->ShowTutorialArrow("CIRCLE", 0, 0);
    Push("ViewBuilding");
    EXPECT_EQ(map->tutorialPopup, nullptr);
    EXPECT_EQ(map->tutorialArrow, nullptr);
    EXPECT_TRUE(View::GetPendingTutorials().empty());
    EXPECT_FALSE(View::TriggerTutorial("OK")) << "it counts as shown";
}

TEST_F(TutorialHooksTest, NoArrowWhileTheTutorialIsOff) {
    View *view = Push("ViewMap");
    g_tutorial->enabled = false;
    view->ShowTutorialArrow("CIRCLE", 0, 0);
    EXPECT_EQ(view->tutorialArrow, nullptr);
    g_tutorial->enabled = true;
}

TEST_F(TutorialHooksTest, TheArrowPulsesAndLoops) {
    View *view = Push("ViewMap");
    View::TriggerTutorial("OK");
    Counter loops("EVENT_TRIGGER_LOOP_TUTORIALCIRCLE");
    view->ShowTutorialArrow("CIRCLE", 5, -5);
    GuiSprite *arrow = view->tutorialArrow;
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->getParent(), view);
    EXPECT_FLOAT_EQ(arrow->getX(), 705.0f);
    EXPECT_FLOAT_EQ(arrow->getY(), 115.0f);
    EXPECT_FLOAT_EQ(arrow->scaleX, 0.0f);
    EXPECT_FLOAT_EQ(arrow->rotation, 45.0f);
    EXPECT_FLOAT_EQ(view->arrowLargeScale, 2.4f);
    EXPECT_FLOAT_EQ(view->arrowSmallScale, 1.8f);

    // 500 ms are 15 frames at 30 a second.
    for (int i = 0; i < 15; ++i)
        BasicAnimation::UpdateAnimations();
    EXPECT_FLOAT_EQ(arrow->scaleX, 2.4f);
    for (int i = 0; i < 15; ++i)
        BasicAnimation::UpdateAnimations();
    EXPECT_FLOAT_EQ(arrow->scaleX, 1.8f);
    EXPECT_EQ(loops.count, 1);
    for (int i = 0; i < 15; ++i)
        BasicAnimation::UpdateAnimations();
    EXPECT_FLOAT_EQ(arrow->scaleX, 2.4f) << "the next pulse";

    Close();
    EXPECT_EQ(view->tutorialArrow, nullptr) << "closing a tip removes the arrow";
    for (int i = 0; i < 31; ++i)
        BasicAnimation::UpdateAnimations();
    EXPECT_EQ(loops.count, 1);
    EXPECT_EQ(BasicAnimation::CountAnimations(), 0u);
}

TEST_F(TutorialHooksTest, ANewArrowReplacesTheOldAndWidescreenTakesItsOwnPosition) {
    View *view = Push("ViewMap");
    view->ShowTutorialArrow("CIRCLE", 0, 0);
    g_widescreen = true;
    view->ShowTutorialArrow("CIRCLE", 1, 2);
    EXPECT_FLOAT_EQ(view->tutorialArrow->getX(), 901.0f);
    EXPECT_FLOAT_EQ(view->tutorialArrow->getY(), 102.0f);
    BasicAnimation::UpdateAnimations();
    EXPECT_EQ(BasicAnimation::CountAnimations(), 1u) << "one pulse, the old arrow's stopped";
    view->HideTutorialArrow();
    EXPECT_EQ(view->tutorialArrow, nullptr);
    view->HideTutorialArrow();
}

TEST_F(TutorialHooksTest, AFinalScreenHoldsEveryTipBack) {
    View *view = Push("ViewMap");
    View::finalScreenFlag = true;
    EXPECT_TRUE(View::TriggerTutorial("OK"));
    Frame();
    Frame();
    EXPECT_EQ(view->tutorialPopup, nullptr);
    EXPECT_FALSE(Shown("OK"));
    View::finalScreenFlag = false;
    Frame();
    EXPECT_EQ(ShownID(), "OK");
}

TEST_F(TutorialHooksTest, TheChallengeVictoryHoldsOnlyPendingTips) {
    View *view = Push("ViewMap");
    g_orvantaManager = new OrvantaManager();
    g_orvantaManager->victoryInProgress = true;
    View::finalScreenFlag = true;
    View::TriggerTutorial("OK");
    View::finalScreenFlag = false;
    Frame();
    EXPECT_EQ(view->tutorialPopup, nullptr);
    EXPECT_TRUE(View::TriggerTutorial("SALE")) << "a direct trigger still shows";
    EXPECT_EQ(ShownID(), "SALE");
    g_orvantaManager->victoryInProgress = false;
    Frame();
    EXPECT_EQ(ShownID(), "OK");
}

TEST_F(TutorialHooksTest, ATipBeforeTheFirstViewWaitsForIt) {
    EXPECT_TRUE(View::TriggerTutorial("OK"));
    EXPECT_FALSE(Shown("OK"));
    Push("ViewMap");
    Frame();
    EXPECT_EQ(ShownID(), "OK");
}

} // namespace
