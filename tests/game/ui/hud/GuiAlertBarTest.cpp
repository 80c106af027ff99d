// GuiAlertBar: icons for the listed alerts, the drop-in of a new alert with
// its burst and sound, the poof and re-slotting of a removed one, click
// indices, the tutorial's hold on the bar and the deferred deletions.
#include "game/ui/hud/GuiAlertBar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/Orvanta2.h"
#include "game/sim/city/AlertManager.h"
#include "game/sim/city/Tutorial.h"
#include "game/framework/EEvents.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiSprite.h"
#include "tests/game/ui/hud/NotifyFixture.h"

namespace {

const std::string kAdded = "sounds/sfx/sfxeventadded.ogg";
const std::string kRemoved = "sounds/sfx/sfxeventremove.ogg";
const std::string kPhone = "sounds/sfx/sfxeventphone.ogg";

std::vector<int32_t> g_clicks;
void CaptureClick(EEvent *event) { g_clicks.push_back(static_cast<EEventInt *>(event)->GetInt()); }

class GuiAlertBarTest : public hudtest::NotifyTest {
protected:
    void SetUp() override {
        NotifyTest::SetUp();
        for (const char *name : {"sfxEventAdded", "sfxEventRemove", "sfxEventPhone"})
            ASSERT_TRUE(sound.writeSample(std::string("sounds/sfx/") + name + ".wav"));
        ASSERT_TRUE(guitest::WritePng(sound.dataFile("images/alerts/alertBase.png"), 60, 40, 0xffffffffu));
        for (int i = 0; i < 14; i++)
            ASSERT_TRUE(guitest::WritePng(sound.dataFile("images/alerts/poofB" + std::to_string(i) + ".png"), 8,
                                          8, 0xffffffffu));
        g_alertManager = new AlertManager();
    }
    void TearDown() override {
        delete bar;
        bar = nullptr;
        delete g_alertManager;
        g_alertManager = nullptr;
        delete g_tutorial;
        g_tutorial = nullptr;
        NotifyTest::TearDown();
    }
    void Build() {
        bar = new GuiAlertBar(layer);
        g_alertBar = bar;
    }
    static void Add(int32_t type) {
        EventHandler::TriggerEvents(new EEventAlert("EVENT_ALERT_ADDED", AlertRecord(type)));
    }
    static void Remove(int32_t index) {
        EventHandler::TriggerEvents(new EEventInt("EVENT_ALERT_REMOVED", index));
    }
    static bool StarsRunning() {
        for (GuiStars *stars : GuiStars::GetPool(8))
            if (!stars->IsDone()) return true;
        return false;
    }
    // The icons' resting places (their position tracks' targets).
    std::vector<float> Targets() const {
        std::vector<float> ys;
        for (GuiButton *icon : bar->GetIcons())
            ys.push_back(icon->tracks[KUIElement::kTrackY].to);
        return ys;
    }
    // Clicks each icon in turn with the manager gone, so nothing changes.
    std::vector<int32_t> ClickAll() {
        delete g_alertManager;
        g_alertManager = nullptr;
        g_clicks.clear();
        EventHandler::appendStaticCallback("EVENT_ALERT_CLICKED", CaptureClick);
        for (GuiButton *icon : bar->GetIcons())
            KUIElement::sendMessageCode(icon, KUIButton::kMessageClick, 0, 0, 0, 0, 0, 0);
        return g_clicks;
    }

    GuiAlertBar *bar = nullptr;
};

TEST_F(GuiAlertBarTest, InitPlacesTheFrameAndOneIconPerListedAlert) {
    g_alertManager->alerts = {AlertRecord(100), AlertRecord(204), AlertRecord(303)};
    Build();
    EXPECT_EQ(bar->homeParent, layer);
    EXPECT_EQ(bar->getWidth(), static_cast<float>(Orvanta2::LogicalWidth()));
    EXPECT_EQ(bar->getHeight(), 900.0f);
    ASSERT_NE(bar->GetBase(), nullptr);
    EXPECT_TRUE(bar->GetBase()->visible);
    // The 60x40 frame centred on the first 56-pixel icon place, clear of
    // the foot of the screen where a building's tab row lies.
    EXPECT_EQ(bar->GetBase()->getX(), 8.0f);
    EXPECT_EQ(bar->GetBase()->getY(), 608.0f);
    ASSERT_EQ(bar->GetIcons().size(), 3u);
    for (size_t i = 0; i < 3; i++) {
        EXPECT_EQ(bar->GetIcons()[i]->getX(), 10.0f);
        EXPECT_EQ(bar->GetIcons()[i]->getY(), 600.0f + 70.0f * static_cast<float>(i));
    }
    EXPECT_EQ(ClickAll(), (std::vector<int32_t>{0, 1, 2}));
}

// The frame rings the first icon: with no icon the bar draws nothing, and
// the frame comes and goes with the first alert and the last.
TEST_F(GuiAlertBarTest, TheFrameShowsOnlyWhileThereIsAnIcon) {
    Build();
    ASSERT_NE(bar->GetBase(), nullptr);
    EXPECT_FALSE(bar->GetBase()->visible);
    Add(303);
    EXPECT_TRUE(bar->GetBase()->visible);
    Add(302);
    Remove(0);
    EXPECT_TRUE(bar->GetBase()->visible);
    Remove(0);
    EXPECT_FALSE(bar->GetBase()->visible);
}

TEST_F(GuiAlertBarTest, ANewAlertDropsInWithABurstAndTheSoundOfItsType) {
    Build();
    sound.played.take();
    Add(200);
    ASSERT_EQ(bar->GetIcons().size(), 1u);
    GuiButton *icon = bar->GetIcons()[0];
    // It slides in from the left edge to the top place, under the sidebar.
    EXPECT_EQ(icon->tracks[KUIElement::kTrackX].from, -70.0f);
    EXPECT_EQ(icon->tracks[KUIElement::kTrackX].to, 10.0f);
    EXPECT_EQ(icon->tracks[KUIElement::kTrackY].to, 600.0f);
    EXPECT_EQ(icon->tracks[KUIElement::kTrackX].duration, 500.0);
    EXPECT_TRUE(StarsRunning());
    EXPECT_EQ(GuiStars::GetPool(8)[0]->getX(), 10.0f);
    EXPECT_EQ(GuiStars::GetPool(8)[0]->getY(), 600.0f);
    EXPECT_EQ(sound.played.take(), std::vector<std::string>{kPhone});

    Add(204);
    EXPECT_EQ(sound.played.take(), std::vector<std::string>{kAdded});
    EXPECT_EQ(Targets(), (std::vector<float>{600.0f, 670.0f}));
    EXPECT_EQ(bar->GetIcons()[1], icon);
    EXPECT_EQ(icon->tracks[KUIElement::kTrackY].duration, 150.0);
}

TEST_F(GuiAlertBarTest, AnEleventhAlertPoofsTheLastThenDropsInAndSlidesTheRest) {
    Build();
    for (int i = 0; i < 10; i++)
        Add(300 + i);
    sound.played.take();
    std::vector<GuiButton *> before = bar->GetIcons();
    Add(310);
    EXPECT_EQ(bar->GetPoofs().size(), 1u);
    ASSERT_EQ(bar->GetDyingIcons().size(), 1u);
    EXPECT_EQ(bar->GetDyingIcons()[0], before[9]);
    EXPECT_FALSE(before[9]->visible);
    EXPECT_EQ(sound.played.take(), (std::vector<std::string>{kAdded, kRemoved}));
    ASSERT_EQ(bar->GetIcons().size(), 10u);
    EXPECT_EQ(bar->GetIcons()[0]->tracks[KUIElement::kTrackX].from, -70.0f);
    // Three show; the rest wait hidden below them.
    for (size_t i = 1; i < 10; i++) {
        EXPECT_EQ(bar->GetIcons()[i], before[i - 1]);
        EXPECT_EQ(Targets()[i], 600.0f + 70.0f * static_cast<float>(i));
        EXPECT_EQ(bar->GetIcons()[i]->visible, i < 3) << i;
    }
}

TEST_F(GuiAlertBarTest, RemovingTheFirstOfThreeMovesTheOthersUpAndRenumbersTheirClicks) {
    Build();
    for (int type : {303, 302, 301})
        Add(type);
    GuiSprite *poof = nullptr;
    GuiButton *first = bar->GetIcons()[0];
    g_alertManager->removeAlertAt(0);
    ASSERT_EQ(bar->GetPoofs().size(), 1u);
    poof = bar->GetPoofs()[0];
    EXPECT_EQ(poof->getX(), first->getX() - 25.0f);
    EXPECT_EQ(poof->getY(), first->getY() - 25.0f);
    EXPECT_EQ(poof->GetFrameCount(), 14);
    EXPECT_EQ(Targets(), (std::vector<float>{600.0f, 670.0f}));

    // Once the poof has played, it and its icon go after the frame.
    for (int frame = 0; frame < 40 && !bar->GetPoofs().empty(); frame++)
        KUIElement::updateAll();
    EXPECT_TRUE(bar->GetPoofs().empty());
    EXPECT_TRUE(bar->GetDyingIcons().empty());
    ASSERT_EQ(PendingGarbage::Marked().count(poof), 1u);
    EXPECT_EQ(PendingGarbage::Marked().at(poof).descriptor, 800);
    EXPECT_EQ(PendingGarbage::Marked().at(first).descriptor, 801);
    PendingGarbage::Flush();

    EXPECT_EQ(ClickAll(), (std::vector<int32_t>{0, 1}));
}

TEST_F(GuiAlertBarTest, TwoRemovalsInOneFrameSoundOnce) {
    Build();
    for (int type : {303, 302, 301})
        Add(type);
    sound.played.take();
    g_alertManager->removeAlertAt(2);
    g_alertManager->removeAlertAt(0);
    EXPECT_EQ(sound.played.take(), std::vector<std::string>{kRemoved});
    EXPECT_EQ(bar->GetDyingIcons().size(), 2u);
}

TEST_F(GuiAlertBarTest, WhileTheTipIsPendingOnlyASaleAddsAnIconAndShowsTheBar) {
    g_tutorial = new Tutorial();
    g_tutorial->enabled = true;
    ASSERT_TRUE(Tutorial::isAlertBarTipPending());
    Build();
    bar->setVisible(false, false);
    Add(600);
    EXPECT_TRUE(bar->GetIcons().empty());
    EXPECT_FALSE(bar->visible);
    Add(100);
    EXPECT_EQ(bar->GetIcons().size(), 1u);
    EXPECT_TRUE(bar->visible);
}

TEST_F(GuiAlertBarTest, WithEffectsOffThereIsNoBurstAndNoPoof) {
    SetEffects(false);
    Build();
    Add(303);
    EXPECT_FALSE(StarsRunning());
    GuiButton *icon = bar->GetIcons()[0];
    g_alertManager->removeAlertAt(0);
    EXPECT_TRUE(bar->GetPoofs().empty());
    ASSERT_EQ(bar->GetDyingIcons().size(), 1u);
    EXPECT_FALSE(icon->visible);
}

TEST_F(GuiAlertBarTest, ActivateAlertsWakesEveryIconOfTheMapsBar) {
    Build();
    Add(303);
    Add(304);
    GuiButton::SetAllActive(false);
    GuiAlertBar::ActivateAlerts();
    for (GuiButton *icon : bar->GetIcons())
        EXPECT_TRUE(icon->IsActive());
}

TEST_F(GuiAlertBarTest, DestroyingTheBarWhilePoofsRunFreesEverythingAndUnsubscribes) {
    Build();
    for (int type : {303, 302, 301})
        Add(type);
    g_alertManager->removeAlertAt(1);
    g_alertManager->removeAlertAt(0);
    KUIElement::updateAll();
    ASSERT_EQ(bar->GetPoofs().size(), 2u);
    delete bar;
    bar = nullptr;
    EXPECT_EQ(g_alertBar, nullptr);
    Add(303); // nobody left to hear it but the manager
    KUIElement::updateAll();
}

} // namespace
