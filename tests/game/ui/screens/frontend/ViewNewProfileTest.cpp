// The new-profile screen over the loaded game: its name field, the rule,
// Enter, the confirm and cancel buttons and the name read back.
#include "game/ui/screens/frontend/ViewNewProfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/rendering/KWindowEvent.h"
#include "engine/ui/KUIEditField.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "tests/game/app/RunFixture.h"

namespace {

std::vector<std::string> popupsNewProfile;

void KeepPopupNewProfile(EEvent *event) {
    auto *popup = dynamic_cast<EEventPopup *>(event);
    popupsNewProfile.push_back(popup ? popup->GetPopupId() + " " + popup->GetTitle() + " " + popup->GetBody() + " [" +
                                 popup->GetSound() + "]"
                           : "?");
}

class ViewNewProfileTest : public apptest::RunFixture {
protected:
    void SetUp() override {
        apptest::RunFixture::SetUp();
        popupsNewProfile.clear();
        std::filesystem::create_directories(dataFile(""));
        std::error_code failed;
        std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                   dataFile("font_title.ttf"), failed);
        ASSERT_FALSE(failed) << failed.message();
        std::ofstream out(dataFile("views_nonWide.dat"));
        out << "<data><views><view name=\"VIEWROOT\"/><view name=\"LOADING\"/>"
               "<view name=\"NEW_PROFILE\">"
               "<textbox name=\"TXTFIELD_NEWPROFILE\" width=\"300\" height=\"30\"/>"
               "<button name=\"BTN_OK\" event=\"EVENT_NEWPROFILE_CONFIRM\"/>"
               "<button name=\"BTN_CANCEL\" event=\"EVENT_NEWPROFILE_CANCEL\"/>"
               "</view></views></data>";
        out.close();
        Prepare();
        RunFrames(16);
        EventHandler::appendStaticCallback("EVENT_POPUP", KeepPopupNewProfile);
    }

    ViewNewProfile *Open(const std::string &name) {
        auto *screen = new ViewNewProfile(name);
        View::PushView(screen, false);
        RunFrames(1);
        return screen;
    }
    static void Send(int32_t type, int32_t keyCode) {
        KWindowEvent event;
        event.type = type;
        event.keyCode = keyCode;
        View::HandleWindowEvent(&event);
    }
    static void Type(const std::string &text) {
        for (char c : text) {
            KWindowEvent event;
            event.type = KWindowEvent::kCharacter;
            event.character = static_cast<unsigned char>(c);
            View::HandleWindowEvent(&event);
        }
    }
};

TEST_F(ViewNewProfileTest, TheFieldHoldsTheNameTakesTheFocusAndKeepsTwelveCharacters) {
    ViewNewProfile *screen = Open("Bob");
    ASSERT_NE(screen->nameField, nullptr);
    EXPECT_STREQ(screen->nameField->getText(), "Bob");
    EXPECT_EQ(KUIElement::s_focusElement, screen->nameField);
    Type("by Tables and more");
    EXPECT_STREQ(screen->nameField->getText(), "Bobby Tables");
    EXPECT_EQ(View::GetTopView(), screen);
    EXPECT_TRUE(screen->namedElements.at("BTN_CANCEL")->visible);
    screen->HideCancel();
    EXPECT_FALSE(screen->namedElements.at("BTN_CANCEL")->visible);
}

TEST_F(ViewNewProfileTest, WithoutCancelTheConfirmButtonStandsInThePanelsMiddle) {
    ViewNewProfile *screen = Open("Ann");
    KUIElement panel(screen);
    panel.setPosition(550.0f, 300.0f);
    panel.setSize(500.0f, 300.0f);
    KUIElement confirm(screen);
    confirm.setPosition(600.0f, 500.0f);
    confirm.setSize(160.0f, 50.0f);
    screen->namedElements["NEW_PROFILE_PANEL"] = &panel;
    screen->namedElements["BTN_CONFIRM"] = &confirm;
    screen->HideCancel();
    EXPECT_EQ(confirm.getX() + confirm.getWidth() / 2.0f, panel.getX() + panel.getWidth() / 2.0f);
    EXPECT_EQ(confirm.getY(), 500.0f);
    screen->namedElements.erase("NEW_PROFILE_PANEL");
    screen->namedElements.erase("BTN_CONFIRM");
}

TEST_F(ViewNewProfileTest, ValidNamesConfirmAndAreReadBackWithoutTrailingBlanks) {
    const struct {
        const char *typed, *read;
    } cases[] = {{"Ann", "Ann"}, {"Ann Lee", "Ann Lee"}, {"Ann ", "Ann"}, {"R2 D2", "R2 D2"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        ViewNewProfile *screen = Open(c.typed);
        EXPECT_EQ(screen->GetProfileName(), "") << "not confirmed yet";
        EventHandler::TriggerEvents(new EEvent("EVENT_NEWPROFILE_CONFIRM"));
        EXPECT_TRUE(screen->confirmed);
        EXPECT_EQ(screen->closeCount, 1);
        EXPECT_EQ(screen->GetProfileName(), c.read);
        RunFrames(1);
        EXPECT_NE(View::GetTopView(), screen);
    }
    EXPECT_TRUE(popupsNewProfile.empty());
}

TEST_F(ViewNewProfileTest, AnInvalidNameEmptiesTheFieldAndRaisesThePopup) {
    for (const char *typed : {"", " Ann", "Ann!", "Ann-Lee", "An\xc3\xab", "An\xeb"}) {
        SCOPED_TRACE(typed);
        popupsNewProfile.clear();
        ViewNewProfile *screen = Open(typed);
        EventHandler::TriggerEvents(new EEvent("EVENT_NEWPROFILE_CONFIRM"));
        EXPECT_FALSE(screen->confirmed);
        EXPECT_EQ(screen->closeCount, 0);
        EXPECT_STREQ(screen->nameField->getText(), "");
        EXPECT_EQ(popupsNewProfile, std::vector<std::string>{"STANDARD INVALID_NAME_TITLE INVALID_NAME_BODY []"});
        EXPECT_EQ(screen->GetProfileName(), "");
        screen->closeCount = 1;
        RunFrames(1);
    }
}

TEST_F(ViewNewProfileTest, AfterARefusedNameTheFieldTakesTypingAgainOnceThePopupCloses) {
    ViewNewProfile *screen = Open("Ann!");
    Send(KWindowEvent::kKeyUp, ViewNewProfile::kKeyEnter);
    ASSERT_EQ(popupsNewProfile.size(), 1u);
    // The popup stands over the screen with the keyboard, then closes.
    auto *popup = new View("ViewPopup");
    View::PushView(popup, false);
    KUIElement::s_focusElement->setFocus(false);
    KUIElement::s_focusElement = popup;
    RunFrames(1);
    popup->closeCount = 1;
    RunFrames(1);
    ASSERT_EQ(View::GetTopView(), screen);
    Type("Ann");
    EXPECT_STREQ(screen->nameField->getText(), "Ann");
    Send(KWindowEvent::kKeyUp, ViewNewProfile::kKeyEnter);
    EXPECT_EQ(screen->GetProfileName(), "Ann");
}

TEST_F(ViewNewProfileTest, EnterConfirmsOnItsReleaseOnly) {
    ViewNewProfile *screen = Open("Ann");
    Send(KWindowEvent::kKeyDown, ViewNewProfile::kKeyEnter);
    Send(KWindowEvent::kKeyUp, 30);
    EXPECT_FALSE(screen->confirmed) << "held, or another key";
    Send(KWindowEvent::kKeyUp, ViewNewProfile::kKeyEnter);
    EXPECT_TRUE(screen->confirmed);
    EXPECT_EQ(screen->GetProfileName(), "Ann");
}

TEST_F(ViewNewProfileTest, CancelGivesNoNameEvenWithAValidOneTyped) {
    ViewNewProfile *screen = Open("Ann");
    EventHandler::TriggerEvents(new EEvent("EVENT_NEWPROFILE_CANCEL"));
    EXPECT_EQ(screen->closeCount, 1);
    EXPECT_FALSE(screen->confirmed);
    EXPECT_EQ(screen->GetProfileName(), "");
    RunFrames(1);
    EXPECT_NE(View::GetTopView(), screen);
}

} // namespace
