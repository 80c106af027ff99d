// The tutorial's rings played on the staged data in both layouts, on a
// desktop larger than the logical screen (window pixels are not logical
// ones there): each step's ring stands round what its tip names, the map's
// buildings, the self-help centre's Accept button, the diner's Eat button,
// the sidebar's and the menu bar's buttons, a trait's picture, the
// happiness and energy meters' columns, the alert bar's sale icon where it comes
// to rest, and the mall's workplace beside its picture; and leaves the
// tip's words and the sidebar's uncovered, whole on the screen; the hunger
// tip shows the hunger button over the button and its own picture inside
// its frame; and the first challenge offered is the one the ring on the
// pie points at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/framework/Database.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/SharedConstants.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/Challenge.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/sim/city/Tutorial.h"
#include "game/ui/hud/GuiAlertBar.h"
#include "game/ui/hud/GuiBuilding.h"
#include "game/ui/hud/GuiMenuBar.h"
#include "game/ui/hud/GuiSidebar.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/hud/GuiTutorialPopup.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiText.h"
#include "tests/game/app/CityScreensPlay.h"

namespace {

struct RingBox {
    float left, top, right, bottom;
};

RingBox RingWindowBox(KUIElement *element) {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    element->localToWindow(0.0f, 0.0f, &x1, &y1);
    element->localToWindow(element->getWidth(), element->getHeight(), &x2, &y2);
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// How far a ring's middle, which drifts with its pulse, may stand outside
// its element's box.
constexpr float kRingDrift = 12.0f;

class TutorialRingsPlayTest : public cityplay::CityScreensPlay {
protected:
    // A desktop larger than the layout's logical screen: 4/3 of it for the
    // narrow layout, 6/5 for the wide one.
    void SetUp() override {
        cityplay::CityScreensPlay::SetUp();
        ASSERT_TRUE(GetParam() ? FullScreenAt(1920, 1080) : FullScreenAt(1600, 1200));
        CheckFullScreen();
    }

    // On the map with the tutorial on and every tip shown but the step's.
    ::testing::AssertionResult MapWithTipDue(const char *step, const std::function<void()> &more = {}) {
        return StartOnTheMap("Ann", [step, more] {
            g_tutorial->enabled = true;
            for (auto &[id, tip] : g_tutorial->tips)
                if (id != step) g_tutorial->setShown(id, true, true);
            if (more) more();
        });
    }

    // The step's tip is up with its ring, whose middle lies on the element
    // (on the part of its width from `fromX` to `toX`, as shares of it:
    // where its picture draws) and whose largest pulse keeps off the tip's
    // words. A ring round a part goes round it, wider than it.
    void ExpectRingRound(const char *step, KUIElement *element, float fromX = 0.0f, float toX = 1.0f) {
        ASSERT_TRUE(WaitForTip(step));
        ASSERT_NE(element, nullptr);
        // The ring is placed once the tip's frame has settled.
        Step(30);
        View *top = TopView();
        int32_t x = 0, y = 0;
        ASSERT_TRUE(ArrowPoint(x, y)) << Describe();
        const RingBox whole = RingWindowBox(element);
        const float width = whole.right - whole.left;
        const RingBox target{whole.left + width * fromX, whole.top, whole.left + width * toX, whole.bottom};
        EXPECT_TRUE(x >= target.left - kRingDrift && x <= target.right + kRingDrift && y >= target.top - kRingDrift &&
                    y <= target.bottom + kRingDrift)
            << step << ": ring at (" << x << ", " << y << "), element (" << target.left << ", " << target.top
            << ")-(" << target.right << ", " << target.bottom << ")";

        GuiSprite *ring = top->tutorialArrow;
        float unitX0 = 0, unitY0 = 0, unitX1 = 0, unitY1 = 0;
        top->localToWindow(0.0f, 0.0f, &unitX0, &unitY0);
        top->localToWindow(1.0f, 0.0f, &unitX1, &unitY1);
        const float half = ring->getWidth() * ring->pulseScale * (unitX1 - unitX0) / 2.0f;
        if (fromX > 0.0f || toX < 1.0f) {
            EXPECT_GT(2.0f * half, target.right - target.left)
                << step << ": a ring of radius " << half << " round a part " << target.right - target.left
                << " wide";
        }
        GuiText *words = top->GetTutorialPopup() ? top->GetTutorialPopup()->bodyText : nullptr;
        ASSERT_NE(words, nullptr);
        const RingBox text = RingWindowBox(words);
        EXPECT_FALSE(float(x) + half > text.left && float(x) - half < text.right && float(y) + half > text.top &&
                     float(y) - half < text.bottom)
            << step << ": ring at (" << x << ", " << y << ") of radius " << half << " over the words ("
            << text.left << ", " << text.top << ")-(" << text.right << ", " << text.bottom << ")";
        // Nor does it cover the sidebar's words (the happiness meter's, the
        // traits' values), nor reach past the screen's edges.
        std::vector<GuiText *> hud;
        if (g_sidebar) AllShown<GuiText>(g_sidebar, hud);
        for (GuiText *shown : hud) {
            if (!shown->getText() || !*shown->getText()) continue;
            // The ring is round: its reach to the nearest point of the box.
            const RingBox box = RingWindowBox(shown);
            const float dx = std::max({box.left - float(x), 0.0f, float(x) - box.right});
            const float dy = std::max({box.top - float(y), 0.0f, float(y) - box.bottom});
            EXPECT_GE(std::sqrt(dx * dx + dy * dy), half)
                << step << ": ring at (" << x << ", " << y << ") of radius " << half << " over \""
                << shown->getText() << "\" (" << box.left << ", " << box.top << ")-(" << box.right << ", "
                << box.bottom << ")";
        }
        const RingBox screen = RingWindowBox(top);
        EXPECT_TRUE(float(x) - half >= screen.left - 1 && float(x) + half <= screen.right + 1 &&
                    float(y) - half >= screen.top - 1 && float(y) + half <= screen.bottom + 1)
            << step << ": ring at (" << x << ", " << y << ") of radius " << half << " past the screen";
    }

    static KUIElement *BuildingPicture(const char *id) {
        GuiBuilding *building = MapBuilding(id);
        return building ? building->GetElement("BUILDING") : nullptr;
    }
};

TEST_P(TutorialRingsPlayTest, TheFirstMapStepRingsTheSelfHelpCentre) {
    ASSERT_TRUE(MapWithTipDue("WELCOME_1"));
    ExpectRingRound("WELCOME_1", BuildingPicture("bldg_selfhelp"));
}

TEST_P(TutorialRingsPlayTest, TheJobStepsRingCityHallThenTheWorkplace) {
    ASSERT_TRUE(MapWithTipDue("GET_JOB_1"));
    ExpectRingRound("GET_JOB_1", BuildingPicture("bldg_cityhall"));
    g_player->SetJob(g_database->GetDatum("JOB_DISHWASHER"));
    g_tutorial->setShown("GET_JOB_3", false, true);
    ExpectRingRound("GET_JOB_3", BuildingPicture("bldg_diner"));
}

TEST_P(TutorialRingsPlayTest, TheBellRingsTheDiner) {
    ASSERT_TRUE(MapWithTipDue("EAT_BELL", [] {
        // Test hook: the cash for a meal, which the bell asks for.
        g_player->AdjustMoney("onhand", 20.0f, false);
    }));
    ExpectRingRound("EAT_BELL", BuildingPicture("bldg_diner"));
}

TEST_P(TutorialRingsPlayTest, TheAcceptStepRingsTheAcceptButton) {
    ASSERT_TRUE(MapWithTipDue("WELCOME_3"));
    ASSERT_TRUE(Visit("bldg_selfhelp"));
    Step(200);
    // The tutorial's first challenge, picked on the pie.
    ASSERT_TRUE(ClickShown("BTN_7_1"));
    ExpectRingRound("WELCOME_3", FindShown("BTN_ACCEPT_CHALLENGE"));
}

TEST_P(TutorialRingsPlayTest, TheMenuStepRingsTheEatButton) {
    ASSERT_TRUE(MapWithTipDue("DINER", [] {
        // Test hook: the cash for a meal, which the step asks for.
        g_player->AdjustMoney("onhand", 20.0f, false);
    }));
    ASSERT_TRUE(Visit("bldg_diner"));
    ASSERT_TRUE(WaitForTip("DINER"));
    Step(30);
    // A dish picked where the ring points: the eat button comes in.
    ASSERT_TRUE(ClickArrow());
    ExpectRingRound("DINER", FindShown("BTN_EAT"));
}

KUIElement *SidebarElement(const char *name) {
    if (!g_sidebar || !g_sidebar->elements.count(name)) return nullptr;
    return g_sidebar->elements.at(name);
}

// The tips over the map that point at the sidebar or the menu bar ring the
// element itself, wherever the layout puts it.
TEST_P(TutorialRingsPlayTest, TheHudStepsRingTheirElement) {
    struct HudStep {
        const char *step;
        std::function<KUIElement *()> element;
        // The share of its width where the element draws.
        float fromX = 0.0f, toX = 1.0f;
    };
    // A meter's picture draws its column in its last 18 of 58 columns.
    constexpr float kColumnFrom = 40.0f / 58.0f;
    const HudStep steps[] = {
        {"TIME_UP_1", [] { return SidebarElement("METER_TIME"); }, kColumnFrom},
        {"EAT_ICON", [] { return SidebarElement("BTN_HUNGER"); }},
        {"RENT_OVERDUE", [] { return SidebarElement("BTN_RENT"); }},
        {"FIRST_FRIEND", [] { return g_menuBar ? g_menuBar->GetFriendsButton() : nullptr; }},
        {"TROPHY_WIN", [] { return g_menuBar ? g_menuBar->GetTrophiesButton() : nullptr; }},
        {"TIME_UP_2", [] { return BuildingPicture("bldg_apartment"); }},
        {"WAKE_UP", [] { return SidebarElement("METER_HAPPY"); }, kColumnFrom},
        {"COLLEGE_COMPLETE", [] { return SidebarElement("BTN_ICP_C"); }},
        {"NEXT_TASK", [] { return g_menuBar ? g_menuBar->GetProgressButton() : nullptr; }},
        // Last: its tip is answered on the rent button it points at.
        {"RENT_DUE_1", [] { return SidebarElement("BTN_RENT"); }},
    };
    ASSERT_TRUE(MapWithTipDue(""));
    // The largest pulse of the rings round the meters, in logical pixels:
    // one size for the happiness and the energy meter.
    std::vector<float> meterRings;
    for (const HudStep &hud : steps) {
        SCOPED_TRACE(hud.step);
        // Test hook: the city's moment for the tip brought to this one.
        g_tutorial->setShown(hud.step, false, true);
        Step(60);
        View::TriggerTutorial(hud.step);
        ExpectRingRound(hud.step, hud.element(), hud.fromX, hud.toX);
        if (hud.fromX > 0.0f && TopView()->tutorialArrow)
            meterRings.push_back(TopView()->tutorialArrow->getWidth() * TopView()->tutorialArrow->pulseScale);
        if (std::string(hud.step) == "RENT_DUE_1") break;
        ASSERT_TRUE(AnswerTip(hud.step));
        Step(30);
    }
    ASSERT_EQ(meterRings.size(), 2u);
    EXPECT_NEAR(meterRings[0], meterRings[1], 1.0f) << "the energy meter's ring and the happiness meter's";
    // Round the column, 18 pixels wide, with room to see it.
    EXPECT_GE(std::min(meterRings[0], meterRings[1]), 30.0f);
}

// The sale's tip rings the sale's icon where it comes to rest in the alert
// bar, which it slides into after the tip is up.
TEST_P(TutorialRingsPlayTest, TheSaleStepRingsTheSaleIconAtRest) {
    ASSERT_TRUE(MapWithTipDue("SALE"));
    Step(30);
    EventHandler::TriggerEvents(new EEventAlert("EVENT_ALERT_ADDED", AlertRecord(kAlertSale, "25", "Bank", "")));
    ASSERT_TRUE(WaitForTip("SALE"));
    ASSERT_TRUE(g_alertBar && !g_alertBar->GetIcons().empty());
    GuiButton *icon = g_alertBar->GetIcons().front();
    ASSERT_TRUE(StepUntil([icon] { return !icon->isAnimating(); }, kScreenFrames));
    ExpectRingRound("SALE", icon);
}

// The hunger tip shows a copy of the hunger button over the button itself
// and the food picture inside its frame; no picture stands anywhere else.
TEST_P(TutorialRingsPlayTest, TheHungerTipShowsTheHungerButtonOverItAndItsPictureInside) {
    ASSERT_TRUE(MapWithTipDue(""));
    g_tutorial->setShown("EAT_ICON", false, true);
    Step(60);
    View::TriggerTutorial("EAT_ICON");
    ASSERT_TRUE(WaitForTip("EAT_ICON"));
    Step(30);
    GuiTutorialPopup *tip = TopView()->GetTutorialPopup();
    KUIElement *hunger = SidebarElement("BTN_HUNGER");
    ASSERT_TRUE(tip && hunger);
    KUIElement::updateAll();
    const RingBox frame = RingWindowBox(tip->frameContainer);
    const RingBox button = RingWindowBox(hunger);
    std::vector<GuiSprite *> pictures;
    AllShown<GuiSprite>(tip, pictures);
    int32_t copies = 0;
    for (GuiSprite *picture : pictures) {
        if (picture == tip || picture == tip->dimmer || picture == tip->guide || picture->getWidth() <= 1.0f) continue;
        const RingBox box = RingWindowBox(picture);
        const bool inFrame = box.left >= frame.left - 1 && box.right <= frame.right + 1 && box.top >= frame.top - 1 &&
                             box.bottom <= frame.bottom + 1;
        const bool onButton = box.left >= button.left - 1 && box.right <= button.right + 1 &&
                              box.top >= button.top - 1 && box.bottom <= button.bottom + 1;
        if (onButton) ++copies;
        EXPECT_TRUE(inFrame || onButton)
            << "a picture at (" << box.left << ", " << box.top << ")-(" << box.right << ", " << box.bottom
            << ") stands neither in the tip (" << frame.left << ", " << frame.top << ")-(" << frame.right << ", "
            << frame.bottom << ") nor on the hunger button (" << button.left << ", " << button.top << ")";
    }
    EXPECT_GT(copies, 0) << "no copy of the hunger button over it";
    ASSERT_NE(tip->stepPicture, nullptr) << "no picture in the hunger tip";
    const RingBox own = RingWindowBox(tip->stepPicture);
    EXPECT_TRUE(own.left >= frame.left && own.right <= frame.right && own.top >= frame.top &&
                own.bottom <= frame.bottom)
        << "the tip's picture stands out of its frame";
}

// The ring on the mall's workplace stands on the shop's front and leaves
// the shop's picture in its middle seen.
TEST_P(TutorialRingsPlayTest, TheMallStepRingsTheShopFrontBesideItsPicture) {
    ASSERT_TRUE(MapWithTipDue("GET_JOB_4", [] {
        // Test hook: the job board's application skipped.
        g_player->SetJob(g_database->GetDatum("JOB_CLERK"));
    }));
    ASSERT_TRUE(Visit("bldg_mall"));
    // Test hook: the tutorial's last challenge still to come, which the
    // map would raise at once.
    g_tutorial->setShown("CHALLENGE_COMPLETE_4", false, true);
    ASSERT_TRUE(WaitForTip("GET_JOB_4")) << Describe();
    auto *front = dynamic_cast<GuiButton *>(FindShown("BTN_STORE3"));
    ASSERT_NE(front, nullptr);
    ExpectRingRound("GET_JOB_4", front);
    KUIElement *picture = front->GetElement("ITEM_ICON");
    ASSERT_NE(picture, nullptr);
    int32_t x = 0, y = 0;
    ASSERT_TRUE(ArrowPoint(x, y));
    View *top = TopView();
    GuiSprite *ring = top->tutorialArrow;
    float unitX0 = 0, unitY0 = 0, unitX1 = 0, unitY1 = 0;
    top->localToWindow(0.0f, 0.0f, &unitX0, &unitY0);
    top->localToWindow(1.0f, 0.0f, &unitX1, &unitY1);
    const float half = ring->getWidth() * ring->pulseScale * (unitX1 - unitX0) / 2.0f;
    const RingBox icon = RingWindowBox(picture);
    EXPECT_GE(float(x) - half, icon.right) << "ring at (" << x << ", " << y << ") of radius " << half
                                           << " over the picture (" << icon.left << ", " << icon.top << ")-("
                                           << icon.right << ", " << icon.bottom << ")";
}

// The first challenge the self-help centre offers while the tutorial runs
// is the one the guide's ring points at on the pie; taken at once with
// Accept, the tips that follow (a job at the city hall) are the ones it asks
// for.
TEST_P(TutorialRingsPlayTest, TheFirstChallengeOfferedIsTheTutorialsOwn) {
    ASSERT_TRUE(StartOnTheMap("Ann", [] {
        g_tutorial->enabled = true;
        const std::set<std::string> due{"WELCOME_2", "WELCOME_3", "WELCOME_4", "WELCOME_5", "GET_JOB_1"};
        for (auto &[id, tip] : g_tutorial->tips)
            if (!due.count(id)) g_tutorial->setShown(id, true, true);
    }));
    ASSERT_TRUE(Visit("bldg_selfhelp"));
    ASSERT_TRUE(WaitForTip("WELCOME_2"));
    ASSERT_TRUE(StepUntil([] { return FindShown("BTN_ACCEPT_CHALLENGE") != nullptr; }, kScreenFrames)) << Describe();
    ASSERT_TRUE(ClickShown("BTN_ACCEPT_CHALLENGE"));
    Step(30);
    ASSERT_NE(g_orvantaManager->activeChallenge, nullptr);
    EXPECT_EQ(g_orvantaManager->activeChallenge->getID(), "CHALLENGE_STARTING_0");
    ASSERT_TRUE(WaitForScreen("ViewMap"));
    ASSERT_TRUE(AnswerTip("WELCOME_5", true));
    ExpectRingRound("GET_JOB_1", BuildingPicture("bldg_cityhall"));
}

INSTANTIATE_TEST_SUITE_P(Layouts, TutorialRingsPlayTest, ::testing::Values(false, true), smoke::LayoutName);

} // namespace
