// SceneRoom: the home ids get a room, places stacked by their order, pieces
// placed by type with full places replaced in turn, trial pieces and their
// restoring, floors, walls and wall units, the pawn shop's sale, filling
// from the player without endangering the player's pieces, and a room whose
// named place outlived another room's place of that name.
#include "game/ui/screens/city/SceneRoom.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/ui/widgets/SoundSystem.h"
#include "game/ui/panels/GuiRoomItem.h"
#include "tests/game/ui/panels/ShopFixture.h"
#include "tests/support/SoundTestEnvironment.h"

namespace {

// A furniture record of the type keyword.
std::string Furniture(const std::string &type, const std::string &id) {
    return type + "\t" + id + "\t1\t" + id + " name\t\t-100\t0\t0\t0\t0\t0\t0\n";
}

const char *const kScenes =
    R"(<data><scenes><scene name="bldg_house">)"
    R"(<element name="backdrop" order="0" width="10" height="10"/>)"
    R"(<item type="couch" name="couch1" order="2" offsetX="100"/>)"
    R"(<item type="couch" name="couch2" order="2" offsetX="300"/>)"
    R"(<item type="ctable" name="table" order="1"/>)"
    R"(<item type="lamp" name="lamp" order="3" offsetX="50"><alternative offsetX="80" dependsOn="table"/></item>)"
    R"(<item type="floor" name="floor"/>)"
    R"(<item type="paintwall" name="wall"/>)"
    R"(<item type="wallunit" name="unit"/>)"
    R"(<ITEM type="wallunit_underlay" name="unit_low"/>)"
    R"(</scene><scene name="bldg_condo">)"
    R"(<item type="ctable" name="table"/><item type="wallunit" name="condo_unit"/>)"
    R"(</scene></scenes></data>)";

class SceneRoomTest : public shoptest::ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        merge(kScenes);
        World(Furniture("couch", "COUCH") + Furniture("ctable", "TABLE") + Furniture("ctable", "TABLE_B") +
              Furniture("lamp", "LAMP") + Furniture("floor", "CARPET") + Furniture("wall", "PAINT") +
              Furniture("wallunit", "UNIT") + Furniture("tv", "TV"));
    }
    static SceneRoom *Room(const std::string &id = "bldg_house") {
        return dynamic_cast<SceneRoom *>(Scene::CreateScene(KUIElement::s_root, id, true));
    }
    static GuiRoomItem *Place(SceneRoom *room, int32_t type, size_t index = 0) {
        return room->itemsByType[type].places.at(index);
    }
    // A piece the player owns.
    static int32_t Own(const std::string &id) { return g_player->AddItemCopy(id, true, RGB4()); }
    static Item ItemOf(int32_t key) { return g_player->GetItemWithKey(key); }
    static bool Owns(int32_t key) { return g_player->GetItemPtrWithKey(key) != nullptr; }
    void Frames(int count) {
        setFrameTime(10.0);
        for (int i = 0; i < count; ++i)
            KUIElement::updateAll();
    }
};

TEST_F(SceneRoomTest, HomesGetARoomWithItsPlacesStackedByOrder) {
    for (const char *home : {"bldg_apartment", "bldg_condo", "bldg_house", "bldg_mansion"}) {
        Scene *scene = Scene::CreateScene(KUIElement::s_root, home, true);
        EXPECT_TRUE(scene->hasClassTag("SceneRoom")) << home;
        EXPECT_TRUE(scene->npcFigures.empty());
        delete scene;
    }
    Scene *bank = Scene::CreateScene(KUIElement::s_root, "bldg_bank", true);
    EXPECT_FALSE(bank->hasClassTag("SceneRoom"));
    delete bank;

    SceneRoom *room = Room();
    std::vector<std::string> stacking;
    for (KUIElement *child = room->content->children.head; child; child = KList<KUIElement>::nextOf(child))
        stacking.push_back(child->hasClassTag("GuiRoomItem") ? child->getName() : "(decoration)");
    const std::vector<std::string> expected = {"(decoration)", "floor",  "wall",   "unit", "unit_low",
                                               "table",        "couch1", "couch2", "lamp"};
    EXPECT_EQ(stacking, expected);
    EXPECT_EQ(room->itemsByType[DATUM_TYPE_COUCH].places.size(), 2u);
    EXPECT_EQ(Place(room, DATUM_TYPE_WALL)->getName(), std::string("wall")) << "\"paintwall\" is a wall";
    // The walls show only in someone's colours: a room nobody dressed keeps
    // its picture's own (not black ones).
    EXPECT_FALSE(Place(room, DATUM_TYPE_WALL)->visible);
    room->SetWallColors(RGB4(RGB(200, 180, 160), RGB(), RGB(), RGB()));
    EXPECT_TRUE(Place(room, DATUM_TYPE_WALL)->visible);
    delete room;
}

TEST_F(SceneRoomTest, FiveCouchesFillTwoPlacesInTurnReportingTheReplaced) {
    SceneRoom *room = Room();
    std::vector<int32_t> keys;
    for (int i = 0; i < 5; ++i)
        keys.push_back(Own("COUCH"));
    const size_t expectedPlace[] = {0, 1, 0, 1, 0};
    const int32_t expectedDisplaced[] = {-1, -1, keys[0], keys[1], keys[2]};
    for (size_t i = 0; i < keys.size(); ++i) {
        int32_t displaced = 12345;
        GuiRoomItem *place = room->ShowItem(keys[i], false, false, ItemOf(keys[i]), &displaced);
        EXPECT_EQ(place, Place(room, DATUM_TYPE_COUCH, expectedPlace[i])) << i;
        EXPECT_EQ(displaced, expectedDisplaced[i]) << i;
        EXPECT_EQ(place->key, keys[i]);
        EXPECT_TRUE(place->shown);
    }
    std::vector<int32_t> shown;
    room->GetShownItemKeys(shown);
    EXPECT_EQ(shown, (std::vector<int32_t>{keys[4], keys[3]}));
    EXPECT_EQ(room->placedItems.size(), 2u);
    EXPECT_TRUE(room->_temporaryItems.empty()) << "owned pieces are no trial pieces";
    for (int32_t key : keys)
        EXPECT_TRUE(Owns(key));

    // No record, or no place for the type: nothing shown, out left alone.
    int32_t untouched = 77;
    EXPECT_EQ(room->ShowItem(keys[0], false, false, Item("NOPE", RGB4()), &untouched), nullptr);
    EXPECT_EQ(room->ShowItem(-1, false, false, Item("TV", RGB4()), &untouched), nullptr);
    EXPECT_EQ(untouched, 77);
    EXPECT_EQ(g_player->GetItemCount("TV"), 0) << "a trial piece without a place is not filed";
    delete room;
}

TEST_F(SceneRoomTest, TwoTrialPiecesOnOnePlaceAreTakenAwayInTurn) {
    SceneRoom *room = Room();
    GuiRoomItem *table = Place(room, DATUM_TYPE_CTABLE);
    const int32_t own = Own("TABLE");
    room->ShowItem(own, false, false, ItemOf(own));

    int32_t displaced = 0;
    room->ShowItem(-1, false, true, Item("TABLE_B", RGB4()), &displaced);
    const int32_t first = table->key;
    EXPECT_EQ(displaced, own);
    EXPECT_TRUE(Owns(first)) << "a trial piece is filed with the player";
    room->ShowItem(-1, false, true, Item("TABLE_B", RGB4()), &displaced);
    const int32_t second = table->key;
    EXPECT_EQ(displaced, first);
    EXPECT_EQ(room->_temporaryItems, (std::map<int32_t, int32_t>{{first, own}, {second, first}}));

    room->RestoreItemReplacedByRemovedItem(second);
    EXPECT_TRUE(table->shown);
    EXPECT_EQ(table->key, first) << "the first trial piece comes back";
    room->RestoreItemReplacedByRemovedItem(first);
    EXPECT_FALSE(table->shown) << "nothing comes back: a later piece had displaced this one";
    EXPECT_EQ(room->_temporaryItems[first], -1);
    EXPECT_EQ(room->_temporaryItems[second], own);
    room->RestoreItemReplacedByRemovedItem(999);

    EXPECT_EQ(room->TakeTemporaryItem(999), -1);
    EXPECT_EQ(room->TakeTemporaryItem(second), own);
    EXPECT_EQ(room->_temporaryItems.count(second), 0u);
    room->ClearTemporaryItems();
    EXPECT_TRUE(room->_temporaryItems.empty());
    EXPECT_FALSE(Owns(first));
    EXPECT_TRUE(Owns(second)) << "a taken trial piece stays";
    EXPECT_TRUE(Owns(own));
    delete room;
}

TEST_F(SceneRoomTest, FloorsDoNotPopWallsOnlyRecordAndWallUnitsBringTheirUnderlay) {
    SceneRoom *room = Room();
    const int32_t carpet = Own("CARPET");
    GuiRoomItem *floor = room->ShowItem(carpet, false, false, ItemOf(carpet));
    ASSERT_EQ(floor, Place(room, DATUM_TYPE_FLOOR));
    EXPECT_TRUE(floor->shown);
    EXPECT_FALSE(floor->isAnimating()) << "no pop for a floor";
    const int32_t lamp = Own("LAMP");
    EXPECT_TRUE(room->ShowItem(lamp, false, false, ItemOf(lamp))->isAnimating());

    const int32_t paint = Own("PAINT");
    GuiRoomItem *wall = room->ShowItem(paint, false, false, ItemOf(paint));
    ASSERT_EQ(wall, Place(room, DATUM_TYPE_WALL));
    EXPECT_EQ(wall->key, paint);
    EXPECT_FALSE(wall->shown);
    EXPECT_EQ(wall->GetItemID(), "");

    const Item unitItem("UNIT", RGB4(RGB(1, 2, 3), RGB(), RGB(), RGB()));
    const int32_t unit = g_player->AddItem(true, unitItem);
    room->ShowItem(unit, false, false, unitItem);
    GuiRoomItem *lower = Place(room, DATUM_TYPE_WALLUNIT_UNDERLAY);
    EXPECT_EQ(room->underlay, lower);
    EXPECT_TRUE(lower->shown);
    EXPECT_TRUE(lower->Matches("UNIT", unitItem.colors));
    EXPECT_EQ(lower->key, -1);
    room->RemoveItem(unit, unitItem);
    EXPECT_FALSE(Place(room, DATUM_TYPE_WALLUNIT)->shown);
    EXPECT_FALSE(lower->shown);

    room->RemoveItem(carpet, ItemOf(carpet));
    EXPECT_FALSE(floor->shown);
    EXPECT_EQ(floor->key, carpet) << "a place keeps its key";
    EXPECT_EQ(room->placedItems.count(carpet), 0u);
    delete room;

    // A room without an underlay place shows the unit alone.
    SceneRoom *condo = Room("bldg_condo");
    EXPECT_TRUE(condo->ShowItem(unit, false, false, unitItem)->shown);
    EXPECT_EQ(condo->underlay, nullptr);
    delete condo;
}

TEST_F(SceneRoomTest, APieceSoldAtThePawnShopPopsOut) {
    SceneRoom *room = Room();
    const int32_t couch = Own("COUCH");
    GuiRoomItem *place = room->ShowItem(couch, false, false, ItemOf(couch));
    PawnItemRecord sold;
    static_cast<Item &>(sold) = ItemOf(couch);
    sold.itemKey = couch;
    EventHandler::TriggerEvents(new EEventPawnItem("EVENT_PAWN_SOLD_ITEM", sold));
    EXPECT_FALSE(place->shown);
    EXPECT_EQ(place->popState, GuiRoomItem::kPoppingOut);
    EXPECT_EQ(room->placedItems.count(couch), 0u);
    delete room;
}

TEST_F(SceneRoomTest, PiecesPopInWithTheirSoundOnlyWhenAskedAndOutAlways) {
    auto sound = std::make_unique<testsupport::SoundTestEnvironment>();
    SoundSystem::ResetState();
    SoundSystem::Init();
    ASSERT_TRUE(sound->writeSample("sounds/sfx/in.wav"));
    ASSERT_TRUE(sound->writeSample("sounds/sfx/out.wav"));
    SceneRoom *room = Room();
    // The test's samples stand in for the room's own two.
    SoundSystem::ReleaseSample(room->popInSound);
    SoundSystem::ReleaseSample(room->popOutSound);
    room->popInSound = SoundSystem::LoadSample("sounds/sfx/in.wav", 100, false, 1);
    room->popOutSound = SoundSystem::LoadSample("sounds/sfx/out.wav", 100, false, 1);
    const int32_t quiet = Own("COUCH");
    const int32_t loud = Own("COUCH");
    room->ShowItem(quiet, false, false, ItemOf(quiet));
    EXPECT_TRUE(sound->played.take().empty());
    room->ShowItem(loud, false, true, ItemOf(loud));
    EXPECT_EQ(sound->played.take(), std::vector<std::string>{"sounds/sfx/in.wav"});

    PawnItemRecord sold;
    static_cast<Item &>(sold) = ItemOf(quiet);
    sold.itemKey = quiet;
    EventHandler::TriggerEvents(new EEventPawnItem("EVENT_PAWN_SOLD_ITEM", sold));
    EXPECT_EQ(sound->played.take(), std::vector<std::string>{"sounds/sfx/out.wav"});
    delete room;
    SoundSystem::ResetState();
}

TEST_F(SceneRoomTest, FillingFromThePlayerNeverLosesThePlayersPieces) {
    g_player->walls = RGB4(RGB(10, 20, 30), RGB(), RGB(), RGB());
    std::vector<int32_t> couches;
    for (int i = 0; i < 3; ++i) {
        couches.push_back(Own("COUCH"));
        g_player->AddItemToRoom(couches.back());
    }
    // A saved key of an item that is gone is passed over.
    g_player->decorate.push_back(4242);
    SceneRoom *room = Room();
    room->ShowRoomOf(g_player);
    EXPECT_EQ(Place(room, DATUM_TYPE_COUCH, 0)->key, couches[2]);
    EXPECT_EQ(Place(room, DATUM_TYPE_COUCH, 1)->key, couches[1]);
    EXPECT_EQ(g_player->decorate, (std::vector<int32_t>{couches[1], couches[2], 4242}))
        << "the piece without a place leaves the room list";
    EXPECT_EQ(room->GetWallColors(), g_player->walls);
    EXPECT_EQ(Place(room, DATUM_TYPE_WALL)->GetColors(), g_player->walls);

    room->ClearTemporaryItems();
    for (int32_t key : couches)
        EXPECT_TRUE(Owns(key)) << key;

    room->HideAllItems();
    std::vector<int32_t> shown;
    room->GetShownItemKeys(shown);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(Place(room, DATUM_TYPE_COUCH, 0)->key, couches[2]);
    delete room;
    for (int32_t key : couches)
        EXPECT_TRUE(Owns(key)) << "the room's end gives up no piece of the player";
}

TEST_F(SceneRoomTest, ALaterRoomsPlaceOfTheSameNameGoesWithoutLeavingADanglingEntry) {
    SceneRoom *house = Room();
    const int32_t lamp = Own("LAMP");
    GuiRoomItem *lampPlace = house->ShowItem(lamp, false, false, ItemOf(lamp));
    SceneRoom *condo = Room("bldg_condo");
    const int32_t table = Own("TABLE");
    condo->ShowItem(table, false, false, ItemOf(table));
    Frames(2);
    EXPECT_TRUE(lampPlace->useAlternative) << "the registry holds the later room's table";
    delete condo;
    EXPECT_EQ(GuiRoomItem::FindPlace("table"), nullptr);
    Frames(20);
    EXPECT_TRUE(lampPlace->shown);
    delete house;
}

} // namespace
