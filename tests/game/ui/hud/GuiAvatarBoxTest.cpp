// GuiAvatarBox: the mask's clip container, entries, the scroll target of
// the head and body scrolls, the glide and the wrap of the ring.
#include "game/ui/hud/GuiAvatarBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/KUIImage.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/hud/GuiAvatar.h"
#include "tests/game/ui/panels/ItemFixture.h"

namespace {

class GuiAvatarBoxTest : public itemtest::ItemTest {
protected:
    // A box with the given number of entries, each a button whose avatar
    // shows head "H<i>" and body "B<i>".
    GuiAvatarBox *MakeBox(int count, const std::string &text = "") {
        XMLData node;
        auto *box = new GuiAvatarBox(KUIElement::s_root, text.empty() ? nullptr : parse(node, text));
        for (int i = 0; i < count; ++i) {
            auto *button = new GuiButton(KUIElement::s_root, nullptr);
            auto *avatar = new GuiAvatar(button, nullptr);
            avatar->SetHead("H" + std::to_string(i));
            avatar->SetBodyID("B" + std::to_string(i));
            button->AddElement("AVATAR", avatar);
            box->AddEntry(button);
        }
        return box;
    }
    // Updates until the box rests; the positions it passed through.
    static std::vector<float> Glide(GuiAvatarBox *box) {
        std::vector<float> positions;
        for (int frame = 0; frame < 200 && box->GetScrollPosition() != box->GetTarget(); ++frame) {
            box->update();
            positions.push_back(box->GetScrollPosition());
        }
        return positions;
    }
    // Moves the ring to the scroll position at the resting step.
    static void RestAt(GuiAvatarBox *box, float position) {
        box->SetTarget(position);
        Glide(box);
        box->update();
        ASSERT_EQ(box->GetScrollPosition(), position);
        ASSERT_EQ(box->GetStep(), GuiAvatarBox::kRestStep);
    }
    static float EntryX(GuiAvatarBox *box, size_t i) { return box->GetEntries()[i]->getX(); }
};

TEST_F(GuiAvatarBoxTest, AHeadScrollGlidesInStepsOf100ToItsTarget) {
    GuiAvatarBox *box = MakeBox(5);
    EXPECT_EQ(box->GetRingWidth(), 875);
    EXPECT_EQ(box->GetScrollPosition(), 1.0f);
    box->ScrollToHead("H3");
    EXPECT_EQ(box->GetTarget(), 525.0f);
    EXPECT_EQ(box->GetStep(), GuiAvatarBox::kScrollStep);
    EXPECT_EQ(Glide(box), (std::vector<float>{101, 201, 301, 401, 501, 525}));
    EXPECT_EQ(box->GetStep(), GuiAvatarBox::kScrollStep) << "until the next frame at rest";
    box->update();
    EXPECT_EQ(box->GetStep(), GuiAvatarBox::kRestStep);
    EXPECT_EQ(EntryX(box, 3), 175.0f);
    EXPECT_EQ(EntryX(box, 0), 525.0f);
    EXPECT_EQ(box->GetEntries()[3]->getY(), float(GuiAvatarBox::kEntryY));
}

TEST_F(GuiAvatarBoxTest, TheTargetFollowsTheRingAsComputedNotTheShortestWay) {
    struct Case {
        int entries;
        float restAt;
        const char *head;
        float target;
    } cases[] = {
        {3, 0.0f, "H1", 0.0f},     // already at x = 175: r = 175 < half
        {2, 0.0f, "H1", 350.0f},   // r = 175 is not below half: a full turn
        {5, 150.0f, "H2", 700.0f}, // at x = 500: 550 to the right
        {5, 1.0f, "H0", 175.0f},   // r = 1 < half: back to x = 0, then one place on
    };
    for (const Case &c : cases) {
        GuiAvatarBox *box = MakeBox(c.entries);
        RestAt(box, c.restAt);
        box->ScrollToHead(c.head);
        EXPECT_EQ(box->GetTarget(), c.target) << c.entries << " " << c.head;
        delete box;
    }
}

TEST_F(GuiAvatarBoxTest, BodyScrollsMatchTheBodyAndTheLastMatchWins) {
    GuiAvatarBox *box = MakeBox(5);
    box->ScrollToBody("H3");
    EXPECT_EQ(box->GetTarget(), 1.0f) << "a head id is no body id";
    EXPECT_EQ(box->GetStep(), GuiAvatarBox::kRestStep);
    box->ScrollToBody("B3");
    EXPECT_EQ(box->GetTarget(), 525.0f);

    auto *twin =
        dynamic_cast<GuiAvatar *>(dynamic_cast<GuiButton *>(box->GetEntries()[4])->GetElement("AVATAR"));
    twin->SetHead("H1");
    box->SetTarget(1.0f);
    box->ScrollToHead("H1");
    // Entry 4: r = (1 + 700) % 875 = 701, so 1 + 174 + 175.
    EXPECT_EQ(box->GetTarget(), 350.0f);
}

TEST_F(GuiAvatarBoxTest, EntriesWrapAroundTheWindow) {
    GuiAvatarBox *box = MakeBox(5);
    RestAt(box, 776.0f);
    EXPECT_EQ(EntryX(box, 0), 776.0f - 875.0f);
    RestAt(box, 775.0f);
    EXPECT_EQ(EntryX(box, 0), 775.0f);
    RestAt(box, -176.0f);
    EXPECT_EQ(EntryX(box, 0), -176.0f + 875.0f);
    RestAt(box, -175.0f);
    EXPECT_EQ(EntryX(box, 0), -175.0f);
    EXPECT_EQ(EntryX(box, 4), 525.0f);
}

TEST_F(GuiAvatarBoxTest, ARingOfFourFillsTheFourPlacesWhereverItRests) {
    // The chosen entry glides to x = 175; the one before it must then stand
    // at x = 0, not past the right edge at 700.
    for (const char *body : {"B0", "B1", "B2", "B3"}) {
        GuiAvatarBox *box = MakeBox(4);
        box->ScrollToBody(body);
        Glide(box);
        box->update();
        std::vector<float> xs;
        for (size_t i = 0; i < 4; ++i)
            xs.push_back(EntryX(box, i));
        std::sort(xs.begin(), xs.end());
        EXPECT_EQ(xs, (std::vector<float>{0.0f, 175.0f, 350.0f, 525.0f})) << body;
        delete box;
    }
}

TEST_F(GuiAvatarBoxTest, AnEmptyBoxIgnoresScrolls) {
    GuiAvatarBox *box = MakeBox(0);
    box->ScrollToHead("H0");
    box->ScrollToBody("B0");
    box->update();
    EXPECT_EQ(box->GetTarget(), 1.0f);
    EXPECT_EQ(box->GetScrollPosition(), 1.0f);
    EXPECT_EQ(box->GetRingWidth(), 0);
}

TEST_F(GuiAvatarBoxTest, TheMaskMakesAClipContainerThatHoldsTheEntries) {
    writeImage("images/mask.png", 40, 30);
    GuiAvatarBox *box =
        MakeBox(2, R"(<avatarbox name="box"><mask offsetX="5" offsetY="6"><file>images/mask.png</file></mask>
                                        <sprite name="deco"/></avatarbox>)");
    EXPECT_STREQ(box->getName(), "box");
    KUIImage *clip = box->GetClipContainer();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->getParent(), box);
    EXPECT_EQ(clip->getX(), 5.0f);
    EXPECT_EQ(clip->getY(), 6.0f);
    EXPECT_EQ(clip->getWidth(), 40.0f);
    EXPECT_EQ(clip->getHeight(), 30.0f);
    EXPECT_TRUE(clip->clipping);
    EXPECT_FLOAT_EQ(clip->clipReferenceAlpha, 0.1f);
    EXPECT_EQ(box->GetEntries()[0]->getParent(), clip);
    EXPECT_EQ(box->children.count, 2) << "the container and the other child";
    EXPECT_EQ(references("images/mask.png"), 1);
    delete box;
    EXPECT_EQ(references("images/mask.png"), 0);

    GuiAvatarBox *unmasked =
        MakeBox(1, R"(<avatarbox><mask offsetX="5"/><Mask><file>images/mask.png</file></Mask></avatarbox>)");
    EXPECT_EQ(unmasked->GetClipContainer(), nullptr);
    EXPECT_EQ(unmasked->GetEntries()[0]->getParent(), KUIElement::s_root);
    EXPECT_EQ(references("images/mask.png"), 0);
}

} // namespace
