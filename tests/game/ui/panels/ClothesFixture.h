// The clothes panel tests: the shop fixture with the scroll box, tooltip and
// avatar rows, a table of two "fshirt", one "fdress", one "fpants" and one
// "fshoes" record sold by "bldg_clothes", and an avatar stub that stands for
// the avatar on screen. The sound environment lets a test hear the coins.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/widgets/SoundSystem.h"
#include "game/ui/hud/GuiAvatar.h"
#include "tests/game/ui/panels/ShopFixture.h"
#include "tests/support/SoundTestEnvironment.h"

namespace clothestest {

// One clothing record: cost, happiness, the shop's building id.
inline std::string Clothing(const std::string &type, const std::string &id, int cost, int happiness = 0,
                            const std::string &shop = "bldg_clothes") {
    return type + "\t" + id + "\t1\t" + id + " name\t\t" + std::to_string(cost) + "\t" +
           std::to_string(happiness) + "\t0\t0\t0\t0\t0\t" + shop + "\n";
}

// The clothes store, happiness 4 and energy -6 per visit, and the category
// that puts its sales on the clothes.
inline std::string Store() {
    return "building\tBLDG_CLOTHES\t1\tClothes Store\t\t0\t4\t-6\t0\t0\t0\t0\n"
           "category\tCAT_CLOTHES\t1\tClothes\t\t0\t0\t0\t0\t0\t0\t0\tfshirt,fdress,fpants,fshoes\tbldg_"
           "clothes\n";
}

// The five records, listed in an order that is not their price order.
inline std::string Catalogue() {
    return Store() + Clothing("fshirt", "SHIRT_A", -40, 2) + Clothing("fshirt", "SHIRT_B", -20, 3) +
           Clothing("fdress", "DRESS_A", -30, 5) + Clothing("fpants", "PANTS_A", -25, 7) +
           Clothing("fshoes", "SHOES_A", -15, 11);
}

class ClothesTest : public shoptest::ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        SoundSystem::ResetState();
        SoundSystem::Init();
        GuiScrollbox::RegisterFactoryRow();
        GuiTip::RegisterFactoryRow();
        GuiAvatar::RegisterFactoryRow();
        for (const char *name : {"EVENT_OUTFIT_CHANGED", "EVENT_ITEM_CHANGE", "EVENT_MALL_COLORIZE",
                                 "EVENT_CLOTHING_COLOR_PICKED"})
            EventHandler::appendMemberCallback(name, this, &ClothesTest::LogNamed);
    }
    void TearDown() override {
        Owner()->avatar = nullptr;
        for (const char *tag : {"scrollbox", "tooltip", "avatar"})
            GuiFactory::Register(tag, nullptr);
        ShopTest::TearDown();
        SoundSystem::ResetState();
    }
    void LogNamed(EEvent *event) {
        std::string line = event->GetName();
        if (auto *text = dynamic_cast<EEventString *>(event)) line += " " + text->GetString();
        log.push_back(line);
    }
    // The avatar on screen, wearing the three pieces.
    GuiAvatar *AvatarWearing(const Item &shirt, const Item &pants, const Item &shoes) {
        auto *avatar = new GuiAvatar(KUIElement::s_root, nullptr);
        avatar->SetShirt(shirt);
        avatar->SetPants(pants);
        avatar->SetShoes(shoes);
        Owner()->avatar = avatar;
        return avatar;
    }
    // A short sample under the name in the panel's data folder.
    void WriteSample(const std::string &name) {
        ASSERT_TRUE(sound.writeSample(name));
        std::error_code failed;
        std::filesystem::create_directories(std::filesystem::path(dataFile(name)).parent_path(), failed);
        std::filesystem::copy_file(sound.dataFile(name), dataFile(name),
                                   std::filesystem::copy_options::overwrite_existing, failed);
        ASSERT_FALSE(failed) << failed.message();
    }
    static std::vector<std::string> IdsOf(const std::vector<KUIElement *> &cards) {
        std::vector<std::string> ids;
        for (KUIElement *card : cards)
            ids.push_back(static_cast<GuiItemButton *>(card)->GetItemRecord().id);
        return ids;
    }
    static bool Marked(GuiItemButton *card) {
        KUIElement *mark = card->GetElement("selected");
        return mark && mark->visible;
    }

    testsupport::SoundTestEnvironment sound;
};

} // namespace clothestest
