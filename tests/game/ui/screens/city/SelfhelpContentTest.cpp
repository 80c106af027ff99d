// The tutorial's way through the self-help centre over the shipped content,
// in both layouts: the screen opens with its panel, scene and sounds, the
// challenge steps show with their locks and arrows, and every required name
// they look up exists.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "game/sim/city/Tutorial.h"
#include "game/framework/Database.h"
#include "game/framework/NameRegistry.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/GuiScrollbox.h"
#include "game/ui/widgets/SoundSystem.h"
#include "game/ui/hud/GuiProprietor.h"
#include "game/ui/hud/GuiTutorialPopup.h"
#include "game/ui/panels/InterfaceSelfImprovement.h"
#include "game/ui/screens/city/ViewBuildingSelfhelp.h"
#include "tests/game/ui/screens/city/ContentFixture.h"
#include "tests/support/SoundTestEnvironment.h"

namespace {

class SelfhelpContentTest : public contenttest::StagedContentTest {
protected:
    void SetUp() override {
        contenttest::StagedContentTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(MergeStaged({"scenes", "views", "templates", "interfaces"}));
        for (auto row : {GuiProprietor::RegisterFactoryRow, GuiAvatar::RegisterFactoryRow,
                         GuiGridArea::RegisterFactoryRow, GuiScrollbox::RegisterFactoryRow})
            row();
        // The sound layer's cache needs a game object; the data are the
        // staged ones.
        sound = std::make_unique<testsupport::SoundTestEnvironment>();
        KMiscTools::setDataPath(ORVANTA_STAGED_DATA);
        SoundSystem::ResetState();
        SoundSystem::Init();
        g_database = new Database();
        g_player = new Player();
        g_tutorial = new Tutorial();
        map = new ViewMap();
        g_viewMap = map;
        NameRegistry::ClearFailedLookups();
    }
    void TearDown() override {
        View::ClearViewStack();
        PendingGarbage::Flush();
        GuiButton::SetAllActive(true);
        delete g_tutorial;
        g_tutorial = nullptr;
        SoundSystem::ResetState();
        sound.reset();
        contenttest::StagedContentTest::TearDown();
    }

    std::unique_ptr<testsupport::SoundTestEnvironment> sound;
};

TEST_P(SelfhelpContentTest, TheChallengeStepsShowOverTheShippedScreenAndFindEveryName) {
    ASSERT_TRUE(g_tutorial->enabled);
    ViewBuilding::CreateForBuilding(nullptr, "bldg_selfhelp");
    auto *screen = dynamic_cast<ViewBuildingSelfhelp *>(Top());
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->interfaceSelfImprovement, nullptr);
    EXPECT_EQ(screen->currentPanel, static_cast<Interface *>(screen->interfaceSelfImprovement));
    EXPECT_NE(screen->scene, nullptr);
    EXPECT_NE(screen->ambienceLoop, SoundSystem::GetFallbackSound());

    screen->Update();
    EXPECT_EQ(screen->GetTutorialPopupID(), "WELCOME_2");
    EXPECT_NE(screen->tutorialArrow, nullptr);
    EXPECT_FALSE(screen->tabRow->enabled);

    for (const char *step : {"WELCOME_3", "WELCOME_4"}) {
        if (screen->tutorialPopup) screen->tutorialPopup->setVisible(false, false);
        View::TriggerTutorial(step);
        EXPECT_EQ(screen->GetTutorialPopupID(), step);
        if (std::string(step) != "WELCOME_3") continue;
        auto *accept = dynamic_cast<GuiButton *>(screen->interfaceSelfImprovement->element("BTN_ACCEPT_CHALLENGE"));
        ASSERT_NE(accept, nullptr);
        EXPECT_TRUE(accept->IsActive());
    }
    EXPECT_TRUE(screen->tabRow->enabled);
    for (int frame = 0; frame < 30; ++frame)
        screen->Update();
    EXPECT_EQ(NameRegistry::FailedLookups(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Layouts, SelfhelpContentTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &layout) { return layout.param ? "Wide" : "Narrow"; });

} // namespace
