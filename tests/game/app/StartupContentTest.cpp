// The start-up over the staged default content, in both layouts: the chain
// of views up to the new-profile screen, naming the first player, the quit
// question, and a template of its own for every popup style the game raises.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "engine/platform/sound/KSound.h"
#include "engine/platform/sound/dsound/Backend.h"
#include "engine/platform/rendering/KMatrix4x4.h"
#include "engine/platform/video/KVideo.h"
#include "engine/platform/os/KWindowSystemHeadless.h"
#include "engine/ui/KUIButton.h"
#include "game/app/Orvanta2.h"
#include "game/ui/screens/View.h"
#include "game/ui/screens/frontend/ViewMain.h"
#include "game/ui/screens/frontend/ViewNewProfile.h"
#include "game/ui/screens/popups/ViewPopup.h"
#include "game/framework/EEvent.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/GameData.h"
#include "game/framework/ProfileManager.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/GuiTextbox.h"
#include "game/ui/widgets/SoundSystem.h"
#include "tests/engine/platform/sound/SoundTestSupport.h"
#include "tests/game/app/GoldenPicture.h"
#include "tests/game/app/StagedRun.h"
#include "tests/game/app/StagedRunFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using stagedrun::Click;
using stagedrun::PlayMoviesAndSound;
using stagedrun::TopName;





class StartupContentTest : public apptest::StagedRunTest {
protected:
    void SetUp() override {
        StagedRunTest::SetUp();
        EventHandler::appendStaticCallback("EVENT_INTRO_MOVIE_DONE", [](EEvent *) { ++movieEnds; });
        movieEnds = 0;
    }

    // Runs the start-up until the new-profile screen; the classes of the
    // views on top, each once, in the order they came.
    std::vector<std::string> RunToNaming() {
        Prepare();
        std::vector<std::string> chain{TopName()};
        for (int32_t i = 0; i < 1500 && chain.back() != "ViewNewProfile"; ++i) {
            PlayMoviesAndSound();
            RunFrames(1);
            if (TopName() != chain.back()) chain.push_back(TopName());
        }
        return chain;
    }
    // The log's lines that report a file that could not be read.
    std::vector<std::string> FileFaults() {
        return LogLinesWith({"error", "cannot", "missing", "unreadable", "not found", "no template"});
    }
    static std::string TitleText(View *menu) {
        auto found = menu->namedElements.find("TXT_TITLE");
        if (found == menu->namedElements.end() || !found->second->hasClassTag("GuiText")) return "";
        const char *text = static_cast<GuiText *>(found->second)->getText();
        return text ? text : "";
    }
    // Lets the top popup finish opening.
    void OpenFully() { RunFrames(10); }
    // Names the first player "Ann" on the new-profile screen; the menu.
    View *NameAnn() {
        auto *naming = dynamic_cast<ViewNewProfile *>(View::GetTopView());
        if (!naming || !naming->nameField) return nullptr;
        OpenFully();
        naming->nameField->setText("Ann");
        if (!Click(naming, "BTN_CONFIRM")) return nullptr;
        RunFrames(2);
        return TopName() == "ViewMain" ? View::GetTopView() : nullptr;
    }

    static int32_t movieEnds;
};

int32_t StartupContentTest::movieEnds = 0;

TEST_P(StartupContentTest, TheChainRunsToTheMainMenuAndAsksForAFirstName) {
    EXPECT_EQ(RunToNaming(), (std::vector<std::string>{"ViewLoading", "ViewPellorinSplash", "ViewStudioSplash",
                                                       "ViewIntro", "ViewMain", "ViewNewProfile"}));
    EXPECT_EQ(movieEnds, 1) << "the intro ends through its movie";
    EXPECT_EQ(SoundSystem::GetCurrentMusic(), "mainmenu_loop");
    EXPECT_NE(SoundSystem::GetMusic("mainmenu_loop"), nullptr);
    EXPECT_EQ(FileFaults(), std::vector<std::string>{});
    ASSERT_NE(FontSystem::GetStringNode("TEXT_SKIP_MOVIE"), nullptr);
    ShutDown();
    EXPECT_EQ(FontSystem::GetStringNode("TEXT_SKIP_MOVIE"), nullptr) << "no string outlives its data";
}

TEST_P(StartupContentTest, TheSplashesStandInTheMiddleOfTheLayoutsScreen) {
    // Each splash's picture is drawn for the wide screen: the narrow one
    // shows its middle, the emblem and the name whole.
    const float screenWidth = GetParam() ? 1600.0f : 1200.0f;
    Prepare();
    std::vector<std::string> seen;
    for (int32_t i = 0; i < 1500 && TopName() != "ViewIntro"; ++i) {
        PlayMoviesAndSound();
        RunFrames(1);
        View *top = View::GetTopView();
        if (!top) continue;
        for (const char *logo : {"PELLORINSPLASH_LOGO", "STUDIOSPLASH_LOGO"}) {
            auto found = top->namedElements.find(logo);
            if (found == top->namedElements.end()) continue;
            if (std::find(seen.begin(), seen.end(), logo) != seen.end()) continue;
            seen.push_back(logo);
            float left = 0, y = 0;
            found->second->localToWindow(0.0f, 0.0f, &left, &y);
            EXPECT_FLOAT_EQ(left + found->second->getWidth() / 2.0f, screenWidth / 2.0f) << logo;
        }
    }
    EXPECT_EQ(seen.size(), 2u) << "both splashes shown";
}

TEST_P(StartupContentTest, ConfirmingAnnRenamesTheDefaultProfileAndTitlesTheMenu) {
    ASSERT_EQ(RunToNaming().back(), "ViewNewProfile");
    auto *naming = dynamic_cast<ViewNewProfile *>(View::GetTopView());
    ASSERT_NE(naming, nullptr);
    ASSERT_NE(naming->nameField, nullptr) << "the data's TXTFIELD_NEWPROFILE";
    const std::string defaultName = ProfileManager::GetDefaultPlayerName();
    ASSERT_TRUE(ProfileManager::HasProfile(defaultName));
    OpenFully();
    naming->nameField->setText("Ann");
    ASSERT_TRUE(Click(naming, "BTN_CONFIRM"));
    RunFrames(2);
    auto *menu = dynamic_cast<ViewMain *>(View::GetTopView());
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(ProfileManager::HasProfile("Ann"));
    EXPECT_FALSE(ProfileManager::HasProfile(defaultName));
    EXPECT_EQ(ProfileManager::GetRecentPlayerName(), "Ann");
    EXPECT_NE(TitleText(menu).find("Ann"), std::string::npos) << TitleText(menu);
}

TEST_P(StartupContentTest, TheQuitQuestionEndsTheRunOnYesAndNotOnNo) {
    ASSERT_EQ(RunToNaming().back(), "ViewNewProfile");
    View *menu = NameAnn();
    ASSERT_NE(menu, nullptr);

    for (const char *answer : {"BTN_NO", "BTN_YES"}) {
        ASSERT_TRUE(Click(menu, "BTN_QUIT"));
        RunFrames(1);
        auto *popup = dynamic_cast<ViewPopup *>(View::GetTopView());
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->style, "CHOICE_YESNO");
        OpenFully();
        ASSERT_TRUE(Click(popup, answer)) << answer;
        if (std::string(answer) == "BTN_NO") {
            EXPECT_EQ(RunFrames(5), 5) << "a cancel keeps the run";
            EXPECT_EQ(View::GetTopView(), menu);
        } else {
            EXPECT_LT(RunFrames(10), 10) << "an accept ends it";
        }
    }
}

// The styles the game raises by name; the building families come from the
// record table.
const char *const kRaisedStyles[] = {
    "STANDARD", "CHOICE_YESNO", "CHOICE_AVATAR_YESNO", "CHOICE_FPS", "GUIDE", "JOB_APPLICATION_FAILURE",
    "POST_ACTIVITY", "JUST_ELECTED", "GAME_ENDING", "EXPERT_REACHED", "ALERT_NEWJOB", "ALERT_PHONE",
    "ALERT_SALE", "ALERT_HIGHSCORE", "ALERT_HIGHSCORE_TOP", "ALERT_GOT_SICK", "ALERT_SHOT_EXPIRED",
    "ALERT_TROPHY", "ALERT_RENT_DUE_APARTMENT", "ALERT_RENT_DUE_CONDO", "ALERT_RENT_DUE_HOUSE",
    "ALERT_RENT_DUE_NOMONEY_APARTMENT", "ALERT_RENT_DUE_NOMONEY_CONDO", "ALERT_RENT_DUE_NOMONEY_HOUSE",
    "ALERT_RENT_OVERDUE_APARTMENT", "ALERT_RENT_OVERDUE_CONDO", "ALERT_RENT_OVERDUE_HOUSE",
    "ALERT_RENT_OVERDUE_NOMONEY_APARTMENT", "ALERT_RENT_OVERDUE_NOMONEY_CONDO", "ALERT_RENT_OVERDUE_NOMONEY_HOUSE",
    "ALERT_RENT_NOT_DUE"};

std::vector<std::string> BuildingIds() {
    std::istringstream table(testsupport::readFile(std::string(ORVANTA_STAGED_DATA) + "/database.txt"));
    std::vector<std::string> ids;
    for (std::string line; std::getline(table, line);) {
        if (line.size() < 9) continue;
        std::string kind = line.substr(0, 9);
        std::transform(kind.begin(), kind.end(), kind.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (kind != "building\t") continue;
        const size_t end = line.find('\t', 9);
        ids.push_back(line.substr(9, end == std::string::npos ? std::string::npos : end - 9));
    }
    return ids;
}

TEST_P(StartupContentTest, EveryRaisedPopupStyleBuildsFromATemplateOfItsOwn) {
    std::vector<std::string> styles(std::begin(kRaisedStyles), std::end(kRaisedStyles));
    const std::vector<std::string> buildings = BuildingIds();
    ASSERT_EQ(buildings.size(), 26u);
    for (const std::string &id : buildings) {
        std::string upper = id;
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        styles.push_back("UNLOCK_" + upper);
        styles.push_back("LOCKED_" + upper);
    }
    ASSERT_EQ(RunToNaming().back(), "ViewNewProfile");
    ASSERT_NE(NameAnn(), nullptr);
    // Only the popups' own log lines count here.
    KMiscTools::endLog();
    KMiscTools::startLog(dir.file("log.txt").c_str(), "Orvanta 2", "1.00");
    XMLData *popups = g_gameData ? g_gameData->GetChild("popups") : nullptr;
    ASSERT_NE(popups, nullptr);

    for (const std::string &style : styles) {
        SCOPED_TRACE(style);
        XMLData *own = popups->GetChildWithProperty("popup", "name", style.c_str());
        ASSERT_NE(own, nullptr);
        EventHandler::TriggerEvents(new EEventPopup("EVENT_POPUP", style, "", "QUIT_CONFIRM_BODY", ""));
        RunFrames(1);
        auto *popup = dynamic_cast<ViewPopup *>(View::GetTopView());
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetStyle(), style);
        EXPECT_GT(popup->getWidth(), 0.0f);
        EXPECT_GT(popup->namedElements.size(), 0u) << "the template's widgets";
        OpenFully();
        EventHandler::TriggerEvents(new EEvent("EVENT_POPUP_ACCEPT"));
        RunFrames(2);
        ASSERT_EQ(TopName(), "ViewMain");
    }
    EXPECT_EQ(FileFaults(), std::vector<std::string>{}) << "no style fell back to another template";
}

// The start-up as a fresh player sees it on a 1600 x 1200 desktop: the
// default settings run full screen in the wide layout, the logical screen
// between two bars. The pictures of the naming screen, the main menu and the
// settings screen and the centres of the buttons the end-to-end walk clicks
// are saved in the build folder's "e2e" folder, where that walk compares a
// real display with them. The pointer rests on the lower bar, where the walk
// parks it.
class StartupPictureTest : public StartupContentTest {
protected:
    static constexpr int32_t kDesktopWidth = 1600;
    static constexpr int32_t kDesktopHeight = 1200;
    static constexpr int32_t kParkX = 4;
    static constexpr int32_t kParkY = kDesktopHeight - 4;

    void SetUp() override {
        StartupContentTest::SetUp();
        testsupport::headless().desktopWidth = kDesktopWidth;
        testsupport::headless().desktopHeight = kDesktopHeight;
        testsupport::headless().modes = {KDisplayMode{kDesktopWidth, kDesktopHeight, 32, 60}};
        ASSERT_TRUE(window->toggleFullScreen(true, kDesktopWidth, kDesktopHeight));
        Orvanta2::fullscreenFlag = true;
        Orvanta2::fullscreenWidth = kDesktopWidth;
        Orvanta2::fullscreenHeight = kDesktopHeight;
        Orvanta2::placement = Orvanta2::ComputePlacement(kDesktopWidth, kDesktopHeight);
        folder = std::string(ORVANTA_STAGED_DATA) + "/e2e";
        mkdir(folder.c_str(), 0755);
    }

    // The last presented frame as a binary PPM picture.
    ::testing::AssertionResult SaveFrame(const std::string &name) {
        const auto &frames = testsupport::headless().frames;
        if (frames.empty()) return ::testing::AssertionFailure() << "no frame presented";
        const KWindowSystemHeadless::Frame &frame = frames.back();
        if (frame.width != kDesktopWidth || frame.height != kDesktopHeight)
            return ::testing::AssertionFailure() << "frame of " << frame.width << "x" << frame.height;
        std::string bytes = "P6\n" + std::to_string(frame.width) + " " + std::to_string(frame.height) + "\n255\n";
        bytes.reserve(bytes.size() + frame.pixels.size() * 3);
        for (uint32_t pixel : frame.pixels) {
            bytes.push_back(static_cast<char>((pixel >> 16) & 0xff));
            bytes.push_back(static_cast<char>((pixel >> 8) & 0xff));
            bytes.push_back(static_cast<char>(pixel & 0xff));
        }
        return Publish(name, bytes) ? ::testing::AssertionSuccess()
                                    : ::testing::AssertionFailure() << "cannot write " << name;
    }
    // Writes the file whole under a passing name and renames it, so that a
    // reader never sees half of it (the suite may run twice at once).
    bool Publish(const std::string &name, const std::string &bytes) {
        const std::string passing = folder + "/." + name + "." + std::to_string(getpid());
        {
            std::ofstream out(passing, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            if (!out.good()) return false;
        }
        return std::rename(passing.c_str(), (folder + "/" + name).c_str()) == 0;
    }
    // The middle of a view's named element on the screen.
    ::testing::AssertionResult NotePoint(View *view, const std::string &name) {
        if (!view) return ::testing::AssertionFailure() << "no view";
        auto found = view->namedElements.find(name);
        if (found == view->namedElements.end() || !found->second)
            return ::testing::AssertionFailure() << "no " << name;
        KUIElement *element = found->second;
        // The world space's y axis points up.
        const KVector2 middle{element->getWidth() / 2.0f, -element->getHeight() / 2.0f};
        KVector2 world;
        KMatrix4x4::transformPoint2D(&element->worldMatrix, &middle, &world);
        points << name << " " << static_cast<int32_t>(world.x) << " " << static_cast<int32_t>(-world.y) << "\n";
        return ::testing::AssertionSuccess();
    }
    void Park() {
        setMouse(kParkX, kParkY);
        RunFrames(kSettleFrames);
    }

    // Two seconds: long enough for any opening to finish.
    static constexpr int32_t kSettleFrames = 60;
    std::string folder;
    std::ostringstream points;
};

TEST_P(StartupPictureTest, TheNamingTheMenuAndTheSettingsOnAFullScreenDesktopAreSavedForTheRealDisplay) {
    ASSERT_EQ(RunToNaming().back(), "ViewNewProfile");
    Park();
    ASSERT_TRUE(SaveFrame("newprofile.ppm"));
    View *menu = NameAnn();
    ASSERT_NE(menu, nullptr);
    Park();
    ASSERT_TRUE(SaveFrame("mainmenu.ppm"));
    ASSERT_TRUE(NotePoint(menu, "BTN_SETTINGS"));

    ASSERT_TRUE(Click(menu, "BTN_SETTINGS"));
    RunFrames(1);
    ASSERT_EQ(TopName(), "ViewSettings");
    Park();
    ASSERT_TRUE(SaveFrame("settings.ppm"));
    // The settings screen dims the whole menu under it: a dimmer drawn short
    // of the full screen shows here.
    const KWindowSystemHeadless::Frame &frame = testsupport::headless().frames.back();
    EXPECT_TRUE(goldenpicture::MatchesGolden("settings_over_menu", frame.width, frame.height, frame.pixels));
    ASSERT_TRUE(NotePoint(View::GetTopView(), "BTN_CLOSE"));
    ASSERT_TRUE(Publish("points.txt", points.str()));
}

INSTANTIATE_TEST_SUITE_P(Layouts, StartupPictureTest, ::testing::Values(true),
                         [](const ::testing::TestParamInfo<bool> &) { return std::string("Wide"); });

INSTANTIATE_TEST_SUITE_P(Layouts, StartupContentTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &layout) {
                             return layout.param ? std::string("Wide") : std::string("Narrow");
                         });

} // namespace
