// The tutorial's arrows over the shipped content, in both layouts: every
// circle the code shows has its row, its picture loads, and the arrow's tip
// lands on (or right next to) the element its step points at, read from
// the map, the sidebar, the menu bar, the panels and the tab row as the
// game builds them. The tips' texts are strings of the shipped table.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "game/sim/city/Tutorial.h"
#include "game/framework/Database.h"
#include "game/framework/GameData.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/BasicAnimation.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/GuiScrollbox.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/hud/GuiAnimatedInfoBackground.h"
#include "game/ui/hud/GuiAvatar.h"
#include "game/ui/hud/GuiChallengePie.h"
#include "game/ui/hud/GuiAlertBar.h"
#include "game/ui/hud/GuiBuilding.h"
#include "game/ui/hud/GuiMenuBar.h"
#include "game/ui/hud/GuiSidebar.h"
#include "game/ui/panels/Interface.h"
#include "tests/game/ui/screens/city/ContentFixture.h"

namespace {

using contenttest::Staged;

struct Rect {
    float left, top, right, bottom;
};

std::ostream &operator<<(std::ostream &out, const Rect &r) {
    return out << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
}

Rect WindowRect(KUIElement *element) {
    float x1, y1, x2, y2;
    element->localToWindow(0.0f, 0.0f, &x1, &y1);
    element->localToWindow(element->getWidth(), element->getHeight(), &x2, &y2);
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

Rect Union(const Rect &a, const Rect &b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// How far a tip may stop short of its element's box.
constexpr float kNear = 12.0f;

bool Near(float x, float y, const Rect &r) {
    return x >= r.left - kNear && x <= r.right + kNear && y >= r.top - kNear && y <= r.bottom + kNear;
}

// The steps' arrows: the circle, the shift its caller adds, and the
// element it points at.
struct Arrow {
    const char *circle;
    int32_t dx, dy;
    const char *target;
};

class TutorialCirclesContentTest : public contenttest::StagedContentTest {
protected:
    void SetUp() override {
        contenttest::StagedContentTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(MergeStaged({"views", "templates", "interfaces"}));
        for (auto row :
             {GuiBuilding::RegisterFactoryRow, GuiSidebar::RegisterFactoryRow, GuiMenuBar::RegisterFactoryRow,
              GuiTip::RegisterFactoryRow, GuiAvatar::RegisterFactoryRow, GuiGridArea::RegisterFactoryRow,
              GuiScrollbox::RegisterFactoryRow, GuiChallengePie::RegisterFactoryRow,
              GuiAnimatedInfoBackground::RegisterFactoryRow})
            row();
        KMiscTools::setDataPath(ORVANTA_STAGED_DATA);
        g_database = new Database();
        g_database->Load();
        g_player = new Player();
        g_tutorial = new Tutorial();
        // Tips would put arrows of their own.
        g_tutorial->enabled = false;
        map = new ViewMap();
        g_viewMap = map;
        View::PushView(map, false);
        ASSERT_NE(g_sidebar, nullptr);
        ASSERT_NE(g_menuBar, nullptr);
    }
    void TearDown() override {
        View::ClearViewStack();
        PendingGarbage::Flush();
        delete g_tutorial;
        g_tutorial = nullptr;
        contenttest::StagedContentTest::TearDown();
    }

    // Where the arrow of the circle, shifted, points: the picture's arrow
    // points right, so its tip is the middle of its right edge, turned and
    // scaled with the sprite. False without a picture.
    bool ArrowTip(const char *circleId, int32_t dx, int32_t dy, float &tipX, float &tipY) {
        const TutorialCircle circle = g_tutorial->getCircle(circleId);
        // The arrow shows only while the tutorial is on.
        g_tutorial->enabled = true;
        map->ShowTutorialArrow(circleId, dx, dy);
        g_tutorial->enabled = false;
        GuiSprite *sprite = map->tutorialArrow;
        if (!sprite || sprite->getWidth() <= 0.0f) return false;
        BasicAnimation::StopAnimationsOfElement(sprite);
        sprite->setScale(circle.scale);
        sprite->localToWindow(sprite->getWidth(), sprite->getHeight() * 0.5f, &tipX, &tipY);
        map->HideTutorialArrow();
        return true;
    }

    Rect Building(const char *id) {
        GuiBuilding *building = map->GetBuilding(id);
        if (!building) return {};
        KUIElement *picture = building->GetElement("BUILDING");
        return WindowRect(picture ? picture : building);
    }
    static Rect Found(const std::map<std::string, KUIElement *> &elements, const char *name) {
        auto found = elements.find(name);
        return found == elements.end() ? Rect{} : WindowRect(found->second);
    }
    // A widget's box where its panel shows it: its place in its container
    // (the panels come in from off the screen). A grid area is as large as
    // its visible rows and columns, the pie as its back picture, a list as
    // its mask.
    static Rect InPlace(KUIElement *element, KUIElement *root) {
        float x = 0.0f, y = 0.0f;
        for (KUIElement *at = element; at && at != root; at = at->getParent()) {
            x += at->getX();
            y += at->getY();
        }
        float width = element->getWidth(), height = element->getHeight();
        if (element->hasClassTag("GuiGridArea")) {
            auto *grid = static_cast<GuiGridArea *>(element);
            width = static_cast<float>(grid->numVisibleCols * grid->columnWidth);
            height = static_cast<float>(grid->numVisibleRows * grid->rowHeight);
        } else if (element->hasClassTag("GuiChallengePie")) {
            if (KUIElement *back = static_cast<GuiChallengePie *>(element)->GetElement("SPR_PIE_BACK")) {
                width = back->getWidth();
                height = back->getHeight();
            }
        } else if (element->hasClassTag("GuiScrollbox")) {
            GuiSprite mask(KUIElement::s_root, 0, false);
            mask.AddFrame("images/interfaces/panels/listMask.png", 1, false, 0);
            width = mask.getWidth();
            height = mask.getHeight();
        }
        return {x, y, x + width, y + height};
    }
    Rect Panel(const char *interfaceName, const char *containerName, const std::vector<const char *> &names) {
        auto *panel = new Interface(KUIElement::s_root, "", interfaceName);
        Rect all{1e9f, 1e9f, -1e9f, -1e9f};
        KUIElement *root = panel->container(containerName);
        for (const char *name : names)
            if (KUIElement *element = panel->element(containerName, name))
                all = Union(all, InPlace(element, root));
        delete panel;
        return all;
    }
    // The tab row of a building screen: the tabs stand "spacing" apart from
    // the row's place, each as large as its picture.
    Rect Tab(int32_t index) {
        XMLData *views = data.GetChild("views");
        XMLData *building = views ? views->GetChildWithProperty("view", "name", "BUILDING") : nullptr;
        XMLData *tabs = building ? building->GetChild("tabs") : nullptr;
        if (!tabs) return {};
        GuiSprite face(KUIElement::s_root, 0, false);
        face.AddFrame("images/building/tab.png", 1, false, 0);
        const float left = std::stof(tabs->GetProperty("offsetX")) +
                           static_cast<float>(index) * std::stof(tabs->GetProperty("spacing"));
        const float top = std::stof(tabs->GetProperty("offsetY"));
        return {left, top, left + face.getWidth(), top + face.getHeight()};
    }

    Rect Target(const std::string &name) {
        const std::map<std::string, std::function<Rect()>> targets = {
            {"selfhelp", [&] { return Building("bldg_selfhelp"); }},
            {"cityhall", [&] { return Building("bldg_cityhall"); }},
            {"mall", [&] { return Building("bldg_mall"); }},
            {"cars", [&] { return Building("bldg_cars"); }},
            {"diner", [&] { return Building("bldg_diner"); }},
            {"college", [&] { return Building("bldg_college"); }},
            {"home", [&] { return Building("bldg_apartment"); }},
            {"hunger", [&] { return Found(g_sidebar->elements, "BTN_HUNGER"); }},
            {"rent", [&] { return Found(g_sidebar->elements, "BTN_RENT"); }},
            {"energy", [&] { return Found(g_sidebar->elements, "METER_TIME"); }},
            // The happy meter with its face above it, which the ring goes
            // round clear of the meter's labels.
            {"happy",
             [&] {
                 return Union(Found(g_sidebar->elements, "METER_HAPPY"), Found(g_sidebar->elements, "happyFace"));
             }},
            {"icp",
             [&] {
                 return Union(Found(g_sidebar->elements, "BTN_ICP_I"),
                              Found(g_sidebar->elements, "BTN_ICP_P"));
             }},
            {"friends", [&] { return WindowRect(g_menuBar->GetFriendsButton()); }},
            {"trophies", [&] { return WindowRect(g_menuBar->GetTrophiesButton()); }},
            {"politics", [&] { return WindowRect(g_menuBar->GetPoliticsButton()); }},
            {"progress", [&] { return WindowRect(g_menuBar->GetProgressButton()); }},
            // The first alert's icon: its slot, as large as an alert picture.
            {"alert",
             [&] {
                 GuiSprite icon(KUIElement::s_root, 0, false);
                 icon.AddFrame("images/alerts/alertBuilding0.png", 1, false, 0);
                 return Rect{GuiAlertBar::kIconX, GuiAlertBar::kFirstIconY,
                             GuiAlertBar::kIconX + icon.getWidth(),
                             GuiAlertBar::kFirstIconY + icon.getHeight()};
             }},
            {"jobs", [&] { return Panel("cityhall", "main", {"BOXCITY"}); }},
            {"menu", [&] { return Panel("food", "main", {"boxfood_gridarea"}); }},
            {"apply", [&] { return Panel("cityhall", "info", {"BTN_APPLY"}); }},
            {"eat", [&] { return Panel("food", "food_info", {"BTN_EAT"}); }},
            {"work", [&] { return Panel("work", "main", {"BTN_WORK"}); }},
            {"stores",
             [&] {
                 return Panel(
                     "mall", "MAIN",
                     {"BTN_STORE0", "BTN_STORE1", "BTN_STORE2", "BTN_STORE3", "BTN_STORE4", "BTN_STORE5"});
             }},
            {"pie", [&] { return Panel("self_help", "main", {"challenge_progress_pie"}); }},
            {"accept", [&] { return Panel("self_help", "main", {"BTN_ACCEPT_CHALLENGE"}); }},
            // The main tab comes first, then the work tab; the mall's own
            // tab stands between them.
            {"mainTab", [&] { return Tab(0); }},
            {"workTab", [&] { return Tab(1); }},
            {"mallWorkTab", [&] { return Tab(2); }},
        };
        auto found = targets.find(name);
        return found == targets.end() ? Rect{} : found->second();
    }
};

// The shifts are the callers' own.
const Arrow kArrows[] = {
    {"SELF_HELP", 0, 0, "selfhelp"},
    {"CITY_HALL", 0, 0, "cityhall"},
    {"MALL", 0, 0, "mall"},
    {"CAR_DEALERSHIP", 0, 0, "cars"},
    {"DINER", 0, 0, "diner"},
    {"COLLEGE", 0, 0, "college"},
    {"HOME_ICON", 0, 0, "home"},
    {"FOOD_ICON", 0, 0, "hunger"},
    {"SIDEBAR_HOUSE_ICON", 0, 0, "rent"},
    {"ENERGY_METER", 0, 0, "energy"},
    {"TIME_UNITS", 0, 0, "energy"},
    {"HAPPY_METER", 0, 0, "happy"},
    {"ICP", 0, 0, "icp"},
    {"PHONE_BUTTON", 0, 0, "friends"},
    {"PHONE_BUTTON", -80, 0, "trophies"},
    {"PHONE_BUTTON", 80, 0, "politics"},
    {"NEXT_TASK", 0, 0, "progress"},
    {"ALERT_ICON", 0, 0, "alert"},
    {"AVAILABLE_JOBS", 0, 0, "jobs"},
    {"AVAILABLE_JOBS", -107, 17, "menu"},
    {"APPLY_FOR_JOB", 0, 0, "apply"},
    {"EAT_BUTTON", 0, 0, "eat"},
    {"WORK_BUTTON", 0, 0, "work"},
    {"MALL_BUTTON", 0, 0, "stores"},
    {"PIE_WEDGE", 0, 0, "pie"},
    {"ACCEPT_CHALLENGE", 0, 0, "accept"},
    {"EAT_TAB", 0, 0, "mainTab"},
    {"WORK_TAB", 0, 0, "workTab"},
    {"WORK_TAB", 141, 0, "mallWorkTab"},
};

TEST_P(TutorialCirclesContentTest, EveryArrowPointsAtItsElement) {
    for (const Arrow &arrow : kArrows) {
        SCOPED_TRACE(std::string(arrow.circle) + " at " + arrow.target);
        const TutorialCircle circle = g_tutorial->getCircle(arrow.circle);
        ASSERT_FALSE(circle.image.empty());
        EXPECT_GT(circle.scale, 0.0f);
        float tipX = 0.0f, tipY = 0.0f;
        ASSERT_TRUE(ArrowTip(arrow.circle, arrow.dx, arrow.dy, tipX, tipY))
            << "images/tutorial/" << circle.image;
        const Rect target = Target(arrow.target);
        EXPECT_GT(target.right, target.left);
        EXPECT_TRUE(Near(tipX, tipY, target)) << "tip (" << tipX << ", " << tipY << "), element " << target;
    }
}

// A ring goes round the element it is given in both layouts, also on a
// screen drawn larger or smaller than its logical size (the narrow layout
// in a 1600 x 1200 window, the wide one in a 1280 x 720 window), where
// window pixels are not logical ones.
TEST_P(TutorialCirclesContentTest, ARingGoesRoundItsElementAtAnyScale) {
    KUIElement *root = map;
    while (root->getParent())
        root = root->getParent();
    const float rootScale = root->scaleX;
    const struct {
        const char *circle, *building;
    } rings[] = {
        {"SELF_HELP", "bldg_selfhelp"},
        {"CITY_HALL", "bldg_cityhall"},
        {"DINER", "bldg_diner"},
    };
    g_tutorial->enabled = true;
    for (const float scale : {1.0f, 4.0f / 3.0f, 0.8f}) {
        root->setScale(scale);
        KUIElement::updateAll();
        for (const auto &ring : rings) {
            SCOPED_TRACE(std::string(ring.circle) + " at scale " + std::to_string(scale));
            GuiBuilding *building = map->GetBuilding(ring.building);
            ASSERT_NE(building, nullptr);
            map->RingTutorialArrow(ring.circle, building->GetElement("BUILDING"), nullptr);
            GuiSprite *arrow = map->tutorialArrow;
            ASSERT_NE(arrow, nullptr);
            BasicAnimation::StopAnimationsOfElement(arrow);
            arrow->setScale(g_tutorial->getCircle(ring.circle).scale);
            KUIElement::updateAll();
            float x = 0.0f, y = 0.0f;
            arrow->localToWindow(arrow->getWidth() / 2.0f, arrow->getHeight() / 2.0f, &x, &y);
            const Rect picture = Building(ring.building);
            EXPECT_NEAR(x, (picture.left + picture.right) / 2.0f, 2.0f) << picture;
            EXPECT_NEAR(y, (picture.top + picture.bottom) / 2.0f, 2.0f) << picture;
            map->HideTutorialArrow();
        }
    }
    g_tutorial->enabled = false;
    root->setScale(rootScale);
}

// A step's pop-up leaves the place its arrow points at in the open.
TEST_P(TutorialCirclesContentTest, EveryPopupLeavesItsArrowFree) {
    struct StepArrow {
        const char *step;
        const char *circle;
        int32_t dx, dy;
    };
    const StepArrow steps[] = {
        {"WELCOME_1", "SELF_HELP", 0, 0},
        {"WELCOME_2", "PIE_WEDGE", 0, 0},
        {"WELCOME_3", "ACCEPT_CHALLENGE", 0, 0},
        {"GET_JOB_1", "CITY_HALL", 0, 0},
        {"GET_JOB_2", "AVAILABLE_JOBS", 0, 0},
        {"GET_JOB_2_AND_A_HALF", "APPLY_FOR_JOB", 0, 0},
        {"GET_JOB_3", "MALL", 0, 0},
        {"GET_JOB_3", "CAR_DEALERSHIP", 0, 0},
        {"GET_JOB_3", "DINER", 0, 0},
        {"GET_JOB_3", "COLLEGE", 0, 0},
        {"GET_JOB_3", "SELF_HELP", 0, 0},
        {"GET_JOB_4", "MALL_BUTTON", 0, 0},
        {"WORK_JOB_1", "WORK_TAB", 0, 0},
        {"WORK_JOB_1", "WORK_TAB", 141, 0},
        {"WORK_JOB_2", "WORK_BUTTON", 0, 0},
        {"EAT_ICON", "FOOD_ICON", 0, 0},
        {"EAT_BELL", "DINER", 0, 0},
        {"EAT_1", "EAT_TAB", 0, 0},
        {"DINER", "AVAILABLE_JOBS", -107, 17},
        {"DINER", "EAT_BUTTON", 0, 0},
        {"SALE", "ALERT_ICON", 0, 0},
        {"RENT_DUE_1", "SIDEBAR_HOUSE_ICON", 0, 0},
        {"RENT_OVERDUE", "SIDEBAR_HOUSE_ICON", 0, 0},
        {"TROPHY_WIN", "PHONE_BUTTON", -80, 0},
        {"FIRST_FRIEND", "PHONE_BUTTON", 0, 0},
        {"MAYOR_LANDSCAPE", "PHONE_BUTTON", 80, 0},
        {"TIME_UP_1", "ENERGY_METER", 0, 0},
        {"TIME_UP_2", "HOME_ICON", 0, 0},
        {"WAKE_UP", "HAPPY_METER", 0, 0},
        {"COLLEGE_COMPLETE", "ICP", 0, 0},
        {"NEXT_TASK", "NEXT_TASK", 0, 0},
    };
    for (const StepArrow &step : steps) {
        SCOPED_TRACE(std::string(step.step) + " and " + step.circle);
        const TutorialTip tip = g_tutorial->getTip(step.step);
        const float centreX = static_cast<float>(GetParam() ? tip.wideX : tip.x);
        const float centreY = static_cast<float>(GetParam() ? tip.wideY : tip.y);
        const Rect popup{
            centreX - static_cast<float>(tip.width) / 2, centreY - static_cast<float>(tip.height) / 2,
            centreX + static_cast<float>(tip.width) / 2, centreY + static_cast<float>(tip.height) / 2};
        float tipX = 0.0f, tipY = 0.0f;
        ASSERT_TRUE(ArrowTip(step.circle, step.dx, step.dy, tipX, tipY));
        EXPECT_FALSE(tipX > popup.left && tipX < popup.right && tipY > popup.top && tipY < popup.bottom)
            << "tip (" << tipX << ", " << tipY << "), pop-up " << popup;
    }
}

// The tips on a finished challenge's screen point at its continue button:
// they stand wholly on the screen and leave the panel's accept button,
// which takes the next challenge there, whole and free.
TEST_P(TutorialCirclesContentTest, TheVictoryTipsLeaveTheAcceptButtonFree) {
    const Rect accept = Target("accept");
    ASSERT_GT(accept.right, accept.left);
    const float screenW = GetParam() ? 1600.0f : 1200.0f;
    for (const char *step : {"CHALLENGE_COMPLETE_1", "CHALLENGE_COMPLETE_2"}) {
        SCOPED_TRACE(step);
        const TutorialTip tip = g_tutorial->getTip(step);
        const float centreX = static_cast<float>(GetParam() ? tip.wideX : tip.x);
        const float centreY = static_cast<float>(GetParam() ? tip.wideY : tip.y);
        const Rect popup{
            centreX - static_cast<float>(tip.width) / 2, centreY - static_cast<float>(tip.height) / 2,
            centreX + static_cast<float>(tip.width) / 2, centreY + static_cast<float>(tip.height) / 2};
        EXPECT_TRUE(popup.left >= 0.0f && popup.top >= 0.0f && popup.right <= screenW && popup.bottom <= 900.0f)
            << popup;
        EXPECT_FALSE(popup.left < accept.right && popup.right > accept.left && popup.top < accept.bottom &&
                     popup.bottom > accept.top)
            << "pop-up " << popup << ", accept " << accept;
    }
}

// The code's arrows all have their row; a tip's text is a string.
TEST_P(TutorialCirclesContentTest, EveryTipShowsAString) {
    const std::string table = testsupport::readFile(Staged("tutorial.txt"));
    std::istringstream lines(table);
    std::string line;
    int32_t tips = 0;
    while (std::getline(lines, line)) {
        if (line.empty() || line.find('#') != std::string::npos) continue;
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');)
            fields.push_back(cell);
        ASSERT_GT(fields.size(), 8u) << line;
        const TutorialTip tip = g_tutorial->getTip(fields[1]);
        EXPECT_EQ(tip.text, fields[8]);
        EXPECT_NE(FontSystem::GetStringNode(tip.text), nullptr) << tip.id;
        EXPECT_GT(tip.width, 0) << tip.id;
        EXPECT_GT(tip.height, 0) << tip.id;
        ++tips;
    }
    EXPECT_GT(tips, 70);
}

INSTANTIATE_TEST_SUITE_P(Layouts, TutorialCirclesContentTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &layout) {
                             return layout.param ? "Wide" : "Narrow";
                         });

} // namespace
