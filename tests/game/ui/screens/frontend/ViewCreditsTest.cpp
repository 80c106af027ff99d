#include "game/ui/screens/frontend/ViewCredits.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/KList.h"
#include "game/app/Orvanta2.h"
#include "game/framework/EEvent.h"
#include "game/framework/EventHandler.h"
#include "game/framework/GameData.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiGenericFactory.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "tests/support/UITestSupport.h"

namespace {

using Position = std::pair<float, float>;

class ViewCreditsTest : public testsupport::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        g_widescreen = false;
        View::viewParent = KUIElement::s_root;
        const std::string text =
            "<data><strings><string name=\"PAGE_OF\">{0} / {1}</string></strings><views>"
            "<view name=\"CREDITS\"><text name=\"TXT_PAGE\" stringID=\"PAGE_OF\" width=\"100\" "
            "height=\"20\"/>"
            "</view>"
            "<view name=\"TEMPLATE_PAGE0\"><text name=\"TXT_DESIGN\" offsetX=\"100\" offsetY=\"50\" "
            "width=\"400\" height=\"25\"/><text name=\"TXT_ART1\" offsetX=\"100\" offsetY=\"100\" "
            "width=\"400\" height=\"25\"/><text name=\"MARK_PAGE0\"/></view>"
            "<view name=\"TEMPLATE_PAGE5\"><text name=\"MARK_PAGE5\"/></view>"
            "</views></data>";
        ASSERT_TRUE(data.LoadFromMemory(text.data(), text.size(), false, "test"));
        g_gameData = &data;
        FontSystem::Init(data.GetChild("strings"));
        GuiGenericFactory::RegisterWithFactory();
    }
    void TearDown() override {
        View::ClearViewStack();
        PendingGarbage::Flush();
        FontSystem::Init(nullptr);
        FontSystem::Release();
        GuiFactory::s_genericCreate = nullptr;
        GuiFactory::s_applyOrder = nullptr;
        g_gameData = nullptr;
        View::viewParent = nullptr;
        UITest::TearDown();
        EventHandler::reset();
    }

    // The texts of the page container other than the template's, in order.
    static std::vector<GuiText *> Lines(ViewCredits *view) {
        std::vector<GuiText *> lines;
        for (KUIElement *child = view->pageContainer->children.head; child;
             child = KList<KUIElement>::nextOf(child)) {
            bool fromTemplate = false;
            for (const auto &entry : view->pageElements)
                fromTemplate = fromTemplate || entry.second == child;
            if (!fromTemplate && child->hasClassTag("GuiText"))
                lines.push_back(static_cast<GuiText *>(child));
        }
        return lines;
    }
    static std::vector<Position> Positions(const std::vector<GuiText *> &lines) {
        std::vector<Position> positions;
        for (GuiText *line : lines)
            positions.emplace_back(line->getX(), line->getY());
        return positions;
    }
    static std::string PageText(ViewCredits *view) {
        return static_cast<GuiText *>(view->namedElements.at("TXT_PAGE"))->getText();
    }
    // A role 400 wide and 25 high at (100, 50) in the page.
    static KUIElement *Role(ViewCredits *view) {
        auto *role = new KUIElement(view->pageContainer);
        role->setPosition(100.0f, 50.0f);
        role->setSize(400.0f, 25.0f);
        return role;
    }

    XMLData data;
};

TEST_F(ViewCreditsTest, OpensOnTheFirstPageAndTurnsBothWaysRoundTheSix) {
    auto *view = new ViewCredits();
    EXPECT_EQ(view->pageIndex, 0);
    EXPECT_EQ(PageText(view), "1 / 6");
    EXPECT_EQ(view->pageElements.count("MARK_PAGE0"), 1u);
    ASSERT_EQ(Lines(view).size(), 4u + 1u + 3u + 1u + 5u + 1u + 1u) << "every block of the page";
    EXPECT_FLOAT_EQ(Lines(view)[0]->getY(), 90.0f) << "40 below the role's top";

    EventHandler::TriggerEvents(new EEvent("EVENT_PAGE_LAST"));
    EXPECT_EQ(view->pageIndex, 5);
    EXPECT_EQ(PageText(view), "6 / 6");
    EXPECT_EQ(view->pageElements.count("MARK_PAGE0"), 0u) << "the old page is gone";
    EXPECT_EQ(view->pageElements.count("MARK_PAGE5"), 1u);
    EXPECT_EQ(Lines(view).size(), 4u) << "made without their roles";

    EventHandler::TriggerEvents(new EEvent("EVENT_PAGE_NEXT"));
    EXPECT_EQ(view->pageIndex, 0);
    EventHandler::TriggerEvents(new EEvent("EVENT_PAGE_NEXT"));
    EXPECT_EQ(view->pageIndex, 1);
    EXPECT_EQ(PageText(view), "2 / 6");
}

TEST_F(ViewCreditsTest, ARoleUnderABlockOfManyRowsMovesBelowItsLastRow) {
    auto *view = new ViewCredits();
    // The first block's four lines take two rows, at 90 and 120, 25 high.
    const std::vector<GuiText *> lines = Lines(view);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_FLOAT_EQ(lines[3]->getY(), 120.0f);
    EXPECT_FLOAT_EQ(view->pageElements.at("TXT_ART1")->getY(), 155.0f) << "10 below the rows, not at 100";
    EXPECT_FLOAT_EQ(lines[4]->getY(), 195.0f);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(lines[i]->getHeight(), 25.0f) << "the role's height";

    // A role already clear of the rows above keeps its place.
    KUIElement *role = Role(view);
    EXPECT_FLOAT_EQ(view->LayOutNames(role, {"a", "b", "c"}, 2, 100, 40), 145.0f);
    EXPECT_FLOAT_EQ(view->AddCreditLines(role, "one", "", "", 1, 100, 40), 115.0f);
}

TEST_F(ViewCreditsTest, RowsAreCentredOnTheRoleAndAShortLastRowOnItsOwn) {
    auto *view = new ViewCredits();
    KUIElement *role = Role(view);
    const size_t before = Lines(view).size();

    view->LayOutNames(role, std::vector<std::string>(13, "name"), 2, 150, 40);
    std::vector<GuiText *> lines = Lines(view);
    ASSERT_EQ(lines.size(), before + 13);
    std::vector<Position> expected;
    for (int row = 0; row < 6; ++row) {
        expected.emplace_back(150.0f, 90.0f + 30.0f * static_cast<float>(row));
        expected.emplace_back(300.0f, 90.0f + 30.0f * static_cast<float>(row));
    }
    expected.emplace_back(225.0f, 270.0f);
    EXPECT_EQ(Positions({lines.begin() + static_cast<long>(before), lines.end()}), expected);
    GuiText *line = lines.back();
    EXPECT_FLOAT_EQ(line->getWidth(), 150.0f);
    EXPECT_FLOAT_EQ(line->getHeight(), 25.0f);
    EXPECT_STREQ(line->getText(), "name");

    const size_t first = lines.size();
    view->LayOutNames(role, std::vector<std::string>(8, "name"), 3, 100, -30);
    lines = Lines(view);
    EXPECT_EQ(Positions({lines.begin() + static_cast<long>(first), lines.end()}),
              (std::vector<Position>{{150.0f, 20.0f},
                                     {250.0f, 20.0f},
                                     {350.0f, 20.0f},
                                     {150.0f, 50.0f},
                                     {250.0f, 50.0f},
                                     {350.0f, 50.0f},
                                     {200.0f, 80.0f},
                                     {300.0f, 80.0f}}));
}

TEST_F(ViewCreditsTest, EmptyTextsOfAFewLinesBlockAreDropped) {
    auto *view = new ViewCredits();
    KUIElement *role = Role(view);
    const size_t before = Lines(view).size();
    view->AddCreditLines(role, "one", "", "three", 1, 200, 0);
    std::vector<GuiText *> lines = Lines(view);
    ASSERT_EQ(lines.size(), before + 2);
    EXPECT_EQ(Positions({lines.end() - 2, lines.end()}),
              (std::vector<Position>{{200.0f, 50.0f}, {200.0f, 80.0f}}));
    EXPECT_STREQ(lines.back()->getText(), "three");
}

} // namespace
