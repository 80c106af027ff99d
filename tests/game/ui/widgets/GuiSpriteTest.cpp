// GuiSprite: frames from XML and code, stepping, positioning, shared and
// copied images with their references, the hit mask and the XML placement.
#include "game/ui/widgets/GuiSprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/rendering/KGraphic.h"
#include "tests/game/ui/widgets/GuiWidgetFixture.h"

namespace {

class GuiSpriteTest : public guitest::GuiWidgetTest {
protected:
    void SetUp() override {
        guitest::GuiWidgetTest::SetUp();
        writeImage("images/a.png", 4, 2);
        writeImage("images/b.png", 3, 3);
        writeImage("images/c.png", 5, 5);
    }
    // A code-made sprite of the three pictures, one slot each.
    GuiSprite *threeSlots(int32_t cycles, bool loop) {
        auto *sprite = new GuiSprite(nullptr, cycles, loop);
        for (const char *name : {"images/a.png", "images/b.png", "images/c.png"})
            sprite->AddFrame(name, 1, false, 0);
        return sprite;
    }
    // The slot shown after each of n updates.
    static std::vector<int32_t> run(GuiSprite *sprite, int n) {
        std::vector<int32_t> shown;
        for (int i = 0; i < n; i++) {
            sprite->update();
            EXPECT_EQ(sprite->frames[0].graphic, sprite->GetFrameGraphic(sprite->GetFrame()));
            shown.push_back(sprite->GetFrame());
        }
        return shown;
    }
};

TEST_F(GuiSpriteTest, XmlNodeGivesSlotsSizedToTheFirstImageSteppedEveryThreeUpdates) {
    XMLData holder;
    XMLData *node = parse(holder, R"(<sprite name="arrow" cyclesPerFrame="3" loop="true">)"
                                  R"(<file count="2">images/a.png</file><file>images/b.png</file></sprite>)");
    auto *sprite = new GuiSprite(nullptr, node);
    EXPECT_TRUE(sprite->hasClassTag("GuiSprite"));
    EXPECT_STREQ(sprite->getName(), "arrow");
    EXPECT_TRUE(sprite->GetLoop());
    EXPECT_TRUE(sprite->GetRollover());
    ASSERT_EQ(sprite->GetFrameCount(), 3);
    EXPECT_EQ(sprite->getWidth(), 4.0f);
    EXPECT_EQ(sprite->getHeight(), 2.0f);
    KGraphic *a = Draw::FindImage("images/a.png");
    KGraphic *b = Draw::FindImage("images/b.png");
    EXPECT_EQ(sprite->GetFrameGraphic(0), a);
    EXPECT_EQ(sprite->GetFrameGraphic(1), a);
    EXPECT_EQ(sprite->GetFrameGraphic(2), b);
    EXPECT_EQ(references("images/a.png"), 1);
    // Shown at once, stopped: updates keep slot 0 until it is played.
    EXPECT_EQ(sprite->frames[0].graphic, a);
    EXPECT_EQ(run(sprite, 4), (std::vector<int32_t>{0, 0, 0, 0}));
    sprite->Rewind();
    sprite->Play();
    EXPECT_EQ(run(sprite, 10), (std::vector<int32_t>{0, 0, 0, 1, 1, 1, 2, 2, 2, 0}));
    EXPECT_FALSE(sprite->IsDone());
}

TEST_F(GuiSpriteTest, Stepping) {
    // cyclesPerFrame 0 never steps, but the update still shows the slot.
    GuiSprite *still = threeSlots(0, true);
    still->GotoFrame(1);
    still->Play();
    EXPECT_EQ(run(still, 4), (std::vector<int32_t>{1, 1, 1, 1}));
    EXPECT_EQ(still->GetNextFrame(), 1);

    GuiSprite *looping = threeSlots(1, true);
    looping->Play();
    EXPECT_EQ(run(looping, 5), (std::vector<int32_t>{0, 1, 2, 0, 1}));
    EXPECT_EQ(looping->GetNextFrame(), 2);
    looping->PlayBackwards();
    EXPECT_EQ(run(looping, 3), (std::vector<int32_t>{0, 2, 1}));
    EXPECT_FALSE(looping->IsDone());

    // Once forward to the end: done, stopped on the last slot.
    GuiSprite *once = threeSlots(1, false);
    once->Play();
    EXPECT_EQ(run(once, 4), (std::vector<int32_t>{0, 1, 2, 2}));
    EXPECT_TRUE(once->IsDone());
    EXPECT_TRUE(once->IsStopped());
    EXPECT_TRUE(once->visible);

    // Backward from slot 0 ends at the next step, hidden when asked.
    GuiSprite *back = threeSlots(1, false);
    back->SetResetWhenDone(true);
    back->PlayBackwards();
    EXPECT_TRUE(back->IsPlayingBackwards());
    back->update();
    EXPECT_EQ(back->GetNextFrame(), 0);
    back->update();
    EXPECT_TRUE(back->IsDone());
    EXPECT_TRUE(back->IsStopped());
    EXPECT_EQ(back->GetFrame(), 0);
    EXPECT_FALSE(back->visible);
    // Positioning clears done and keeps the direction.
    back->GotoLastFrame();
    EXPECT_FALSE(back->IsDone());
    EXPECT_TRUE(back->IsStopped());
    EXPECT_EQ(back->GetFrame(), 2);
}

TEST_F(GuiSpriteTest, AnUpdateShowsTheSlotAgainAfterTheImageWasChangedBehindIt) {
    GuiSprite *sprite = threeSlots(0, false);
    sprite->GotoFrame(2);
    sprite->update();
    KGraphic *a = Draw::FindImage("images/a.png");
    sprite->setFrameCapacity(2);
    sprite->setFrame(1, a, 0, 0, 4, 2);
    sprite->defineAnimation("blink", 0, 1, 10, true, true, false);
    ASSERT_TRUE(sprite->playAnimation("blink", 1));
    sprite->update();
    EXPECT_EQ(sprite->frameCount, 1);
    EXPECT_EQ(sprite->animationCount, 1);
    EXPECT_EQ(sprite->currentAnimation, sprite->findAnimation("default"));
    EXPECT_EQ(sprite->animations[0].timeLeft, -1.0); // stopped again
    EXPECT_EQ(sprite->frames[0].graphic, sprite->GetFrameGraphic(2));
}

TEST_F(GuiSpriteTest, FrameGraphicsAndPositionsClampToTheList) {
    GuiSprite *sprite = threeSlots(0, false);
    KGraphic *first = Draw::FindImage("images/a.png");
    KGraphic *last = Draw::FindImage("images/c.png");
    const struct {
        int32_t index;
        KGraphic *graphic;
    } cases[] = {{0, first},  {2, last},    {10, last},        {-1, last},
                 {-3, first}, {-10, first}, {INT32_MIN, first}};
    for (const auto &c : cases)
        EXPECT_EQ(sprite->GetFrameGraphic(c.index), c.graphic) << c.index;

    sprite->GotoFrame(7);
    EXPECT_EQ(sprite->GetFrame(), 2);
    EXPECT_EQ(sprite->frames[0].graphic, last);
    sprite->GotoFrame(-4);
    EXPECT_EQ(sprite->GetFrame(), 0);

    GuiSprite empty(nullptr, 1, true);
    EXPECT_EQ(empty.GetFrameGraphic(0), nullptr);
    empty.GotoFrame(3);
    empty.GotoLastFrame();
    empty.Play();
    empty.update();
    EXPECT_EQ(empty.GetFrame(), 0);
    // A missing file adds nothing.
    empty.AddFrame("images/missing.png", 2, false, 0);
    empty.AddFrame("images/missing.png", 2, true, 128);
    EXPECT_EQ(empty.GetFrameCount(), 0);
    EXPECT_EQ(empty.GetHitMask(), nullptr);
}

TEST_F(GuiSpriteTest, OneImageInSeveralSlotsIsOneReference) {
    auto *sprite = new GuiSprite(nullptr, 1, false);
    sprite->AddFrame("images/a.png", 3, false, 0);
    sprite->AddFrame("images/b.png", 0, false, 0); // taken, fills no slot
    EXPECT_EQ(sprite->GetFrameCount(), 3);
    EXPECT_EQ(references("images/a.png"), 1);
    EXPECT_EQ(references("images/b.png"), 1);
    delete sprite;
    EXPECT_EQ(Draw::FindData("images/a.png"), nullptr);
    EXPECT_EQ(Draw::FindData("images/b.png"), nullptr);

    // Without releasing, the reference stays with whoever holds the image.
    auto *keeper = new GuiSprite(nullptr, 1, false);
    keeper->AddFrame("images/a.png", 1, false, 0);
    keeper->SetReleaseImages(false);
    delete keeper;
    EXPECT_EQ(references("images/a.png"), 1);
}

TEST_F(GuiSpriteTest, CopiesArePrivateToSpriteAndSlot) {
    auto *one = new GuiSprite(nullptr, 1, false);
    auto *two = new GuiSprite(nullptr, 1, false);
    one->AddFrame("images/a.png", 1, false, 0);
    two->AddFrame("images/a.png", 1, false, 0);
    EXPECT_EQ(one->GetFrameGraphic(0), two->GetFrameGraphic(0));
    EXPECT_EQ(references("images/a.png"), 2);

    one->AddFrame("images/a.png", 1, true, 0);
    one->AddFrame("images/a.png", 1, true, 0);
    two->AddFrame("images/a.png", 1, true, 0);
    std::vector<KGraphic *> copies = {one->GetFrameGraphic(1), one->GetFrameGraphic(2),
                                      two->GetFrameGraphic(1)};
    std::vector<std::string> names;
    for (KGraphic *copy : copies) {
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, one->GetFrameGraphic(0));
        names.push_back(Draw::GetImageName(copy));
        Draw::ImageData *data = Draw::FindDataByImage(copy);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->refCount, 1);
        EXPECT_NE(data->rawImage, nullptr); // kept for recolouring
    }
    EXPECT_NE(copies[0], copies[1]);
    EXPECT_NE(copies[0], copies[2]);
    EXPECT_EQ(names[0].rfind("images/a.png.copy_", 0), 0u) << names[0];
    EXPECT_NE(names[0].find("_base1"), std::string::npos) << names[0];
    EXPECT_NE(names[1].find("_base2"), std::string::npos) << names[1];
    EXPECT_NE(names[0], names[2]);

    // A later sprite, even at a reused address, never gets an old copy.
    const std::string oldName = names[2];
    delete two;
    auto *three = new GuiSprite(nullptr, 1, false);
    three->AddFrame("images/a.png", 1, false, 0);
    three->AddFrame("images/a.png", 1, true, 0);
    EXPECT_NE(Draw::GetImageName(three->GetFrameGraphic(1)), oldName);
    EXPECT_EQ(Draw::FindData(oldName.c_str()), nullptr);
}

TEST_F(GuiSpriteTest, FramesByPattern) {
    for (int i = 1; i <= 5; i++)
        writeImage("images/n" + std::to_string(i) + ".png", i, 1);
    struct Case {
        int32_t first, last, step;
        std::vector<float> widths;
    };
    const Case cases[] = {
        {1, 3, 1, {1, 2, 3}},  {1, 5, 2, {1, 3, 5}}, {5, 1, 3, {5, 2}},
        {2, 2, 1, {2}},        {1, 3, 0, {1, 2, 3}}, // a step below 1 steps by 1
        {3, 1, -4, {3, 2, 1}},                       // either way round
        {4, 6, 1, {4, 5}},                           // a missing number adds nothing
    };
    for (const Case &c : cases) {
        GuiSprite sprite(nullptr, 1, false);
        sprite.AddFramesByPattern("images/n", c.first, c.last, ".png", c.step, false, 0);
        std::vector<float> widths;
        for (int32_t i = 0; i < sprite.GetFrameCount(); i++)
            widths.push_back(sprite.GetFrameGraphic(i)->getWidth());
        EXPECT_EQ(widths, c.widths) << c.first << ".." << c.last << " by " << c.step;
    }
}

TEST_F(GuiSpriteTest, MinAlphaMaskComesFromTheFirstMaskedFile) {
    const uint32_t opaque = KImage::packPixel(255, 0, 0, 255);
    ASSERT_TRUE(guitest::WritePng(dataFile("images/mask.png"), 4, 1,
                                  {opaque, KImage::packPixel(255, 0, 0, 100),
                                   KImage::packPixel(255, 0, 0, 128), KImage::packPixel(255, 0, 0, 0)}));
    ASSERT_TRUE(guitest::WritePng(dataFile("images/other.png"), 4, 1, opaque));
    XMLData holder;
    XMLData *node = parse(holder, R"(<sprite name="m"><file>images/a.png</file>)"
                                  R"(<file minAlpha="128">images/mask.png</file>)"
                                  R"(<file minAlpha="1">images/other.png</file></sprite>)");
    auto *sprite = new GuiSprite(nullptr, node);
    ASSERT_EQ(sprite->GetFrameCount(), 3);
    const uint8_t *mask = sprite->GetHitMask();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask[0] & 0x0f, 0x05); // pixels 0 and 2 reach 128
    sprite->setSize(4, 1);
    for (int32_t slot : {1, 2}) {
        sprite->GotoFrame(slot);
        sprite->update();
        EXPECT_EQ(sprite->GetHitMask(), mask);
        const bool hits[] = {true, false, true, false};
        for (int px = 0; px < 4; px++)
            EXPECT_EQ(sprite->hitTestPixel(float(px) + 0.5f, 0.5f), hits[px]) << slot << " " << px;
    }
}

TEST_F(GuiSpriteTest, XmlFlagsAndPlacement) {
    struct Case {
        const char *attributes;
        float scaleX, scaleY;
    };
    const Case cases[] = {{"", 3, 3},
                          {R"(scaleY="2")", 1, 2},
                          {R"(scaleX="0.5")", 0.5f, 1},
                          {R"(scaleX="2" scaleY="4")", 2, 4}};
    for (const Case &c : cases) {
        XMLData holder;
        XMLData *node = parse(holder, std::string("<sprite name=\"s\" ") + c.attributes + "/>");
        GuiSprite sprite(nullptr, 0, false);
        sprite.setScaleXY(3, 3);
        sprite.InitWithXML(node);
        EXPECT_EQ(sprite.scaleX, c.scaleX) << c.attributes;
        EXPECT_EQ(sprite.scaleY, c.scaleY) << c.attributes;
    }

    XMLData holder;
    XMLData *node =
        parse(holder, R"(<sprite name="flags" cyclesPerFrame="2x" loop="TRUE" enableInput="True" )"
                      R"(norollover="true" rotation="90" offsetX="3.7" offsetY="-2.9" )"
                      R"(anchorX="1.5" anchorY="x"/>)");
    GuiSprite sprite(nullptr, node);
    EXPECT_TRUE(sprite.GetLoop());
    EXPECT_TRUE(sprite.interactive);
    EXPECT_FALSE(sprite.GetRollover());
    EXPECT_EQ(sprite.rotation, 90.0f);
    EXPECT_EQ(sprite.x, 3.0f);
    EXPECT_EQ(sprite.y, -2.0f);
    EXPECT_EQ(sprite.centreX, 1.0f);
    EXPECT_EQ(sprite.centreY, 0.0f);
    // Flags other than "true" leave the defaults.
    XMLData plainHolder;
    GuiSprite plain(nullptr, parse(plainHolder, R"(<sprite loop="yes" norollover="1"/>)"));
    EXPECT_FALSE(plain.GetLoop());
    EXPECT_TRUE(plain.GetRollover());
    EXPECT_FALSE(plain.interactive);
    // A null node leaves a default sprite.
    GuiSprite none(nullptr, static_cast<XMLData *>(nullptr));
    none.InitWithXML(nullptr);
    EXPECT_TRUE(none.hasClassTag("GuiSprite"));
    EXPECT_EQ(none.GetFrameCount(), 0);
}

} // namespace
