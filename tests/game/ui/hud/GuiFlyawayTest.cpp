// GuiFlyaway: creation at the pointer, the amount's text, the 400 ms release
// of queued flyaways, the rise and fade, the deletion one per frame, and the
// preloaded pictures.
#include "game/ui/hud/GuiFlyaway.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/widgets/Draw.h"
#include "game/ui/widgets/GuiText.h"
#include "tests/game/ui/hud/NotifyFixture.h"

namespace {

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
