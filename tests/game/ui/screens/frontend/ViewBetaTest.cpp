#include "game/ui/screens/frontend/ViewBeta.h"

#include <gtest/gtest.h>

#include "engine/platform/sound/KManagedSampleList.h"
#include "game/framework/EEvent.h"
#include "game/framework/EventHandler.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "game/ui/widgets/SoundSystem.h"
#include "tests/support/SoundTestEnvironment.h"
#include "tests/support/UITestSupport.h"

namespace {

class ViewBetaTest : public testsupport::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        SoundSystem::ResetState();
        SoundSystem::Init();
        View::viewParent = KUIElement::s_root;
        ASSERT_TRUE(sound.writeSample("sounds/sfx/sfxCrowdGoodA.wav"));
    }
    void TearDown() override {
        View::ClearViewStack();
        PendingGarbage::Flush();
        View::viewParent = nullptr;
        UITest::TearDown();
        EventHandler::reset();
        SoundSystem::ResetState();
    }
    static int References() {
        int count = 0;
        for (KManagedSample *entry = SoundSystem::GetSampleList()->head; entry;
             entry = static_cast<KManagedSample *>(entry->next))
            count += entry->refCount;
        return count;
    }

    testsupport::SoundTestEnvironment sound;
};

TEST_F(ViewBetaTest, TheSurveyClosesEveryView) {
    new View("ViewMain");
    View::PushView(new View("ViewMap"), true);
    auto *beta = new ViewBeta();
    View::PushView(beta, true);
    EXPECT_EQ(sound.played.take(), std::vector<std::string>{"sounds/sfx/sfxcrowdgooda.ogg"});

    EventHandler::TriggerEvents(new EEvent("EVENT_SURVEY"));
    EXPECT_EQ(beta->closeCount, -1);
    EXPECT_FALSE(beta->IsActive());
    for (int frame = 0; frame < 3; ++frame)
        View::UpdateViewStack();
    EXPECT_TRUE(View::GetViewStack().empty()) << "an empty stack ends the run";
}

TEST_F(ViewBetaTest, TheCheerIsGivenBackAndTakenAgain) {
    new View("ViewMain");
    auto *beta = new ViewBeta();
    EXPECT_NE(beta->cheer, nullptr);
    EXPECT_EQ(References(), 1);
    delete beta;
    EXPECT_EQ(References(), 0);
    sound.played.take();
    View::PushView(new ViewBeta(), true);
    EXPECT_EQ(References(), 1);
    EXPECT_EQ(sound.played.take().size(), 1u) << "played again";
}

} // namespace
