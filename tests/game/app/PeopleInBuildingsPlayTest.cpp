// People in a building played on the staged data in both layouts: the
// pointer on a walking person stops the person and names them, a click
// opens the chat, whose figure and buttons stand in its box, and the bar
// of people with its markers and caption hangs below the menu bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Player.h"
#include "game/ui/hud/GuiAvatar.h"
#include "game/ui/hud/GuiMarker.h"
#include "game/ui/hud/GuiMenuBar.h"
#include "game/ui/hud/GuiNPC.h"
#include "game/ui/hud/GuiSidebar.h"
#include "game/ui/screens/View.h"
#include "game/ui/screens/city/Scene.h"
#include "game/ui/screens/city/ViewBuilding.h"
#include "game/ui/widgets/GuiItem.h"
#include "game/ui/widgets/GuiSprite.h"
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
    ::testing::AssertionResult ToTheMapWithPeopleAtThePlace() {
        return StartOnTheMap("Ann", [] {
            for (const char *place : {"bldg_bank", "bldg_gym", "bldg_police", "bldg_hospital"})
                g_player->AddLocation(place);
            int32_t placed = 0;
            for (auto &[key, person] : g_npcs)
                if (person && placed < kPeople) {
                    person->home = kPlace;
                    ++placed;
                }
        });
    }
    struct Box {
        float x0, y0, x1, y1;
    };
    static Box OnScreen(KUIElement *element) {
        KUIElement::updateAll();
        Box box{};
        element->localToWindow(0, 0, &box.x0, &box.y0);
        element->localToWindow(element->getWidth(), element->getHeight(), &box.x1, &box.y1);
        if (box.x0 > box.x1) std::swap(box.x0, box.x1);
        if (box.y0 > box.y1) std::swap(box.y0, box.y1);
        return box;
    }
    static bool Inside(const Box &inner, const Box &outer) {
        return inner.x0 >= outer.x0 - 1 && inner.x1 <= outer.x1 + 1 && inner.y0 >= outer.y0 - 1 &&
               inner.y1 <= outer.y1 + 1;
    }
    static std::string BoxText(const Box &box) {
        return "(" + std::to_string(int(box.x0)) + "," + std::to_string(int(box.y0)) + ")-(" +
               std::to_string(int(box.x1)) + "," + std::to_string(int(box.y1)) + ")";
    }
    // The window y of the element's top and bottom.
    static float Top(KUIElement *element) {
        int32_t x = 0, y = 0;
        WindowPoint(element, 0.0f, 0.0f, x, y);
        return float(y);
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
    GuiNPC *figure = nullptr;
    int32_t x = 0, y = 0;
    for (GuiNPC *candidate : scene->npcFigures) {
        StepUntil([candidate] { return !candidate->isAnimating(); }, 900);
        // A hundred pixels above the feet: the person's chest.
        WindowPoint(candidate, candidate->getWidth() / 2.0f, candidate->getHeight(), x, y);
        y -= kAboveFeet;
        float localX = float(x), localY = float(y);
        KUIElement::s_root->windowToLocal(float(x), float(y), &localX, &localY);
        for (KUIElement *hit = KUIElement::findElementAtLocalPoint(KUIElement::s_root, &localX, &localY); hit;
             hit = hit->getParent())
            if (hit == candidate) figure = candidate;
        if (figure) break;
    }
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
        EXPECT_TRUE(Inside(OnScreen(piece), box)) << GuiAvatar::PartName(part) << " at " << BoxText(OnScreen(piece))
                                                  << " stands outside the chat's box " << BoxText(box);
    }
    for (const char *name : {"BTN_CHAT", "BTN_ACTIVITY", "BTN_CLOSE"}) {
        KUIElement *button = found(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(Inside(OnScreen(button), box)) << name << " at " << BoxText(OnScreen(button))
                                                   << " stands outside the chat's box " << BoxText(box);
    }
}

TEST_P(PeopleInBuildingsPlayTest, TheBarOfPeopleHangsBelowTheMenuBar) {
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
    for (GuiMarker *marker : scene->markers)
        EXPECT_GE(Top(marker), menuBottom);
    for (GuiText *caption : scene->barTexts)
        EXPECT_GE(Top(caption), menuBottom);
}

INSTANTIATE_TEST_SUITE_P(Layouts, PeopleInBuildingsPlayTest, ::testing::Values(false, true), smoke::LayoutName);

} // namespace
