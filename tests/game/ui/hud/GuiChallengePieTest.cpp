// GuiChallengePie: the template's children and the tooltip, the overlays of
// completed categories, the celebrated category, the strategy guide's mode,
// a template lacking its children, and the pie going mid-animation.
#include "game/ui/hud/GuiChallengePie.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/ui/hud/PieFixture.h"

namespace {

using namespace pietest;

class GuiChallengePieTest : public PieTest {
protected:
    // The categories whose overlay shows.
    std::vector<int32_t> Overlays() const {
        std::vector<int32_t> shown;
        for (int32_t category = 1; category <= GuiChallengePie::kCategoryCount; ++category)
            if (pie->GetElement(GuiChallengePie::OverlayName(category))->visible) shown.push_back(category);
        return shown;
    }
    // The categories with a covered button.
    std::vector<int32_t> Covered() const {
        std::vector<int32_t> covered;
        for (int32_t category = 1; category <= GuiChallengePie::kCategoryCount; ++category)
            for (int32_t step = 1; step <= 3; ++step)
                if (Button(category, step)->IsCovered()) {
                    covered.push_back(category);
                    break;
                }
        return covered;
    }
};

TEST_F(GuiChallengePieTest, BuildsTheTemplateAndHandsTheTooltipToTheParent) {
    MakePie();
    EXPECT_FLOAT_EQ(pie->getWidth(), 1.0f);
    EXPECT_FLOAT_EQ(pie->getHeight(), 1.0f);
    EXPECT_FALSE(pie->GetNoSliceOverlay());
    KUIElement *tip = pie->GetElement("TIP_CHALLENGE");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getParent(), screen);
    EXPECT_EQ(screen->children.tail, tip);
    for (int32_t category = 1; category <= GuiChallengePie::kCategoryCount; ++category) {
        EXPECT_EQ(pie->GetElement(GuiChallengePie::OverlayName(category))->getParent(), pie);
        EXPECT_EQ(Wedge(category)->GetQuest(), QuestOf(category));
        for (int32_t step = 1; step <= 3; ++step) {
            EXPECT_EQ(Button(category, step)->GetTip(), tip);
            EXPECT_EQ(Button(category, step)->GetChallenge(), &Get(category, step - 1));
        }
    }
    EXPECT_EQ(pie->GetElement("nothing"), nullptr);
}

TEST_F(GuiChallengePieTest, AButtonBeforeTheTooltipHasNone) {
    SetPieTemplate(ButtonXML("BTN_EARLY", "CHALLENGE_CRIME_2") + "<sprite><file>images/pie/opaque.png</file></sprite>");
    MakePie();
    auto *early = static_cast<GuiPieButton *>(pie->GetElement("BTN_EARLY"));
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early->GetTip(), nullptr);
    EXPECT_NE(Button(9, 3)->GetTip(), nullptr);
    // The unnamed child is built but not filed.
    EXPECT_EQ(pie->GetElement(""), nullptr);

    MakeAvailable(Get(9, 2));
    log->Take();
    early->setState(2);
    std::vector<Seen> seen = log->Take();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].name, "EVENT_TOOLTIP_SHOW");
    EXPECT_EQ(seen[0].tip, nullptr);
}

TEST_F(GuiChallengePieTest, OverlaysCoverTheCategoriesWhoseThreeChallengesAreComplete) {
    struct Case {
        const char *what;
        std::vector<int32_t> results;
        std::string attributes;
        std::vector<int32_t> overlays;
    };
    const int32_t first = Challenge::kFinishedFirst;
    const int32_t second = Challenge::kFinishedSecond;
    const int32_t running = Challenge::kRunning;
    const Case cases[] = {
        {"two of three", {first, first, running}, "", {}},
        {"the opponent won the last", {first, second, Challenge::kOpponentWon}, "", {}},
        {"all three, mixed results", {second, first, second}, "", {8}},
        {"no overlays", {first, first, first}, "noSliceOverlay=\"TRUE\"", {}},
        {"no overlays, lower case", {first, first, first}, "noSliceOverlay=\"true\"", {}},
        {"another value", {first, first, first}, "noSliceOverlay=\"yes\"", {8}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (int32_t step = 0; step < 3; ++step)
            MakeComplete(Get(8, step), c.results[step]);
        MakePie(c.attributes);
        EXPECT_EQ(Overlays(), c.overlays);
        EXPECT_EQ(Covered(), c.overlays);
        for (int32_t category : c.overlays)
            for (int32_t step = 1; step <= 3; ++step)
                EXPECT_EQ(Look(Button(category, step)), "complete");
        delete pie;
    }
}

TEST_F(GuiChallengePieTest, HidingTheOverlaysLeavesTheButtonsCovered) {
    for (int32_t step = 0; step < 3; ++step) {
        MakeComplete(Get(2, step));
        MakeComplete(Get(12, step), Challenge::kFinishedSecond);
        Get(12, step).finishedAnimationDone = true;
    }
    MakePie();
    EXPECT_EQ(Overlays(), (std::vector<int32_t>{2, 12}));
    EXPECT_EQ(Look(Button(12, 1)), "complete");
    pie->SetupWedges(true);
    EXPECT_TRUE(Overlays().empty());
    EXPECT_EQ(Covered(), (std::vector<int32_t>{2, 12}));
    Button(12, 1)->onUp();
    EXPECT_EQ(Look(Button(12, 1)), "complete");
    // Running it again does not uncover anything either.
    pie->SetupWedges(false);
    EXPECT_EQ(Overlays(), (std::vector<int32_t>{2, 12}));
    EXPECT_EQ(Covered(), (std::vector<int32_t>{2, 12}));
}

TEST_F(GuiChallengePieTest, SetupButtonsShowsTheCelebratedCategoryComplete) {
    for (int32_t step = 0; step < 3; ++step)
        MakeComplete(Get(8, step));
    MakeAvailable(Get(1, 0));
    MakePie();
    ASSERT_EQ(Overlays(), std::vector<int32_t>{8});

    // An id outside the table changes nothing.
    Challenge outsider(nullptr, "QUEST_X");
    outsider.id = "CHALLENGE_ELSEWHERE_1";
    pie->SetupButtons(&outsider);
    pie->SetupButtons(nullptr);
    EXPECT_EQ(Overlays(), std::vector<int32_t>{8});
    EXPECT_EQ(Covered(), std::vector<int32_t>{8});

    pie->SetupButtons(&Get(8, 1));
    EXPECT_TRUE(Overlays().empty());
    EXPECT_TRUE(Covered().empty());
    for (int32_t step = 1; step <= 3; ++step)
        EXPECT_EQ(Look(Button(8, step)), "complete");
    EXPECT_EQ(Look(Button(1, 1)), "background");
    EXPECT_EQ(Look(Button(7, 1)), "locked");

    // Whatever the buttons' own challenges are.
    SetPieTemplate("");
    std::string text = "<CHALLENGE_PIE><sprite name=\"cWedge_8\"><file>images/pie/opaque.png</file></sprite>";
    for (int32_t step = 1; step <= 3; ++step)
        text += ButtonXML(GuiChallengePie::ButtonName(8, step), "CHALLENGE_MEDICINE_0");
    SetTemplate("CHALLENGE_PIE", text + "</CHALLENGE_PIE>");
    delete pie;
    MakePie();
    pie->SetupButtons(&Get(8, 2));
    for (int32_t step = 1; step <= 3; ++step)
        EXPECT_EQ(Look(Button(8, step)), "complete");
    EXPECT_FALSE(pie->GetElement("cWedge_8")->visible);
}

TEST_F(GuiChallengePieTest, InTheGuideEveryClickRaisesTheGuideEventAndTheLookIsTheTrueState) {
    MakeComplete(Get(4, 0));
    Get(4, 1).locked = false;
    MakePie();
    EXPECT_EQ(Look(Button(4, 1)), "locked");
    Click(Button(4, 1));
    EXPECT_EQ(log->TakeNames(), std::vector<std::string>{"EVENT_PIE_BUTTON_CLICKED"});

    pie->UpdateButton();
    EXPECT_EQ(Look(Button(4, 1)), "complete");
    EXPECT_EQ(Look(Button(4, 2)), "background");
    EXPECT_EQ(Look(Button(4, 3)), "locked");
    for (int32_t category = 1; category <= GuiChallengePie::kCategoryCount; ++category) {
        EXPECT_TRUE(Wedge(category)->GetGuideMode());
        for (int32_t step = 1; step <= 3; ++step) {
            Click(Button(category, step));
            std::vector<Seen> seen = log->Take();
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0].name, "EVENT_SG_PIE_BUTTON_CLICKED");
            EXPECT_EQ(seen[0].challenge, &Get(category, step - 1));
        }
    }
    Click(Wedge(4));
    std::vector<Seen> seen = log->Take();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].name, "EVENT_SG_PIE_BUTTON_CLICKED");
    EXPECT_EQ(seen[0].challenge, &Get(4, 1));
}

TEST_F(GuiChallengePieTest, ATemplateWithoutItsChildrenOrNoTemplateNeverFails) {
    SetTemplate("CHALLENGE_PIE", "<CHALLENGE_PIE><sprite name=\"cWedge_3\"/><unknowntag name=\"X\"/>" +
                                     ButtonXML("BTN_3_2", "CHALLENGE_ATHLETICS_1") + "</CHALLENGE_PIE>");
    for (int32_t step = 0; step < 3; ++step)
        MakeComplete(Get(3, step));
    MakePie();
    EXPECT_TRUE(pie->GetElement("cWedge_3")->visible);
    EXPECT_TRUE(static_cast<GuiPieButton *>(pie->GetElement("BTN_3_2"))->IsCovered());
    EXPECT_EQ(static_cast<GuiPieButton *>(pie->GetElement("BTN_3_2"))->GetTip(), nullptr);
    pie->SetupButtons(&Get(3, 0));
    pie->UpdateButton();
    pie->SetupWedges(true);
    delete pie;

    GuiFactory::TemplateTable.erase("CHALLENGE_PIE");
    MakePie();
    EXPECT_EQ(pie->children.head, nullptr);
    pie->SetupWedges(false);
    pie->UpdateButton();

    // No manager at all: every challenge is missing.
    delete pie;
    SetPieTemplate("");
    OrvantaManager *manager = g_orvantaManager;
    g_orvantaManager = nullptr;
    MakePie();
    EXPECT_TRUE(Overlays().empty());
    EXPECT_EQ(Look(Button(1, 1)), "locked");
    g_orvantaManager = manager;
}

TEST_F(GuiChallengePieTest, DestroyingThePieMidAnimationStopsTheStarsAndTheTooltipGoesOnce) {
    MakeComplete(Get(5, 0));
    MakeComplete(Get(6, 0));
    MakePie();
    Raise("EVENT_DO_FINISHED_ANIMATION_PIE_BUTTON", Get(5, 0));
    // A second finish of the same button makes a second star.
    Raise("EVENT_DO_FINISHED_ANIMATION_PIE_BUTTON", Get(5, 0));
    Raise("EVENT_DO_FINISHED_ANIMATION_PIE_BUTTON", Get(6, 0));
    for (int frame = 0; frame < 10; ++frame)
        BasicAnimation::UpdateAnimations();
    ASSERT_GT(BasicAnimation::CountAnimations(), 0u);
    delete pie;
    pie = nullptr;
    for (int frame = 0; frame < 60; ++frame)
        BasicAnimation::UpdateAnimations();
    EXPECT_EQ(BasicAnimation::CountAnimations(), 0u);
    // The tooltip lives on under the screen and goes with it, once.
    ASSERT_NE(screen->children.head, nullptr);
    EXPECT_TRUE(screen->children.head->hasClassTag("GuiTip"));
    delete screen;
    screen = nullptr;
    Frame();
}

} // namespace
