// The mall's room preview and the purchase road, end to end: the real mall
// screen and panels above the map, driven only by the events the buttons,
// cards, the colour chooser, the tab row and the popups raise. The player
// lives in a house furnished with a couch, a lamp and a dog; the map saves
// the game when the screen closes, and a probe in the save registry records
// what the save saw.
#include "game/ui/screens/city/ViewBuildingMall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "engine/ui/KUIButton.h"
#include "engine/ui/KUIImage.h"
#include "game/framework/ISaveable.h"
#include "game/framework/ProfileManager.h"
#include "game/framework/SaveRequest.h"
#include "game/ui/widgets/Draw.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/widgets/GuiItem.h"
#include "game/ui/panels/GuiItemButton.h"
#include "game/ui/panels/GuiRoomItem.h"
#include "game/ui/panels/InterfaceColor.h"
#include "game/ui/panels/InterfaceMall.h"
#include "game/ui/panels/InterfaceStore.h"
#include "game/ui/panels/InterfaceStoreCategories.h"
#include "game/ui/screens/city/SceneRoom.h"
#include "tests/game/sim/characters/CharacterTestSupport.h"
#include "tests/game/ui/panels/StoreFixture.h"
#include "tests/game/ui/screens/city/BuildingFixture.h"

namespace {

using buildingtest::BuildingRecord;
using chartest::Record;

const RGB4 kArrivalWalls(RGB(10, 20, 30), RGB(), RGB(), RGB());
const RGB4 kRed(RGB(200, 0, 0), RGB(), RGB(), RGB());
const RGB4 kBlue(RGB(0, 0, 200), RGB(), RGB(), RGB());

int32_t g_clock = 0;
int32_t Clock() { return g_clock; }

// The player's house with one place per piece (two for pets), and the
// mansion of a player with a living room.
const char *const kData =
    R"(<data><scenes><scene name="bldg_house">)"
    R"(<item type="couch" name="couch"/><item type="lamp" name="lamp"/><item type="paintwall" name="wall"/>)"
    R"(<item type="wallunit" name="unit"/><item type="wallunit_underlay" name="unit_low"/>)"
    R"(<item type="dog" name="dog1"/><item type="dog" name="dog2"/>)"
    R"(</scene><scene name="bldg_mansion"><item type="couch" name="big_couch"/></scene></scenes></data>)";

const char *const kMallLayout =
    R"(<interface name="mall"><container name="MAIN">)"
    R"(<button name="BTN_STORE0"/><button name="BTN_STORE2"/><button name="BTN_STORE3"/>)"
    R"(<button name="BTN_STORE4"/><button name="BTN_STORE5"/></container></interface>)";

// The preview's layout around a mask picture's name.
std::string PreviewLayout(const std::string &maskFile) {
    return R"(<data><views><view name="BLDG_MALL"><mask offsetX="10" offsetY="12"><file>)" + maskFile +
           R"(</file></mask><scene offsetX="5" offsetY="6" scale="0.25"/><sprite name="SPR_THOUGHTBUBBLE"/>)"
           R"(</view></views></data>)";
}

// Records what the save registry's pass saw, at the moment of the save.
class SaveProbe : public ISaveable {
public:
    void save(XMLData *) override {
        ++saves;
        if (look) look();
    }
    std::function<void()> look;
    int saves = 0;
};

class MallPreviewTest : public buildingtest::BuildingTest {
protected:
    void SetUp() override {
        BuildingTest::SetUp();
        GuiItem::RegisterFactoryRow();
        GuiItemButton::RegisterFactoryRow();
        GuiGridArea::RegisterFactoryRow();
        GuiTip::RegisterFactoryRow();
        g_clock = 1000;
        KMiscTools::setClockSource(Clock);
        merge(kData);
        merge(previewLayout.empty() ? PreviewLayout("images\\mall\\mask.png") : previewLayout);
        merge("<data><interfaces>" + std::string(kMallLayout) + storetest::GridLayout("mall_store_furniture") +
              storetest::GridLayout("mall_store_pet") + storetest::CategoryLayout("store_category_furniture") +
              "</interfaces></data>");
        writeImage("images/mall/mask.png", 40, 30);
        std::string records;
        for (const char *store : {"bldg_clothes", "bldg_furniture", "bldg_general", "bldg_pets", "bldg_spa"})
            records += BuildingRecord(store);
        records += Record("category", "CATEGORY_COUCHES", {}, "couch\tbldg_furniture") +
                   Record("category", "CATEGORY_LAMPS", {}, "lamp\tbldg_furniture") +
                   Record("category", "CATEGORY_UNITS", {}, "wallunit\tbldg_furniture") +
                   Record("category", "CATEGORY_WALLS", {}, "paintwall\tbldg_furniture") +
                   Record("couch", "COUCH_OLD", {-100}) + Record("couch", "COUCH_NEW", {-200}) +
                   Record("lamp", "LAMP_OLD", {-50}) + Record("lamp", "LAMP_NEW", {-60}) +
                   Record("wallunit", "UNIT_NEW", {-300}) + Record("wall", "WALL_PAINT", {-30}) +
                   Record("dog", "DOG_OLD", {-80}) + Record("dog", "DOG_A", {-90}) + Record("dog", "DOG_B", {-95});
        World(records);
        player = g_player;
        player->home = "bldg_house";
        player->SetMoney("onhand", 10000.0f);
        player->walls = kArrivalWalls;
        oldCouch = Furnish("COUCH_OLD");
        oldLamp = Furnish("LAMP_OLD");
        oldDog = Furnish("DOG_OLD");

        ProfileManager::Init(dataFile("v43_"));
        ProfileManager::AddProfile("Ann");
        ProfileManager::SetCurrentPlayer("Ann");
        View::PushView(map, false);
    }
    void TearDown() override {
        probe.look = nullptr;
        View::ClearViewStack();
        PendingGarbage::Flush();
        ProfileManager::Reset();
        ResetSaveRequests();
        KMiscTools::setClockSource(nullptr);
        for (const char *tag : {"item", "item_button", "gridarea", "tooltip"})
            GuiFactory::Register(tag, nullptr);
        BuildingTest::TearDown();
        Draw::ReleaseAll();
    }

    // An owned piece placed in the player's room.
    int32_t Furnish(const std::string &id) {
        const int32_t key = player->AddItemCopy(id, true, RGB4());
        player->AddItemToRoom(key);
        return key;
    }
    ViewBuildingMall *Open(Character *companion = nullptr) {
        ViewBuilding::CreateForBuilding(companion, "bldg_mall");
        auto *screen = dynamic_cast<ViewBuildingMall *>(Top());
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    // A click as the pointer makes it: the button's own event is raised.
    static void Click(KUIElement *button) {
        ASSERT_NE(button, nullptr);
        KUIMessage message;
        message.code = KUIButton::kMessageClick;
        message.element = button;
        GuiButton::HandleMessage(&message);
    }
    static void ClickStore(ViewBuildingMall *screen, const char *button) {
        Click(screen->mallPanel->element("MAIN", button));
    }
    static GuiItemButton *CardOf(GuiGridArea *grid, const std::string &id) {
        if (!grid) return nullptr;
        for (KUIElement *entry : grid->GetItems()) {
            auto *card = dynamic_cast<GuiItemButton *>(entry);
            if (card && card->GetItemRecord().id == id) return card;
        }
        return nullptr;
    }
    static void ClickCategory(ViewBuildingMall *screen, const std::string &id) {
        ASSERT_NE(screen->categoriesPanel, nullptr);
        Click(CardOf(screen->categoriesPanel->categoryGrid, id));
    }
    static void ClickItem(ViewBuildingMall *screen, const std::string &id) {
        ASSERT_NE(screen->itemGridPanel, nullptr);
        Click(CardOf(screen->itemGridPanel->grid, id));
    }
    // The chooser's buttons.
    static void PickColours(RGB4 colours) {
        EventHandler::TriggerEvents(new EEventStringRGB4("EVENT_COLOR_PICK", "BTN_PICK1", colours));
    }
    static void Accept() { EventHandler::TriggerEvents(new EEvent("EVENT_ACCEPT_COLOR")); }
    static void CancelChooser() { EventHandler::TriggerEvents(new EEvent("EVENT_COLOR_CANCEL")); }
    static void Buy(ViewBuildingMall *screen) { Click(screen->categoriesPanel->element("main", "BTN_BUY")); }
    // The tab row's leave tab, the popup's yes when it asks about the cart,
    // and the frame in which the view stack goes back to the map.
    static void Leave() {
        EventHandler::TriggerEvents(new EEventInt("EVENT_TAB_SELECTED", TabController::kTabLeave));
        if (!View::GetShutdownTarget())
            EventHandler::TriggerEvents(new EEvent("EVENT_POPUP_ACCEPT"));
        View::UpdateViewStack();
        PendingGarbage::Flush();
    }
    // One pass of the element tree at 50 ms.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            g_clock += 50;
            step(50.0);
        }
    }

    static bool Shown(ViewBuildingMall *screen) { return screen->previewContainer->visible; }
    static GuiRoomItem *Place(ViewBuildingMall *screen, int32_t type, size_t index = 0) {
        return screen->previewRoom->itemsByType[type].places.at(index);
    }
    bool InRoom(int32_t key) const {
        return std::find(player->decorate.begin(), player->decorate.end(), key) != player->decorate.end();
    }
    bool Owns(int32_t key) const { return player->GetItemPtrWithKey(key) != nullptr; }
    // The key of the only owned item of the id, or -1.
    int32_t KeyOf(const std::string &id) const {
        std::vector<int32_t> keys;
        player->GetAllItemKeys(keys);
        int32_t found = -1;
        for (int32_t key : keys)
            if (player->GetItemWithKey(key).id == id) found = key;
        return found;
    }

    // Empty: the full layout.
    std::string previewLayout;
    Player *player = nullptr;
    int32_t oldCouch = -1;
    int32_t oldLamp = -1;
    int32_t oldDog = -1;
    SaveProbe probe;
};

// [SECTION] Building the preview

TEST_F(MallPreviewTest, ThePreviewIsTheFurnishedRoomInAMaskBehindThePanels) {
    ViewBuildingMall *screen = Open();
    KUIElement *bubble = screen->previewContainer;
    EXPECT_STREQ(bubble->getName(), "mall_thought");
    EXPECT_FALSE(bubble->visible);
    EXPECT_EQ(bubble->getWidth(), 1.0f);
    EXPECT_EQ(KList<KUIElement>::nextOf(bubble), screen->interfacesContainer) << "drawn under every panel";

    ASSERT_NE(screen->roomMask, nullptr);
    EXPECT_STREQ(screen->roomMask->getName(), "room_mask");
    EXPECT_EQ(screen->roomMask->getParent(), bubble);
    ASSERT_NE(screen->maskGraphic, nullptr) << "the '\\' of the data name reads as '/'";
    EXPECT_EQ(screen->roomMask->getX(), 10.0f);
    EXPECT_EQ(screen->roomMask->getY(), 12.0f);
    EXPECT_EQ(screen->roomMask->getWidth(), 40.0f);
    EXPECT_EQ(screen->roomMask->getHeight(), 30.0f);

    SceneRoom *room = screen->previewRoom;
    ASSERT_NE(room, nullptr);
    EXPECT_STREQ(room->getName(), "current_scene_room");
    EXPECT_EQ(room->getParent(), screen->roomMask);
    EXPECT_EQ(room->getX(), 5.0f);
    EXPECT_EQ(room->getY(), 6.0f);
    EXPECT_FLOAT_EQ(room->scaleX, 0.25f);
    EXPECT_EQ(room->GetWallColors(), kArrivalWalls);
    EXPECT_EQ(screen->savedWallColors, kArrivalWalls);
    EXPECT_EQ(Place(screen, DATUM_TYPE_COUCH)->key, oldCouch);
    EXPECT_TRUE(Place(screen, DATUM_TYPE_COUCH)->shown);
    EXPECT_EQ(Place(screen, DATUM_TYPE_DOG)->key, oldDog);

    // The bubble's frame comes last, over the room.
    KUIElement *last = bubble->children.tail;
    ASSERT_NE(last, nullptr);
    EXPECT_STREQ(last->getName(), "SPR_THOUGHTBUBBLE");

    Draw::ImageData *mask = Draw::FindData("images\\mall\\mask.png");
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->refCount, 1);
    CloseTop();
    EXPECT_EQ(Draw::FindImage("images\\mall\\mask.png"), nullptr) << "the mask's reference went with the screen";
}

TEST_F(MallPreviewTest, ThePlayerWithALivingRoomSeesTheMansion) {
    player->upgrades["UPGRADE_LIVINGROOM"] = Progress(1);
    player->upgrades["UPGRADE_LIVINGROOM"].Add(1);
    ASSERT_TRUE(player->HasLivingRoom());
    ViewBuildingMall *screen = Open();
    ASSERT_NE(screen->previewRoom, nullptr);
    EXPECT_EQ(screen->previewRoom->itemsByType[DATUM_TYPE_COUCH].places.at(0)->getName(), std::string("big_couch"));
}

// [SECTION] Showing and hiding

TEST_F(MallPreviewTest, ThePreviewShowsWithACategoryAndACartAndHidesWhenTheCartEmpties) {
    ViewBuildingMall *screen = Open();
    ClickStore(screen, "BTN_STORE2");
    ASSERT_EQ(screen->currentStoreId, "bldg_furniture");
    EXPECT_FALSE(Shown(screen)) << "empty cart";

    ClickCategory(screen, "CATEGORY_COUCHES");
    EXPECT_TRUE(Shown(screen));
    ClickItem(screen, "COUCH_NEW");
    const int32_t trial = Place(screen, DATUM_TYPE_COUCH)->key;
    EXPECT_NE(trial, oldCouch);
    EXPECT_TRUE(Owns(trial)) << "a trial piece is filed with the player";
    Accept();
    ASSERT_EQ(screen->currentPanel, static_cast<Interface *>(screen->categoriesPanel));
    EXPECT_TRUE(Shown(screen)) << "back from the chooser with a card";
    GuiItemButton *card = CardOf(screen->categoriesPanel->cart, "COUCH_NEW");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->key, trial);

    Click(card);
    EXPECT_FALSE(Shown(screen)) << "the last card left";
    EXPECT_EQ(Place(screen, DATUM_TYPE_COUCH)->key, oldCouch) << "the displaced couch is back";
    EXPECT_TRUE(InRoom(oldCouch));

    // Back from a pick that put nothing into the cart: hidden again.
    ClickCategory(screen, "CATEGORY_COUCHES");
    EXPECT_TRUE(Shown(screen));
    EventHandler::TriggerEvents(new EEvent("EVENT_MALL_COLOR_PICKED"));
    EXPECT_EQ(screen->currentPanel, static_cast<Interface *>(screen->categoriesPanel));
    EXPECT_FALSE(Shown(screen));

    ClickCategory(screen, "CATEGORY_COUCHES");
    EXPECT_TRUE(Shown(screen));
    EventHandler::TriggerEvents(new EEventInt("EVENT_TAB_SELECTED", TabController::kTabMall));
    EXPECT_FALSE(Shown(screen)) << "the store list hides it";
}

// [SECTION] Colours

TEST_F(MallPreviewTest, ACancelledPaintBringsBackTheArrivalWallsEvenAfterAPaintWasBought) {
    ViewBuildingMall *screen = Open();
    ClickStore(screen, "BTN_STORE2");
    ClickCategory(screen, "CATEGORY_WALLS");
    EXPECT_TRUE(screen->previewIsWall);
    EXPECT_EQ(screen->currentPanel, static_cast<Interface *>(screen->colorPanel));
    PickColours(kRed);
    EXPECT_EQ(screen->previewRoom->GetWallColors(), kRed);
    EXPECT_EQ(player->walls, kArrivalWalls) << "only the preview is painted";
    CancelChooser();
    EXPECT_EQ(screen->previewRoom->GetWallColors(), kArrivalWalls);
    EXPECT_FALSE(screen->previewIsWall);

    ClickCategory(screen, "CATEGORY_WALLS");
    PickColours(kBlue);
    Accept();
    Buy(screen);
    EXPECT_EQ(player->walls, kBlue) << "bought";
    EXPECT_EQ(screen->previewRoom->GetWallColors(), kBlue);

    ClickCategory(screen, "CATEGORY_WALLS");
    PickColours(kRed);
    CancelChooser();
    EXPECT_EQ(screen->previewRoom->GetWallColors(), kArrivalWalls) << "the walls of the arrival";
    EXPECT_EQ(player->walls, kBlue);
}

TEST_F(MallPreviewTest, AWallUnitRecoloursWithItsUnderlayAndTheOwnedItemFollows) {
    ViewBuildingMall *screen = Open();
    ClickStore(screen, "BTN_STORE2");
    ClickCategory(screen, "CATEGORY_UNITS");
    ClickItem(screen, "UNIT_NEW");
    GuiRoomItem *unit = Place(screen, DATUM_TYPE_WALLUNIT);
    ASSERT_EQ(screen->previewItem, unit);
    ASSERT_EQ(screen->previewUnderlay, Place(screen, DATUM_TYPE_WALLUNIT_UNDERLAY));
    PickColours(kRed);
    EXPECT_EQ(unit->GetColors(), kRed);
    EXPECT_EQ(screen->previewUnderlay->GetColors(), kRed);
    EXPECT_EQ(player->GetItemWithKey(unit->key).colors, kRed);

    // The chooser of another store is not the preview's.
    Accept();
    const int32_t unitKey = unit->key;
    ClickStore(screen, "BTN_STORE0");
    EventHandler::TriggerEvents(new EEventStringRGB4("EVENT_COLOR_CHANGE", "bldg_clothes", kBlue));
    EXPECT_EQ(player->GetItemWithKey(unitKey).colors, kRed);
}

// [SECTION] Buying

TEST_F(MallPreviewTest, ABoughtCouchTakesTheDisplacedCouchsPlaceWhichStaysOwned) {
    ViewBuildingMall *screen = Open();
    ClickStore(screen, "BTN_STORE2");
    ClickCategory(screen, "CATEGORY_COUCHES");
    ClickItem(screen, "COUCH_NEW");
    PickColours(kRed);
    Accept();
    ClickCategory(screen, "CATEGORY_UNITS");
    ClickItem(screen, "UNIT_NEW");
    Accept();
    const int32_t couch = Place(screen, DATUM_TYPE_COUCH)->key;
    const int32_t unit = Place(screen, DATUM_TYPE_WALLUNIT)->key;
    ASSERT_EQ(screen->categoriesPanel->cart->GetItems().size(), 2u);

    Buy(screen);
    EXPECT_EQ(player->GetMoney("onhand"), 10000.0f - 500.0f);
    EXPECT_FALSE(InRoom(oldCouch)) << "displaced";
    EXPECT_TRUE(Owns(oldCouch)) << "but kept";
    EXPECT_TRUE(InRoom(couch));
    EXPECT_TRUE(InRoom(unit)) << "displaced nothing, only added";
    EXPECT_TRUE(InRoom(oldLamp));
    EXPECT_EQ(player->GetItemWithKey(couch).colors, kRed);
    EXPECT_EQ(std::count(player->decorate.begin(), player->decorate.end(), couch), 1);
    EXPECT_TRUE(screen->previewRoom->_temporaryItems.empty());

    // The map saves them for good.
    std::vector<int32_t> saved;
    probe.look = [&] { saved = player->decorate; };
    Leave();
    EXPECT_EQ(probe.saves, 1);
    EXPECT_TRUE(Owns(couch));
    EXPECT_TRUE(Owns(unit));
    EXPECT_NE(std::find(saved.begin(), saved.end(), couch), saved.end());
}

TEST_F(MallPreviewTest, ABoughtPetEntersTheRoomAtOnceAndAReplacedPetStays) {
    ViewBuildingMall *screen = Open();
    ClickStore(screen, "BTN_STORE4");
    ASSERT_EQ(screen->currentStoreId, "bldg_pets");
    auto buy = [&](const char *id) {
        EventHandler::TriggerEvents(
            new EEventDatumTypes("EVENT_MALL_STORE_TYPE", std::vector<int32_t>{DATUM_TYPE_DOG}));
        ClickItem(screen, id);
        Accept();
        Frames(15);
        PendingGarbage::Flush();
        return KeyOf(id);
    };

    const int32_t first = buy("DOG_A");
    ASSERT_NE(first, -1);
    EXPECT_TRUE(InRoom(first));
    EXPECT_EQ(Place(screen, DATUM_TYPE_DOG, 1)->key, first) << "the free place";
    EXPECT_TRUE(Place(screen, DATUM_TYPE_DOG, 1)->shown);

    const int32_t second = buy("DOG_B");
    ASSERT_NE(second, -1);
    EXPECT_EQ(Place(screen, DATUM_TYPE_DOG, 0)->key, second) << "every place taken: one is replaced";
    for (int32_t dog : {oldDog, first, second}) {
        EXPECT_TRUE(InRoom(dog)) << dog;
        EXPECT_TRUE(Owns(dog)) << dog;
    }
    EXPECT_TRUE(screen->previewRoom->_temporaryItems.empty());
    Leave();
    EXPECT_TRUE(Owns(second)) << "no trial piece to clear";
}

// [SECTION] Leaving

TEST_F(MallPreviewTest, AnUnboughtLampLeavesBeforeTheSaveAndOtherScreensClearNothing) {
    ViewBuildingMall *screen = Open();
    ClickStore(screen, "BTN_STORE2");
    ClickCategory(screen, "CATEGORY_LAMPS");
    ClickItem(screen, "LAMP_NEW");
    const int32_t lamp = Place(screen, DATUM_TYPE_LAMP)->key;
    ASSERT_NE(lamp, oldLamp);
    Accept();
    ASSERT_TRUE(Owns(lamp));

    bool ownedAtSave = true;
    bool oldLampAtSave = false;
    probe.look = [&] {
        ownedAtSave = Owns(lamp);
        oldLampAtSave = InRoom(oldLamp);
    };
    Leave();
    ASSERT_EQ(View::GetTopView(), static_cast<View *>(map));
    EXPECT_EQ(probe.saves, 1);
    EXPECT_FALSE(ownedAtSave) << "cleared before the save";
    EXPECT_TRUE(oldLampAtSave);
    EXPECT_FALSE(Owns(lamp));
    EXPECT_TRUE(InRoom(oldLamp));
    EXPECT_TRUE(Owns(oldLamp));
    EXPECT_EQ(player->GetItemCount("LAMP_NEW"), 0);

    // A trial piece of a room that is no mall's preview survives the closing
    // of another building screen.
    auto *room = dynamic_cast<SceneRoom *>(Scene::CreateScene(KUIElement::s_root, "bldg_house", false));
    ASSERT_NE(room, nullptr);
    room->ShowItem(-1, false, false, Item("LAMP_NEW", RGB4()));
    const int32_t other = KeyOf("LAMP_NEW");
    ASSERT_NE(other, -1);
    ViewBuilding::CreateForBuilding(nullptr, "bldg_bank");
    ASSERT_NE(Top(), nullptr);
    Leave();
    EXPECT_EQ(probe.saves, 2);
    EXPECT_TRUE(Owns(other));
    delete room;
}

TEST_F(MallPreviewTest, ACompanionsPurchasesAndOtherStoresLeaveThePlayersRoomAlone) {
    chartest::TestCharacter companion;
    ViewBuildingMall *screen = Open(&companion);
    const std::vector<int32_t> before = player->decorate;
    ClickStore(screen, "BTN_STORE2");
    ClickCategory(screen, "CATEGORY_COUCHES");
    ClickItem(screen, "COUCH_NEW");
    Accept();
    Buy(screen);
    EXPECT_TRUE(companion.HasItem("COUCH_NEW"));
    EXPECT_EQ(player->decorate, before) << "the checkout's regeneration is the player's only";
    Leave();
    EXPECT_FALSE(player->HasItem("COUCH_NEW")) << "the trial piece was cleared";
    EXPECT_EQ(player->decorate, before);

    // Items bought for the player in the other stores enter no room.
    struct Case {
        const char *button;
        const char *store;
    } cases[] = {{"BTN_STORE0", "bldg_clothes"}, {"BTN_STORE3", "bldg_general"}, {"BTN_STORE5", "bldg_spa"}};
    screen = Open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.store);
        EventHandler::TriggerEvents(new EEventInt("EVENT_TAB_SELECTED", TabController::kTabMall));
        ClickStore(screen, c.button);
        ASSERT_EQ(screen->currentStoreId, c.store);
        const int32_t key = player->AddItemCopy("COUCH_NEW", true, RGB4());
        EventHandler::TriggerEvents(new EEventInt("EVENT_CART_ITEM_ADDED_TO_PLAYER", key));
        EXPECT_EQ(player->decorate, before);
        EXPECT_EQ(Place(screen, DATUM_TYPE_COUCH)->key, oldCouch);
    }
}

// [SECTION] Without the preview's layout

// A layout without the node, its mask or its scene leaves the preview empty;
// a mask name that leaves the data folder (though it names the real file)
// loads no picture.
class MallBrokenPreviewTest : public MallPreviewTest, public ::testing::WithParamInterface<const char *> {
protected:
    void SetUp() override {
        const std::string kind = GetParam();
        if (kind == "no node")
            previewLayout = "<data/>";
        else if (kind == "no mask")
            previewLayout = R"(<data><views><view name="BLDG_MALL"><scene scale="1"/></view></views></data>)";
        else if (kind == "no scene")
            previewLayout = R"(<data><views><view name="BLDG_MALL"><mask><file>a.png</file></mask></view></views></data>)";
        else if (kind == "parent segment")
            previewLayout = PreviewLayout("images/../images/mall/mask.png");
        else
            previewLayout = PreviewLayout(dataFile("images/mall/mask.png"));
        MallPreviewTest::SetUp();
    }
    bool RoomExpected() const {
        const std::string kind = GetParam();
        return kind == "parent segment" || kind == "absolute";
    }
};

TEST_P(MallBrokenPreviewTest, PurchasesStillWork) {
    ViewBuildingMall *screen = Open();
    EXPECT_EQ(screen->maskGraphic, nullptr);
    EXPECT_EQ(screen->previewRoom != nullptr, RoomExpected());
    EXPECT_EQ(screen->savedWallColors, RoomExpected() ? kArrivalWalls : RGB4());
    ClickStore(screen, "BTN_STORE2");
    ClickCategory(screen, "CATEGORY_WALLS");
    PickColours(kRed);
    CancelChooser();
    ClickCategory(screen, "CATEGORY_COUCHES");
    ClickItem(screen, "COUCH_NEW");
    PickColours(kRed);
    Accept();
    Buy(screen);
    EXPECT_EQ(player->GetMoney("onhand"), 10000.0f - 200.0f);
    const int32_t couch = KeyOf("COUCH_NEW");
    ASSERT_NE(couch, -1) << "paid for, so owned";
    EXPECT_TRUE(InRoom(couch));
    EXPECT_EQ(player->GetItemWithKey(couch).colors, kRed);
    EXPECT_EQ(player->walls, kArrivalWalls);
    Leave();
    EXPECT_TRUE(Owns(couch));
}

INSTANTIATE_TEST_SUITE_P(Layouts, MallBrokenPreviewTest,
                         ::testing::Values("no node", "no mask", "no scene", "parent segment", "absolute"));

} // namespace
