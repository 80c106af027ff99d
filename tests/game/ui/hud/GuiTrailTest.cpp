#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/ui/KUIElement.h"
#include "game/framework/TessalyExtensions.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/hud/GuiTrail.h"
#include "tests/support/UITestSupport.h"

namespace {

class GuiTrailTest : public testsupport::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        TessalyExtensions::SeedRandom(11);
    }
    GuiTrail *MakeTrail(int32_t interval, int32_t minCount, int32_t maxCount, bool gravity = false,
                        bool damping = false) {
        return new GuiTrail(KUIElement::s_root, nullptr, 300, 200, interval, minCount, maxCount, 0, gravity,
                            damping, false);
    }
    static size_t Visible(const GuiTrail *trail) {
        size_t shown = 0;
        for (const GuiTrail::Particle &particle : trail->GetParticles())
            if (particle.sprite->visible) shown++;
        return shown;
    }
};

TEST_F(GuiTrailTest, ATrailEmitsOnItsFirstUpdateThenEveryIntervalPlusOneFrames) {
    for (auto [interval, expected] :
         {std::pair{1, std::vector<size_t>{1, 1, 2, 2, 3}}, std::pair{0, std::vector<size_t>{1, 2, 3, 4, 5}},
          std::pair{2, std::vector<size_t>{1, 1, 1, 2, 2}}}) {
        GuiTrail *trail = MakeTrail(interval, 1, 1);
        EXPECT_EQ(trail->getWidth(), 1.0f);
        EXPECT_TRUE(trail->GetParticles().empty());
        std::vector<size_t> counts;
        for (int frame = 0; frame < 5; frame++) {
            trail->update();
            counts.push_back(trail->GetParticles().size());
        }
        EXPECT_EQ(counts, expected) << interval;
        delete trail;
    }
}

TEST_F(GuiTrailTest, AnEmissionHasFromMinUpToBelowMaxParticlesThatFadeIn600Ms) {
    GuiTrail *trail = MakeTrail(0, 4, 7);
    std::set<size_t> sizes;
    size_t before = 0;
    for (int frame = 0; frame < 60; frame++) {
        trail->update();
        sizes.insert(trail->GetParticles().size() - before);
        before = trail->GetParticles().size();
    }
    EXPECT_EQ(sizes, (std::set<size_t>{4, 5, 6}));
    for (const GuiTrail::Particle &particle : trail->GetParticles()) {
        EXPECT_EQ(particle.sprite->getParent(), trail);
        EXPECT_EQ(particle.sprite->alpha, 1.0f);
    }
    // The fade runs on the sprite's alpha track with easing 1; a faded
    // particle stays visible.
    GuiSprite *first = trail->GetParticles().front().sprite;
    setFrameTime(300.0);
    KUIElement::updateAll();
    EXPECT_NEAR(first->alpha, 0.70710677f, 1e-5f);
    KUIElement::updateAll();
    EXPECT_EQ(first->alpha, 0.0f);
    EXPECT_TRUE(first->visible);
    delete trail;
}

TEST_F(GuiTrailTest, AStoppedTrailHidesItsParticlesAndReusesThemWhenRestarted) {
    GuiTrail *trail = MakeTrail(0, 3, 3);
    trail->update();
    trail->update();
    ASSERT_EQ(trail->GetParticles().size(), 6u);
    std::vector<GuiSprite *> sprites;
    for (const GuiTrail::Particle &particle : trail->GetParticles())
        sprites.push_back(particle.sprite);

    trail->Stop();
    EXPECT_TRUE(trail->stopped);
    EXPECT_EQ(Visible(trail), 0u);
    const float stillX = trail->GetParticles()[0].x;
    trail->update();
    EXPECT_EQ(trail->GetParticles()[0].x, stillX);

    trail->stopped = false;
    trail->countdown = 0;
    trail->update();
    EXPECT_EQ(Visible(trail), 3u);
    for (size_t i = 0; i < 3; i++)
        EXPECT_TRUE(trail->GetParticles()[i].sprite->visible);
    trail->update();
    EXPECT_EQ(Visible(trail), 6u);
    trail->update();
    EXPECT_EQ(trail->GetParticles().size(), 9u);
    for (size_t i = 0; i < sprites.size(); i++)
        EXPECT_EQ(trail->GetParticles()[i].sprite, sprites[i]);
    delete trail;
}

TEST_F(GuiTrailTest, GravityPullsAndDampingSlowsTheParticles) {
    struct Case {
        bool gravity, damping;
        std::vector<float> steps;
    };
    for (const Case &c :
         {Case{true, false, {-0.6f, -0.2f, 0.2f, 0.6f, 1.0f}},
          Case{false, true, {-0.75f, -0.5625f, -0.421875f}}, Case{false, false, {-1.0f, -1.0f}}}) {
        GuiTrail *trail = MakeTrail(100, 1, 1, c.gravity, c.damping);
        trail->spawnUp = trail->spawnDown = 0.0f;
        trail->spawnLeft = trail->spawnRight = 0.0f;
        trail->vxMin = trail->vxMax = 0.0f;
        trail->vyMin = trail->vyMax = -1.0f;
        float last = 200.0f;
        for (float step : c.steps) {
            trail->update();
            const GuiTrail::Particle &particle = trail->GetParticles().at(0);
            EXPECT_NEAR(particle.y - last, step, 1e-5f) << c.gravity << c.damping;
            EXPECT_FLOAT_EQ(particle.sprite->getY(), particle.y - 200.0f);
            EXPECT_EQ(particle.x, 300.0f);
            last = particle.y;
        }
        delete trail;
    }
}

TEST_F(GuiTrailTest, FixedVelocityParticlesStartAtRest) {
    auto *trail = new GuiTrail(KUIElement::s_root, nullptr, 50, 60, 0, 2, 2, 0, false, false, true);
    trail->update();
    for (const GuiTrail::Particle &particle : trail->GetParticles()) {
        EXPECT_EQ(particle.vx, 0.0f);
        EXPECT_EQ(particle.vy, 0.0f);
        EXPECT_GE(particle.x, 45.0f);
        EXPECT_LE(particle.x, 55.0f);
        EXPECT_GE(particle.y, 50.0f);
        EXPECT_LE(particle.y, 70.0f);
    }
    delete trail;
}

} // namespace
