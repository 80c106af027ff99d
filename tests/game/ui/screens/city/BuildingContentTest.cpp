// The shipped building content, in both layouts: every interior scene builds
// with its background, people can walk every floor between any two spots,
// shopkeepers stand where they serve with five lines and five voices each,
// every home has a place for every kind of furnishing, the building
// screens' own layouts hold the elements their screens look up, and every
// building with people or a store has its sound list of shipped sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "game/sim/characters/Router.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/NameRegistry.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/GuiQuantitySelector.h"
#include "game/ui/widgets/GuiScrollbar.h"
#include "game/ui/widgets/GuiScrollbox.h"
#include "game/ui/widgets/GuiSlider.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/GuiTicker.h"
#include "game/ui/hud/GuiProprietor.h"
#include "game/ui/hud/GuiScreenShow.h"
#include "game/ui/widgets/GuiItem.h"
#include "game/ui/panels/GuiRoomItem.h"
#include "game/ui/screens/city/SceneRoom.h"
#include "game/ui/screens/city/ViewBuilding.h"
#include "tests/game/ui/screens/city/ContentFixture.h"

namespace {

using contenttest::Staged;

const std::vector<std::string> kPeopleScenes = {
    "bldg_selfhelp", "bldg_cityhall", "bldg_diner",      "bldg_bank",       "bldg_college",    "bldg_hospital",
    "bldg_mall",     "bldg_police",   "bldg_gym",        "bldg_pawnshop",   "bldg_restaurant", "bldg_cars",
    "bldg_fairgrounds", "bldg_stadium", "bldg_daycare", "bldg_university", "bldg_travel"};
const std::vector<std::string> kStoreScenes = {"bldg_clothes", "bldg_electronics", "bldg_furniture",
                                               "bldg_general", "bldg_pets",        "bldg_spa"};
const std::vector<std::string> kBuildingContentRooms = {"bldg_apartment", "bldg_condo", "bldg_house", "bldg_mansion"};
// Where a shopkeeper serves besides the six stores.
const std::set<std::string> kCounters = {"bldg_diner", "bldg_restaurant", "bldg_bank",
                                         "bldg_pawnshop", "bldg_cars", "bldg_travel"};

// A view that shows one layout of the data.
class LayoutView : public View {
public:
    LayoutView() : View("LayoutView") {}
};

class BuildingContentTest : public contenttest::StagedContentTest {
protected:
    void SetUp() override {
        contenttest::StagedContentTest::SetUp();
        // The shopkeepers' bubbles take their toggle from the shared templates.
        ASSERT_NO_FATAL_FAILURE(MergeStaged({"scenes", "views", "templates"}));
        KMiscTools::setDataPath(ORVANTA_STAGED_DATA);
        g_database = new Database();
        g_player = new Player();
        for (auto row : {GuiTicker::RegisterFactoryRow, GuiScreenShow::RegisterFactoryRow,
                         GuiProprietor::RegisterFactoryRow, GuiAvatar::RegisterFactoryRow,
                         GuiGridArea::RegisterFactoryRow, GuiScrollbox::RegisterFactoryRow,
                         GuiScrollbar::RegisterFactoryRow, GuiSlider::RegisterFactoryRow,
                         GuiQuantitySelector::RegisterFactoryRow, GuiItem::RegisterFactoryRow})
            row();
        NameRegistry::ClearFailedLookups();
        NameRegistry::SetRecording(true);
    }
    // The failed lookups of required names since the set-up.
    void TearDown() override {
        NameRegistry::SetRecording(false);
        NameRegistry::ClearFailedLookups();
        contenttest::StagedContentTest::TearDown();
    }
    static std::vector<std::string> Failures() { return NameRegistry::FailedLookups(); }

    static bool HasPicture(KUIElement *element) { return element && element->getWidth() > 1.0f; }
};

TEST_P(BuildingContentTest, PeopleCanWalkBetweenAnyTwoSpotsOfEveryPeopleScene) {
    for (const std::string &id : kPeopleScenes) {
        Scene *scene = Scene::CreateScene(KUIElement::s_root, id, false);
        ASSERT_NE(scene, nullptr) << id;
        EXPECT_TRUE(HasPicture(scene->element("BACKGROUND"))) << id;
        ASSERT_NE(scene->router, nullptr) << id;
        const std::vector<std::string> &spots = scene->router->waypointNames;
        ASSERT_GE(spots.size(), 2u) << id;
        EXPECT_LT(scene->router->minY, scene->router->maxY) << id;
        for (const std::string &from : spots)
            for (const std::string &to : spots)
                if (from != to) {
                    EXPECT_FALSE(scene->router->FindRoute(from, to, false).empty()) << id << " " << from << "-" << to;
                }
        // The spots stand inside the scene's width in either layout.
        for (const auto &[name, point] : scene->router->waypoints) {
            EXPECT_GT(point.x, 0.0f) << id << " " << name;
            EXPECT_LT(point.x, GetParam() ? 1600.0f : 1200.0f) << id << " " << name;
        }
        delete scene;
    }
    EXPECT_EQ(Failures(), std::vector<std::string>{});
}

TEST_P(BuildingContentTest, ShopkeepersStandWhereTheyServeWithFiveLinesAndVoices) {
    std::vector<std::string> scenes = kPeopleScenes;
    scenes.insert(scenes.end(), kStoreScenes.begin(), kStoreScenes.end());
    for (const std::string &id : scenes) {
        Scene *scene = Scene::CreateScene(KUIElement::s_root, id, false);
        EXPECT_TRUE(HasPicture(scene->element("BACKGROUND"))) << id;
        KUIElement *figure = scene->element(id);
        const bool serves = kCounters.count(id) || std::find(kStoreScenes.begin(), kStoreScenes.end(), id) !=
                                                       kStoreScenes.end();
        ASSERT_EQ(figure != nullptr, serves) << id;
        if (serves) {
            ASSERT_TRUE(figure->hasClassTag("GuiProprietor")) << id;
            auto *shopkeeper = static_cast<GuiProprietor *>(figure);
            EXPECT_TRUE(HasPicture(shopkeeper->GetAvatar())) << id;
            ASSERT_NE(shopkeeper->GetBlink(), nullptr) << id;
            // A blink comes within its countdown and is over in a few frames:
            // a blink sprite that never ends leaves the lids shut for good.
            GuiSprite *blink = shopkeeper->GetBlink();
            for (int32_t frame = 0; frame < 80 && !blink->visible; ++frame)
                shopkeeper->update();
            EXPECT_TRUE(blink->visible) << id << " never blinks";
            int32_t shut = 0;
            for (; shut < 30 && blink->visible; ++shut) {
                blink->update();
                shopkeeper->update();
            }
            EXPECT_LT(shut, 10) << id << "'s eyes stay shut";
            ASSERT_NE(shopkeeper->GetBubble(), nullptr) << id;
            for (int32_t line = 0; line < 5; ++line) {
                const std::string voice = testsupport::readFile(Staged(GuiProprietor::VoicePath(id, line)));
                EXPECT_EQ(voice.substr(0, 4), "OggS") << GuiProprietor::VoicePath(id, line);
                const std::string key = GuiProprietor::TextID(id, line);
                EXPECT_NE(FontSystem::GetString(key), key) << key;
            }
        }
        delete scene;
    }
    Scene *police = Scene::CreateScene(KUIElement::s_root, "bldg_police", false);
    KUIElement *prisoner = police->element("AVATAR_POLICE");
    EXPECT_TRUE(prisoner && prisoner->hasClassTag("GuiAvatar"));
    delete police;
    EXPECT_EQ(Failures(), std::vector<std::string>{});
}

TEST_P(BuildingContentTest, EveryHomeHasAPlaceForEveryKindOfFurnishing) {
    std::vector<int32_t> kinds = {DATUM_TYPE_WALL, DATUM_TYPE_FLOOR, DATUM_TYPE_CEILING, DATUM_TYPE_WALLUNIT_UNDERLAY,
                                  DATUM_TYPE_DOG,  DATUM_TYPE_CAT,   DATUM_TYPE_FISH};
    for (int32_t type = DATUM_TYPE_COUCH; type <= DATUM_TYPE_LAPTOP; ++type)
        kinds.push_back(type);
    for (const std::string &id : kBuildingContentRooms) {
        auto *room = new SceneRoom(KUIElement::s_root, id);
        for (int32_t type : kinds) {
            auto found = room->itemsByType.find(type);
            EXPECT_TRUE(found != room->itemsByType.end() && !found->second.places.empty()) << id << " " << type;
        }
        // Every piece that moves aside names a place of the same room.
        for (const auto &[type, entry] : room->itemsByType)
            for (GuiRoomItem *place : entry.places)
                if (!place->dependsOn.empty()) {
                    EXPECT_NE(GuiRoomItem::FindPlace(place->dependsOn), nullptr) << id;
                }
        delete room;
    }
}

// The notices of a building that opens put its name first; names are
// singular ("Bank") and plural ("Condominiums") alike, so no verb that
// agrees with one of them follows the name. The popup's title names the
// building; its body tells what the place offers, without the title again.
TEST_P(BuildingContentTest, TheOpeningNoticesReadRightForEveryBuildingsName) {
    for (const char *id : {"NOTIFY_BUILDING_UNLOCK", "BUILDING_FRESHLY_UNLOCKED_TITLE"}) {
        const std::string text = FontSystem::GetString(id);
        ASSERT_NE(text.find("{0}"), std::string::npos) << id << ": " << text;
        for (const char *verb : {"{0} is ", "{0} are ", "{0} has ", "{0} have "})
            EXPECT_EQ(text.find(verb), std::string::npos) << id << ": " << text;
    }
    XMLData popups;
    ASSERT_TRUE(popups.Load((std::string(ORVANTA_STAGED_DATA) + "/popups.dat").c_str(), false));
    XMLData *root = popups.GetChild("popups") ? popups.GetChild("popups") : &popups;
    size_t checked = 0;
    for (int i = 0; i < root->GetChildCount(); ++i) {
        XMLData *popup = root->ChildAt(i);
        const std::string name = popup->GetProperty("name");
        if (name.rfind("UNLOCK_BLDG_", 0) != 0) continue;
        XMLData *message = popup->GetChildWithProperty("text", "name", "TXT_MESSAGE");
        ASSERT_NE(message, nullptr) << name;
        const std::vector<std::string> values{"Travel Agency"};
        const std::string title = FontSystem::GetString(popup->GetProperty("titleID"), values);
        const std::string body = FontSystem::GetString(message->GetProperty("stringID"), values);
        EXPECT_FALSE(body.empty()) << name;
        EXPECT_EQ(body.find(title), std::string::npos) << name << ": the body repeats the title: " << body;
        ++checked;
    }
    EXPECT_EQ(checked, 26u);
}

// A building's description follows its name on a line of the new-jobs
// popup: every one fits that line, which holds one row of words.
TEST_P(BuildingContentTest, EveryBuildingsDescriptionFitsTheNewJobsLine) {
    XMLData popups;
    ASSERT_TRUE(popups.Load((std::string(ORVANTA_STAGED_DATA) + "/popups.dat").c_str(), false));
    XMLData *root = popups.GetChild("popups") ? popups.GetChild("popups") : &popups;
    XMLData *popup = root->GetChildWithProperty("popup", "name", "ALERT_NEWJOB");
    XMLData *row = popup ? popup->GetChildWithProperty("template", "name", "TEMPLATE_NEW_JOB") : nullptr;
    XMLData *node = row ? row->GetChildWithProperty("text", "name", "TXT_JOB_DESCRIPTION") : nullptr;
    ASSERT_NE(node, nullptr);
    KUIElement holder;
    auto *line = dynamic_cast<GuiText *>(GuiFactory::Create(node, &holder, nullptr));
    ASSERT_NE(line, nullptr);
    size_t checked = 0;
    for (const char *id : {"bldg_selfhelp", "bldg_cityhall", "bldg_apartment", "bldg_general", "bldg_diner",
                           "bldg_bank", "bldg_college", "bldg_hospital", "bldg_mall", "bldg_police", "bldg_gym",
                           "bldg_clothes", "bldg_electronics", "bldg_pawnshop", "bldg_furniture", "bldg_restaurant",
                           "bldg_condo", "bldg_pets", "bldg_spa", "bldg_cars", "bldg_fairgrounds", "bldg_stadium",
                           "bldg_daycare", "bldg_university", "bldg_travel", "bldg_house"}) {
        Datum *building = g_database->GetDatum(id);
        ASSERT_NE(building, nullptr) << id;
        EXPECT_EQ(building->GetDescription().find("of the city"), std::string::npos) << id;
        line->SetStringValues(building->GetName(), building->GetDescription(), "");
        EXPECT_LE(line->getLayoutWidth(), line->getWidth() + 1.0f) << id << ": " << line->getText();
        EXPECT_LE(line->getTextHeight(), line->getHeight() + 1.0f) << id << ": " << line->getText();
        ++checked;
    }
    EXPECT_EQ(checked, 26u);
}

TEST_P(BuildingContentTest, TheScreensLayoutsHoldWhatTheirScreensLookUp) {
    const struct {
        const char *view;
        std::vector<std::pair<std::string, std::string>> elements; // name, class tag
        std::vector<std::string> templates;
    } layouts[] = {
        {"BUILDING", {{"TXT_TITLE", "GuiText"}, {"TABS", "GuiTabBar"}}, {}},
        // A ticker runs through a window in the room, short of the panel
        // and below the sidebar, never across the sidebar's top.
        {"BLDG_BANK",
         {{"TICKER_STOCKS", "GuiTicker"}, {"TICKER_WINDOW", "GuiSprite"}},
         {"deposit_withdraw_selector", "buy_sell_invest_selector"}},
        {"BLDG_POLICE", {{"TICKER_NEWS", "GuiTicker"}, {"TICKER_WINDOW", "GuiSprite"}}, {}},
        {"BLDG_STADIUM", {{"screen", "GuiScreenShow"}}, {}},
        {"CHATTING_WITH_NPCS",
         {{"EXPLAIN_BODY", "GuiText"},
          {"CHAT_RESPONSE", "GuiText"},
          {"TXT_ACTIVITIES", "GuiText"},
          {"RELATIONSHIP_STATUS", "GuiText"},
          {"BTN_CHAT", "GuiButton"},
          {"BTN_ACTIVITY", "GuiButton"},
          {"AVATAR", "GuiAvatar"},
          {"MTR_HOW_WELL_FRIENDS", "GuiMeter"},
          {"activity_list", "GuiGridArea"},
          {"GRID_ACTIVITIES", "GuiScrollbox"}},
         {"TEMPLATE_BTN_ACTIVITY"}},
    };
    for (const auto &layout : layouts) {
        auto *view = new LayoutView();
        view->LoadTemplate(layout.view);
        for (const auto &[name, tag] : layout.elements) {
            auto found = view->namedElements.find(name);
            ASSERT_NE(found, view->namedElements.end()) << layout.view << " " << name;
            // The big screen carries no class tag of its own.
            const bool isKind = tag == "GuiScreenShow" ? dynamic_cast<GuiScreenShow *>(found->second) != nullptr
                                                       : found->second->hasClassTag(tag.c_str());
            EXPECT_TRUE(isKind) << layout.view << " " << name << " " << tag;
        }
        for (const std::string &name : layout.templates)
            EXPECT_TRUE(view->localTemplates.count(name)) << layout.view << " " << name;
        delete view;
    }
    // The tickers make their symbols, the big screen has both results.
    auto *bank = new LayoutView();
    bank->LoadTemplate("BLDG_BANK");
    auto *stocks = static_cast<GuiTicker *>(bank->namedElements["TICKER_STOCKS"]);
    for (const char *symbolName : {"STOCK_UP", "STOCK_DOWN", "STOCK_UNCHANGED"}) {
        GuiTickerSymbol *symbol = stocks->CreateTickerSymbol(symbolName);
        ASSERT_NE(symbol, nullptr) << symbolName;
        EXPECT_NE(dynamic_cast<GuiText *>(symbol->GetElement("TXT_NAME")), nullptr) << symbolName;
        EXPECT_NE(dynamic_cast<GuiText *>(symbol->GetElement("TXT_VALUE")), nullptr) << symbolName;
    }
    delete bank;
    auto *police = new LayoutView();
    police->LoadTemplate("BLDG_POLICE");
    auto *newsTicker = static_cast<GuiTicker *>(police->namedElements["TICKER_NEWS"]);
    GuiTickerSymbol *news = newsTicker->CreateTickerSymbol("SYMBOL_NEWS");
    ASSERT_NE(news, nullptr);
    EXPECT_NE(dynamic_cast<GuiText *>(news->GetElement("TXT_BLURB")), nullptr);
    delete police;
    EXPECT_EQ(Failures(), std::vector<std::string>{});
}

// The mall's hall borrows the general store's list.
TEST_P(BuildingContentTest, EveryBuildingsSoundListLoadsWithALoopAQueueAndShippedSounds) {
    std::vector<std::string> ids = kStoreScenes;
    for (const std::string &id : kPeopleScenes)
        if (id != "bldg_mall") ids.push_back(id);
    for (const std::string &id : ids) {
        std::vector<AmbienceEntry> entries;
        ASSERT_TRUE(ViewBuilding::ReadAmbience(id, entries)) << id;
        int loops = 0;
        int queued = 0;
        for (const AmbienceEntry &entry : entries) {
            loops += entry.kind == AmbienceEntry::Kind::Loop;
            queued += entry.kind == AmbienceEntry::Kind::Queue;
            EXPECT_TRUE(std::filesystem::is_regular_file(Staged(entry.file))) << id << " " << entry.file;
            if (entry.kind == AmbienceEntry::Kind::Incidental) {
                EXPECT_GT(entry.minimum, 0) << id << " " << entry.key;
                EXPECT_LE(entry.minimum, entry.maximum) << id << " " << entry.key;
            }
        }
        EXPECT_EQ(loops, 1) << id;
        EXPECT_GT(queued, 0) << id;
    }
    std::vector<AmbienceEntry> none;
    EXPECT_FALSE(ViewBuilding::ReadAmbience("bldg_mall", none));
}

INSTANTIATE_TEST_SUITE_P(Layouts, BuildingContentTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &layout) { return layout.param ? "Wide" : "Narrow"; });

} // namespace
