// The school, self-help, day care and fairground screens: each one's panel
// under its own tab and its soundscape (the gym's for the gym, the
// fairground's bells both queued and incidental), the companion who comes
// only into the fairground, the course panel knowing its screen, and the
// self-help centre's tutorial locks.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/sound/KManagedSampleList.h"
#include "engine/platform/sound/KSound.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/SoundSystem.h"
#include "game/ui/hud/GuiTutorialPopup.h"
#include "game/ui/panels/InterfaceCourses.h"
#include "game/ui/panels/InterfaceDaycare.h"
#include "game/ui/panels/InterfaceFairgrounds.h"
#include "game/ui/panels/InterfaceSelfImprovement.h"
#include "game/ui/screens/city/ViewBuildingDaycare.h"
#include "game/ui/screens/city/ViewBuildingFairgrounds.h"
#include "game/ui/screens/city/ViewBuildingSchool.h"
#include "game/ui/screens/city/ViewBuildingSelfhelp.h"
#include "tests/game/ui/screens/city/OpenBuilding.h"
#include "tests/game/ui/screens/city/TutorialFixture.h"
#include "tests/support/SoundTestEnvironment.h"

namespace {

const char *const kSchoolLayouts = R"(<data><interfaces>)"
                             R"(<interface name="self_help"><container name="main">)"
                             R"(<button name="BTN_ACCEPT_CHALLENGE"/><button name="BTN_DECLINE"/>)"
                             R"(</container></interface>)"
                             R"(<interface name="fairground"><container name="main"><button name="BTN_RIDE"/>)"
                             R"(</container></interface>)"
                             R"(</interfaces></data>)";

// A screen's soundscape by file stems under "sounds/ambient/": the loop, the
// queue in order and the incidentals by key.
struct Soundscape {
    std::string loop;
    std::vector<std::string> queue;
    std::map<std::string, std::string> incidentals;
};

struct ScreenCase {
    const char *buildingId;
    const char *screenClass;
    const char *tab;
    Soundscape sounds;
};

const ScreenCase kScreens[] = {
    {"bldg_college",
     "ViewBuildingSchool",
     "TAB_LEARN",
     {"collegeAmb_Loop",
      {"collegeAmb_B", "collegeAmb_D", "collegeAmb_E", "collegeAmb_G", "collegeAmb_I", "collegeAmb_J"},
      {{"STEP_A", "collegeAmb_A"}, {"STEP_B", "collegeAmb_C"}, {"STEP_C", "collegeAmb_F"}}}},
    {"bldg_university",
     "ViewBuildingSchool",
     "TAB_LEARN",
     {"universityAmb_Loop",
      {"universityAmb_A", "universityAmb_C", "universityAmb_D", "universityAmb_E", "universityAmb_G",
       "universityAmb_H", "universityAmb_I"},
      {{"WRITING1", "universityAmb_B"}, {"WRITING2", "universityAmb_F"}}}},
    {"bldg_gym",
     "ViewBuildingSchool",
     "TAB_LEARN",
     {"gymAmb_Loop",
      {"gymAmb_A", "gymAmb_B", "gymAmb_D", "gymAmb_E", "gymAmb_F", "gymAmb_G", "gymAmb_H"},
      {}}},
    {"bldg_selfhelp",
     "ViewBuildingSelfhelp",
     "TAB_VISIT",
     {"selfImpAmb_Loop",
      {"selfImpAmb_A", "selfImpAmb_B", "selfImpAmb_D", "selfImpAmb_E", "selfImpAmb_G"},
      {{"TYPING", "selfImpAmb_C"}, {"DRAWER", "selfImpAmb_F"}}}},
    {"bldg_daycare",
     "ViewBuildingDaycare",
     "TAB_DAYCARE",
     {"daycareAmb_Loop",
      {"daycareAmb_A", "daycareAmb_B", "daycareAmb_C", "daycareAmb_E", "daycareAmb_F", "daycareAmb_G",
       "daycareAmb_H", "daycareAmb_I", "daycareAmb_J"},
      {{"TRAIN", "daycareAmb_D"}}}},
    {"bldg_fairgrounds",
     "ViewBuildingFairgrounds",
     "TAB_RIDE",
     {"fairgroundAmb_Loop",
      {"fairgroundAmb_B", "fairgroundAmb_C", "fairgroundAmb_E", "fairgroundAmb_F", "fairgroundAmb_G",
       "fairgroundAmb_H", "fairgroundAmb_I", "fairgroundAmb_J"},
      {{"RIDEA", "fairgroundAmb_A"}, {"RIDEB", "fairgroundAmb_D"}, {"BELLS", "fairgroundAmb_J"}}}},
};

// The stem of a cached sample ("gymamb_a" for "sounds/ambient/gymAmb_A.ogg";
// the cache keeps names lower-cased), or "(none)".
std::string StemOf(const KSound *sample) {
    KManagedSampleList *samples = SoundSystem::GetSampleList();
    for (KManagedSample *entry = samples ? samples->head : nullptr; entry;
         entry = static_cast<KManagedSample *>(entry->next)) {
        if (entry->sample != sample || !entry->name) continue;
        std::string name = entry->name;
        const size_t slash = name.rfind('/');
        const size_t dot = name.rfind('.');
        return name.substr(slash + 1, dot - slash - 1);
    }
    return "(none)";
}

std::string Lower(const std::string &text) {
    return TessalyExtensions::ToLower(text);
}

class SchoolScreensTest : public tutorialtest::TutorialTest {
protected:
    void SetUp() override {
        TutorialTest::SetUp();
        // The panels join the work panel's "interfaces" element.
        XMLData layouts;
        ASSERT_TRUE(layouts.LoadFromMemory(kSchoolLayouts, std::strlen(kSchoolLayouts), false, "layouts.xml"));
        XMLData *from = layouts.GetChild("interfaces");
        XMLData *into = data.GetChild("interfaces");
        ASSERT_TRUE(from && into);
        for (XMLData *panel = from->FirstChild(); panel; panel = from->NextChild())
            into->AddCopyOf(panel);
        World();
        sound = std::make_unique<testsupport::SoundTestEnvironment>();
        SoundSystem::ResetState();
        SoundSystem::Init();
        for (const ScreenCase &screen : kScreens) {
            std::vector<std::string> stems = screen.sounds.queue;
            stems.push_back(screen.sounds.loop);
            for (const auto &entry : screen.sounds.incidentals)
                stems.push_back(entry.second);
            for (const std::string &stem : stems)
                ASSERT_TRUE(sound->writeSample("sounds/ambient/" + stem + ".wav"));
        }
    }
    void TearDown() override {
        View::ClearViewStack();
        PendingGarbage::Flush();
        SoundSystem::ResetState();
        sound.reset();
        TutorialTest::TearDown();
    }
    // The self-help screen with its tutorial's circles.
    ViewBuildingSelfhelp *OpenSelfhelp() {
        if (!g_tutorial) NewTutorial({});
        g_tutorial->circles["PIE_WEDGE"].x = 230;
        g_tutorial->circles["ACCEPT_CHALLENGE"].x = 250;
        ViewBuilding::CreateForBuilding(nullptr, "bldg_selfhelp");
        return dynamic_cast<ViewBuildingSelfhelp *>(Top());
    }

    std::unique_ptr<testsupport::SoundTestEnvironment> sound;
};

TEST_F(SchoolScreensTest, EachScreenShowsItsPanelUnderItsTabWithItsSoundscape) {
    for (const ScreenCase &test : kScreens) {
        ViewBuilding::CreateForBuilding(nullptr, test.buildingId);
        ViewBuilding *screen = Top();
        ASSERT_NE(screen, nullptr) << test.buildingId;
        EXPECT_TRUE(screen->hasClassTag(test.screenClass)) << test.buildingId;
        EXPECT_EQ(screen->mainTabName, test.tab) << test.buildingId;
        EXPECT_EQ(screen->tabRow->mainTabLabel, test.tab) << test.buildingId;
        ASSERT_NE(screen->mainPanel, nullptr) << test.buildingId;
        EXPECT_EQ(screen->currentPanel, screen->mainPanel) << test.buildingId;
        EXPECT_EQ(screen->mainPanel->buildingId, test.buildingId);

        EXPECT_EQ(StemOf(screen->ambienceLoop), Lower(test.sounds.loop)) << test.buildingId;
        std::vector<std::string> queue;
        for (const KSound *sample : screen->ambienceQueue)
            queue.push_back(StemOf(sample));
        std::vector<std::string> expectedQueue;
        for (const std::string &stem : test.sounds.queue)
            expectedQueue.push_back(Lower(stem));
        EXPECT_EQ(queue, expectedQueue) << test.buildingId;
        std::map<std::string, std::string> incidentals;
        for (const auto &[key, incidental] : screen->incidentalSounds) {
            incidentals[key] = StemOf(incidental.sample);
            EXPECT_EQ(incidental.minimum, 750) << key;
            EXPECT_EQ(incidental.maximum, 1500) << key;
        }
        std::map<std::string, std::string> expectedIncidentals;
        for (const auto &[key, stem] : test.sounds.incidentals)
            expectedIncidentals[key] = Lower(stem);
        EXPECT_EQ(incidentals, expectedIncidentals) << test.buildingId;
        CloseTop();
    }
}

TEST_F(SchoolScreensTest, EachPanelIsItsOwnKindAndTheCoursesKnowTheirScreen) {
    ViewBuilding::CreateForBuilding(nullptr, "bldg_gym");
    auto *school = dynamic_cast<ViewBuildingSchool *>(Top());
    ASSERT_NE(school, nullptr);
    ASSERT_NE(school->interfaceCourses, nullptr);
    EXPECT_EQ(school->mainPanel, school->interfaceCourses);
    EXPECT_EQ(school->interfaceCourses->owner, school);
    CloseTop();

    ViewBuilding::CreateForBuilding(nullptr, "bldg_daycare");
    auto *daycare = dynamic_cast<ViewBuildingDaycare *>(Top());
    ASSERT_NE(daycare, nullptr);
    EXPECT_EQ(daycare->mainPanel, daycare->interfaceDaycare);
    CloseTop();

    ViewBuildingSelfhelp *selfhelp = OpenSelfhelp();
    ASSERT_NE(selfhelp, nullptr);
    EXPECT_EQ(selfhelp->mainPanel, static_cast<Interface *>(selfhelp->interfaceSelfImprovement));
    EXPECT_NE(selfhelp->interfaceSelfImprovement->element("BTN_ACCEPT_CHALLENGE"), nullptr);
    CloseTop();

    ViewBuilding::CreateForBuilding(nullptr, "bldg_fairgrounds");
    auto *fairground = dynamic_cast<ViewBuildingFairgrounds *>(Top());
    ASSERT_NE(fairground, nullptr);
    EXPECT_EQ(fairground->mainPanel, static_cast<Interface *>(fairground->interfaceFairgrounds));
    EXPECT_NE(fairground->interfaceFairgrounds->element("BTN_RIDE"), nullptr);
    CloseTop();
}

TEST_F(SchoolScreensTest, OnlyTheFairgroundLetsTheCompanionIn) {
    for (const ScreenCase &test : kScreens) {
        auto *companion = new NPC(nullptr, nullptr);
        ViewBuilding::CreateForBuilding(companion, test.buildingId);
        ViewBuilding *screen = Top();
        ASSERT_NE(screen, nullptr) << test.buildingId;
        const bool comesIn = std::string(test.buildingId) == "bldg_fairgrounds";
        EXPECT_EQ(buildingtest::OpenBuyer(), comesIn ? static_cast<Character *>(companion) : static_cast<Character *>(g_player))
            << test.buildingId;
        EXPECT_EQ(buildingtest::OpenCompanionAvatar() != nullptr, comesIn) << test.buildingId;
        CloseTop();
        NPC::DeleteAll();
    }
}

TEST_F(SchoolScreensTest, TheChallengeStepsLockTheTabsUntilTheChallengeIsAccepted) {
    NewTutorial({});
    ViewBuildingSelfhelp *screen = OpenSelfhelp();
    ASSERT_NE(screen, nullptr);
    auto *accept = dynamic_cast<GuiButton *>(screen->interfaceSelfImprovement->element("BTN_ACCEPT_CHALLENGE"));
    auto *decline = dynamic_cast<GuiButton *>(screen->interfaceSelfImprovement->element("BTN_DECLINE"));
    ASSERT_TRUE(accept && decline);
    auto *elsewhere = new GuiButton(map->container);

    // The screen's own step comes with the first frame.
    screen->Update();
    ASSERT_EQ(screen->GetTutorialPopupID(), "WELCOME_2");
    EXPECT_FALSE(screen->tabRow->enabled);
    EXPECT_EQ(ArrowX(screen), 230.0f);

    Show("WELCOME_3");
    ASSERT_EQ(screen->GetTutorialPopupID(), "WELCOME_3");
    ASSERT_EQ(screen->tutorialPopup->firstButton, nullptr) << "the step waits for the accept button";
    EXPECT_FALSE(screen->tabRow->enabled);
    EXPECT_TRUE(accept->IsActive());
    EXPECT_FALSE(decline->IsActive());
    EXPECT_FALSE(elsewhere->IsActive());
    // The ring goes round the accept button, measured where it is drawn (the
    // rings' walk checks its place on a laid-out screen).
    ASSERT_NE(screen->tutorialArrow, nullptr);
    EXPECT_TRUE(screen->tutorialArrow->visible);

    // Another step changes no lock.
    Show("GYM");
    EXPECT_FALSE(screen->tabRow->enabled);

    Show("WELCOME_4");
    ASSERT_EQ(screen->GetTutorialPopupID(), "WELCOME_4");
    EXPECT_TRUE(screen->tabRow->enabled);
}

} // namespace
