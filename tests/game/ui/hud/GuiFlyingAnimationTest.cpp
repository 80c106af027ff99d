// GuiFlyingAnimation: the hold, swelling and flight with their two
// completion events, the fixed show times, and the picture's stacking.
#include "game/ui/hud/GuiFlyingAnimation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "tests/game/ui/widgets/TipFixture.h"

namespace {

class GuiFlyingAnimationTest : public guitest::TipTest {
protected:
    void SetUp() override {
        TipTest::SetUp();
        writeImage("images/a.png", 8, 8);
        setFrameTime(10.0);
        EventHandler::appendMemberCallback("EVENT_ANIMATION_DONE", this, &GuiFlyingAnimationTest::Done);
    }
    void TearDown() override {
        EventHandler::RemoveEventsRelatedTo(this);
        TipTest::TearDown();
    }
    void Done(EEvent *event) {
        auto *done = static_cast<EEventElement *>(event);
        doneAt.push_back(frames * 10);
        doneBy.push_back(done->element);
        scaleAt.push_back(done->element->scaleX);
    }
    // Runs 10 ms frames up to the time.
    void RunTo(int32_t ms) {
        while (frames * 10 < ms) {
            ++frames;
            KUIElement::updateAll();
        }
    }

    int32_t frames = 0;
    std::vector<int32_t> doneAt;
    std::vector<KUIElement *> doneBy;
    std::vector<float> scaleAt;
};

TEST_F(GuiFlyingAnimationTest, TheShowLastsTwoSecondsWhateverTimesArePassed) {
    for (int32_t passed : {1000, 5000}) {
        frames = 0;
        doneAt.clear();
        doneBy.clear();
        scaleAt.clear();
        auto *picture =
            new GuiFlyingAnimation(KUIElement::s_root, nullptr, 750, 400, 20, 750, 2000, passed, 0.5f, 2.5f);
        EXPECT_TRUE(picture->hasClassTag("GuiFlyingAnimation"));
        EXPECT_EQ(picture->getWidth(), 100.0f);
        EXPECT_EQ(picture->getX(), 750.0f);
        picture->Start();
        EXPECT_EQ(picture->scaleX, 0.5f);
        RunTo(680);
        EXPECT_EQ(picture->scaleX, 0.5f);
        EXPECT_FALSE(picture->IsFlying());
        RunTo(1500);
        EXPECT_TRUE(picture->IsFlying());
        EXPECT_LT(picture->getX(), 750.0f);
        EXPECT_GT(picture->getY(), 400.0f);
        RunTo(3000);
        // The engine starts a delayed track on the frame its delay runs out,
        // so each end comes on the frame that covers its time.
        ASSERT_EQ(doneAt.size(), 2u);
        EXPECT_NEAR(doneAt[0], 1000, 10) << passed;
        EXPECT_NEAR(doneAt[1], 2000, 10) << passed;
        EXPECT_EQ(doneBy, (std::vector<KUIElement *>{picture, picture}));
        // Swollen when the flight starts, gone when it ends.
        EXPECT_EQ(scaleAt, (std::vector<float>{2.5f, 0.0f}));
        EXPECT_EQ(picture->getX(), 20.0f);
        EXPECT_EQ(picture->getY(), 750.0f);
        EXPECT_EQ(picture->scaleX, 0.0f);
        EXPECT_EQ(picture->scaleY, 0.0f);
        delete picture;
    }
}

TEST_F(GuiFlyingAnimationTest, ThePictureIsStackedByOrder) {
    XMLData node;
    parse(node, R"(<template name="PIC"><sprite name="top" order="3"><file>images/a.png</file></sprite>)"
                R"(<sprite name="bottom" order="1"><file>images/a.png</file></sprite>)"
                R"(<text name="middle" order="2" stringID="REQ"/></template>)");
    GuiFlyingAnimation picture(KUIElement::s_root, &node, 0, 0, 10, 10, 1000, 1000, 1.0f, 1.0f);
    std::vector<std::string> names;
    for (KUIElement *child = picture.children.head; child; child = KList<KUIElement>::nextOf(child))
        names.emplace_back(child->getName());
    EXPECT_EQ(names, (std::vector<std::string>{"bottom", "middle", "top"}));
    EXPECT_EQ(picture.getWidth(), 100.0f);
    EXPECT_EQ(picture.getHeight(), 100.0f);
}

} // namespace
