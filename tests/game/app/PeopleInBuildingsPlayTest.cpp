// People in a building played on the staged data in both layouts: the
// pointer on a walking person stops the person and names them beside the
// bar of people, clear of the panel and the menu bar, a click opens the
// chat, whose figure and buttons stand in its box, and the bar of people
// with its markers and caption hangs below the menu bar, each face wholly
// between the menu bar and the panels, at rest and hovered; a chat that makes
// a friend while the work-or-eat question stands leaves one row of tabs.
// A chat still names the person once they have answered, their answer
// never greets someone already met as a stranger, and the line of a new
// friend stands clear of the box's top border. Before the first friend the
// menu bar's friends button answers a click with why it has nothing to show.
// A friend asked out sees the places offered clear of the relationship's
// line and meter, and goes to the one chosen with the friend.
// A room squeezed beside the panel keeps its spots apart across, so that
// nobody stands exactly behind another, and wider apart along a row, so
// that nobody stands in another. The tips of the first visits
// stand clear of the people, their bar, the ring and the panel's frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "game/framework/Database.h"
#include "game/framework/ScreenGeometry.h"
#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Player.h"
#include "game/sim/characters/Router.h"
#include "game/sim/city/Tutorial.h"
#include "game/app/Orvanta2.h"
#include "game/ui/hud/GuiAvatar.h"
#include "game/ui/hud/GuiMarker.h"
#include "game/ui/hud/GuiMenuBar.h"
#include "game/ui/hud/GuiNPC.h"
#include "game/ui/hud/GuiNotification.h"
#include "game/ui/hud/GuiSidebar.h"
#include "game/ui/hud/GuiTutorialPopup.h"
#include "game/ui/panels/InterfaceWorkShopChoice.h"
#include "game/ui/screens/popups/ViewPopup.h"
#include "game/ui/screens/View.h"
#include "game/ui/screens/city/Scene.h"
#include "game/ui/screens/city/TabController.h"
#include "game/ui/screens/city/ViewChat.h"
#include "game/ui/screens/city/ViewBuilding.h"
#include "game/ui/screens/city/ViewMap.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/GuiItem.h"
#include "game/ui/widgets/GuiScrollbox.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiTabBar.h"
#include "game/ui/widgets/GuiText.h"
#include "tests/game/app/CityScreensPlay.h"

namespace {

constexpr const char *kPlace = "bldg_diner";
constexpr int32_t kPeople = 3;
constexpr int32_t kAboveFeet = 100;

class PeopleInBuildingsPlayTest : public cityplay::CityScreensPlay {
protected:
    // On the map with four places behind the player (people show from the
    // fourth on) and three people living at the diner, so that they are
    // there when the player walks in.
    // beforeMap runs once the people are placed.
    ::testing::AssertionResult ToTheMapWithPeopleAtThePlace(const std::function<void()> &beforeMap = {},
                                                            const char *home = kPlace) {
        return StartOnTheMap("Ann", [beforeMap, home] {
            for (const char *place : {"bldg_bank", "bldg_gym", "bldg_police", "bldg_hospital"})
                g_player->AddLocation(place);
            int32_t placed = 0;
            for (auto &[key, person] : g_npcs)
                if (person && placed < kPeople) {
                    person->home = home;
                    ++placed;
                }
            if (beforeMap) beforeMap();
        });
    }
    // Whether the figure is the first thing under the window point.
    static bool IsOnTop(GuiNPC *figure, int32_t x, int32_t y) {
        float localX = float(x), localY = float(y);
        KUIElement::s_root->windowToLocal(float(x), float(y), &localX, &localY);
        for (KUIElement *hit = KUIElement::findElementAtLocalPoint(KUIElement::s_root, &localX, &localY); hit;
             hit = hit->getParent())
            if (hit == figure) return true;
        return false;
    }
    // The pointer on the chest of a person in the open, who is still the
    // first thing under it a few frames later: someone walking past in
    // front may cover the chosen person meanwhile, and then another is
    // chosen. Null when nobody stays in the open.
    GuiNPC *PointAtSomeoneInTheOpen(Scene *scene, int32_t &x, int32_t &y) {
        for (int tries = 0; tries < 20; ++tries) {
            GuiNPC *figure = PersonInTheOpen(scene, x, y);
            if (!figure) return nullptr;
            MoveTo(x, y);
            Step(5);
            if (IsOnTop(figure, x, y)) return figure;
        }
        return nullptr;
    }
    // A person of the scene standing where nothing covers the body, once
    // each has stopped walking, and the window point of the chest; null
    // when every person stands under something.
    GuiNPC *PersonInTheOpen(Scene *scene, int32_t &x, int32_t &y) {
        for (GuiNPC *candidate : scene->npcFigures) {
            StepUntil([candidate] { return !candidate->isAnimating(); }, 900);
            // A hundred pixels above the feet: the person's chest.
            WindowPoint(candidate, candidate->getWidth() / 2.0f, candidate->getHeight(), x, y);
            y -= kAboveFeet;
            if (IsOnTop(candidate, x, y)) return candidate;
        }
        return nullptr;
    }
    static std::vector<int32_t> OfferedTabs(const ViewBuilding *screen) {
        std::vector<int32_t> ids;
        for (const GuiTab *tab : screen->tabRow->tabBar->tabs)
            ids.push_back(tab->tabId);
        return ids;
    }
    using Box = drawcheck::Box;
    static Box OnScreen(KUIElement *element) {
        KUIElement::updateAll();
        return drawcheck::ElementBox(element);
    }
    // The window y of the element's top and bottom.
    static float Top(KUIElement *element) {
        int32_t x = 0, y = 0;
        WindowPoint(element, 0.0f, 0.0f, x, y);
        return float(y);
    }
    // The named element of the chat on top, or null.
    static KUIElement *ChatElement(const char *name) {
        View *chat = TopView();
        auto at = chat->namedElements.find(name);
        return at == chat->namedElements.end() ? nullptr : at->second;
    }
    // Walked into the place, its first tip answered once it comes: the
    // building screen, or null when the walk did not end there.
    ViewBuilding *WalkInAndAnswerTheTip(const char *place) {
        if (!Visit(place)) return nullptr;
        auto *screen = dynamic_cast<ViewBuilding *>(TopView());
        if (!screen) return nullptr;
        Step(60);
        if (TopView() && TopView()->IsTutorialPopupShown()) AcceptPopups();
        return screen;
    }
    // The building screen's tip once it has popped open and the people
    // have stopped walking: as drawn (its frame and the guide standing out
    // of it) it stands whole on the screen below the menu bar, clear of
    // the people, the bar of their faces, the sidebar and the ring, and
    // wholly inside the panel's frame or wholly beside it.
    void ExpectTheTipClear(ViewBuilding *screen, const std::string &id) {
        ASSERT_TRUE(WaitForTip(id)) << Describe();
        GuiTutorialPopup *tip = screen->GetTutorialPopup();
        ASSERT_NE(tip, nullptr);
        if (screen->scene)
            for (GuiNPC *figure : screen->scene->npcFigures)
                StepUntil([figure] { return !figure->isAnimating(); }, 900);
        Step(30);
        Box drawn = OnScreen(tip->frameContainer);
        const Box guide = OnScreen(tip->guide);
        drawn = {std::min(drawn.x0, guide.x0), std::min(drawn.y0, guide.y0), std::max(drawn.x1, guide.x1),
                 std::max(drawn.y1, guide.y1)};
        const Box screenBox{0.0f, OnScreen(g_menuBar).y1, float(ScreenGeometry::LogicalWidth()),
                            float(ScreenGeometry::kLogicalHeight)};
        EXPECT_TRUE(drawcheck::Inside(drawn, screenBox))
            << id << " at " << drawn.Text() << " leaves the screen below the menu bar " << screenBox.Text();
        std::vector<std::pair<std::string, KUIElement *>> keepClear{{"the sidebar", g_sidebar}};
        if (screen->tutorialArrow) keepClear.emplace_back("the ring", screen->tutorialArrow);
        if (screen->scene) {
            for (GuiNPC *figure : screen->scene->npcFigures)
                keepClear.emplace_back(figure->GetPerson()->GetName(), figure);
            for (GuiSprite *piece : screen->scene->barPieces)
                keepClear.emplace_back("the bar of faces", piece);
            for (GuiMarker *marker : screen->scene->markers)
                keepClear.emplace_back("a face in the bar", marker);
        }
        for (const auto &[what, element] : keepClear) {
            if (!element->visible) continue;
            EXPECT_FALSE(drawn.Meets(OnScreen(element)))
                << id << " at " << drawn.Text() << " covers " << what << " at " << OnScreen(element).Text();
        }
        KUIElement *frame = FindShown("SPR_PANEL", screen->interfacesContainer);
        ASSERT_NE(frame, nullptr);
        const Box panel = OnScreen(frame);
        EXPECT_TRUE(!drawn.Meets(panel) || drawcheck::Inside(drawn, panel))
            << id << " at " << drawn.Text() << " stands across the panel's frame " << panel.Text();
    }
    // In the place's building screen, at rest: the person clicked and their
    // chat open and settled; the person, or null.
    NPC *OpenAChatWithSomeone() {
        auto *screen = dynamic_cast<ViewBuilding *>(TopView());
        if (!screen || !screen->scene) return nullptr;
        int32_t x = 0, y = 0;
        GuiNPC *figure = PointAtSomeoneInTheOpen(screen->scene, x, y);
        if (!figure) return nullptr;
        ClickWindow(x, y);
        if (!StepUntilTop("ViewChat", kScreenFrames)) return nullptr;
        Step(kScreenFrames);
        return figure->GetPerson();
    }
    // As above, and the chat's button pressed; the person talked with, or
    // null.
    NPC *ChatWithSomeone() {
        NPC *person = OpenAChatWithSomeone();
        if (!person || !ClickNamed("BTN_CHAT")) return nullptr;
        Step(30);
        return person;
    }
};

TEST_P(PeopleInBuildingsPlayTest, PointingAtAPersonStopsAndNamesThemAndAClickOpensTheChat) {
    ASSERT_TRUE(ToTheMapWithPeopleAtThePlace());
    ASSERT_TRUE(Visit(kPlace));
    auto *screen = dynamic_cast<ViewBuilding *>(TopView());
    ASSERT_NE(screen, nullptr) << Describe();
    ASSERT_NE(screen->scene, nullptr);
    Scene *scene = screen->scene;
    ASSERT_EQ(scene->npcFigures.size(), size_t(kPeople));

    // The first person tip is answered when it comes.
    Step(60);
    if (TopView() && TopView()->IsTutorialPopupShown()) AcceptPopups();

    // Every person stands wholly between the sidebar and the panel's frame
    // once the panel is in, so that all of them can be seen and clicked.
    Step(60);
    KUIElement *frame = FindShown("SPR_PANEL", screen->interfacesContainer);
    ASSERT_NE(frame, nullptr);
    int32_t clearLeft = 0, clearRight = 0, unused = 0;
    WindowPoint(g_sidebar, g_sidebar->getWidth(), 0.0f, clearLeft, unused);
    WindowPoint(frame, 0.0f, 0.0f, clearRight, unused);
    for (GuiNPC *candidate : scene->npcFigures) {
        StepUntil([candidate] { return !candidate->isAnimating(); }, 900);
        int32_t left = 0, right = 0;
        WindowPoint(candidate, 0.0f, 0.0f, left, unused);
        WindowPoint(candidate, candidate->getWidth(), 0.0f, right, unused);
        EXPECT_GE(std::min(left, right), clearLeft) << candidate->GetPerson()->GetName() << " under the sidebar";
        EXPECT_LE(std::max(left, right), clearRight) << candidate->GetPerson()->GetName() << " under the panel";
    }

    // A person standing where nothing covers the body.
    int32_t x = 0, y = 0;
    GuiNPC *figure = PersonInTheOpen(scene, x, y);
    ASSERT_NE(figure, nullptr) << "every person stands under a panel";
    NPC *person = figure->GetPerson();

    // The pointer on the body.
    MoveTo(x, y);
    Step(5);
    EXPECT_TRUE(figure->IsHovered());
    EXPECT_TRUE(figure->GetHighlight()->visible);
    EXPECT_TRUE(scene->nameLabel->visible);
    const char *named = scene->nameLabel->getText();
    EXPECT_NE(std::string(named ? named : "").find(person->GetName()), std::string::npos);
    // The name's words (right-aligned in the label) stand clear of the
    // panel's frame and of the menu bar, both drawn over the room.
    Box words = OnScreen(scene->nameLabel);
    words.x0 = words.x1 - scene->nameLabel->measureTextWidth(named ? named : "");
    words.y1 = words.y0 + scene->nameLabel->getTextHeight();
    for (KUIElement *over : {frame, static_cast<KUIElement *>(g_menuBar)}) {
        const Box box = OnScreen(over);
        EXPECT_FALSE(words.x0 < box.x1 && box.x0 < words.x1 && words.y0 < box.y1 && box.y0 < words.y1)
            << "the name at " << words.Text() << " lies under " << box.Text();
    }
    const float standX = figure->getX(), standY = figure->getY();
    Step(60);
    EXPECT_EQ(figure->getX(), standX) << "a hovered person stops";
    EXPECT_EQ(figure->getY(), standY);

    ClickWindow(x, y);
    ASSERT_TRUE(StepUntilTop("ViewChat", kScreenFrames)) << Describe();

    // Once the person has stepped out into the chat, the figure stands in
    // the chat's box, below the menu bar, and so does every button.
    Step(kScreenFrames);
    View *chat = TopView();
    auto found = [chat](const char *name) {
        auto at = chat->namedElements.find(name);
        return at == chat->namedElements.end() ? nullptr : at->second;
    };
    KUIElement *panel = found("SPR_PANEL");
    auto *avatar = dynamic_cast<GuiAvatar *>(found("AVATAR"));
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(avatar, nullptr);
    const Box box = OnScreen(panel);
    ASSERT_NE(g_menuBar, nullptr);
    EXPECT_GE(box.y0, Top(g_menuBar) + g_menuBar->getHeight()) << "the chat's box reaches under the menu bar";
    for (int32_t part = 0; part < GuiAvatar::PART_COUNT; ++part) {
        GuiItem *piece = avatar->GetPart(part);
        if (!piece || !piece->visible || piece->getWidth() <= 0.0f) continue;
        EXPECT_TRUE(drawcheck::Inside(OnScreen(piece), box)) << GuiAvatar::PartName(part) << " at " << OnScreen(piece).Text()
                                                  << " stands outside the chat's box " << box.Text();
    }
    for (const char *name : {"BTN_CHAT", "BTN_ACTIVITY", "BTN_CLOSE"}) {
        KUIElement *button = found(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(drawcheck::Inside(OnScreen(button), box)) << name << " at " << OnScreen(button).Text()
                                                   << " stands outside the chat's box " << box.Text();
    }
    // The buttons stand in line whichever of them show: Chat and Leave on
    // one row, the outings above Chat in its column.
    const Box chatButton = OnScreen(found("BTN_CHAT"));
    const Box outings = OnScreen(found("BTN_ACTIVITY"));
    const Box leave = OnScreen(found("BTN_CLOSE"));
    EXPECT_EQ(chatButton.y0, leave.y0) << "Chat at " << chatButton.Text() << ", Leave at " << leave.Text();
    EXPECT_LE(chatButton.x1, leave.x0) << "Chat at " << chatButton.Text() << ", Leave at " << leave.Text();
    EXPECT_EQ(outings.x0, chatButton.x0) << "Go out at " << outings.Text() << ", Chat at " << chatButton.Text();
    EXPECT_LE(outings.y1, chatButton.y0) << "Go out at " << outings.Text() << ", Chat at " << chatButton.Text();
}

// A person caught while walking in the gym (position and size still on
// their way) answers the pointer as a standing one does: pointed at, they stop and are
// named; clicked, the chat opens with them.
TEST_P(PeopleInBuildingsPlayTest, APersonClickedWhileWalkingOpensTheChat) {
    // One person at the place, who has the room to walk about in both
    // layouts.
    ASSERT_TRUE(ToTheMapWithPeopleAtThePlace([] {
        bool first = true;
        for (auto &[key, person] : g_npcs)
            if (person && person->home == "bldg_gym") {
                if (!first) person->home = "bldg_bank";
                first = false;
            }
    }, "bldg_gym"));
    auto *screen = WalkInAndAnswerTheTip("bldg_gym");
    ASSERT_NE(screen, nullptr) << Describe();
    ASSERT_NE(screen->scene, nullptr);
    Scene *scene = screen->scene;
    ASSERT_FALSE(scene->npcFigures.empty());

    // Someone in the middle of a walk whose chest nothing covers: no other
    // person, no panel and not the sidebar.
    KUIElement *frame = FindShown("SPR_PANEL", screen->interfacesContainer);
    ASSERT_NE(frame, nullptr);
    GuiNPC *walker = nullptr;
    int32_t x = 0, y = 0;
    const auto inside = [](const Box &box, int32_t px, int32_t py) {
        return box.x0 <= float(px) && float(px) < box.x1 && box.y0 <= float(py) && float(py) < box.y1;
    };
    const auto inTheOpen = [&](GuiNPC *figure, int32_t px, int32_t py) {
        if (!inside(OnScreen(figure), px, py)) return false;
        for (KUIElement *over : {frame, static_cast<KUIElement *>(g_sidebar), static_cast<KUIElement *>(g_menuBar)})
            if (inside(OnScreen(over), px, py)) return false;
        for (GuiNPC *other : scene->npcFigures)
            if (other != figure && inside(OnScreen(other), px, py)) return false;
        return true;
    };
    StepUntil(
        [&] {
            for (GuiNPC *figure : scene->npcFigures) {
                const int32_t walking = KUIElement::kAnimPosition | KUIElement::kAnimScale;
                if ((figure->animationFlags & walking) != walking) continue;
                // Ahead of the chest, where the walk takes it next.
                WindowPoint(figure, figure->getWidth() / 2.0f, figure->getHeight(), x, y);
                y -= kAboveFeet;
                if (inTheOpen(figure, x, y)) {
                    walker = figure;
                    return true;
                }
            }
            return false;
        },
        3000);
    ASSERT_NE(walker, nullptr) << "nobody walked in the open";
    NPC *person = walker->GetPerson();

    MoveTo(x, y);
    EXPECT_TRUE(walker->IsHovered()) << "the pointer on a walking person does not stop them";
    EXPECT_TRUE(scene->nameLabel->visible);
    ClickWindow(x, y);
    ASSERT_TRUE(StepUntilTop("ViewChat", kScreenFrames)) << Describe();
    auto *chat = dynamic_cast<ViewChat *>(TopView());
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->npc, person);
}

// A marker's face as drawn: its base with the head on it.
drawcheck::Box FaceOnScreen(GuiMarker *marker) {
    KUIElement::updateAll();
    drawcheck::Box face = drawcheck::ElementBox(marker->GetBase());
    if (marker->GetHead()) {
        const drawcheck::Box head = drawcheck::ElementBox(marker->GetHead());
        face = {std::min(face.x0, head.x0), std::min(face.y0, head.y0), std::max(face.x1, head.x1),
                std::max(face.y1, head.y1)};
    }
    return face;
}

// The boxes of the panels' frames now on the screen.
std::vector<drawcheck::Box> PanelFramesOnScreenUnder(KUIElement *element) {
    std::vector<drawcheck::Box> frames;
    for (KUIElement *child = element->children.head; child; child = KList<KUIElement>::nextOf(child)) {
        if (!child->visible) continue;
        const char *called = child->getName();
        if (called && std::string(called) == "SPR_PANEL") {
            frames.push_back(drawcheck::ElementBox(child));
            continue;
        }
        for (const drawcheck::Box &box : PanelFramesOnScreenUnder(child))
            frames.push_back(box);
    }
    return frames;
}

TEST_P(PeopleInBuildingsPlayTest, TheBarOfPeopleHangsBelowTheMenuBarAndItsFacesAboveThePanels) {
    ASSERT_TRUE(ToTheMapWithPeopleAtThePlace());
    ASSERT_TRUE(Visit(kPlace));
    auto *screen = dynamic_cast<ViewBuilding *>(TopView());
    ASSERT_NE(screen, nullptr) << Describe();
    Scene *scene = screen->scene;
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->markers.size(), size_t(kPeople));
    // The markers pop in and settle.
    Step(150);
    ASSERT_NE(g_menuBar, nullptr);
    const float menuBottom = Top(g_menuBar) + g_menuBar->getHeight();
    for (GuiSprite *piece : scene->barPieces)
        EXPECT_GE(Top(piece), menuBottom);
    for (GuiText *caption : scene->barTexts)
        EXPECT_GE(Top(caption), menuBottom);
    // The band behind the caption too.
    ASSERT_NE(scene->captionBacking, nullptr);
    EXPECT_GE(Top(scene->captionBacking), menuBottom);
    KUIElement::updateAll();
    const std::vector<Box> frames = PanelFramesOnScreenUnder(screen->interfacesContainer);
    ASSERT_FALSE(frames.empty()) << "no panel on the screen";
    // Every face wholly on the screen, below the menu bar and clear of
    // every panel's frame: at rest, and grown under the pointer.
    const auto clear = [&](GuiMarker *marker, const char *when) {
        const Box face = FaceOnScreen(marker);
        EXPECT_GE(face.y0 + 0.5f, menuBottom) << when << ": the face " << face.Text() << " under the menu bar";
        EXPECT_GE(face.x0, 0.0f) << when << ": " << face.Text();
        for (const Box &frame : frames)
            EXPECT_FALSE(face.Meets(frame)) << when << ": the face " << face.Text() << " under the panel "
                                             << frame.Text();
    };
    for (GuiMarker *marker : scene->markers)
        clear(marker, "at rest");
    GuiMarker *pointed = scene->markers.front();
    const Box rest = FaceOnScreen(pointed);
    MoveTo(int32_t((rest.x0 + rest.x1) / 2), int32_t((rest.y0 + rest.y1) / 2));
    Step(30);
    ASSERT_TRUE(pointed->hovered);
    const Box grown = FaceOnScreen(pointed);
    EXPECT_GT(grown.y1 - grown.y0, rest.y1 - rest.y0) << "the face grows under the pointer";
    clear(pointed, "hovered");
}

// A new energy maximum (a course's end) flies the time meter across the
// top of the screen, over the bar's hint: the hint and its band step aside
// while it flies, and come back once it has gone.
TEST_P(PeopleInBuildingsPlayTest, TheBarsHintStepsAsideWhileTheEnergyMeterFlies) {
    ASSERT_TRUE(ToTheMapWithPeopleAtThePlace());
    ASSERT_TRUE(Visit(kPlace));
    auto *screen = dynamic_cast<ViewBuilding *>(TopView());
    ASSERT_NE(screen, nullptr) << Describe();
    Scene *scene = screen->scene;
    ASSERT_NE(scene, nullptr);
    Step(150);
    ASSERT_FALSE(scene->barTexts.empty());
    GuiText *hint = scene->barTexts.back();
    ASSERT_TRUE(hint->visible);
    ASSERT_EQ(hint->alpha, 1.0f);
    // Test hook: the energy maximum a finished course gives, raised as the
    // course's end raises it.
    g_player->AdjustTrait("energymax", 50.0f, true);
    ASSERT_NE(g_sidebar, nullptr);
    int32_t flying = 0;
    for (int32_t frame = 0; frame < 300 && (frame == 0 || g_sidebar->MeterInFlight()); ++frame) {
        Step(1);
        if (!g_sidebar->MeterInFlight()) break;
        ++flying;
        EXPECT_EQ(hint->alpha, 0.0f) << "frame " << frame << ": the hint under the flying meter";
        ASSERT_NE(scene->captionBacking, nullptr);
        EXPECT_EQ(scene->captionBacking->alpha, 0.0f) << "frame " << frame;
    }
    EXPECT_GT(flying, 30) << "the meter's show";
    EXPECT_FALSE(g_sidebar->MeterInFlight()) << "the show ends";
    Step(2);
    EXPECT_EQ(hint->alpha, 1.0f) << "the hint back once the meter has gone";
}

// The diner's dishwasher is asked whether to work or eat: the question's
// two answers stand for the row's Work and Eat tabs, and the row offers
// only the way out meanwhile. A chat then that makes a friend (which
// rebuilds the row) brings no second Work and Eat beside the answers.
TEST_P(PeopleInBuildingsPlayTest, AFriendMadeWhileTheWorkOrEatQuestionStandsLeavesOneRowOfTabs) {
    ASSERT_TRUE(WindowIsTheLogicalScreen());
    ASSERT_TRUE(ToTheMapWithPeopleAtThePlace([] {
        g_player->SetJob(g_database->GetDatum("JOB_DISHWASHER"));
        // Test hook skipping the days of chats before a friendship: each
        // person one chat short of it.
        for (auto &[key, person] : g_npcs)
            if (person && person->home == kPlace) person->relationship = person->GetParameter("canPhone") - 1;
    }));
    ASSERT_EQ(g_player->GetJobBuildingID(), kPlace);
    auto *screen = WalkInAndAnswerTheTip(kPlace);
    ASSERT_NE(screen, nullptr) << Describe();
    Step(60);
    ASSERT_NE(screen->choicePanel, nullptr);
    ASSERT_EQ(screen->currentPanel, static_cast<Interface *>(screen->choicePanel));
    EXPECT_EQ(OfferedTabs(screen), std::vector<int32_t>{TabController::kTabLeave});
    ASSERT_NE(FindShown("BTN_CHOOSE_WORK"), nullptr);
    ASSERT_NE(FindShown("BTN_CHOOSE_SHOP"), nullptr);

    int32_t x = 0, y = 0;
    GuiNPC *figure = PointAtSomeoneInTheOpen(screen->scene, x, y);
    ASSERT_NE(figure, nullptr) << "every person stands under something";
    NPC *person = figure->GetPerson();
    ClickWindow(x, y);
    ASSERT_TRUE(StepUntilTop("ViewChat", kScreenFrames)) << Describe();
    Step(30);
    ASSERT_TRUE(ClickShown("BTN_CHAT"));
    Step(30);
    ASSERT_TRUE(g_player->IsFriend(person)) << "the chat made no friend";
    ASSERT_TRUE(ClickShown("BTN_CLOSE"));
    ASSERT_TRUE(StepUntil([screen] { return TopView() == screen; }, kScreenFrames)) << Describe();
    Step(60);
    // A first friend's tip may come over the building.
    AcceptPopups();
    Step(30);
    EXPECT_EQ(screen->currentPanel, static_cast<Interface *>(screen->choicePanel));
    EXPECT_EQ(OfferedTabs(screen), std::vector<int32_t>{TabController::kTabLeave});

    // The answer brings the whole row back, once.
    ASSERT_TRUE(ClickShown("BTN_CHOOSE_SHOP"));
    ASSERT_TRUE(StepUntil([screen] { return screen->currentPanel == screen->mainPanel; }, kScreenFrames));
    Step(30);
    EXPECT_EQ(OfferedTabs(screen),
              (std::vector<int32_t>{TabController::kTabLeave, TabController::kTabWork, TabController::kTabMain}));
}

TEST_P(PeopleInBuildingsPlayTest, AChatStillNamesThePersonOnceTheyHaveAnswered) {
    ASSERT_TRUE(WindowIsTheLogicalScreen());
    ASSERT_TRUE(ToTheMapWithPeopleAtThePlace());
    ASSERT_NE(WalkInAndAnswerTheTip(kPlace), nullptr) << Describe();
    Step(60);
    // A first chat, which makes no friend: the greeting that named the
    // person is gone, and the chat still says who answers.
    NPC *person = ChatWithSomeone();
    ASSERT_NE(person, nullptr) << Describe();
    ASSERT_FALSE(g_player->IsFriend(person)) << "one chat makes no friend of a stranger";
    bool named = false;
    for (const std::string &text : ShownTexts(TopView()))
        named = named || text.find(person->GetName()) != std::string::npos;
    EXPECT_TRUE(named) << "after the answer the chat no longer names " << person->GetName();
    // The chat button is gone for the day, and a line says so, below the
    // answer: the lines read in the order they were said.
    KUIElement *chatButton = ChatElement("BTN_CHAT");
    ASSERT_NE(chatButton, nullptr);
    EXPECT_FALSE(chatButton->visible);
    auto *said = dynamic_cast<GuiText *>(ChatElement("EXPLAIN_BODY"));
    auto *answer = dynamic_cast<GuiText *>(ChatElement("CHAT_RESPONSE"));
    ASSERT_TRUE(said && answer);
    ASSERT_TRUE(said->visible) << "the chat button went away without a word";
    const std::string words = said->getText() ? said->getText() : "";
    EXPECT_NE(words.find("tomorrow"), std::string::npos) << words;
    EXPECT_GE(OnScreen(said).y0, Top(answer) + answer->getTextHeight())
        << "the parting line stands above the answer or runs into it";
}

TEST_P(PeopleInBuildingsPlayTest, ANewFriendsLineStandsClearOfTheBoxsBorder) {
    ASSERT_TRUE(WindowIsTheLogicalScreen());
    // Test hook skipping the days of chats that bring the people at the
    // place to the edge of a friendship: the next chat makes a friend.
    ASSERT_TRUE(ToTheMapWithPeopleAtThePlace());
    for (auto &[key, person] : g_npcs)
        if (person && person->home == kPlace) person->relationship = person->GetParameter("canPhone") - 1;
    ASSERT_NE(WalkInAndAnswerTheTip(kPlace), nullptr) << Describe();
    Step(60);
    NPC *friendMade = ChatWithSomeone();
    ASSERT_NE(friendMade, nullptr) << Describe();
    ASSERT_TRUE(g_player->IsFriend(friendMade));
    auto *said = dynamic_cast<GuiText *>(ChatElement("EXPLAIN_BODY"));
    KUIElement *panel = ChatElement("SPR_PANEL");
    auto *answer = dynamic_cast<GuiText *>(ChatElement("CHAT_RESPONSE"));
    ASSERT_NE(said, nullptr);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(answer, nullptr);
    ASSERT_TRUE(said->visible) << "a chat that makes a friend says so";
    const char *words = said->getText();
    EXPECT_NE(std::string(words ? words : "").find(friendMade->GetName()), std::string::npos);
    // The box's border is some pixels thick: the answer keeps a margin
    // below it, and the new friend's line follows the answer.
    constexpr float kBelowTheBorder = 16.0f;
    const Box box = OnScreen(panel);
    const Box line = OnScreen(said);
    EXPECT_GE(Top(answer), box.y0 + kBelowTheBorder) << "the answer touches the top of the chat's box " << box.Text();
    EXPECT_GE(line.y0, Top(answer) + answer->getTextHeight())
        << "the new friend's line at " << line.Text() << " stands above the answer or runs into it";
    KUIElement *status = ChatElement("RELATIONSHIP_STATUS");
    ASSERT_NE(status, nullptr);
    EXPECT_LE(line.y0 + said->getTextHeight(), Top(status)) << "the new friend's line runs into the status";
}

// Every person answers each chat before the friendship, the first meeting
// and every one after it, with one of the same lines: none of them may
// greet the player as someone never met.
TEST_P(PeopleInBuildingsPlayTest, NoPersonGreetsAPlayerAlreadyMetAsAStranger) {
    ASSERT_TRUE(StartOnTheMap("Ann"));
    ASSERT_FALSE(g_npcs.empty());
    for (auto &[key, person] : g_npcs) {
        ASSERT_NE(person, nullptr);
        auto lines = person->responses.find("chatBase");
        ASSERT_NE(lines, person->responses.end()) << person->GetName();
        for (std::string line : lines->second) {
            std::transform(line.begin(), line.end(), line.begin(), [](unsigned char c) { return std::tolower(c); });
            for (const char *firstMeeting : {"meet you", "met before", "new in town", "new here"})
                EXPECT_EQ(line.find(firstMeeting), std::string::npos) << person->GetName() << ": " << line;
        }
    }
}

// Before the first friend the friends button is dimmed; a click on it says
// why nothing opens.
TEST_P(PeopleInBuildingsPlayTest, TheFriendsButtonBeforeAFriendSaysWhy) {
    ASSERT_TRUE(WindowIsTheLogicalScreen());
    ASSERT_TRUE(StartOnTheMap("Ann"));
    ASSERT_EQ(g_player->CountPhoneableFriends(), 0);
    ASSERT_NE(g_menuBar, nullptr);
    ASSERT_TRUE(Click(g_menuBar->GetFriendsButton()));
    ASSERT_TRUE(StepUntilTop("ViewPopup", kScreenFrames)) << "a click on the friends button did nothing; " << Describe();
    auto *popup = dynamic_cast<ViewPopup *>(TopView());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetTitleID(), "NO_FRIENDS_TITLE");
    ASSERT_TRUE(AcceptPopup());
    EXPECT_TRUE(StepUntil([] { return TopView() == g_viewMap; }, kScreenFrames)) << Describe();
}

TEST_P(PeopleInBuildingsPlayTest, InTheSqueezedBankNoSpotStandsBehindAnother) {
    ASSERT_TRUE(ToTheMapWithPeopleAtThePlace({}, "bldg_bank"));
    auto *screen = WalkInAndAnswerTheTip("bldg_bank");
    ASSERT_NE(screen, nullptr) << Describe();
    ASSERT_NE(screen->scene, nullptr);
    Step(60);
    // The bank's spots form a grid of two rows, which the panel squeezes
    // into the strip beside it in both layouts: still, the spots where the
    // people stop stand apart across, by at least a quarter of a person,
    // and two spots of one row, where people stand side by side, by at
    // least half a person, so that nobody stands in another.
    Scene *scene = screen->scene;
    ASSERT_FALSE(scene->npcFigures.empty());
    float narrowest = 0.0f;
    for (GuiNPC *figure : scene->npcFigures)
        narrowest = narrowest > 0.0f ? std::min(narrowest, figure->getWidth()) : figure->getWidth();
    constexpr float kOneRow = 60.0f;
    const auto &spots = scene->router->waypoints;
    for (auto one = spots.begin(); one != spots.end(); ++one)
        for (auto other = std::next(one); other != spots.end(); ++other) {
            const float across = std::fabs(one->second.x - other->second.x);
            const bool sideBySide = std::fabs(one->second.y - other->second.y) < kOneRow;
            EXPECT_GE(across, narrowest / (sideBySide ? 2.0f : 4.0f))
                << one->first << " at " << one->second.x << "," << one->second.y << ", " << other->first << " at "
                << other->second.x << "," << other->second.y;
        }
}

// The gym's tip, where the tutorial puts it on a first visit, stands over
// the wall: none of the people standing on the gym's floor, whom the player
// clicks to chat, lies under it.
TEST_P(PeopleInBuildingsPlayTest, TheGymsTipLeavesThePeopleOnTheFloorInView) {
    ASSERT_TRUE(ToTheMapWithPeopleAtThePlace({}, "bldg_gym"));
    auto *screen = WalkInAndAnswerTheTip("bldg_gym");
    ASSERT_NE(screen, nullptr) << Describe();
    ASSERT_NE(screen->scene, nullptr);
    Scene *scene = screen->scene;
    ASSERT_FALSE(scene->npcFigures.empty());
    ASSERT_NE(g_tutorial, nullptr);
    const TutorialTip tip = g_tutorial->getTip("GYM");
    const float centreX = float(GetParam() ? tip.wideX : tip.x), centreY = float(GetParam() ? tip.wideY : tip.y);
    const Box tipBox{centreX - float(tip.width) / 2.0f, centreY - float(tip.height) / 2.0f,
                     centreX + float(tip.width) / 2.0f, centreY + float(tip.height) / 2.0f};
    for (GuiNPC *figure : scene->npcFigures) {
        StepUntil([figure] { return !figure->isAnimating(); }, 900);
        const Box person = OnScreen(figure);
        EXPECT_FALSE(person.Meets(tipBox)) << "a person at " << person.Text() << " under the tip at " << tipBox.Text();
    }
}

// A friend asked out: the list of places takes the greeting's place under
// its heading, and the relationship's line and meter move below it, clear
// of every place offered; the one chosen is walked to together and opens
// with the friend along.
TEST_P(PeopleInBuildingsPlayTest, AFriendAskedOutSeesThePlacesClearOfTheRelationshipAndGoesThere) {
    ASSERT_TRUE(WindowIsTheLogicalScreen());
    ASSERT_TRUE(ToTheMapWithPeopleAtThePlace([] {
        // Test hook skipping the days of chats before a friendship.
        for (auto &[key, person] : g_npcs)
            if (person && person->home == kPlace) person->relationship = person->GetParameter("canPhone");
        g_player->UpdateFriends();
    }));
    auto *screen = WalkInAndAnswerTheTip(kPlace);
    ASSERT_NE(screen, nullptr) << Describe();
    Step(60);
    NPC *person = OpenAChatWithSomeone();
    ASSERT_NE(person, nullptr) << "someone stands in the open and their chat opens: " << Describe();
    ASSERT_TRUE(ClickShown("BTN_ACTIVITY"));
    auto *chat = dynamic_cast<ViewChat *>(TopView());
    ASSERT_NE(chat, nullptr);
    ASSERT_NE(chat->activityScroll, nullptr);
    ASSERT_TRUE(StepUntil([chat] { return !chat->activityScroll->isAnimating(); }, kScreenFrames));
    Step(10);

    EXPECT_FALSE(smokedays::ShownInTree(ChatElement("EXPLAIN_BODY"))) << "the greeting stays under the heading";
    EXPECT_TRUE(smokedays::ShownInTree(ChatElement("TXT_ACTIVITIES")));
    std::vector<GuiButton *> places;
    AllShown<GuiButton>(chat->activityGrid, places);
    ASSERT_EQ(places.size(), 3u) << "every building is open: sports, relaxing and politics";
    const Box panel = OnScreen(ChatElement("SPR_PANEL"));
    for (const char *name : {"RELATIONSHIP_STATUS", "MTR_HOW_WELL_FRIENDS"}) {
        KUIElement *element = ChatElement(name);
        ASSERT_NE(element, nullptr) << name;
        EXPECT_TRUE(smokedays::ShownInTree(element)) << name;
        const Box box = OnScreen(element);
        EXPECT_TRUE(drawcheck::Inside(box, panel)) << name << " at " << box.Text() << " outside " << panel.Text();
        for (GuiButton *place : places) {
            const Box row = OnScreen(place);
            EXPECT_FALSE(box.x0 < row.x1 && row.x0 < box.x1 && box.y0 < row.y1 && row.y0 < box.y1)
                << name << " at " << box.Text() << " under a place at " << row.Text();
        }
        const Box close = OnScreen(ChatElement("BTN_CLOSE"));
        EXPECT_FALSE(box.x0 < close.x1 && close.x0 < box.x1 && box.y0 < close.y1 && close.y0 < box.y1)
            << name << " at " << box.Text() << " under the leave button at " << close.Text();
    }

    ASSERT_TRUE(ClickText("Sports", chat->activityGrid));
    ASSERT_TRUE(StepUntilTop("ViewBuildingStadium", 900)) << Describe();
    EXPECT_EQ(g_player->GetCurrentActivity(), "ACTIVITY_SPORTS");
    EXPECT_EQ(g_player->activityPartner, person);
}

// The tips of a first week's visits, with people in each room: the first
// chat's at the diner, then the bank's, then the mall's, which stands on
// the panel's ground below the shop fronts, clear of the people who walk
// in after it is shown.
TEST_P(PeopleInBuildingsPlayTest, TheFirstVisitsTipsStandClearOfThePeopleTheRingAndThePanelsFrame) {
    ASSERT_TRUE(ToTheMapWithPeopleAtThePlace([] {
        // One person at each of the places.
        const char *homes[] = {"bldg_diner", "bldg_bank", "bldg_mall"};
        int32_t placed = 0;
        for (auto &[key, person] : g_npcs)
            if (person && person->home == kPlace && placed < 3) person->home = homes[placed++];
        g_tutorial->enabled = true;
        for (auto &[id, tip] : g_tutorial->tips)
            if (id != "FIRST_CHAT" && id != "BANK" && id != "MALL") g_tutorial->setShown(id, true, true);
    }));
    for (const auto &[place, id] :
         {std::pair{"bldg_diner", "FIRST_CHAT"}, {"bldg_bank", "BANK"}, {"bldg_mall", "MALL"}}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(Visit(place));
        auto *screen = dynamic_cast<ViewBuilding *>(TopView());
        ASSERT_NE(screen, nullptr) << Describe();
        ExpectTheTipClear(screen, id);
        ASSERT_TRUE(WaitForTip(id));
        ASSERT_TRUE(AnswerTip(id));
        ASSERT_TRUE(ClickTab(TabController::kTabLeave));
        ASSERT_TRUE(StepUntil([] { return TopView() == g_viewMap; }, kScreenFrames)) << Describe();
    }
}

// The work step's tip at the workplace stands clear of its ring round the
// work button, and of the people in the room.
TEST_P(PeopleInBuildingsPlayTest, TheWorkStepsTipStandsClearOfItsRingAndThePeople) {
    ASSERT_TRUE(ToTheMapWithPeopleAtThePlace([] {
        g_player->SetJob(g_database->GetDatum("JOB_DISHWASHER"));
        g_tutorial->enabled = true;
        for (auto &[id, tip] : g_tutorial->tips)
            if (id != "WORK_JOB_1" && id != "WORK_JOB_2") g_tutorial->setShown(id, true, true);
    }));
    ASSERT_TRUE(Visit(kPlace));
    auto *screen = dynamic_cast<ViewBuilding *>(TopView());
    ASSERT_NE(screen, nullptr) << Describe();
    ASSERT_TRUE(WaitForTip("WORK_JOB_1"));
    ASSERT_TRUE(ClickTab(TabController::kTabWork));
    ExpectTheTipClear(screen, "WORK_JOB_2");
    ASSERT_TRUE(ClickShown("BTN_WORK"));
    Step(10);
    EXPECT_FALSE(screen->IsTutorialPopupShown());
}

// The chat stands over the bank, which stays seen under it: the notice of
// the face the chat unlocks stands off the bank's panel and its ticker
// while the chat is up, and after it.
TEST_P(PeopleInBuildingsPlayTest, ANoticeRaisedInAChatStandsOffTheBuildingSeenUnderIt) {
    ASSERT_TRUE(WindowIsTheLogicalScreen());
    ASSERT_TRUE(ToTheMapWithPeopleAtThePlace({}, "bldg_bank"));
    // Test hook skipping the chats before a person's face is unlocked.
    for (auto &[key, person] : g_npcs)
        if (person && person->home == "bldg_bank") person->relationship = person->GetParameter("headUnlock") - 1;
    auto *bank = WalkInAndAnswerTheTip("bldg_bank");
    ASSERT_NE(bank, nullptr) << Describe();
    Step(60);
    KUIElement *frame = FindShown("SPR_PANEL", bank->interfacesContainer);
    KUIElement *ticker = FindShown("TICKER_STOCKS", bank);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(ticker, nullptr);
    const Box panel = OnScreen(frame);
    const Box strip = OnScreen(ticker->getParent());
    ASSERT_NE(ChatWithSomeone(), nullptr) << Describe();
    GuiNotification *notice = Orvanta2::notification;
    ASSERT_NE(notice, nullptr);
    bool raised = false, shown = false;
    for (int frameNo = 0; frameNo < 600; ++frameNo) {
        if (frameNo == 200) {
            ASSERT_TRUE(ClickNamed("BTN_CLOSE")) << Describe();
        }
        Step(1);
        raised = raised || !notice->GetQueue().empty();
        GuiSprite *band = notice->GetBacking();
        if (!band || band->alpha <= 0.0f) continue;
        shown = true;
        const Box drawn = OnScreen(band);
        EXPECT_TRUE(!drawn.Meets(panel) || drawcheck::Inside(drawn, panel))
            << "frame " << frameNo << ": the notice at " << drawn.Text() << " across the bank's panel "
            << panel.Text();
        EXPECT_FALSE(drawn.Meets(strip))
            << "frame " << frameNo << ": the notice at " << drawn.Text() << " over the ticker " << strip.Text();
        EXPECT_TRUE(drawcheck::Inside(drawn, Box{0.0f, 0.0f, float(ScreenGeometry::LogicalWidth()),
                                                 float(ScreenGeometry::kLogicalHeight)}))
            << "frame " << frameNo << ": the notice at " << drawn.Text() << " leaves the screen";
        if (HasFailure()) break;
    }
    EXPECT_TRUE(raised) << "the chat unlocked no face";
    EXPECT_TRUE(shown) << "the notice never showed";
}

INSTANTIATE_TEST_SUITE_P(Layouts, PeopleInBuildingsPlayTest, ::testing::Values(false, true), smoke::LayoutName);

} // namespace
