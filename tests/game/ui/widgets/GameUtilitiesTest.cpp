// The shared helpers: fitting to children, the shop card's avatar preview
// and the clock time of energy.
#include "game/ui/widgets/GameUtilities.h"
#include "game/ui/panels/ShopCards.h"

#include <gtest/gtest.h>

#include "engine/ui/KUIElement.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/hud/GuiAvatar.h"
#include "game/ui/panels/GuiItemButton.h"
#include "tests/game/ui/widgets/GuiWidgetFixture.h"
#include "tests/game/ui/panels/ItemFixture.h"

namespace {

class FitSizeToChildrenTest : public guitest::GuiWidgetTest {};

TEST_F(FitSizeToChildrenTest, ReachesFromTheOriginWithScaleAndTruncation) {
    auto *parent = new KUIElement(nullptr);
    parent->setSize(300.0f, 300.0f);
    FitSizeToChildren(parent);
    EXPECT_EQ(parent->getWidth(), 1.0f);
    EXPECT_EQ(parent->getHeight(), 1.0f);

    auto *left = new KUIElement(parent);
    left->setPosition(-50.0f, -50.0f);
    left->setSize(100.0f, 100.0f);
    FitSizeToChildren(parent);
    EXPECT_EQ(parent->getWidth(), 50.0f);
    EXPECT_EQ(parent->getHeight(), 50.0f);

    auto *scaled = new KUIElement(parent);
    scaled->setPosition(10.0f, 20.0f);
    scaled->setSize(30.0f, 40.0f);
    scaled->setScale(2.0f);
    FitSizeToChildren(parent);
    EXPECT_EQ(parent->getWidth(), 70.0f);
    EXPECT_EQ(parent->getHeight(), 100.0f);

    // Each term truncated on its own: 0.9 + 0.9 does not make 1.
    auto *small = new KUIElement(nullptr);
    auto *fraction = new KUIElement(small);
    fraction->setPosition(2.9f, 0.9f);
    fraction->setSize(2.9f, 0.9f);
    FitSizeToChildren(small);
    EXPECT_EQ(small->getWidth(), 4.0f);
    EXPECT_EQ(small->getHeight(), 1.0f);
}

struct ClockCase {
    float energyMax;
    float energy;
    int32_t hour;
    int32_t minutes;
    bool afternoon;
};

class DressAvatarPreviewTest : public itemtest::ItemTest {
protected:
    void SetUp() override {
        ItemTest::SetUp();
        auto line = [](const char *keyword, const char *id) {
            return std::string(keyword) + "\t" + id + "\t1\t" + id + "\t\t0\t0\t0\t0\t0\t0\t0\t\n";
        };
        LoadRecords(line("mshoes", "SHOES_A") + line("fshirt", "SHIRT_A") + line("fdress", "DRESS_A"));
    }
    GuiAvatar *Avatar(float x, float y) {
        auto *avatar = new GuiAvatar(KUIElement::s_root, nullptr);
        avatar->SetBodyID("MBODY0");
        avatar->setPosition(x, y);
        // Dressing fits the avatar to its children: this one makes it 100 x 200.
        auto *extent = new KUIElement(avatar);
        extent->setSize(100.0f, 200.0f);
        return avatar;
    }
};

TEST_F(DressAvatarPreviewTest, ThePieceGoesOnTheAvatarInItsPlace) {
    const RGB4 red(RGB(200, 0, 0), RGB(), RGB(), RGB());
    const struct {
        const char *id;
        int32_t part; // 0 shirt, 1 pants, 2 shoes
    } cases[] = {{"SHOES_A", 2}, {"SHIRT_A", 0}, {"DRESS_A", 0}};
    for (const auto &c : cases) {
        GuiAvatar *avatar = Avatar(0.0f, 0.0f);
        DressAvatarPreview(avatar, true, g_database->GetDatum(c.id), red);
        EXPECT_EQ(avatar->GetBodyID(), "MBODY1");
        const Item worn[] = {avatar->GetShirtItem(), avatar->GetPantsItem(), avatar->GetShoesItem()};
        EXPECT_EQ(worn[c.part], Item(c.id, red)) << c.id;
        delete avatar;
    }
}

TEST_F(DressAvatarPreviewTest, WithoutACardOrAPictureTheAvatarStaysWhereItIs) {
    // No card holds this avatar, and the pieces have no pictures here:
    // nothing to fit, so the place is kept.
    GuiAvatar *avatar = Avatar(1.0f, 0.0f);
    DressAvatarPreview(avatar, false, g_database->GetDatum("SHOES_A"), RGB4());
    EXPECT_EQ(avatar->getX(), 1.0f);
    EXPECT_EQ(avatar->getY(), 0.0f);
    EXPECT_EQ(avatar->GetBodyID(), "FBODY0");
    EXPECT_EQ(avatar->GetShoesItem().id, "SHOES_A");
    EXPECT_TRUE(CardPictureBox(avatar->getParent()).Empty());
    EXPECT_TRUE(GarmentBounds(avatar, DATUM_TYPE_MSHOES).Empty());
    DressAvatarPreview(avatar, false, nullptr, RGB4());
    DressAvatarPreview(nullptr, true, g_database->GetDatum("SHOES_A"), RGB4());
    EXPECT_EQ(avatar->GetBodyID(), "FBODY0");
}

class SortGridByCostTest : public itemtest::ItemTest {
protected:
    GuiItemButton *Card(GuiGridArea *grid, const char *id) {
        auto *card = new GuiItemButton(nullptr, nullptr);
        card->SetItem(id);
        grid->AddItem(card);
        return card;
    }
    static std::vector<KUIElement *> Order(GuiGridArea *grid) { return grid->GetItems(); }
};

TEST_F(SortGridByCostTest, CheapestFirstEqualCostsKeepTheirOrder) {
    LoadRecords("couch\tCOUCH_A\t1\tA\t\t-100\n"
                "couch\tCOUCH_B\t1\tB\t\t-300\n"
                "couch\tCOUCH_C\t1\tC\t\t-100\n"
                "couch\tCOUCH_D\t1\tD\t\t-50\n");
    auto *grid = new GuiGridArea(nullptr);
    SortGridByCost(grid);
    EXPECT_TRUE(Order(grid).empty());

    GuiItemButton *b = Card(grid, "COUCH_B");
    SortGridByCost(grid);
    EXPECT_EQ(Order(grid), std::vector<KUIElement *>{b});
    EXPECT_EQ(b->getParent(), grid->GetLayout());

    GuiItemButton *a = Card(grid, "COUCH_A");
    GuiItemButton *c = Card(grid, "COUCH_C");
    GuiItemButton *d = Card(grid, "COUCH_D");
    // No record, and no card at all: both count as cost 0.
    GuiItemButton *unknown = Card(grid, "NO_SUCH");
    auto *plain = new KUIElement(nullptr);
    grid->AddItem(plain);
    grid->UpdateLayout();
    SortGridByCost(grid);
    EXPECT_EQ(Order(grid), (std::vector<KUIElement *>{unknown, plain, d, a, c, b}));
    for (KUIElement *item : Order(grid))
        EXPECT_EQ(item->getParent(), grid->GetLayout());
    EXPECT_TRUE(CompareCostDescending({a, -100}, {b, -300}));
    EXPECT_FALSE(CompareCostDescending({a, -100}, {c, -100}));
}

TEST(DayProgressToClockTimeTest, EnergyGivesTheClock) {
    const ClockCase cases[] = {
        {550.0f, 550.0f, 9, 13, false},  // full energy
        {550.0f, 0.0f, 8, 46, true},     // no energy
        {1550.0f, 1550.0f, 6, 0, false}, // the maximum at the limit
        {550.0f, 900.0f, 9, 13, false},  // above the maximum: clamped
    };
    for (const ClockCase &c : cases) {
        int32_t hour = -1, minutes = -1;
        bool afternoon = false;
        DayProgressToClockTime(c.energyMax, 1550, c.energy, hour, minutes, afternoon);
        EXPECT_EQ(hour, c.hour) << c.energyMax << " " << c.energy;
        EXPECT_EQ(minutes, c.minutes) << c.energyMax << " " << c.energy;
        EXPECT_EQ(afternoon, c.afternoon) << c.energyMax << " " << c.energy;
    }
}

TEST(DayProgressToClockTimeTest, NoonAndMidnightBoundaries) {
    // With the maximum at the limit, h = v = 18 * (1 - E / M).
    struct Boundary {
        float hPlusSix;
        int32_t hour;
        bool afternoon;
    };
    for (const Boundary &b :
         {Boundary{12.5f, 12, true}, Boundary{11.99f, 11, false}, Boundary{24.0f, 12, true}}) {
        const float energy = 1000.0f * (1.0f - (b.hPlusSix - 6.0f) / 18.0f);
        int32_t hour = 0, minutes = 0;
        bool afternoon = false;
        const float h = DayProgressToClockTime(1000.0f, 1000, energy, hour, minutes, afternoon);
        EXPECT_NEAR(h + 6.0f, b.hPlusSix, 1e-3f);
        EXPECT_EQ(hour, b.hour) << b.hPlusSix;
        EXPECT_EQ(afternoon, b.afternoon) << b.hPlusSix;
    }
}

} // namespace
