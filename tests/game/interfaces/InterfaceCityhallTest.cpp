// The city hall's job board: which jobs get buttons and in which look, the
// locked-job memory in the player, the expert and current-job marks, and
// the three sort orders.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/city/Router.h"
#include "game/gui/GuiSprite.h"
#include "game/gui/GuiTip.h"
#include "game/interfaces/InterfaceCityhall.h"
#include "tests/game/interfaces/ShopFixture.h"

namespace {

const char *const kLayout =
    R"(<data><interfaces><interface name="cityhall"><container name="main">)"
    R"(<gridarea name="boxcity_gridarea"><inner_container numVisibleCols="1" numVisibleRows="3")"
    R"( columnWidth="100" rowHeight="50"/></gridarea>)"
    R"(<scrollbox name="BOXCITY"/><sprite name="SPR_UNLOCK_ANIM"/><tooltip name="TIP_ITEM"/>)"
    R"(<button name="BTN_SORTA"><sprite name="selected"/></button>)"
    R"(<button name="BTN_SORTB"><sprite name="selected"/></button>)"
    R"(<button name="BTN_SORTC"><sprite name="selected"/></button>)"
    R"(<template name="TEMPLATE_BTN_JOB"><text name="TXT_NAME" stringID="VALUE"/>)"
    R"(<text name="TXT_WAGE" stringID="VALUE"/><sprite name="selected"/><sprite name="icon_current"/>)"
    R"(<sprite name="icon_unlocked"/><sprite name="icon_expert"/><sprite name="background"/></template>)"
    R"(<template name="TEMPLATE_BTN_LOCKED"><text name="TXT_NAME" stringID="VALUE"/>)"
    R"(<text name="TXT_WAGE" stringID="VALUE"/><sprite name="selected"/><sprite name="icon_current"/>)"
    R"(</template></container>)"
    R"(<container name="info"><sprite name="infobox_bg"/></container>)"
    R"(</interface></interfaces></data>)";

// name, wage, minimum intelligence, building.
std::string Job(const std::string &id, const std::string &name, int wage, int intelligence,
                const std::string &building) {
    return "job\t" + id + "\t1\t" + name + "\t\t" + std::to_string(wage) + "\t0\t0\t" +
           std::to_string(intelligence) + "\t0\t0\t0\t" + building + "\t\t\t0\t1000\n";
}

// Four jobs in table order: no job, an open cook, a locked chef ("Cook",
// same wage as the cook, at a building the table lacks) and a boss open
// from intelligence 10.
const std::string kTable =
    "building\tbldg_diner\t1\tDiner\t\t0\t0\t0\t0\t0\t0\t0\n"
    "building\tbldg_bank\t1\tBank\t\t0\t0\t0\t0\t0\t0\t0\n" +
    Job("JOB_NONE", "Unemployed", 0, 0, "") + Job("JOB_COOK", "cook", 30, 0, "bldg_diner") +
    Job("JOB_CHEF", "Cook", 30, 50, "bldg_hotel") + Job("JOB_BOSS", "Boss", 90, 10, "bldg_bank");

class InterfaceCityhallTest : public shoptest::ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        const std::string text =
            R"(<strings><string name="VALUE">{0}</string>)"
            R"(<string name="JOB_NAME">{0}</string><string name="JOB_WAGE">${0}</string>)"
            R"(</strings>)";
        ASSERT_TRUE(boardStrings.LoadFromMemory(text.data(), text.size(), false, "strings.xml"));
        FontSystem::Init(&boardStrings);
        GuiScrollbox::RegisterFactoryRow();
        GuiTip::RegisterFactoryRow();
        merge(kLayout);
        World(kTable);
        g_player->SetTrait("intelligence", 20.0f);
        g_player->home = "apt_small";
        g_router = new Router();
        g_router->cachedDistances["apt_small"] = {{"bldg_diner", 5}, {"bldg_bank", 5}, {"bldg_hotel", 2}};
    }
    void TearDown() override {
        for (const char *tag : {"scrollbox", "tooltip"})
            GuiFactory::Register(tag, nullptr);
        ResetRouter();
        ShopTest::TearDown();
    }
    static std::vector<std::string> gridOrder(InterfaceCityhall *board) {
        std::vector<std::string> names;
        for (KUIElement *item : board->jobGrid->GetItems())
            names.emplace_back(item->getName());
        return names;
    }
    static std::vector<std::string> rowOrder(InterfaceCityhall *board) {
        std::vector<std::string> ids;
        for (const InterfaceCityhall::JobEntry &row : board->rows)
            ids.push_back(row.job->id);
        return ids;
    }
    static KUIElement *child(InterfaceCityhall *board, const std::string &job, const char *name) {
        GuiItemButton *button = board->GetJobButton(job);
        return button ? button->GetElement(name) : nullptr;
    }
    static bool sortSelected(InterfaceCityhall *board, const char *button) {
        return dynamic_cast<GuiButton *>(board->element("main", button))->GetElement("selected")->visible;
    }
    void progress(const std::string &job, int32_t current) {
        Progress done(1000);
        done.current = current;
        g_player->jobs[job] = done;
    }

    XMLData boardStrings;
};

TEST_F(InterfaceCityhallTest, ButtonsForEveryJobButNoneInTheirLook) {
    auto *board = new InterfaceCityhall(KUIElement::s_root);
    ASSERT_NE(board->jobGrid, nullptr);
    EXPECT_EQ(board->GetJobButton("JOB_NONE"), nullptr);
    EXPECT_EQ(board->jobButtons.size(), 3u);
    EXPECT_EQ(board->jobGrid->GetItems().size(), 3u);
    EXPECT_FALSE(board->container("info")->visible);
    EXPECT_FALSE(board->unlockSprite->visible);

    GuiItemButton *boss = board->GetJobButton("JOB_BOSS");
    EXPECT_STREQ(boss->getName(), "btn_cityhall_JOB_BOSS");
    EXPECT_EQ(shown(boss->GetElement("TXT_NAME")), "Boss");
    EXPECT_EQ(shown(boss->GetElement("TXT_WAGE")), "$90");
    EXPECT_FALSE(boss->GetElement("selected")->visible);
    // Open jobs have the open look, locked ones the locked look.
    EXPECT_NE(child(board, "JOB_COOK", "icon_unlocked"), nullptr);
    EXPECT_EQ(child(board, "JOB_CHEF", "icon_unlocked"), nullptr);

    // A building the table lacks is named by its id.
    for (const InterfaceCityhall::JobEntry &row : board->rows) {
        if (row.job->id == "JOB_CHEF") {
            EXPECT_EQ(row.buildingName, "bldg_hotel");
        } else if (row.job->id == "JOB_COOK") {
            EXPECT_EQ(row.buildingName, "Diner");
        }
    }
    delete board;
}

TEST_F(InterfaceCityhallTest, LockedMemoryQueuesNewlyOpenJobsAndRecordsTheLockedOnes) {
    struct Case {
        const char *name;
        bool recorded;
        float intelligence;
        std::vector<std::string> newlyUnlocked;
        std::vector<std::string> lockedAfter;
    } cases[] = {
        {"recorded boss now open", true, 20.0f, {"JOB_BOSS"}, {"JOB_CHEF"}},
        {"nothing recorded", false, 0.0f, {}, {"JOB_CHEF", "JOB_BOSS"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        g_player->lockedItems.clear();
        if (c.recorded) g_player->lockedItems[DATUM_TYPE_JOB] = {"JOB_CHEF", "JOB_BOSS"};
        g_player->SetTrait("intelligence", c.intelligence);
        auto *board = new InterfaceCityhall(KUIElement::s_root);
        EXPECT_EQ(board->newlyUnlocked, c.newlyUnlocked);
        EXPECT_EQ(board->lockedNow, c.lockedAfter);
        EXPECT_EQ(g_player->lockedItems[DATUM_TYPE_JOB], c.lockedAfter);
        if (c.recorded) {
            ASSERT_NE(child(board, "JOB_BOSS", "icon_unlocked"), nullptr);
            EXPECT_FALSE(child(board, "JOB_BOSS", "icon_unlocked")->visible);
        }
        delete board;
    }
}

TEST_F(InterfaceCityhallTest, ExpertMarkFromFullProgressOnly) {
    progress("JOB_COOK", 1000);
    progress("JOB_BOSS", 999);
    auto *board = new InterfaceCityhall(KUIElement::s_root);
    EXPECT_TRUE(child(board, "JOB_COOK", "icon_expert")->visible);
    EXPECT_FALSE(child(board, "JOB_BOSS", "icon_expert")->visible);
    EXPECT_EQ(child(board, "JOB_CHEF", "icon_expert"), nullptr);
    delete board;
}

TEST_F(InterfaceCityhallTest, SortOrdersAndTheirButtons) {
    auto *board = new InterfaceCityhall(KUIElement::s_root);
    // Order A from construction: open jobs by wage, then the locked chef
    // despite its lower wage.
    const std::vector<std::string> orderA = {"JOB_COOK", "JOB_BOSS", "JOB_CHEF"};
    EXPECT_EQ(board->sortKey, InterfaceCityhall::kSortQualified);
    EXPECT_EQ(rowOrder(board), orderA);
    EXPECT_EQ(gridOrder(board), (std::vector<std::string>{"btn_cityhall_JOB_COOK", "btn_cityhall_JOB_BOSS",
                                                          "btn_cityhall_JOB_CHEF"}));
    EXPECT_TRUE(sortSelected(board, "BTN_SORTA"));

    struct Case {
        const char *event;
        int32_t key;
        const char *button;
        std::vector<std::string> order;
    } cases[] = {
        // Equal wages by name bytes: "Cook" before "cook".
        {"EVENT_SORTB", InterfaceCityhall::kSortWage, "BTN_SORTB", {"JOB_CHEF", "JOB_COOK", "JOB_BOSS"}},
        // The hotel is nearest; diner and bank are equally far, by wage.
        {"EVENT_SORTC", InterfaceCityhall::kSortDistance, "BTN_SORTC", {"JOB_CHEF", "JOB_COOK", "JOB_BOSS"}},
        {"EVENT_SORTA", InterfaceCityhall::kSortQualified, "BTN_SORTA", orderA},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.event);
        EventHandler::TriggerEvents(new EEvent(c.event));
        EXPECT_EQ(board->sortKey, c.key);
        EXPECT_EQ(rowOrder(board), c.order);
        EXPECT_EQ(gridOrder(board).front(), "btn_cityhall_" + c.order.front());
        for (const char *button : {"BTN_SORTA", "BTN_SORTB", "BTN_SORTC"})
            EXPECT_EQ(sortSelected(board, button), std::string(button) == c.button) << button;
    }
    delete board;
}

TEST_F(InterfaceCityhallTest, PressingTheCurrentSortKeyChangesNothing) {
    auto *board = new InterfaceCityhall(KUIElement::s_root);
    std::reverse(board->rows.begin(), board->rows.end());
    const std::vector<std::string> rowsBefore = rowOrder(board);
    const std::vector<std::string> gridBefore = gridOrder(board);
    EventHandler::TriggerEvents(new EEvent("EVENT_SORTA"));
    EXPECT_EQ(rowOrder(board), rowsBefore);
    EXPECT_EQ(gridOrder(board), gridBefore);
    delete board;
}

TEST_F(InterfaceCityhallTest, CurrentJobMarkGrowsInAndMoves) {
    g_player->currentJob = g_database->GetDatum("JOB_COOK");
    auto *board = new InterfaceCityhall(KUIElement::s_root);
    KUIElement *mark = child(board, "JOB_COOK", "icon_current");
    EXPECT_TRUE(mark->visible);
    EXPECT_FALSE(child(board, "JOB_BOSS", "icon_current")->visible);
    EXPECT_EQ(mark->scaleX, 2.0f);
    for (int frame = 0; frame < 5; ++frame)
        step(50.0);
    EXPECT_EQ(mark->scaleX, 1.0f);

    board->MarkCurrentJob("JOB_COOK", "JOB_BOSS");
    EXPECT_FALSE(mark->visible);
    EXPECT_TRUE(child(board, "JOB_BOSS", "icon_current")->visible);
    // No job: nothing to mark, nothing cleared on the unknown side.
    board->MarkCurrentJob("", "JOB_NONE");
    EXPECT_TRUE(child(board, "JOB_BOSS", "icon_current")->visible);
    delete board;
}

TEST_F(InterfaceCityhallTest, SelectingAJobMovesTheHighlight) {
    auto *board = new InterfaceCityhall(KUIElement::s_root);
    board->SelectJobButton(board->GetJobButton("JOB_COOK"));
    board->SelectJobButton(nullptr);
    EXPECT_TRUE(child(board, "JOB_COOK", "selected")->visible);
    board->SelectJobButton(board->GetJobButton("JOB_CHEF"));
    EXPECT_FALSE(child(board, "JOB_COOK", "selected")->visible);
    EXPECT_TRUE(child(board, "JOB_CHEF", "selected")->visible);
    EXPECT_EQ(board->selectedJobButton, board->GetJobButton("JOB_CHEF"));
    delete board;
}

} // namespace
