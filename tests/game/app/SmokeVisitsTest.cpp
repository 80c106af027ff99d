// The smoke walk's visits on their own, in both layouts: a first start on
// the staged data straight to the map (Ann, her avatar made, the tutorial
// off, every building open), then every building visited by input. What the
// walk saw is checked against the tables: the screen class of every
// building of the factory, every tab each visit offered, every panel. A
// building's tip makes way for the walk a click on it starts. A
// click on a building while the map announces newly opened ones walks there
// once they end.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/ui/screens/View.h"
#include "game/ui/screens/frontend/ViewNewProfile.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/BuildingManager.h"
#include "game/sim/city/CityWorld.h"
#include "game/sim/city/Tutorial.h"
#include "game/framework/EEvent.h"
#include "game/framework/EventHandler.h"
#include "game/ui/widgets/GuiTextbox.h"
#include "game/ui/screens/city/ViewMap.h"
#include "game/ui/hud/GuiAvatar.h"
#include "game/ui/hud/GuiBuilding.h"
#include "game/ui/hud/GuiMarker.h"
#include "game/framework/EEvents.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/screens/city/ViewBuilding.h"
#include "game/ui/screens/city/TabController.h"
#include "engine/platform/os/KWindowSystem.h"
#include "engine/platform/os/KWindowSystemTypes.h"
#include "tests/game/app/SmokeVisits.h"

namespace {

class SmokeVisitsTest : public smoke::SmokeVisits {
protected:
    // The first start straight to the map, as the map's own tests open it.
    ::testing::AssertionResult ToTheMap() { return StartOnTheMap("Ann"); }
    // Into the building and out by its Leave tab, back on the map a couple
    // of frames.
    ::testing::AssertionResult VisitAndLeave(const char *id) {
        if (auto in = Visit(id); !in) return in;
        if (auto out = ClickTab(TabController::kTabLeave); !out) return out;
        if (!StepUntil([] { return TopView() == g_viewMap; }, kScreenFrames))
            return ::testing::AssertionFailure() << "not back on the map: " << Describe();
        Step(2);
        return ::testing::AssertionSuccess();
    }
    // Whether `earlier` comes before `figure` among its parent's children,
    // so that the figure is drawn over it.
    static bool DrawnBefore(KUIElement *earlier, KUIElement *figure) {
        for (KUIElement *child = figure->getParent()->children.head; child && child != figure;
             child = KList<KUIElement>::nextOf(child))
            if (child == earlier) return true;
        return false;
    }
    // The pointer moved to a window point, as a player's hand moves it.
    void Hover(int32_t x, int32_t y) {
        setMouse(x, y);
        KWindowSystem::get()->postMessage(window->getWindowHandle(), WM_MOUSEMOVE, 0, kPackPoint(x, y));
    }

    // Frames a tooltip takes to come and to go, far more than its pause and
    // fade.
    static constexpr int32_t kTipFrames = 60;

    // Whether the shown tooltip has faded in whole.
    static bool TipShownWhole() {
        return GuiTip::s_shownTip && !GuiTip::s_shownTip->isAnimating() &&
               GuiTip::s_shownTip->effectiveAlpha >= 0.99f;
    }

    // The pointer rests on each shown button under the root that raises a
    // tooltip not yet drawn, as a player's hand rests there, until the tip
    // has faded in whole and a frame has drawn it; then it moves away.
    void RestOnNewTips(KUIElement *root) {
        std::vector<GuiButton *> buttons;
        smoke::AllShown<GuiButton>(root, buttons);
        View *top = TopView();
        for (GuiButton *button : buttons) {
            // A bound tooltip names itself; the sidebar's and the pie's
            // buttons raise their own events, which pick the tip.
            const EEvent *rollover = button->GetRolloverEvent();
            if (!rollover || TopView() != top) continue;
            const auto *tip = dynamic_cast<const EEventTip *>(rollover);
            const std::string kind = tip ? tip->text.titleId : rollover->GetName();
            if (tipsDrawn.count(kind)) continue;
            KUIElement::updateAll();
            if (!smoke::Reachable(button)) continue;
            float x = 0, y = 0;
            button->localToWindow(button->getWidth() / 2.0f, button->getHeight() / 2.0f, &x, &y);
            Hover(1, 1);
            StepUntil([] { return GuiTip::s_shownTip == nullptr; }, kTipFrames);
            Hover(int32_t(x), int32_t(y));
            tipsDrawn.insert(kind);
            if (!StepUntil(TipShownWhole, kTipFrames)) continue;
            // The walk draws one frame in ten.
            Step(10);
        }
        Hover(1, 1);
        StepUntil([] { return GuiTip::s_shownTip == nullptr; }, kTipFrames);
    }

    void PanelAtRest(ViewBuilding *screen) override { RestOnNewTips(screen); }

    // The tooltips the walk has rested on, by name or by the event that
    // raises them.
    std::set<std::string> tipsDrawn;
};

TEST_P(SmokeVisitsTest, EveryBuildingEveryTabEveryPanel) {
    ASSERT_TRUE(ToTheMap());
    const auto started = std::chrono::steady_clock::now();
    const int64_t framesBefore = framesRun;

    // The map's own tooltips: the sidebar's, the menu bar's, the pie's.
    RestOnNewTips(TopView());
    smoke::VisitsReport report;
    const ::testing::AssertionResult visited = VisitEveryBuilding(report);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("[ visits   ] %lld frames, %.1f s; days %d to %d, %d nights, %d chats, %zu buildings\n",
                static_cast<long long>(framesRun - framesBefore), seconds, report.firstDay, g_currentDay,
                report.nights, report.chats, report.visited.size());
    ASSERT_TRUE(visited);

    // The milestone screens the menu bar opens.
    ASSERT_TRUE(StepUntil([] { return TopView() == g_viewMap; }, 600)) << Describe();
    EXPECT_TRUE(OpenFriendsAndLeave());
    EXPECT_EQ(Walked().screens.count("ViewFriends"), 1u);

    // The visits alone never take a job and have energy for every
    // building: those panels come with the whole walk's work.
    CheckSeenAgainstTables(report, {"InterfaceWork", "InterfaceWorkShopChoice", "InterfaceSleep"});

    EXPECT_EQ(Failed(), std::vector<std::string>{});
    EXPECT_EQ(FileFaults(), std::vector<std::string>{});
}

// The pointer resting on a locked building of a new game shows the locked
// tip, which says what opens the building.
TEST_P(SmokeVisitsTest, ALockedBuildingsTipSaysItIsLocked) {
    ASSERT_TRUE(ToTheMap());
    ASSERT_TRUE(StepUntil([] { return TopView() == g_viewMap; }, 600)) << Describe();
    // Test hook, in place of the days before the stadium opens: the
    // walk's start has every building open, so one is locked again.
    g_buildingManager->setLockedOne("bldg_stadium", true);
    EventHandler::TriggerEvents(new EEvent("EVENT_BUILDING_UPDATE_LOCKS"));
    Step(5);
    GuiBuilding *locked = g_viewMap->GetBuilding("bldg_stadium");
    ASSERT_NE(locked, nullptr);
    ASSERT_TRUE(locked->IsLocked());
    KUIElement *picture = locked->GetElement("DISABLED");
    if (!picture) picture = locked;
    KUIElement::updateAll();
    float x = 0, y = 0;
    picture->localToWindow(picture->getWidth() / 2.0f, picture->getHeight() / 2.0f, &x, &y);
    Hover(1, 1);
    StepUntil([] { return GuiTip::s_shownTip == nullptr; }, kTipFrames);
    Hover(int32_t(x), int32_t(y));
    ASSERT_TRUE(StepUntil([] { return GuiTip::GetShownText().titleId == "TIP_BUILDING_LOCKED"; }, kTipFrames))
        << locked->GetBuildingID() << " shows " << GuiTip::GetShownText().titleId;
    EXPECT_TRUE(StepUntil(TipShownWhole, kTipFrames));
    Step(10);
    const std::vector<std::string> &values = GuiTip::GetShownText().values;
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values[3].rfind("Locked", 0), 0u) << values[3];
    EXPECT_EQ(Failed(), std::vector<std::string>{});
}

// Back on the map after a visit, the player's own figure stands at the
// door of the building, which stays selected: the pointer resting there
// shows the building's tip (with no walk to it: the player is there), which
// goes when the pointer moves away and comes again when it comes back; a
// click there opens the building.
TEST_P(SmokeVisitsTest, TheBuildingUnderThePlayersOwnFigureTakesThePointer) {
    ASSERT_TRUE(ToTheMap());
    smoke::VisitsReport report;
    ASSERT_TRUE(GoInto("bldg_travel", report));
    ASSERT_TRUE(LeaveToMap(report));
    ASSERT_TRUE(StepUntil([] { return TopView() == g_viewMap; }, 600)) << Describe();
    GuiBuilding *travel = g_viewMap->GetBuilding("bldg_travel");
    ASSERT_NE(travel, nullptr);
    KUIElement *picture = travel->GetElement("BUILDING");
    ASSERT_NE(picture, nullptr);
    float doorX = 0, doorY = 0;
    picture->localToWindow(picture->getWidth() / 2, picture->getHeight() - 6, &doorX, &doorY);
    KUIElement *figure = g_viewMap->playerMarker;
    ASSERT_NE(figure, nullptr);
    float figureX = 0, figureY = 0;
    figure->localToWindow(figure->getWidth() / 2, figure->getHeight() / 2, &figureX, &figureY);
    EXPECT_LT(std::abs(figureX - doorX), figure->getWidth() / 2) << "the figure is not at the door";
    EXPECT_LT(std::abs(figureY - doorY), figure->getHeight() / 2) << "the figure is not at the door";

    Hover(int32_t(doorX), int32_t(doorY));
    ASSERT_TRUE(StepUntil([] { return GuiTip::GetShownText().titleId == "TIP_BUILDING_NO_DISTANCE"; }, 60))
        << "shown: " << GuiTip::GetShownText().titleId;
    // It fades in whole and is drawn so.
    EXPECT_TRUE(StepUntil(TipShownWhole, kTipFrames));
    Step(10);
    // Away and back: the tip goes and comes again.
    Hover(int32_t(doorX), int32_t(doorY) + 80);
    EXPECT_TRUE(StepUntil([] { return GuiTip::GetShownText().titleId.empty(); }, 60))
        << "shown: " << GuiTip::GetShownText().titleId;
    Hover(int32_t(doorX), int32_t(doorY));
    EXPECT_TRUE(StepUntil([] { return GuiTip::GetShownText().titleId == "TIP_BUILDING_NO_DISTANCE"; }, 60))
        << "shown: " << GuiTip::GetShownText().titleId;

    bool entered = false;
    ASSERT_TRUE(Enter("bldg_travel", report, entered));
    EXPECT_TRUE(entered) << Describe();
    EXPECT_EQ(Failed(), std::vector<std::string>{});
}

// The pointer resting on a building shows its tip beside it, over the road
// the walk there takes: a click on the building hides the tip, so that the
// player's figure walks in view, never under it.
TEST_P(SmokeVisitsTest, AClickedBuildingsTipMakesWayForThePlayersWalk) {
    ASSERT_TRUE(ToTheMap());
    ASSERT_TRUE(StepUntil([] { return TopView() == g_viewMap; }, 600)) << Describe();
    GuiBuilding *mall = g_viewMap->GetBuilding("bldg_mall");
    ASSERT_NE(mall, nullptr);
    KUIElement *picture = mall->GetElement("BUILDING");
    ASSERT_NE(picture, nullptr);
    KUIElement::updateAll();
    float doorX = 0, doorY = 0;
    picture->localToWindow(picture->getWidth() / 2, picture->getHeight() - 6, &doorX, &doorY);
    Hover(int32_t(doorX), int32_t(doorY));
    ASSERT_TRUE(StepUntil([] { return GuiTip::GetShownText().titleId == "TIP_BUILDING"; }, kTipFrames))
        << "shown: " << GuiTip::GetShownText().titleId;
    ASSERT_TRUE(StepUntil(TipShownWhole, kTipFrames));

    ASSERT_TRUE(ClickDoor(mall));
    EXPECT_TRUE(StepUntil([] { return GuiTip::s_shownTip == nullptr; }, kTipFrames)) << "the tip stays";
    KUIElement *figure = g_viewMap->playerMarker;
    ASSERT_NE(figure, nullptr);
    std::string covered;
    const bool arrived = StepUntil(
        [&covered, figure] {
            if (TopView() && TopView()->hasClassTag("ViewBuilding")) return true;
            GuiTip *tip = GuiTip::s_shownTip;
            if (tip && covered.empty() && tip->visible && tip->effectiveAlpha > 0.0f) {
                KUIElement::updateAll();
                const drawcheck::Box head = drawcheck::ElementBox(figure), over = drawcheck::ElementBox(tip);
                if (head.x0 < over.x1 && over.x0 < head.x1 && head.y0 < over.y1 && over.y0 < head.y1)
                    covered = head.Text() + " under the tip at " + over.Text();
            }
            return false;
        },
        900);
    EXPECT_TRUE(arrived) << Describe();
    EXPECT_EQ(covered, "") << "the walking figure passed under a tip";
    EXPECT_EQ(Failed(), std::vector<std::string>{});
}

// Back on the map after a visit the player stands at the building's door,
// in front of it: neither the building's picture nor the protesters before
// city hall hide the figure. One building of each row of the map.
TEST_P(SmokeVisitsTest, BackOnTheMapTheFigureStandsInFrontOfTheBuildingItLeft) {
    ASSERT_TRUE(ToTheMap());
    for (const char *id : {"bldg_cityhall", "bldg_mall", "bldg_fairgrounds", "bldg_house"}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(VisitAndLeave(id));
        GuiMarker *figure = g_viewMap->playerMarker;
        GuiBuilding *building = MapBuilding(id);
        ASSERT_TRUE(figure && building);
        ASSERT_EQ(figure->getParent(), building->getParent());
        KUIElement::updateAll();
        ASSERT_TRUE(drawcheck::ElementBox(figure->GetHead()).Meets(drawcheck::ElementBox(building->GetElement("BUILDING"))))
            << "the figure is not at the door";
        // Drawn later, so in front: the building comes first among the map's
        // children.
        EXPECT_TRUE(DrawnBefore(building, figure)) << "the figure is drawn behind " << id;
        // Nor do the protesters before city hall, on the days they come,
        // stand over the figure at its door.
        KUIElement *protesters = g_viewMap->GetElement("A_PROTESTS");
        ASSERT_NE(protesters, nullptr);
        EXPECT_FALSE(drawcheck::ElementBox(protesters).Meets(drawcheck::ElementBox(figure->GetHead())))
            << "the protesters at " << drawcheck::ElementBox(protesters).Text() << " over the figure at "
            << drawcheck::ElementBox(figure->GetHead()).Text();
    }
}

// The steps before the diner and the curb before the hospital lie across
// the figure standing at the door: it is drawn after them, whole.
TEST_P(SmokeVisitsTest, BackOnTheMapTheFigureStandsInFrontOfTheStripBeforeTheDoor) {
    ASSERT_TRUE(ToTheMap());
    const std::pair<const char *, const char *> strips[] = {{"bldg_diner", "fore_diner"},
                                                            {"bldg_hospital", "hospital_curb"}};
    for (const auto &[id, stripName] : strips) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(VisitAndLeave(id));
        GuiMarker *figure = g_viewMap->playerMarker;
        KUIElement *strip = g_viewMap->GetElement(stripName);
        ASSERT_TRUE(figure && strip);
        ASSERT_EQ(figure->getParent(), strip->getParent());
        KUIElement::updateAll();
        ASSERT_TRUE(drawcheck::ElementBox(figure).Meets(drawcheck::ElementBox(strip)))
            << "the figure at " << drawcheck::ElementBox(figure).Text() << " is off the strip at "
            << drawcheck::ElementBox(strip).Text();
        EXPECT_TRUE(DrawnBefore(strip, figure)) << stripName << " is drawn over the figure";
    }
}

// Back on the map from a visit during which buildings opened, the map
// announces them one by one and takes no input meanwhile: a click on a
// building then is held, and walks there once the announcements end.
TEST_P(SmokeVisitsTest, AClickDuringTheUnlockAnnouncementsWalksOnceTheyEnd) {
    ASSERT_TRUE(ToTheMap());
    ASSERT_TRUE(StepUntil([] { return TopView() == g_viewMap; }, 600)) << Describe();
    // Test hook, in place of the days before the bank and the gym open:
    // the walk's start has every building open, so two are locked again.
    g_buildingManager->setLockedOne("bldg_bank", true);
    g_buildingManager->setLockedOne("bldg_gym", true);
    EventHandler::TriggerEvents(new EEvent("EVENT_BUILDING_UPDATE_LOCKS"));
    Step(5);
    smoke::VisitsReport report;
    ASSERT_TRUE(GoInto("bldg_travel", report));
    // Test hook, in place of the challenge whose completion opens them.
    g_buildingManager->unlock("bldg_bank");
    g_buildingManager->unlock("bldg_gym");
    ASSERT_TRUE(LeaveToMap(report));
    ASSERT_TRUE(StepUntil([] { return TopView() == g_viewMap && g_viewMap->unlockPending; }, 600)) << Describe();

    ASSERT_TRUE(ClickDoor(MapBuilding("bldg_diner")));
    ASSERT_TRUE(g_viewMap->unlockPending) << "the announcements ended before the click";
    EXPECT_TRUE(StepUntil([] { return !g_viewMap->unlockPending; }, 600));
    EXPECT_FALSE(MapBuilding("bldg_gym")->IsLocked());
    ASSERT_TRUE(StepUntil([] { return TopView() && TopView()->hasClassTag("ViewBuilding"); }, 900))
        << "the click was lost: " << Describe();
    EXPECT_EQ(g_player->GetCurrentBuildingID(), "bldg_diner");
    EXPECT_EQ(Failed(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Layouts, SmokeVisitsTest, ::testing::Values(false, true), smoke::LayoutName);

} // namespace
