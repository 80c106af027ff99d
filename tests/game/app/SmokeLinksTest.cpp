// The links between the shipped data's buttons and the code that answers
// them, on the staged data, headless, in both layouts, each followed through
// input: the elected popup's OK sends the player to city hall to choose the
// edicts, and the leave tab then takes the mayor back to the map; the
// low-frame-rate offer's two answers, and the thank-you page reached from
// the credits and left with its own button. The setup alone is
// direct: the player made the districts' favourite and the mayor's office
// stepped to the election day, and the frame-rate display's report of a
// slow machine.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/framework/Settings.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvent.h"
#include "game/framework/EventHandler.h"
#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/CityWorld.h"
#include "game/sim/city/MayorManager.h"
#include "game/ui/panels/Interface.h"
#include "game/ui/screens/View.h"
#include "game/ui/screens/city/TabController.h"
#include "game/ui/screens/city/ViewBuilding.h"
#include "game/ui/screens/city/ViewMap.h"
#include "game/ui/screens/frontend/ViewCredits.h"
#include "game/ui/screens/popups/ViewPopup.h"
#include "game/ui/widgets/GuiTabBar.h"
#include "game/ui/widgets/GuiText.h"
#include "tests/game/app/DrawCheck.h"
#include "tests/game/app/SmokeWalk.h"

namespace {

// Counts the events raised under one name while it lives.
class LinksEventCount {
public:
    explicit LinksEventCount(const char *name) { EventHandler::appendMemberCallback(name, this, &LinksEventCount::Note); }
    ~LinksEventCount() { EventHandler::RemoveEventsRelatedTo(this); }
    LinksEventCount(const LinksEventCount &) = delete;
    LinksEventCount &operator=(const LinksEventCount &) = delete;
    void Note(EEvent *) { ++count; }
    int count = 0;
};

class SmokeLinksTest : public smoke::SmokeWalk {
protected:
    // The player's settings with the effects on, as a first run's are (this
    // run starts without the program's start-up, which reads them); the
    // program's state owns them.
    static void OwnSettingsWithEffects() {
        if (!Settings::current) Settings::current = new Settings(nullptr);
        Settings::current->effects = true;
    }

    // On the map with the effects on, a slow report raises the offer.
    ::testing::AssertionResult OpenTheSlowDrawingOffer() {
        if (::testing::AssertionResult onMap = StartOnTheMap("Ann"); !onMap) return onMap;
        OwnSettingsWithEffects();
        EventHandler::TriggerEvents(new EEvent("EVENT_LOW_FPS"));
        return PopupOnTop("CHOICE_FPS", kScreenFrames);
    }

    // The popup of that style on top, opened and still.
    ::testing::AssertionResult PopupOnTop(const std::string &style, int32_t maxFrames) {
        if (!StepUntil(
                [&] {
                    auto *popup = dynamic_cast<ViewPopup *>(TopView());
                    return popup && popup->style == style;
                },
                maxFrames))
            return ::testing::AssertionFailure() << "no " << style << " popup; " << Describe();
        Step(10);
        return ::testing::AssertionSuccess();
    }

    // Steps past the screens that come before the popup of that style: a
    // newspaper is read and continued.
    ::testing::AssertionResult ReadNewsUntilPopup(const std::string &style, int32_t maxFrames) {
        for (int32_t frame = 0; frame < maxFrames; ++frame) {
            auto *popup = dynamic_cast<ViewPopup *>(TopView());
            if (popup && popup->style == style) return PopupOnTop(style, kScreenFrames);
            if (Top() == "ViewNewspaper" && FindShown("BTN_CONTINUE")) {
                Step(20);
                if (auto clicked = ClickShown("BTN_CONTINUE"); !clicked) return clicked;
            }
            Step();
        }
        return ::testing::AssertionFailure() << "no " << style << " popup; " << Describe();
    }
};

TEST_P(SmokeLinksTest, ElectedThePlayerWalksToCityHallAndChoosesAnEdict) {
    ASSERT_TRUE(StartOnTheMap("Ann"));
    ASSERT_NE(g_mayorManager, nullptr);
    ASSERT_NE(g_database, nullptr);
    // Test hook: a friend made in the week before the election, whom the
    // campaign tab needs.
    NPC *friendOfAnn = NPC::FindByID("npc_ada");
    ASSERT_NE(friendOfAnn, nullptr);
    friendOfAnn->AdjustRelationship(400);
    g_player->AddFriend(friendOfAnn);
    for (Datum *building : g_database->recordsByType[DATUM_TYPE_BUILDING])
        g_mayorManager->getDistrictPopularity(building->id)["PLAYER"] = 1000000;
    LinksEventCount mayor("EVENT_MAYOR");
    // The morning of the first election day, for the mayor's office alone.
    g_currentDay = 8;
    g_mayorManager->advanceDay();
    ASSERT_TRUE(g_mayorManager->isPlayerMayor());

    ASSERT_TRUE(ReadNewsUntilPopup("JUST_ELECTED", 600));
    ASSERT_TRUE(ClickShown("BTN_OK"));
    Step(2);
    EXPECT_TRUE(g_player->settingEdicts);
    ASSERT_TRUE(StepUntilTop("ViewBuildingCityhall", 3000)) << Describe();
    Step(kScreenFrames);
    ASSERT_TRUE(ClickShown("BTN_EDICT0"));
    Step(5);
    EXPECT_FALSE(g_player->settingEdicts);
    EXPECT_EQ(mayor.count, 1);
    ASSERT_FALSE(g_mayorManager->availEdicts.empty());
    EXPECT_EQ(g_mayorManager->getCurrentEdictID(), g_mayorManager->availEdicts.front());

    // The choice made, the tab row is back: after the first election a
    // player with friends may campaign from any building, and the campaign
    // tab tells the days to the next election and the district.
    auto *cityhall = dynamic_cast<ViewBuilding *>(TopView());
    ASSERT_NE(cityhall, nullptr) << Describe();
    ASSERT_TRUE(StepUntil([&] { return cityhall->IsTabRowVisible(); }, kScreenFrames)) << Describe();
    ASSERT_TRUE(ClickTab(TabController::kTabCampaign));
    ASSERT_TRUE(StepUntil(
        [&] {
            return cityhall->currentPanel && smoke::PanelClass(cityhall->currentPanel) == "InterfaceMayor" &&
                   !cityhall->currentPanel->isAnimating();
        },
        kScreenFrames))
        << Describe();
    Step(10);
    for (const char *line : {"TXT_DAYS_REMAINING", "TXT_DISTRICT"}) {
        auto *text = dynamic_cast<GuiText *>(FindShown(line));
        ASSERT_NE(text, nullptr) << line;
        EXPECT_EQ(text->GetStringID(), line == std::string("TXT_DISTRICT") ? "POLITICS_DISTRICT_NAME"
                                                                          : "POLITICS_DAYS_REMAINING");
        EXPECT_EQ(std::string(text->getText() ? text->getText() : "").find('{'), std::string::npos) << line;
    }
    // The leave tab takes the mayor to the map.
    GuiTab *leave = nullptr;
    ASSERT_TRUE(StepUntil(
        [&] {
            leave = cityhall->tabRow && cityhall->tabRow->tabBar
                        ? cityhall->tabRow->tabBar->FindTab(TabController::kTabLeave)
                        : nullptr;
            return leave && cityhall->IsTabRowVisible();
        },
        kScreenFrames))
        << Describe();
    ASSERT_TRUE(Click(leave));
    EXPECT_TRUE(StepUntil([] { return TopView() == g_viewMap; }, kScreenFrames)) << Describe();
    EXPECT_EQ(Failed(), std::vector<std::string>{});
}

TEST_P(SmokeLinksTest, TheSlowDrawingOfferIsAnsweredByItsButtons) {
    // "No": the offer closes and does not come back at the next slow report.
    ASSERT_TRUE(OpenTheSlowDrawingOffer());
    ASSERT_TRUE(ClickShown("BTN_NO"));
    EXPECT_TRUE(StepUntil([] { return TopView() == g_viewMap; }, kScreenFrames)) << Describe();
    EventHandler::TriggerEvents(new EEvent("EVENT_LOW_FPS"));
    Step(kScreenFrames);
    EXPECT_EQ(TopView(), g_viewMap) << Describe();
    EXPECT_TRUE(Settings::current->effects);
    EXPECT_TRUE(g_viewMap->lowFpsAnswered);
}

TEST_P(SmokeLinksTest, YesToTheSlowDrawingOfferTurnsTheEffectsOff) {
    ASSERT_TRUE(OpenTheSlowDrawingOffer());
    ASSERT_TRUE(ClickShown("BTN_YES"));
    EXPECT_TRUE(StepUntil([] { return TopView() == g_viewMap; }, kScreenFrames)) << Describe();
    EXPECT_FALSE(Settings::current->effects);
    EXPECT_FALSE(g_viewMap->lowFpsDetected);
}

// Every page of the credits keeps its names, and the buttons at its foot,
// on the panel they stand on: the narrow screen shows the panel 200 pixels
// in from each side, where rows of wide columns and buttons anchored to the
// screen's edges ran over its frame.
TEST_P(SmokeLinksTest, TheCreditsStandOnTheirPanelOnEveryPage) {
    ASSERT_TRUE(StartAsNewPlayer("Ann", 2000));
    ASSERT_TRUE(ClickNamed("BTN_CREDITS"));
    ASSERT_TRUE(StepUntilTop("ViewCredits", kScreenFrames)) << Describe();
    Step(20);
    auto *credits = dynamic_cast<ViewCredits *>(TopView());
    ASSERT_NE(credits, nullptr);
    const drawcheck::Box panel = drawcheck::ElementBox(FindShown("CREDITS_PANEL", credits));
    for (const char *button : {"BTN_BETA_DONE", "BTN_CLOSE", "BTN_PAGE_LAST", "BTN_PAGE_NEXT"}) {
        KUIElement *shown = FindShown(button, credits);
        ASSERT_NE(shown, nullptr) << button;
        const drawcheck::Box box = drawcheck::ElementBox(shown);
        EXPECT_TRUE(drawcheck::Inside(box, panel)) << button << " at " << box.Text() << " off " << panel.Text();
    }
    for (int32_t page = 0; page < ViewCredits::kPageCount; ++page) {
        ASSERT_NE(credits->pageContainer, nullptr);
        for (KUIElement *line = credits->pageContainer->children.head; line; line = KList<KUIElement>::nextOf(line)) {
            auto *text = dynamic_cast<GuiText *>(line);
            if (!text || !text->visible || !text->getText() || !*text->getText()) continue;
            const drawcheck::Box box = drawcheck::ElementBox(text);
            EXPECT_TRUE(drawcheck::Inside(box, panel))
                << "page " << page + 1 << ": \"" << text->getText() << "\" at " << box.Text() << " off " << panel.Text();
        }
        ASSERT_TRUE(ClickNamed("BTN_PAGE_NEXT"));
        Step(5);
    }
}

TEST_P(SmokeLinksTest, TheThankYouPageOpensFromTheCreditsAndEndsTheRun) {
    ASSERT_TRUE(StartAsNewPlayer("Ann", 2000));
    ASSERT_TRUE(ClickNamed("BTN_CREDITS"));
    ASSERT_TRUE(StepUntilTop("ViewCredits", kScreenFrames)) << Describe();
    Step(20);
    ASSERT_TRUE(ClickNamed("BTN_BETA_DONE"));
    ASSERT_TRUE(StepUntilTop("ViewBeta", kScreenFrames)) << Describe();
    Step(20);
    // Its words and its button stand on its panel, not on the town's roofs.
    View *thanks = TopView();
    KUIElement *panelShown = FindShown("BETA_PANEL", thanks);
    ASSERT_NE(panelShown, nullptr);
    const drawcheck::Box panel = drawcheck::ElementBox(panelShown);
    for (const char *shownName : {"TXT_BETA_TITLE", "TXT_BETA_BODY", "BTN_SURVEY"}) {
        KUIElement *shown = FindShown(shownName, thanks);
        ASSERT_NE(shown, nullptr) << shownName;
        const drawcheck::Box box = drawcheck::ElementBox(shown);
        EXPECT_TRUE(drawcheck::Inside(box, panel)) << shownName << " at " << box.Text() << " off " << panel.Text();
    }
    ASSERT_TRUE(ClickNamed("BTN_SURVEY"));
    // The page closes every view, and an empty stack ends the program.
    EXPECT_FALSE(Step(kScreenFrames)) << Describe();
}

INSTANTIATE_TEST_SUITE_P(Layouts, SmokeLinksTest, ::testing::Values(false, true), smoke::LayoutName);

} // namespace
