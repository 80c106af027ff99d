// GuiNotification: which record each Notify form posts, and the widget's
// queue, pop-in, hold, fade, gap, icon, stars and bobbing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "game/app/Orvanta2.h"
#include "game/framework/EEvents.h"
#include "game/framework/Database.h"
#include "game/framework/EventHandler.h"
#include "game/framework/ScreenGeometry.h"
#include "game/framework/XMLData.h"
#include "game/sim/characters/CityServices.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "game/ui/widgets/ScreenStack.h"
#include "tests/game/ui/hud/PickedTopStack.h"
#include "game/ui/hud/GuiMenuBar.h"
#include "game/ui/hud/GuiNotification.h"
#include "game/ui/hud/GuiStars.h"
#include "game/ui/hud/GuiTutorialPopup.h"
#include "engine/ui/KUIButton.h"
#include "game/ui/widgets/GuiMeter.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiTabBar.h"
#include "game/ui/widgets/GuiItem.h"
#include "tests/game/ui/hud/NotifyFixture.h"
#include "tests/game/ui/widgets/ImageFiles.h"

namespace {

std::vector<NotificationEntry> g_posted;
void Capture(EEvent *event) { g_posted.push_back(static_cast<EEventNotification *>(event)->GetText()); }

TEST(GuiNotificationFormsTest, CallsWithoutStarsReachTheFormTheirArgumentsName) {
    EventHandler::reset();
    g_posted.clear();
    EventHandler::appendStaticCallback("EVENT_SET_ONLY_NOTIFICATION", Capture);

    GuiNotification::Notify("K");
    GuiNotification::Notify("K", "BLDG_BANK");
    GuiNotification::Notify("K", std::string("BLDG_GYM"));
    GuiNotification::Notify("K", 5, 0, 0);
    GuiNotification::Notify("K", "a", "", "c");
    GuiNotification::Notify("K", std::vector<std::string>{"x", "y"});
    GuiNotification::Notify("K", true, std::vector<std::string>{"z"});
    GuiNotification::Notify("K", "BLDG_BANK", true);

    const std::vector<NotificationEntry> expected{
        NotificationEntry("K", {}, "", false),
        NotificationEntry("K", {}, "BLDG_BANK", false),
        NotificationEntry("K", {}, "BLDG_GYM", false),
        NotificationEntry("K", {"5", "0", "0"}, "", false),
        NotificationEntry("K", {"a", "", "c"}, "", false),
        NotificationEntry("K", {"x", "y"}, "", false),
        NotificationEntry("K", {"z"}, "", true),
        NotificationEntry("K", {}, "BLDG_BANK", true),
    };
    EXPECT_EQ(g_posted, expected);
    EventHandler::reset();
}

class GuiNotificationWidgetTest : public hudtest::NotifyTest {
protected:
    void SetUp() override {
        NotifyTest::SetUp();
        widget = new GuiNotification(layer);
        widget->Init();
    }
    std::string Shown() const { return widget->GetLabel()->getText(); }
    // Frames until the phase is reached; -1 when it is not within the limit.
    int FramesUntil(int32_t phase, int limit = 200) {
        for (int frame = 1; frame <= limit; frame++) {
            Frame();
            if (widget->GetPhase() == phase) return frame;
        }
        return -1;
    }
    // Posts "ONE", lets it come to rest and draws it once (the pass that
    // moves it clear of what it must not cover); its label, or null when it
    // never came to rest.
    GuiText *ShowOneDrawn() {
        GuiNotification::Notify("ONE");
        if (FramesUntil(GuiNotification::kHolding) <= 0) return nullptr;
        widget->draw(1.0f, nullptr);
        return widget->GetPhase() == GuiNotification::kHolding ? widget->GetLabel() : nullptr;
    }
    static void Raise(const char *name, const char *textID) {
        EventHandler::TriggerEvents(new EEventNotification(name, NotificationEntry(textID, {}, "", false)));
    }
    // A widget made anew once its band's picture exists.
    bool WidgetWithBand() {
        if (!guitest::WritePng(sound.dataFile("images/black.jpg"), 8, 8, std::vector<uint32_t>(64, 0xff000000u)))
            return false;
        delete widget;
        widget = new GuiNotification(layer);
        widget->Init();
        return true;
    }
    // Sixty lines of words on `on`, from its top down: sized, a block of
    // texts reaching as far down as its height.
    static GuiText *LinesBlock(KUIElement *on) {
        auto *block = new GuiText(on);
        block->SetStringID("NOTIFY_TEMPLATE");
        block->setAlignment(2);
        std::string lines = "Template";
        for (int row = 0; row < 60; row++)
            lines += "\nTemplate";
        block->setText(lines.c_str());
        return block;
    }
    // A screen the size of the logical screen in a layer of screens of the
    // widget's layer.
    KUIElement *FullScreen() {
        auto *screens = new KUIElement(layer);
        auto *screen = new KUIElement(screens);
        screen->setSize(static_cast<float>(Orvanta2::LogicalWidth()),
                        static_cast<float>(ScreenGeometry::kLogicalHeight));
        return screen;
    }

    GuiNotification *widget = nullptr;
};

TEST_F(GuiNotificationWidgetTest, InitSizesTheWidgetAndStylesTheLabel) {
    EXPECT_EQ(widget->getWidth(), 1.0f);
    EXPECT_EQ(widget->getHeight(), static_cast<float>(ScreenGeometry::kLogicalHeight));
    EXPECT_EQ(widget->GetLabel()->getWidth(), 0.0f);
    EXPECT_EQ(widget->GetLabel()->getHeight(), 500.0f);
    EXPECT_EQ(Shown(), "Template");
    EXPECT_EQ(widget->GetIcon(), nullptr);
    Frame(); // nothing queued: nothing changes
    EXPECT_EQ(widget->GetPhase(), GuiNotification::kWaiting);
}

TEST_F(GuiNotificationWidgetTest, ARecordPopsInCentredHoldsFadesAndLeavesAGap) {
    GuiNotification::Notify("VALUES", 5, 0, 0);
    Frame();
    GuiText *label = widget->GetLabel();
    EXPECT_EQ(Shown(), "5|0|0");
    EXPECT_EQ(widget->GetPhase(), GuiNotification::kPoppingIn);
    const float width = label->measureTextWidth("5|0|0") + 10.0f;
    EXPECT_FLOAT_EQ(label->getWidth(), width);
    EXPECT_FLOAT_EQ(label->getX(), (static_cast<float>(Orvanta2::LogicalWidth()) - width) * 0.5f);
    EXPECT_EQ(label->getY(), 250.0f);
    EXPECT_EQ(label->tracks[KUIElement::kTrackScaleX].to, 1.2f);
    // The widget bobs up first, and only ever above its place.
    EXPECT_EQ(widget->tracks[KUIElement::kTrackY].to, -6.0f);

    // 300 ms of pop-in at 33.3 ms a frame, then 70 frames of hold.
    EXPECT_LE(FramesUntil(GuiNotification::kHolding), 11);
    EXPECT_EQ(widget->GetCountdown(), 70);
    EXPECT_EQ(label->tracks[KUIElement::kTrackScaleX].to, 1.0f);
    EXPECT_EQ(FramesUntil(GuiNotification::kFadingOut), 71);
    EXPECT_LE(FramesUntil(GuiNotification::kWaiting), 13);
    EXPECT_TRUE(widget->GetQueue().empty());
    EXPECT_EQ(widget->GetCountdown(), 15);
    EXPECT_EQ(label->alpha, 0.0f);
}

TEST_F(GuiNotificationWidgetTest, TwoNotifiesInOneFrameShowOnlyTheSecond) {
    GuiNotification::Notify("ONE");
    GuiNotification::Notify("TWO");
    Frame();
    EXPECT_EQ(Shown(), "Two");
    EXPECT_EQ(widget->GetQueue().size(), 1u);
}

// A record that replaces the one up ("Now open:" for each building that
// opens at once) is seen through its whole hold: the one it replaced gives
// way at once, and its going leaves nothing on the new one's words.
TEST_F(GuiNotificationWidgetTest, ARecordThatReplacesTheOneUpIsSeenThroughItsHold) {
    for (const int32_t replacedIn : {GuiNotification::kPoppingIn, GuiNotification::kHolding}) {
        SCOPED_TRACE(replacedIn == GuiNotification::kHolding ? "replaced while held" : "replaced popping in");
        GuiNotification::Notify("ONE");
        ASSERT_GT(FramesUntil(replacedIn), 0);
        GuiNotification::Notify("TWO");
        ASSERT_GT(FramesUntil(GuiNotification::kHolding), 0);
        EXPECT_EQ(Shown(), "Two");
        for (int frame = 0; frame < 30; ++frame) {
            Frame();
            ASSERT_EQ(widget->GetLabel()->alpha, 1.0f) << "frame " << frame << " of the hold";
        }
        ASSERT_GT(FramesUntil(GuiNotification::kWaiting), 0);
    }
}

TEST_F(GuiNotificationWidgetTest, ASetRecordStartsAtOnceAndTheInterruptedOneComesAgain) {
    GuiNotification::Notify("ONE");
    ASSERT_GT(FramesUntil(GuiNotification::kHolding), 0);
    Raise("EVENT_SET_NOTIFICATION", "TWO");
    EXPECT_EQ(widget->GetPhase(), GuiNotification::kWaiting);
    Frame();
    EXPECT_EQ(Shown(), "Two");
    EXPECT_EQ(widget->GetQueue().size(), 2u);
    ASSERT_GT(FramesUntil(GuiNotification::kFadingOut), 0);
    ASSERT_GT(FramesUntil(GuiNotification::kPoppingIn), 0);
    EXPECT_EQ(Shown(), "One {0}");
    EXPECT_EQ(widget->GetQueue().size(), 1u);
}

TEST_F(GuiNotificationWidgetTest, ADatumGivesAnIconAboveTheTextUntilARecordWithoutOne) {
    // The database does not know the id: no value, but the icon all the same.
    GuiNotification::Notify("ONE", "BLDG_UNKNOWN");
    ASSERT_EQ(widget->GetQueue().size(), 1u);
    EXPECT_TRUE(widget->GetQueue().front().values.empty());
    Frame();
    GuiItem *icon = widget->GetIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetItemID(), "BLDG_UNKNOWN");
    EXPECT_EQ(icon->getParent(), widget);
    EXPECT_FLOAT_EQ(icon->getX(), (static_cast<float>(Orvanta2::LogicalWidth()) - icon->getWidth()) * 0.5f);
    EXPECT_FLOAT_EQ(icon->getY(), 250.0f - 6.0f - icon->getHeight()) << "its foot a little above the text";
    EXPECT_EQ(icon->tracks[KUIElement::kTrackScaleX].to, 1.5f);

    GuiNotification::Notify("TWO");
    KUIElement::updateAll();
    EXPECT_EQ(widget->GetIcon(), nullptr);
    ASSERT_EQ(PendingGarbage::Marked().count(icon), 1u);
    EXPECT_EQ(PendingGarbage::Marked().at(icon).descriptor, 500);
    PendingGarbage::Flush();
}

// A picture made at the 1.5 times the pop reaches (a trophy's 144 px) rests
// at 96 px: the pop stops at its own size, and the icon, growing about its
// foot, stands clear of the text all the while.
TEST_F(GuiNotificationWidgetTest, AnIconPictureLargerThanItsRestingSizePopsToItsOwnSizeAndRestsSmaller) {
    ASSERT_TRUE(guitest::WritePng(sound.dataFile("images/big.png"), 144, 144, 0xffffffffu));
    const std::string text = "<assets><asset name=\"TROPHY_BIG\"><sprites><sprite name=\"detail\">"
                             "<file>images/big.png</file></sprite></sprites></asset></assets>";
    XMLData assets;
    ASSERT_TRUE(assets.LoadFromMemory(text.data(), text.size(), false, "assets.dat"));
    Database *saved = g_database;
    g_database = new Database();
    g_database->LoadAssets(&assets);

    GuiNotification::Notify("ONE", "TROPHY_BIG");
    Frame();
    GuiItem *icon = widget->GetIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getHeight(), 144.0f);
    EXPECT_FLOAT_EQ(icon->tracks[KUIElement::kTrackScaleX].to, 1.0f);
    // It pops and rests about its foot, which stands above the text.
    EXPECT_FLOAT_EQ(icon->getY() + 144.0f, 250.0f - 6.0f);
    ASSERT_GT(FramesUntil(GuiNotification::kHolding), 0);
    EXPECT_FLOAT_EQ(icon->tracks[KUIElement::kTrackScaleX].to, 96.0f / 144.0f);

    delete g_database;
    g_database = saved;
}

TEST_F(GuiNotificationWidgetTest, StarsBurstAtTheLabelOnlyWithEffectsOn) {
    auto anyRunning = [] {
        for (GuiStars *stars : GuiStars::GetPool(9))
            if (!stars->IsDone()) return true;
        return false;
    };
    SetEffects(false);
    GuiNotification::Notify("TWO", true);
    Frame();
    EXPECT_FALSE(anyRunning());

    SetEffects(true);
    GuiNotification::Notify("ONE", true);
    Frame();
    ASSERT_TRUE(anyRunning());
    GuiStars *burst = GuiStars::GetPool(9)[0];
    GuiText *label = widget->GetLabel();
    EXPECT_EQ(burst->getX(), static_cast<float>(static_cast<int32_t>(label->getX() + label->getWidth() * 0.5f)));
    EXPECT_GT(burst->getY(), 250.0f + label->getHeight() * 1.2f) << "under the foot of the swollen words";
}

// The notice's own stars, from the pop to the fade, never cross its words,
// and still shine under them.
TEST_F(GuiNotificationWidgetTest, TheNoticesOwnStarsNeverCrossItsWords) {
    SetEffects(true);
    GuiNotification::Notify("ONE", true);
    int lit = 0, framesUp = 0;
    for (int frame = 0; frame < 150; ++frame) {
        Frame();
        ScreenTextArea words{}, band{};
        if (!ShownNoticeAreas(layer, layer, words, band)) continue;
        ++framesUp;
        for (GuiStars *burst : GuiStars::GetPool(9)) {
            burst->draw(1.0f, nullptr);
            for (const GuiStars::Star &star : burst->GetStars()) {
                const GuiSprite *sprite = star.sprite;
                if (!sprite->visible || sprite->alpha <= 0.0f) continue;
                ++lit;
                const float x0 = sprite->getX(), y0 = sprite->getY();
                EXPECT_FALSE(x0 < words.x1 && words.x0 < x0 + sprite->getWidth() && y0 < words.y1 &&
                             words.y0 < y0 + sprite->getHeight())
                    << "frame " << frame << ": a star at " << x0 << "," << y0 << " over the notice's words";
            }
        }
    }
    EXPECT_GT(framesUp, 0);
    EXPECT_GT(lit, 0) << "the burst shines under the notice";
}

TEST_F(GuiNotificationWidgetTest, DestroyingTheWidgetRemovesItsListeners) {
    GuiNotification::Notify("ONE", "BLDG_UNKNOWN");
    Frame();
    delete widget;
    GuiNotification::Notify("TWO"); // no listener left: lost, no crash
    Frame();
}

using hudtest::InstalledPickedTop;

TEST_F(GuiNotificationWidgetTest, ARecordWaitsWhileATipIsReadAndComesWithItsStarsAfter) {
    InstalledPickedTop stack;
    stack.tipShown = true;
    GuiNotification::Notify("VALUES", true, std::vector<std::string>{"1", "2", "3"});
    for (int frame = 0; frame < 60; frame++)
        Frame();
    EXPECT_EQ(widget->GetPhase(), GuiNotification::kWaiting);
    EXPECT_EQ(Shown(), "Template");
    stack.tipShown = false;
    Frame();
    EXPECT_EQ(widget->GetPhase(), GuiNotification::kPoppingIn);
    EXPECT_EQ(Shown(), "1|2|3");
}

// A record kept back behind a tip waits only so long, and not past the day
// it was posted on: shown later it would tell of what the player has left
// behind. One posted after it shows as usual.
TEST_F(GuiNotificationWidgetTest, ARecordKeptBackTooLongOrPastItsDayIsDropped) {
    struct Case {
        const char *name;
        int frames;
        int days;
        bool shows;
    };
    const int32_t today = g_currentDay;
    for (const Case &c : {Case{"read a while", 60, 0, true},
                          Case{"read past the bound", GuiNotification::kHeldFrames + 2, 0, false},
                          Case{"the night passes", 2, 1, false}}) {
        SCOPED_TRACE(c.name);
        InstalledPickedTop stack;
        stack.tipShown = true;
        GuiNotification::Notify("VALUES", 5, 0, 0);
        for (int frame = 0; frame < c.frames; frame++)
            Frame();
        g_currentDay = today + c.days;
        stack.tipShown = false;
        Frame();
        EXPECT_EQ(widget->GetPhase() == GuiNotification::kPoppingIn, c.shows);
        EXPECT_EQ(Shown() == "5|0|0", c.shows) << Shown();
        EXPECT_EQ(widget->GetQueue().empty(), !c.shows);
        GuiNotification::Notify("TWO");
        Frame();
        EXPECT_EQ(Shown(), "Two");
        for (int frame = 0; frame < 200 && !widget->GetQueue().empty(); ++frame)
            Frame();
        g_currentDay = today;
        widget->GetLabel()->setText("Template");
    }
}

// News a tip tells at once is taken back from behind the tip; a record of
// another text, and one already up, stay.
TEST_F(GuiNotificationWidgetTest, AWithdrawnRecordWaitingBehindATipNeverShows) {
    InstalledPickedTop stack;
    stack.tipShown = true;
    GuiNotification::Notify("ONE");
    Frame();
    GuiNotification::Withdraw("TWO");
    EXPECT_EQ(widget->GetQueue().size(), 1u) << "another text stays";
    GuiNotification::Withdraw("ONE");
    EXPECT_TRUE(widget->GetQueue().empty());
    stack.tipShown = false;
    for (int frame = 0; frame < 10; frame++)
        Frame();
    EXPECT_EQ(widget->GetPhase(), GuiNotification::kWaiting);
    EXPECT_EQ(Shown(), "Template");

    GuiNotification::Notify("ONE");
    ASSERT_GT(FramesUntil(GuiNotification::kHolding), 0);
    GuiNotification::Withdraw("ONE");
    EXPECT_EQ(widget->GetQueue().size(), 1u) << "a record up is seen already";
    EXPECT_EQ(widget->GetPhase(), GuiNotification::kHolding);
}

// A screen that comes to the top under a notice (a view popped in the
// frame's last step) moves the notice clear of its texts as it is drawn,
// not one frame later; one with no clear place left ends it at once, and
// the next record waits for room.
TEST_F(GuiNotificationWidgetTest, ANoticeKeepsClearOfTheScreenOnTopAsItIsDrawnOrGoesAtOnce) {
    InstalledPickedTop stack;
    const float width = static_cast<float>(Orvanta2::LogicalWidth());
    // The screens share their own layer, as in the game.
    auto *screens = new KUIElement(layer);
    auto *bare = new KUIElement(screens);
    bare->setSize(10.0f, 10.0f);
    auto *screen = new KUIElement(screens);
    screen->setSize(width, 900.0f);
    auto *line = new GuiText(screen);
    line->SetStringID("NOTIFY_TEMPLATE");
    line->setSize(width, 30.0f);
    line->setAlignment(2); // centred, under the notice
    line->setPosition(0.0f, 245.0f);
    stack.top = bare;
    GuiNotification::Notify("ONE");
    ASSERT_GT(FramesUntil(GuiNotification::kHolding), 0);
    GuiText *label = widget->GetLabel();
    EXPECT_EQ(label->getY(), 250.0f);

    stack.top = screen;
    widget->draw(1.0f, nullptr);
    EXPECT_TRUE(label->getY() + label->getHeight() <= 245.0f || label->getY() >= 275.0f) << label->getY();
    EXPECT_EQ(widget->GetPhase(), GuiNotification::kHolding);

    // Texts from top to bottom leave no place: the record goes at once and
    // is done with; the next one waits while there is no room.
    auto *full = new GuiText(screen);
    full->SetStringID("NOTIFY_TEMPLATE");
    full->setSize(width, 900.0f);
    full->setAlignment(2);
    std::string lines = "Template";
    for (int row = 0; row < 50; row++)
        lines += "\nTemplate";
    full->setText(lines.c_str());
    Frame();
    widget->draw(1.0f, nullptr);
    EXPECT_EQ(widget->GetPhase(), GuiNotification::kFadingOut);
    EXPECT_EQ(label->alpha, 0.0f);
    GuiNotification::Notify("TWO");
    for (int frame = 0; frame < 30; frame++) {
        Frame();
        widget->draw(1.0f, nullptr);
    }
    EXPECT_EQ(widget->GetPhase(), GuiNotification::kWaiting);
    EXPECT_EQ(label->alpha, 0.0f);
    full->setVisible(false, false);
    Frame();
    EXPECT_EQ(widget->GetPhase(), GuiNotification::kPoppingIn);
    EXPECT_EQ(Shown(), "Two");
}

// A burst fired on one screen (fireworks over a graduation) still falls
// when the next screen comes on top after the frame's step: its stars over
// that screen's texts go out as they are drawn, not one frame later.
TEST_F(GuiNotificationWidgetTest, AStarOverATextOfAScreenComeOnTopGoesOutAsItIsDrawn) {
    InstalledPickedTop stack;
    auto *bare = new KUIElement(layer);
    bare->setSize(10.0f, 10.0f);
    stack.top = bare;
    GuiStars::Burst(11, &starTemplate, 400, 300, 0, false);
    Frame();
    GuiStars *burst = GuiStars::GetPool(11)[0];
    ASSERT_FALSE(burst->IsDone());
    size_t lit = 0;
    for (const GuiStars::Star &star : burst->GetStars())
        lit += star.sprite->alpha > 0.0f;
    ASSERT_GT(lit, 0u) << "the burst shines over a screen with no text";

    // The next screen, with a text over the whole burst, comes on top.
    const float width = static_cast<float>(Orvanta2::LogicalWidth());
    auto *screen = new KUIElement(layer);
    screen->setSize(width, 900.0f);
    auto *line = new GuiText(screen);
    line->SetStringID("NOTIFY_TEMPLATE");
    std::string lines = "Template Template Template Template Template Template Template Template";
    for (int row = 0; row < 40; row++)
        lines += "\nTemplate Template Template Template Template Template Template Template";
    line->setText(lines.c_str());
    line->setSize(width, 900.0f);
    KUIElement::updateAll();
    stack.top = screen;
    burst->draw(1.0f, nullptr);
    for (const GuiStars::Star &star : burst->GetStars())
        EXPECT_EQ(star.sprite->alpha, 0.0f) << "a star at " << star.x << "," << star.y << " over the text";
}

// A screen opened over the one a burst celebrates (a popup that dims it)
// covers the burst as it covers the rest of that screen: every star goes
// out. A burst started on the screen on top shines.
TEST_F(GuiNotificationWidgetTest, AScreenOpenedOverABurstsScreenCoversItsStars) {
    InstalledPickedTop stack;
    auto *bare = new KUIElement(layer);
    bare->setSize(10.0f, 10.0f);
    stack.top = bare;
    stack.topKey = 21;
    GuiStars::Burst(11, &starTemplate, 400, 300, 0, false);
    Frame();
    // The stars shining in the type's pool.
    const auto lit = [] {
        size_t shining = 0;
        for (const GuiStars *burst : GuiStars::GetPool(11))
            for (const GuiStars::Star &star : burst->GetStars())
                shining += star.sprite->alpha > 0.0f;
        return shining;
    };
    ASSERT_GT(lit(), 0u);
    auto *popup = new KUIElement(layer);
    popup->setSize(10.0f, 10.0f);
    stack.top = popup;
    stack.topKey = 22;
    stack.coveredKeys = {21};
    Frame();
    EXPECT_EQ(lit(), 0u) << "stars of the screen below shine over the popup";

    GuiStars::Burst(11, &starTemplate, 400, 300, 0, false);
    Frame();
    EXPECT_GT(lit(), 0u) << "the popup's own burst";
}

// A tutorial tip is read whole: a burst under the tip's frame, away from
// its words, goes out there too, and so over the guide standing out of it.
TEST_F(GuiNotificationWidgetTest, AStarOverATutorialTipsFrameGoesOut) {
    for (const char *piece : {"t_popupFrameCorner0", "t_popupFrameCorner1", "t_popupFrameCorner2",
                              "t_popupFrameCorner3", "t_popupFrameSide0", "t_popupFrameSide1", "t_popupFrameSide2",
                              "t_popupFrameSide3", "t_popupBackground"})
        ASSERT_TRUE(guitest::WritePng(sound.dataFile(std::string("images/tutorial/") + piece + ".png"), 20, 20,
                                      0xffffffffu));
    ASSERT_TRUE(guitest::WritePng(sound.dataFile("images/popup/SHGuy_OpenArms.png"), 100, 60, 0xffffffffu));
    InstalledPickedTop stack;
    auto *screen = new KUIElement(layer);
    screen->setSize(static_cast<float>(Orvanta2::LogicalWidth()), 900.0f);
    stack.top = screen;
    auto *tip = new GuiTutorialPopup(screen, "ALERT_BAR", "TWO", 0, 0, 500, 300, 0);
    Frame();
    KUIElement::updateAll();
    const auto boxOf = [](KUIElement *element) {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        element->localToWindow(0, 0, &x0, &y0);
        element->localToWindow(element->getWidth(), element->getHeight(), &x1, &y1);
        return std::array<float, 4>{x0, y0, x1, y1};
    };
    const auto frame = boxOf(tip->frameContainer);
    ASSERT_GT(frame[2] - frame[0], 100.0f);
    for (const auto &[x, y] : {std::pair{frame[2] - 40.0f, frame[3] - 40.0f}, {frame[0] + 40.0f, frame[3] - 40.0f}}) {
        GuiStars::Burst(11, &starTemplate, static_cast<int32_t>(x), static_cast<int32_t>(y), 0, false);
        for (int frames = 0; frames < 5; frames++) {
            Frame();
            for (GuiStars *burst : GuiStars::GetPool(11))
                burst->draw(1.0f, nullptr);
            int over = 0;
            for (GuiStars *burst : GuiStars::GetPool(11))
                for (const GuiStars::Star &star : burst->GetStars())
                    for (KUIElement *part : {tip->frameContainer, static_cast<KUIElement *>(tip->guide)}) {
                        const auto box = boxOf(part);
                        over += star.sprite->alpha > 0.0f && star.x < box[2] && box[0] < star.x &&
                                star.y < box[3] && box[1] < star.y;
                    }
            EXPECT_EQ(over, 0) << "stars lit over the tip, frame " << frames << " of the burst at " << x << "," << y;
        }
    }
}

// A notice stands clear of the menu bar, as of a text: over the bar's edge
// it would read as part of the bar.
TEST_F(GuiNotificationWidgetTest, ANoticeStandsClearOfTheMenuBar) {
    InstalledPickedTop stack;
    auto *screen = new KUIElement(layer);
    screen->setSize(static_cast<float>(Orvanta2::LogicalWidth()), 900.0f);
    stack.top = screen;
    auto *menuBar = new GuiMenuBar(layer, nullptr);
    menuBar->setSize(600.0f, 60.0f);
    menuBar->setPosition(300.0f, 230.0f);
    g_menuBar = menuBar;
    GuiNotification::Notify("ONE");
    ASSERT_GT(FramesUntil(GuiNotification::kHolding), 0);
    widget->draw(1.0f, nullptr);
    GuiText *label = widget->GetLabel();
    EXPECT_TRUE(label->getY() + label->getHeight() <= 230.0f || label->getY() >= 290.0f) << label->getY();
    EXPECT_EQ(widget->GetPhase(), GuiNotification::kHolding);
    g_menuBar = nullptr;
}

// A notice over a panel's edge hides its border and reads as part of the
// panel; over its title bar or a button on it, it hides what the player
// reads or clicks. It stands wholly inside the panel's frame, clear of its
// title bar and buttons, or wholly outside it.
TEST_F(GuiNotificationWidgetTest, ANoticeStandsClearOfAPanelsEdgeTitleBarAndButtons) {
    ASSERT_TRUE(guitest::WritePng(sound.dataFile("images/panel.png"), 8, 8, 0xff402010u));
    const float width = static_cast<float>(Orvanta2::LogicalWidth());
    const float middle = width * 0.5f;
    struct Case {
        const char *what;
        float frameX0, frameY0, frameX1, frameY1;
        float buttonY; // a button across the middle at this height; none when 0
    };
    const Case cases[] = {
        {"a panel whose left edge runs under the notice", middle - 10.0f, 100.0f, width - 20.0f, 700.0f, 0.0f},
        {"a panel whose title bar lies under the notice", middle - 300.0f, 230.0f, middle + 300.0f, 800.0f, 0.0f},
        {"a panel with a button under the notice", middle - 300.0f, 100.0f, middle + 300.0f, 800.0f, 240.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        InstalledPickedTop stack;
        auto *screen = new KUIElement(layer);
        screen->setSize(width, 900.0f);
        auto *frame = new GuiSprite(screen, 0, false);
        frame->AddFrame("images/panel.png", 1, false, 0);
        frame->setCenter(0.0f, 0.0f);
        frame->setSize(c.frameX1 - c.frameX0, c.frameY1 - c.frameY0);
        frame->setPosition(c.frameX0, c.frameY0);
        // The panel's title, at its top, off to its right.
        auto *title = new GuiText(screen);
        title->SetStringID("NOTIFY_TEMPLATE");
        title->setSize(120.0f, 30.0f);
        title->setPosition(c.frameX1 - 140.0f, c.frameY0 + 10.0f);
        KUIButton *button = nullptr;
        if (c.buttonY > 0.0f) {
            button = new KUIButton(screen);
            button->setSize(200.0f, 60.0f);
            button->setPosition(middle - 100.0f, c.buttonY);
        }
        stack.top = screen;
        KUIElement::updateAll();
        GuiText *label = ShowOneDrawn();
        ASSERT_NE(label, nullptr);
        const float x0 = label->getX(), y0 = label->getY();
        const float x1 = x0 + label->getWidth(), y1 = y0 + label->getTextHeight();
        const bool meets = x0 < c.frameX1 && c.frameX0 < x1 && y0 < c.frameY1 && c.frameY0 < y1;
        const bool inside = x0 >= c.frameX0 && x1 <= c.frameX1 && y0 >= c.frameY0 && y1 <= c.frameY1;
        EXPECT_TRUE(!meets || inside) << "the notice at " << x0 << "," << y0 << "-" << x1 << "," << y1;
        // The title bar: the panel's top down to its title's foot and as
        // far again.
        EXPECT_TRUE(!meets || y0 >= c.frameY0 + 50.0f) << "the notice at " << y0 << " in the title bar";
        if (button) {
            EXPECT_TRUE(y1 <= c.buttonY || y0 >= c.buttonY + 60.0f) << "the notice at " << y0 << " over the button";
        }
        delete screen;
    }
}

// What the player reads without words and the panels drawn in pieces: a
// notice stands clear of a tab raised over the panel's top, of a meter and
// of the tutorial's ring as large as its pulse swells it, and off the edges
// of a panel's cap and of a panel seen through a window.
TEST_F(GuiNotificationWidgetTest, ANoticeStandsClearOfMarksAndOffTheEdgesOfAPanelInPieces) {
    ASSERT_TRUE(guitest::WritePng(sound.dataFile("images/panel.png"), 8, 8, 0xff402010u));
    const float width = static_cast<float>(Orvanta2::LogicalWidth());
    const float middle = width * 0.5f;
    enum Kind { kTab, kMeter, kRing, kCap, kWindow };
    struct Case {
        const char *what;
        Kind kind;
        float y0, y1; // across the middle, 300 wide: the mark, the cap, the window
    };
    const Case cases[] = {
        {"a tab raised over the panel's top", kTab, 220.0f, 280.0f},
        {"a meter on the panel", kMeter, 262.0f, 282.0f},
        {"the tutorial's ring, small as its pulse starts", kRing, 240.0f, 300.0f},
        {"a cap without words under the panel's body", kCap, 240.0f, 262.0f},
        {"a panel seen through a window shorter than it", kWindow, 256.0f, 800.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        InstalledPickedTop stack;
        auto *screen = new KUIElement(layer);
        screen->setSize(width, 900.0f);
        const auto picture = [&](KUIElement *parent, float x0, float y0, float x1, float y1) {
            auto *sprite = new GuiSprite(parent, 0, false);
            sprite->AddFrame("images/panel.png", 1, false, 0);
            sprite->setCenter(0.0f, 0.0f);
            sprite->setSize(x1 - x0, y1 - y0);
            sprite->setPosition(x0, y0);
            return sprite;
        };
        const auto text = [&](KUIElement *parent, float x, float y) {
            auto *words = new GuiText(parent);
            words->SetStringID("NOTIFY_TEMPLATE");
            words->setSize(120.0f, 30.0f);
            words->setPosition(x, y);
        };
        // The panel with a text on it, under the place the notice starts
        // from but for the cap's and the window's.
        KUIElement *panelHolder = screen;
        float panelY0 = c.kind == kTab ? 270.0f : 240.0f, panelY1 = 800.0f, textY = 620.0f;
        if (c.kind == kCap) {
            textY = 200.0f;
            panelY0 = 100.0f;
            panelY1 = c.y0;
            picture(screen, middle - 150.0f, c.y0, middle + 150.0f, c.y1);
        }
        if (c.kind == kWindow) {
            panelHolder = new KUIElement(screen);
            panelHolder->setSize(300.0f, c.y1 - c.y0);
            panelHolder->setPosition(middle - 150.0f, c.y0);
            panelHolder->setClipping(true, 0.1f, false);
        }
        // The window's own space starts at its corner.
        const float holderX = panelHolder != screen ? 150.0f - middle : 0.0f;
        const float holderY = panelHolder != screen ? -c.y0 : 0.0f;
        const float panelX0 = c.kind == kTab ? 40.0f : middle - 150.0f, panelX1 = middle + 150.0f;
        picture(panelHolder, panelX0 + holderX, (c.kind == kWindow ? 0.0f : panelY0) + holderY, panelX1 + holderX,
                panelY1 + holderY);
        text(panelHolder, panelX1 - 130.0f + holderX, textY + holderY);
        KUIElement *mark = nullptr;
        if (c.kind == kTab) mark = new GuiTab(screen, 1, "", nullptr);
        if (c.kind == kMeter) mark = new GuiMeter(screen, nullptr);
        if (c.kind == kRing) {
            auto *ring = picture(screen, 0.0f, 0.0f, 60.0f, 60.0f);
            ring->addClassTag("TutorialArrow");
            ring->setCenterRelative(0.5f, 0.5f);
            ring->setScale(0.2f);
            ring->pulseScale = 1.2f;
            mark = ring;
        }
        if (mark && c.kind != kRing) mark->setSize(300.0f, c.y1 - c.y0);
        if (mark) mark->setPosition(c.kind == kRing ? middle - 30.0f : middle - 150.0f, c.y0);
        stack.top = screen;
        KUIElement::updateAll();
        GuiText *label = ShowOneDrawn();
        ASSERT_NE(label, nullptr);
        const float y0 = label->getY(), y1 = y0 + label->getTextHeight();
        // The ring at its largest: 72 across about its middle.
        const float clearY0 = c.kind == kRing ? c.y0 - 6.0f : c.y0, clearY1 = c.kind == kRing ? c.y1 + 6.0f : c.y1;
        switch (c.kind) {
        case kTab:
        case kMeter:
        case kRing:
            EXPECT_TRUE(y1 <= clearY0 || y0 >= clearY1) << "the notice at " << y0 << "-" << y1;
            break;
        case kCap:
            EXPECT_FALSE(y0 < c.y1 && y1 > c.y1) << "the notice at " << y0 << "-" << y1 << " on the cap's foot";
            break;
        case kWindow:
            EXPECT_FALSE(y0 < c.y0 && y1 > c.y0) << "the notice at " << y0 << "-" << y1 << " on the window's top";
            break;
        }
        delete screen;
    }
}

// A record posted on one screen and shown on another (the night's screen
// come over the map) is not about that screen: it stands outside its panels
// rather than read as part of one.
TEST_F(GuiNotificationWidgetTest, ARecordOfAnotherScreenStandsOutsideThePanelsOfTheOneOnTop) {
    ASSERT_TRUE(guitest::WritePng(sound.dataFile("images/panel.png"), 8, 8, 0xff402010u));
    const float width = static_cast<float>(Orvanta2::LogicalWidth());
    const float middle = width * 0.5f;
    const float panelY0 = 150.0f, panelY1 = 600.0f;
    for (const bool whileUp : {false, true}) {
        SCOPED_TRACE(whileUp ? "the screen comes while it is up" : "the screen comes before it is shown");
        InstalledPickedTop stack;
        KUIElement map(layer);
        map.setSize(width, 900.0f);
        stack.top = &map;
        GuiNotification::Notify("ONE");
        if (whileUp) {
            ASSERT_GT(FramesUntil(GuiNotification::kPoppingIn), 0);
        }
        widget->draw(1.0f, nullptr);
        auto *night = new KUIElement(layer);
        night->setSize(width, 900.0f);
        auto *panel = new GuiSprite(night, 0, false);
        panel->AddFrame("images/panel.png", 1, false, 0);
        panel->setCenter(0.0f, 0.0f);
        panel->setSize(600.0f, panelY1 - panelY0);
        panel->setPosition(middle - 300.0f, panelY0);
        auto *title = new GuiText(night);
        title->SetStringID("NOTIFY_TEMPLATE");
        title->setSize(120.0f, 30.0f);
        title->setPosition(middle - 60.0f, panelY0 + 10.0f);
        stack.top = night;
        KUIElement::updateAll();
        widget->draw(1.0f, nullptr);
        ASSERT_GT(FramesUntil(GuiNotification::kHolding), 0);
        widget->draw(1.0f, nullptr);
        EXPECT_EQ(widget->GetPhase(), GuiNotification::kHolding);
        GuiText *label = widget->GetLabel();
        const float y0 = label->getY(), y1 = y0 + label->getTextHeight();
        EXPECT_TRUE(y1 <= panelY0 || y0 >= panelY1) << "the notice at " << y0 << "-" << y1 << " in the panel";
        for (int frame = 0; frame < 200 && !widget->GetQueue().empty(); ++frame)
            Frame();
        delete night;
    }
}

// A popup opened over a building (a chat) leaves the building seen under
// it: a notice stands off its panel's edges and its words (the bank's
// ticker) too, or waits. A screen on top with a backdrop of its own hides
// the one under it.
TEST_F(GuiNotificationWidgetTest, ANoticeStandsOffWhatTheScreenSeenUnderThePopupOnTopShows) {
    ASSERT_TRUE(guitest::WritePng(sound.dataFile("images/panel.png"), 8, 8, 0xff402010u));
    const float width = static_cast<float>(Orvanta2::LogicalWidth());
    const float height = static_cast<float>(ScreenGeometry::kLogicalHeight);
    const float middle = width * 0.5f;
    const auto picture = [](KUIElement *on, float x0, float y0, float x1, float y1) {
        auto *sprite = new GuiSprite(on, 0, false);
        sprite->AddFrame("images/panel.png", 1, false, 0);
        sprite->setCenter(0.0f, 0.0f);
        sprite->setSize(x1 - x0, y1 - y0);
        sprite->setPosition(x0, y0);
    };
    const auto words = [](KUIElement *on, float x, float y, float w) {
        auto *text = new GuiText(on);
        text->SetStringID("NOTIFY_TEMPLATE");
        text->setSize(w, 30.0f);
        text->setPosition(x, y);
        return text;
    };
    enum Under { kPanelEdge, kWords, kHiddenByBackdrop };
    for (const Under under : {kPanelEdge, kWords, kHiddenByBackdrop}) {
        SCOPED_TRACE(under == kPanelEdge ? "a panel's edge" : under == kWords ? "words" : "a backdrop on top");
        InstalledPickedTop stack;
        auto *screens = new KUIElement(layer);
        auto *building = new KUIElement(screens);
        building->setSize(width, height);
        // A panel whose left edge runs from the top to the foot just right
        // of the middle, or a line of words across the whole screen.
        const float panelX0 = middle + 10.0f;
        if (under != kWords) {
            picture(building, panelX0, 0.0f, width, height);
            words(building, width - 140.0f, 10.0f, 120.0f);
        }
        if (under == kWords) {
            // Lines as wide as the screen, from its top to its foot.
            std::string row = "Template";
            for (int word = 0; word < 40; word++)
                row += " Template";
            std::string lines = row;
            for (int line = 0; line < 60; line++)
                lines += "\n" + row;
            GuiText *block = words(building, 0.0f, 0.0f, width);
            block->setAlignment(2);
            block->setText(lines.c_str());
            block->setSize(width, height);
        }
        auto *chat = new KUIElement(screens);
        chat->setSize(width, height);
        if (under == kHiddenByBackdrop) picture(chat, 0.0f, 0.0f, width, height);
        picture(chat, 100.0f, 100.0f, 500.0f, 400.0f);
        words(chat, 120.0f, 110.0f, 120.0f);
        stack.top = chat;
        KUIElement::updateAll();
        GuiNotification::Notify("ONE");
        for (int frame = 0; frame < 40 && widget->GetPhase() == GuiNotification::kWaiting; ++frame)
            Frame();
        widget->draw(1.0f, nullptr);
        const GuiText *label = widget->GetLabel();
        const bool up = widget->GetPhase() != GuiNotification::kWaiting && label->alpha > 0.0f;
        const float x0 = label->getX(), x1 = x0 + label->getWidth();
        switch (under) {
        case kPanelEdge:
            EXPECT_FALSE(up && x0 < panelX0 && panelX0 < x1)
                << "the notice at " << x0 << "-" << x1 << " across the panel's edge at " << panelX0;
            break;
        case kWords:
            // The words fill the screen: there is no room for the notice.
            EXPECT_FALSE(up) << "the notice at " << label->getY() << " over the words under the popup";
            break;
        case kHiddenByBackdrop:
            EXPECT_TRUE(up) << "the building is hidden: the notice shows";
            break;
        }
        // The popup goes before its screens: nothing is on top of a screen
        // deleted.
        stack.top = nullptr;
        delete screens;
        PendingGarbage::Flush();
        for (int frame = 0; frame < 400 && !widget->GetQueue().empty(); ++frame)
            Frame();
    }
}

// A panel standing across the middle of the screen on top, from its top to
// its foot, leaves a centred notice no place clear of its edge: the notice
// stands on the panel's free part instead, wholly inside it and off its
// words.
TEST_F(GuiNotificationWidgetTest, ANoticeStandsOnThePanelAcrossTheScreensMiddle) {
    ASSERT_TRUE(guitest::WritePng(sound.dataFile("images/panel.png"), 8, 8, 0xff402010u));
    const float width = static_cast<float>(Orvanta2::LogicalWidth());
    const float height = static_cast<float>(ScreenGeometry::kLogicalHeight);
    InstalledPickedTop stack;
    auto *screen = new KUIElement(layer);
    screen->setSize(width, height);
    const float panelX0 = width * 0.5f + 10.0f;
    auto *panel = new GuiSprite(screen, 0, false);
    panel->AddFrame("images/panel.png", 1, false, 0);
    panel->setCenter(0.0f, 0.0f);
    panel->setSize(width - panelX0, height);
    panel->setPosition(panelX0, 0.0f);
    auto *title = new GuiText(screen);
    title->SetStringID("NOTIFY_TEMPLATE");
    title->setSize(120.0f, 30.0f);
    title->setPosition(width - 140.0f, 10.0f);
    stack.top = screen;
    KUIElement::updateAll();
    GuiNotification::Notify("ONE");
    ASSERT_GT(FramesUntil(GuiNotification::kHolding), 0);
    widget->draw(1.0f, nullptr);
    EXPECT_EQ(widget->GetPhase(), GuiNotification::kHolding);
    GuiText *label = widget->GetLabel();
    EXPECT_GT(label->alpha, 0.0f);
    EXPECT_GE(label->getX(), panelX0) << "the notice across the panel's edge";
    EXPECT_LE(label->getX() + label->getWidth(), width);
    const float y0 = label->getY(), y1 = y0 + label->getTextHeight();
    EXPECT_TRUE(y0 >= 40.0f || y1 <= 10.0f) << "the notice over the panel's title at " << y0;
    stack.top = nullptr;
    delete screen;
    PendingGarbage::Flush();
    for (int frame = 0; frame < 400 && !widget->GetQueue().empty(); ++frame)
        Frame();
}

// Over the map's buildings or a room's people a notice stands on a dark
// band of its own, drawn under its words and round them, that pops and
// fades with it and goes with it.
TEST_F(GuiNotificationWidgetTest, ANoticeStandsOnADarkBandThatComesAndGoesWithIt) {
    ASSERT_TRUE(WidgetWithBand());
    GuiSprite *band = widget->GetBacking();
    ASSERT_NE(band, nullptr);
    ASSERT_NE(band->GetFrameGraphic(0), nullptr);
    EXPECT_EQ(band->alpha, 0.0f) << "no record, no band";
    bool before = false;
    for (KUIElement *child = widget->children.head; child && child != widget->GetLabel();
         child = KList<KUIElement>::nextOf(child))
        before = before || child == band;
    EXPECT_TRUE(before) << "drawn under the words";

    GuiText *label = ShowOneDrawn();
    ASSERT_NE(label, nullptr);
    Frame();
    EXPECT_LT(band->getX(), label->getX());
    EXPECT_GT(band->getX() + band->getWidth(), label->getX() + label->getWidth());
    EXPECT_LT(band->getY(), label->getY());
    EXPECT_GT(band->getY() + band->getHeight(), label->getY() + label->getHeight());
    EXPECT_EQ(band->scaleX, 1.0f);
    EXPECT_GT(band->alpha, 0.4f);
    EXPECT_LT(band->alpha, label->alpha);

    ASSERT_GT(FramesUntil(GuiNotification::kWaiting), 0);
    EXPECT_EQ(band->alpha, 0.0f) << "faded with the words";
}

// Texts that fill the screen down to near its foot leave the notice only the
// bottom strip, narrower than a placing step at times: where the strip has
// room for it, it shows there with its band whole on the screen at either
// end of the bob.
TEST_F(GuiNotificationWidgetTest, ANoticePushedToTheFootKeepsItsBandOnTheScreen) {
    ASSERT_TRUE(WidgetWithBand());
    InstalledPickedTop stack;
    const float width = static_cast<float>(Orvanta2::LogicalWidth());
    const float height = static_cast<float>(ScreenGeometry::kLogicalHeight);
    KUIElement *screen = FullScreen();
    GuiText *block = LinesBlock(screen);
    stack.top = screen;
    int shown = 0;
    for (float foot = height - 80.0f; foot < height; foot += 2.0f) {
        block->setSize(width, foot);
        GuiNotification::Notify("ONE");
        if (FramesUntil(GuiNotification::kHolding, 40) <= 0) continue;
        widget->draw(1.0f, nullptr);
        Frame();
        GuiSprite *band = widget->GetBacking();
        // Room for the whole band under the texts, past the margin kept
        // from them and their outline (a thinner strip shows the words
        // alone).
        const bool room = foot + 20.0f + band->getHeight() <= height;
        if (band->alpha > 0.0f && room) {
            ++shown;
            EXPECT_GE(band->getY() - 6.0f, 0.0f) << foot;
            EXPECT_LE(band->getY() + band->getHeight(), height) << "texts down to " << foot;
        }
        // The bob lifts it and brings it back, never lower.
        float lowestBob = widget->getY();
        for (int frame = 0; frame < 60 && widget->GetPhase() != GuiNotification::kWaiting; frame++) {
            Frame();
            lowestBob = std::max(lowestBob, widget->getY());
        }
        EXPECT_LE(lowestBob, 0.0f) << foot;
        ASSERT_GT(FramesUntil(GuiNotification::kWaiting), 0);
    }
    EXPECT_GT(shown, 0) << "some strip at the foot has room for it";
}

// The bob may leave the widget lifted between records: the next one finds
// its place as at rest, and the strip under the lowest texts that holds the
// band with its margin at rest holds it whatever the lift.
TEST_F(GuiNotificationWidgetTest, ARecordPlacedWhileTheWidgetIsLiftedKeepsItsWholeBandInAStripAtTheFoot) {
    ASSERT_TRUE(WidgetWithBand());
    InstalledPickedTop stack;
    const float width = static_cast<float>(Orvanta2::LogicalWidth());
    const float height = static_cast<float>(ScreenGeometry::kLogicalHeight);
    KUIElement *screen = FullScreen();
    stack.top = screen;
    GuiText *label = ShowOneDrawn();
    ASSERT_NE(label, nullptr);
    const float lineHeight = std::ceil(label->getTextHeight());
    ASSERT_GT(FramesUntil(GuiNotification::kWaiting), 0);
    // Texts down to the top of a strip as tall as the band, the margin kept
    // above it and a pixel to spare.
    const float strip = 8.0f + lineHeight + 4.0f + 2.0f * GuiNotification::kBackingPadY + 1.0f;
    GuiText *block = LinesBlock(screen);
    block->setSize(width, height - strip);
    // At rest, halfway up and at the top of the bob (6 pixels).
    for (const float lift : {0.0f, -3.0f, -6.0f}) {
        SCOPED_TRACE(lift);
        ASSERT_GT(FramesUntil(GuiNotification::kWaiting), 0);
        widget->setPosition(0.0f, lift);
        label = ShowOneDrawn();
        ASSERT_NE(label, nullptr);
        const GuiSprite *band = widget->GetBacking();
        EXPECT_GT(band->alpha, 0.0f);
        EXPECT_GE(band->getY(), height - strip) << "the band over the texts";
        EXPECT_LE(band->getY() + band->getHeight(), height) << "the band past the screen's foot";
        ASSERT_GT(FramesUntil(GuiNotification::kWaiting), 0);
    }
}

// A screen freed and another made where it was is not the screen a record
// was posted on: the record stands outside the new one's panels.
TEST_F(GuiNotificationWidgetTest, AScreenMadeWhereTheFreedOneWasIsAnotherScreen) {
    ASSERT_TRUE(guitest::WritePng(sound.dataFile("images/panel.png"), 8, 8, 0xff402010u));
    const float width = static_cast<float>(Orvanta2::LogicalWidth());
    const float middle = width * 0.5f;
    const float panelY0 = 150.0f, panelY1 = 600.0f;
    InstalledPickedTop stack;
    KUIElement screen(layer);
    screen.setSize(width, 900.0f);
    auto *panel = new GuiSprite(&screen, 0, false);
    panel->AddFrame("images/panel.png", 1, false, 0);
    panel->setCenter(0.0f, 0.0f);
    panel->setSize(600.0f, panelY1 - panelY0);
    panel->setPosition(middle - 300.0f, panelY0);
    auto *title = new GuiText(&screen);
    title->SetStringID("NOTIFY_TEMPLATE");
    title->setSize(120.0f, 30.0f);
    title->setPosition(middle - 60.0f, panelY0 + 10.0f);
    KUIElement::updateAll();
    for (const bool another : {false, true}) {
        SCOPED_TRACE(another ? "another screen at its address" : "the same screen");
        stack.top = &screen;
        stack.topKey = 7;
        GuiNotification::Notify("ONE");
        widget->draw(1.0f, nullptr);
        stack.topKey = another ? 8 : 7;
        ASSERT_GT(FramesUntil(GuiNotification::kHolding), 0);
        widget->draw(1.0f, nullptr);
        ASSERT_EQ(widget->GetPhase(), GuiNotification::kHolding);
        GuiText *label = widget->GetLabel();
        const float y0 = label->getY(), y1 = y0 + label->getTextHeight();
        EXPECT_EQ(y1 <= panelY0 || y0 >= panelY1, another) << "the notice at " << y0 << "-" << y1;
        for (int frame = 0; frame < 200 && !widget->GetQueue().empty(); ++frame)
            Frame();
    }
}

// What the game layer shows over the screens (the sidebar's time meter and
// its labels, come in with a course's reward) is read as the screen's own
// texts are: a notice stands clear of it too.
TEST_F(GuiNotificationWidgetTest, ANoticeStandsClearOfTheTextsTheGameLayerShowsOverTheScreens) {
    InstalledPickedTop stack;
    const float width = static_cast<float>(Orvanta2::LogicalWidth());
    auto *screens = new KUIElement(layer);
    auto *screen = new KUIElement(screens);
    screen->setSize(width, 900.0f);
    stack.top = screen;
    auto *meter = new KUIElement(layer);
    auto *label = new GuiText(meter);
    label->SetStringID("NOTIFY_TEMPLATE");
    label->setSize(width, 30.0f);
    label->setAlignment(2); // centred, under the notice
    label->setPosition(0.0f, 245.0f);
    KUIElement::updateAll();
    GuiNotification::Notify("ONE");
    ASSERT_GT(FramesUntil(GuiNotification::kHolding), 0);
    widget->draw(1.0f, nullptr);
    GuiText *shown = widget->GetLabel();
    EXPECT_TRUE(shown->getY() + shown->getHeight() <= 245.0f || shown->getY() >= 275.0f) << shown->getY();
    EXPECT_EQ(widget->GetPhase(), GuiNotification::kHolding);
}

// A record read on one screen ("Challenge accepted!" on the map) is left
// behind when the player moves on: it does not follow onto the next screen.
TEST_F(GuiNotificationWidgetTest, ARecordReadBeforeAScreenComesOnTopIsNotShownAgain) {
    InstalledPickedTop stack;
    GuiNotification::Notify("VALUES", 5, 0, 0);
    ASSERT_GT(FramesUntil(GuiNotification::kHolding), 0);
    for (int frame = 0; frame < 40; ++frame) {
        Frame();
        widget->draw(1.0f, nullptr);
    }
    ASSERT_EQ(widget->GetPhase(), GuiNotification::kHolding);
    KUIElement screen(layer);
    stack.top = &screen;
    widget->draw(1.0f, nullptr);
    Frame();
    EXPECT_EQ(widget->GetLabel()->alpha, 0.0f);
    EXPECT_EQ(FramesUntil(GuiNotification::kPoppingIn, 60), -1);
    EXPECT_TRUE(widget->GetQueue().empty());
}

// Another burst going off just over a notice up, or in the middle of its
// band (a building unlocked where the notice found room), sprays its stars
// over the notice: a star over its words goes out, and the words stay
// readable.
TEST_F(GuiNotificationWidgetTest, AStarOfAnotherBurstGoesOutOverTheWordsOfANoticeUp) {
    GuiText *label = ShowOneDrawn();
    ASSERT_NE(label, nullptr);
    ScreenTextArea words{}, band{};
    ASSERT_TRUE(ShownNoticeAreas(layer, layer, words, band));
    const int32_t middleX = static_cast<int32_t>((words.x0 + words.x1) * 0.5f);
    const struct {
        const char *where;
        int32_t y;
    } origins[] = {{"just over the band", static_cast<int32_t>(band.y0) - 10},
                   {"in the band", static_cast<int32_t>((words.y0 + words.y1) * 0.5f)}};
    for (const auto &origin : origins) {
        SCOPED_TRACE(origin.where);
        GuiStars::Burst(11, &starTemplate, middleX, origin.y, 0, false);
        GuiStars *burst = nullptr;
        for (GuiStars *started : GuiStars::GetPool(11))
            if (!started->IsDone() && started->getY() == static_cast<float>(origin.y)) burst = started;
        ASSERT_NE(burst, nullptr);
        int lit = 0;
        for (int frame = 0; frame < 30 && !burst->IsDone(); ++frame) {
            Frame();
            ASSERT_TRUE(ShownNoticeAreas(layer, layer, words, band));
            burst->draw(1.0f, nullptr);
            for (const GuiStars::Star &star : burst->GetStars()) {
                if (!star.sprite->visible || star.sprite->alpha <= 0.0f) continue;
                ++lit;
                EXPECT_FALSE(star.x >= words.x0 && star.x < words.x1 && star.y >= words.y0 && star.y < words.y1)
                    << "frame " << frame << ": a star at " << star.x << "," << star.y << " over the notice's words";
            }
        }
        if (origin.y < band.y0) {
            EXPECT_GT(lit, 0) << "the burst shines beside the notice";
        }
    }
}

// Stars or fireworks made after the widget (a building's unlock burst)
// would be drawn over the text of the record up: it stays drawn last.
TEST_F(GuiNotificationWidgetTest, ARecordUpIsDrawnOverEffectsMadeAfterIt) {
    GuiNotification::Notify("VALUES", 5, 0, 0);
    ASSERT_GT(FramesUntil(GuiNotification::kHolding), 0);
    auto *burst = new KUIElement(layer);
    ASSERT_EQ(layer->children.tail, burst);
    Frame();
    EXPECT_EQ(layer->children.tail, widget);
}

// Out of the city (the main menu, the high scores opened from it) a record
// waits for the player to come back to play.
TEST_F(GuiNotificationWidgetTest, OutOfPlayEveryRecordIsKeptForTheGame) {
    InstalledPickedTop stack;
    KUIElement scores(layer);
    stack.top = &scores;
    stack.outOfPlay = true;
    GuiNotification::Notify("VALUES", 5, 0, 0);
    EXPECT_EQ(FramesUntil(GuiNotification::kPoppingIn, 60), -1);
    EXPECT_EQ(widget->GetQueue().size(), 1u) << "kept, not dropped";
    KUIElement map(layer);
    stack.top = &map;
    stack.outOfPlay = false;
    EXPECT_GT(FramesUntil(GuiNotification::kPoppingIn), 0);
}

} // namespace
