// The main menu over the loaded game: its title, the first-name loop, the
// corrupt-file notice, saving when screens close over it and quitting.
#include "game/app/ViewMain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/ui/KUIEditField.h"
#include "game/app/ViewNewProfile.h"
#include "game/app/ViewPopup.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/ProfileManager.h"
#include "game/framework/SaveRequest.h"
#include "game/framework/XMLData.h"
#include "game/gui/GuiText.h"
#include "tests/game/app/RunFixture.h"

namespace {

std::vector<std::string> popups;

void KeepPopup(EEvent *event) {
    auto *popup = dynamic_cast<EEventPopup *>(event);
    popups.push_back(popup ? popup->GetPopupId() + " " + popup->GetTitle() : "?");
}

class ViewMainTest : public apptest::RunFixture {
protected:
    void SetUp() override {
        apptest::RunFixture::SetUp();
        popups.clear();
        XMLData::ResetCorruptionFlag();
        std::filesystem::create_directories(dataFile(""));
        std::error_code failed;
        std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                   dataFile("font_title.ttf"), failed);
        ASSERT_FALSE(failed) << failed.message();
        std::ofstream views(dataFile("views_nonWide.dat"));
        views << "<data><views><view name=\"VIEWROOT\"/><view name=\"LOADING\"/>"
                 "<view name=\"MAIN\">"
                 "<text name=\"TXT_TITLE\" width=\"600\" height=\"40\" stringID=\"MAIN_TITLE\"/>"
                 "<text name=\"TXT_VERSION\" width=\"300\" height=\"40\" stringID=\"MAIN_VERSION\"/>"
                 "<text name=\"TXT_LEGAL\" width=\"600\" height=\"40\" stringID=\"MAIN_LEGAL\"/>"
                 "<avatar name=\"AVATAR\"/>"
                 "</view>"
                 "<view name=\"NEW_PROFILE\">"
                 "<textbox name=\"TXTFIELD_NEWPROFILE\" width=\"300\" height=\"30\"/>"
                 "<button name=\"BTN_CANCEL\" event=\"EVENT_NEWPROFILE_CANCEL\"/>"
                 "</view></views></data>";
        views.close();
        std::ofstream strings(dataFile("strings.dat"));
        strings << "<data><strings>"
                   "<string name=\"MAIN_TITLE\" font=\"font_title.ttf\">[{0}]</string>"
                   "<string name=\"MAIN_VERSION\" font=\"font_title.ttf\">v{0}</string>"
                   "<string name=\"MAIN_LEGAL\" font=\"font_title.ttf\">x</string>"
                   "</strings></data>";
        strings.close();
        Prepare();
        RunFrames(16);
        EventHandler::appendStaticCallback("EVENT_POPUP", KeepPopup);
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
    naming->OnCancel(nullptr);
    RunFrames(2);
    naming = dynamic_cast<ViewNewProfile *>(View::GetTopView());
    ASSERT_NE(naming, nullptr) << "asked again after a cancel";
    size_t namingScreens = 0;
    for (View *view : View::GetViewStack()) namingScreens += view->hasClassTag("ViewNewProfile") ? 1 : 0;
    EXPECT_EQ(namingScreens, 1u) << "one naming screen at a time";

    naming->nameField->setText("Ann");
    naming->OnConfirm();
    RunFrames(2);
    EXPECT_EQ(View::GetTopView(), menu);
    EXPECT_EQ(ProfileManager::GetRecentPlayerName(), "Ann");
    EXPECT_TRUE(ProfileManager::HasProfile("Ann"));
    EXPECT_FALSE(ProfileManager::HasProfile(ProfileManager::GetDefaultPlayerName()));
    EXPECT_TRUE(SavedFile());
    EXPECT_EQ(Text(menu, "TXT_TITLE"), "[Ann]");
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

} // namespace
