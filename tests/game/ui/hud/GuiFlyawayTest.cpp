// GuiFlyaway: creation at the pointer, the amount's text, the 400 ms release
// of queued flyaways, the rise and fade, the deletion one per frame, and the
// preloaded pictures, and the rise kept clear of the texts, the button
// clicked and the marks of the screen on top, and the wait for words still
// coming in.
#include "game/ui/hud/GuiFlyaway.h"
#include "game/ui/hud/GuiNotification.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/ui/widgets/Draw.h"
#include "game/ui/hud/GuiChallengePie.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiMeter.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiTabBar.h"
#include "game/ui/widgets/GuiText.h"
#include "tests/game/ui/widgets/ImageFiles.h"
#include "game/ui/widgets/ScreenStack.h"
#include "tests/game/ui/hud/PickedTopStack.h"
#include "tests/game/ui/hud/NotifyFixture.h"

namespace {

using hudtest::InstalledPickedTop;
using hudtest::PickedTopStack;

class GuiFlyawayTest : public hudtest::NotifyTest {
protected:
    // One frame of the run loop: the clock moves on, the UI steps the
    // animations by the same time, then the flyaways.
    void Step() {
        clockNow += 33;
        KUIElement::updateAll();
        GuiFlyaway::UpdateAll();
        PendingGarbage::Flush();
    }
    void SetUp() override {
        NotifyTest::SetUp();
        setFrameTime(33.0);
        GuiFlyaway::UpdateAll(); // the very first call ticks at once
    }
};

TEST_F(GuiFlyawayTest, TheAmountIsGroupedAndSignedExceptExactlyOneThousand) {
    EXPECT_EQ(GuiFlyaway::FormatAmount(1000), "+1000");
    EXPECT_EQ(GuiFlyaway::FormatAmount(1001), "+1,001");
    EXPECT_EQ(GuiFlyaway::FormatAmount(-1500), "-1,500");
    EXPECT_EQ(GuiFlyaway::FormatAmount(12), "+12");
    EXPECT_EQ(GuiFlyaway::FormatAmount(-1000), "-1,000");

    GuiFlyaway::Create(13, -1500);
    ASSERT_EQ(GuiFlyaway::Pending().size(), 1u);
    GuiText *text = GuiFlyaway::Pending().front()->GetText();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->getText(), "-1,500");
}

TEST_F(GuiFlyawayTest, CreateQueuesAHiddenFlyawayAtThePointer) {
    GuiFlyaway::Create(12, 0);
    SetEffects(false);
    GuiFlyaway::Create(12, 5);
    EXPECT_TRUE(GuiFlyaway::Pending().empty());

    SetEffects(true);
    GuiFlyaway::Create(12, 5);
    ASSERT_EQ(GuiFlyaway::Pending().size(), 1u);
    GuiFlyaway *flyaway = GuiFlyaway::Pending().front();
    EXPECT_EQ(flyaway->getParent(), layer);
    EXPECT_STREQ(flyaway->getName(), "GuiFlyaway");
    EXPECT_TRUE(flyaway->hasClassTag("GuiFlyaway"));
    EXPECT_EQ(flyaway->getX(), 450.0f);
    EXPECT_EQ(flyaway->getY(), 430.0f);
    EXPECT_FALSE(flyaway->visible);
    // "txt_Text" matches without regard to case.
    ASSERT_NE(flyaway->GetText(), nullptr);
    EXPECT_STREQ(flyaway->GetText()->getText(), "+5");
}

// The amount's light words stand on a dark band of their own, drawn first,
// round the words, rising and fading with the flyaway.
TEST_F(GuiFlyawayTest, TheAmountStandsOnADarkBandRoundItsWords) {
    GuiFlyaway::Create(12, 5);
    ASSERT_EQ(GuiFlyaway::Pending().size(), 1u);
    EXPECT_EQ(GuiFlyaway::Pending().front()->GetBand(), nullptr) << "no band without its picture";

    ASSERT_TRUE(guitest::WritePng(sound.dataFile("images/black.jpg"), 8, 8, std::vector<uint32_t>(64, 0xff000000u)));
    GuiFlyaway::Create(12, 1500);
    GuiFlyaway *flyaway = GuiFlyaway::Pending().back();
    GuiSprite *band = flyaway->GetBand();
    GuiText *text = flyaway->GetText();
    ASSERT_NE(band, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(flyaway->children.head, band) << "drawn under the words";
    const float words = text->measureTextWidth(text->getText());
    EXPECT_LT(band->getX(), text->getX());
    EXPECT_GT(band->getX() + band->getWidth(), text->getX() + words);
    EXPECT_LE(band->getY(), text->getY());
    EXPECT_GE(band->getY() + band->getHeight(), text->getY() + text->getTextHeight());
    EXPECT_GT(band->alpha, 0.4f);
    EXPECT_LT(band->alpha, 1.0f);
}

TEST_F(GuiFlyawayTest, KindsWithoutATemplateOrWithoutATextStillFly) {
    GuiFlyaway::Create(14, 5);
    GuiFlyaway::Create(-1, 5);
    GuiFlyaway::Create(0, 5); // its template has no "TXT_TEXT"
    ASSERT_EQ(GuiFlyaway::Pending().size(), 3u);
    for (GuiFlyaway *flyaway : GuiFlyaway::Pending())
        EXPECT_EQ(flyaway->GetText(), nullptr);
    EXPECT_EQ(GuiFlyaway::Pending()[0]->children.head, nullptr);
    for (int frame = 0; frame < 40; frame++)
        Step();
    EXPECT_TRUE(GuiFlyaway::Pending().empty());
}

TEST_F(GuiFlyawayTest, FiveInOneFrameStartAboutFourHundredMsApartFromTheirOwnPoints) {
    for (int i = 0; i < 5; i++) {
        setMouse(100 + 50 * i, 300);
        GuiFlyaway::Create(12, 10 + i);
    }
    std::vector<GuiFlyaway *> flyaways(GuiFlyaway::Pending().begin(), GuiFlyaway::Pending().end());
    std::vector<int> started;
    for (int frame = 1; frame <= 100 && started.size() < 5; frame++) {
        Step();
        if (5 - GuiFlyaway::Pending().size() > started.size()) {
            GuiFlyaway *flyaway = GuiFlyaway::Active().back();
            EXPECT_EQ(flyaway, flyaways[started.size()]);
            EXPECT_EQ(flyaway->getX(), static_cast<float>(-50 + 50 * static_cast<int>(started.size())));
            EXPECT_TRUE(flyaway->visible);
            started.push_back(frame);
        }
    }
    ASSERT_EQ(started.size(), 5u);
    for (size_t i = 1; i < started.size(); i++) {
        EXPECT_GE(started[i] - started[i - 1], 12); // 13 frames of 33 ms reach 400 ms
        EXPECT_LE(started[i] - started[i - 1], 13);
    }
}

TEST_F(GuiFlyawayTest, AFlyawayIsOpaqueForHalfItsLifeAndGoneAfterRising150) {
    GuiFlyaway::Create(12, 7);
    GuiFlyaway *flyaway = GuiFlyaway::Pending().front();
    int frame = 0;
    while (GuiFlyaway::Active().empty() && frame < 20) {
        Step();
        frame++;
    }
    ASSERT_EQ(GuiFlyaway::Active().size(), 1u);
    EXPECT_EQ(flyaway->tracks[KUIElement::kTrackY].to, 280.0f);
    // 22 frames of 33 ms: 726 ms.
    for (int i = 0; i < 22; i++)
        Step();
    EXPECT_EQ(flyaway->alpha, 1.0f);
    EXPECT_LT(flyaway->getY(), 430.0f);
    // It goes in the frame its fade ends, at the top of its rise.
    int more = 0;
    float lastY = flyaway->getY();
    while (!GuiFlyaway::Active().empty() && more < 30) {
        lastY = flyaway->getY();
        Step();
        more++;
    }
    EXPECT_TRUE(GuiFlyaway::Active().empty());
    EXPECT_GE(more, 22);
    EXPECT_LE(more, 24);
    EXPECT_NEAR(lastY, 280.0f, 5.0f);
}

TEST_F(GuiFlyawayTest, FadedFlyawaysGoOnePerFrameOldestFirst) {
    for (int i = 0; i < 3; i++)
        GuiFlyaway::Create(12, 1);
    while (!GuiFlyaway::Pending().empty())
        Step();
    std::vector<GuiFlyaway *> active = GuiFlyaway::Active();
    ASSERT_EQ(active.size(), 3u);
    for (GuiFlyaway *flyaway : active)
        flyaway->setAlpha(0.0f);
    for (size_t left = 2; left < 3; left--) {
        GuiFlyaway::UpdateAll();
        ASSERT_EQ(GuiFlyaway::Active().size(), left);
        if (left > 0) {
            EXPECT_EQ(GuiFlyaway::Active().front(), active[3 - left]);
        }
    }
}

using hudtest::PickedTopStack;

// A screen opened over the one a flyaway started on (a popup that dims it)
// covers the flyaway: it goes on out of sight and goes when it has faded.
// One started on the screen on top stays in sight.
TEST_F(GuiFlyawayTest, AScreenOpenedOverTheFlyawaysScreenCoversIt) {
    hudtest::InstalledPickedTop stack;
    stack.layer = layer;
    stack.topKey = 11;
    GuiFlyaway::Create(12, 7);
    GuiFlyaway *flyaway = GuiFlyaway::Pending().front();
    for (int frame = 0; frame < 20 && GuiFlyaway::Active().empty(); frame++)
        Step();
    ASSERT_EQ(GuiFlyaway::Active().size(), 1u);
    Step();
    EXPECT_TRUE(flyaway->visible);
    // The popup comes on top of the screen it started on.
    stack.topKey = 12;
    stack.coveredKeys = {11};
    Step();
    EXPECT_FALSE(flyaway->visible);
    for (int frame = 0; frame < 60 && !GuiFlyaway::Active().empty(); frame++)
        Step();
    EXPECT_TRUE(GuiFlyaway::Active().empty()) << "the covered flyaway is never deleted";

    // Made while the popup is on top, a flyaway tells of the popup's own
    // change and shows over it.
    GuiFlyaway::Create(12, 7);
    GuiFlyaway *own = GuiFlyaway::Pending().front();
    for (int frame = 0; frame < 20 && GuiFlyaway::Active().empty(); frame++)
        Step();
    ASSERT_EQ(GuiFlyaway::Active().size(), 1u);
    Step();
    EXPECT_TRUE(own->visible);
}

// The amount rises from the pointer clear of what the screen shows: a price
// line just above the pointer (a shop's panel), a label where it starts, or
// lines from top to bottom, where it is not shown at all.
TEST_F(GuiFlyawayTest, TheAmountNeverCrossesATextOfTheScreenOnTop) {
    struct Case {
        const char *what;
        float lineY, lineHeight; // the screen's text, 400 wide about the pointer
        bool shown;
    };
    const Case cases[] = {
        {"a price line above the pointer", 380.0f, 20.0f, true},
        {"a label where it starts", 425.0f, 20.0f, true},
        {"a line far above: the whole rise", 200.0f, 20.0f, true},
        {"lines from top to bottom", 0.0f, 900.0f, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScreenStack *before = ScreenStack::Installed();
        PickedTopStack stack;
        stack.layer = layer;
        auto *screen = new KUIElement(layer);
        screen->setSize(1200.0f, 900.0f);
        auto *line = new GuiText(screen);
        line->SetStringID("AMOUNT");
        // As wide as the pointer's both sides.
        const std::string row = "Soup of the Day $20, Pancakes $25, Burger and Fries $30";
        std::string words = row;
        for (float y = 20.0f; y < c.lineHeight; y += 20.0f)
            words += "\n" + row;
        line->setText(words.c_str());
        line->setSize(400.0f, c.lineHeight);
        line->setPosition(400.0f, c.lineY);
        stack.top = screen;
        ScreenStack::Install(&stack);

        GuiFlyaway::Create(12, 2);
        ASSERT_EQ(GuiFlyaway::Pending().size(), 1u);
        GuiFlyaway *flyaway = GuiFlyaway::Pending().front();
        flyaway->GetText()->setSize(120.0f, 28.0f);
        float lineX0 = 0, lineY0 = 0, lineX1 = 0, lineY1 = 0;
        line->localToWindow(0.0f, 0.0f, &lineX0, &lineY0);
        line->localToWindow(line->measureTextWidth(words.c_str()), line->getTextHeight(), &lineX1, &lineY1);
        bool seen = false;
        float highest = 1e9f;
        for (int frame = 0; frame < 80 && (!GuiFlyaway::Pending().empty() || !GuiFlyaway::Active().empty());
             frame++) {
            Step();
            if (GuiFlyaway::Active().empty() || !flyaway->visible || flyaway->alpha == 0.0f) continue;
            seen = true;
            GuiText *amount = flyaway->GetText();
            float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            amount->localToWindow(0.0f, 0.0f, &x0, &y0);
            amount->localToWindow(amount->measureTextWidth(amount->getText()), amount->getTextHeight(), &x1, &y1);
            highest = std::min(highest, y0);
            EXPECT_FALSE(x0 < lineX1 && lineX0 < x1 && y0 < lineY1 && lineY0 < y1)
                << "frame " << frame << ": the amount at " << x0 << "," << y0 << " crosses the line at " << lineX0
                << "," << lineY0 << "-" << lineX1 << "," << lineY1;
        }
        EXPECT_EQ(seen, c.shown);
        if (c.lineY == 200.0f) {
            EXPECT_NEAR(highest, 280.0f, 5.0f);
        }
        EXPECT_TRUE(GuiFlyaway::Pending().empty());
        ScreenStack::Install(before);
        delete screen;
    }
}

// The amount's words as drawn on the window.
struct Words {
    float x0, y0, x1, y1;
};
Words WordsOf(GuiFlyaway *flyaway) {
    GuiText *amount = flyaway->GetText();
    Words words{};
    amount->localToWindow(0.0f, 0.0f, &words.x0, &words.y0);
    amount->localToWindow(amount->measureTextWidth(amount->getText()), amount->getTextHeight(), &words.x1,
                          &words.y1);
    return words;
}

// A flyaway started beside a panel's edge (the pointer on a button near it)
// rises wholly inside the panel's frame or wholly outside, and one started
// while another still rises at the same place never crosses it.
// A change made on a panel tells itself on that panel: with the panel full
// of lines above the pointer at its foot, the amount is not moved out
// under the panel, where it would tell of nothing there.
TEST_F(GuiFlyawayTest, AFlyawayStartsOnThePanelThePointerIsOn) {
    ASSERT_TRUE(guitest::WritePng(sound.dataFile("images/panel.png"), 8, 8, 0xff402010u));
    InstalledPickedTop stack;
    stack.layer = layer;
    auto *screen = new KUIElement(layer);
    screen->setSize(1200.0f, 900.0f);
    const Words panel{465.0f, 100.0f, 1150.0f, 700.0f};
    auto *panelFrame = new GuiSprite(screen, 0, false);
    panelFrame->AddFrame("images/panel.png", 1, false, 0);
    panelFrame->setCenter(0.0f, 0.0f);
    panelFrame->setSize(panel.x1 - panel.x0, panel.y1 - panel.y0);
    panelFrame->setPosition(panel.x0, panel.y0);
    auto *lines = new GuiText(screen);
    lines->SetStringID("AMOUNT");
    std::string text = "Bank";
    for (int row = 0; row < 40; row++)
        text += "\nBank Bank Bank Bank Bank Bank Bank Bank Bank Bank Bank Bank Bank Bank";
    lines->setText(text.c_str());
    lines->setSize(panel.x1 - panel.x0, 560.0f);
    lines->setPosition(panel.x0, panel.y0);
    stack.top = screen;
    KUIElement::updateAll();

    setMouse(800, 680);
    GuiFlyaway::Create(12, 10);
    for (int frame = 0; frame < 80 && (!GuiFlyaway::Pending().empty() || !GuiFlyaway::Active().empty());
         frame++) {
        Step();
        for (GuiFlyaway *flyaway : GuiFlyaway::Active()) {
            if (!flyaway->visible || flyaway->alpha <= 0.0f) continue;
            const Words w = WordsOf(flyaway);
            EXPECT_TRUE(w.x0 >= panel.x0 && w.x1 <= panel.x1 && w.y0 >= panel.y0 && w.y1 <= panel.y1)
                << "frame " << frame << ": the amount at " << w.x0 << "," << w.y0 << " off the panel";
        }
    }
    delete screen;
}

TEST_F(GuiFlyawayTest, AFlyawayStaysOffAPanelsEdgeAndOffAnotherFlyaway) {
    ASSERT_TRUE(guitest::WritePng(sound.dataFile("images/panel.png"), 8, 8, 0xff402010u));
    InstalledPickedTop stack;
    stack.layer = layer;
    auto *screen = new KUIElement(layer);
    screen->setSize(1200.0f, 900.0f);
    // A panel from x 465, under the flyaway's start left of the pointer.
    const Words panel{465.0f, 100.0f, 1150.0f, 800.0f};
    auto *panelFrame = new GuiSprite(screen, 0, false);
    panelFrame->AddFrame("images/panel.png", 1, false, 0);
    panelFrame->setCenter(0.0f, 0.0f);
    panelFrame->setSize(panel.x1 - panel.x0, panel.y1 - panel.y0);
    panelFrame->setPosition(panel.x0, panel.y0);
    auto *title = new GuiText(screen);
    title->SetStringID("AMOUNT");
    title->setText("Bank");
    title->setSize(100.0f, 20.0f);
    title->setPosition(1000.0f, 110.0f);
    stack.top = screen;
    KUIElement::updateAll();

    // Each as tall as one with its picture: the second starts before the
    // first has risen its own height.
    for (int i = 0; i < 2; i++) {
        GuiFlyaway::Create(12, 10);
        GuiText *amount = GuiFlyaway::Pending().back()->GetText();
        amount->setText("+10\n+10\n+10");
        amount->setSize(120.0f, 60.0f);
    }
    const std::vector<GuiFlyaway *> flyaways(GuiFlyaway::Pending().begin(), GuiFlyaway::Pending().end());
    int seen = 0;
    for (int frame = 0; frame < 120 && (!GuiFlyaway::Pending().empty() || !GuiFlyaway::Active().empty());
         frame++) {
        Step();
        std::vector<Words> shown;
        for (GuiFlyaway *flyaway : GuiFlyaway::Active())
            if (flyaway->visible && flyaway->alpha > 0.0f) shown.push_back(WordsOf(flyaway));
        seen = std::max(seen, static_cast<int>(shown.size()));
        for (const Words &w : shown) {
            const bool meets = w.x0 < panel.x1 && panel.x0 < w.x1 && w.y0 < panel.y1 && panel.y0 < w.y1;
            const bool inside = w.x0 >= panel.x0 && w.x1 <= panel.x1 && w.y0 >= panel.y0 && w.y1 <= panel.y1;
            EXPECT_TRUE(!meets || inside) << "frame " << frame << ": the amount at " << w.x0 << "," << w.y0
                                          << " crosses the panel's edge";
        }
        if (shown.size() == 2) {
            EXPECT_FALSE(shown[0].x0 < shown[1].x1 && shown[1].x0 < shown[0].x1 && shown[0].y0 < shown[1].y1 &&
                         shown[1].y0 < shown[0].y1)
                << "frame " << frame << ": the two amounts at " << shown[0].x0 << "," << shown[0].y0 << " and "
                << shown[1].x0 << "," << shown[1].y0;
        }
    }
    EXPECT_EQ(seen, 2) << "both rise, at once";
    EXPECT_TRUE(GuiFlyaway::Active().empty());
    delete screen;
}

// The button just clicked stays readable under the amount, on a panel or
// not, and so do the marks the player reads without words along its rise:
// a meter, the challenge chart made of its wedges, a tab of the row.
TEST_F(GuiFlyawayTest, AFlyawayKeepsClearOfTheButtonClickedAndOfTheMarksOnItsWay) {
    ASSERT_TRUE(guitest::WritePng(sound.dataFile("images/panel.png"), 8, 8, 0xff402010u));
    enum Kind { kButton, kMeter, kChart, kTab };
    struct Case {
        const char *what;
        Kind kind;
        Words box; // on the window; the pointer rests at (600, 450)
        bool onPanel;
    };
    const Case cases[] = {
        {"the button clicked, on a panel", kButton, {470.0f, 425.0f, 730.0f, 475.0f}, true},
        {"the button clicked, off the panels", kButton, {470.0f, 425.0f, 730.0f, 475.0f}, false},
        {"a meter over the pointer", kMeter, {300.0f, 360.0f, 900.0f, 380.0f}, true},
        {"the challenge chart over the pointer", kChart, {380.0f, 300.0f, 700.0f, 400.0f}, false},
        {"a tab over the pointer", kTab, {400.0f, 330.0f, 560.0f, 400.0f}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        InstalledPickedTop stack;
        stack.layer = layer;
        auto *screen = new KUIElement(layer);
        screen->setSize(1200.0f, 900.0f);
        if (c.onPanel) {
            auto *panelFrame = new GuiSprite(screen, 0, false);
            panelFrame->AddFrame("images/panel.png", 1, false, 0);
            panelFrame->setCenter(0.0f, 0.0f);
            panelFrame->setSize(1000.0f, 800.0f);
            panelFrame->setPosition(100.0f, 50.0f);
            auto *title = new GuiText(screen);
            title->SetStringID("AMOUNT");
            title->setText("Diner");
            title->setSize(100.0f, 20.0f);
            title->setPosition(550.0f, 60.0f);
        }
        const auto picture = [&](KUIElement *parent) {
            auto *sprite = new GuiSprite(parent, 0, false);
            sprite->AddFrame("images/panel.png", 1, false, 0);
            sprite->setCenter(0.0f, 0.0f);
            return sprite;
        };
        KUIElement *mark = nullptr;
        if (c.kind == kButton) mark = new GuiButton(screen);
        if (c.kind == kMeter) mark = new GuiMeter(screen, nullptr);
        if (c.kind == kTab) mark = new GuiTab(screen, 1, "", nullptr);
        if (c.kind == kChart) {
            // The chart has no size of its own: its wedges make it.
            mark = new GuiChallengePie(screen, nullptr);
            KUIElement *wedge = picture(mark);
            wedge->setSize(c.box.x1 - c.box.x0, c.box.y1 - c.box.y0);
            mark->setPosition(c.box.x0, c.box.y0);
        } else {
            mark->setSize(c.box.x1 - c.box.x0, c.box.y1 - c.box.y0);
            mark->setPosition(c.box.x0, c.box.y0);
        }
        stack.top = screen;
        KUIElement::updateAll();

        GuiFlyaway::Create(12, 15);
        GuiFlyaway *flyaway = GuiFlyaway::Pending().back();
        flyaway->GetText()->setSize(120.0f, 28.0f);
        bool seen = false;
        for (int frame = 0; frame < 80 && (!GuiFlyaway::Pending().empty() || !GuiFlyaway::Active().empty());
             frame++) {
            Step();
            if (GuiFlyaway::Active().empty() || !flyaway->visible || flyaway->alpha == 0.0f) continue;
            seen = true;
            const Words w = WordsOf(flyaway);
            EXPECT_FALSE(w.x0 < c.box.x1 && c.box.x0 < w.x1 && w.y0 < c.box.y1 && c.box.y0 < w.y1)
                << "frame " << frame << ": the amount at " << w.x0 << "," << w.y0;
        }
        EXPECT_TRUE(seen) << "there is room beside it";
        delete screen;
    }
}

// An amount raised just under a notice up would rise across its words: it
// rises clear of them and of their band.
TEST_F(GuiFlyawayTest, AnAmountRaisedUnderANoticeUpRisesClearOfItsWordsAndBand) {
    auto *notice = new GuiNotification(layer);
    notice->Init();
    GuiNotification::Notify("ONE");
    for (int frame = 0; frame < 60 && notice->GetPhase() != GuiNotification::kHolding; ++frame)
        Step();
    ASSERT_EQ(notice->GetPhase(), GuiNotification::kHolding);
    ScreenTextArea words{}, band{};
    ASSERT_TRUE(ShownNoticeAreas(layer, layer, words, band));
    // A flyaway stands 150 to the left of the pointer: it starts under the
    // left of the band.
    setMouse(static_cast<int32_t>(band.x0) + 160, static_cast<int32_t>(band.y1) + 10);
    GuiFlyaway::Create(12, 5);
    for (int frame = 0; frame < 20 && GuiFlyaway::Active().empty(); ++frame)
        Step();
    ASSERT_EQ(GuiFlyaway::Active().size(), 1u);
    const GuiFlyaway *flyaway = GuiFlyaway::Active().front();
    ASSERT_GT(flyaway->getWidth(), 0.0f);
    const float x0 = flyaway->getX(), x1 = x0 + flyaway->getWidth();
    const float top = flyaway->tracks[KUIElement::kTrackY].to, bottom = flyaway->getY() + flyaway->getHeight();
    EXPECT_FALSE(x0 < band.x1 && band.x0 < x1 && top < band.y1 && band.y0 < bottom)
        << "the amount rises over " << x0 << "-" << x1 << ", " << top << "-" << bottom << " across the notice at "
        << band.x0 << "-" << band.x1 << ", " << band.y0 << "-" << band.y1;
    delete notice;
}

// Words that come in after the amount was raised: a line sliding into
// place, or one a screen shows only later and holds the flyaways for. The
// amount rises clear of where the line comes to rest.
TEST_F(GuiFlyawayTest, AnAmountWaitsForWordsStillComingInAndRisesClearOfThem) {
    for (const bool heldUntilShown : {false, true}) {
        SCOPED_TRACE(heldUntilShown ? "held until the line is shown" : "the line sliding in");
        ScreenStack *before = ScreenStack::Installed();
        PickedTopStack stack;
        stack.layer = layer;
        auto *screen = new KUIElement(layer);
        screen->setSize(1200.0f, 900.0f);
        auto *holder = new KUIElement(screen);
        holder->setSize(1200.0f, 900.0f);
        holder->setPosition(-1600.0f, 0.0f);
        auto *line = new GuiText(holder);
        line->SetStringID("AMOUNT");
        line->setText("Today's game has been played.");
        line->setSize(400.0f, 20.0f);
        line->setPosition(200.0f, 380.0f);
        stack.top = screen;
        ScreenStack::Install(&stack);

        setMouse(300, 440);
        if (heldUntilShown) GuiFlyaway::Hold(true);
        GuiFlyaway::Create(12, 2);
        GuiFlyaway *flyaway = GuiFlyaway::Pending().front();
        flyaway->GetText()->setSize(120.0f, 28.0f);
        if (heldUntilShown) {
            for (int frame = 0; frame < 40; frame++)
                Step();
            EXPECT_EQ(GuiFlyaway::Pending().size(), 1u) << "started while held";
            GuiFlyaway::Hold(false);
        }
        holder->animatePositionTo(0.0f, 0.0f, 0.0, 1000.0, 0);
        bool seen = false;
        for (int frame = 0; frame < 150 && (!GuiFlyaway::Pending().empty() || !GuiFlyaway::Active().empty());
             frame++) {
            Step();
            if (holder->isAnimating() || GuiFlyaway::Active().empty() || !flyaway->visible) continue;
            seen = true;
            const Words amount = WordsOf(flyaway);
            float lineX0 = 0, lineY0 = 0, lineX1 = 0, lineY1 = 0;
            line->localToWindow(0.0f, 0.0f, &lineX0, &lineY0);
            line->localToWindow(line->measureTextWidth(line->getText()), line->getTextHeight(), &lineX1, &lineY1);
            EXPECT_FALSE(amount.x0 < lineX1 && lineX0 < amount.x1 && amount.y0 < lineY1 && lineY0 < amount.y1)
                << "frame " << frame << ": the amount at " << amount.x0 << "," << amount.y0 << " crosses the line";
        }
        EXPECT_TRUE(seen);
        ScreenStack::Install(before);
        delete screen;
    }
}

TEST_F(GuiFlyawayTest, TheElevenPicturesAreHeldFromPreloadToRelease) {
    const std::vector<std::string> images{"flyawayHappy0", "flyawayCharm0", "flyawayTime0", "flyawayLove0",
                                          "flyawayIntel0", "flyawayCoin0",  "flyawayPract0", "starLargeA3",
                                          "starLargeH4",   "starSmallA2",   "starSmallC2"};
    for (const std::string &image : images)
        ASSERT_TRUE(guitest::WritePng(sound.dataFile("images/flyaways/" + image + ".png"), 2, 2, 0xffffffffu));
    GuiFlyaway::PreloadImages();
    for (const std::string &image : images) {
        Draw::ImageData *data = Draw::FindData(("images/flyaways/" + image + ".png").c_str());
        ASSERT_NE(data, nullptr) << image;
        EXPECT_EQ(data->refCount, 1) << image;
    }
    GuiFlyaway::ReleaseImages();
    for (const std::string &image : images)
        EXPECT_EQ(Draw::FindData(("images/flyaways/" + image + ".png").c_str()), nullptr) << image;
}

} // namespace
