// The milestone screens on the staged data, headless, in both layouts, driven
// through input: a friend from the map's menu bar, dated, married (the
// wedding screen) and a child asked for (the new-baby screen). The setup
// alone is direct: a new player straight on the map, one person made a
// friend, a ring and the wedding clothes given, and the mornings that the
// marriage and the child wait for counted on the player. Then the trophy
// case, with the trophies the family brought.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/widgets/GuiSprite.h"
#include "game/framework/Database.h"
#include "game/framework/EEvent.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/BuildingManager.h"
#include "game/sim/city/TrophyManager.h"
#include "game/sim/city/Tutorial.h"
#include "game/ui/screens/View.h"
#include "game/ui/screens/city/ViewMap.h"
#include "game/ui/screens/milestones/ViewFriends.h"
#include "game/ui/screens/milestones/ViewNewBaby.h"
#include "game/ui/screens/milestones/ViewTrophies.h"
#include "game/ui/panels/GuiLockedTrophy.h"
#include "game/framework/Datum.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/GuiText.h"
#include "tests/game/app/SmokeDays.h"
#include "tests/game/app/SmokeWalk.h"

namespace {


class SmokeMilestonesTest : public smoke::SmokeWalk {
protected:
    ::testing::AssertionResult ToTheMap() { return StartOnTheMap("Ann"); }

    // The menu bar's friends button, then the friends screen on top.
    ::testing::AssertionResult OpenFriends() {
        if (auto clicked = ClickShown("BTN_FRIENDS"); !clicked) return clicked;
        if (!StepUntilTop("ViewFriends", kScreenFrames))
            return ::testing::AssertionFailure() << "the friends button opened " << Describe();
        return ::testing::AssertionSuccess();
    }

    static std::string ShownText(const char *name) {
        auto *text = dynamic_cast<GuiText *>(Find(name));
        return text && text->getText() ? text->getText() : "";
    }
};

TEST_P(SmokeMilestonesTest, AFriendDatedMarriedAndABaby) {
    ASSERT_TRUE(ToTheMap());
    NPC *ada = NPC::FindByID("npc_ada");
    ASSERT_NE(ada, nullptr);
    ada->AdjustRelationship(400);
    ASSERT_TRUE(ada->CanPhone());
    // As a chat that makes a friend announces it: the menu bar's button opens.
    EventHandler::TriggerEvents(new EEventCharacterDetails("EVENT_MADE_NEW_FRIEND", g_player, "", 0));
    Step(2);
    DressForTheWedding();

    // The friend is listed and selected; a date is offered, marriage not yet.
    ASSERT_TRUE(OpenFriends());
    auto *friends = static_cast<ViewFriends *>(TopView());
    ASSERT_NE(friends->friendGrid, nullptr);
    EXPECT_EQ(friends->friendGrid->GetNumItems(), 1);
    EXPECT_EQ(ShownText("TXT_FRIEND_NAME"), ada->GetName());
    EXPECT_EQ(FindShown("BTN_MARRY"), nullptr);
    ASSERT_TRUE(ClickShown("BTN_DATE"));
    Step(2);
    EXPECT_EQ(g_player->partner, ada);
    EXPECT_EQ(FindShown("BTN_DATE"), nullptr) << "the partner is not dated again";
    EXPECT_EQ(FindShown("BTN_CHILD"), nullptr) << "no child before the wedding";
    EXPECT_EQ(g_player->CanHaveChild(), Player::Gate::NotMarried);

    // Proposing on the day of the first date is too soon.
    ASSERT_TRUE(ClickShown("BTN_MARRY"));
    Step(2);
    EXPECT_TRUE(TopView()->isPopup) << Describe();
    EXPECT_EQ(AcceptPopups(), 1);
    EXPECT_FALSE(g_player->married);

    // Three mornings later, dressed for it: the wedding screen and the
    // chapel's trophy.
    g_player->daysSinceDating = 3;
    ASSERT_TRUE(StepUntilTop("ViewFriends", kScreenFrames)) << Describe();
    ASSERT_TRUE(ClickShown("BTN_MARRY"));
    ASSERT_TRUE(StepUntilTop("ViewWedding", kScreenFrames)) << Describe();
    EXPECT_TRUE(g_player->married);
    EXPECT_NE(ShownText("TXT_BODY").find(ada->GetName()), std::string::npos) << ShownText("TXT_BODY");
    ASSERT_NE(g_trophyManager, nullptr);
    EXPECT_TRUE(g_trophyManager->hasTrophy("TROPHY_TO_THE_CHAPEL"));
    ASSERT_TRUE(ClickNamed("BTN_CONTINUE"));
    ASSERT_TRUE(StepUntilTop("ViewFriends", kScreenFrames)) << Describe();

    EXPECT_EQ(FindShown("BTN_CHILD"), nullptr) << "the spouse is not ready for a child yet";
    EXPECT_NE(g_player->CanHaveChild(), Player::Gate::Open) << "the screen and the simulation agree";
    EXPECT_EQ(FindShown("BTN_MARRY"), nullptr) << "married once";
    AcceptPopups();
    ASSERT_TRUE(ClickNamed("BTN_CONTINUE"));
    ASSERT_TRUE(StepUntil([] { return TopView() == g_viewMap; }, kScreenFrames)) << Describe();

    // Three mornings after the wedding, in a condo and closer still: the
    // child asked for, the new-baby screen, and the daycare opens.
    ada->AdjustRelationship(200);
    g_player->home = "bldg_condo";
    g_player->daysSinceMarriage = 3;
    g_player->daysSinceLastBirth = 3;
    AcceptPopups();
    ASSERT_TRUE(OpenFriends());
    EXPECT_EQ(g_player->CanHaveChild(), Player::Gate::Open);
    ASSERT_TRUE(ClickShown("BTN_CHILD"));
    ASSERT_TRUE(StepUntilTop("ViewNewBaby", kScreenFrames)) << Describe();
    ASSERT_EQ(g_player->GetKidCount(), 1);
    const bool boy = static_cast<ViewNewBaby *>(TopView())->boy;
    EXPECT_EQ(boy, g_player->kids.back().male);
    EXPECT_NE(ShownText("TXT_BODY").find(boy ? "boy" : "girl"), std::string::npos) << ShownText("TXT_BODY");
    EXPECT_FALSE(g_buildingManager->isLocked("bldg_daycare"));
    ASSERT_TRUE(ClickNamed("BTN_CONTINUE"));
    ASSERT_TRUE(StepUntilTop("ViewFriends", kScreenFrames)) << Describe();
    AcceptPopups();
    ASSERT_TRUE(ClickNamed("BTN_CONTINUE"));
    EXPECT_TRUE(StepUntil([] { return TopView() == g_viewMap; }, kScreenFrames)) << Describe();

    // The trophy case from the menu bar: every trophy, the won ones as
    // cards, the others as silhouettes; a click shows a trophy's details.
    ASSERT_TRUE(ClickShown("BTN_TROPHIES"));
    ASSERT_TRUE(StepUntilTop("ViewTrophies", kScreenFrames)) << Describe();
    auto *trophyCase = static_cast<ViewTrophies *>(TopView());
    ASSERT_NE(trophyCase->grid, nullptr);
    ASSERT_NE(g_database, nullptr);
    EXPECT_EQ(trophyCase->grid->GetNumItems(),
              static_cast<int32_t>(g_database->recordsByType[DATUM_TYPE_TROPHY].size()));
    int32_t cards = 0;
    int32_t silhouettes = 0;
    KUIElement *chapel = nullptr;
    for (KUIElement *item : trophyCase->grid->GetItems()) {
        const std::string id = trophyCase->trophyOf[item];
        const bool won = g_trophyManager->hasTrophy(id);
        EXPECT_EQ(item->hasClassTag("GuiItemButton"), won) << id;
        if (auto *locked = dynamic_cast<GuiLockedTrophy *>(item)) {
            ++silhouettes;
            ASSERT_NE(locked->icon, nullptr) << id;
            EXPECT_FALSE(won) << id;
            // The silhouette stays on its own plaque, off its neighbours.
            KUIElement *plaque = locked->GetElement("plaque");
            ASSERT_NE(plaque, nullptr) << id;
            KUIElement::updateAll();
            float ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0, px0 = 0, py0 = 0, px1 = 0, py1 = 0;
            locked->icon->localToWindow(0, 0, &ix0, &iy0);
            locked->icon->localToWindow(locked->icon->getWidth(), locked->icon->getHeight(), &ix1, &iy1);
            plaque->localToWindow(0, 0, &px0, &py0);
            plaque->localToWindow(plaque->getWidth(), plaque->getHeight(), &px1, &py1);
            EXPECT_TRUE(ix0 >= px0 && iy0 >= py0 && ix1 <= px1 && iy1 <= py1)
                << id << ": silhouette " << ix0 << "," << iy0 << "-" << ix1 << "," << iy1 << " on plaque " << px0
                << "," << py0 << "-" << px1 << "," << py1;
        } else {
            ++cards;
        }
        if (id == "TROPHY_TO_THE_CHAPEL") chapel = item;
        // The name, on as many lines as it takes, stays in its box, above
        // the progress line ("Unquestionably Awesome" takes two).
        auto *card = dynamic_cast<GuiButton *>(item);
        ASSERT_NE(card, nullptr) << id;
        auto *name = dynamic_cast<GuiText *>(card->GetElement("TXT_NAME"));
        KUIElement *progress = card->GetElement("TXT_PROGRESS");
        ASSERT_TRUE(name && progress) << id;
        EXPECT_LE(name->getTextHeight(), name->getHeight()) << id;
        EXPECT_LE(name->getY() + name->getHeight(), progress->getY()) << id;
    }
    EXPECT_EQ(cards, g_trophyManager->getNumTrophiesWon());
    EXPECT_GT(silhouettes, 0);
    // The pointer resting on a trophy not won yet shows how it is won.
    KUIElement *locked = nullptr;
    for (KUIElement *item : trophyCase->grid->GetItems())
        if (!locked && dynamic_cast<GuiLockedTrophy *>(item) && smokedays::ShownInTree(item)) locked = item;
    ASSERT_NE(locked, nullptr);
    const std::string lockedId = trophyCase->trophyOf[locked];
    float overX = 0, overY = 0;
    KUIElement::updateAll();
    locked->localToWindow(locked->getWidth() / 2.0f, locked->getHeight() / 2.0f, &overX, &overY);
    MoveTo(static_cast<int32_t>(overX), static_cast<int32_t>(overY));
    // Long enough for a drawn frame: the walk draws one in ten.
    Step(10);
    EXPECT_EQ(trophyCase->detailsShown, lockedId);
    Datum *lockedRecord = g_database->GetDatum(lockedId);
    ASSERT_NE(lockedRecord, nullptr);
    EXPECT_NE(ShownText("TXT_DETAILS_BODY").find(lockedRecord->GetDescription()), std::string::npos)
        << ShownText("TXT_DETAILS_BODY");
    ASSERT_NE(chapel, nullptr);
    ASSERT_TRUE(Click(chapel));
    Step(2);
    EXPECT_EQ(trophyCase->detailsShown, "TROPHY_TO_THE_CHAPEL");
    EXPECT_EQ(ShownText("TXT_DETAILS_NAME"), "To The Chapel");
    ASSERT_TRUE(ClickNamed("BTN_CONTINUE"));
    EXPECT_TRUE(StepUntil([] { return TopView() == g_viewMap; }, kScreenFrames)) << Describe();

    for (const char *screen : {"ViewFriends", "ViewWedding", "ViewNewBaby", "ViewTrophies"})
        EXPECT_EQ(Walked().screens.count(screen), 1u) << screen;
    EXPECT_EQ(Failed(), std::vector<std::string>{});
    EXPECT_EQ(FileFaults(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Layouts, SmokeMilestonesTest, ::testing::Values(false, true), smoke::LayoutName);

} // namespace
