// The guide's word on applying, played at the city hall in both layouts
// with people in the room: a job clicked on the board brings "A good
// choice. Click Apply", which stands clear of the board's frame, its rows
// and the chosen job's details column where that column comes to rest; a
// locked job clicked during the board's first tip says what it asks. And
// the board's marks explained where the pointer rests on a row.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/KUIElement.h"
#include "engine/ui/KUIText.h"
#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/Tutorial.h"
#include "game/ui/hud/GuiTutorialPopup.h"
#include "game/ui/panels/GuiInfoBoxJobs.h"
#include "game/ui/panels/GuiItemButton.h"
#include "game/ui/panels/InterfaceCityhall.h"
#include "game/ui/screens/View.h"
#include "game/framework/Database.h"
#include "game/ui/screens/city/ViewBuilding.h"
#include "game/ui/widgets/GuiScrollbox.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/widgets/GuiTipContent.h"
#include "tests/game/app/SmokeLessons.h"
#include "tests/game/app/TipBoxes.h"

namespace {

using tipboxes::BoxOf;
using tipboxes::WindowBox;

using JobBoardTipPlayTest = smoke::SmokeLessons;

// The chosen job's details (every shown line of words) and its apply button
// stand clear of the tip's drawn box.
void ExpectDetailsClearOf(InterfaceCityhall *board, KUIElement *apply, const WindowBox &drawn) {
    int32_t words = 0;
    std::function<void(KUIElement *)> check = [&](KUIElement *element) {
        for (KUIElement *child = element->children.head; child; child = KList<KUIElement>::nextOf(child)) {
            if (!child->visible) continue;
            auto *text = dynamic_cast<KUIText *>(child);
            if (text && text->getText() && *text->getText()) {
                WindowBox box = BoxOf(child);
                box.y1 = std::min(box.y1, box.y0 + text->getTextHeight());
                ++words;
                EXPECT_FALSE(drawn.Meets(box))
                    << "the tip " << drawn << " covers \"" << text->getText() << "\" at " << box;
            }
            check(child);
        }
    };
    check(board->detailsBox);
    EXPECT_GT(words, 3);
    EXPECT_FALSE(drawn.Meets(BoxOf(apply))) << "the tip covers the apply button";
}

TEST_P(JobBoardTipPlayTest, TheApplyTipLeavesTheBoardAndTheJobsDetailsInView) {
    ASSERT_TRUE(WindowIsTheLogicalScreen());
    ASSERT_TRUE(StartOnTheMap("Ann", [] {
        // Skips the guide's earlier steps; people in the rooms (they show
        // from the fourth place seen on), some of them at the city hall.
        for (const char *place : {"bldg_bank", "bldg_police", "bldg_hospital", "bldg_diner"})
            g_player->AddLocation(place);
        int32_t placed = 0;
        for (auto &[key, person] : g_npcs)
            if (person && placed < 3) {
                person->home = "bldg_cityhall";
                ++placed;
            }
        g_tutorial->enabled = true;
        for (auto &[id, tip] : g_tutorial->tips)
            if (id != "GET_JOB_2_AND_A_HALF" && id != "GET_JOB_3") g_tutorial->setShown(id, true, true);
    }));
    ASSERT_TRUE(OpenPanel("bldg_cityhall", "InterfaceCityhall"));
    auto *board = dynamic_cast<InterfaceCityhall *>(Panel());
    ASSERT_NE(board, nullptr);
    GuiItemButton *row = board->GetJobButton("JOB_DISHWASHER");
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(Click(row));
    ASSERT_TRUE(WaitForTip("GET_JOB_2_AND_A_HALF"));
    GuiTutorialPopup *tip = TopView()->GetTutorialPopup();
    ASSERT_TRUE(tip && tip->frameContainer);
    // Where the tip stands once the board and its details are at rest.
    ASSERT_TRUE(StepUntil([board] { return !board->isAnimating() && board->detailsBox && board->detailsBox->visible; },
                          kScreenFrames * 2));
    Step(60);
    KUIElement::updateAll();
    const WindowBox drawn = tipboxes::TipDrawnBox(tip);
    auto *screen = dynamic_cast<ViewBuilding *>(TopView());
    ASSERT_NE(screen, nullptr);
    KUIElement *frame = FindShown("SPR_PANEL", screen->interfacesContainer);
    ASSERT_NE(frame, nullptr);
    const WindowBox ground = BoxOf(frame);
    EXPECT_TRUE(!drawn.Meets(ground) || drawn.Inside(ground))
        << "the tip " << drawn << " stands across the board's frame " << ground;
    int32_t rows = 0;
    for (const auto &[id, button] : board->jobButtons) {
        if (!button || !button->visible) continue;
        // The part of the row the list shows.
        WindowBox box = BoxOf(button);
        if (board->scrollBox) {
            const WindowBox list = BoxOf(board->scrollBox);
            box = {std::max(box.x0, list.x0), std::max(box.y0, list.y0), std::min(box.x1, list.x1),
                   std::min(box.y1, list.y1)};
        }
        if (box.x0 >= box.x1 || box.y0 >= box.y1 || !box.Meets(ground)) continue;
        ++rows;
        EXPECT_FALSE(drawn.Meets(box)) << "the tip " << drawn << " covers the row of " << id << " at " << box;
    }
    EXPECT_GT(rows, 3);
    KUIElement *apply = FindShown("BTN_APPLY");
    ASSERT_NE(apply, nullptr);
    ExpectDetailsClearOf(board, apply, drawn);
}

// The board marks the current job and locks the jobs the player does not
// qualify for; the pointer resting on a row shows its tooltip, whose status
// line says what the mark means: "Your current job", or locked with what
// the job needs (the requirements crossed under the line). An open job's
// tooltip has no such line and its requirements take the line's place.
// Every line of the tooltip stands whole inside it, none on another.
TEST_P(JobBoardTipPlayTest, ARowsTooltipSaysWhatItsMarkMeans) {
    ASSERT_TRUE(WindowIsTheLogicalScreen());
    ASSERT_TRUE(StartOnTheMap("Ann", [] {
        // Test hook skipping the first job's routine: hired as a dishwasher.
        Player::TakeJob(g_database->GetDatum("JOB_DISHWASHER"), g_player);
    }));
    ASSERT_TRUE(OpenPanel("bldg_cityhall", "InterfaceCityhall"));
    auto *board = dynamic_cast<InterfaceCityhall *>(Panel());
    ASSERT_NE(board, nullptr);
    ASSERT_NE(board->scrollBox, nullptr);
    // A locked row and an open one that the list shows whole.
    const WindowBox list = BoxOf(board->scrollBox);
    std::string locked, open;
    for (const InterfaceCityhall::JobEntry &row : board->rows) {
        if (!row.button || !BoxOf(row.button).Inside(list)) continue;
        const std::string id = row.job->id;
        if (id == "JOB_DISHWASHER") continue;
        std::string &slot = g_player->QualifiesFor(id) ? open : locked;
        if (slot.empty()) slot = id;
    }
    ASSERT_FALSE(locked.empty());
    ASSERT_FALSE(open.empty());

    const struct {
        std::string id;
        std::string status;
    } cases[] = {{"JOB_DISHWASHER", "Your current job"},
                 {locked, "Locked: needs the requirements crossed below"},
                 {open, ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        const WindowBox row = BoxOf(board->GetJobButton(c.id));
        MoveTo(int32_t((row.x0 + row.x1) / 2), int32_t((row.y0 + row.y1) / 2));
        ASSERT_TRUE(StepUntil(
            [&c] {
                GuiTip *tip = GuiTip::s_shownTip;
                return tip && tip->GetText().bodyId == c.id && tip->effectiveAlpha >= 1.0f;
            },
            kScreenFrames));
        auto *tip = dynamic_cast<GuiTipJob *>(GuiTip::s_shownTip);
        ASSERT_NE(tip, nullptr);
        KUIElement::updateAll();
        auto *status = dynamic_cast<GuiText *>(tip->GetElement("TXT_STATUS"));
        ASSERT_NE(status, nullptr);
        EXPECT_EQ(status->visible, !c.status.empty());
        if (!c.status.empty()) {
            EXPECT_EQ(std::string(status->getText()), c.status);
        }
        // Each shown line's drawn words, whole in their box and the tooltip.
        const WindowBox frame = BoxOf(tip);
        std::vector<std::pair<std::string, WindowBox>> lines;
        std::function<void(KUIElement *)> gather = [&](KUIElement *element) {
            for (KUIElement *child = element->children.head; child; child = KList<KUIElement>::nextOf(child)) {
                if (!child->visible) continue;
                auto *text = dynamic_cast<KUIText *>(child);
                if (text && text->getText() && *text->getText()) {
                    EXPECT_LE(text->getTextHeight(), text->getHeight()) << "cut: " << text->getText();
                    WindowBox box = BoxOf(child);
                    box.y1 = box.y0 + text->getTextHeight();
                    EXPECT_TRUE(box.Inside(frame)) << text->getText() << " at " << box << " out of " << frame;
                    lines.emplace_back(text->getText(), box);
                }
                gather(child);
            }
        };
        gather(tip);
        EXPECT_GE(lines.size(), 4u);
        for (size_t i = 0; i < lines.size(); ++i)
            for (size_t j = i + 1; j < lines.size(); ++j)
                EXPECT_FALSE(lines[i].second.Meets(lines[j].second))
                    << "\"" << lines[i].first << "\" on \"" << lines[j].first << "\"";
        // Away from the rows, so that the next row's tooltip comes anew.
        MoveTo(int32_t(list.x0) - 40, int32_t(list.y0) - 40);
        ASSERT_TRUE(StepUntil([] { return GuiTip::s_shownTip == nullptr || !GuiTip::s_shownTip->visible; },
                              kScreenFrames));
    }
}

// While the board's first tip shows, a job the player does not qualify for
// answers its click as it does outside the tutorial: its details say what
// it asks, clear of the tip, and applying says why not.
TEST_P(JobBoardTipPlayTest, ALockedJobClickedDuringTheBoardsTipSaysWhatItAsks) {
    ASSERT_TRUE(WindowIsTheLogicalScreen());
    ASSERT_TRUE(StartOnTheMap("Ann", [] {
        g_tutorial->enabled = true;
        for (auto &[id, tip] : g_tutorial->tips)
            if (id != "GET_JOB_2" && id != "GET_JOB_2_AND_A_HALF" && id != "GET_JOB_3")
                g_tutorial->setShown(id, true, true);
    }));
    ASSERT_TRUE(OpenPanel("bldg_cityhall", "InterfaceCityhall"));
    ASSERT_TRUE(WaitForTip("GET_JOB_2"));
    auto *board = dynamic_cast<InterfaceCityhall *>(Panel());
    ASSERT_TRUE(board && board->scrollBox);
    // The first locked job the list shows whole.
    const WindowBox list = BoxOf(board->scrollBox);
    GuiItemButton *row = nullptr;
    std::string job;
    for (const auto &entry : board->rows) {
        if (!entry.button || !entry.button->visible || g_player->QualifiesFor(entry.job->id)) continue;
        if (BoxOf(entry.button).Inside(list)) {
            row = entry.button;
            job = entry.job->id;
            break;
        }
    }
    ASSERT_NE(row, nullptr) << "no locked job in view";
    ASSERT_TRUE(Click(row));
    ASSERT_TRUE(StepUntil([board] { return !board->isAnimating() && board->detailsBox && board->detailsBox->visible; },
                          kScreenFrames * 2))
        << "the click on " << job << " showed nothing";
    Step(60);
    KUIElement::updateAll();
    GuiTutorialPopup *tip = TopView()->GetTutorialPopup();
    ASSERT_TRUE(tip && tip->visible) << "the board's tip went";
    const WindowBox drawn = tipboxes::TipDrawnBox(tip);
    KUIElement *apply = FindShown("BTN_APPLY");
    ASSERT_NE(apply, nullptr);
    ExpectDetailsClearOf(board, apply, drawn);
    ASSERT_TRUE(Click(apply));
    ASSERT_TRUE(StepUntil([] { return Top() == "ViewPopup"; }, kScreenFrames)) << Describe();
    Step(20);
    EXPECT_TRUE(FindByText("needed", TopView())) << Describe();
    EXPECT_FALSE(TopView()->IsTutorialPopupShown()) << "a tip over the refusal";
    ASSERT_TRUE(AcceptPopup());
    EXPECT_NE(g_player->GetJobID(), job);
}

INSTANTIATE_TEST_SUITE_P(Layouts, JobBoardTipPlayTest, ::testing::Values(false, true), smoke::LayoutName);

} // namespace
