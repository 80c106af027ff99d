// The milestone screens on the shipped data, in both layouts: each builds
// its background, title and continue button from its layout, the button
// closes it, and the end of the game plays its pictures beside the caption;
// no string, picture or template is missing on the way.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "engine/ui/KUIButton.h"
#include "game/ui/screens/View.h"
#include "game/framework/NameRegistry.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GameUtilities.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "game/ui/hud/GuiOutro.h"
#include "game/ui/screens/milestones/ViewFriends.h"
#include "game/ui/screens/milestones/ViewGraduation.h"
#include "game/ui/screens/milestones/ViewMorning.h"
#include "game/ui/screens/milestones/ViewOutro.h"
#include "game/ui/screens/milestones/ViewPolitics.h"
#include "game/ui/screens/milestones/ViewSleep.h"
#include "tests/game/ui/screens/city/ContentFixture.h"
#include "tests/support/TestSupport.h"

namespace {

class MilestoneScreensContentTest : public contenttest::StagedContentOn<paneltest::PanelTest> {
protected:
    void SetUp() override {
        StagedContentOn::SetUp();
        ASSERT_NO_FATAL_FAILURE(MergeStaged({"views"}));
        KMiscTools::setDataPath(ORVANTA_STAGED_DATA);
        View::viewParent = KUIElement::s_root;
        NameRegistry::ClearFailedLookups();
    }
    void TearDown() override {
        View::ClearViewStack();
        PendingGarbage::Flush();
        View::viewParent = nullptr;
        StagedContentOn::TearDown();
    }

    template <typename Type> static Type *Named(View *view, const char *name) {
        auto found = view->namedElements.find(name);
        return found == view->namedElements.end() ? nullptr : dynamic_cast<Type *>(found->second);
    }
};

TEST_P(MilestoneScreensContentTest, EachScreenShowsItsLayoutAndClosesOnItsButton) {
    const std::vector<std::pair<std::string, std::function<View *()>>> screens = {
        {"SLEEP", [] { return new ViewSleep(); }},     {"MORNING", [] { return new ViewMorning(false); }},
        {"FRIENDS", [] { return new ViewFriends(); }}, {"POLITICS", [] { return new ViewPolitics(); }},
        {"OUTRO", [] { return new ViewOutro(); }},     {"GRADUATION", [] { return new ViewGraduation("UNIV_PH.D"); }},
    };
    auto *below = new View("ViewBelow");
    View::PushView(below, false);
    for (const auto &[name, make] : screens) {
        View *screen = make();
        View::PushView(screen, false);
        ASSERT_EQ(View::GetTopView(), screen) << name;
        auto *background = Named<KUIElement>(screen, "BACKGROUND");
        ASSERT_NE(background, nullptr) << name;
        EXPECT_GT(background->getWidth(), 1.0f) << name;
        auto *title = Named<GuiText>(screen, "TXT_TITLE");
        ASSERT_NE(title, nullptr) << name;
        auto *button = Named<GuiButton>(screen, "BTN_CONTINUE");
        ASSERT_NE(button, nullptr) << name;
        EXPECT_GT(button->getWidth(), 1.0f) << name;
        // The button stands inside the screen of the layout.
        EXPECT_LT(button->getX() + button->getWidth(), GetParam() ? 1600.0f : 1200.0f) << name;
        KUIElement::sendMessageCode(button, KUIButton::kMessageClick, 0, 0, 0, 0, 0, 0);
        View::UpdateViewStack();
        PendingGarbage::Flush();
        EXPECT_EQ(View::GetTopView(), below) << name << " stays open after its button";
    }
    EXPECT_EQ(NameRegistry::FailedLookups(), std::vector<std::string>{});
}

// The selected friend's standing is written under the gold rule that ends
// the name's header band of the panel picture (rows 62-64 of its 580), and
// above the relationship meter.
TEST_P(MilestoneScreensContentTest, FriendsStatusStandsBetweenTheHeaderRuleAndTheMeter) {
    constexpr float kRuleEnd = 65.0f, kPanelHeight = 580.0f;
    auto *screen = new ViewFriends();
    View::PushView(screen, false);
    auto *panel = Named<KUIElement>(screen, "SPR_FRIEND_PANEL");
    auto *status = Named<GuiText>(screen, "TXT_FRIEND_STATUS");
    auto *meter = Named<KUIElement>(screen, "MTR_RELATIONSHIP");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(status, nullptr);
    ASSERT_NE(meter, nullptr);
    ASSERT_GT(panel->getHeight(), 1.0f);
    EXPECT_GE(status->getY(), panel->getY() + panel->getHeight() * kRuleEnd / kPanelHeight);
    EXPECT_LE(status->getY() + status->getHeight(), meter->getY());
}

// A trophy's name and progress stand on the plaque's inner panel, never on
// its frame: the plaque is 140 x 126 with a frame 13 pixels wide.
TEST_P(MilestoneScreensContentTest, TrophyTextsStandInsideThePlaquesFrame) {
    constexpr int32_t kPlaqueWidth = 140, kPlaqueHeight = 126, kFrame = 13;
    for (const char *name : {"TEMPLATE_BTN_TROPHY", "TEMPLATE_BTN_TROPHY_LOCKED"}) {
        // The trophy case's own templates, in its view of the layouts.
        std::function<XMLData *(XMLData *)> find = [&](XMLData *at) -> XMLData * {
            if (at->GetName() == "template" && at->HasProperty("name") && at->GetProperty("name") == name)
                return at;
            for (int32_t i = 0; i < at->GetChildCount(); ++i)
                if (XMLData *found = find(at->ChildAt(i))) return found;
            return nullptr;
        };
        XMLData *plaque = find(&data);
        ASSERT_NE(plaque, nullptr) << name;
        for (const char *text : {"TXT_NAME", "TXT_PROGRESS"}) {
            XMLData *node = plaque->GetChildWithProperty("text", "name", text);
            ASSERT_NE(node, nullptr) << name << " " << text;
            const int32_t x = IntProperty(node, "offsetX"), y = IntProperty(node, "offsetY");
            EXPECT_GE(x, kFrame) << name << " " << text;
            EXPECT_GE(y, kFrame) << name << " " << text;
            EXPECT_LE(x + IntProperty(node, "width"), kPlaqueWidth - kFrame) << name << " " << text;
            EXPECT_LE(y + IntProperty(node, "height"), kPlaqueHeight - kFrame) << name << " " << text;
        }
    }
}

TEST_P(MilestoneScreensContentTest, TheEndOfTheGamePlaysItsPicturesBesideTheCaption) {
    auto *outro = new ViewOutro();
    View::PushView(outro, false);
    ASSERT_NE(outro->outro, nullptr);
    ASSERT_GE(outro->outro->_content.size(), 2u);
    for (const GuiOutro::Entry &entry : outro->outro->_content) {
        ASSERT_NE(entry.sprite, nullptr);
        EXPECT_GT(entry.sprite->getWidth(), 1.0f);
        EXPECT_GE(entry.frames, 1);
    }
    EXPECT_FALSE(outro->outro->GetCurrentName().empty());
    auto *caption = Named<GuiText>(outro, "TXT_CAPTION");
    ASSERT_NE(caption, nullptr);
    EXPECT_NE(FontSystem::GetString(outro->outro->GetCurrentName()), outro->outro->GetCurrentName());
    EXPECT_EQ(NameRegistry::FailedLookups(), std::vector<std::string>{});
}

// Every ending's pictures play inside a frame laid over them: as large as
// the pictures, on their corner, above the pictures and the flashes, so that
// no picture's hard edge stands bare on the evening backdrop.
TEST_P(MilestoneScreensContentTest, EveryEndingsPicturesPlayInsideAFrame) {
    auto *screen = new ViewOutro();
    View::PushView(screen, false);
    ASSERT_EQ(screen->endings.size(), 3u);
    for (XMLData *node : screen->endings) {
        auto *holder = new KUIElement(KUIElement::s_root);
        auto *ending = new GuiOutro(holder, node);
        SCOPED_TRACE(ending->GetCurrentName());
        auto found = ending->namedElements.find("SPR_FRAME");
        ASSERT_NE(found, ending->namedElements.end());
        KUIElement *frame = found->second;
        EXPECT_EQ(frame->getX(), 0.0f);
        EXPECT_EQ(frame->getY(), 0.0f);
        EXPECT_EQ(frame->getWidth(), ending->getWidth());
        EXPECT_EQ(frame->getHeight(), ending->getHeight());
        bool flashesPassed = false;
        for (KUIElement *child = ending->children.head; child; child = KList<KUIElement>::nextOf(child)) {
            if (child == ending->flashes) flashesPassed = true;
            if (child == frame) {
                EXPECT_TRUE(flashesPassed) << "the frame is drawn under the pictures";
            }
        }
        PendingGarbage::Add(0, holder);
    }
    EXPECT_EQ(NameRegistry::FailedLookups(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Layouts, MilestoneScreensContentTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &layout) {
                             return layout.param ? "Wide" : "Narrow";
                         });

} // namespace
