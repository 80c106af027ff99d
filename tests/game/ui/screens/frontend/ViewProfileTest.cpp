// The profile screen over the loaded game, with profiles saved through the
// profile manager: the list and the panel, choosing, creating, renaming,
// deleting with its confirmation, the limit of ten, the forced naming of the
// default player, and what is saved when.
#include "game/ui/screens/frontend/ViewProfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/rendering/KWindowEvent.h"
#include "engine/ui/KUIEditField.h"
#include "game/ui/screens/frontend/ViewNewProfile.h"
#include "game/ui/screens/milestones/LeastScreen.h"
#include "game/ui/screens/popups/ViewPopup.h"
#include "game/sim/characters/Player.h"
#include "game/framework/Database.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/ISaveable.h"
#include "game/framework/Profile.h"
#include "game/framework/ProfileManager.h"
#include "game/framework/SaveRequest.h"
#include "game/framework/Settings.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/GuiMeter.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/hud/GuiAvatar.h"
#include "tests/game/app/RunFixture.h"
#include "tests/game/sim/characters/CharacterTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

std::vector<std::string> popupsProfile;

// Stands in for the main menu's popup dispatch: a popup over a popup waits,
// any other is pushed over the dimmed top view.
void DispatchPopup(EEvent *event) {
    auto *popup = dynamic_cast<EEventPopup *>(event);
    if (!popup) return;
    std::string line = popup->GetPopupId() + " " + popup->GetTitle() + " " + popup->GetBody();
    for (const std::string &value : popup->values)
        line += " " + value;
    popupsProfile.push_back(line);
    View *top = View::GetTopView();
    if (top && top->hasClassTag("ViewPopup")) {
        View::queuePopup(event);
        return;
    }
    if (top) top->AnimateDimmer(0.7f, 250.0);
    View::PushView(new ViewPopup(popup->GetPopupId(), popup->GetTitle(), popup->GetBody(), popup->GetSound(),
                                 popup->values),
                   false);
}

// Notes, at each save, whose profile is written and the job of the player
// in it.
class ProfileSaveProbe : public ISaveable {
public:
    void save(XMLData *) override {
        saves.push_back(ProfileManager::GetCurrentProfile()->GetName() + ":" +
                        (g_player ? g_player->GetJobID() : "-"));
    }
    std::vector<std::string> saves;
};

struct Look {
    std::string job;
    std::string head;
    RGB4 skin;
    bool effects = true;
};

const RGB4 kAnnSkin(RGB(10, 20, 30), RGB(40, 50, 60), RGB(70, 80, 90), RGB(1, 2, 3));
const RGB4 kZoeSkin(RGB(200, 100, 50), RGB(1, 1, 1), RGB(2, 2, 2), RGB(3, 3, 3));

class ViewProfileTest : public apptest::RunFixture {
protected:
    void SetUp() override {
        apptest::RunFixture::SetUp();
        popupsProfile.clear();
        std::filesystem::create_directories(dataFile(""));
        std::error_code failed;
        std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                   dataFile("font_title.ttf"), failed);
        ASSERT_FALSE(failed) << failed.message();
        std::ofstream(dataFile("database.txt"))
            << chartest::kJobNone << chartest::Record("job", "JOB_CLERK", {})
            << chartest::Record("job", "JOB_COOK", {});
        std::ofstream(dataFile("strings.dat")) << "<data><strings>"
                                                  "<string name=\"PROFILE_NAME\">Name {0}</string>"
                                                  "<string name=\"PROFILE_BTN_PLAYERTITLE\">Job {0}</string>"
                                                  "</strings></data>";
        std::ofstream(dataFile("popups.dat")) << "<data><popups>"
                                                 "<popup name=\"STANDARD\" width=\"600\" height=\"400\"/>"
                                                 "<popup name=\"CHOICE_YESNO\" width=\"600\" height=\"400\"/>"
                                                 "</popups></data>";
        std::ofstream(dataFile("views_nonWide.dat"))
            << "<data><views><view name=\"VIEWROOT\"/><view name=\"LOADING\"/>"
               "<view name=\"NEW_PROFILE\">"
               "<textbox name=\"TXTFIELD_NEWPROFILE\" width=\"300\" height=\"30\"/>"
               "<button name=\"BTN_OK\" event=\"EVENT_NEWPROFILE_CONFIRM\"/>"
               "<button name=\"BTN_CANCEL\" event=\"EVENT_NEWPROFILE_CANCEL\"/>"
               "</view>"
               "<view name=\"PROFILE\">"
               "<scrollbox name=\"profile_scrollbox\"><scrollbar name=\"bar\" height=\"300\"/></scrollbox>"
               "<gridarea name=\"profile_list\"><inner_container numVisibleCols=\"1\" numVisibleRows=\"4\" "
               "columnWidth=\"300\" rowHeight=\"60\"/></gridarea>"
               "<avatar name=\"AVATAR\"/>"
               "<meter name=\"METER_PRACTICALITY\"/><meter name=\"METER_CHARM\"/>"
               "<meter name=\"METER_INTELLIGENCE\"/><meter name=\"METER_HAPPINESS\"/>"
               "<text name=\"TXT_NAME\" width=\"200\" height=\"30\"/>"
               "<text name=\"TXT_JOB_TITLE\" width=\"200\" height=\"30\"/>"
               "<template name=\"TEMPLATE_BTN_PROFILE\"><sprite name=\"background\"/><sprite "
               "name=\"selected\"/>"
               "<avatar name=\"AVATAR\"/><text name=\"TXT_NAME\" width=\"200\" height=\"30\"/>"
               "<text name=\"BTN_PROFILEPROFILE_BTN_PLAYERTITLE\" width=\"200\" height=\"30\"/></template>"
               "</view></views></data>";
        Prepare();
        RunFrames(16);
        // The record start-up reads; ResetState frees it.
        if (!Settings::current) Settings::current = new Settings(nullptr);
        EventHandler::appendStaticCallback("EVENT_POPUP", DispatchPopup);
    }
    void TearDown() override {
        View::ClearViewStack();
        apptest::RunFixture::TearDown();
    }

    // A new game for the player of the name, dressed as asked and saved.
    static void SaveGameOf(const std::string &name, const Look &look) {
        ProfileManager::AddProfile(name);
        ProfileManager::SetCurrentPlayer(name);
        DestroyCityWorld();
        CreateCityWorld(nullptr);
        g_player->name = name;
        if (!look.job.empty()) g_player->SetJob(g_database->GetDatum(look.job));
        g_player->head = look.head;
        g_player->skin = look.skin;
        g_player->initializedAvatar = !look.head.empty();
        Settings::current->effects = look.effects;
        ASSERT_TRUE(SaveGameIfEnabled());
    }
    // The running city made from the recent player's saved game.
    static void LoadRecent() {
        XMLData *saved = ProfileManager::GetCurrentProfile()->LoadSubFile("GAME");
        DestroyCityWorld();
        CreateCityWorld(saved);
        Orvanta2::LoadProfileSettings(saved);
        delete saved;
    }
    std::string gameFile(const std::string &name) const {
        return dir.file("state/v43_" + name + "__GAME.xml");
    }

    // The default player named "Ann" (the selected one: a clerk with traits),
    // then "Zoe" with a saved cook and a made avatar, "Cid" without a saved
    // game and "Dee" whose saved game fails its checksum. Ann is recent and
    // running again.
    void MakeFourProfiles() {
        ProfileManager::RenameProfile(ProfileManager::GetDefaultPlayerName(), "Ann");
        SaveGameOf("Zoe", {"JOB_COOK", "FHEAD7", kZoeSkin, false});
        ProfileManager::AddProfile("Cid");
        SaveGameOf("Dee", {"JOB_COOK", "FHEAD9", kZoeSkin, true});
        std::string damaged = testsupport::readFile(gameFile("Dee"));
        const size_t at = damaged.find("JOB_COOK");
        ASSERT_NE(at, std::string::npos);
        damaged[at + 4] = 'K';
        ASSERT_TRUE(testsupport::writeFile(gameFile("Dee"), damaged));
        SaveGameOf("Ann", {"JOB_CLERK", "FHEAD1", kAnnSkin, true});
        g_player->SetTrait("practicality", 250);
        g_player->SetTrait("charisma", 500);
        g_player->SetTrait("intelligence", 750);
        g_player->SetTrait("happiness", 1000);
        ASSERT_TRUE(SaveGameIfEnabled());
        LoadRecent();
    }

    ViewProfile *Open() {
        probe = std::make_unique<ProfileSaveProbe>();
        auto *screen = new ViewProfile();
        View::PushView(screen, false);
        return screen;
    }
    static void Raise(EEvent *event) { EventHandler::TriggerEvents(event); }
    static void Raise(const char *name) { Raise(new EEvent(name)); }
    static std::string Shown(KUIElement *element) {
        auto *text = dynamic_cast<KUIText *>(element);
        return text && text->getText() ? text->getText() : "";
    }
    static std::vector<std::string> Column(ViewProfile *screen, const char *label) {
        std::vector<std::string> shown;
        for (KUIElement *item : screen->profileList->GetItems())
            shown.push_back(Shown(static_cast<GuiButton *>(item)->GetElement(label)));
        return shown;
    }
    static GuiAvatar *HeadOf(ViewProfile *screen, const std::string &name) {
        return dynamic_cast<GuiAvatar *>(screen->profileButtons.at(name)->GetElement("AVATAR"));
    }
    static bool IsMarked(ViewProfile *screen, const std::string &name) {
        GuiButton *button = screen->profileButtons.at(name);
        return button->GetElement("selected")->visible && !button->GetElement("background")->visible;
    }
    // Pushes the new-profile screen by the event, types the name, confirms
    // and lets the stack pop it.
    void Name(const char *event, const std::string &typed) {
        Raise(event);
        auto *naming = dynamic_cast<ViewNewProfile *>(View::GetTopView());
        ASSERT_NE(naming, nullptr);
        naming->nameField->setText(typed.c_str());
        naming->OnConfirm();
        RunFrames(1);
    }
    // Frames until the top popup has opened.
    void OpenPopup() {
        auto *popup = dynamic_cast<ViewPopup *>(View::GetTopView());
        ASSERT_NE(popup, nullptr);
        for (int frame = 0; frame < 100 && !popup->IsOpeningOver(); frame++)
            RunFrames(1);
        ASSERT_TRUE(popup->IsOpeningOver());
    }
    static std::vector<std::string> StackClasses() {
        std::vector<std::string> classes;
        for (View *view : View::GetViewStack())
            classes.push_back(view->GetClassName());
        return classes;
    }

    std::unique_ptr<ProfileSaveProbe> probe;
};

TEST_F(ViewProfileTest, TheListKeepsTheFileOrderAndShowsEachStoredPlayer) {
    MakeFourProfiles();
    ViewProfile *screen = Open();
    EXPECT_EQ(screen->selectedName, "Ann");
    EXPECT_EQ(Column(screen, "TXT_NAME"),
              (std::vector<std::string>{"Name Ann", "Name Zoe", "Name Cid", "Name Dee"}));
    EXPECT_EQ(Column(screen, "BTN_PROFILEPROFILE_BTN_PLAYERTITLE"),
              (std::vector<std::string>{"Job JOB_CLERK name", "Job JOB_COOK name", "Job {0}", "Job {0}"}));
    EXPECT_TRUE(IsMarked(screen, "Ann"));
    for (const char *other : {"Zoe", "Cid", "Dee"})
        EXPECT_FALSE(screen->profileButtons.at(other)->GetElement("selected")->visible) << other;
    EXPECT_EQ(HeadOf(screen, "Ann")->GetHeadID(), "FHEAD1");
    EXPECT_EQ(HeadOf(screen, "Zoe")->GetHeadID(), "FHEAD7");
    EXPECT_EQ(HeadOf(screen, "Zoe")->GetColors(), kZoeSkin);
    EXPECT_EQ(HeadOf(screen, "Cid")->GetHeadID(), "") << "no saved game: the template look";
    EXPECT_EQ(HeadOf(screen, "Dee")->GetHeadID(), "") << "damaged: the template look";

    const std::pair<const char *, float> meters[] = {{"METER_PRACTICALITY", 0.25f},
                                                     {"METER_CHARM", 0.5f},
                                                     {"METER_INTELLIGENCE", 0.75f},
                                                     {"METER_HAPPINESS", 1.0f}};
    for (const auto &[meter, value] : meters)
        EXPECT_FLOAT_EQ(dynamic_cast<GuiMeter *>(screen->namedElements.at(meter))->GetValue(true), value)
            << meter;
    EXPECT_EQ(Shown(screen->namedElements.at("TXT_NAME")), "Ann");
    EXPECT_EQ(Shown(screen->namedElements.at("TXT_JOB_TITLE")), "JOB_CLERK name");
    EXPECT_TRUE(screen->namedElements.at("AVATAR")->visible);
    // Reading the others left Ann current, and the rebuild saved her game.
    EXPECT_EQ(ProfileManager::GetRecentPlayerName(), "Ann");
    EXPECT_EQ(probe->saves, std::vector<std::string>{"Ann:JOB_CLERK"});
}

TEST_F(ViewProfileTest, ChoosingSavesTheOldGameLoadsTheNewOneAndSavesIt) {
    MakeFourProfiles();
    ViewProfile *screen = Open();
    GuiButton *zoeButton = screen->profileButtons.at("Zoe");
    probe->saves.clear();

    Raise(new EEventString("EVENT_SELECT_THIS_PROFILE", "Ann"));
    EXPECT_TRUE(probe->saves.empty()) << "the selected profile: nothing saved or loaded";
    EXPECT_EQ(g_player->GetJobID(), "JOB_CLERK");

    // Names from anywhere but the list are refused.
    for (const char *name : {"Nobody", "../Ann", "zoe", ""})
        Raise(new EEventString("EVENT_SELECT_THIS_PROFILE", name));
    EXPECT_TRUE(probe->saves.empty());
    EXPECT_EQ(ProfileManager::GetRecentPlayerName(), "Ann");

    Raise(new EEventString("EVENT_SELECT_THIS_PROFILE", "Zoe"));
    EXPECT_EQ(probe->saves, (std::vector<std::string>{"Ann:JOB_CLERK", "Zoe:JOB_COOK"}));
    EXPECT_EQ(ProfileManager::GetRecentPlayerName(), "Zoe");
    EXPECT_EQ(g_player->GetJobID(), "JOB_COOK");
    EXPECT_EQ(g_player->GetHead(), "FHEAD7");
    EXPECT_FALSE(Settings::current->effects) << "Zoe's settings";
    EXPECT_TRUE(IsMarked(screen, "Zoe"));
    EXPECT_FALSE(IsMarked(screen, "Ann"));
    EXPECT_EQ(screen->profileButtons.at("Zoe"), zoeButton) << "the column is not rebuilt";
    EXPECT_EQ(Shown(screen->namedElements.at("TXT_NAME")), "Zoe");
    EXPECT_EQ(Shown(screen->namedElements.at("TXT_JOB_TITLE")), "JOB_COOK name");

    // The damaged game gives way to a new one, saved at once.
    probe->saves.clear();
    Raise(new EEventString("EVENT_SELECT_THIS_PROFILE", "Dee"));
    EXPECT_EQ(probe->saves, (std::vector<std::string>{"Zoe:JOB_COOK", "Dee:JOB_NONE"}));
    EXPECT_NE(g_player->GetHead(), "FHEAD9");
    std::unique_ptr<XMLData> rewritten = std::make_unique<XMLData>();
    EXPECT_TRUE(rewritten->Load(gameFile("Dee").c_str(), true));
}

TEST_F(ViewProfileTest, CreatingSavesTheOldGameThenStartsAndSavesTheNewPlayer) {
    MakeFourProfiles();
    ViewProfile *screen = Open();
    probe->saves.clear();
    Raise("EVENT_NEW");
    EXPECT_FALSE(screen->renaming);
    EXPECT_EQ(View::GetTopView()->GetClassName(), "ViewNewProfile");
    Raise("EVENT_NEWPROFILE_CANCEL");
    RunFrames(1);
    // Cancelled: nothing changes.
    EXPECT_EQ(View::GetTopView(), screen);
    EXPECT_EQ(ProfileManager::GetProfileNames().size(), 4u);
    EXPECT_TRUE(probe->saves.empty());

    Name("EVENT_NEW", "Eve");
    EXPECT_EQ(View::GetTopView(), screen);
    EXPECT_EQ(ProfileManager::GetProfileNames(),
              (std::vector<std::string>{"Ann", "Zoe", "Cid", "Dee", "Eve"}));
    EXPECT_EQ(ProfileManager::GetRecentPlayerName(), "Eve");
    EXPECT_EQ(screen->selectedName, "Eve");
    // Ann's game, Eve's new game, then the rebuild's save.
    EXPECT_EQ(probe->saves, (std::vector<std::string>{"Ann:JOB_CLERK", "Eve:JOB_NONE", "Eve:JOB_NONE"}));
    EXPECT_EQ(g_player->name, "Eve");
    EXPECT_TRUE(IsMarked(screen, "Eve"));
    EXPECT_EQ(Column(screen, "TXT_NAME").back(), "Name Eve");
    EXPECT_TRUE(testsupport::fileExists(gameFile("Eve")));
    EXPECT_TRUE(popupsProfile.empty());
}

TEST_F(ViewProfileTest, RenamingRefusesAnyExistingNameButTheUnchangedOne) {
    MakeFourProfiles();
    ViewProfile *screen = Open();
    const struct {
        const char *event, *typed;
        bool refused;
    } cases[] = {{"EVENT_RENAME", "ANN", true},
                 {"EVENT_RENAME", "zoe", true},
                 {"EVENT_RENAME", "Ann", false},
                 {"EVENT_NEW", "ann", true},
                 {"EVENT_NEW", "Cid", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.event) + " " + c.typed);
        popupsProfile.clear();
        Name(c.event, c.typed);
        EXPECT_EQ(popupsProfile, c.refused
                              ? std::vector<std::string>{"STANDARD PROFILE_EXISTS_TITLE PROFILE_EXISTS_BODY"}
                              : std::vector<std::string>{});
        EXPECT_EQ(ProfileManager::GetProfileNames(), (std::vector<std::string>{"Ann", "Zoe", "Cid", "Dee"}));
        if (c.refused) {
            // The refusal is answered; accepting it deletes nothing.
            OpenPopup();
            Raise("EVENT_POPUP_ACCEPT");
            RunFrames(1);
        }
        EXPECT_EQ(View::GetTopView(), screen);
    }
    EXPECT_EQ(ProfileManager::GetProfileNames(), (std::vector<std::string>{"Ann", "Zoe", "Cid", "Dee"}));

    probe->saves.clear();
    Name("EVENT_RENAME", "Bea");
    EXPECT_EQ(ProfileManager::GetProfileNames(), (std::vector<std::string>{"Bea", "Zoe", "Cid", "Dee"}));
    EXPECT_EQ(screen->selectedName, "Bea");
    EXPECT_EQ(g_player->name, "Bea");
    EXPECT_EQ(probe->saves, std::vector<std::string>{"Bea:JOB_CLERK"});
    EXPECT_FALSE(testsupport::fileExists(gameFile("Ann")));
    EXPECT_TRUE(testsupport::fileExists(gameFile("Bea")));
    EXPECT_EQ(Shown(screen->namedElements.at("TXT_NAME")), "Bea");
}

TEST_F(ViewProfileTest, TenListedProfilesRefuseANewOneNineAllowIt) {
    for (int i = 1; i <= 8; ++i)
        ProfileManager::AddProfile("P" + std::to_string(i));
    ProfileManager::SetCurrentPlayer("P1");
    LoadRecent();
    ViewProfile *screen = Open();
    ASSERT_EQ(screen->profileButtons.size(), 9u) << "the default player's entry counts";
    Raise("EVENT_NEW");
    EXPECT_EQ(View::GetTopView()->GetClassName(), "ViewNewProfile");
    EXPECT_TRUE(popupsProfile.empty());
    Raise("EVENT_NEWPROFILE_CANCEL");
    RunFrames(1);
    EXPECT_EQ(View::GetTopView(), screen);

    ProfileManager::AddProfile("P9");
    screen->RebuildProfileList();
    Raise("EVENT_NEW");
    EXPECT_EQ(popupsProfile, std::vector<std::string>{"STANDARD TOO_MANY_PROFILES_TITLE TOO_MANY_PROFILES_BODY 10"});
    EXPECT_EQ(View::GetTopView()->GetClassName(), "ViewPopup");
}

TEST_F(ViewProfileTest, DeletingTheLastNamedProfileLeavesTheDefaultPlayerAndAsksForAName) {
    ProfileManager::RenameProfile(ProfileManager::GetDefaultPlayerName(), "Ann");
    SaveGameOf("Ann", {"JOB_CLERK", "FHEAD1", kAnnSkin, true});
    ViewProfile *screen = Open();
    ASSERT_TRUE(testsupport::fileExists(gameFile("Ann")));

    // An accept heard before any confirmation deletes nothing.
    Raise("EVENT_POPUP_ACCEPT");
    EXPECT_EQ(ProfileManager::GetProfileNames(), std::vector<std::string>{"Ann"});

    Raise("EVENT_DELETE");
    EXPECT_EQ(popupsProfile, std::vector<std::string>{"CHOICE_YESNO PROFILE_CONFIRM PROFILE_CONFIRM_TEXT Ann"});
    // Still opening: the accept is dropped.
    Raise("EVENT_POPUP_ACCEPT");
    EXPECT_EQ(ProfileManager::GetProfileNames(), std::vector<std::string>{"Ann"});
    EXPECT_EQ(View::GetTopView()->GetClassName(), "ViewPopup");

    OpenPopup();
    probe->saves.clear();
    Raise("EVENT_POPUP_ACCEPT");
    EXPECT_EQ(ProfileManager::GetProfileNames(), std::vector<std::string>{"DEFAULT_PLAYER"});
    EXPECT_EQ(screen->selectedName, "DEFAULT_PLAYER");
    EXPECT_FALSE(testsupport::fileExists(gameFile("Ann")));
    EXPECT_EQ(g_player->GetJobID(), "JOB_NONE") << "the default player's new game";
    // Only the rebuild saves.
    EXPECT_EQ(probe->saves, std::vector<std::string>{"DEFAULT_PLAYER:JOB_NONE"});
    EXPECT_EQ(Column(screen, "TXT_NAME"), std::vector<std::string>{"Name {0}"});
    EXPECT_EQ(dynamic_cast<GuiText *>(screen->profileButtons.at("DEFAULT_PLAYER")->GetElement("TXT_NAME"))
                  ->GetStringID(),
              "PROFILE_NAME");
    EXPECT_EQ(Shown(screen->namedElements.at("TXT_NAME")), "DEFAULT_PLAYER");

    RunFrames(1);
    EXPECT_EQ(StackClasses().back(), "ViewNewProfile");
    EXPECT_EQ(StackClasses()[StackClasses().size() - 2], "ViewProfile");
    EXPECT_TRUE(screen->renaming);
    auto *naming = dynamic_cast<ViewNewProfile *>(View::GetTopView());
    EXPECT_STREQ(naming->nameField->getText(), "");
    EXPECT_FALSE(screen->confirmPending);

    // Naming the default player renames it.
    naming->nameField->setText("Bea");
    naming->OnConfirm();
    RunFrames(1);
    EXPECT_EQ(ProfileManager::GetProfileNames(), std::vector<std::string>{"Bea"});
    EXPECT_EQ(View::GetTopView(), screen);
}

TEST_F(ViewProfileTest, AnAcceptOfAnotherPopupWhileTheConfirmationWaitsDeletesNothing) {
    MakeFourProfiles();
    Open();
    Raise(new EEventPopup("EVENT_POPUP", "STANDARD", "OTHER_TITLE", "OTHER_BODY", ""));
    OpenPopup();
    Raise("EVENT_DELETE");
    EXPECT_EQ(View::CountQueuedPopups(), 1u) << "the confirmation waits behind the open popup";
    Raise("EVENT_POPUP_ACCEPT");
    EXPECT_EQ(ProfileManager::GetProfileNames().size(), 4u);
    RunFrames(1);
    auto *confirmation = dynamic_cast<ViewPopup *>(View::GetTopView());
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(confirmation->GetTitleID(), "PROFILE_CONFIRM");
    OpenPopup();
    Raise("EVENT_POPUP_ACCEPT");
    EXPECT_EQ(ProfileManager::GetProfileNames(), (std::vector<std::string>{"Zoe", "Cid", "Dee"}));
    EXPECT_EQ(ProfileManager::GetRecentPlayerName(), "Zoe");
    EXPECT_EQ(g_player->GetJobID(), "JOB_COOK");
}

TEST_F(ViewProfileTest, WhileTheDefaultPlayerIsRecentTheNamingScreenStandsAboveTheRefusal) {
    SaveGameOf("Zoe", {"JOB_COOK", "FHEAD7", kZoeSkin, true});
    ProfileManager::SetCurrentPlayer(ProfileManager::GetDefaultPlayerName());
    LoadRecent();
    ViewProfile *screen = Open();
    Name("EVENT_NEW", "ZOE");
    EXPECT_EQ(popupsProfile, std::vector<std::string>{"STANDARD PROFILE_EXISTS_TITLE PROFILE_EXISTS_BODY"});
    const std::vector<std::string> stack = StackClasses();
    ASSERT_GE(stack.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(stack.end() - 3, stack.end()),
              (std::vector<std::string>{"ViewProfile", "ViewPopup", "ViewNewProfile"}));
    EXPECT_TRUE(screen->renaming);
    EXPECT_EQ(ProfileManager::GetProfileNames(), (std::vector<std::string>{"DEFAULT_PLAYER", "Zoe"}));
}

TEST_F(ViewProfileTest, WithSavingDisabledNoGameIsWrittenButProfilesStillChange) {
    MakeFourProfiles();
    g_savesEnabled = false;
    const std::string annGame = testsupport::readFile(gameFile("Ann"));
    ViewProfile *screen = Open();
    Raise(new EEventString("EVENT_SELECT_THIS_PROFILE", "Zoe"));
    EXPECT_EQ(g_player->GetJobID(), "JOB_COOK");
    Name("EVENT_NEW", "Eve");
    EXPECT_EQ(screen->selectedName, "Eve");
    Name("EVENT_RENAME", "Fay");
    Raise("EVENT_DELETE");
    OpenPopup();
    Raise("EVENT_POPUP_ACCEPT");
    RunFrames(1);
    EXPECT_TRUE(probe->saves.empty());
    EXPECT_EQ(testsupport::readFile(gameFile("Ann")), annGame);
    EXPECT_FALSE(testsupport::fileExists(gameFile("Eve")));
    EXPECT_FALSE(testsupport::fileExists(gameFile("Fay")));
    EXPECT_EQ(ProfileManager::GetProfileNames(), (std::vector<std::string>{"Ann", "Zoe", "Cid", "Dee"}));
    EXPECT_EQ(screen->selectedName, "Ann");
}

TEST_F(ViewProfileTest, TheBackButtonAndEscapeCloseTheScreen) {
    ViewProfile *screen = Open();
    Raise("EVENT_SELECT");
    EXPECT_EQ(screen->closeCount, 1);
    RunFrames(1);
    EXPECT_NE(View::GetTopView(), screen);

    screen = Open();
    RunFrames(1);
    KWindowEvent key;
    key.keyCode = LeastScreen::kKeyEscape;
    key.type = KWindowEvent::kKeyDown;
    View::HandleWindowEvent(&key);
    EXPECT_EQ(screen->closeCount, 0) << "held";
    key.type = KWindowEvent::kKeyUp;
    View::HandleWindowEvent(&key);
    EXPECT_EQ(screen->closeCount, 1);
    RunFrames(1);
    EXPECT_NE(View::GetTopView(), screen);
}

} // namespace
