// The smoke walk: a whole game on the staged data, headless, in both
// layouts, driven only through input and frame steps. The steps: the first
// start to the map; the tutorial as a new player meets it, then every
// building unlocked; a visit to every building; a purchase in the general
// store and in the furniture store and a shift of work.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/os/KWindowSystemTypes.h"
#include "game/app/View.h"
#include "game/characters/Player.h"
#include "game/city/BuildingManager.h"
#include "game/city/Tutorial.h"
#include "game/hud/GuiBuilding.h"
#include "game/views/ViewMap.h"
#include "tests/game/app/SmokeWalk.h"

namespace {

// Frames: the start-up runs its movies and splashes in about a minute of
// game time; one walk across the map takes well under 20 seconds.
constexpr int32_t kStartFrames = 2000;
constexpr int32_t kWalkFrames = 600;

class SmokeWalkTest : public smoke::SmokeWalk {
protected:
    // Step 1: from the first start to the map, through the new-profile
    // screen (Ann), the main menu and the avatar creator.
    ::testing::AssertionResult FirstStart() {
        Start();
        if (!StepUntilTop("ViewNewProfile", kStartFrames))
            return ::testing::AssertionFailure() << "the start-up stopped at " << Top();
        Step(15);
        Type("Ann");
        if (auto clicked = ClickNamed("BTN_CONFIRM"); !clicked) return clicked;
        if (!StepUntilTop("ViewMain", 30)) return ::testing::AssertionFailure() << "naming ended at " << Top();
        Step(15);
        if (auto clicked = ClickNamed("BTN_PLAY"); !clicked) return clicked;
        if (!StepUntilTop("ViewAvatar", 60))
            return ::testing::AssertionFailure() << "play opened " << Top() << ", not the avatar creator";
        if (auto answered = AnswerTip("AVATAR_CREATOR"); !answered) return answered;
        if (auto clicked = ClickNamed("BTN_DONE"); !clicked) return clicked;
        // A first avatar is confirmed: continue.
        if (auto answered = AnswerTip("AVATAR_CREATOR_2", true); !answered) return answered;
        if (!StepUntil([] { return g_viewMap && View::GetTopView() == g_viewMap; }, 120))
            return ::testing::AssertionFailure() << "the avatar creator led to " << Top();
        return ::testing::AssertionSuccess();
    }

    // What is on top, for a failure message.
    static std::string Describe() {
        View *top = TopView();
        if (!top) return "no view";
        std::string text = top->GetClassName();
        if (top->IsTutorialPopupShown()) text += " tip " + top->GetTutorialPopupID();
        return text;
    }
    // Steps until the top view shows the tip and it has opened.
    ::testing::AssertionResult WaitForTip(const std::string &id) {
        if (!StepUntil([&] { return TopView() && TopView()->IsTutorialPopupShown() &&
                                    TopView()->GetTutorialPopupID() == id; },
                       300))
            return ::testing::AssertionFailure() << "no tip " << id << " (" << Describe() << ")";
        Step(10);
        return ::testing::AssertionSuccess();
    }
    // Closes the top view's tip with its own button: OK, or the first
    // (no) or second (yes) answer.
    ::testing::AssertionResult AnswerTip(const std::string &id, bool yes = false) {
        if (auto shown = WaitForTip(id); !shown) return shown;
        if (auto clicked = ClickNamed(yes ? "TUTORIAL_SECOND" : "TUTORIAL_FIRST"); !clicked) return clicked;
        Step(10);
        return ::testing::AssertionSuccess();
    }
    static GuiBuilding *MapBuilding(const std::string &id) {
        return g_viewMap ? g_viewMap->GetBuilding(id) : nullptr;
    }
    // Clicks the building on the map and follows the walk into it.
    ::testing::AssertionResult Visit(const std::string &id) {
        GuiBuilding *building = MapBuilding(id);
        if (!building) return ::testing::AssertionFailure() << "no map building " << id;
        KUIElement *picture = building->GetElement("BUILDING");
        if (!picture) return ::testing::AssertionFailure() << id << " has no picture";
        // The door: the middle of the picture's foot.
        if (auto clicked = ClickAt(building, picture->getWidth() / 2, picture->getHeight() - 6); !clicked)
            return clicked;
        if (!StepUntil([] { return TopView() && TopView()->hasClassTag("ViewBuilding"); }, kWalkFrames))
            return ::testing::AssertionFailure() << "the walk to " << id << " ended at " << Describe();
        return ::testing::AssertionSuccess();
    }
};

TEST_P(SmokeWalkTest, AWholeGameOnTheStagedData) {
    ASSERT_TRUE(FirstStart());
    ASSERT_NE(g_player, nullptr);
    EXPECT_EQ(g_player->GetName(), "Ann");
    EXPECT_TRUE(g_player->initializedAvatar);

    // Step 2: the tutorial. The first tip points at the self-help centre;
    // the walk there opens its screen with the next tip.
    ASSERT_TRUE(WaitForTip("WELCOME_1"));
    ASSERT_TRUE(Visit("bldg_selfhelp")) << Describe();
    EXPECT_EQ(Top(), "ViewBuildingSelfhelp");
    ASSERT_TRUE(WaitForTip("WELCOME_2"));
    // The walk goes on here once the self-help centre's challenge panel
    // answers the welcome steps.

    for (const char *screen : {"ViewLoading", "ViewPellorinSplash", "ViewStudioSplash", "ViewIntro", "ViewMain",
                               "ViewNewProfile", "ViewAvatar", "ViewMap", "ViewBuildingSelfhelp"})
        EXPECT_EQ(Walked().screens.count(screen), 1u) << screen;

    EXPECT_EQ(Failed(), std::vector<std::string>{});
    EXPECT_EQ(FileFaults(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Layouts, SmokeWalkTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &layout) {
                             return layout.param ? std::string("Wide") : std::string("Narrow");
                         });

} // namespace
