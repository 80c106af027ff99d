#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/KUIElement.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "game/ui/hud/GuiStars.h"
#include "tests/game/ui/hud/StarsFixture.h"

namespace {

const std::string kMoney = "sounds/sfx/sfxbonusexplmoney.ogg";

class GuiStarsTest : public hudtest::StarsTest {};

TEST_F(GuiStarsTest, InitMakesThreeTunedWidgetsPerTypeAndReleaseFreesThem) {
    EXPECT_EQ(ChildrenNamed(layer, "GuiStars"), 42);
    struct Row {
        int32_t type, count, fade;
        float side, up, down, minDistance, divisor, gravity;
    };
    const Row rows[] = {
        {0, 30, 1000, 21, 25, 10, 3.0f, 1.5f, 0.3f},  {7, 8, 1000, 5, 10, 2, 0.25f, 1.5f, 0.3f},
        {8, 15, 1000, 5, 10, 2, 1.0f, 1.25f, 0.2f},   {9, 25, 2000, 30, 20, 20, 5.0f, 1.8f, 0.2f},
        {11, 25, 2000, 30, 20, 20, 5.0f, 1.8f, 0.2f}, {12, 15, 1000, 5, 10, 2, 1.0f, 1.25f, 0.2f},
        {13, 30, 1000, 21, 25, 10, 3.0f, 1.5f, 0.3f},
    };
    for (const Row &row : rows) {
        ASSERT_EQ(GuiStars::GetPool(row.type).size(), 3u) << row.type;
        for (GuiStars *stars : GuiStars::GetPool(row.type)) {
            EXPECT_EQ(stars->getParent(), layer);
            EXPECT_EQ(stars->count, row.count) << row.type;
            EXPECT_EQ(stars->fadeDuration, row.fade) << row.type;
            EXPECT_EQ(stars->spreadLeft, row.side);
            EXPECT_EQ(stars->spreadRight, row.side);
            EXPECT_EQ(stars->spreadUp, row.up);
            EXPECT_EQ(stars->spreadDown, row.down);
            EXPECT_EQ(stars->minDistance, row.minDistance);
            EXPECT_EQ(stars->speedDivisorX, row.divisor);
            EXPECT_EQ(stars->speedDivisorY, row.divisor);
            EXPECT_EQ(stars->dampingX, 0.9f);
            EXPECT_EQ(stars->gravity, row.gravity);
            EXPECT_TRUE(stars->IsDone());
            EXPECT_EQ(stars->getX(), 2048.0f);
            EXPECT_EQ(stars->getY(), 1536.0f);
        }
    }
    EXPECT_TRUE(GuiStars::GetPool(14).empty());

    GuiStars::Release();
    EXPECT_EQ(ChildrenNamed(layer, "GuiStars"), 0);
    EXPECT_TRUE(GuiStars::GetPool(0).empty());
}

// The sprites of a burst, in star order.
std::vector<GuiSprite *> SpritesOf(const GuiStars *stars) {
    std::vector<GuiSprite *> sprites;
    for (const GuiStars::Star &star : stars->GetStars())
        sprites.push_back(star.sprite);
    return sprites;
}

TEST_F(GuiStarsTest, BurstsTakeTheFirstIdleInstanceElseRestartTheFirstWithItsSprites) {
    const std::vector<GuiStars *> &pool = GuiStars::GetPool(7);
    GuiStars::Burst(7, &starTemplate, 100, 200, 0, false);
    GuiStars::Burst(7, &starTemplate, 300, 200, 0, false);
    GuiStars::Burst(7, &starTemplate, 500, 200, 0, false);
    const std::vector<GuiSprite *> firstSprites = SpritesOf(pool[0]);
    EXPECT_EQ(pool[1]->getX(), 300.0f);
    EXPECT_EQ(pool[2]->getX(), 500.0f);
    EXPECT_EQ(ChildrenNamed(layer, "star"), 24);

    GuiStars::Burst(7, &starTemplate, 700, 400, 0, false);
    EXPECT_EQ(pool[0]->getX(), 700.0f);
    EXPECT_EQ(pool[0]->getY(), 400.0f);
    EXPECT_EQ(SpritesOf(pool[0]), firstSprites);
    EXPECT_EQ(ChildrenNamed(layer, "star"), 24);
    for (const GuiStars::Star &star : pool[0]->GetStars()) {
        EXPECT_GE(star.x, 695.0f);
        EXPECT_LE(star.x, 705.0f);
        EXPECT_GE(star.y, 390.0f);
        EXPECT_LE(star.y, 402.0f);
    }
    // A burst that ended frees its instance for the next call.
    for (int frame = 0; frame < 40; frame++)
        Frame();
    EXPECT_TRUE(pool[1]->IsDone());
    GuiStars::Burst(7, &starTemplate, 10, 10, 0, false);
    EXPECT_FALSE(pool[0]->IsDone());
    EXPECT_TRUE(pool[1]->IsDone());
}

TEST_F(GuiStarsTest, AStartPlacesTheStarsAroundThePointMovingAwayFromIt) {
    struct Case {
        int32_t type;
        size_t stars;
        float left, right, up, down, divisor, minDistance;
    };
    for (const Case &c : {Case{7, 8, 5, 5, 10, 2, 1.5f, 0.25f}, Case{9, 25, 30, 30, 20, 20, 1.8f, 5.0f},
                          Case{3, 30, 21, 21, 25, 10, 1.5f, 3.0f}}) {
        GuiStars::Burst(c.type, &starTemplate, 400, 300, 0, false);
        GuiStars *burst = GuiStars::GetPool(c.type)[0];
        const std::vector<GuiStars::Star> &stars = burst->GetStars();
        ASSERT_EQ(stars.size(), c.stars) << c.type;
        for (size_t i = 0; i < stars.size(); i++) {
            const GuiStars::Star &star = stars[i];
            EXPECT_GE(star.x, 400 - c.left);
            EXPECT_LE(star.x, 400 + c.right);
            EXPECT_GE(star.y, 300 - c.up);
            EXPECT_LE(star.y, 300 + c.down);
            EXPECT_FLOAT_EQ(star.vx, (star.x - 400) / c.divisor);
            EXPECT_FLOAT_EQ(star.vy, (star.y - 300) / c.divisor);
            EXPECT_EQ(star.sprite->getParent(), layer);
            EXPECT_EQ(star.sprite->getX(), static_cast<float>(static_cast<int>(star.x)));
            EXPECT_EQ(star.sprite->alpha, 1.0f);
            EXPECT_TRUE(star.sprite->visible);
            EXPECT_LT(star.sprite->GetFrame(), 4);
            for (size_t j = 0; j < i; j++) {
                const float apart = static_cast<float>(
                    static_cast<int>(TessalyExtensions::Distance(star.x, star.y, stars[j].x, stars[j].y)));
                EXPECT_GE(apart, c.minDistance) << c.type << " stars " << i << ", " << j;
            }
        }
    }
}

TEST_F(GuiStarsTest, ABurstEndsOneFrameAfterItsFadeAndItsSpritesGoAfterTheFrame) {
    // 31 frames of 33.333 ms pass 1000 ms, 61 frames pass 2000 ms.
    for (auto [type, fadeFrames] : {std::pair{7, 31}, std::pair{9, 61}}) {
        GuiStars::Burst(type, &starTemplate, 400, 300, 0, false);
        GuiStars *burst = GuiStars::GetPool(type)[0];
        GuiSprite *sprite = burst->GetStars().front().sprite;
        for (int frame = 1; frame < fadeFrames; frame++)
            Frame();
        EXPECT_GT(sprite->alpha, 0.0f) << type;
        Frame();
        EXPECT_EQ(sprite->alpha, 0.0f) << type;
        EXPECT_FALSE(burst->IsDone()) << type;
        Frame();
        EXPECT_TRUE(burst->IsDone()) << type;
        EXPECT_TRUE(burst->GetStars().empty());
        EXPECT_EQ(ChildrenNamed(layer, "star"), 0);
        EXPECT_TRUE(PendingGarbage::Marked().empty());
    }
}

TEST_F(GuiStarsTest, ADelayHoldsTheStarsStillWhileTheyFade) {
    GuiStars::Burst(7, &starTemplate, 400, 300, 5, false);
    GuiStars *burst = GuiStars::GetPool(7)[0];
    const std::vector<GuiStars::Star> start = burst->GetStars();
    for (int frame = 0; frame < 5; frame++) {
        Frame();
        EXPECT_EQ(burst->GetDelay(), 4 - frame);
        for (size_t i = 0; i < start.size(); i++) {
            EXPECT_EQ(burst->GetStars()[i].x, start[i].x);
            EXPECT_EQ(burst->GetStars()[i].y, start[i].y);
        }
    }
    EXPECT_LT(start.front().sprite->alpha, 1.0f);
    Frame();
    EXPECT_EQ(burst->GetDelay(), -1);
    const GuiStars::Star &moved = burst->GetStars().front();
    EXPECT_FLOAT_EQ(moved.x, start.front().x + start.front().vx * 0.9f);
    EXPECT_FLOAT_EQ(moved.y, start.front().y + start.front().vy * 0.9f + 0.3f);
}

TEST_F(GuiStarsTest, OnlyTheTypesWithASoundPlayItOnceWhenTheMotionStarts) {
    GuiStars::Burst(2, &starTemplate, 400, 300, 1, true);
    Frame();
    EXPECT_TRUE(sound.played.take().empty());
    Frame();
    EXPECT_EQ(sound.played.take(), std::vector<std::string>{kMoney});
    Frame();
    EXPECT_TRUE(sound.played.take().empty());

    GuiStars::Burst(9, &starTemplate, 400, 300, 0, true);
    GuiStars::Burst(2, &starTemplate, 400, 300, 0, false);
    Frame();
    EXPECT_TRUE(sound.played.take().empty());
}

TEST_F(GuiStarsTest, AnUnknownTypeOrAMissingTemplateMakesNothing) {
    GuiStars::Burst(14, &starTemplate, 400, 300, 0, true);
    GuiStars::Burst(-1, &starTemplate, 400, 300, 0, true);
    GuiStars::Burst(3, nullptr, 400, 300, 0, true);
    EXPECT_EQ(ChildrenNamed(layer, "star"), 0);
    for (GuiStars *stars : GuiStars::GetPool(3))
        EXPECT_TRUE(stars->IsDone());

    // A template without frames still makes stars, each on frame 0.
    XMLData bare;
    const std::string text = "<sprite name=\"star\"/>";
    ASSERT_TRUE(bare.LoadFromMemory(text.data(), text.size(), false, "bare"));
    GuiStars::Burst(7, &bare, 400, 300, 0, false);
    ASSERT_EQ(GuiStars::GetPool(7)[0]->GetStars().size(), 8u);
    for (const GuiStars::Star &star : GuiStars::GetPool(7)[0]->GetStars())
        EXPECT_EQ(star.sprite->GetFrame(), 0);
}

TEST_F(GuiStarsTest, ReleaseDuringRunningBurstsFreesEverything) {
    for (int i = 0; i < 4; i++)
        GuiStars::Burst(i, &starTemplate, 100 * i, 300, i, true);
    Frame();
    Frame();
    GuiStars::Release();
    EXPECT_EQ(ChildrenNamed(layer, "star"), 0);
    EXPECT_EQ(ChildrenNamed(layer, "GuiStars"), 0);
    // Deleting the game layer under running bursts takes the pool with it.
    GuiStars::Init();
    GuiStars::Burst(3, &starTemplate, 100, 300, 0, false);
    Frame();
    delete layer;
    layer = nullptr;
    View::gameLayer = nullptr;
    EXPECT_TRUE(GuiStars::GetPool(0).empty());
    GuiStars::Release();
}

} // namespace
