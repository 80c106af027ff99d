// The strategy guide, the goal-completion screen and the outro on the staged
// data, headless, in both layouts, driven through input. The setup alone is
// direct: a new player straight on the map with every building open and the
// guide bought; for the goal, every challenge but the hospital visit marked
// complete and that one made the active challenge; for the outro, the game
// completed as the last morning completes it. Each screen's picture is saved
// under the staged data's "e2e/guide" folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <set>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/os/KWindowSystemHeadless.h"
#include "engine/platform/os/KWindowSystemTypes.h"
#include "game/app/Orvanta2.h"
#include "game/framework/EEvent.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/StringTable.h"
#include "game/framework/XMLData.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/BuildingManager.h"
#include "game/sim/city/Challenge.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/sim/city/Quest.h"
#include "game/sim/city/TrophyManager.h"
#include "game/sim/city/Tutorial.h"
#include "game/ui/hud/GuiChallengePie.h"
#include "game/ui/hud/GuiOutro.h"
#include "game/ui/screens/View.h"
#include "game/ui/screens/city/ViewMap.h"
#include "game/ui/screens/milestones/ViewCompletedOrvanta.h"
#include "game/ui/screens/milestones/ViewGuide.h"
#include "game/ui/screens/milestones/ViewOutro.h"
#include "game/ui/screens/popups/ViewPopup.h"
#include "game/ui/widgets/GuiText.h"
#include "tests/game/app/SmokeWalk.h"
#include "tests/support/TestSupport.h"

namespace {

// Three endings of two pictures and a flash, 90 frames a picture, and the
// fades: far below this.
constexpr int32_t kOutroFrames = 3000;

int32_t g_endings = 0;
int32_t g_gameEnds = 0;
int32_t g_pieUnlocksWithPick = 0;
void CountEnding(EEvent *) { ++g_endings; }
void CountGameEnd(EEvent *) { ++g_gameEnds; }
// The pie's announcements followed by the offer of the next pick.
void CountPieUnlocks(EEvent *event) {
    auto *withPick = dynamic_cast<EEventBool *>(event);
    if (withPick && withPick->GetBool()) ++g_pieUnlocksWithPick;
}

class SmokeGuideTest : public smoke::SmokeWalk {
protected:
    void SetUp() override {
        g_endings = 0;
        g_gameEnds = 0;
        g_pieUnlocksWithPick = 0;
        // The walk's window is the logical screen: the pictures show the
        // whole screen at its own scale, and input maps one to one.
        smoke::SmokeWalk::SetUp();
    }
    void TearDown() override {
        for (EventCallback *counter : counters)
            EventHandler::removeCallback(counter);
        smoke::SmokeWalk::TearDown();
    }

    ::testing::AssertionResult ToTheMap() { return StartOnTheMap("Ann"); }

    void Count(const char *eventName, void (*counter)(EEvent *)) {
        counters.push_back(EventHandler::appendStaticCallback(eventName, counter));
    }

    static std::string ShownText(const char *name) {
        auto *text = dynamic_cast<GuiText *>(Find(name));
        return text && text->getText() ? text->getText() : "";
    }

    // The last presented frame, as a PPM picture for a person to look at.
    void SavePicture(const std::string &name) {
        const auto &frames = testsupport::headless().frames;
        ASSERT_FALSE(frames.empty());
        const KWindowSystemHeadless::Frame &frame = frames.back();
        const std::string folder = std::string(ORVANTA_STAGED_DATA) + "/e2e";
        mkdir(folder.c_str(), 0755);
        mkdir((folder + "/guide").c_str(), 0755);
        std::ofstream out(folder + "/guide/" + name + (GetParam() ? "_wide.ppm" : "_narrow.ppm"),
                          std::ios::binary | std::ios::trunc);
        out << "P6\n" << frame.width << " " << frame.height << "\n255\n";
        for (uint32_t pixel : frame.pixels) {
            const char rgb[3] = {static_cast<char>((pixel >> 16) & 0xff), static_cast<char>((pixel >> 8) & 0xff),
                                 static_cast<char>(pixel & 0xff)};
            out.write(rgb, 3);
        }
        EXPECT_TRUE(out.good()) << name;
    }

    std::vector<EventCallback *> counters;
};

TEST_P(SmokeGuideTest, TheGuideOpensAChallengesPageFromItsPieAndOpensOnItAgain) {
    ASSERT_TRUE(ToTheMap());
    ASSERT_NE(g_orvantaManager, nullptr);
    // Not yet bought, the bulb says where the guide is sold: the general
    // store lists every item not owned, the guide among them.
    ASSERT_FALSE(g_player->HasItem("ITEM_STRATEGY_GUIDE"));
    ASSERT_TRUE(ClickShown("BTN_HELP"));
    ASSERT_TRUE(StepUntilTop("ViewPopup", kScreenFrames)) << Describe();
    EXPECT_NE(FindByText("sold at the general store"), nullptr) << Describe();
    ASSERT_TRUE(AcceptPopup()) << Describe();
    ASSERT_TRUE(StepUntil([] { return TopView() == g_viewMap; }, kScreenFrames)) << Describe();

    g_player->AddItemCopy("ITEM_STRATEGY_GUIDE", true, RGB4());
    ASSERT_TRUE(ClickShown("BTN_HELP"));
    ASSERT_TRUE(StepUntilTop("ViewGuide", kScreenFrames)) << Describe();
    auto *guide = static_cast<ViewGuide *>(TopView());
    ASSERT_NE(guide->pie, nullptr);
    EXPECT_EQ(guide->shownPage, 0) << "a new player opens the contents";
    EXPECT_EQ(ShownText("TXT_PAGE_TITLE"), "How to use this guide");
    EXPECT_EQ(FindShown("TXT_PAGE_NUMBER"), nullptr);
    Step(2);
    SavePicture("guide_contents");

    // The pie's buttons answer in guide mode: each opens its challenge's page.
    const struct {
        const char *button;
        const char *challenge;
        const char *title;
    } clicks[] = {
        {"BTN_4_1", "CHALLENGE_ACADEMICS_0", "Back to school"},
        {"BTN_12_3", "CHALLENGE_FINANCE_2", "Make $600"},
        {"BTN_1_2", "CHALLENGE_MEDICINE_1", "Get a flu shot"},
    };
    for (const auto &click : clicks) {
        ASSERT_TRUE(Click(guide->pie->GetElement(click.button))) << click.button;
        Step(2);
        const int32_t page = ViewGuide::FindPage(click.challenge);
        ASSERT_GT(page, 0) << click.challenge;
        EXPECT_EQ(guide->shownPage, page) << click.button;
        EXPECT_EQ(g_player->guidePage, page) << click.button;
        EXPECT_EQ(ShownText("TXT_PAGE_TITLE"), click.title);
        EXPECT_EQ(ShownText("TXT_PAGE_NUMBER"),
                  "Page " + std::to_string(page) + " of " + std::to_string(ViewGuide::CountPages()));
        EXPECT_GT(ShownText("TXT_PAGE_BODY").size(), 40u) << click.button;
    }
    SavePicture("guide_page");
    // Every challenge of the shipped quests has a page, with its texts.
    for (const auto &quest : g_orvantaManager->quests) {
        for (const auto &challenge : quest->challenges) {
            XMLData *page = ViewGuide::PageNode(ViewGuide::FindPage(challenge->getID()));
            ASSERT_NE(page, nullptr) << challenge->getID();
            EXPECT_NE(FontSystem::GetStringNode(page->GetProperty("title")), nullptr) << challenge->getID();
            EXPECT_NE(FontSystem::GetStringNode(page->GetProperty("text")), nullptr) << challenge->getID();
        }
    }
    ASSERT_TRUE(ClickNamed("BTN_CONTINUE"));
    ASSERT_TRUE(StepUntil([] { return TopView() == g_viewMap; }, kScreenFrames)) << Describe();

    // Opened again, the guide shows the page read last.
    const int32_t remembered = g_player->guidePage;
    ASSERT_TRUE(ClickShown("BTN_HELP"));
    ASSERT_TRUE(StepUntilTop("ViewGuide", kScreenFrames)) << Describe();
    EXPECT_EQ(static_cast<ViewGuide *>(TopView())->shownPage, remembered);
    EXPECT_EQ(ShownText("TXT_PAGE_TITLE"), "Get a flu shot");
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(StepUntil([] { return TopView() == g_viewMap; }, kScreenFrames)) << Describe();

    EXPECT_EQ(Walked().screens.count("ViewGuide"), 1u);
    EXPECT_EQ(Failed(), std::vector<std::string>{});
    EXPECT_EQ(FileFaults(), std::vector<std::string>{});
}

// Return and Escape close what has one way on: the refused name's popup
// over the naming screen, the guide's "sold at the general store" popup and
// the guide itself, each from the main menu by keys alone.
TEST_P(SmokeGuideTest, ReturnAndEscapeCloseTheOneButtonPopupsAndTheGuide) {
    Start();
    ASSERT_TRUE(StepUntilTop("ViewNewProfile", 2000)) << Describe();
    Step(15);
    View *naming = TopView();
    for (const uint32_t key : {VK_RETURN, VK_ESCAPE}) {
        SCOPED_TRACE(key);
        Type("Ann!");
        PressKey(VK_RETURN);
        ASSERT_TRUE(StepUntilTop("ViewPopup", kScreenFrames)) << Describe();
        auto *refusal = static_cast<ViewPopup *>(TopView());
        EXPECT_EQ(refusal->GetTitleID(), "INVALID_NAME_TITLE");
        ASSERT_TRUE(StepUntil([refusal] { return refusal->IsOpeningOver(); }, kScreenFrames));
        PressKey(key);
        EXPECT_TRUE(StepUntil([naming] { return TopView() == naming; }, kScreenFrames)) << Describe();
    }
    Type("Ann");
    ASSERT_TRUE(ClickNamed("BTN_CONFIRM"));
    ASSERT_TRUE(StepUntilTop("ViewMain", kScreenFrames)) << Describe();
    View *menu = TopView();

    for (const uint32_t key : {VK_RETURN, VK_ESCAPE}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(ClickNamed("BTN_GUIDE"));
        ASSERT_TRUE(StepUntilTop("ViewPopup", kScreenFrames)) << Describe();
        auto *locked = static_cast<ViewPopup *>(TopView());
        EXPECT_EQ(locked->GetStyle(), "GUIDE");
        ASSERT_TRUE(StepUntil([locked] { return locked->IsOpeningOver(); }, kScreenFrames));
        PressKey(key);
        EXPECT_TRUE(StepUntil([menu] { return TopView() == menu; }, kScreenFrames)) << Describe();
    }

    // Test hook: the guide bought.
    g_player->AddItemCopy("ITEM_STRATEGY_GUIDE", true, RGB4());
    ASSERT_TRUE(ClickNamed("BTN_GUIDE"));
    ASSERT_TRUE(StepUntilTop("ViewGuide", kScreenFrames)) << Describe();
    Step(30);
    PressKey(VK_RETURN);
    EXPECT_TRUE(StepUntil([menu] { return TopView() == menu; }, kScreenFrames)) << Describe();
    EXPECT_EQ(Failed(), std::vector<std::string>{});
}

TEST_P(SmokeGuideTest, CompletingEveryQuestShowsTheGoalScreenAndEndsTheGameOnce) {
    ASSERT_TRUE(ToTheMap());
    ASSERT_NE(g_orvantaManager, nullptr);
    Challenge *last = g_orvantaManager->getChallenge("CHALLENGE_MEDICINE_0");
    ASSERT_NE(last, nullptr);
    for (const auto &quest : g_orvantaManager->quests) {
        for (const auto &challenge : quest->challenges) {
            if (challenge.get() == last) continue;
            challenge->locked = false;
            challenge->result = Challenge::kFinishedFirst;
            challenge->unlockAnimationDone = true;
            challenge->finishedAnimationDone = true;
        }
    }
    last->locked = false;
    g_orvantaManager->setActiveChallenge(last);
    ASSERT_FALSE(ViewCompletedOrvanta::EveryQuestComplete());
    Count("EVENT_PAUSE_THEN_END_GAME", &CountGameEnd);
    Count("EVENT_DO_PIE_UNLOCKS", &CountPieUnlocks);

    // The hospital visited: the last challenge, the last quest; the goal
    // waits for the way back to the map.
    ASSERT_TRUE(Visit("bldg_hospital"));
    Step(60);
    EXPECT_TRUE(ViewCompletedOrvanta::EveryQuestComplete());
    EXPECT_EQ(Walked().screens.count("ViewCompletedOrvanta"), 0u) << Describe();
    ASSERT_TRUE(ClickTab(0));
    ASSERT_TRUE(StepUntilTop("ViewCompletedOrvanta", kScreenFrames)) << Describe();
    EXPECT_TRUE(last->isComplete());
    // The last challenge had no victory screen: the goal screen asks the pie
    // for its announcements and the next pick, once.
    EXPECT_EQ(g_pieUnlocksWithPick, 1);
    EXPECT_TRUE(View::finalScreenFlag);
    EXPECT_FALSE(g_player->gameEnded);
    EXPECT_NE(ShownText("TXT_BODY").find("Ann"), std::string::npos) << ShownText("TXT_BODY");
    Step(2);
    SavePicture("completed");

    // The button's spot, kept: the first click closes the screen and frees it.
    KUIElement *button = Find("BTN_CONTINUE");
    ASSERT_NE(button, nullptr);
    float spotX = 0, spotY = 0;
    button->localToWindow(button->getWidth() / 2.0f, button->getHeight() / 2.0f, &spotX, &spotY);
    ASSERT_TRUE(Click(button));
    // A second click on the spot and Escape come too late.
    ClickWindow(static_cast<int32_t>(spotX), static_cast<int32_t>(spotY));
    PressKey(VK_ESCAPE);
    ASSERT_TRUE(StepUntil([] { return g_player->gameEnded; }, kScreenFrames)) << Describe();
    Step(30);
    AcceptPopups();
    EXPECT_EQ(g_gameEnds, 1);
    ASSERT_NE(g_trophyManager, nullptr);
    EXPECT_TRUE(g_trophyManager->hasTrophy("TROPHY_UNQUESTIONABLY_AWESOME"));
    for (View *view : View::GetViewStack())
        EXPECT_FALSE(view->hasClassTag("ViewCompletedOrvanta"));
    // A quest announced again after the end opens no second goal screen.
    EventHandler::TriggerEvents(new EEventQuest("EVENT_QUEST_COMPLETE", g_orvantaManager->quests.back().get()));
    Step(60);
    AcceptPopups();
    EXPECT_EQ(g_gameEnds, 1);
    EXPECT_EQ(g_pieUnlocksWithPick, 1);

    EXPECT_EQ(Walked().screens.count("ViewCompletedOrvanta"), 1u);
    EXPECT_EQ(Failed(), std::vector<std::string>{});
    EXPECT_EQ(FileFaults(), std::vector<std::string>{});
}

TEST_P(SmokeGuideTest, TheOutroPlaysEveryEndingAndReachesTheMainMenu) {
    ASSERT_TRUE(ToTheMap());
    Count("EVENT_OUTRO_DONE", &CountEnding);
    // As the last morning ends the game.
    Player::EndGame(g_player, false);
    ASSERT_TRUE(StepUntilTop("ViewOutro", kScreenFrames)) << Describe();
    auto *outro = static_cast<ViewOutro *>(TopView());
    ASSERT_EQ(outro->endings.size(), 3u);
    ASSERT_NE(outro->outro, nullptr);
    EXPECT_EQ(outro->outroContainer->getWidth(), outro->outro->getWidth());
    EXPECT_EQ(outro->outroContainer->getHeight(), outro->outro->getHeight());
    Step(30);
    SavePicture("outro");

    std::vector<std::string> captions;
    const bool reached = StepUntil(
        [&] {
            const std::string caption = ShownText("TXT_CAPTION");
            if (TopView() == outro && (captions.empty() || captions.back() != caption)) captions.push_back(caption);
            return Top() == "ViewMain";
        },
        kOutroFrames);
    ASSERT_TRUE(reached) << Describe();
    EXPECT_EQ(g_endings, 3);
    EXPECT_EQ(captions, (std::vector<std::string>{"Your days in Orvanta come to an end.",
                                                  "The people you met will remember you.",
                                                  "Thank you for living in Orvanta."}));
    EXPECT_EQ(Failed(), std::vector<std::string>{});
    EXPECT_EQ(FileFaults(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Layouts, SmokeGuideTest, ::testing::Values(false, true), smoke::LayoutName);

} // namespace
