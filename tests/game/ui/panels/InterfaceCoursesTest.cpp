// The courses panel: which records each school lists, the three sort
// orders, the locked-course memory and its unlock animation, the details
// column and the learn action with its refusals and completion.
#include <gtest/gtest.h>

#include <tuple>

#include <memory>
#include <string>
#include <vector>

#include "game/ui/screens/View.h"
#include "game/sim/city/Tutorial.h"
#include "game/framework/Settings.h"
#include "game/ui/widgets/GuiCheckLabel.h"
#include "game/ui/widgets/GuiMeter.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/hud/GuiAnimatedInfoBackground.h"
#include "game/ui/hud/GuiFanfare.h"
#include "game/ui/panels/GuiInfoBoxCourses.h"
#include "game/ui/panels/InterfaceCourses.h"
#include "tests/game/sim/characters/CharacterTestSupport.h"
#include "tests/game/ui/panels/ShopFixture.h"

namespace {

const char *const kCoursesLayout =
    R"(<data><interfaces><interface name="courses"><container name="main">)"
    R"(<gridarea name="boxCou_gridarea"><inner_container numVisibleCols="1" numVisibleRows="4")"
    R"( columnWidth="100" rowHeight="50"/></gridarea>)"
    R"(<scrollbox name="COURSES_LIST"/><sprite name="SPR_UNLOCK_ANIM"/><tooltip name="TIP_ITEM"/>)"
    R"(<button name="BTN_SORTA"><sprite name="selected"/></button>)"
    R"(<button name="BTN_SORTB"><sprite name="selected"/></button>)"
    R"(<button name="BTN_SORTC"><sprite name="selected"/></button>)"
    R"(<template name="TEMPLATE_BTN_COURSE"><text name="TXT_NAME" stringID="VALUE"/>)"
    R"(<text name="TXT_COST" stringID="VALUE"/><sprite name="selected"/><sprite name="icon_unlocked"/>)"
    R"(<sprite name="frame"/><sprite name="frame_locked"/><meter name="MTR_PROGRESS"/>)"
    R"(<sprite name="MTR_PROGRESS_LOCKED"/></template>)"
    R"(</container><container name="info">)"
    R"(<element name="infobox_container" offsetY="130" width="400" height="560"/><animatedinfoboxbg name="infobox_bg"/>)"
    R"(<button name="BTN_LEARN"><text name="label" stringID="VALUE"/></button>)"
    R"(<text name="TXT_COMPLETE" stringID="VALUE"/>)"
    R"(<template name="INFOBOX" width="300"><text name="TXT_COURSE" stringID="VALUE"/>)"
    R"(<text name="TXT_COST" stringID="VALUE"/><text name="TXT_BOOST_LABEL" stringID="VALUE"/>)"
    R"(<text name="TXT_PREREQS_LABEL" stringID="VALUE"/>)"
    R"(<text name="TXT_LESSONS_REMAINING" stringID="VALUE"/></template>)"
    R"(<template name="TEMPLATE_INTELLIGENCE"><sprite name="check"/><sprite name="ex"/>)"
    R"(<text name="label" stringID="VALUE"/></template>)"
    R"(<template name="TEMPLATE_CHARISMA"><sprite name="check"/><sprite name="ex"/>)"
    R"(<text name="label" stringID="VALUE"/></template>)"
    R"(<template name="TEMPLATE_NONE"><sprite name="check"/><sprite name="ex"/>)"
    R"(<text name="label" stringID="VALUE"/></template>)"
    R"(<template name="TEMPLATE_DATUM"><sprite name="check"/><sprite name="ex"/>)"
    R"(<text name="label" stringID="VALUE"/></template>)"
    R"(</container></interface></interfaces></data>)";

// type, id, name, cost, intelligence, charisma, prerequisites, amount.
std::string Course(const std::string &type, const std::string &id, const std::string &name, int cost,
                   int intelligence, int charisma, const std::string &prereqs = "", int amount = 30) {
    return type + "\t" + id + "\t1\t" + name + "\t\t" + std::to_string(cost) + "\t0\t0\t" +
           std::to_string(intelligence) + "\t" + std::to_string(charisma) + "\t0\t0\t" + prereqs + "\t" +
           std::to_string(amount) + "\t0\n";
}

// Table order A, B, C, D, E, F. Etiquette needs Chemistry; Chemistry
// completes in one lesson at intelligence 10.
const std::string kCoursesTable =
    Course("college", "COL_A", "Arts and Science", -100, 0, 0) +
    Course("college", "COL_B", "Basic Business", -100, 0, 0) +
    Course("college", "COL_C", "Chemistry", -200, 5, 0, "", 10) +
    Course("college", "COL_D", "Debate", -50, 3, 4) +
    Course("college", "COL_E", "Etiquette", -300, 0, 2, "COL_C&NO_SUCH_COURSE") +
    Course("college", "COL_F", "Fine Arts", -100, 0, 0) + Course("univ", "UNI_LAW", "Law", -12500, 1500, 0) +
    Course("gym", "GYM_LIFT", "Lifting", -10, 0, 0) +
    // The college's courses are sold by the college, which may hold a sale.
    chartest::Record("category", "CAT_COLLEGE", {}, "college\tbldg_college");

class InterfaceCoursesTest : public shoptest::ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        const std::string text =
            R"(<strings><string name="VALUE">{0}</string><string name="COURSE_CHECKLABEL">{0}</string>)"
            R"(<string name="AMOUNT_INTELLIGENCE">+{0} int</string><string name="NONE">None</string>)"
            R"(<string name="COURSE_COST_CURRENCY">${0}</string><string name="COURSE_COMPLETE">Done</string>)"
            R"(<string name="COURSE_ENROLLED">Enrolled</string><string name="UNQUALIFIED">Locked</string>)"
            R"(<string name="ENROLL">Enroll</string><string name="LEARN">Learn</string>)"
            R"(<string name="COURSE_ROW_COST">{0}</string><string name="COURSE_ROW_COST_SALE">{0} (was {1})</string>)"
            R"(<string name="COURSE_COST_SALE">${0} on sale, was ${1}</string>)"
            R"(<string name="FORMATTING_DELIMINATOR">,</string></strings>)";
        ASSERT_TRUE(courseStrings.LoadFromMemory(text.data(), text.size(), false, "strings.xml"));
        FontSystem::Init(&courseStrings);
        GuiScrollbox::RegisterFactoryRow();
        GuiTip::RegisterFactoryRow();
        GuiAnimatedInfoBackground::RegisterFactoryRow();
        writeImage("images/unlock.png", 20, 20);
        merge(kCoursesLayout);
        World(kCoursesTable, 100.0f, 0.0f);
        g_player->SetTrait("intelligence", 10.0f);
        tutorial = std::make_unique<Tutorial>();
        g_tutorial = tutorial.get();
        settings.effects = false;
        savedSettings = Settings::current;
        Settings::current = &settings;
    }
    void TearDown() override {
        View::ClearViewStack();
        g_tutorial = nullptr;
        Settings::current = savedSettings;
        for (const char *tag : {"scrollbox", "tooltip", "animatedinfoboxbg"})
            GuiFactory::Register(tag, nullptr);
        ShopTest::TearDown();
    }

    static std::vector<std::string> rowOrder(InterfaceCourses *panel) {
        std::vector<std::string> ids;
        for (const InterfaceCourses::CourseRow &row : panel->rows)
            ids.push_back(row.record->id);
        return ids;
    }
    static std::vector<KUIElement *> gridOrder(InterfaceCourses *panel) {
        return panel->courseGrid->GetItems();
    }
    static bool childShown(InterfaceCourses *panel, const std::string &id, const char *name) {
        KUIElement *child = panel->GetCourseButton(id)->GetElement(name);
        return child && child->visible;
    }
    static bool drawnOpen(InterfaceCourses *panel, const std::string &id) {
        return childShown(panel, id, "frame") && !childShown(panel, id, "frame_locked");
    }
    static void collectLabels(KUIElement *element, std::vector<GuiCheckLabel *> &found) {
        for (KUIElement *child = element->children.head; child; child = static_cast<KUIElement *>(child->next)) {
            if (auto *label = dynamic_cast<GuiCheckLabel *>(child)) found.push_back(label);
            collectLabels(child, found);
        }
    }
    // The box's check labels in their drawing order: bonuses, then
    // requirements.
    static std::vector<GuiCheckLabel *> labels(InterfaceCourses *panel) {
        std::vector<GuiCheckLabel *> found;
        if (panel->infoBox) collectLabels(panel->infoBox, found);
        return found;
    }
    static void select(InterfaceCourses *panel, const std::string &id) {
        EventHandler::TriggerEvents(
            new EEventElementString("EVENT_COURSE_SELECTED", panel->GetCourseButton(id), id));
    }
    static void learn() { EventHandler::TriggerEvents(new EEvent("EVENT_COURSES_GRIDBOX_OK_BUTTON")); }
    static std::string learnLabel(InterfaceCourses *panel) {
        return shown(dynamic_cast<GuiButton *>(panel->element("BTN_LEARN"))->GetElement("label"));
    }
    void progress(const std::string &id, int32_t current, int32_t amount = 30) {
        Progress done(amount);
        done.current = current;
        g_player->courses[id] = done;
    }
    // A shown panel at rest whose unlock sprite plays three frames.
    static void readyForUnlocks(InterfaceCourses *panel) {
        panel->isHidden = false;
        panel->unlockSprite->Init(1, false);
        for (int i = 0; i < 3; ++i)
            panel->unlockSprite->AddFrame("images/unlock.png", 1, false, 0);
    }

    XMLData courseStrings;
    std::unique_ptr<Tutorial> tutorial;
    Settings settings{nullptr};
    Settings *savedSettings = nullptr;
};

TEST_F(InterfaceCoursesTest, EachSchoolListsItsCourseType) {
    struct Case {
        const char *building;
        int32_t type;
        std::vector<std::string> ids;
    } cases[] = {
        {"bldg_college", DATUM_TYPE_COLLEGE, {"COL_A", "COL_B", "COL_C", "COL_D", "COL_E", "COL_F"}},
        {"bldg_university", DATUM_TYPE_UNIV, {"UNI_LAW"}},
        {"bldg_gym", DATUM_TYPE_GYM, {"GYM_LIFT"}},
        {"bldg_anything", DATUM_TYPE_GYM, {"GYM_LIFT"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.building);
        auto *panel = new InterfaceCourses(KUIElement::s_root, c.building);
        EXPECT_STREQ(panel->getName(), "courses");
        EXPECT_EQ(panel->courseType, c.type);
        std::vector<std::string> listed;
        for (const auto &entry : panel->buttonsById)
            listed.push_back(entry.first);
        EXPECT_EQ(listed, c.ids);
        EXPECT_EQ(panel->courseGrid->GetItems().size(), c.ids.size());
        EXPECT_EQ(panel->metersById.size(), c.ids.size());
        EXPECT_FALSE(panel->container("info")->visible);
        EXPECT_FALSE(panel->unlockSprite->visible);
        delete panel;
    }
}

TEST_F(InterfaceCoursesTest, CardsShowPriceStatusAndLook) {
    progress("COL_B", 15);
    progress("COL_C", 10, 10);
    auto *panel = new InterfaceCourses(KUIElement::s_root, "bldg_college");
    GuiItemButton *fresh = panel->GetCourseButton("COL_A");
    EXPECT_EQ(shown(fresh->GetElement("TXT_NAME")), "Arts and Science");
    EXPECT_EQ(shown(fresh->GetElement("TXT_COST")), "100");
    EXPECT_EQ(shown(panel->GetCourseButton("COL_B")->GetElement("TXT_COST")), "Enrolled");
    EXPECT_EQ(shown(panel->GetCourseButton("COL_C")->GetElement("TXT_COST")), "Done");
    EXPECT_EQ(panel->GetCourseButton("COL_C")->GetItemRecord().id, "COL_C");
    EXPECT_FLOAT_EQ(panel->metersById["COL_B"]->GetValue(true), 0.5f);
    // Etiquette needs a course that names no record: locked, remembered.
    EXPECT_TRUE(drawnOpen(panel, "COL_A"));
    EXPECT_FALSE(drawnOpen(panel, "COL_E"));
    EXPECT_FALSE(childShown(panel, "COL_A", "icon_unlocked"));
    EXPECT_FALSE(panel->GetCourseButton("COL_A")->GetElement("MTR_PROGRESS")->interactive);
    EXPECT_EQ(g_player->lockedItems[DATUM_TYPE_COLLEGE], std::vector<std::string>{"COL_E"});
    EXPECT_TRUE(panel->courseInProgress);
    delete panel;
}

// During the school's sale the row and the info box name the old price
// beside the sale price; another school's sale changes nothing.
TEST_F(InterfaceCoursesTest, ASaleShowsTheOldPriceBesideTheNew) {
    for (const auto &[building, row, box] :
         {std::tuple{"bldg_college", "90 (was 100)", "$90 on sale, was $100"},
          std::tuple{"bldg_gym", "100", "$100"}}) {
        SCOPED_TRACE(building);
        startSale(building, 10.0f);
        auto *panel = new InterfaceCourses(KUIElement::s_root, "bldg_college");
        EXPECT_EQ(shown(panel->GetCourseButton("COL_A")->GetElement("TXT_COST")), row);
        select(panel, "COL_A");
        ASSERT_NE(panel->infoBox, nullptr);
        EXPECT_EQ(shown(panel->infoBox->GetNamedChild("TXT_COST")), box);
        delete panel;
    }
}

TEST_F(InterfaceCoursesTest, SortOrdersAndTheirButtons) {
    progress("COL_B", 15); // started
    progress("COL_D", 30); // completed
    auto *panel = new InterfaceCourses(KUIElement::s_root, "bldg_college");
    const std::vector<std::string> orderA = {"COL_B", "COL_A", "COL_F", "COL_C", "COL_D", "COL_E"};
    EXPECT_EQ(panel->sortMode, InterfaceCourses::kSortStatus);
    EXPECT_EQ(rowOrder(panel), orderA);

    struct Case {
        const char *event;
        int32_t mode;
        const char *button;
        std::vector<std::string> order;
    } cases[] = {
        // Cheapest first (costs are negative changes), equal costs by name.
        {"EVENT_SORTB", InterfaceCourses::kSortCost, "BTN_SORTB", {"COL_D", "COL_A", "COL_B", "COL_F", "COL_C", "COL_E"}},
        // No trait bonus first, by subject: Arts, then "Arts and Science" as
        // Science, then Business; then Debate (intelligence and charisma)
        // and Chemistry as intelligence, Etiquette as charisma.
        {"EVENT_SORTC", InterfaceCourses::kSortSubject, "BTN_SORTC", {"COL_F", "COL_A", "COL_B", "COL_D", "COL_C", "COL_E"}},
        {"EVENT_SORTA", InterfaceCourses::kSortStatus, "BTN_SORTA", orderA},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.event);
        EventHandler::TriggerEvents(new EEvent(c.event));
        EXPECT_EQ(panel->sortMode, c.mode);
        EXPECT_EQ(rowOrder(panel), c.order);
        EXPECT_EQ(gridOrder(panel).front(), panel->GetCourseButton(c.order.front()));
        EXPECT_EQ(gridOrder(panel).back(), panel->GetCourseButton(c.order.back()));
        for (const char *name : {"BTN_SORTA", "BTN_SORTB", "BTN_SORTC"}) {
            auto *button = dynamic_cast<GuiButton *>(panel->element("main", name));
            EXPECT_EQ(button->GetElement("selected")->visible, std::string(name) == c.button) << name;
        }
    }

    // The order in force does not sort again.
    EventHandler::TriggerEvents(new EEvent("EVENT_SORTB"));
    std::reverse(panel->rows.begin(), panel->rows.end());
    const std::vector<std::string> reversed = rowOrder(panel);
    EventHandler::TriggerEvents(new EEvent("EVENT_SORTB"));
    EXPECT_EQ(rowOrder(panel), reversed);
    EXPECT_TRUE(dynamic_cast<GuiButton *>(panel->element("main", "BTN_SORTB"))->GetElement("selected")->visible);
    delete panel;
}

TEST_F(InterfaceCoursesTest, SubjectKeyReadsTheName) {
    struct Case {
        const char *name;
        int32_t key;
    } cases[] = {{"Arts and Science", 20100}, {"Fine Arts", 10100}, {"Business Arts", 10100},
                 {"Small Business", 30100},   {"Cooking", 40100},   {"science", 40100}};
    for (const Case &c : cases) {
        Datum record(DATUM_TYPE_COLLEGE);
        record.name = c.name;
        record.money = -100;
        EXPECT_EQ(InterfaceCourses::SubjectKey(&record), c.key) << c.name;
    }
}

TEST_F(InterfaceCoursesTest, RememberedLockedCourseIsDrawnLockedThenAnimatesOpen) {
    // Chemistry qualifies without having been locked: open at once.
    g_player->lockedItems[DATUM_TYPE_COLLEGE] = {"COL_F"};
    auto *panel = new InterfaceCourses(KUIElement::s_root, "bldg_college");
    EXPECT_EQ(panel->newlyUnlocked, std::vector<std::string>{"COL_F"});
    EXPECT_FALSE(drawnOpen(panel, "COL_F"));
    EXPECT_TRUE(drawnOpen(panel, "COL_C"));
    EXPECT_EQ(g_player->lockedItems[DATUM_TYPE_COLLEGE], std::vector<std::string>{"COL_E"});
    readyForUnlocks(panel);

    // The first frame only marks itself done.
    panel->Update();
    EXPECT_FALSE(panel->unlockSprite->visible);
    // It starts once the grid has laid out its cards.
    for (int frame = 0; frame < 3 && !panel->newlyUnlocked.empty(); ++frame)
        step(16.0);
    EXPECT_TRUE(panel->newlyUnlocked.empty());
    EXPECT_TRUE(drawnOpen(panel, "COL_F"));
    EXPECT_TRUE(childShown(panel, "COL_F", "icon_unlocked"));
    EXPECT_TRUE(panel->unlockSprite->visible);
    EXPECT_EQ(panel->unlockSprite->getParent(), panel->courseGrid);
    for (int frame = 0; frame < 20; ++frame)
        step(16.0);
    EXPECT_FALSE(panel->unlockSprite->visible);
    EXPECT_FALSE(panel->finalUnlockPlaying);
    delete panel;
}

TEST_F(InterfaceCoursesTest, ThreeUnlocksPlayOneAfterAnotherAndOnlyTheLastHides) {
    g_player->lockedItems[DATUM_TYPE_COLLEGE] = {"COL_F", "COL_B", "COL_A", "COL_E"};
    auto *panel = new InterfaceCourses(KUIElement::s_root, "bldg_college");
    // The table's order, not the sorted one nor the stored one.
    EXPECT_EQ(panel->newlyUnlocked, (std::vector<std::string>{"COL_A", "COL_B", "COL_F"}));
    readyForUnlocks(panel);
    panel->Update();

    std::vector<std::string> started;
    size_t waiting = panel->newlyUnlocked.size();
    int hiddenWhileWaiting = 0;
    for (int frame = 0; frame < 60; ++frame) {
        const std::vector<std::string> before = panel->newlyUnlocked;
        step(16.0);
        if (panel->newlyUnlocked.size() < waiting) {
            started.push_back(before.front());
            waiting = panel->newlyUnlocked.size();
            EXPECT_TRUE(drawnOpen(panel, before.front()));
        }
        if (!started.empty() && !panel->unlockSprite->visible && !panel->newlyUnlocked.empty())
            ++hiddenWhileWaiting;
    }
    EXPECT_EQ(started, (std::vector<std::string>{"COL_A", "COL_B", "COL_F"}));
    EXPECT_EQ(hiddenWhileWaiting, 0);
    EXPECT_FALSE(panel->unlockSprite->visible);
    delete panel;
}

TEST_F(InterfaceCoursesTest, NoUnlockStartsWhileSlidOutOrMoving) {
    g_player->lockedItems[DATUM_TYPE_COLLEGE] = {"COL_F"};
    auto *panel = new InterfaceCourses(KUIElement::s_root, "bldg_college");
    readyForUnlocks(panel);
    panel->isHidden = true;
    for (int frame = 0; frame < 3; ++frame)
        step(16.0);
    EXPECT_EQ(panel->newlyUnlocked.size(), 1u);
    // Sliding in moves the containers: nothing starts before they rest.
    panel->slideInFromRight();
    step(16.0);
    EXPECT_EQ(panel->newlyUnlocked.size(), 1u);
    for (int frame = 0; frame < 60 && !panel->newlyUnlocked.empty(); ++frame)
        step(16.0);
    EXPECT_TRUE(panel->newlyUnlocked.empty());
    EXPECT_FALSE(panel->isAnimating());
    delete panel;
}

TEST_F(InterfaceCoursesTest, ACourseInProgressAsksForTheReminderEveryFrame) {
    struct Case {
        int32_t current;
        size_t requests;
    } cases[] = {{15, 2}, {0, 0}, {30, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.current);
        View::ClearViewStack();
        g_player->courses.clear();
        if (c.current > 0) progress("COL_A", c.current);
        auto *panel = new InterfaceCourses(KUIElement::s_root, "bldg_college");
        panel->Update();
        panel->Update();
        size_t requests = 0;
        for (const std::string &tip : View::GetPendingTutorials())
            requests += tip == "COURSE_REMINDER";
        EXPECT_EQ(requests, c.requests);
        delete panel;
    }
}

TEST_F(InterfaceCoursesTest, SelectingBuildsTheBoxOnceAndShowsTheColumn) {
    auto *panel = new InterfaceCourses(KUIElement::s_root, "bldg_college");
    select(panel, "COL_D");
    ASSERT_NE(panel->infoBox, nullptr);
    GuiInfoBoxCourses *box = panel->infoBox;
    EXPECT_TRUE(panel->infoShown);
    EXPECT_TRUE(panel->container("info")->visible);
    EXPECT_EQ(box->getParent(), panel->infoBoxContainer);
    // The box stands on its holder's bottom, where the background grows up
    // from, and so inside the screen.
    EXPECT_EQ(box->getY() + box->getHeight(), 560.0f);
    EXPECT_GE(box->getY(), -130.0f);
    EXPECT_FALSE(box->visible);
    EXPECT_TRUE(childShown(panel, "COL_D", "selected"));
    EXPECT_EQ(shown(box->GetNamedChild("TXT_COURSE")), "Debate");
    EXPECT_EQ(shown(box->GetNamedChild("TXT_COST")), "$50");
    EXPECT_EQ(shown(box->GetNamedChild("TXT_LESSONS_REMAINING")), "3");
    EXPECT_EQ(learnLabel(panel), "Enroll");

    // The same card again only re-highlights.
    select(panel, "COL_D");
    EXPECT_EQ(panel->infoBox, box);
    EXPECT_TRUE(PendingGarbage::Marked().empty());
    // Another card hands the old box to the garbage.
    select(panel, "COL_A");
    EXPECT_NE(panel->infoBox, box);
    ASSERT_EQ(PendingGarbage::Marked().count(box), 1u);
    EXPECT_EQ(PendingGarbage::Marked().at(box).descriptor, InterfaceCourses::kOldInfoBoxTag);
    EXPECT_FALSE(childShown(panel, "COL_D", "selected"));

    // The background's unrolling shows the box.
    EventHandler::TriggerEvents(new EEventInt("EVENT_INFOBOX_ANIM_DONE", 1));
    EXPECT_TRUE(panel->infoBox->visible);
    delete panel;
}

TEST_F(InterfaceCoursesTest, DetailLinesForBonusesAndPrerequisites) {
    struct Case {
        const char *building;
        const char *course;
        std::vector<std::string> texts;
        // Per label: check shown, ex shown.
        std::vector<std::pair<bool, bool>> marks;
        std::string cost;
        std::string button;
    } cases[] = {
        // No bonus, no prerequisite: one "None" line in each list, neither
        // ticked nor crossed (nothing is asked).
        {"bldg_college", "COL_A", {"None", "None"}, {{false, false}, {false, false}}, "$100", "Enroll"},
        // A charisma bonus (its string missing here) shows; the unmet
        // prerequisite is crossed, the one naming no record skipped.
        {"bldg_college", "COL_E", {"AMOUNT_CHARISMA", "Chemistry"}, {{false, false}, {false, true}}, "$300", "Locked"},
        // The price grouped, the bonus not.
        {"bldg_university", "UNI_LAW", {"+1500 int", "None"}, {{false, false}, {false, false}}, "$12,500", "Enroll"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.course);
        auto *panel = new InterfaceCourses(KUIElement::s_root, c.building);
        select(panel, c.course);
        const std::vector<GuiCheckLabel *> lines = labels(panel);
        ASSERT_EQ(lines.size(), c.texts.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(i);
            if (lines[i]->GetLabel()) { EXPECT_EQ(lines[i]->GetLabel()->getText(), c.texts[i]); }
            if (lines[i]->GetCheck()) { EXPECT_EQ(lines[i]->GetCheck()->visible, c.marks[i].first); }
            if (lines[i]->GetCross()) { EXPECT_EQ(lines[i]->GetCross()->visible, c.marks[i].second); }
        }
        EXPECT_EQ(shown(panel->infoBox->GetNamedChild("TXT_COST")), c.cost);
        EXPECT_EQ(learnLabel(panel), c.button);
        delete panel;
    }
}

TEST_F(InterfaceCoursesTest, MetPrerequisiteIsTicked) {
    progress("COL_C", 10, 10);
    auto *panel = new InterfaceCourses(KUIElement::s_root, "bldg_college");
    select(panel, "COL_E");
    const std::vector<GuiCheckLabel *> lines = labels(panel);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[1]->IsChecked());
    EXPECT_TRUE(lines[1]->GetCheck()->visible);
    EXPECT_FALSE(lines[1]->GetCross()->visible);
    // The prerequisite naming no record is never met.
    EXPECT_EQ(learnLabel(panel), "Locked");
    delete panel;
}

TEST_F(InterfaceCoursesTest, FirstLessonIsPaidFromCashOrRefused) {
    struct Case {
        const char *name;
        float onHand;
        float inBank;
        std::vector<std::string> popups;
        float onHandAfter;
        bool started;
    } cases[] = {
        {"exactly the price", 100.0f, 0.0f, {}, 0.0f, true},
        {"one short, bank covers", 99.0f, 1.0f, {"EVENT_POPUP COST_TOO_HIGH_BUT_IN_BANK_BODY"}, 99.0f, false},
        {"one short, bank too", 99.0f, 0.0f, {"EVENT_POPUP COST_TOO_HIGH_BODY"}, 99.0f, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        g_player->courses.clear();
        g_player->SetMoney("onhand", c.onHand);
        g_player->SetMoney("inbank", c.inBank);
        auto *panel = new InterfaceCourses(KUIElement::s_root, "bldg_college");
        select(panel, "COL_A");
        learn();
        EXPECT_EQ(logged("EVENT_POPUP"), c.popups);
        EXPECT_FLOAT_EQ(g_player->GetMoney("onhand"), c.onHand - (c.started ? 100.0f : 0.0f));
        EXPECT_FLOAT_EQ(g_player->GetMoney("onhand"), c.onHandAfter);
        EXPECT_EQ(g_player->HasStartedCourse("COL_A"), c.started);
        if (c.started) {
            EXPECT_EQ(shown(panel->GetCourseButton("COL_A")->GetElement("TXT_COST")), "Enrolled");
            EXPECT_EQ(shown(panel->infoBox->GetNamedChild("TXT_COST")), "Enrolled") << "not the price paid";
            EXPECT_FLOAT_EQ(panel->metersById["COL_A"]->GetValue(true), g_player->GetCourseProgress("COL_A"));
            EXPECT_EQ(shown(panel->infoBox->GetNamedChild("TXT_LESSONS_REMAINING")), "2");
            EXPECT_EQ(learnLabel(panel), "Learn");
            // The second lesson is free.
            g_player->SetMoney("onhand", 50.0f);
            learn();
            EXPECT_FLOAT_EQ(g_player->GetMoney("onhand"), 50.0f);
            EXPECT_EQ(shown(panel->infoBox->GetNamedChild("TXT_LESSONS_REMAINING")), "1");
        }
        delete panel;
    }
}

TEST_F(InterfaceCoursesTest, RefusalsComeInOrder) {
    struct Case {
        const char *name;
        const char *course;
        float energy;
        const char *expected;
    } cases[] = {
        {"out of energy before all", "COL_E", 0.0f, "EVENT_SET_ONLY_NOTIFICATION"},
        {"unqualified", "COL_E", 500.0f, "EVENT_POPUP COURSE_APPLICATION_FAILURE_BODY"},
        {"completed", "COL_D", 500.0f, "EVENT_SET_ONLY_NOTIFICATION"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        g_player->courses.clear();
        progress("COL_D", 30);
        g_player->SetTrait("energy", c.energy);
        auto *panel = new InterfaceCourses(KUIElement::s_root, "bldg_college");
        select(panel, c.course);
        learn();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back().rfind(c.expected, 0), 0u) << log.back();
        EXPECT_FLOAT_EQ(g_player->GetMoney("onhand"), 100.0f);
        EXPECT_FALSE(g_player->HasStartedCourse("COL_E"));
        delete panel;
    }
}

TEST_F(InterfaceCoursesTest, CompletionWithEffectsOffRefreshesAndQueuesUnlocks) {
    g_player->SetMoney("onhand", 1000.0f);
    auto *panel = new InterfaceCourses(KUIElement::s_root, "bldg_college");
    EXPECT_FALSE(drawnOpen(panel, "COL_E"));
    select(panel, "COL_C");
    learn();
    EXPECT_TRUE(g_player->HasCompletedCourse("COL_C"));
    EXPECT_EQ(panel->fanfare, nullptr);
    EXPECT_EQ(shown(panel->GetCourseButton("COL_C")->GetElement("TXT_COST")), "Done");
    EXPECT_EQ(shown(panel->infoBox->GetNamedChild("TXT_COST")), "Done");
    // Etiquette still names a course without a record: it stays locked.
    EXPECT_TRUE(panel->newlyUnlocked.empty());
    EXPECT_TRUE(panel->element("TXT_COMPLETE")->visible);
    EXPECT_FALSE(panel->element("BTN_LEARN")->visible);
    delete panel;

    // A table where the completion opens the next course.
    World(Course("college", "COL_C", "Chemistry", -200, 5, 0, "", 10) +
              Course("college", "COL_E", "Etiquette", -300, 0, 2, "COL_C"),
          1000.0f, 0.0f);
    g_player->SetTrait("intelligence", 10.0f);
    panel = new InterfaceCourses(KUIElement::s_root, "bldg_college");
    select(panel, "COL_C");
    learn();
    EXPECT_EQ(panel->newlyUnlocked, std::vector<std::string>{"COL_E"});
    EXPECT_TRUE(g_player->lockedItems[DATUM_TYPE_COLLEGE].empty());
    EXPECT_FALSE(drawnOpen(panel, "COL_E"));
    delete panel;
}

TEST_F(InterfaceCoursesTest, CompletionWithEffectsOnCelebrates) {
    settings.effects = true;
    g_player->SetMoney("onhand", 1000.0f);
    auto *panel = new InterfaceCourses(KUIElement::s_root, "bldg_college");
    select(panel, "COL_C");
    learn();
    ASSERT_NE(panel->fanfare, nullptr);
    EXPECT_EQ(panel->fanfare->getParent(), panel);
    delete panel;
}

TEST_F(InterfaceCoursesTest, SlidingOutHidesTheColumnAndBackShowsIt) {
    auto *panel = new InterfaceCourses(KUIElement::s_root, "bldg_college");
    // Sliding in with nothing selected keeps the column closed.
    panel->slideInFromRight();
    EXPECT_FALSE(panel->container("info")->visible);
    select(panel, "COL_A");
    panel->slideOut();
    KUIElement *info = panel->container("info");
    EXPECT_FALSE(info->visible);
    EXPECT_FALSE(panel->infoShown);
    EXPECT_EQ(info->getX(), 2000.0f);
    EXPECT_EQ(info->getY(), 0.0f);
    panel->slideInFromLeft();
    EXPECT_TRUE(info->visible);
    EXPECT_FALSE(panel->infoShown);
    delete panel;
}

} // namespace
