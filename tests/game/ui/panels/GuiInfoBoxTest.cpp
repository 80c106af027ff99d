// The course and job info boxes: reading the layout node, the texts, the
// top-to-bottom layout with empty and missing sections, and the job box as
// factory widget and scrollable content.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/ui/widgets/GuiScrollbox.h"
#include "game/ui/panels/GuiInfoBoxCourses.h"
#include "game/ui/panels/GuiInfoBoxJobs.h"
#include "tests/game/ui/panels/ShopFixture.h"

namespace {

// Positions and heights are chosen so that every step of the layout moves
// something by a distinct amount.
const char *const kJobBox =
    R"(<infobox name="INFOBOX" width="400">)"
    R"(<text name="TXT_JOB" stringID="VALUE" offsetY="4" width="300" height="20"/>)"
    R"(<text name="TXT_LOCATION_LABEL" stringID="VALUE" offsetX="10" width="100" height="18"/>)"
    R"(<text name="TXT_LOCATION" stringID="VALUE" offsetX="120" width="200" height="18"/>)"
    R"(<text name="line" stringID="VALUE" offsetX="5" width="390" height="3"/>)"
    R"(<text name="TXT_WAGE_LABEL" stringID="VALUE" offsetX="10" width="100" height="16"/>)"
    R"(<text name="TXT_WAGE" stringID="VALUE" offsetX="77" width="100" height="20"/>)"
    R"(<text name="TXT_EXPERTBONUS_LABEL" stringID="VALUE" offsetX="200" width="100" height="22"/>)"
    R"(<text name="TXT_EXPERTBONUS" stringID="VALUE" width="180" height="40"/>)"
    R"(<text name="TXT_HAPPINESS_DRAIN_LABEL" stringID="VALUE" offsetX="10" width="100" height="18"/>)"
    R"(<text name="TXT_HAPPINESS_DRAIN" stringID="VALUE" offsetX="10" width="100" height="16"/>)"
    R"(<text name="TXT_PREREQS" stringID="VALUE" offsetX="10" width="200" height="24"/>)"
    R"(<text name="TXT_RECOMMENDED_CLOTHING" stringID="VALUE" offsetX="10" width="200" height="24"/>)"
    R"(</infobox>)";

// Two children named "TXT_COURSE": the second (taller) one is the one used.
const char *const kCourseBox =
    R"(<infobox name="COURSEBOX" width="300">)"
    R"(<text name="TXT_COURSE" stringID="VALUE" offsetY="2" width="200" height="10"/>)"
    R"(<text name="TXT_COURSE" stringID="VALUE" offsetY="6" width="200" height="30"/>)"
    R"(<text name="TXT_COST" stringID="VALUE" width="100" height="14"/>)"
    R"(<text name="TXT_BOOST_LABEL" stringID="VALUE" width="100" height="12"/>)"
    R"(<text name="TXT_PREREQS_LABEL" stringID="VALUE" width="100" height="16"/>)"
    R"(<text name="TXT_LESSONS_REMAINING" stringID="VALUE" width="100" height="18"/>)"
    R"(<text stringID="VALUE" width="10" height="10"/>)"
    R"(</infobox>)";

class GuiInfoBoxTest : public shoptest::ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        const std::string text = R"(<strings><string name="VALUE">{0}</string>)"
                                 R"(<string name="JOB_EXPERT_BONUS_WAGE">Expert raise: {0}</string>)"
                                 R"(<string name="JOB_EXPERT_BONUS_WAGE_EARNED">Earned raise: {0}</string>)"
                                 R"(</strings>)";
        ASSERT_TRUE(boxStrings.LoadFromMemory(text.data(), text.size(), false, "strings.xml"));
        FontSystem::Init(&boxStrings);
        GuiInfoBoxJobs::RegisterFactoryRow();
        World("building\tbldg_bank\t1\tBank\t\t0\t0\t0\t0\t0\t0\t0\n"
              "item\tBONUS_SUIT\t1\tSuit\t\t0\t0\t0\t0\t0\t0\t0\n"
              "item\tBONUS_TIE\t1\tTie\t\t0\t0\t0\t0\t0\t0\t0\n");
    }
    void TearDown() override {
        GuiFactory::Register("infobox", nullptr);
        ShopTest::TearDown();
    }
    XMLData *node(const char *text) {
        nodes.emplace_back(std::make_unique<XMLData>());
        EXPECT_TRUE(nodes.back()->LoadFromMemory(text, std::strlen(text), false, "box.xml"));
        return nodes.back().get();
    }
    // A plain line element of the height.
    static KUIElement *line(float height) {
        auto *element = new KUIElement(KUIElement::s_root);
        element->setSize(50.0f, height);
        return element;
    }
    static float y(GuiInfoBoxJobs *box, const char *name) { return box->GetNamedChild(name)->getY(); }
    static float y(GuiInfoBoxCourses *box, const char *name) { return box->GetNamedChild(name)->getY(); }

    XMLData boxStrings;
    std::vector<std::unique_ptr<XMLData>> nodes;
};

TEST_F(GuiInfoBoxTest, ExpertTextListsBonusNamesThenTheRaiseUngrouped) {
    const std::vector<std::string> two = {"BONUS_SUIT", "BONUS_TIE"};
    // An id that names no record (hand-edited table) is left out.
    const std::vector<std::string> withUnknown = {"BONUS_SUIT", "NO_SUCH_RECORD"};
    struct Case {
        const std::vector<std::string> *ids;
        int32_t raise;
        const char *expected;
        // The reader is an expert already: the raise is in the wage.
        bool reached = false;
    } cases[] = {
        {nullptr, 1500, "Expert raise: 1500"},
        {&two, 12, "Suit\nTie\nExpert raise: 12"},
        {&withUnknown, 0, "Suit\nExpert raise: 0"},
        {&two, 3, "Suit\nTie\nEarned raise: 3", true},
    };
    for (const Case &c : cases) {
        auto *box = new GuiInfoBoxJobs(KUIElement::s_root, node(kJobBox));
        JobInfo info;
        info.jobName = "Teller";
        info.location = "Bank";
        info.basePay = 25;
        info.expertRaise = c.raise;
        info.expertReached = c.reached;
        info.happinessDrain = 3;
        info.bonusIds = c.ids;
        box->Fill(info);
        EXPECT_EQ(shown(box->GetNamedChild("TXT_EXPERTBONUS")), c.expected);
        EXPECT_EQ(shown(box->GetNamedChild("TXT_JOB")), "Teller");
        EXPECT_EQ(shown(box->GetNamedChild("TXT_LOCATION")), "Bank");
        EXPECT_EQ(shown(box->GetNamedChild("TXT_WAGE")), "25");
        EXPECT_EQ(shown(box->GetNamedChild("TXT_HAPPINESS_DRAIN")), "-3") << "a drain is a loss, with its sign";
        delete box;
    }
}

TEST_F(GuiInfoBoxTest, JobBoxLaysOutTopToBottomWithGaps) {
    auto *box = new GuiInfoBoxJobs(KUIElement::s_root, node(kJobBox));
    EXPECT_STREQ(box->getName(), "INFOBOX");
    EXPECT_EQ(box->getWidth(), 400.0f);
    EXPECT_EQ(box->getHeight(), 1.0f);

    const std::vector<KUIElement *> prereqs = {line(30.0f), line(25.5f)};
    const std::vector<KUIElement *> clothing = {line(12.0f)};
    JobInfo info;
    info.prereqLines = &prereqs;
    info.clothingLines = &clothing;
    box->Fill(info);

    EXPECT_EQ(y(box, "TXT_LOCATION_LABEL"), 24.0f);
    EXPECT_EQ(y(box, "TXT_LOCATION"), 24.0f);
    EXPECT_EQ(box->GetNamedChild("TXT_LOCATION")->getX(), 120.0f);
    EXPECT_EQ(y(box, "line"), 42.0f);
    // Both values sit one expert-label height (22) under the row at 45.
    EXPECT_EQ(y(box, "TXT_WAGE_LABEL"), 45.0f);
    EXPECT_EQ(y(box, "TXT_EXPERTBONUS_LABEL"), 45.0f);
    EXPECT_EQ(y(box, "TXT_WAGE"), 67.0f);
    EXPECT_EQ(box->GetNamedChild("TXT_WAGE")->getX(), 10.0f);
    EXPECT_EQ(y(box, "TXT_EXPERTBONUS"), 67.0f);
    EXPECT_EQ(box->GetNamedChild("TXT_EXPERTBONUS")->getX(), 200.0f);
    EXPECT_EQ(y(box, "TXT_HAPPINESS_DRAIN_LABEL"), 67.0f + 40.0f + 5.0f);
    EXPECT_EQ(y(box, "TXT_HAPPINESS_DRAIN"), 130.0f);
    EXPECT_EQ(y(box, "TXT_PREREQS"), 130.0f + 16.0f + 15.0f);
    ASSERT_NE(box->prereqPanel, nullptr);
    EXPECT_EQ(box->prereqPanel->getY(), 185.0f);
    EXPECT_EQ(box->prereqPanel->getHeight(), 55.0f);
    EXPECT_EQ(prereqs[0]->getParent(), box->prereqPanel);
    EXPECT_EQ(prereqs[1]->getY(), 30.0f);
    EXPECT_EQ(y(box, "TXT_RECOMMENDED_CLOTHING"), 185.0f + 55.0f + 15.0f);
    EXPECT_EQ(box->clothingPanel->getY(), 279.0f);
    EXPECT_EQ(clothing[0]->getParent(), box->clothingPanel);
    EXPECT_EQ(box->getHeight(), 279.0f + 12.0f + 30.0f);
    EXPECT_TRUE(box->GetNamedChild("TXT_PREREQS")->visible);
    EXPECT_TRUE(box->GetNamedChild("TXT_RECOMMENDED_CLOTHING")->visible);

    // A second fill replaces both panels (and the lines in them).
    box->Fill(JobInfo());
    EXPECT_EQ(box->prereqPanel->getHeight(), 0.0f);
    EXPECT_FALSE(box->GetNamedChild("TXT_PREREQS")->visible);
    EXPECT_FALSE(box->GetNamedChild("TXT_RECOMMENDED_CLOTHING")->visible);
    delete box;
}

TEST_F(GuiInfoBoxTest, EmptyAndMissingSectionsKeepTheirLabelAndGap) {
    const std::vector<KUIElement *> none;
    struct Case {
        const std::vector<KUIElement *> *prereqs;
        bool labelShown;
    } cases[] = {{&none, true}, {nullptr, false}};
    for (const Case &c : cases) {
        auto *box = new GuiInfoBoxJobs(KUIElement::s_root, node(kJobBox));
        JobInfo info;
        info.prereqLines = c.prereqs;
        box->Fill(info);
        EXPECT_EQ(box->GetNamedChild("TXT_PREREQS")->visible, c.labelShown);
        EXPECT_EQ(box->prereqPanel->getHeight(), 0.0f);
        EXPECT_EQ(y(box, "TXT_RECOMMENDED_CLOTHING"), y(box, "TXT_PREREQS") + 24.0f + 15.0f);
        EXPECT_EQ(box->getHeight(), y(box, "TXT_RECOMMENDED_CLOTHING") + 24.0f + 30.0f);
        delete box;
    }
}

TEST_F(GuiInfoBoxTest, CourseBoxFlowUsesTheLaterOfTwoAlikeChildren) {
    auto *box = new GuiInfoBoxCourses(KUIElement::s_root, node(kCourseBox));
    EXPECT_EQ(box->getWidth(), 300.0f);
    // Seven children are made, five names remembered.
    EXPECT_EQ(box->namedChildren.size(), 5u);
    CourseInfo info;
    info.courseName = "Cooking";
    info.costText = "$150";
    box->Fill(info);
    EXPECT_EQ(shown(box->GetNamedChild("TXT_COURSE")), "Cooking");
    EXPECT_EQ(box->GetNamedChild("TXT_COURSE")->getHeight(), 30.0f);
    EXPECT_EQ(shown(box->GetNamedChild("TXT_COST")), "$150");
    EXPECT_EQ(y(box, "TXT_COST"), 36.0f);
    EXPECT_EQ(y(box, "TXT_BOOST_LABEL"), 50.0f);
    // Both panels are empty: the requirements label follows the boost label
    // and the lessons text follows the requirements label directly.
    EXPECT_EQ(y(box, "TXT_PREREQS_LABEL"), 62.0f);
    EXPECT_EQ(y(box, "TXT_LESSONS_REMAINING"), 78.0f);
    EXPECT_EQ(box->getHeight(), 96.0f);

    box->SetLessonsRemaining(4);
    box->SetCost("$90");
    EXPECT_EQ(shown(box->GetNamedChild("TXT_LESSONS_REMAINING")), "4");
    EXPECT_EQ(shown(box->GetNamedChild("TXT_COST")), "$90");
    EXPECT_EQ(box->getHeight(), 96.0f);
    delete box;
}

TEST_F(GuiInfoBoxTest, CourseBoxStacksBoostAndRequirementLines) {
    auto *box = new GuiInfoBoxCourses(KUIElement::s_root, node(kCourseBox));
    CourseInfo info;
    info.boostLines = {line(20.0f), line(20.7f)};
    info.prereqLines = {line(11.0f)};
    box->Fill(info);
    // Boost panel at 62 holds 40 (20 + 20.7 truncated), then the label.
    EXPECT_EQ(info.boostLines[1]->getY(), 20.0f);
    EXPECT_EQ(info.boostLines[1]->getParent()->getY(), 62.0f);
    EXPECT_EQ(info.boostLines[1]->getParent()->getHeight(), 40.0f);
    EXPECT_EQ(y(box, "TXT_PREREQS_LABEL"), 102.0f);
    EXPECT_EQ(info.prereqLines[0]->getParent()->getY(), 118.0f);
    EXPECT_EQ(y(box, "TXT_LESSONS_REMAINING"), 129.0f);
    EXPECT_EQ(box->getHeight(), 147.0f);
    delete box;
}

TEST_F(GuiInfoBoxTest, FactoryBuildsTheJobBoxAndAScrollBoxTakesIt) {
    KUIElement *built = GuiFactory::Create(node(kJobBox), KUIElement::s_root, nullptr);
    auto *box = dynamic_cast<GuiInfoBoxJobs *>(built);
    ASSERT_NE(box, nullptr);
    box->Fill(JobInfo());
    auto *scroll = new GuiScrollbox(KUIElement::s_root);
    scroll->content = box;
    scroll->ScrollToTop();
    EXPECT_EQ(scroll->content->GetScrollElement(), built);
    EXPECT_EQ(scroll->content->GetScrollWidth(), 400);
    EXPECT_EQ(scroll->content->GetContentHeight(), int32_t(box->getHeight()));
    EXPECT_EQ(scroll->content->GetScrollHeight(), scroll->content->GetContentHeight());
    delete scroll;
    delete built;
}

} // namespace
