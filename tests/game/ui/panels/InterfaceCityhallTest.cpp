// The city hall's job board: which jobs get buttons and in which look, the
// locked-job memory in the player, the expert and current-job marks, the
// three sort orders, the details column and applying, the unlock animation
// and the tutorial step.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/sim/characters/Router.h"
#include "game/framework/Settings.h"
#include "game/ui/widgets/GuiCheckLabel.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/panels/GuiInfoBoxJobs.h"
#include "game/ui/panels/InterfaceCityhall.h"
#include "tests/game/ui/panels/ShopFixture.h"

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
    R"(</template>)"
    R"(<template name="INFOBOX" width="400"><text name="TXT_JOB" stringID="VALUE" width="300" height="20"/>)"
    R"(<text name="TXT_WAGE" stringID="VALUE" width="100" height="20"/>)"
    R"(<text name="TXT_EXPERTBONUS" stringID="VALUE" width="200" height="20"/>)"
    R"(<text name="TXT_PREREQS" stringID="VALUE" width="200" height="24"/>)"
    R"(<text name="TXT_RECOMMENDED_CLOTHING" stringID="VALUE" width="200" height="24"/></template>)"
    R"(<template name="TEMPLATE_NONE"><sprite name="check"/><sprite name="ex"/>)"
    R"(<text name="label" width="200" height="20"/></template>)"
    R"(<template name="TEMPLATE_CLOTHING"><sprite name="check"/><sprite name="ex"/>)"
    R"(<text name="label" width="200" height="20"/></template>)"
    R"(</container><container name="info"><sprite name="infobox_bg"/><element name="infobox_container" offsetY="130" width="400" height="560"/>)"
    R"(<button name="BTN_APPLY"><sprite name="APPLY"/><sprite name="UNQUALIFIED"/></button></container>)"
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

// An expert earns the raise: the board lists and sorts a job by the wage the
// player would earn in it now (30 + ceil(0.1 x 30) for the chef he mastered
// before), not by its base wage.
TEST_F(InterfaceCityhallTest, AnExpertsJobListsTheWageWithTheRaise) {
    Progress mastered(1000);
    mastered.Add(1000);
    g_player->jobs["JOB_CHEF"] = mastered;
    progress("JOB_BOSS", 999);
    auto *board = new InterfaceCityhall(KUIElement::s_root);
    EXPECT_EQ(shown(child(board, "JOB_CHEF", "TXT_WAGE")), "$33");
    EXPECT_EQ(shown(child(board, "JOB_BOSS", "TXT_WAGE")), "$90") << "short of expert: the base wage";
    EXPECT_EQ(shown(child(board, "JOB_COOK", "TXT_WAGE")), "$30");
    // By wage the chef now comes after the cook, whose base wage it shares.
    EventHandler::TriggerEvents(new EEvent("EVENT_SORTB"));
    EXPECT_EQ(rowOrder(board), (std::vector<std::string>{"JOB_COOK", "JOB_CHEF", "JOB_BOSS"}));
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

    // A newly open job's star, drawn on the mark's spot, gives way to it.
    child(board, "JOB_BOSS", "icon_unlocked")->setVisible(true, false);
    board->MarkCurrentJob("JOB_COOK", "JOB_BOSS");
    EXPECT_FALSE(mark->visible);
    EXPECT_TRUE(child(board, "JOB_BOSS", "icon_current")->visible);
    EXPECT_FALSE(child(board, "JOB_BOSS", "icon_unlocked")->visible);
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

// [SECTION] Details and applying

// A job with every column the details read: trait minimums, prerequisites
// ("&"), recommended clothing ("|") and the clothing factor.
std::string FullJob(const std::string &id, const std::string &name, int wage, int intelligence, int charisma,
                    int practicality, const std::string &prereqs, const std::string &clothing,
                    const std::string &factor) {
    return "job\t" + id + "\t1\t" + name + "\t\t" + std::to_string(wage) + "\t0\t0\t" +
           std::to_string(intelligence) + "\t" + std::to_string(charisma) + "\t" + std::to_string(practicality) +
           "\t0\tbldg_bank\t" + prereqs + "\t" + clothing + "\t" + factor + "\t1000\n";
}

// Adds a clerk (practicality 40 and the cook's expertise, paying 15) and a
// page (nothing to meet, paying 14) to the board's table.
class JobDetailsTest : public InterfaceCityhallTest {
protected:
    void SetUp() override {
        InterfaceCityhallTest::SetUp();
        const std::string text =
            R"(<strings><string name="VALUE">{0}</string>)"
            R"(<string name="JOB_NAME">{0}</string><string name="JOB_WAGE">${0}</string>)"
            R"(<string name="AMOUNT_PRACTICALITY">P{0}</string><string name="AMOUNT_CHARISMA">C{0}</string>)"
            R"(<string name="AMOUNT_INTELLIGENCE">I{0}</string><string name="WORK_EXPERT_LABEL">Expert </string>)"
            R"(<string name="NONE">None</string><string name="JOB_PREREQUISITES_DATA">{0}</string>)"
            R"(<string name="JOB_RECOMMENDED_CLOTHING_DATA">{0} {1}%</string>)"
            R"(<string name="JOB_RECOMMENDED_CLOTHING_NONE">none {1}%</string>)"
            R"(<string name="JOB_APPLICATION_FAILURE_AMOUNT_PRACTICALITY">[P {0}/{1}]</string>)"
            R"(<string name="JOB_APPLICATION_FAILURE_ITEM">[need {0}]</string>)"
            R"(<string name="JOB_EXPERT_BONUS_WAGE">+{0}</string>)"
            R"(<string name="JOB_EXPERT_BONUS_WAGE_EARNED">+{0} earned</string>)"
            R"(</strings>)";
        ASSERT_TRUE(detailStrings.LoadFromMemory(text.data(), text.size(), false, "strings.xml"));
        FontSystem::Init(&detailStrings);
        World(kTable + FullJob("JOB_CLERK", "Clerk", 15, 0, 0, 40, "JOB_COOK", "CLOTH_SUIT|NONE", "0.29") +
              FullJob("JOB_PAGE", "Page", 14, 0, 0, 0, "", "NONE", "0.25") +
              "item\tCLOTH_SUIT\t1\tSuit\t\t0\t0\t0\t0\t0\t0\t0\n" + "item\tNONE\t1\tNothing\t\t0\t0\t0\t0\t0\t0\t0\n");
        g_player->SetTrait("intelligence", 20.0f);
        g_player->SetTrait("practicality", 40.0f);
        for (const char *name : {"EVENT_SAW_DETAILS_ON_JOB", "EVENT_PHONE_ADDED"})
            EventHandler::appendMemberCallback(name, this, &JobDetailsTest::Heard);
        savedSettings = Settings::current;
    }
    void TearDown() override {
        Settings::current = savedSettings;
        InterfaceCityhallTest::TearDown();
    }
    void Heard(EEvent *event) {
        if (auto *seen = dynamic_cast<EEventString *>(event)) heard.push_back(event->GetName() + " " + seen->GetString());
        if (auto *alert = dynamic_cast<EEventAlert *>(event))
            heard.push_back(event->GetName() + " " + std::to_string(alert->alert.type) + " [" + alert->alert.info0 +
                            "|" + alert->alert.info1 + "|" + alert->alert.info2 + "]");
    }
public:
    void Popup(EEvent *event) {
        auto *popup = dynamic_cast<EEventPopup *>(event);
        if (!popup) return;
        const std::vector<std::string> values = popup->GetValues();
        popups.push_back({popup->GetPopupId(), popup->GetTitle(), popup->GetBody(), values.empty() ? "" : values[0]});
    }
protected:
    static void Select(InterfaceCityhall *board, const std::string &id) {
        EventHandler::TriggerEvents(new EEventElementString("EVENT_JOB_SELECTED", board->GetJobButton(id), id));
    }
    static bool ApplyShows(InterfaceCityhall *board, const char *face) {
        auto *apply = dynamic_cast<GuiButton *>(board->element("info", "BTN_APPLY"));
        return apply->visible && apply->GetElement(face)->visible;
    }

    XMLData detailStrings;
    std::vector<std::string> heard;
    std::vector<std::vector<std::string>> popups;
    Settings *savedSettings = nullptr;
};

TEST_F(JobDetailsTest, ChecklistLinesFromMinimumsAboveZeroThenPrerequisites) {
    auto *board = new InterfaceCityhall(KUIElement::s_root);
    struct Line {
        std::string text;
        std::string templateName;
        bool met;
        bool marked;
        bool operator==(const Line &) const = default;
    };
    struct Case {
        const char *job;
        std::vector<Line> lines;
    } cases[] = {
        // Nothing to meet: the single "NONE" line, with neither tick nor cross.
        {"JOB_COOK", {{"None", "TEMPLATE_NONE", false, false}}},
        {"JOB_PAGE", {{"None", "TEMPLATE_NONE", false, false}}},
        // Practicality exactly at its minimum is met; intelligence 0 makes no
        // line; a job prerequisite reads the expert label glued to its name.
        {"JOB_CLERK", {{"P40", "TEMPLATE_PRACTICALITY", true, true}, {"Expert cook", "TEMPLATE_DATUM", false, true}}},
        {"JOB_CHEF", {{"I50", "TEMPLATE_INTELLIGENCE", false, true}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.job);
        std::vector<Line> lines;
        for (const RequirementRow &row : board->RequirementRows(*dynamic_cast<DatumJob *>(g_database->GetDatum(c.job))))
            lines.push_back({row.text, row.templateName, row.met, row.marked});
        EXPECT_EQ(lines, c.lines);
    }
    delete board;
}

TEST_F(JobDetailsTest, ClothingPercentIsTruncated) {
    struct Case {
        float factor;
        int32_t percent;
    } cases[] = {{0.29f, 28}, {0.25f, 25}, {0.0f, 0}, {1.0f, 100}};
    for (const Case &c : cases)
        EXPECT_EQ(InterfaceCityhall::ClothingPercent(c.factor), c.percent) << c.factor;
}

TEST_F(JobDetailsTest, SelectingBuildsTheBoxAndAWageOfFifteenIsNoted) {
    auto *board = new InterfaceCityhall(KUIElement::s_root);
    Select(board, "JOB_PAGE");
    ASSERT_NE(board->detailsBox, nullptr);
    GuiInfoBoxJobs *first = board->detailsBox;
    EXPECT_TRUE(board->detailsShown);
    EXPECT_TRUE(board->container("info")->visible);
    EXPECT_FALSE(first->visible);
    EXPECT_EQ(first->getParent(), board->element("info", "infobox_container"));
    // The box stands on its holder's bottom, where the background grows up
    // from, and so inside the screen.
    EXPECT_EQ(first->getY() + first->getHeight(), 560.0f);
    EXPECT_GE(first->getY(), -130.0f);
    EXPECT_TRUE(ApplyShows(board, "APPLY"));
    EXPECT_TRUE(heard.empty()) << "a wage of 14 is not noted";

    // The same job again rebuilds nothing; another replaces the box.
    Select(board, "JOB_PAGE");
    EXPECT_EQ(board->detailsBox, first);
    Select(board, "JOB_CLERK");
    EXPECT_NE(board->detailsBox, first);
    EXPECT_TRUE(PendingGarbage::Marked().count(first));
    EXPECT_EQ(heard, (std::vector<std::string>{"EVENT_SAW_DETAILS_ON_JOB JOB_CLERK"}));
    // Both clothing lines: the factor truncated, "NONE" with its own text.
    std::vector<std::string> clothing;
    ASSERT_NE(board->detailsBox->clothingPanel, nullptr);
    for (KUIElement *line = board->detailsBox->clothingPanel->children.head; line; line = static_cast<KUIElement *>(line->next))
        if (auto *label = dynamic_cast<GuiCheckLabel *>(line)) clothing.push_back(shown(label->GetLabel()));
    EXPECT_EQ(clothing, (std::vector<std::string>{"Suit 28%", "none 28%"}));

    EventHandler::TriggerEvents(new EEventInt("EVENT_INFOBOX_ANIM_DONE", 1));
    EXPECT_TRUE(board->detailsBox->visible);
    delete board;
}

// The recommended clothes are ticked while the player wears a full set of
// them (the clothes every player starts in come from the clothing store), so
// the line does not ask for what already earns the bonus.
TEST_F(JobDetailsTest, RecommendedClothesAlreadyWornAreTicked) {
    const std::string garment = "\tx\t1\tPiece\t\t0\t1\t0\t0\t0\t0\t0\t";
    auto clothes = [&](const char *suffix, const std::string &building) {
        std::string rows;
        for (const char *type : {"mshirt", "mpants", "mshoes"}) {
            std::string row = std::string(type) + garment + building + "\n";
            row.replace(row.find("\tx\t"), 3, std::string("\t") + type + suffix + "\t");
            rows += row;
        }
        return rows;
    };
    World(kTable + "building\tbldg_clothes\t1\tClothing Store\t\t0\t0\t0\t0\t0\t0\t0\n" +
          FullJob("JOB_CLERK", "Clerk", 7, 0, 0, 0, "", "bldg_clothes|NONE", "0.25") + clothes("_SHOP", "bldg_clothes") +
          clothes("_BANK", "bldg_bank"));
    struct Case {
        const char *suffix;
        std::vector<bool> ticks;
    } cases[] = {{"_SHOP", {true, false}}, {"_BANK", {false, false}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.suffix);
        g_player->SetShirt(Item(std::string("mshirt") + c.suffix, RGB4()));
        g_player->SetPants(Item(std::string("mpants") + c.suffix, RGB4()));
        g_player->SetShoes(Item(std::string("mshoes") + c.suffix, RGB4()));
        auto *board = new InterfaceCityhall(KUIElement::s_root);
        Select(board, "JOB_CLERK");
        ASSERT_NE(board->detailsBox, nullptr);
        ASSERT_NE(board->detailsBox->clothingPanel, nullptr);
        std::vector<bool> ticks;
        for (KUIElement *line = board->detailsBox->clothingPanel->children.head; line;
             line = static_cast<KUIElement *>(line->next))
            if (auto *label = dynamic_cast<GuiCheckLabel *>(line)) {
                ticks.push_back(label->GetCheck()->visible);
                EXPECT_FALSE(label->GetCross()->visible) << "a recommendation is never crossed";
            }
        EXPECT_EQ(ticks, c.ticks);
        delete board;
    }
}

// The details of a job the player is an expert of give the wage he earns in
// it, the raise counted in (the whole of it, a level past expert too: the
// wage and the raise add up to the base wage); another job's its base wage
// and the raise to come.
TEST_F(JobDetailsTest, AnExpertsDetailsGiveTheWageWithTheRaiseEarned) {
    Progress mastered(1000);
    mastered.Add(1000);
    g_player->jobs["JOB_COOK"] = mastered;
    Progress pastExpert;
    pastExpert.thresholds = {1000, 2000, 3000};
    pastExpert.Add(2000);
    g_player->jobs["JOB_BOSS"] = pastExpert;
    auto *board = new InterfaceCityhall(KUIElement::s_root);
    struct Case {
        const char *job;
        const char *wage;
        const char *raise;
    } cases[] = {{"JOB_COOK", "33", "+3 earned"}, {"JOB_BOSS", "108", "+18 earned"}, {"JOB_CLERK", "15", "+2"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.job);
        Select(board, c.job);
        ASSERT_NE(board->detailsBox, nullptr);
        EXPECT_EQ(shown(board->detailsBox->GetNamedChild("TXT_WAGE")), c.wage);
        EXPECT_EQ(shown(board->detailsBox->GetNamedChild("TXT_EXPERTBONUS")), c.raise);
    }
    delete board;
}

TEST_F(JobDetailsTest, TheCurrentJobHidesApplyWhileQualifiedAndApplyingSaysSo) {
    struct Case {
        const char *name;
        float intelligence;
        bool applyHidden;
    } cases[] = {{"qualified", 20.0f, true}, {"traits fell", 5.0f, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        g_player->currentJob = g_database->GetDatum("JOB_BOSS");
        g_player->SetTrait("intelligence", c.intelligence);
        auto *board = new InterfaceCityhall(KUIElement::s_root);
        Select(board, "JOB_BOSS");
        auto *apply = dynamic_cast<GuiButton *>(board->element("info", "BTN_APPLY"));
        EXPECT_EQ(apply->visible, !c.applyHidden);
        if (!c.applyHidden) {
            EXPECT_TRUE(ApplyShows(board, "UNQUALIFIED"));
        }
        EventHandler::TriggerEvents(new EEvent("EVENT_CITYHALL_GRIDBOX_OK_BUTTON"));
        EXPECT_EQ(logged("EVENT_SET_ONLY"), (std::vector<std::string>{"EVENT_SET_ONLY_NOTIFICATION NOTIFY_ALREADY_HAS_JOB"}));
        EXPECT_EQ(g_player->GetJobID(), "JOB_BOSS");
        delete board;
    }
}

TEST_F(JobDetailsTest, ApplyingHiresWithNotificationAlertAndEffectsOnlyWhenOn) {
    for (bool effects : {false, true}) {
        SCOPED_TRACE(effects);
        log.clear();
        heard.clear();
        g_player->SetJob(g_database->GetDatum("JOB_NONE"));
        Settings settings(nullptr);
        settings.effects = effects;
        Settings::current = &settings;
        auto *board = new InterfaceCityhall(KUIElement::s_root);
        Select(board, "JOB_PAGE");
        EventHandler::TriggerEvents(new EEvent("EVENT_CITYHALL_GRIDBOX_OK_BUTTON"));
        EXPECT_EQ(g_player->GetJobID(), "JOB_PAGE");
        EXPECT_EQ(logged("EVENT_SET_ONLY"), (std::vector<std::string>{"EVENT_SET_ONLY_NOTIFICATION NOTIFY_JOB_ACCEPTED"}));
        EXPECT_EQ(heard, (std::vector<std::string>{"EVENT_PHONE_ADDED 201 [|Page|]"}));
        EXPECT_FALSE(board->element("info", "BTN_APPLY")->visible);
        EXPECT_TRUE(child(board, "JOB_PAGE", "icon_current")->visible);
        EXPECT_EQ(board->fanfare != nullptr, effects);
        Settings::current = savedSettings;
        delete board;
    }
}

TEST_F(JobDetailsTest, RefusalListsOnlyWhatIsMissing) {
    struct Case {
        const char *name;
        float practicality;
        std::string text;
    } cases[] = {
        {"at the minimum", 40.0f, "[need cook]"},
        {"below it", 39.5f, "[P 40/39][need cook]"},
    };
    EventHandler::appendMemberCallback("EVENT_POPUP", this, &JobDetailsTest::Popup);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        popups.clear();
        g_player->SetTrait("practicality", c.practicality);
        auto *board = new InterfaceCityhall(KUIElement::s_root);
        Select(board, "JOB_CLERK");
        EventHandler::TriggerEvents(new EEvent("EVENT_CITYHALL_GRIDBOX_OK_BUTTON"));
        EXPECT_EQ(popups, (std::vector<std::vector<std::string>>{{"JOB_APPLICATION_FAILURE",
                                                                  "JOB_APPLICATION_FAILURE_TITLE",
                                                                  "JOB_APPLICATION_FAILURE_BODY", c.text}}));
        EXPECT_NE(g_player->GetJobID(), "JOB_CLERK");
        delete board;
    }
}

// [SECTION] Unlock animation

class UnlockTest : public InterfaceCityhallTest {
protected:
    void SetUp() override {
        InterfaceCityhallTest::SetUp();
        writeImage("images/unlock.png", 4, 4);
        g_player->lockedItems[DATUM_TYPE_JOB] = {"JOB_CHEF", "JOB_BOSS"};
        g_player->SetTrait("intelligence", 60.0f);
        board = new InterfaceCityhall(KUIElement::s_root);
        board->unlockSprite->AddFrame("images/unlock.png", 3, false, 0);
        board->isHidden = false;
    }
    void TearDown() override {
        delete board;
        InterfaceCityhallTest::TearDown();
    }
    // One frame of the tree: the panel updates before its grid, which lays
    // itself out in its own update.
    void Frame() {
        board->update();
        if (board->jobGrid) board->jobGrid->update();
    }
    bool Playing() const { return board->unlockSprite && board->unlockSprite->IsPlaying(); }

    InterfaceCityhall *board = nullptr;
};

TEST_F(UnlockTest, TwoNewlyOpenJobsPlayOneAfterTheOther) {
    ASSERT_EQ(board->newlyUnlocked, (std::vector<std::string>{"JOB_CHEF", "JOB_BOSS"}));
    Frame();
    EXPECT_FALSE(Playing()) << "the first frame plays nothing";
    Frame();
    EXPECT_TRUE(Playing());
    EXPECT_EQ(board->unlockSprite->getParent(), board->jobGrid);
    EXPECT_EQ(board->newlyUnlocked, (std::vector<std::string>{"JOB_BOSS"}));
    EXPECT_TRUE(child(board, "JOB_CHEF", "icon_unlocked")->visible);
    EXPECT_FALSE(board->finalUnlockStarted);

    Frame();
    EXPECT_TRUE(board->newlyUnlocked.size() == 1) << "nothing starts while the sprite plays";
    board->unlockSprite->Stop();
    Frame();
    EXPECT_TRUE(Playing());
    EXPECT_TRUE(board->newlyUnlocked.empty());
    EXPECT_TRUE(board->finalUnlockStarted);
    EXPECT_TRUE(child(board, "JOB_BOSS", "icon_unlocked")->visible);

    GuiSprite *sprite = board->unlockSprite;
    Frame();
    EXPECT_EQ(board->unlockSprite, sprite) << "still short of its last frame";
    sprite->GotoLastFrame();
    Frame();
    EXPECT_EQ(board->unlockSprite, nullptr);
    EXPECT_TRUE(PendingGarbage::Marked().count(sprite));
}

TEST_F(UnlockTest, AJobTakenBeforeItsTurnKeepsTheCurrentMarkUncovered) {
    g_player->currentJob = g_database->GetDatum("JOB_CHEF");
    board->MarkCurrentJob("", "JOB_CHEF");
    Frame();
    Frame();
    ASSERT_EQ(board->newlyUnlocked, (std::vector<std::string>{"JOB_BOSS"}));
    EXPECT_FALSE(child(board, "JOB_CHEF", "icon_unlocked")->visible);
    EXPECT_TRUE(child(board, "JOB_CHEF", "icon_current")->visible);
}

TEST_F(UnlockTest, NothingAdvancesWhileHiddenSlidingOrUnderATutorialPopup) {
    Frame();
    board->isHidden = true;
    Frame();
    EXPECT_FALSE(Playing());
    board->isHidden = false;

    board->slideInFromRight();
    ASSERT_TRUE(board->isAnimating());
    Frame();
    EXPECT_FALSE(Playing());

    // The popup goes up before the slide ends, so the frame passes keep still.
    Owner()->tutorialPopupShown = true;
    board->owner = Owner();
    for (int frame = 0; frame < 20 && board->isAnimating(); ++frame)
        step(50.0);
    ASSERT_FALSE(board->isAnimating());
    Frame();
    EXPECT_FALSE(Playing());
    Owner()->tutorialPopupShown = false;
    Frame();
    EXPECT_TRUE(Playing());
    board->owner = nullptr;
}

TEST_F(UnlockTest, TheGridScrollsToTheRowLessOneLessHalfTheVisibleRows) {
    GuiItemButton *last = board->GetJobButton(board->rows.back().job->id);
    const int32_t row = board->jobGrid->IndexOfItem(last);
    for (int32_t visible : {4, 5}) {
        board->jobGrid->numVisibleRows = visible;
        EXPECT_EQ(board->UnlockScrollRow(last), row - 3) << visible;
    }
}

// [SECTION] Tutorial step

// A job the player does not qualify for answers too: its details say what
// it asks.
TEST_F(JobDetailsTest, TheTutorialStepLeavesOnlyTheJobsAndApplyActive) {
    g_player->SetTrait("intelligence", 0.0f);
    auto *board = new InterfaceCityhall(KUIElement::s_root);
    board->ActivateTutorialButtons();
    EXPECT_TRUE(board->GetJobButton("JOB_COOK")->IsActive());
    EXPECT_TRUE(board->GetJobButton("JOB_BOSS")->IsActive());
    EXPECT_FALSE(dynamic_cast<GuiButton *>(board->element("main", "BTN_SORTA"))->IsActive());
    EXPECT_TRUE(dynamic_cast<GuiButton *>(board->element("info", "BTN_APPLY"))->IsActive());
    GuiButton::SetAllActive(true);
    delete board;
}

} // namespace
