// Scene: the people bar's widths and steps, who is shown, hover and leave,
// the fade-out after a chat with the bar rebuilt, the figures' depth order
// by their feet with the shopkeeper among them,
// and people's figure pointers after the scene is gone.
#include "game/ui/screens/city/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/sim/city/PrisonManager.h"
#include "game/ui/widgets/BasicAnimation.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/hud/GuiMarker.h"
#include "game/ui/hud/GuiNPC.h"
#include "game/ui/hud/GuiProprietor.h"
#include "tests/game/ui/screens/city/BuildingFixture.h"

namespace {

using buildingtest::BuildingTest;

const std::string kSceneScenes = R"(<data><scenes><scene name="bldg_bank">)"
                            R"(<element name="bldg_bank" width="10" height="10"/>)"
                            R"(<router minY="400" maxY="800" minScale="0.5" maxScale="1.0">)"
                            R"(<waypoint name="a" offsetX="300" offsetY="600"/>)"
                            R"(<waypoint name="b" offsetX="100" offsetY="600"/>)"
                            R"(<path start="a" end="b" weight="1"/></router>)"
                            R"(</scene><scene name="bldg_diner"/>)"
                            // A shopkeeper whose picture ends 300 down.
                            R"(<scene name="bldg_cars">)"
                            R"(<proprietor name="bldg_cars" offsetX="400" offsetY="200">)"
                            R"(<element name="AVATAR" width="50" height="100"/></proprietor>)"
                            R"(<router minY="400" maxY="800" minScale="0.5" maxScale="1.0">)"
                            R"(<waypoint name="a" offsetX="300" offsetY="600"/>)"
                            R"(<waypoint name="b" offsetX="100" offsetY="600"/>)"
                            R"(<path start="a" end="b" weight="1"/></router>)"
                            R"(</scene></scenes></data>)";

class SceneTest : public BuildingTest {
protected:
    void SetUp() override {
        BuildingTest::SetUp();
        merge(kSceneScenes);
        World();
        g_player->locations = {"bldg_bank", "bldg_mall", "bldg_diner", "bldg_cars"};
        g_player->currentBuildingID = "bldg_bank";
    }
    void TearDown() override {
        delete g_prisonManager;
        g_prisonManager = nullptr;
        BasicAnimation::ReleaseAnimations();
        BuildingTest::TearDown();
    }
    // n people standing in the building.
    std::vector<NPC *> People(int n, const std::string &where = "bldg_bank") {
        std::vector<NPC *> made;
        for (int i = 0; i < n; ++i) {
            auto *person = new NPC(nullptr, nullptr);
            person->currentBuildingID = where;
            made.push_back(person);
        }
        return made;
    }
    static Scene *Make(const std::string &id = "bldg_bank") {
        return Scene::CreateScene(KUIElement::s_root, id, true);
    }
    // Frames of the UI tree and of the frame-counted animations.
    void Frames(int count, double ms = 100.0) {
        for (int i = 0; i < count; ++i) {
            BasicAnimation::UpdateAnimations();
            step(ms);
        }
    }
};

TEST_F(SceneTest, TheBarClosesUpAtFourHundredPixelsAndIsCentred) {
    const struct {
        int people;
        bool wide;
        int32_t step;
        int32_t x0;
    } cases[] = {{5, false, 80, 400},
                 {6, false, 66, 400},
                 {11, false, 36, 400},
                 {6, true, 66, 600},
                 {2, false, 80, 520}};
    for (const auto &c : cases) {
        NPC::DeleteAll();
        g_widescreen = c.wide;
        People(c.people);
        Scene *scene = Make();
        ASSERT_EQ(scene->markers.size(), static_cast<size_t>(c.people)) << c.people;
        for (size_t i = 0; i < scene->markers.size(); ++i)
            EXPECT_FLOAT_EQ(scene->markers[i]->anchorX,
                            static_cast<float>(c.x0 + static_cast<int32_t>(i) * c.step))
                << c.people << " wide " << c.wide << " marker " << i;
        ASSERT_EQ(scene->barPieces.size(), 3u);
        EXPECT_FLOAT_EQ(scene->barPieces[0]->getX(), static_cast<float>(c.x0 - 10));
        for (GuiSprite *piece : scene->barPieces)
            EXPECT_FLOAT_EQ(piece->getY(), static_cast<float>(Scene::kBarTop));
        ASSERT_EQ(scene->barTexts.size(), 1u);
        // The caption ends clear of the bar's left end and its first marker.
        EXPECT_FLOAT_EQ(scene->barTexts[0]->getX() + scene->barTexts[0]->getWidth(), static_cast<float>(c.x0 - 26));
        delete scene;
    }
}

TEST_F(SceneTest, PeopleAppearFromTheFourthVisitedPlaceOn) {
    People(6);
    g_player->locations.pop_back();
    Scene *early = Make();
    EXPECT_EQ(early->npcLayer, nullptr);
    EXPECT_TRUE(early->npcFigures.empty());
    EXPECT_TRUE(early->barPieces.empty());
    delete early;

    g_player->AddLocation("bldg_police");
    Scene *later = Make();
    EXPECT_EQ(later->npcFigures.size(), 6u);
    EXPECT_EQ(later->markers.size(), 6u);
    const auto &tips = View::GetPendingTutorials();
    EXPECT_NE(std::find(tips.begin(), tips.end(), "FIRST_CHAT"), tips.end());
    EXPECT_NE(later->element("bldg_bank"), nullptr);
    EXPECT_EQ(later->element("nobody"), nullptr);
}

TEST_F(SceneTest, TheSpouseThePrisonerAndTodaysChatsStayAway) {
    std::vector<NPC *> people = People(6);
    People(1, "bldg_mall");
    g_player->partner = people[0];
    g_player->married = true;
    g_prisonManager = new PrisonManager();
    g_prisonManager->prisoner = people[1];
    people[2]->chattedToday = true;
    Scene *scene = Make();
    std::vector<NPC *> shown;
    for (GuiNPC *figure : scene->npcFigures)
        shown.push_back(figure->GetPerson());
    EXPECT_EQ(shown, (std::vector<NPC *>{people[3], people[4], people[5]}));
    EXPECT_EQ(people[3]->figure, scene->npcFigures[0]);
    EXPECT_EQ(people[0]->figure, nullptr);
    delete scene;

    // Without the marriage the partner is shown like anybody else.
    g_player->married = false;
    scene = Make();
    EXPECT_EQ(scene->FindGuiNPC(people[0]), scene->npcFigures[0]);
}

TEST_F(SceneTest, NobodyIsShownOnTheWayToSetTheEdictsNorWithoutARouter) {
    People(3);
    g_player->settingEdicts = true;
    Scene *edicts = Make();
    EXPECT_TRUE(edicts->npcFigures.empty());
    g_player->settingEdicts = false;
    Scene *plain = Make("bldg_diner");
    EXPECT_EQ(plain->router, nullptr);
    EXPECT_TRUE(plain->npcFigures.empty());
    Scene *missing = Make("bldg_nowhere");
    EXPECT_TRUE(missing->elements.empty());
    EXPECT_TRUE(missing->npcFigures.empty());
}

TEST_F(SceneTest, HoverEnlargesTheMarkerInPlaceAndLeavingRestoresIt) {
    std::vector<NPC *> people = People(6);
    Scene *scene = Make();
    // The markers pop up from one second on and settle into the bar.
    Frames(60);
    GuiMarker *marker = scene->markers[1];
    const auto barY = static_cast<float>(Scene::kMarkerY);
    ASSERT_FLOAT_EQ(marker->getY(), barY);
    ASSERT_FLOAT_EQ(marker->scaleX, Scene::kMarkerRestScale);

    ASSERT_EQ(scene->barTexts.size(), 1u);
    GuiText *caption = scene->barTexts.front();
    ASSERT_TRUE(caption->visible);

    EventHandler::TriggerEvents(new EEventCharacter("EVENT_NPC_MOUSEOVER", people[1]));
    EXPECT_TRUE(marker->hovered);
    EXPECT_TRUE(scene->nameLabel->visible);
    EXPECT_TRUE(scene->npcFigures[1]->IsHovered());
    // The name takes the caption's place left of the bar, above any panel's
    // top edge, ending where the caption ends.
    EXPECT_FALSE(caption->visible);
    EXPECT_FLOAT_EQ(scene->nameLabel->getX() + scene->nameLabel->getWidth(),
                    caption->getX() + caption->getWidth());
    EXPECT_FLOAT_EQ(scene->nameLabel->getY(), caption->getY());
    Frames(3);
    EXPECT_FLOAT_EQ(marker->getY(), barY);
    const float grown = marker->scaleX;
    EXPECT_GT(grown, Scene::kMarkerRestScale);
    // The update does not shrink a hovered marker.
    Frames(5);
    EXPECT_FLOAT_EQ(marker->scaleX, grown);

    EventHandler::TriggerEvents(new EEventCharacter("EVENT_NPC_MOUSEOUT", people[1]));
    EXPECT_FALSE(scene->nameLabel->visible);
    EXPECT_TRUE(caption->visible);
    EXPECT_FALSE(marker->hovered);
    Frames(1, 100.0);
    Frames(1, 0.0);
    EXPECT_FLOAT_EQ(marker->getY(), barY);
    EXPECT_FLOAT_EQ(marker->scaleX, Scene::kMarkerRestScale);
    EXPECT_FLOAT_EQ(scene->markers[0]->getY(), barY);
}

// The caption stands over the wall picture: a dark band behind it holds its
// words whatever the wall, and holds the hovered name that takes its place.
TEST_F(SceneTest, TheCaptionAndTheHoveredNameStandOnADarkBand) {
    std::vector<NPC *> people = People(6);
    Scene *scene = Make();
    ASSERT_EQ(scene->barTexts.size(), 1u);
    GuiText *caption = scene->barTexts.front();
    GuiSprite *band = scene->captionBacking;
    ASSERT_NE(band, nullptr);
    EXPECT_TRUE(band->visible);
    EXPECT_GT(band->alpha, 0.0f);
    EXPECT_LT(band->alpha, 1.0f);
    // Drawn behind the caption: an earlier child of the same parent.
    ASSERT_EQ(band->getParent(), caption->getParent());
    bool bandFirst = false;
    for (KUIElement *child = caption->getParent()->children.head; child; child = KList<KUIElement>::nextOf(child)) {
        if (child == band) bandFirst = true;
        if (child == caption) break;
    }
    EXPECT_TRUE(bandFirst);
    auto holds = [band](float left, float right, float top, float bottom) {
        return band->getX() <= left && band->getX() + band->getWidth() >= right && band->getY() <= top &&
               band->getY() + band->getHeight() >= bottom;
    };
    EXPECT_TRUE(holds(caption->getX(), caption->getX() + caption->getWidth(), caption->getY(),
                      caption->getY() + caption->getTextHeight()));

    EventHandler::TriggerEvents(new EEventCharacter("EVENT_NPC_MOUSEOVER", people[1]));
    GuiText *name = scene->nameLabel;
    const char *shown = name->getText();
    const float right = name->getX() + name->getWidth();
    EXPECT_TRUE(holds(right - name->measureTextWidth(shown ? shown : ""), right, name->getY(),
                      name->getY() + name->getTextHeight()));
    delete scene;
}

TEST_F(SceneTest, AChattedPersonFadesOutAndTheBarLosesOneMarkerASecondLater) {
    std::vector<NPC *> people = People(6);
    Scene *scene = Make();
    Frames(60);
    GuiNPC *figure = scene->npcFigures[2];
    GuiMarker *marker = scene->markers[2];
    EventHandler::TriggerEvents(new EEventCharacter("EVENT_NPC_FADEOUT", people[2]));
    EXPECT_FALSE(figure->enabled);
    EXPECT_FALSE(marker->enabled);
    EXPECT_EQ(scene->npcFigures.size(), 5u);
    EXPECT_EQ(scene->markers.size(), 5u);
    EXPECT_EQ(scene->FindGuiNPC(people[2]), nullptr);

    // One second is 30 frames of the animation list; the bar still stands
    // on the frame before.
    std::vector<KUIElement *> oldPieces(scene->barPieces.begin(), scene->barPieces.end());
    for (int i = 0; i < 29; ++i)
        BasicAnimation::UpdateAnimations();
    EXPECT_EQ(std::vector<KUIElement *>(scene->barPieces.begin(), scene->barPieces.end()), oldPieces);
    BasicAnimation::UpdateAnimations();
    EXPECT_FLOAT_EQ(figure->alpha, 0.0f);
    EXPECT_FLOAT_EQ(marker->alpha, 0.0f);
    ASSERT_EQ(scene->barPieces.size(), 3u);
    EXPECT_NE(scene->barPieces[0], oldPieces[0]);
    for (size_t i = 0; i < scene->markers.size(); ++i) {
        EXPECT_FLOAT_EQ(scene->markers[i]->getX(), static_cast<float>(400 + 80 * static_cast<int32_t>(i)));
        EXPECT_FLOAT_EQ(scene->markers[i]->anchorX, scene->markers[i]->getX());
    }
    PendingGarbage::Flush();

    // The last person gone, the bar goes with it.
    for (NPC *person : {people[0], people[1], people[3], people[4], people[5]})
        EventHandler::TriggerEvents(new EEventCharacter("EVENT_NPC_FADEOUT", person));
    for (int i = 0; i < 31; ++i)
        BasicAnimation::UpdateAnimations();
    EXPECT_TRUE(scene->markers.empty());
    EXPECT_TRUE(scene->barPieces.empty());
    EXPECT_TRUE(scene->barTexts.empty());
}

TEST_F(SceneTest, FiguresLowerOnScreenAreDrawnLaterButEqualRowsKeepTheirOrder) {
    People(3);
    Scene *scene = Make();
    ASSERT_EQ(scene->npcFigures.size(), 3u);
    GuiNPC *first = scene->npcFigures[0];
    GuiNPC *second = scene->npcFigures[1];
    GuiNPC *third = scene->npcFigures[2];
    first->setPosition(0.0f, 300.7f);
    second->setPosition(0.0f, 300.2f);
    third->setPosition(0.0f, 200.0f);
    scene->update();
    std::vector<KUIElement *> order;
    for (KUIElement *child = scene->npcLayer->children.head; child; child = KList<KUIElement>::nextOf(child))
        order.push_back(child);
    EXPECT_EQ(order, (std::vector<KUIElement *>{third, first, second}));
}

TEST_F(SceneTest, TheShopkeeperStandsInTheDepthOrderByTheFeet) {
    // A shopkeeper whose picture is 100 high, its feet at 300; a person
    // standing in front of him (feet lower) is drawn after him, one behind
    // him before him, and nobody moves.
    GuiProprietor::RegisterFactoryRow();
    g_player->currentBuildingID = "bldg_cars";
    People(2, "bldg_cars");
    Scene *scene = Make("bldg_cars");
    ASSERT_EQ(scene->npcFigures.size(), 2u);
    KUIElement *keeper = scene->element("bldg_cars");
    ASSERT_NE(keeper, nullptr);
    float keeperX = 0.0f, keeperY = 0.0f;
    keeper->localToWindow(0.0f, 0.0f, &keeperX, &keeperY);
    GuiNPC *front = scene->npcFigures[0];
    GuiNPC *back = scene->npcFigures[1];
    // The front one is taller: its top lies above the shopkeeper's top,
    // its feet below his.
    front->setSize(40.0f, 200.0f);
    front->setScaleXY(1.0f, 1.0f);
    front->setPosition(0.0f, 150.0f);
    back->setSize(40.0f, 120.0f);
    back->setScaleXY(1.0f, 1.0f);
    back->setPosition(0.0f, 100.0f);
    keeper->bringToFront();
    front->sendToBack();
    scene->update();
    std::vector<KUIElement *> order;
    for (KUIElement *child = scene->npcLayer->children.head; child; child = KList<KUIElement>::nextOf(child))
        order.push_back(child);
    EXPECT_EQ(order, (std::vector<KUIElement *>{back, keeper, front}));
    float nowX = 0.0f, nowY = 0.0f;
    keeper->localToWindow(0.0f, 0.0f, &nowX, &nowY);
    EXPECT_FLOAT_EQ(nowX, keeperX);
    EXPECT_FLOAT_EQ(nowY, keeperY);
}

TEST_F(SceneTest, PeopleHoldNoFigureOnceTheirSceneIsGone) {
    std::vector<NPC *> people = People(4);
    Scene *scene = Make();
    ASSERT_NE(people[0]->figure, nullptr);
    EventHandler::TriggerEvents(new EEventCharacter("EVENT_NPC_FADEOUT", people[0]));
    delete scene;
    for (NPC *person : people)
        EXPECT_EQ(person->figure, nullptr);
    // A fade-out still under way raises nothing for the deleted scene.
    for (int i = 0; i < 40; ++i)
        BasicAnimation::UpdateAnimations();
}

} // namespace
