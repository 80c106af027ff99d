// The "Challenge finished" screens played by input on the staged data, in
// both layouts: a challenge whose goal is met as it is taken finishes at
// once and its screen says so (taken on a finish screen, that screen does,
// and one Continue leaves it); several finished challenges each get one
// screen, in order; and the words name what really comes next when the
// screen shows (the challenge under way, else the one to take).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/KUIElement.h"
#include "engine/ui/KUIText.h"
#include "game/sim/city/Challenge.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/sim/city/Tutorial.h"
#include "game/ui/hud/GuiTutorialPopup.h"
#include "game/ui/panels/InterfaceSelfImprovement.h"
#include "game/ui/screens/city/ViewChallengeVictory.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiText.h"
#include "tests/game/app/SmokeQuestActs.h"
#include "tests/game/app/TipBoxes.h"

namespace {

class ChallengeVictoryPlayTest : public smoke::SmokeQuestActs {
protected:
    static std::string Body() {
        auto *text = dynamic_cast<GuiText *>(Find("TXT_BODY"));
        return text && text->getText() ? text->getText() : "";
    }
    // The next victory screen on top, its reveal and announcements over
    // and its wheel open to picks; null when none came.
    ViewChallengeVictory *NextVictory() {
        if (!StepUntilTop("ViewChallengeVictory", kWalkFrames)) return nullptr;
        auto *screen = dynamic_cast<ViewChallengeVictory *>(TopView());
        if (screen) StepUntil([screen] { return screen->PieClicksEnabled(); }, kWalkFrames);
        shown.push_back(screen && screen->challenge ? screen->challenge->getID() : "?");
        return screen;
    }
    // The challenge of the wheel's button taken on the screen on top.
    ::testing::AssertionResult Take(const char *button) {
        if (auto clicked = ClickShown(button); !clicked) return clicked;
        Step(10);
        if (auto clicked = ClickShown("BTN_ACCEPT_CHALLENGE"); !clicked) return clicked;
        Step(30);
        return ::testing::AssertionSuccess();
    }
    static bool Has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

    using WindowBox = tipboxes::WindowBox;
    static WindowBox BoxOf(KUIElement *element) { return tipboxes::BoxOf(element); }
    // The guide's tip, with the guide standing out of it, stands wholly on
    // the challenge panel's ground or wholly off its frame, and over none
    // of the screen's words and buttons.
    static void ExpectTipClearOfThePanel(ViewChallengeVictory *screen) {
        GuiTutorialPopup *tip = screen->GetTutorialPopup();
        ASSERT_TRUE(tip && tip->frameContainer && screen->panel);
        KUIElement::updateAll();
        const WindowBox drawn = tipboxes::TipDrawnBox(tip);
        KUIElement *frame = FindShown("SPR_PANEL", screen->panel);
        ASSERT_NE(frame, nullptr);
        const WindowBox ground = BoxOf(frame);
        EXPECT_TRUE(!drawn.Meets(ground) || drawn.Inside(ground))
            << "the tip (" << drawn.x0 << "," << drawn.y0 << ")-(" << drawn.x1 << "," << drawn.y1
            << ") stands across the panel's frame (" << ground.x0 << "," << ground.y0 << ")-(" << ground.x1
            << "," << ground.y1 << ")";
        int32_t checked = 0;
        std::function<void(KUIElement *)> check = [&](KUIElement *element) {
            for (KUIElement *child = element->children.head; child; child = KList<KUIElement>::nextOf(child)) {
                if (!child->visible || child == tip) continue;
                auto *words = dynamic_cast<KUIText *>(child);
                const char *text = words ? words->getText() : nullptr;
                const bool button = dynamic_cast<GuiButton *>(child) != nullptr;
                if ((text && *text) || button) {
                    WindowBox box = BoxOf(child);
                    if (text && *text) box.y1 = std::min(box.y1, box.y0 + words->getTextHeight());
                    ++checked;
                    EXPECT_FALSE(drawn.Meets(box)) << "the tip covers " << (text && *text ? text : "a button")
                                                   << " at (" << box.x0 << "," << box.y0 << ")";
                }
                if (!text || !*text) check(child);
            }
        };
        check(screen);
        EXPECT_GT(checked, 5);
    }

    // A new player with the guide on, every tip but the two that count
    // finishes seen, whose first challenge ($100, given by a test hook in
    // place of days of work) is met as it is taken: its finish screen, on
    // top with the pie open to picks; null when it did not come.
    ViewChallengeVictory *FirstFinishWithTheGuide() {
        if (!StartOnTheMap("Ann", [] {
                g_tutorial->enabled = true;
                for (auto &[id, tip] : g_tutorial->tips)
                    if (id != "CHALLENGE_COMPLETE_1" && id != "CHALLENGE_COMPLETE_2")
                        g_tutorial->setShown(id, true, true);
            }))
            return nullptr;
        GiveCash(300.0f);
        if (!GoInto("bldg_selfhelp", visits)) return nullptr;
        AcceptPopups();
        Step(200);
        if (!Take("BTN_7_1") || !StepUntilTop("ViewChallengeVictory", kWalkFrames)) return nullptr;
        return dynamic_cast<ViewChallengeVictory *>(TopView());
    }
    static bool TipShown(const char *id) {
        View *top = TopView();
        return top && top->IsTutorialPopupShown() && top->GetTutorialPopupID() == id;
    }

    std::vector<std::string> shown;
};

TEST_P(ChallengeVictoryPlayTest, EachFinishIsShownOnceWithWhatReallyComesNext) {
    ASSERT_TRUE(StartOnTheMap("Ann"));
    // Test hook: the cash days of work would bring, so that the first
    // steps' $100 is met as the challenge is taken.
    GiveCash(300.0f);
    ASSERT_TRUE(GoInto("bldg_selfhelp", visits));
    AcceptPopups();
    Step(200);
    ASSERT_TRUE(Take("BTN_7_1"));

    // Met as it was taken: finished at once, and the screen says why.
    ViewChallengeVictory *first = NextVictory();
    ASSERT_NE(first, nullptr) << Top();
    EXPECT_EQ(first->challenge->getID(), "CHALLENGE_STARTING_0");
    EXPECT_TRUE(Has(Body(), "Have your first $100: met before you took it on, so done!")) << Body();
    EXPECT_TRUE(Has(Body(), "Next: Visit the hospital.")) << Body();

    // On it the gym's challenge is taken (every building is open, so it is
    // met too): this screen tells of its finish as its own would, and names
    // what comes next; then the hospital's, which stays under way.
    ASSERT_TRUE(Take("BTN_2_1"));
    ASSERT_TRUE(g_orvantaManager->getChallenge("CHALLENGE_WELLNESS_0")->isComplete());
    EXPECT_EQ(Body(), "Open the gym: met before you took it on, so done! Next: Visit the hospital.");
    ASSERT_TRUE(Take("BTN_1_1"));
    ASSERT_EQ(g_orvantaManager->activeChallenge, g_orvantaManager->getChallenge("CHALLENGE_MEDICINE_0"));

    // One Continue leaves: the gym has no second screen to say it again.
    ASSERT_TRUE(ClickShown("BTN_CONTINUE"));
    Step(120);
    EXPECT_NE(Top(), "ViewChallengeVictory");

    // Done by play: the hospital visited; its screen makes no claim of a
    // goal met beforehand and names the next one to take.
    ASSERT_TRUE(ToTheMap());
    ASSERT_TRUE(GoInto("bldg_hospital", visits));
    ViewChallengeVictory *third = NextVictory();
    ASSERT_NE(third, nullptr) << Top();
    EXPECT_EQ(third->challenge->getID(), "CHALLENGE_MEDICINE_0");
    EXPECT_TRUE(Has(Body(), "Visit the hospital: done! Next, at the self-help centre: ")) << Body();
    EXPECT_FALSE(Has(Body(), "before you took it on")) << Body();
    ASSERT_TRUE(ClickShown("BTN_CONTINUE"));
    ASSERT_TRUE(ToTheMap());
    EXPECT_EQ(shown, (std::vector<std::string>{"CHALLENGE_STARTING_0", "CHALLENGE_MEDICINE_0"}));
}

// The guide's tip on a finish counts the challenges done ("First", "A
// second"): a challenge taken on that screen and met at once makes one more,
// and the tip that counted one fewer gives way there to the one that counts
// two. Nor does the tip name a button the screen does not show.
TEST_P(ChallengeVictoryPlayTest, TheGuidesWordsOnAFinishMatchWhatIsDoneAndShown) {
    ViewChallengeVictory *first = FirstFinishWithTheGuide();
    ASSERT_NE(first, nullptr) << Describe();
    // One done. From its first frame to the pie opening to picks, the tip
    // names the Accept button only while that button is in view.
    ASSERT_TRUE(StepUntil([] { return TipShown("CHALLENGE_COMPLETE_1"); }, kWalkFrames)) << Describe();
    int32_t framesNamingAHiddenAccept = 0;
    ASSERT_TRUE(StepUntil(
        [&] {
            if (FindByText("Accept", first->GetTutorialPopup()) && !FindShown("BTN_ACCEPT_CHALLENGE"))
                ++framesNamingAHiddenAccept;
            return first->PieClicksEnabled();
        },
        kWalkFrames));
    EXPECT_EQ(framesNamingAHiddenAccept, 0);
    ExpectTipClearOfThePanel(first);
    // The count is right until the gym's challenge, met as it is taken
    // here, makes two.
    ASSERT_TRUE(TipShown("CHALLENGE_COMPLETE_1")) << Describe();
    ASSERT_TRUE(Take("BTN_2_1"));
    ASSERT_TRUE(g_orvantaManager->getChallenge("CHALLENGE_WELLNESS_0")->isComplete());
    EXPECT_FALSE(TipShown("CHALLENGE_COMPLETE_1")) << Describe();
    ASSERT_TRUE(StepUntil([] { return TipShown("CHALLENGE_COMPLETE_2"); }, kWalkFrames)) << Describe();
    ExpectTipClearOfThePanel(first);
    // The tip's Continue is the screen's one: it leaves the finishes.
    ASSERT_TRUE(ClickShown("BTN_CONTINUE"));
    EXPECT_TRUE(StepUntil([] { return Top() != "ViewChallengeVictory"; }, 120)) << Describe();
}

// The guide's tip on the first finish asks for the next challenge here or
// later, then Continue: a challenge taken here (one still to do) ends its
// step, and the tip goes.
TEST_P(ChallengeVictoryPlayTest, TakingTheNextChallengeEndsTheFirstFinishTip) {
    ViewChallengeVictory *first = FirstFinishWithTheGuide();
    ASSERT_NE(first, nullptr) << Describe();
    ASSERT_TRUE(StepUntil([first] { return first->PieClicksEnabled(); }, kWalkFrames)) << Describe();
    ASSERT_TRUE(TipShown("CHALLENGE_COMPLETE_1")) << Describe();
    ASSERT_TRUE(Take("BTN_1_1"));
    ASSERT_EQ(g_orvantaManager->activeChallenge, g_orvantaManager->getChallenge("CHALLENGE_MEDICINE_0"));
    EXPECT_FALSE(first->IsTutorialPopupShown()) << Describe();
    EXPECT_TRUE(Has(Body(), "under way")) << Body();
}

INSTANTIATE_TEST_SUITE_P(Layouts, ChallengeVictoryPlayTest, ::testing::Values(false, true), smoke::LayoutName);

} // namespace
