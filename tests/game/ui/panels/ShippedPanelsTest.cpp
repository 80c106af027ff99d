// The building panels over the shipped data, in both layouts: every panel's
// node builds through the panel base with the containers, widgets,
// templates and animations its class looks up, and the panels that list
// records fill their lists from the shipped record table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/KImage.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/TravelManager.h"
#include "game/framework/ScreenGeometry.h"
#include "game/ui/widgets/BasicAnimation.h"
#include "game/ui/widgets/GuiCheckLabel.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiPalette.h"
#include "game/ui/widgets/GuiScrollbox.h"
#include "game/ui/widgets/GuiSortButton.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/widgets/GuiTipContent.h"
#include "game/ui/widgets/GuiUpgradeInfo.h"
#include "game/ui/hud/GuiAnimatedInfoBackground.h"
#include "game/ui/hud/GuiAvatar.h"
#include "game/ui/panels/GuiInfoBoxJobs.h"
#include "game/ui/panels/GuiInvestmentStatus.h"
#include "game/ui/panels/InterfaceCityhall.h"
#include "engine/ui/KUIText.h"
#include "game/ui/panels/InterfaceCourses.h"
#include "game/ui/panels/InterfaceFairgrounds.h"
#include "game/ui/panels/InterfaceFood.h"
#include "game/ui/panels/InterfaceDecorate.h"
#include "game/ui/panels/InterfaceGeneralStore.h"
#include "game/ui/panels/InterfaceHome.h"
#include "game/ui/panels/InterfacePetTypes.h"
#include "game/ui/panels/InterfaceSpa.h"
#include "game/ui/panels/InterfaceTravel.h"
#include "game/ui/panels/InterfaceUpgrades.h"
#include "tests/game/ui/panels/ShopFixture.h"
#include "tests/support/TestSupport.h"

#ifndef ORVANTA_STAGED_DATA
#define ORVANTA_STAGED_DATA "."
#endif

namespace {

// What a panel's class looks up in its node: per container the widgets,
// then the local templates and the container animations.
struct ContainerNames {
    const char *container;
    std::vector<const char *> widgets;
    std::vector<const char *> animations;
};

struct PanelNames {
    const char *panel;
    std::vector<ContainerNames> containers;
    std::vector<const char *> templates;
};

const std::vector<const char *> kRequirementRows = {"TEMPLATE_NONE", "TEMPLATE_INTELLIGENCE", "TEMPLATE_CHARISMA",
                                                    "TEMPLATE_PRACTICALITY", "TEMPLATE_DATUM"};

const std::vector<const char *> kStoreWidgets = {"MALL_STORE_LIST", "boxstore_gridarea", "TIP_ITEM", "sale"};
const std::vector<const char *> kCategoryWidgets = {"BOXTYPE", "STORE_CART", "stores_gridarea", "GRID_BOXTYPE",
                                                    "BTN_BUY", "TIP_ITEM"};

std::vector<const char *> With(std::vector<const char *> names, const std::vector<const char *> &more) {
    names.insert(names.end(), more.begin(), more.end());
    return names;
}

const std::vector<PanelNames> &Panels() {
    static const std::vector<PanelNames> panels = {
        {"cityhall",
         {{"main",
           {"boxcity_gridarea", "BOXCITY", "SPR_UNLOCK_ANIM", "TIP_ITEM", "BTN_SORTA", "BTN_SORTB", "BTN_SORTC"},
           {"ANIM_MAIN_MOVE"}},
          {"info", {"infobox_bg", "infobox_container", "BTN_APPLY"}, {}}},
         With({"TEMPLATE_BTN_JOB", "TEMPLATE_BTN_LOCKED", "INFOBOX", "TEMPLATE_CLOTHING"}, kRequirementRows)},
        {"courses",
         {{"main",
           {"boxCou_gridarea", "COURSES_LIST", "SPR_UNLOCK_ANIM", "TIP_ITEM", "BTN_SORTA", "BTN_SORTB", "BTN_SORTC"},
           {"ANIM_MAIN_MOVE"}},
          {"info", {"infobox_bg", "infobox_container", "BTN_LEARN", "TXT_COMPLETE"},
           {"ANIM_INFO_START", "ANIM_INFO_ARRIVES"}}},
         With({"TEMPLATE_BTN_COURSE", "INFOBOX", "TEMPLATE_MAX_ENERGY"}, kRequirementRows)},
        {"work",
         {{"main",
           {"BTN_WORK", "TXT_JOB", "TXT_WAGES", "TXT_WAGES_EFFECT", "clothesBonusIcon", "TXT_CLOTHING_BONUS_LABEL",
            "TXT_CLOTHING_BONUS", "TXT_CLOTHING_BONUS_EFFECT", "TXT_EXPERTPERCENT", "TXT_EXPERT_STEPS_LEFT",
            "TXT_NEXT_JOB", "TXT_ENERGY_NOTE"},
           {}},
          {"meters", {"MTR_EXPERT"}, {}}},
         {}},
        {"workshopchoice", {{"main", {"BTN_CHOOSE_SHOP"}, {}}}, {}},
        {"research",
         {{"hasPHD", {"TXT_TESTS", "TXT_COMPLETED", "MTR_PROGRESS", "TXT_KNOBEL"}, {}}, {"noPHD", {}, {}}},
         {}},
        {"bank",
         {{"main", {"TXT_INTEREST", "TXT_BALANCE", "BTN_DEPOSIT", "BTN_WITHDRAW", "BTN_INVEST"}, {}}},
         {}},
        {"invest", {{"main", {"INVEST", "invest_gridarea"}, {}}}, {"TEMPLATE_STOCK_INFO"}},
        {"general_store",
         {{"main",
           {"GENERAL_STORE_BOX", "GENERAL_STORE_CART", "boxstore_gridarea", "cart_gridarea", "BTN_BUY",
            "TXT_NOITEMS", "TIP_ITEM", "sale"},
           {}}},
         {"TEMPLATE_BTN_ITEM"}},
        {"mall",
         {{"MAIN",
           {"TIP_ITEM", "BTN_STORE0", "BTN_STORE1", "BTN_STORE2", "BTN_STORE3", "BTN_STORE4", "BTN_STORE5"},
           {}}},
         {}},
        {"sleep", {{"main", {"BTN_SLEEP", "out_of_time", "BTN_BACK"}, {}}}, {}},
        {"daycare", {{"main", {"BTN_DAYCARE", "TXT_INFO"}, {}}}, {}},
        {"hospital", {{"main", {"BTN_FLUSHOT", "TXT_FLUSHOT_SHORTAGE"}, {}}}, {}},
        {"edicts",
         {{"main",
           {"BTN_EDICT0", "BTN_EDICT1", "BTN_EDICT2", "BTN_EDICT3", "BTN_EDICT4", "BTN_EDICT5", "BTN_EDICT6",
            "BTN_EDICT7"},
           {}}},
         {}},
        {"mayor",
         {{"main", {"GRID_POPULARITY", "TXT_DISTRICT", "TXT_DAYS_REMAINING", "BTN_CAMPAIGN", "TXT_HELP_TEXT"}, {}}},
         {"TEMPLATE_TXT_CANDIDATE_HEADER", "TEMPLATE_TXT_POPULARITY_HEADER", "TEMPLATE_TXT_CANDIDATE",
          "TEMPLATE_TXT_POPULARITY"}},
        {"stadium",
         {{"stats",
           {"TXT_RECORD", "TXT_SEASONS", "TXT_SUPERFAN", "TXT_GAME", "TXT_CHAMPIONSHIP_WON", "TXT_CHAMPIONSHIP_LOST"},
           {}},
          {"watch", {"BTN_WATCH", "TXT_WATCH"}, {"ANIM_WATCH_HIDE", "ANIM_WATCH_SHOW"}},
          {"skip", {"BTN_SKIP"}, {"ANIM_SKIP_SHOW", "ANIM_SKIP_HIDE"}}},
         {}},
        {"cars",
         {{"main", {"boxCar_gridarea", "TIP_ITEM"}, {}},
          {"info", {"BTN_NEXT", "TXT_NAME", "TXT_COST_LABEL", "MTR_SPEED", "MTR_FUN", "TXT_DESCRIPTION"}, {}}},
         {"TEMPLATE_BTN_ITEM"}},
        {"pawn_choice", {{"main", {"BTN_BUY", "BTN_SELL"}, {}}}, {}},
        {"pawn_buy",
         {{"main", {"PAWN_BUY_LIST", "PAWN_BUY_CART", "boxPaB_gridarea", "cart_gridarea", "BTN_BUY", "TIP_ITEM"}, {}}},
         {"TEMPLATE_BTN_ITEM", "TEMPLATE_BTN_CLOTHING"}},
        {"pawn_sell",
         {{"main",
           {"PAWN_SELL_LIST", "PAWN_SELL_CART", "boxPaS_gridarea", "cart_gridarea", "BTN_SELL", "TIP_ITEM"},
           {}}},
         {"TEMPLATE_BTN_ITEM", "TEMPLATE_BTN_CLOTHING"}},
        {"mall_store_furniture", {{"main", kStoreWidgets, {}}}, {"TEMPLATE_BTN_ITEM"}},
        {"mall_store_electronics", {{"main", kStoreWidgets, {}}}, {"TEMPLATE_BTN_ITEM"}},
        {"mall_store_pet", {{"main", kStoreWidgets, {}}}, {"TEMPLATE_BTN_ITEM"}},
        {"store_category_furniture", {{"main", kCategoryWidgets, {}}}, {"TEMPLATE_BTN_CATEGORY", "TEMPLATE_BTN_ITEM"}},
        {"store_category_electronics",
         {{"main", kCategoryWidgets, {}}},
         {"TEMPLATE_BTN_CATEGORY", "TEMPLATE_BTN_ITEM"}},
        {"clothes",
         {{"shirts", {"TOPS", "tops_gridarea", "BTN_TRYSHIRT0", "BTN_TRYSHIRT1"}, {}},
          {"pants", {"BOTTOMS", "bottoms_gridarea", "BTN_TRYPANTS0", "BTN_TRYPANTS1"}, {}},
          {"shoes", {"SHOES", "shoes_gridarea", "BTN_TRYSHOES0", "BTN_TRYSHOES1"}, {}},
          {"main", {"BTN_COLOR_SHIRTS", "BTN_COLOR_PANTS", "BTN_COLOR_SHOES", "BTN_BUY", "TIP_ITEM", "sale"}, {}}},
         {"TEMPLATE_BTN_CLOTHING"}},
        {"wardrobe",
         {{"main",
           {"SCROLLBOX_SHIRTS", "WARDROBE_GRID_SHIRT", "SCROLLBOX_PANTS", "WARDROBE_GRID_PANTS", "SCROLLBOX_SHOES",
            "WARDROBE_GRID_SHOES", "TIP_ITEM", "TXT_CURRENTSHIRT", "TXT_CURRENTPANTS", "TXT_CURRENTSHOES",
            "BTN_LOAD_PRESET_0", "BTN_LOAD_PRESET_1", "BTN_LOAD_PRESET_2"},
           {}},
          {"presets", {"BTN_SAVE_PRESET_0", "BTN_SAVE_PRESET_1", "BTN_SAVE_PRESET_2"}, {}}},
         {"TEMPLATE_BTN_ITEM"}},
        {"color",
         {{"BASIC_1", {"BTN_MODE", "BTN_PICK0", "SPR_PICK0_SWATCH", "BTN_PICK7", "SPR_PICK7_SWATCH"}, {}},
          {"BASIC_4", {"BTN_MODE", "BTN_PICK0", "SPR_PICK0_SWATCH", "BTN_PICK7", "SPR_PICK7_SWATCH"}, {}},
          {"COMMON_1", {"LBL_ITEM", "BTN_CURRENT0_1", "SPR_CURRENT0_SWATCH_1"}, {}},
          {"COMMON_4", {"LBL_ITEM", "BTN_CURRENT0_4", "SPR_CURRENT0_SWATCH_4", "BTN_CURRENT3_4", "SPR_CURRENT3_SWATCH_4"}, {}},
          {"ADVANCED", {"BTN_MODE", "HUE"}, {}},
          {"ADVANCED_BG", {}, {}}},
         {}},
        {"home",
         {{"main",
           {"BTN_SWITCH", "BTN_IMPROVE", "BTN_DECORATE", "BTN_RELAX", "BTN_CLOTHES", "BTN_SLEEP", "MTR_SICKNESS",
            "sickFace", "happyFace", "TIP_HOME"},
           {}}},
         {}},
        {"relocation", {{"main", {"CURRENT", "back_cancel", "OPTION_RENT", "BTN_RENT", "OPTION_BUY", "BTN_BUY"}, {}}}, {}},
        {"petTypes", {{"main", {"BTN_DOGS", "BTN_CATS", "BTN_FISH"}, {}}}, {}},
        {"spaSelect", {{"main", {"BTN_HAIR", "BTN_EYES", "BTN_LIPS", "BTN_SKIN", "TIP_ITEM"}, {}}}, {}},
        {"decorate",
         {{"main", {"DECORATE_LIST", "DECORATE_CART", "boxDec_gridarea", "cart_gridarea", "TIP_ITEM"}, {}}},
         {"TEMPLATE_BTN_ITEM"}},
        {"upgrades", {{"main", {"GRID_UPGRADES", "TIP_ITEM"}, {}}}, {"TEMPLATE_UPGRADE_INFO"}},
        {"police", {{"bail", {"TXT_BAILNAME", "TXT_BAILINFO", "BTN_BAIL"}, {}}, {"default", {}, {}}}, {}},
        {"travel",
         {{"main",
           {"TRAIN_BUTTON", "CRUISE_BUTTON", "PLANE_BUTTON", "SPACESHIP_BUTTON", "TXT_NUMBER_TAKEN", "TIP_ITEM"},
           {"ANIM_MAIN_ARRIVES"}},
          {"info", {"TXT_TRIP", "TXT_COST", "TXT_ENERGY", "TXT_DESCRIPTION", "TXT_HAPPY", "TXT_DAYS", "BTN_OK"},
           {"ANIM_INFO_START", "ANIM_INFO_ARRIVES"}}},
         {}},
        {"food",
         {{"main", {"boxfood_gridarea", "TIP_ITEM"}, {"ANIM_MAIN_ARRIVES"}},
          {"food_info", {"BTN_EAT", "TXT_NAME", "TXT_HAPPY", "TXT_DESCRIPTION", "TXT_COST", "ITEM_ICON"},
           {"ANIM_INFO_START", "ANIM_INFO_ARRIVES"}}},
         {"TEMPLATE_BTN_ITEM"}},
        {"fairground",
         {{"main", {"BOXFAIR", "boxFair_gridarea", "TIP_ITEM"}, {"ANIM_MAIN_MOVE"}},
          {"info", {"TXT_RIDE", "TXT_COST", "TXT_ENERGY", "TXT_DESCRIPTION", "TXT_HAPPY"}, {"ANIM_INFO_MOVE"}}},
         {"TEMPLATE_BTN_WITHGUIDE", "TEMPLATE_BTN_NOGUIDE"}},
        {"self_help",
         {{"main",
           {"DETAILS_SELF", "challenge_name", "challenge_help", "challenge_done", "ICON", "RING", "locked",
            "locked_info", "locked_quest_info", "reward_info", "reward_amount", "challenge_current",
            "BTN_ACCEPT_CHALLENGE", "challenge_potential", "select", "BTN_CPU_PICK_CHALLENGE", "select_desc",
            "back_cancel"},
           {}}},
         {"checkLabelTemplate"}},
    };
    return panels;
}

std::string StagedShippedPanels(const std::string &name) {
    return std::string(ORVANTA_STAGED_DATA) + "/" + name;
}

// The height a PNG file's header gives; 0 when it cannot be read.
float PictureHeight(const std::string &path) {
    unsigned char header[24] = {};
    std::ifstream file(path, std::ios::binary);
    if (!file.read(reinterpret_cast<char *>(header), sizeof header)) return 0.0f;
    return static_cast<float>((header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23]);
}

class ShippedPanelsTest : public shoptest::ShopTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        for (auto row : {GuiScrollbox::RegisterFactoryRow, GuiTip::RegisterFactoryRow,
                         GuiAnimatedInfoBackground::RegisterFactoryRow, GuiInfoBoxJobs::RegisterFactoryRow,
                         GuiInvestmentStatus::RegisterFactoryRow, GuiPalette::RegisterFactoryRow,
                         GuiAvatar::RegisterFactoryRow})
            row();
        GuiSortGroup::RegisterFactoryRows();
        g_widescreen = GetParam();
        const std::string layout = g_widescreen ? "interfaces.dat" : "interfaces_nonWide.dat";
        for (const std::string &file : {layout, std::string("tooltips.dat")})
            ASSERT_TRUE(data.Load(StagedShippedPanels(file).c_str(), false)) << file;
        ASSERT_TRUE(shippedStrings.Load(StagedShippedPanels("strings.dat").c_str(), false));
        FontSystem::Init(shippedStrings.GetChild("strings"));
        World(testsupport::readFile(StagedShippedPanels("database.txt")));
    }
    void TearDown() override {
        for (const char *tag : {"scrollbox", "tooltip", "animatedinfoboxbg", "infobox", "investment_status",
                                "sortgroup", "sortbutton", "palette", "avatar"})
            GuiFactory::Register(tag, nullptr);
        ShopTest::TearDown();
    }

    XMLData shippedStrings;
};

TEST_P(ShippedPanelsTest, EveryPanelNodeHoldsWhatItsClassLooksUp) {
    for (const PanelNames &names : Panels()) {
        SCOPED_TRACE(names.panel);
        auto *panel = new Interface(KUIElement::s_root, "", names.panel);
        for (const ContainerNames &container : names.containers) {
            SCOPED_TRACE(container.container);
            auto filed = panel->containers.find(container.container);
            ASSERT_NE(filed, panel->containers.end());
            for (const char *widget : container.widgets)
                EXPECT_NE(panel->element(container.container, widget), nullptr) << widget;
            for (const char *animation : container.animations)
                EXPECT_EQ(filed->second.animations.count(animation), 1u) << animation;
        }
        for (const char *templateName : names.templates)
            EXPECT_EQ(panel->templates.count(templateName), 1u) << templateName;
        delete panel;
    }
}

// Relative luminance of an sRGB colour with channels in 0..1.
double ShippedPanelsLuminance(double r, double g, double b) {
    auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

// The work panel's job title against the panel picture under its middle:
// a contrast of at least 4.5 to 1, so that it can be read.
TEST_P(ShippedPanelsTest, TheWorkPanelsJobTitleReadsOnThePanel) {
    auto *panel = new Interface(KUIElement::s_root, "", "work");
    auto *title = dynamic_cast<GuiText *>(panel->element("main", "TXT_JOB"));
    KUIElement *back = panel->element("main", "SPR_PANEL");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(back, nullptr);
    const std::string path = StagedShippedPanels("images/interfaces/panels/panelBackground.png");
    const std::string bytes = testsupport::readFile(path);
    KImage picture;
    ASSERT_TRUE(picture.decodeImage(KImage::detectFormat(path.c_str()),
                                    reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size()));
    const int32_t x = int32_t(title->getX() + title->getWidth() / 2 - back->getX());
    const int32_t y = int32_t(title->getY() + title->getHeight() / 2 - back->getY());
    ASSERT_TRUE(x >= 0 && y >= 0 && x < picture.getWidth() && y < picture.getHeight()) << x << "," << y;
    uint8_t rgba[4];
    std::memcpy(rgba, &picture.getPixels()[size_t(y) * size_t(picture.getWidth()) + size_t(x)], 4);
    const double under = ShippedPanelsLuminance(rgba[0] / 255.0, rgba[1] / 255.0, rgba[2] / 255.0);
    const double text = ShippedPanelsLuminance(title->textColour[0], title->textColour[1], title->textColour[2]);
    const double contrast = (std::max(under, text) + 0.05) / (std::min(under, text) + 0.05);
    EXPECT_GE(contrast, 4.5);
    delete panel;
}

TEST_P(ShippedPanelsTest, ListPanelsFillFromTheShippedRecords) {
    g_player->SetTrait("intelligence", 100.0f);
    auto *board = new InterfaceCityhall(KUIElement::s_root);
    ASSERT_NE(board->jobGrid, nullptr);
    EXPECT_FALSE(board->jobButtons.empty());
    EXPECT_EQ(board->jobGrid->GetItems().size(), board->jobButtons.size());
    delete board;

    auto *courses = new InterfaceCourses(KUIElement::s_root, "bldg_college");
    ASSERT_NE(courses->courseGrid, nullptr);
    EXPECT_FALSE(courses->courseGrid->GetItems().empty());
    // A course's row says its cost as money, as its details box does.
    for (const auto &[id, row] : courses->buttonsById) {
        auto *cost = dynamic_cast<KUIText *>(row->GetElement("TXT_COST"));
        ASSERT_NE(cost, nullptr) << id;
        EXPECT_EQ(std::string(cost->getText()).rfind('$', 0), 0u) << id << " costs \"" << cost->getText() << "\"";
    }
    delete courses;

    for (const char *place : {"bldg_diner", "bldg_restaurant"}) {
        auto *food = new InterfaceFood(KUIElement::s_root, place);
        EXPECT_FALSE(food->foodButtons.empty()) << place;
        auto *eat = dynamic_cast<GuiButton *>(food->element("food_info", "BTN_EAT"));
        ASSERT_NE(eat, nullptr);
        EXPECT_NE(eat->GetElement("eat_txt"), nullptr);
        EXPECT_NE(eat->GetElement("not_hungry_txt"), nullptr);
        for (GuiItemButton *card : food->foodButtons)
            EXPECT_NE(card->GetElement("selected"), nullptr);
        delete food;
    }

    // The guide's cards carry the rating bars.
    for (bool guide : {false, true}) {
        if (guide) g_player->AddItemCopy("ITEM_RIDEGUIDE", true, RGB4{});
        auto *fair = new InterfaceFairgrounds(KUIElement::s_root);
        ASSERT_NE(fair->rideGrid, nullptr);
        EXPECT_FALSE(fair->rideGrid->GetItems().empty());
        EXPECT_EQ(fair->hasGuide, guide);
        EXPECT_EQ(fair->ratingMeters.size(), guide ? fair->rideGrid->GetItems().size() : 0u);
        EXPECT_EQ(fair->maxRideHappiness > 0, guide);
        delete fair;
    }

    auto *store = new InterfaceGeneralStore(KUIElement::s_root);
    ASSERT_NE(store->storeGrid, nullptr);
    EXPECT_FALSE(store->storeGrid->GetItems().empty());
    EXPECT_FALSE(store->element("main", "TXT_NOITEMS")->visible);
    // Each card names its thing under its picture and price, inside its row
    // of the grid, where a player tells the bags and the homes apart.
    for (KUIElement *element : store->storeGrid->GetItems()) {
        auto *card = dynamic_cast<GuiItemButton *>(element);
        ASSERT_NE(card, nullptr);
        const std::string id = card->GetItemRecord().id;
        auto *name = dynamic_cast<KUIText *>(card->GetElement("TXT_NAME"));
        ASSERT_NE(name, nullptr) << id;
        EXPECT_TRUE(name->visible) << id;
        ASSERT_NE(g_database->GetDatum(id), nullptr) << id;
        EXPECT_EQ(std::string(name->getText() ? name->getText() : ""), g_database->GetDatum(id)->GetName()) << id;
        EXPECT_LE(name->getY() + name->getHeight(), float(store->storeGrid->rowHeight)) << id;
    }
    delete store;
}

struct ShippedPanelsHeard {
    void On(EEvent *event) { names.push_back(event->GetName()); }
    std::vector<std::string> names;
};

// The buttons whose click events come from the layouts raise the events
// their screens listen to.
TEST_P(ShippedPanelsTest, HomeAndPetButtonsRaiseTheirEvents) {
    const struct {
        const char *panel;
        const char *button;
        const char *event;
    } cases[] = {
        {"home", "BTN_SWITCH", "EVENT_SWITCH_RENT_OWN"},   {"home", "BTN_IMPROVE", "EVENT_IMPROVE_MENU"},
        {"home", "BTN_DECORATE", "EVENT_DECORATE_MENU"},   {"home", "BTN_RELAX", "EVENT_RELAX_NOW"},
        {"home", "BTN_CLOTHES", "EVENT_WARDROBE_MENU"},    {"home", "BTN_SLEEP", "EVENT_SLEEP_NOW"},
        {"relocation", "BTN_RENT", "EVENT_RELOCATE_RENT"}, {"relocation", "BTN_BUY", "EVENT_RELOCATE_BUY"},
        {"relocation", "back_cancel", "EVENT_INTERFACE_BACK"},
        {"petTypes", "BTN_DOGS", "EVENT_PET_DOGS"},        {"petTypes", "BTN_CATS", "EVENT_PET_CATS"},
        {"petTypes", "BTN_FISH", "EVENT_PET_FISH"},        {"decorate", "BTN_BACK", "EVENT_INTERFACE_BACK"},
        {"upgrades", "BTN_BACK", "EVENT_INTERFACE_BACK"},  {"spaSelect", "BTN_BACK", "EVENT_INTERFACE_BACK"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.panel) + " " + c.button);
        auto *panel = new Interface(KUIElement::s_root, "", c.panel);
        ShippedPanelsHeard heard;
        EventHandler::appendMemberCallback(c.event, &heard, &ShippedPanelsHeard::On);
        auto *button = dynamic_cast<GuiButton *>(panel->element("main", c.button));
        ASSERT_NE(button, nullptr);
        KUIMessage click;
        click.code = KUIButton::kMessageClick;
        click.element = button;
        GuiButton::HandleMessage(&click);
        EXPECT_EQ(heard.names, std::vector<std::string>{c.event});
        EventHandler::RemoveEventsRelatedTo(&heard);
        delete panel;
    }
}

struct ShippedPanelsTips {
    void On(EEvent *event) {
        if (auto *tip = dynamic_cast<EEventTip *>(event)) asked.push_back(tip->GetText());
    }
    std::vector<NotificationText> asked;
};

// Relaxing at home costs energy: the home panel's relax tooltip names the
// cost as a plain positive amount, and relaxing takes exactly that amount.
TEST_P(ShippedPanelsTest, TheRelaxTooltipNamesTheEnergyRelaxingCosts) {
    g_player->home = "bldg_apartment";
    auto *panel = new InterfaceHome(KUIElement::s_root, "bldg_apartment");
    auto *relax = dynamic_cast<GuiButton *>(panel->element("main", "BTN_RELAX"));
    ASSERT_NE(relax, nullptr);
    ShippedPanelsTips tips;
    EventHandler::appendMemberCallback("EVENT_TOOLTIP_SHOW", &tips, &ShippedPanelsTips::On);
    KUIElement::sendMessageCode(relax, KUIMessage::kel(1), 0, 0, 0, 0, 0, 0);
    EventHandler::RemoveEventsRelatedTo(&tips);
    ASSERT_EQ(tips.asked.size(), 1u);
    ASSERT_EQ(tips.asked[0].values.size(), 2u);
    const std::string bonus = std::to_string(g_player->GetExpectedRelaxBonus());
    EXPECT_EQ(tips.asked[0].values[1], "Costs 10 energy and gives " + bonus + " happiness.");

    const float before = g_player->GetTrait("energy");
    g_player->Relax();
    EXPECT_FLOAT_EQ(g_player->GetTrait("energy"), before - 10.0f);
    delete panel;
}

// The pet kinds, the spa, the decoration and the upgrades fill their cards
// from the shipped records through their own classes.
TEST_P(ShippedPanelsTest, MallAndHomePanelsFillTheirCards) {
    auto *pets = new InterfacePetTypes(KUIElement::s_root);
    const struct {
        const char *card;
        const char *name;
    } kinds[] = {{"BTN_DOGS", "Dogs"}, {"BTN_CATS", "Cats"}, {"BTN_FISH", "Fish"}};
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.card);
        auto *button = dynamic_cast<GuiItemButton *>(pets->element(kind.card));
        ASSERT_NE(button, nullptr) << "an item card";
        EXPECT_EQ(shown(button->GetElement("btn_costRange")).find("2147483647"), std::string::npos)
            << "the shipped records of the kind give the range";
        EXPECT_EQ(shown(button->GetElement("TXT_NAME")), kind.name) << "the kind's category record";
    }
    delete pets;
    // The kinds' own category records leave every pet with the pet shop (its
    // sales and its investment), and every treatment with the spa.
    for (int32_t type : {DATUM_TYPE_DOG, DATUM_TYPE_CAT, DATUM_TYPE_FISH})
        EXPECT_EQ(g_database->GetCategoryOfType(type), "BLDG_PETS") << type;
    EXPECT_EQ(g_database->GetCategoryOfType(DATUM_TYPE_SPA), "BLDG_SPA");

    auto *spa = new InterfaceSpa(KUIElement::s_root);
    const struct {
        const char *button;
        const char *record;
    } treatments[] = {{"BTN_HAIR", "SPAHAIR"}, {"BTN_EYES", "SPAEYES"}, {"BTN_LIPS", "SPALIPS"}, {"BTN_SKIN", "SPASKIN"}};
    for (const auto &treatment : treatments) {
        SCOPED_TRACE(treatment.button);
        auto *button = dynamic_cast<GuiButton *>(spa->element("main", treatment.button));
        ASSERT_NE(button, nullptr);
        for (const char *child : {"ITEM_ICON", "TXT_NAME", "TXT_DESCRIPTION", "TXT_COST"})
            EXPECT_NE(button->GetElement(child), nullptr) << child;
        Datum *record = g_database->GetDatum(treatment.record);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->type, DATUM_TYPE_SPA);
        EXPECT_LT(record->money, 0) << "a treatment costs money";
        EXPECT_EQ(shown(button->GetElement("TXT_NAME")), record->GetName());
        EXPECT_EQ(shown(button->GetElement("TXT_DESCRIPTION")), record->GetDescription());
        EXPECT_NE(shown(button->GetElement("TXT_COST")).find(std::to_string(-record->money)), std::string::npos);
    }
    delete spa;

    // A player who owns nothing to place reads why the lists are empty and
    // where things to place are sold; once a couch is owned the note goes.
    auto *decorate = new InterfaceDecorate(KUIElement::s_root, "bldg_apartment");
    EXPECT_NE(decorate->listGrid, nullptr);
    EXPECT_NE(decorate->roomGrid, nullptr);
    KUIElement *note = decorate->element("main", "TXT_NOITEMS");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->visible);
    EXPECT_NE(shown(note).find("mall"), std::string::npos) << shown(note);
    delete decorate;
    g_player->AddItemCopy("COUCH_BASIC", true, RGB4());
    decorate = new InterfaceDecorate(KUIElement::s_root, "bldg_apartment");
    EXPECT_EQ(decorate->cards.size(), 1u);
    EXPECT_FALSE(decorate->element("main", "TXT_NOITEMS")->visible);
    delete decorate;

    auto *upgrades = new InterfaceUpgrades(KUIElement::s_root);
    ASSERT_NE(upgrades->grid, nullptr);
    ASSERT_FALSE(upgrades->cards.empty());
    EXPECT_EQ(upgrades->grid->GetItems().size(), upgrades->cards.size());
    for (const auto &[id, card] : upgrades->cards) {
        SCOPED_TRACE(id);
        EXPECT_NE(card->nameText, nullptr);
        EXPECT_NE(card->diyButton, nullptr);
        EXPECT_NE(card->progressMeter, nullptr);
        EXPECT_NE(card->lockedSprite, nullptr);
        EXPECT_NE(card->toUnlockText, nullptr);
        EXPECT_NE(card->completeSprite, nullptr);
        EXPECT_GT(card->getHeight(), 1.0f);
    }
    // The rooms of the order rules: a new player may start the first
    // bedroom only.
    const struct {
        const char *id;
        int32_t state;
    } rooms[] = {{"UPGRADE_BEDROOM1", InterfaceUpgrades::kAvailable},
                 {"UPGRADE_BEDROOM2", InterfaceUpgrades::kLocked},
                 {"UPGRADE_BEDROOM3", InterfaceUpgrades::kLocked},
                 {"UPGRADE_LIVINGROOM", InterfaceUpgrades::kLocked}};
    for (const auto &room : rooms) {
        SCOPED_TRACE(room.id);
        auto card = upgrades->cards.find(room.id);
        ASSERT_NE(card, upgrades->cards.end());
        EXPECT_EQ(card->second->state, room.state);
        auto *record = dynamic_cast<DatumUpgrade *>(g_database->GetDatum(room.id));
        ASSERT_NE(record, nullptr);
        EXPECT_GT(record->amount, 0) << "the work the room needs";
        EXPECT_LT(record->money, 0) << "each session of work costs money";
        EXPECT_LT(record->energy, 0) << "and energy";
    }
    // Every upgrade that the whole house counts for "every upgrade done
    // yourself" has its card, and every card fits the grid's rows, so the
    // player can reach each one.
    for (const char *id : {"UPGRADE_BEDROOM1", "UPGRADE_BEDROOM2", "UPGRADE_BEDROOM3", "UPGRADE_LIVINGROOM",
                           "UPGRADE_POOL", "UPGRADE_GAZEBO", "UPGRADE_DECK", "UPGRADE_LANDSCAPE"})
        EXPECT_EQ(upgrades->cards.count(id), 1u) << id;
    EXPECT_LE(static_cast<int32_t>(upgrades->cards.size()), upgrades->grid->GetNumVisibleRows());
    delete upgrades;
}

// Each panel tooltip built with its content kind over a shipped record
// names that record in its title line; the job and course kinds fill their
// values themselves, the others show what the panel gives.
TEST_P(ShippedPanelsTest, TooltipsNameTheRecordTheyDescribe) {
    struct Case {
        const char *tipName;
        GuiTip *tip;
        const char *record;
        std::vector<std::string> values;
        std::string shown;
    } cases[] = {
        {"TIP_JOB", new GuiTipJob(nullptr), "JOB_DISHWASHER", {}, "Dishwasher"},
        {"TIP_COURSE", new GuiTipCourse(nullptr), "COLLEGE_FIRST_AID", {}, "First Aid"},
        {"TIP_ITEM_WITH_HAPPY", new GuiTipItem(nullptr), "ITEM_BOOK", {"Book", "12", "2"}, "Book"},
        {"TIP_ITEM_CLOTHING", new GuiTipItem(nullptr), "", {"Shirt", "30", "Clothes"}, "Shirt"},
        {"TIP_PAWNSHOP", new GuiTipItem(nullptr), "", {"Lamp", "5", "40"}, "Lamp"},
        {"TIP_BUILDING_IN_MALL", new GuiTip(nullptr), "", {"Pets", "", "Pets and more"}, "Pets"},
        {"TIP_BUILDING_LOCKED", new GuiTip(nullptr), "", {"Gym", "", "Get fit", "Locked for now."}, "Gym"},
        {"TIP_HOME", new GuiTip(nullptr), "", {"Sleep", "Rest now"}, "Sleep"},
        {"TIP_RIDE", new GuiTipItem(nullptr), "RIDE_COASTER", {"Roller Coaster", "10", "A roller coaster."},
         "Roller Coaster"},
        {"TIP_RELAXBONUS", new GuiTip(nullptr), "", {"Lamp", "40", "3"}, "Lamp"},
        {"TIP_HOUSE_UPGRADE", new GuiTipUpgrade(nullptr), "UPGRADE_POOL", {}, "Pool"},
        {"TIP_HOUSE_UPGRADE", new GuiTipUpgrade(nullptr), "UPGRADE_LIVINGROOM", {}, "Living Room"},
        {"TIP_ITEM_NO_EXTRAS_WIDE", new GuiTipItem(nullptr), "TRAIN_1", {"Coast Line", "100", "15"}, "Coast Line"},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.tipName);
        NotificationText text(c.tipName, c.record);
        text.values = c.values;
        c.tip->SetText(text);
        KUIElement *title = c.tip->GetElement("TXT_NAME");
        if (!title) title = c.tip->GetElement("TXT_TITLE");
        EXPECT_EQ(shown(title), c.shown);
        EXPECT_GT(c.tip->getHeight(), 0.0f);
        delete c.tip;
    }
}

// The x of an element within the tooltip that holds it.
float XInTip(KUIElement *element, KUIElement *tip) {
    float x = 0.0f;
    for (KUIElement *e = element; e && e != tip; e = e->getParent()) x += e->getX();
    return x;
}

// Each requirement row of the job and course tooltips keeps its mark inside
// the frame, at the texts' column, and its text clear of the mark and
// inside the frame too.
// Scroll boxes stacked in one panel (the wardrobe's tops, bottoms and
// shoes) each show their rows through a window that ends above the next
// box: a taller window lets a second row spill over the next kind's.
TEST_P(ShippedPanelsTest, StackedScrollBoxesShowTheirRowsAboveTheNext) {
    struct Box {
        std::string name, mask;
        std::string x;
        int y = 0;
    };
    int checked = 0;
    std::function<void(XMLData *)> walk = [&](XMLData *node) {
        std::vector<Box> boxes;
        for (int i = 0; i < node->GetChildCount(); ++i) {
            XMLData *child = node->ChildAt(i);
            if (!child) continue;
            walk(child);
            if (child->GetName() != "scrollbox") continue;
            XMLData *mask = child->GetChild("mask");
            XMLData *file = mask ? mask->GetChild("file") : nullptr;
            if (!file || !child->HasProperty("offsetY")) continue;
            boxes.push_back({child->GetProperty("name"), file->GetValue(), child->GetProperty("offsetX"),
                             std::stoi(child->GetProperty("offsetY"))});
        }
        for (const Box &box : boxes)
            for (const Box &next : boxes) {
                // One above the other, in the same column.
                if (next.y <= box.y || next.x != box.x) continue;
                ++checked;
                EXPECT_LE(box.y + PictureHeight(StagedShippedPanels(box.mask)), next.y)
                    << box.name << " (" << box.mask << ") reaches over " << next.name;
            }
    };
    walk(&data);
    EXPECT_GT(checked, 0);
}

TEST_P(ShippedPanelsTest, RequirementRowsStandInsideTheTooltip) {
    struct Case {
        const char *tipName;
        GuiTipWithRequirements *tip;
        const char *record;
    } cases[] = {
        {"TIP_JOB", new GuiTipJob(nullptr), "JOB_NURSE"}, // three rows
        {"TIP_COURSE", new GuiTipCourse(nullptr), "GYM_ACROBATICS"},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.tipName);
        c.tip->SetText(NotificationText(c.tipName, c.record));
        KUIElement *heading = c.tip->GetElement("TXT_REQS");
        KUIElement *list = c.tip->GetRequirements();
        ASSERT_NE(heading, nullptr);
        ASSERT_NE(list, nullptr);
        const float column = XInTip(heading, c.tip);
        int rows = 0;
        std::vector<float> rowTops;
        for (KUIElement *child = list->children.head; child; child = KList<KUIElement>::nextOf(child)) {
            auto *row = dynamic_cast<GuiCheckLabel *>(child);
            if (!row) continue;
            ++rows;
            rowTops.push_back(row->getY());
            ASSERT_NE(row->GetLabel(), nullptr);
            const float labelX = XInTip(row->GetLabel(), c.tip);
            for (KUIElement *mark : {static_cast<KUIElement *>(row->GetCheck()),
                                     static_cast<KUIElement *>(row->GetCross())}) {
                ASSERT_NE(mark, nullptr);
                EXPECT_GE(XInTip(mark, c.tip), column);
                EXPECT_LE(XInTip(mark, c.tip) + mark->getWidth(), labelX);
            }
            EXPECT_LE(labelX + row->GetLabel()->getWidth(), c.tip->getWidth() - column);
        }
        EXPECT_GT(rows, 0);
        // The marks' pictures are no taller than a row, so that the rows'
        // marks stand one under another, not on each other.
        for (size_t i = 0; i + 1 < rowTops.size(); ++i) {
            XMLData *rowNode = c.tip->GetTemplate("TEMPLATE_REQ_ITEM");
            ASSERT_NE(rowNode, nullptr);
            for (const char *mark : {"check", "ex"}) {
                XMLData *sprite = rowNode->GetChildWithProperty("sprite", "name", mark);
                XMLData *file = sprite ? sprite->GetChild("file") : nullptr;
                ASSERT_NE(file, nullptr) << mark;
                EXPECT_LE(PictureHeight(StagedShippedPanels(file->GetValue())), rowTops[i + 1] - rowTops[i])
                    << mark << " " << file->GetValue();
            }
        }
        delete c.tip;
    }
}

// A value the panel writes in code (a name, "None") is read through the
// label before it on its row; alone it says nothing.
TEST_P(ShippedPanelsTest, ValuesWrittenInCodeStandAfterTheirLabels) {
    const struct {
        const char *panel;
        const char *label;
        const char *value;
        const char *labelText;
    } cases[] = {
        {"work", "TXT_WAGES_LABEL", "TXT_WAGES", "Wage"},
        {"work", "TXT_NEXT_JOB_LABEL", "TXT_NEXT_JOB", "Next job"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.panel) + " " + c.value);
        auto *panel = new Interface(KUIElement::s_root, "", c.panel);
        auto *label = dynamic_cast<GuiText *>(panel->element("main", c.label));
        KUIElement *value = panel->element("main", c.value);
        ASSERT_NE(label, nullptr);
        ASSERT_NE(value, nullptr);
        EXPECT_STREQ(label->getText(), c.labelText);
        EXPECT_FLOAT_EQ(label->getY(), value->getY());
        EXPECT_LE(label->getX() + label->getWidth(), value->getX());
        delete panel;
    }
}

// The element of that name anywhere under the node.
XMLData *NamedNode(XMLData *node, const std::string &name) {
    for (int i = 0; node && i < node->GetChildCount(); ++i) {
        XMLData *child = node->ChildAt(i);
        if (child->HasProperty("name") && child->GetProperty("name") == name) return child;
        if (XMLData *found = NamedNode(child, name)) return found;
    }
    return nullptr;
}

// The size of the picture the first "file" child names; 0 x 0 without one.
struct PictureSize {
    int32_t width = 0, height = 0;
};
PictureSize SizeOfPicture(XMLData *node) {
    XMLData *file = node ? node->GetChild("file") : nullptr;
    if (!file) return {};
    const std::string path = StagedShippedPanels(file->GetValue());
    const std::string bytes = testsupport::readFile(path);
    KImage picture;
    if (!picture.decodeImage(KImage::detectFormat(path.c_str()), reinterpret_cast<const unsigned char *>(bytes.data()),
                             bytes.size()))
        return {};
    return {picture.getWidth(), picture.getHeight()};
}

// The height of the picture a "file" child names; 0 without one.
int32_t PictureHeight(XMLData *node) { return SizeOfPicture(node).height; }

int32_t MaskHeight(XMLData *node) { return PictureHeight(node ? node->GetChild("mask") : nullptr); }

int32_t OffsetY(XMLData *node) { return node ? std::stoi(node->GetProperty("offsetY")) : 0; }

// The house upgrades' eight rows show whole through their list's mask.
TEST_P(ShippedPanelsTest, TheUpgradesGridShowsEveryRowThroughItsMask) {
    XMLData *grid = NamedNode(NamedNode(&data, "upgrades"), "GRID_UPGRADES");
    ASSERT_NE(grid, nullptr);
    XMLData *rows = grid->GetChild("inner_container");
    ASSERT_NE(rows, nullptr);
    EXPECT_GE(MaskHeight(grid), std::stoi(rows->GetProperty("numVisibleRows")) * std::stoi(rows->GetProperty("rowHeight")));
}

// A list above a cart shows its rows through a mask that ends where the
// cart begins, and the cart's ends inside the cart's box, above a back
// button, which stays inside the box's frame: a row past the mask's end
// would show under the cart, over the button or off the box, and a long
// list under too tall a mask never scrolls to it.
TEST_P(ShippedPanelsTest, ListsAndCartsEndAboveWhatLiesBelowThem) {
    const struct {
        const char *panel, *list, *cart;
    } panels[] = {{"general_store", "GENERAL_STORE_BOX", "GENERAL_STORE_CART"},
                  {"pawn_buy", "PAWN_BUY_LIST", "PAWN_BUY_CART"},
                  {"pawn_sell", "PAWN_SELL_LIST", "PAWN_SELL_CART"},
                  {"store_category_furniture", "BOXTYPE", "STORE_CART"},
                  {"store_category_electronics", "BOXTYPE", "STORE_CART"},
                  {"decorate", "DECORATE_LIST", "DECORATE_CART"}};
    for (const auto &each : panels) {
        SCOPED_TRACE(each.panel);
        XMLData *panel = NamedNode(&data, each.panel);
        XMLData *list = NamedNode(panel, each.list);
        XMLData *cart = NamedNode(panel, each.cart);
        ASSERT_TRUE(list && cart);
        ASSERT_GT(MaskHeight(list), 0);
        ASSERT_GT(MaskHeight(cart), 0);
        XMLData *box = NamedNode(panel, "SPR_CART");
        ASSERT_GT(PictureHeight(box), 0);
        EXPECT_LE(OffsetY(list) + MaskHeight(list), OffsetY(box));
        EXPECT_LE(OffsetY(cart) + MaskHeight(cart), OffsetY(box) + PictureHeight(box));
        if (XMLData *back = NamedNode(panel, "BTN_BACK")) {
            EXPECT_LE(OffsetY(cart) + MaskHeight(cart), OffsetY(back));
            // A back button over the box stands inside its frame, off the
            // gold border (9 pixels wide).
            constexpr int32_t kBoxFrame = 9;
            const PictureSize face = SizeOfPicture(back->GetChild("sprite"));
            const PictureSize frame = SizeOfPicture(box);
            const int32_t backX = std::stoi(back->GetProperty("offsetX"));
            const int32_t boxX = std::stoi(box->GetProperty("offsetX"));
            ASSERT_GT(face.width, 0);
            if (backX < boxX + frame.width && OffsetY(back) < OffsetY(box) + frame.height) {
                EXPECT_LE(backX + face.width, boxX + frame.width - kBoxFrame);
                EXPECT_LE(OffsetY(back) + face.height, OffsetY(box) + frame.height - kBoxFrame);
            }
        }
    }
}

// A store's sale amount stands on its banner's picture: below the banner
// the store's list begins and would be drawn over it.
TEST_P(ShippedPanelsTest, EachSaleAmountStandsOnItsBanner) {
    const std::string path = StagedShippedPanels("images/interfaces/panels/saleBanner.png");
    const std::string bytes = testsupport::readFile(path);
    KImage picture;
    ASSERT_TRUE(picture.decodeImage(KImage::detectFormat(path.c_str()),
                                    reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size()));
    for (const char *name : {"general_store", "mall_store_furniture", "mall_store_electronics", "mall_store_pet",
                             "clothes"}) {
        SCOPED_TRACE(name);
        auto *panel = new Interface(KUIElement::s_root, "", name);
        auto *banner = dynamic_cast<GuiButton *>(panel->element("main", "sale"));
        ASSERT_NE(banner, nullptr);
        KUIElement *amount = banner->GetElement("saleAmount");
        ASSERT_NE(amount, nullptr);
        EXPECT_GE(amount->getX(), 0.0f);
        EXPECT_GE(amount->getY(), 0.0f);
        EXPECT_LE(amount->getX() + amount->getWidth(), float(picture.getWidth()));
        EXPECT_LE(amount->getY() + amount->getHeight(), float(picture.getHeight()));
        delete panel;
    }
}

float Offset(XMLData *node, const char *axis) {
    return node && node->HasProperty(axis) ? std::stof(node->GetProperty(axis)) : 0.0f;
}

// A shop card's picture is fitted into the square of the card's item size
// at its "ITEM_ICON" place; nothing else on the card (a bonus badge, its
// number, the price) is drawn inside that square.
TEST_P(ShippedPanelsTest, NothingOnAShopCardCoversItsPicture) {
    const float size = static_cast<float>(GuiItemButton::kIconSize);
    for (const char *name : {"general_store", "mall_store_furniture", "mall_store_electronics", "mall_store_pet",
                             "store_category_furniture", "store_category_electronics"}) {
        SCOPED_TRACE(name);
        XMLData *card = NamedNode(NamedNode(&data, name), "TEMPLATE_BTN_ITEM");
        ASSERT_NE(card, nullptr);
        XMLData *icon = NamedNode(card, "ITEM_ICON");
        ASSERT_NE(icon, nullptr);
        const float x0 = Offset(icon, "offsetX"), y0 = Offset(icon, "offsetY");
        for (int i = 0; i < card->GetChildCount(); ++i) {
            XMLData *part = card->ChildAt(i);
            const std::string called = part->HasProperty("name") ? part->GetProperty("name") : "";
            if (part == icon || called == "background") continue;
            SCOPED_TRACE(called);
            float width = Offset(part, "width"), height = Offset(part, "height");
            if (part->HasName("sprite")) {
                const PictureSize picture = SizeOfPicture(part);
                width = static_cast<float>(picture.width);
                height = static_cast<float>(picture.height);
                ASSERT_GT(width, 0.0f);
            }
            const float px = Offset(part, "offsetX"), py = Offset(part, "offsetY");
            EXPECT_FALSE(px < x0 + size && x0 < px + width && py < y0 + size && y0 < py + height)
                << "drawn over the picture's square at (" << x0 << ", " << y0 << ")";
        }
    }
}

// The shops whose cards a player picks from name each thing under its
// picture and price: the name stands inside the card's row of every grid
// the card goes to, and the rows shown fit their list's mask.
TEST_P(ShippedPanelsTest, ShopCardsNameTheirThingInsideTheirRow) {
    for (const char *name : {"general_store", "pawn_buy", "pawn_sell"}) {
        SCOPED_TRACE(name);
        XMLData *main = NamedNode(NamedNode(&data, name), "main");
        ASSERT_NE(main, nullptr);
        float rowHeight = 0.0f;
        int32_t grids = 0;
        XMLData *box = nullptr;
        for (int i = 0; i < main->GetChildCount(); ++i) {
            XMLData *child = main->ChildAt(i);
            if (child->HasName("scrollbox")) box = child;
            if (!child->HasName("gridarea")) continue;
            XMLData *rows = child->GetChild("inner_container");
            ASSERT_TRUE(rows && box) << child->GetProperty("name");
            const float height = Offset(rows, "rowHeight");
            EXPECT_LE(height * Offset(rows, "numVisibleRows"), float(MaskHeight(box))) << child->GetProperty("name");
            rowHeight = grids++ == 0 ? height : std::min(rowHeight, height);
        }
        ASSERT_EQ(grids, 2);
        int32_t cards = 0;
        for (int i = 0; i < main->GetChildCount(); ++i) {
            XMLData *card = main->ChildAt(i);
            if (!card->HasName("template") || card->GetProperty("name").rfind("TEMPLATE_BTN_", 0) != 0) continue;
            ++cards;
            XMLData *label = NamedNode(card, "TXT_NAME");
            ASSERT_NE(label, nullptr) << card->GetProperty("name");
            XMLData *cost = NamedNode(card, "TXT_COST");
            EXPECT_GE(Offset(label, "offsetY"), Offset(cost, "offsetY") + Offset(cost, "height"));
            EXPECT_LE(Offset(label, "offsetY") + Offset(label, "height"), rowHeight) << card->GetProperty("name");
        }
        EXPECT_GE(cards, 1);
    }
}

// Each heading of the investments' sort row stands over its own column of
// the rows below: its word starts where the column's values start, its
// button spans the column and meets no other column's values.
TEST_P(ShippedPanelsTest, TheInvestmentHeadingsStandOverTheirColumns) {
    XMLData *panel = NamedNode(&data, "invest");
    XMLData *main = NamedNode(panel, "main");
    XMLData *sortRow = main ? main->GetChild("sortgroup") : nullptr;
    XMLData *list = NamedNode(panel, "INVEST");
    XMLData *row = NamedNode(panel, "TEMPLATE_STOCK_INFO");
    ASSERT_TRUE(sortRow && list && row);
    const struct {
        const char *heading, *column;
    } columns[] = {{"SORT_NAME", "STOCK_INFOSTOCK_NAME"},
                   {"SORT_COST", "TEMPLATE_TXT_STOCKPRICE"},
                   {"SORT_AMOUNT", "TEMPLATE_TXT_STOCKINFO"}};
    // Both as x ranges on the panel.
    struct Span {
        float x0, x1;
    };
    std::vector<Span> values;
    for (const auto &c : columns) {
        XMLData *text = NamedNode(row, c.column);
        ASSERT_NE(text, nullptr) << c.column;
        const float x = Offset(list, "offsetX") + Offset(text, "offsetX");
        values.push_back({x, x + Offset(text, "width")});
    }
    for (size_t i = 0; i < std::size(columns); ++i) {
        SCOPED_TRACE(columns[i].heading);
        XMLData *button = NamedNode(sortRow, columns[i].heading);
        ASSERT_NE(button, nullptr);
        XMLData *label = NamedNode(button, "label");
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(label->HasProperty("align") && label->GetProperty("align") != "left")
            << "the word starts at its column's edge";
        const float x = Offset(sortRow, "offsetX") + Offset(button, "offsetX");
        const Span heading{x, x + static_cast<float>(SizeOfPicture(NamedNode(button, "background")).width)};
        EXPECT_FLOAT_EQ(x + Offset(label, "offsetX"), values[i].x0) << "the word over the values";
        EXPECT_LE(heading.x0, values[i].x0);
        EXPECT_GE(heading.x1, values[i].x1);
        for (size_t other = 0; other < values.size(); ++other)
            if (other != i) {
                EXPECT_FALSE(heading.x0 < values[other].x1 && values[other].x0 < heading.x1)
                    << "over the values of " << columns[other].column;
            }
    }
}

// A chosen ride's or trip's card comes in beside the list once the list has
// moved left for it: the card clear of the list's panel, of the sidebar and
// of the screen's edge, and every text of the card standing on its paper,
// which unrolls far enough for them and no farther than it reaches.
TEST_P(ShippedPanelsTest, TheChosenCardStandsBesideTheMovedListOnItsPaper) {
    constexpr float kSidebarRight = 180.0f;
    // The agency offers the first train trip of the shipped records.
    const std::vector<Datum *> &trains = g_database->recordsByType[InterfaceTravel::kTrain];
    ASSERT_FALSE(trains.empty());
    std::unique_ptr<TravelManager> agency(new TravelManager());
    agency->Current.clear();
    agency->Current[InterfaceTravel::kTrain] = Trip{trains.front()->GetID(), 2};
    g_travelManager = agency.get();
    struct Unset {
        ~Unset() { g_travelManager = nullptr; }
    } unset;

    struct Building {
        const char *layout;
        const char *moveName;
        std::vector<const char *> texts;
        // Builds the panel and clicks its first choice; true when its card
        // came in.
        std::function<Interface *()> open;
        std::function<bool(Interface *)> cardCalled;
    };
    const std::vector<Building> buildings = {
        {"fairground",
         "ANIM_MAIN_MOVE",
         {"TXT_RIDE", "TXT_DESCRIPTION", "TXT_COST", "TXT_ENERGY", "TXT_HAPPY"},
         [] {
             auto *fair = new InterfaceFairgrounds(KUIElement::s_root);
             if (fair->rideGrid && !fair->rideGrid->GetItems().empty())
                 KUIElement::sendMessageCode(fair->rideGrid->GetItems().front(), KUIButton::kMessageClick, 0, 0, 0,
                                             0, 0, 0);
             return fair;
         },
         [](Interface *panel) { return static_cast<InterfaceFairgrounds *>(panel)->infoShown; }},
        {"travel",
         "ANIM_MAIN_ARRIVES",
         {"TXT_TRIP", "TXT_DESCRIPTION", "TXT_COST", "TXT_ENERGY", "TXT_HAPPY", "TXT_DAYS"},
         [] {
             auto *travel = new InterfaceTravel(KUIElement::s_root);
             if (KUIElement *train = travel->element("main", "TRAIN_BUTTON"))
                 KUIElement::sendMessageCode(train, KUIButton::kMessageClick, 0, 0, 0, 0, 0, 0);
             return travel;
         },
         [](Interface *panel) { return static_cast<InterfaceTravel *>(panel)->infoShown; }},
    };
    for (const Building &building : buildings) {
        SCOPED_TRACE(building.layout);
        XMLData *layout = NamedNode(&data, building.layout);
        XMLData *paperNode = NamedNode(layout, "infobox_bg");
        ASSERT_TRUE(layout && paperNode);
        const PictureSize board = SizeOfPicture(NamedNode(layout, "SPR_PANEL"));
        const PictureSize paperSize = SizeOfPicture(paperNode); // the mask, the paper's full reach
        ASSERT_GT(board.width, 0);
        ASSERT_GT(paperSize.width, 0);

        std::unique_ptr<Interface> shown(building.open());
        ASSERT_TRUE(building.cardCalled(shown.get()));
        for (int frame = 0; frame < 100; ++frame)
            BasicAnimation::UpdateAnimations();

        KUIElement *panel = shown->element("main", "SPR_PANEL");
        auto *paper = dynamic_cast<GuiAnimatedInfoBackground *>(shown->element("info", "infobox_bg"));
        ASSERT_TRUE(panel && paper && paper->maskElement && paper->topElement && paper->bottomElement);
        const float panelLeft = panel->getX() + shown->containers.at("main").animations.at(building.moveName).toX;
        const float cardLeft = paper->getX();
        const float cardRight = cardLeft + float(paperSize.width);
        EXPECT_GE(panelLeft, kSidebarRight);
        EXPECT_LE(panelLeft + float(board.width), cardLeft);
        EXPECT_LE(cardRight, float(ScreenGeometry::LogicalWidth()));

        // The paper shows as much of its top piece above its foot as the
        // slide asked for.
        const float foot = paper->getY() - paper->bottomElement->getHeight();
        const float reach = paper->maskElement->getHeight() - paper->topElement->getY();
        EXPECT_LE(reach, float(paperSize.height));
        for (const char *name : building.texts) {
            SCOPED_TRACE(name);
            KUIElement *text = shown->element("info", name);
            ASSERT_NE(text, nullptr);
            EXPECT_GE(text->getY(), foot - reach);
            EXPECT_LE(text->getY() + text->getHeight(), foot);
            EXPECT_GE(text->getX(), cardLeft);
            EXPECT_LE(text->getX() + text->getWidth(), cardRight);
        }
    }
}

// The size a text or a button takes: a text its own, a button its face's
// picture or its label's box, whichever is larger.
PictureSize BoxOf(XMLData *node) {
    PictureSize box{int32_t(Offset(node, "width")), int32_t(Offset(node, "height"))};
    for (int i = 0; i < node->GetChildCount(); ++i) {
        XMLData *child = node->ChildAt(i);
        PictureSize part = child->GetName() == "sprite" ? SizeOfPicture(child)
                           : child->GetName() == "text" ? BoxOf(child)
                                                         : PictureSize{};
        box = {std::max(box.width, part.width), std::max(box.height, part.height)};
    }
    return box;
}

// On the framed panel pictures the texts and buttons over the panel stand
// either in its heading band or below the gold line under it, never on the
// line nor on the frame, and end inside the frame's bottom edge, the
// buttons clear of its right edge; a picture with a heading band has a
// title in it.
TEST_P(ShippedPanelsTest, PanelTextsAndButtonsKeepOffTheHeadingLineAndInsideTheFrame) {
    // Rows of the framed panel pictures, from their top: the frame, the
    // heading line under the title band, the end of the body.
    constexpr float kFrame = 9.0f, kGapToFrame = 4.0f, kLineTop = 62.0f, kLineBottom = 65.0f, kBodyBottom = 691.0f;
    // Each container with the name of its interface.
    std::vector<std::pair<std::string, XMLData *>> containers;
    std::vector<std::pair<std::string, XMLData *>> todo{{"", &data}};
    while (!todo.empty()) {
        auto [layoutName, node] = todo.back();
        todo.pop_back();
        for (int i = 0; i < node->GetChildCount(); ++i) {
            XMLData *child = node->ChildAt(i);
            const std::string childName = child->HasProperty("name") ? child->GetProperty("name") : "";
            if (child->GetName() == "container") containers.emplace_back(layoutName, child);
            else todo.emplace_back(child->GetName() == "interface" ? childName : layoutName, child);
        }
    }
    const auto panelOf = [](XMLData *container) -> XMLData * {
        XMLData *frameNode = nullptr;
        for (int i = 0; i < container->GetChildCount(); ++i)
            if (container->ChildAt(i)->HasProperty("name") && container->ChildAt(i)->GetProperty("name") == "SPR_PANEL")
                frameNode = container->ChildAt(i);
        return frameNode;
    };
    // A button beside the frame keeps a gap to it, also in the containers
    // laid over another container's panel.
    const auto clearOfTheRightEdge = [&](const std::string &layoutName, XMLData *container, XMLData *frameNode) {
        const float right = Offset(frameNode, "offsetX") + float(SizeOfPicture(frameNode).width) - kFrame;
        for (int i = 0; i < container->GetChildCount(); ++i) {
            XMLData *child = container->ChildAt(i);
            if (child->GetName() != "button") continue;
            const float x = Offset(child, "offsetX");
            if (x >= right) continue;
            EXPECT_LE(x + float(BoxOf(child).width), right - kGapToFrame)
                << layoutName << "." << child->GetProperty("name") << " at the frame";
        }
    };
    std::map<std::string, XMLData *> panelOfLayout;
    for (auto &[layoutName, container] : containers)
        if (XMLData *frameNode = panelOf(container); frameNode && !panelOfLayout.count(layoutName))
            panelOfLayout[layoutName] = frameNode;
    int framed = 0;
    for (auto &[layoutName, container] : containers) {
        XMLData *frameNode = panelOf(container);
        if (!frameNode && panelOfLayout.count(layoutName) &&
            panelOfLayout[layoutName]->GetChild("file")->GetValue() == "images/interfaces/panels/panelBackground.png")
            clearOfTheRightEdge(layoutName, container, panelOfLayout[layoutName]);
        const PictureSize frame = SizeOfPicture(frameNode);
        const std::string picture = frameNode ? frameNode->GetChild("file")->GetValue() : "";
        if (picture.find("images/interfaces/panels/panel") != 0) continue;
        ++framed;
        const float left = Offset(frameNode, "offsetX"), top = Offset(frameNode, "offsetY");
        // The panel picture with a title bar carries a title in it: an
        // empty bar reads as a panel whose title failed.
        if (picture == "images/interfaces/panels/panelBackground.png") {
            bool titled = false;
            for (int i = 0; i < container->GetChildCount(); ++i) {
                XMLData *child = container->ChildAt(i);
                titled = titled || (child->GetName() == "text" && Offset(child, "offsetY") < top + kLineTop &&
                                    !child->GetProperty("stringID").empty());
            }
            EXPECT_TRUE(titled) << layoutName << "." << container->GetProperty("name") << ": an empty title bar";
        }
        for (int i = 0; i < container->GetChildCount(); ++i) {
            XMLData *child = container->ChildAt(i);
            if (child->GetName() != "text" && child->GetName() != "button") continue;
            const std::string name = child->GetProperty("name");
            if (name == "TXT_HEADING") continue;
            const PictureSize box = BoxOf(child);
            const float x = Offset(child, "offsetX"), y = Offset(child, "offsetY");
            if (x >= left + float(frame.width) || x + float(box.width) <= left) continue;
            SCOPED_TRACE(layoutName + "." + name);
            const float lower = y + float(box.height);
            EXPECT_TRUE(lower <= top + kLineTop || y >= top + kLineBottom) << y << ".." << lower;
            EXPECT_GE(y, top + kFrame) << "on the frame";
            EXPECT_LE(lower, top + kBodyBottom);
        }
        clearOfTheRightEdge(layoutName, container, frameNode);
    }
    EXPECT_GT(framed, 20);
}

// The challenge-finished screen: its title stands inside the title band of
// its panel picture (rows 9 to 61, the gold rule under it at 62-64), the
// self-help panel that slides in beside it keeps its check mark off its own
// rule, and the two panels stand apart, with a gap between their frames.
TEST_P(ShippedPanelsTest, TheChallengeFinishedScreenKeepsItsTitleInItsBandAndItsPanelsApart) {
    constexpr float kBandTop = 9.0f, kLineTop = 62.0f, kLineBottom = 65.0f, kGap = 8.0f;
    XMLData views;
    ASSERT_TRUE(views.Load(StagedShippedPanels(GetParam() ? "views.dat" : "views_nonWide.dat").c_str(), false));
    XMLData *victory = NamedNode(&views, "CHALLENGE_VICTORY");
    ASSERT_NE(victory, nullptr);
    XMLData *back = NamedNode(victory, "BACKGROUND");
    XMLData *title = NamedNode(victory, "TXT_TITLE");
    ASSERT_TRUE(back && title);
    const float backTop = Offset(back, "offsetY");
    const float backScale = back->HasProperty("scaleX") ? Offset(back, "scaleX") : 1.0f;
    const float backRight = Offset(back, "offsetX") + float(SizeOfPicture(back).width) * backScale;
    EXPECT_GE(Offset(title, "offsetY"), backTop + kBandTop);
    EXPECT_LE(Offset(title, "offsetY") + Offset(title, "height"), backTop + kLineTop);

    XMLData *selfHelp = NamedNode(&data, "self_help");
    XMLData *frame = NamedNode(selfHelp, "SPR_PANEL");
    ASSERT_TRUE(selfHelp && frame);
    const float frameTop = Offset(frame, "offsetY");
    EXPECT_GE(Offset(frame, "offsetX"), backRight + kGap) << "the panels touch";
    for (const char *mark : {"RING", "ICON"}) {
        SCOPED_TRACE(mark);
        XMLData *sprite = NamedNode(selfHelp, mark);
        ASSERT_NE(sprite, nullptr);
        const float y = Offset(sprite, "offsetY"), lower = y + float(SizeOfPicture(sprite).height);
        EXPECT_TRUE(lower <= frameTop + kLineTop || y >= frameTop + kLineBottom) << y << ".." << lower;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, ShippedPanelsTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &layout) {
                             return std::string(layout.param ? "Wide" : "Narrow");
                         });

} // namespace
