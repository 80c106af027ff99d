// The main menu over the loaded game: its title, the first-name loop, the
// corrupt-file notice, saving when screens close over it and quitting.
#include "game/app/ViewMain.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/ui/KUIEditField.h"
#include "game/app/ViewNewProfile.h"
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

// Stands in for the popup view: each popup event pushes a view of the
// popup's tag over the top.
void PushPopupView(EEvent *) {
    auto *popup = new View("ViewPopup");
    popup->isPopup = true;
    View::PushView(popup, false);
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
    EXPECT_EQ(View::GetTopView(), menu) << "nothing else in the notice's frame";
    RunFrames(1);
    EXPECT_NE(dynamic_cast<ViewNewProfile *>(View::GetTopView()), nullptr);
    EXPECT_EQ(popups.size(), 1u);

    // A new menu reports it again.
    View::ClearViewStack();
    OpenMenu();
    RunFrames(1);
    EXPECT_EQ(popups.size(), 2u);
}

TEST_F(ViewMainTest, QuitEndsTheRunOnlyAfterTheQuitPopupIsAccepted) {
    ProfileManager::AddProfile("Ann");
    ProfileManager::SetCurrentPlayer("Ann");
    ViewMain *menu = OpenMenu();
    EventHandler::appendStaticCallback("EVENT_POPUP", PushPopupView);
    RunFrames(1);

    // An accepted popup that is not the quit question does not quit.
    EventHandler::TriggerEvents(new EEventPopup("EVENT_POPUP", "STANDARD", "SOME_TITLE", "SOME_BODY", ""));
    EventHandler::TriggerEvents(new EEvent("EVENT_POPUP_ACCEPT"));
    Close(View::GetTopView());
    RunFrames(2);
    EXPECT_EQ(View::GetTopView(), menu);
    EXPECT_FALSE(menu->quitConfirmed);

    // Quit, then cancel: the menu stays.
    EventHandler::TriggerEvents(new EEvent("EVENT_EXIT_GAME"));
    EXPECT_EQ(popups.back(), "CHOICE_YESNO QUIT_CONFIRM_TITLE");
    Close(View::GetTopView());
    RunFrames(2);
    EXPECT_EQ(View::GetTopView(), menu);
    EXPECT_EQ(menu->closeCount, 0);

    // Quit, then accept: the menu closes.
    EventHandler::TriggerEvents(new EEvent("EVENT_EXIT_GAME"));
    EventHandler::TriggerEvents(new EEvent("EVENT_POPUP_ACCEPT"));
    EXPECT_TRUE(menu->quitConfirmed);
    Close(View::GetTopView());
    RunFrames(1);
    EXPECT_EQ(menu->closeCount, 1);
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
