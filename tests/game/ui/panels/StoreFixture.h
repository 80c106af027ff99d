// The fixture of the mall's item grid and category panel tests: the shop
// fixture with tooltips, the layouts of the two panels, pet pictures of a
// known size and a log of every event the panels raise.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/ui/widgets/GuiTip.h"
#include "tests/game/sim/characters/CharacterTestSupport.h"
#include "tests/game/ui/panels/ShopFixture.h"

namespace storetest {

// A grid of cards with a tooltip, a sale banner and the card template:
// happiness shown on "TXT_SLEEP_BONUS" beside the "happy" sprite.
inline std::string GridLayout(const std::string &name) {
    return R"(<interface name=")" + name +
           R"("><container name="main">)"
           R"(<tooltip name="TIP_ITEM"/>)"
           R"(<gridarea name="boxstore_gridarea"><inner_container numVisibleCols="3" numVisibleRows="2")"
           R"( columnWidth="100" rowHeight="100"/></gridarea>)"
           R"(<button name="sale"><text name="saleAmount" stringID="VALUE"/></button>)"
           R"(<template name="TEMPLATE_BTN_ITEM"><item name="ITEM_ICON"/><text name="TXT_COST" stringID="VALUE"/>)"
           R"(<text name="TXT_SLEEP_BONUS" stringID="VALUE"/><sprite name="happy"/></template>)"
           R"(</container></interface>)";
}

// The category grid, the cart and its buy button with the total.
inline std::string CategoryLayout(const std::string &name) {
    return R"(<interface name=")" + name +
           R"("><container name="main">)"
           R"(<tooltip name="TIP_ITEM"/>)"
           R"(<gridarea name="GRID_BOXTYPE"><inner_container numVisibleCols="3" numVisibleRows="2")"
           R"( columnWidth="100" rowHeight="100"/></gridarea>)"
           R"(<gridarea name="stores_gridarea" offsetX="400"><inner_container numVisibleCols="3")"
           R"( numVisibleRows="2" columnWidth="100" rowHeight="100"/></gridarea>)"
           R"(<button name="BTN_BUY"><text name="VALUE_TOTAL" stringID="VALUE"/></button>)"
           R"(<template name="TEMPLATE_BTN_CATEGORY"><text name="TXT_NAME" stringID="VALUE"/></template>)"
           R"(<template name="TEMPLATE_BTN_ITEM"><item name="ITEM_ICON"/><text name="TXT_COST" stringID="VALUE"/>)"
           R"(</template></container></interface>)";
}

// An asset whose one recoloured layer is the picture file, with the
// palette's default colours "pick0" when given.
inline std::string PictureAsset(const std::string &id, const std::string &file,
                                const std::string &pick0 = "") {
    std::string text = "<asset name=\"" + id + "\"><sprites><spritecolor name=\"base\"><file>" + file +
                       "</file></spritecolor></sprites>";
    if (!pick0.empty())
        text += "<palette numColors=\"1\"><color name=\"pick0\" rgb0=\"" + pick0 + "\"/></palette>";
    return text + "</asset>";
}

class StoreTest : public shoptest::ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        GuiTip::RegisterFactoryRow();
        merge("<data><interfaces>" + GridLayout("mall_store_furniture") + GridLayout("mall_store_pet") +
              CategoryLayout("store_category_furniture") + "</interfaces></data>");
        writeImage("images/icon.png", 10, 10);
        events = std::make_unique<chartest::EventLog>(std::initializer_list<const char *>{
            "EVENT_STORE_ITEM_SELECT", "EVENT_MALL_UPDATE_ROOM_ADD_ITEM",
            "EVENT_MALL_UPDATE_ROOM_REMOVE_ITEM", "EVENT_ITEM_CHANGE", "EVENT_MALL_COLORIZE",
            "EVENT_MALL_COLOR_PICKED", "EVENT_INTERFACE_BACK", "EVENT_MALL_STORE_TYPE",
            "EVENT_MALL_WALL_COLOR_CHANGE", "EVENT_MALL_WALL_COLOR_BOUGHT",
            "EVENT_MALL_REGENERATE_PLAYER_ROOM_CONTENTS", "EVENT_TOOLTIP_HIDE",
            "EVENT_GUIITEMBUTTON_NEEDS_A_KEY_ID", "EVENT_POPUP"});
    }
    void TearDown() override {
        events.reset();
        GuiFactory::Register("tooltip", nullptr);
        ShopTest::TearDown();
    }
    // Files the assets (the text inside "assets") in the database.
    void Assets(const std::string &assets) {
        const std::string text = "<assets>" + assets + "</assets>";
        assetData = std::make_unique<XMLData>();
        ASSERT_TRUE(assetData->LoadFromMemory(text.data(), text.size(), false, "assets.dat"));
        g_database->LoadAssets(assetData.get());
    }
    // The events of the name that the panels raised, in order.
    std::vector<EEvent *> heard(const std::string &name) const {
        std::vector<EEvent *> found;
        for (const auto &event : events->events)
            if (event->GetName() == name) found.push_back(event.get());
        return found;
    }
    static std::vector<std::string> idsOf(GuiGridArea *grid) {
        std::vector<std::string> ids;
        for (KUIElement *entry : grid->GetItems())
            ids.push_back(static_cast<GuiItemButton *>(entry)->GetItemRecord().id);
        return ids;
    }
    static GuiItemButton *cardAt(GuiGridArea *grid, size_t index) {
        return static_cast<GuiItemButton *>(grid->GetItems().at(index));
    }

    std::unique_ptr<chartest::EventLog> events;
    std::unique_ptr<XMLData> assetData;
};

} // namespace storetest
