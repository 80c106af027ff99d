// The main menu over the loaded game: its title, the first-name loop, the
// corrupt-file notice, saving when screens close over it and quitting.
#include "game/ui/screens/frontend/ViewMain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/KImage.h"
#include "engine/platform/text/KTrueText.h"
#include "engine/ui/KUIEditField.h"
#include "game/framework/HighScoreTable.h"
#include "game/framework/Profile.h"
#include "game/ui/screens/frontend/ViewNewProfile.h"
#include "game/ui/screens/popups/ViewPopup.h"
#include "game/ui/screens/popups/ViewPopupCharacter.h"
#include "game/ui/screens/popups/ViewPopupNewJobs.h"
#include "game/ui/screens/popups/ViewSettings.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/CityWorld.h"
#include "game/sim/city/TrophyManager.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/ProfileManager.h"
#include "game/framework/SaveRequest.h"
#include "game/framework/StateFile.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/screens/milestones/ViewNewspaper.h"
#include "game/ui/screens/milestones/ViewStats.h"
#include "game/ui/screens/city/ViewMap.h"
#include "tests/engine/platform/sound/SoundTestSupport.h"
#include "tests/game/app/RunFixture.h"
#include "tests/support/TestSupport.h"

namespace {

std::vector<std::string> popups;
std::vector<std::string> popupBodies;

void KeepPopup(EEvent *event) {
    auto *popup = dynamic_cast<EEventPopup *>(event);
    popups.push_back(popup ? popup->GetPopupId() + " " + popup->GetTitle() : "?");
    popupBodies.push_back(popup ? popup->GetBody() : "?");
}

class ViewMainTest : public apptest::RunFixture {
protected:
    void SetUp() override {
        apptest::RunFixture::SetUp();
        popups.clear();
        popupBodies.clear();
        XMLData::ResetCorruptionFlag();
        std::filesystem::create_directories(dataFile(""));
        std::error_code failed;
        std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                   dataFile("font_title.ttf"), failed);
        ASSERT_FALSE(failed) << failed.message();
        std::ofstream views(dataFile("views_nonWide.dat"));
        views << "<data><views><view name=\"VIEWROOT\"/><view name=\"LOADING\"/>"
                 "<view name=\"MAIN\">"
              << mainElements
              << "</view>"
                 "<view name=\"NEW_PROFILE\">"
                 "<textbox name=\"TXTFIELD_NEWPROFILE\" width=\"300\" height=\"30\"/>"
                 "<button name=\"BTN_CANCEL\" event=\"EVENT_NEWPROFILE_CANCEL\"/>"
                 "</view></views></data>";
        views.close();
        std::ofstream strings(dataFile("strings.dat"));
        strings << "<data><strings>"
                   "<string name=\"MAIN_TITLE\" font=\"font_title.ttf\">[{0}]</string>"
                   "<string name=\"MAIN_PLAYER\" font=\"font_title.ttf\">as {0}</string>"
                   "<string name=\"MAIN_VERSION\" font=\"font_title.ttf\">v{0}</string>"
                   "<string name=\"MAIN_LEGAL\" font=\"font_title.ttf\">x</string>"
                   "</strings></data>";
        strings.close();
        // The menu's music and one other track, loaded by the start-up; long
        // enough to play.
        const soundtest::Bytes track = soundtest::oggVorbis(1, 44100, 24000);
        std::filesystem::create_directories(dataFile("sounds/music"));
        ASSERT_TRUE(soundtest::writeBytes(dataFile("sounds/music/mainmenu.ogg"), track));
        ASSERT_TRUE(soundtest::writeBytes(dataFile("sounds/music/outro.ogg"), track));
        Prepare();
        RunFrames(16);
        HighScoreTable::Init(dir.file("state"));
        EventHandler::appendStaticCallback("EVENT_POPUP", KeepPopup);
    }
    void TearDown() override {
        HighScoreTable::Shutdown();
        apptest::RunFixture::TearDown();
    }

    ViewMain *OpenMenu() {
        auto *menu = new ViewMain();
        menu->init();
        View::PushView(menu, false);
        return menu;
    }
    static std::string Text(ViewMain *menu, const char *name) {
        auto *text = dynamic_cast<GuiText *>(menu->namedElements[name]);
        return text && text->getText() ? text->getText() : "?";
    }
    static void Close(View *view) {
        view->closeCount = 1;
        view->active = false;
    }
    static bool SavedFile() { return std::filesystem::exists(ProfileManager::GetFilePath()); }
    static void NamePlayer() {
        ProfileManager::AddProfile("Ann");
        ProfileManager::SetCurrentPlayer("Ann");
    }
    static void RaisePopup(const char *style, const char *title) {
        EventHandler::TriggerEvents(new EEventPopup("EVENT_POPUP", style, title, "", ""));
    }
    // Lets the top popup finish opening, then answers it and runs the frame
    // that pops it.
    void Answer(const char *answer) {
        RunFrames(kOpeningFrames);
        EventHandler::TriggerEvents(new EEvent(answer));
        RunFrames(1);
    }
    // What the template "MAIN" holds.
    std::string mainElements =
        "<text name=\"TXT_TITLE\" width=\"600\" height=\"40\" stringID=\"MAIN_TITLE\"/>"
        "<text name=\"TXT_VERSION\" width=\"300\" height=\"40\" stringID=\"MAIN_VERSION\"/>"
        "<text name=\"TXT_LEGAL\" width=\"600\" height=\"40\" stringID=\"MAIN_LEGAL\"/>"
        "<avatar name=\"AVATAR\"/>";
    // More than the growth of a popup and the fade of a dimmer.
    static constexpr int32_t kOpeningFrames = 10;
};

TEST_F(ViewMainTest, FirstStartAsksForANameUntilOneIsGivenThenRenamesAndSaves) {
    ViewMain *menu = OpenMenu();
    EXPECT_EQ(Text(menu, "TXT_TITLE"), "[]");
    EXPECT_EQ(Text(menu, "TXT_VERSION"), "v1.00");
    EXPECT_FALSE(menu->namedElements["AVATAR"]->visible) << "no avatar yet";
    RunFrames(1);
    auto *naming = dynamic_cast<ViewNewProfile *>(View::GetTopView());
    ASSERT_NE(naming, nullptr);
    EXPECT_FALSE(naming->namedElements["BTN_CANCEL"]->visible);
    RunFrames(kOpeningFrames);
    EXPECT_FLOAT_EQ(menu->dimmer->alpha, 0.7f);
    naming->OnCancel(nullptr);
    RunFrames(2);
    naming = dynamic_cast<ViewNewProfile *>(View::GetTopView());
    ASSERT_NE(naming, nullptr) << "asked again after a cancel";
    size_t namingScreens = 0;
    for (View *view : View::GetViewStack())
        namingScreens += view->hasClassTag("ViewNewProfile") ? 1 : 0;
    EXPECT_EQ(namingScreens, 1u) << "one naming screen at a time";

    naming->nameField->setText("Ann");
    naming->OnConfirm();
    RunFrames(2);
    EXPECT_EQ(View::GetTopView(), menu);
    EXPECT_EQ(ProfileManager::GetRecentPlayerName(), "Ann");
    EXPECT_TRUE(ProfileManager::HasProfile("Ann"));
    EXPECT_FALSE(ProfileManager::HasProfile(ProfileManager::GetDefaultPlayerName()));
    EXPECT_TRUE(SavedFile());
    EXPECT_EQ(Text(menu, "TXT_TITLE"), "[as Ann]");
    RunFrames(3);
    EXPECT_EQ(View::GetTopView(), menu) << "no more naming once a player exists";
}

TEST_F(ViewMainTest, ACorruptFileIsReportedOncePerMenuBeforeTheNaming) {
    XMLData damaged;
    const char bytes[] = "\x01\x02\x03\x04<GAME/>";
    EXPECT_FALSE(damaged.LoadFromMemory(bytes, sizeof bytes - 1, true, "damaged"));
    ASSERT_TRUE(XMLData::CorruptionDetected());

    ViewMain *menu = OpenMenu();
    RunFrames(1);
    EXPECT_EQ(popups, (std::vector<std::string>{"STANDARD POPUP_PROFILE_CORRUPT_TITLE"}));
    EXPECT_TRUE(View::GetTopView()->hasClassTag("ViewPopup")) << "nothing else in the notice's frame";
    EXPECT_EQ(View::GetViewStack().end()[-2], menu);
    Answer("EVENT_POPUP_ACCEPT");
    RunFrames(1);
    EXPECT_NE(dynamic_cast<ViewNewProfile *>(View::GetTopView()), nullptr);
    EXPECT_EQ(popups.size(), 1u);

    // A new menu reports it again.
    View::ClearViewStack();
    OpenMenu();
    RunFrames(1);
    EXPECT_EQ(popups.size(), 2u);
}

// A state file moved aside for any reason is told of too: here an empty
// saved game, which passes its checksum. One moved aside later (a damaged
// score table found by the scoreboard) is told when the menu is back on top.
TEST_F(ViewMainTest, AFileMovedAsideIsReported) {
    const std::string saved = dir.file("state/v43_Ann__GAME.xml");
    ASSERT_TRUE(testsupport::writeFile(saved, ""));
    EXPECT_EQ(StateFile::Load(saved, true, "GAME"), nullptr);
    ASSERT_FALSE(XMLData::CorruptionDetected());
    NamePlayer();
    OpenMenu();
    RunFrames(1);
    EXPECT_EQ(popups, (std::vector<std::string>{"STANDARD POPUP_PROFILE_CORRUPT_TITLE"}));
    EXPECT_EQ(popupBodies, (std::vector<std::string>{"POPUP_PROFILE_CORRUPT_BODY"}));
    Answer("EVENT_POPUP_ACCEPT");
    RunFrames(kOpeningFrames);
    EXPECT_EQ(popups.size(), 1u) << "told once";

    const std::string scores = dir.file("state/highscores.xml");
    ASSERT_TRUE(testsupport::writeFile(scores, "<highscores><profiles>"));
    EXPECT_EQ(StateFile::Load(scores, false, "highscores"), nullptr);
    RunFrames(1);
    EXPECT_EQ(popups.size(), 2u) << "the later one is told too";
}

// The notice says what became of the file: a damaged file that could not
// be given a new name (here the name with the mark added is too long for
// the file system) stays under its own name, and the notice says so, not
// that it was kept under a new one.
TEST_F(ViewMainTest, AFileThatCouldNotBeMovedAsideIsToldAsStaying) {
    const std::string damaged = dir.file("state/" + std::string(240, 'x') + ".xml");
    ASSERT_TRUE(testsupport::writeFile(damaged, "<highscores><profiles>"));
    EXPECT_EQ(StateFile::Load(damaged, false, "highscores"), nullptr);
    ASSERT_TRUE(StateFile::MovedAside().empty());
    ASSERT_EQ(StateFile::NotMoved(), std::vector<std::string>{damaged});
    EXPECT_EQ(testsupport::readFile(damaged), "<highscores><profiles>");
    NamePlayer();
    OpenMenu();
    RunFrames(1);
    EXPECT_EQ(popups, (std::vector<std::string>{"STANDARD POPUP_PROFILE_CORRUPT_TITLE"}));
    EXPECT_EQ(popupBodies, (std::vector<std::string>{"POPUP_PROFILE_CORRUPT_STAYS_BODY"}));
    Answer("EVENT_POPUP_ACCEPT");
    RunFrames(kOpeningFrames);
    EXPECT_EQ(popups.size(), 1u) << "told once";
}

TEST_F(ViewMainTest, QuitEndsTheRunOnlyWhenItsOwnQuitPopupIsAccepted) {
    NamePlayer();
    ViewMain *menu = OpenMenu();
    RunFrames(1);

    // An accepted "STANDARD" popup, then another popup closing over the
    // menu: no quit.
    RaisePopup("STANDARD", "SOME_TITLE");
    Answer("EVENT_POPUP_ACCEPT");
    EXPECT_EQ(View::GetTopView(), menu);
    EXPECT_FALSE(menu->quitConfirmed);
    RaisePopup("STANDARD", "OTHER_TITLE");
    Answer("EVENT_POPUP_CANCEL");
    EXPECT_EQ(View::GetTopView(), menu);
    EXPECT_EQ(menu->closeCount, 0);

    // Quit, then cancel: the menu stays.
    EventHandler::TriggerEvents(new EEvent("EVENT_EXIT_GAME"));
    EXPECT_EQ(popups.back(), "CHOICE_YESNO QUIT_CONFIRM_TITLE");
    auto *question = dynamic_cast<ViewPopup *>(View::GetTopView());
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->GetTitleID(), "QUIT_CONFIRM_TITLE");
    Answer("EVENT_POPUP_CANCEL");
    EXPECT_EQ(View::GetTopView(), menu);
    EXPECT_EQ(menu->closeCount, 0);

    // An accept while the question still opens answers nothing.
    EventHandler::TriggerEvents(new EEvent("EVENT_EXIT_GAME"));
    EventHandler::TriggerEvents(new EEvent("EVENT_POPUP_ACCEPT"));
    EXPECT_FALSE(menu->quitConfirmed);
    EXPECT_TRUE(View::GetTopView()->hasClassTag("ViewPopup"));

    // Accepted once open: the menu closes and the run ends.
    Answer("EVENT_POPUP_ACCEPT");
    EXPECT_EQ(menu->closeCount, 1);
    RunFrames(1);
    const std::vector<View *> &stack = View::GetViewStack();
    EXPECT_EQ(std::find(stack.begin(), stack.end(), menu), stack.end()) << "the menu has left";
}

TEST_F(ViewMainTest, AQuitQuestionOverAnotherViewIsNotTheMenus) {
    NamePlayer();
    ViewMain *menu = OpenMenu();
    RunFrames(1);
    View *screen = new View("ViewSettings");
    View::PushView(screen, false);
    EventHandler::TriggerEvents(new EEvent("EVENT_EXIT_GAME"));
    ASSERT_TRUE(View::GetTopView()->hasClassTag("ViewPopup"));
    Answer("EVENT_POPUP_ACCEPT");
    EXPECT_EQ(View::GetTopView(), screen);
    EXPECT_FALSE(menu->quitConfirmed);
    Close(screen);
    RunFrames(2);
    EXPECT_EQ(View::GetTopView(), menu);
    EXPECT_EQ(menu->closeCount, 0);
}

TEST_F(ViewMainTest, TheMapClosingSavesAndTheSettingsOnlySaveWhenSavesAreEnabled) {
    ProfileManager::AddProfile("Ann");
    ProfileManager::SetCurrentPlayer("Ann");
    ViewMain *menu = OpenMenu();
    RunFrames(1);
    std::filesystem::remove(ProfileManager::GetFilePath());
    for (const char *tag : {"ViewMap", "ViewSettings"}) {
        std::filesystem::remove(ProfileManager::GetFilePath());
        View::PushView(new View(tag), false);
        RunFrames(1);
        Close(View::GetTopView());
        RunFrames(1);
        EXPECT_EQ(View::GetTopView(), menu);
        EXPECT_TRUE(SavedFile()) << tag;
    }
    std::filesystem::remove(ProfileManager::GetFilePath());
    g_savesEnabled = false;
    View::PushView(new View("ViewSettings"), false);
    RunFrames(1);
    Close(View::GetTopView());
    RunFrames(1);
    EXPECT_FALSE(SavedFile()) << "saves disabled";
    ResetSaveRequests();
}

TEST_F(ViewMainTest, TheMenuMusicStopsUnderTheMapAndComesBackWhenItCloses) {
    NamePlayer();
    ViewMain *menu = OpenMenu();
    RunFrames(1);
    ASSERT_NE(SoundSystem::GetMusic("mainmenu_loop"), nullptr);
    EXPECT_EQ(SoundSystem::GetCurrentMusic(), "mainmenu_loop");
    EXPECT_FALSE(SoundSystem::GetRepeat());
    EXPECT_TRUE(SoundSystem::GetMusic("mainmenu_loop")->isPlaying());

    g_player->initializedAvatar = true;
    SoundSystem::QueueMusic("outro");
    EventHandler::TriggerEvents(new EEvent("EVENT_SHOW_MAP"));
    ASSERT_NE(g_viewMap, nullptr);
    EXPECT_EQ(SoundSystem::GetCurrentMusic(), "");
    EXPECT_FALSE(SoundSystem::GetMusic("mainmenu_loop")->isPlaying());
    Close(g_viewMap);
    RunFrames(1);
    EXPECT_EQ(View::GetTopView(), menu);
    EXPECT_EQ(SoundSystem::GetCurrentMusic(), "mainmenu_loop");
    EXPECT_TRUE(SoundSystem::GetMusic("mainmenu_loop")->isPlaying());
    EXPECT_TRUE(SoundSystem::GetMusicQueue().empty()) << "the queue is cleared first";

    // The settings leave whatever plays alone.
    SoundSystem::PlayMusic("outro", false);
    EventHandler::TriggerEvents(new EEvent("EVENT_SHOW_SETTINGS"));
    Close(View::GetTopView());
    RunFrames(1);
    EXPECT_EQ(View::GetTopView(), menu);
    EXPECT_EQ(SoundSystem::GetCurrentMusic(), "outro");
}

class ViewMainBareTemplateTest : public ViewMainTest {
protected:
    ViewMainBareTemplateTest() { mainElements = "<text name=\"TXT_VERSION\" width=\"10\" height=\"40\"/>"; }
};

TEST_F(ViewMainBareTemplateTest, AMenuWithoutItsElementsSkipsWhatNeedsThem) {
    NamePlayer();
    ViewMain *menu = OpenMenu();
    RunFrames(1);
    EXPECT_EQ(menu->namedElements.count("TXT_TITLE"), 0u);
    g_player->initializedAvatar = true;
    menu->RefreshAvatar();
    EventHandler::TriggerEvents(new EEvent("EVENT_SHOW_PROFILEMANAGER"));
    Close(View::GetTopView());
    RunFrames(1);
    EXPECT_EQ(View::GetTopView(), menu);
}

// [SECTION] Screen dispatch

TEST_F(ViewMainTest, PopupsAndNewspapersOverTheMapWaitInOneQueueAndComeBackInOrder) {
    NamePlayer();
    ViewMain *menu = OpenMenu();
    RunFrames(1);
    View *map = new View("ViewMap");
    View::PushView(map, true);

    RaisePopup("STANDARD", "FIRST");
    RaisePopup("STANDARD", "SECOND");
    EventHandler::TriggerEvents(new EEventStringAndVariables("EVENT_SHOW_NEWSPAPER", "HEADLINE", "5"));
    auto *shown = dynamic_cast<ViewPopup *>(View::GetTopView());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetTitleID(), "FIRST");
    EXPECT_TRUE(shown->isPopup);
    EXPECT_EQ(View::CountQueuedPopups(), 2u);
    RunFrames(kOpeningFrames);
    EXPECT_FLOAT_EQ(map->dimmer->alpha, 0.7f);

    Answer("EVENT_POPUP_ACCEPT");
    shown = dynamic_cast<ViewPopup *>(View::GetTopView());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetTitleID(), "SECOND");
    EXPECT_EQ(View::GetViewStack().end()[-2], map);

    Answer("EVENT_POPUP_ACCEPT");
    auto *paper = dynamic_cast<ViewNewspaper *>(View::GetTopView());
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(paper->GetHeadline(), "HEADLINE");
    EXPECT_FALSE(paper->IsPrize());
    EXPECT_EQ(paper->GetValues(), std::vector<std::string>{"5"});
    EXPECT_TRUE(paper->isPopup);
    EXPECT_EQ(View::CountQueuedPopups(), 0u);
    Close(paper);
    RunFrames(1);
    EXPECT_EQ(View::GetTopView(), map);
    EXPECT_NE(View::GetTopView(), menu);
}

TEST_F(ViewMainTest, OverTheChallengeVictoryOnlyTheAvatarQuestionShows) {
    NamePlayer();
    OpenMenu();
    RunFrames(1);
    View *victory = new View("ViewChallengeVictory");
    View::PushView(victory, false);
    RaisePopup("STANDARD", "WAITS");
    EXPECT_EQ(View::GetTopView(), victory);
    EXPECT_EQ(View::CountQueuedPopups(), 1u);
    RaisePopup("CHOICE_AVATAR_YESNO", "SHOWS");
    auto *shown = dynamic_cast<ViewPopup *>(View::GetTopView());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetStyle(), "CHOICE_AVATAR_YESNO");
    EXPECT_EQ(View::CountQueuedPopups(), 1u);
}

TEST_F(ViewMainTest, EachScreenEventPushesItsViewOverTheMenuDimmedOrHidden) {
    NamePlayer();
    ViewMain *menu = OpenMenu();
    RunFrames(1);
    constexpr float kHidden = -1.0f;
    struct Row {
        std::function<EEvent *()> event;
        std::function<bool(View *)> isExpected;
        float dimmer;
        bool popup;
    };
    auto plain = [](const char *name) { return [name]() -> EEvent * { return new EEvent(name); }; };
    auto tagged = [](const char *tag) { return [tag](View *view) { return view->hasClassTag(tag); }; };
    const std::vector<Row> rows = {
        {plain("EVENT_SHOW_SETTINGS"),
         [](View *view) {
             auto *settings = dynamic_cast<ViewSettings *>(view);
             return settings && settings->mode == 1;
         },
         0.8f, false},
        {[] { return new EEventCharacter("EVENT_SHOW_STATS", g_player); },
         [](View *view) {
             auto *stats = dynamic_cast<ViewStats *>(view);
             return stats && stats->GetCharacter() == g_player && !stats->GetStored();
         },
         0.8f, false},
        {plain("EVENT_SHOW_STATS"),
         [](View *view) {
             auto *stats = dynamic_cast<ViewStats *>(view);
             return stats && stats->GetCharacter() == g_player;
         },
         0.8f, false},
        {plain("EVENT_SHOW_AVATARCREATOR"), tagged("ViewAvatar"), 0.8f, false},
        {plain("EVENT_SHOW_PROFILEMANAGER"), tagged("ViewProfile"), 0.8f, false},
        {plain("EVENT_SHOW_TROPHIES"), tagged("ViewTrophies"), 0.8f, false},
        {plain("EVENT_SHOW_SCOREBOARD"), tagged("ViewScoreboard"), 0.7f, false},
        {[] {
             return new EEventPopup("EVENT_POPUP", "STANDARD", "T", "B", std::vector<std::string>{"v"}, "");
         },
         [](View *view) {
             auto *popup = dynamic_cast<ViewPopup *>(view);
             return popup && popup->GetStyle() == "STANDARD" && popup->bodyID == "B" &&
                    popup->values == std::vector<std::string>{"v"};
         },
         0.7f, true},
        {[] {
             return new EEventPopupCharacter("EVENT_POPUP_CHARACTER", "STANDARD", "T", "B", {}, "", g_player);
         },
         [](View *view) {
             auto *popup = dynamic_cast<ViewPopupCharacter *>(view);
             return popup && popup->character == g_player;
         },
         0.7f, true},
        {[] {
             return new EEventPopupNewJobs("EVENT_POPUP_NEW_JOBS", "STANDARD", {"JOB_A", "JOB_B"});
         },
         [](View *view) {
             auto *popup = dynamic_cast<ViewPopupNewJobs *>(view);
             return popup && popup->jobs == std::vector<std::string>{"JOB_A", "JOB_B"};
         },
         0.7f, true},
        {[] { return new EEventStringAndVariables("EVENT_SHOW_NEWSPAPER_KNOBEL", "PRIZE", "1", "2"); },
         [](View *view) {
             auto *paper = dynamic_cast<ViewNewspaper *>(view);
             return paper && paper->IsPrize() && paper->GetHeadline() == "PRIZE" &&
                    paper->GetValues() == std::vector<std::string>{"1", "2"};
         },
         0.7f, true},
        {[] { return new EEventStringAndVariables("EVENT_SHOW_EXPERT_BONUS", "", "10"); },
         [](View *view) {
             auto *popup = dynamic_cast<ViewPopup *>(view);
             return popup && popup->GetStyle() == "EXPERT_REACHED" && popup->GetTitleID().empty() &&
                    popup->bodyID == "WORK_EXPERT_BONUS_WAGE_INCREASE_ALERT" &&
                    popup->values == std::vector<std::string>{"10"};
         },
         0.7f, true},
        {plain("EVENT_SHOW_CREDITS"), tagged("ViewCredits"), kHidden, false},
        {plain("EVENT_SHOW_GUIDE"), tagged("ViewGuide"), kHidden, false},
        {plain("EVENT_BETA_DONE"), tagged("ViewBeta"), kHidden, false},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row &row = rows[i];
        SCOPED_TRACE(i);
        ASSERT_EQ(View::GetTopView(), menu);
        EventHandler::TriggerEvents(row.event());
        View *top = View::GetTopView();
        ASSERT_NE(top, menu);
        EXPECT_TRUE(row.isExpected(top));
        EXPECT_EQ(top->isPopup, row.popup);
        EXPECT_EQ(View::GetViewStack().end()[-2], menu) << "pushed over the top view";
        RunFrames(kOpeningFrames);
        if (row.dimmer == kHidden) {
            EXPECT_FALSE(menu->visible);
            EXPECT_FLOAT_EQ(menu->dimmer->alpha, 0.0f);
        } else {
            EXPECT_TRUE(menu->visible);
            EXPECT_FLOAT_EQ(menu->dimmer->alpha, row.dimmer);
        }
        Close(View::GetTopView());
        RunFrames(kOpeningFrames);
    }
    EXPECT_EQ(View::GetTopView(), menu);
}

std::vector<std::string> mapEvents;

void KeepMapEvent(EEvent *event) {
    View *top = View::GetTopView();
    mapEvents.push_back(event->GetName() + "@" + (top ? top->GetClassName() : "?"));
}

TEST_F(ViewMainTest, TheMapOpensOnlyOverTheMenuWithAnAvatarAndRaisesWhatIsDue) {
    NamePlayer();
    ViewMain *menu = OpenMenu();
    RunFrames(1);
    for (const char *name :
         {"EVENT_START_HUNGER_ANIMATION", "EVENT_START_RENT_ANIMATION", "EVENT_UPDATE_SIDEBAR_HOME"})
        EventHandler::appendStaticCallback(name, KeepMapEvent);
    ASSERT_NE(g_player, nullptr);

    // Over another view: nothing.
    View *screen = new View("ViewScoreboard");
    View::PushView(screen, false);
    EventHandler::TriggerEvents(new EEvent("EVENT_SHOW_MAP"));
    EXPECT_EQ(View::GetTopView(), screen);
    Close(screen);
    RunFrames(1);

    // No avatar yet: the avatar creator; made there, the map follows.
    g_player->initializedAvatar = false;
    EventHandler::TriggerEvents(new EEvent("EVENT_SHOW_MAP"));
    ASSERT_TRUE(View::GetTopView()->hasClassTag("ViewAvatar"));
    EXPECT_EQ(g_viewMap, nullptr);
    g_player->initializedAvatar = true;
    Close(View::GetTopView());
    RunFrames(1);
    ASSERT_NE(g_viewMap, nullptr);
    EXPECT_EQ(View::GetTopView(), g_viewMap);
    Close(g_viewMap);
    RunFrames(1);
    EXPECT_EQ(g_viewMap, nullptr) << "forgotten once closed";

    struct Row {
        float energy;
        bool eaten;
        int32_t rent;
        std::vector<std::string> raised;
    };
    const std::string home = "EVENT_UPDATE_SIDEBAR_HOME@ViewMap";
    const std::vector<Row> rows = {
        {139.0f, false, 0, {"EVENT_START_HUNGER_ANIMATION@ViewMain", home}},
        {140.0f, false, 0, {home}},
        {139.0f, true, 0, {home}},
        {200.0f, false, 25, {"EVENT_START_RENT_ANIMATION@ViewMain", home}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.energy);
        mapEvents.clear();
        g_player->SetTrait("energy", row.energy);
        ASSERT_FLOAT_EQ(g_player->GetTrait("energy"), row.energy);
        g_player->hasEaten = row.eaten;
        g_player->overdueRentAmount = row.rent;
        EventHandler::TriggerEvents(new EEvent("EVENT_SHOW_MAP"));
        EXPECT_EQ(mapEvents, row.raised);
        ASSERT_NE(g_viewMap, nullptr);
        EXPECT_EQ(View::GetTopView(), g_viewMap);
        EXPECT_FALSE(menu->visible) << "hidden under the map";
        Close(g_viewMap);
        RunFrames(1);
        EXPECT_EQ(View::GetTopView(), menu);
    }
}

TEST_F(ViewMainTest, PlayAfterTheEndStartsANewGameInTheAvatarCreator) {
    NamePlayer();
    OpenMenu();
    RunFrames(1);
    ASSERT_NE(g_player, nullptr);
    g_player->initializedAvatar = true;
    g_player->gameEnded = true;
    g_player->score = 4321;

    // Every goal complete ends the game early; it is played on to its end.
    g_currentDay = 60;
    EventHandler::TriggerEvents(new EEvent("EVENT_SHOW_MAP"));
    ASSERT_NE(g_viewMap, nullptr);
    EXPECT_EQ(g_player->score, 4321);
    Close(g_viewMap);
    RunFrames(1);

    g_currentDay = 100;
    std::filesystem::remove(ProfileManager::GetFilePath());

    EventHandler::TriggerEvents(new EEvent("EVENT_SHOW_MAP"));
    EXPECT_EQ(g_viewMap, nullptr) << "the ended city is not opened";
    ASSERT_TRUE(View::GetTopView()->hasClassTag("ViewAvatar"));
    ASSERT_NE(g_player, nullptr);
    EXPECT_FALSE(g_player->gameEnded);
    EXPECT_FALSE(g_player->initializedAvatar);
    EXPECT_EQ(g_player->score, 0);
    EXPECT_EQ(g_currentDay, 0);

    // The new game is what a later start loads.
    ASSERT_TRUE(SavedFile());
    std::unique_ptr<XMLData> saved(ProfileManager::GetCurrentProfile()->LoadSubFile("GAME"));
    ASSERT_NE(saved, nullptr);
    XMLData *stats = saved->GetChild("player") ? saved->GetChild("player")->GetChild("stats") : nullptr;
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->GetProperty("gameEnded"), "FALSE");
}

TEST_F(ViewMainTest, TrophiesFromTheMapAreLockedUntilOneIsWon) {
    NamePlayer();
    ViewMain *menu = OpenMenu();
    RunFrames(1);
    ASSERT_NE(g_trophyManager, nullptr);
    ASSERT_EQ(g_trophyManager->getNumTrophiesWon(), 0);
    EventHandler::TriggerEvents(new EEvent("EVENT_SHOW_TROPHIES_FROM_MAP"));
    EXPECT_EQ(popups.back(), "STANDARD POPUP_TROPHIES_LOCKED_TITLE");
    Answer("EVENT_POPUP_ACCEPT");
    ASSERT_EQ(View::GetTopView(), menu);

    // One trophy won, as a saved game holds it.
    XMLData saved;
    XMLData::AddIntMap(saved.AddChild("totals"), {{"TROPHY_MOVIN_ON_UP", 1}});
    g_trophyManager->load(&saved);
    ASSERT_EQ(g_trophyManager->getNumTrophiesWon(), 1);
    const size_t popupsBefore = popups.size();
    EventHandler::TriggerEvents(new EEvent("EVENT_SHOW_TROPHIES_FROM_MAP"));
    EXPECT_TRUE(View::GetTopView()->hasClassTag("ViewTrophies"));
    EXPECT_EQ(popups.size(), popupsBefore);
}

TEST_F(ViewMainTest, TheGuideOpensInTheSelfHelpCentreElseItsPopupIsOffered) {
    NamePlayer();
    OpenMenu();
    RunFrames(1);
    EventHandler::TriggerEvents(new EEvent("EVENT_GUIDE_CLICKED"));
    EXPECT_EQ(popups.back(), "GUIDE ");
    Answer("EVENT_POPUP_ACCEPT");

    View *selfHelp = new View("ViewBuilding");
    selfHelp->addClassTag("ViewBuildingSelfhelp");
    View::PushView(selfHelp, false);
    const size_t popupsBefore = popups.size();
    EventHandler::TriggerEvents(new EEvent("EVENT_GUIDE_CLICKED"));
    EXPECT_TRUE(View::GetTopView()->hasClassTag("ViewGuide"));
    EXPECT_FALSE(selfHelp->visible);
    EXPECT_EQ(popups.size(), popupsBefore);
}

// The column of the menu's buttons, as shipped: every label written in one
// type size, and clear of the plate's right rim by the same margin. The
// width of a label's ink against the title font's width of the same words
// at a fixed size gives the size it was written at; a label shrunk to fit
// its button on its own stands out, and so does one run up to the rim.
TEST(MainMenuButtonsContentTest, EveryLabelIsWrittenInTheSameSizeClearOfTheRim) {
    KImage::registerHandlers();
    const std::string folder = std::string(ORVANTA_STAGED_DATA) + "/";
    KTrueText title((folder + "font_title.ttf").c_str());
    title.setHeightPix(100);
    const struct {
        const char *file;
        const char *label;
    } buttons[] = {{"btnPlay", "Play"},         {"btnSettings", "Settings"}, {"btnStats", "Statistics"},
                   {"btnTrophies", "Trophies"}, {"btnScoreboard", "Scoreboard"}, {"btnProfiles", "Profiles"},
                   {"btnCredits", "Credits"},   {"btnGuide", "Guide"},       {"btnQuit", "Quit"},
                   {"btnAvatar", "Avatar"}};
    // Right of the sign's disc, inside the plate's edge.
    constexpr int32_t kLabelLeft = 46;
    // The columns a label leaves free before the picture's right end: the
    // rim and the room the other buttons keep inside it.
    constexpr int32_t kRimMargin = 12;
    std::vector<float> sizes;
    for (const auto &button : buttons) {
        SCOPED_TRACE(button.file);
        const std::string path = folder + "images/mainmenu/" + button.file + ".png";
        const std::string bytes = testsupport::readFile(path);
        KImage picture;
        ASSERT_TRUE(!bytes.empty() && picture.decodeImage(KImage::detectFormat(path.c_str()),
                                                          reinterpret_cast<const unsigned char *>(bytes.data()),
                                                          bytes.size()));
        // The label is white: the first and last columns holding white ink.
        int32_t first = -1, last = -1;
        for (int32_t x = kLabelLeft; x < picture.getWidth(); ++x)
            for (int32_t y = 0; y < picture.getHeight(); ++y) {
                const auto *p = reinterpret_cast<const unsigned char *>(picture.getPixels() +
                                                                        size_t(y) * size_t(picture.getWidth()) + size_t(x));
                if (p[0] < 200 || p[1] < 200 || p[2] < 200 || p[3] < 200) continue;
                if (first < 0) first = x;
                last = x;
            }
        ASSERT_GE(first, 0) << "no label";
        EXPECT_GE(picture.getWidth() - 1 - last, kRimMargin) << "the label ends at x " << last;
        const float wide = title.getStringWidth(button.label, 0.0f, 1.0f);
        ASSERT_GT(wide, 0.0f);
        sizes.push_back(100.0f * float(last - first + 1) / wide);
    }
    const auto [smallest, largest] = std::minmax_element(sizes.begin(), sizes.end());
    EXPECT_LT(*largest / *smallest, 1.1f) << testing::PrintToString(sizes);
}

// The buttons drawn as a plate with a sign on a light disc at its left end,
// as shipped: every sign shows on its disc. A sign is drawn in the ink or in
// colours darker than the disc; one drawn in white alone leaves the disc
// blank.
TEST(FrontEndButtonsContentTest, EverySignShowsOnItsDisc) {
    KImage::registerHandlers();
    const std::string folder = std::string(ORVANTA_STAGED_DATA) + "/images/";
    const struct {
        const char *screen;
        std::vector<const char *> buttons;
    } screens[] = {
        {"newprofile", {"btnConfirm", "btnCancel"}},
        {"profile", {"btnNew", "btnRename", "btnDelete", "btnBack"}},
        {"mainmenu",
         {"btnPlay", "btnSettings", "btnStats", "btnTrophies", "btnScoreboard", "btnProfiles", "btnCredits", "btnGuide",
          "btnQuit", "btnAvatar"}},
        {"settings", {"btnMainMenu", "btnClose"}},
        {"scoreboard", {"btnReset"}},
        {"popup", {"btnOk", "btnYes", "btnNo", "btnPay"}},
        {"avatarcreator", {"btnMale", "btnFemale", "btnColor", "btnRandom", "btnDone"}},
    };
    // The disc's centre and the circle its sign is drawn in, on a 50-pixel
    // high button.
    constexpr int32_t kCentreX = 26, kCentreY = 25, kSignRadius = 13;
    for (const auto &screen : screens)
        for (const char *button : screen.buttons) {
            const std::string path = folder + screen.screen + "/" + button + ".png";
            SCOPED_TRACE(path);
            const std::string bytes = testsupport::readFile(path);
            KImage picture;
            ASSERT_TRUE(!bytes.empty() && picture.decodeImage(KImage::detectFormat(path.c_str()),
                                                              reinterpret_cast<const unsigned char *>(bytes.data()),
                                                              bytes.size()));
            ASSERT_EQ(picture.getHeight(), 50);
            int32_t marked = 0;
            for (int32_t y = kCentreY - kSignRadius; y <= kCentreY + kSignRadius; ++y)
                for (int32_t x = kCentreX - kSignRadius; x <= kCentreX + kSignRadius; ++x) {
                    if ((x - kCentreX) * (x - kCentreX) + (y - kCentreY) * (y - kCentreY) > kSignRadius * kSignRadius)
                        continue;
                    const auto *p = reinterpret_cast<const unsigned char *>(
                        picture.getPixels() + size_t(y) * size_t(picture.getWidth()) + size_t(x));
                    // The disc's cream is about 233 bright.
                    if (p[0] * 299 + p[1] * 587 + p[2] * 114 < 170 * 1000) ++marked;
                }
            EXPECT_GE(marked, 40) << "the disc is blank";
        }
}

} // namespace
