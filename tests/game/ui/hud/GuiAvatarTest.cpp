// GuiAvatar: drawing order and the sex, the pictures and colours of every
// part, the clothes with palette defaults and skin-showing shoes, placement
// from the "avatars" data, the layout node, blinking and the part-only hit.
#include "game/ui/hud/GuiAvatar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/sim/characters/Character.h"
#include "game/framework/GameData.h"
#include "game/framework/TessalyExtensions.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiSpriteColor.h"
#include "game/ui/widgets/GuiItem.h"
#include "tests/game/ui/panels/ItemFixture.h"

namespace {

using itemtest::Asset;
using itemtest::Layer;

const RGB A(10, 0, 0), B(0, 20, 0), C(0, 0, 30), D(40, 40, 40);
const RGB4 kSkin(A, B, C, D);
const RGB4 kRed(RGB(200, 0, 0), RGB(), RGB(), RGB());

// An asset of one recolourable layer of three frames (arm poses), placed
// at (x, y) inside its part.
std::string Part(const std::string &name, int x = 0, int y = 0) {
    return "<asset name=\"" + name + "\"><sprites><spritecolor name=\"base\" offsetX=\"" + std::to_string(x) +
           "\" offsetY=\"" + std::to_string(y) +
           "\"><file count=\"3\" minAlpha=\"1\">images/part.png</file></spritecolor></sprites></asset>";
}

std::string Palette(const std::string &name, int numColors, bool skin, const std::string &pick0) {
    return "<asset name=\"" + name + "\"><palette numColors=\"" + std::to_string(numColors) + "\"" +
           (skin ? " skin=\"true\"" : "") + "><color name=\"pick0\" " + pick0 + "/></palette></asset>";
}

std::string Record(const std::string &keyword, const std::string &id) {
    return keyword + "\t" + id + "\t1\t" + id + " name\t\t0\t0\t0\t0\t0\t0\t0\t\n";
}

// A character that saves nothing.
class LookCharacter : public Character {
public:
    void save(XMLData *) override {}
};

const char *kAvatars = R"(<data><avatars>
  <avatar bodyID="FBODY0">
    <item name="HEAD" offsetX="1" offsetY="-50" scaleX="0.5" scaleY="0.5"/>
    <item name="EYES" offsetX="3" offsetY="-2" scaleX="0.5" scaleY="0.5"/>
  </avatar>
  <avatar bodyID="MBODY1">
    <item name="HEAD" offsetX="30" offsetY="-4" rotation="5"/>
    <item name="HEAD" offsetX="99"/>
    <item name="EYES" offsetX="30" scaleX="2"/>
    <item name="BODY" offsetX="bad" scaleY=""/>
  </avatar>
  <avatar bodyID="MBODY1"><item name="SHADOW" offsetX="77"/></avatar>
</avatars></data>)";

class GuiAvatarTest : public itemtest::ItemTest {
protected:
    void SetUp() override {
        ItemTest::SetUp();
        LoadRecords(Record("mshirt", "SHIRT_A") + Record("mpants", "PANTS_A") + Record("mshoes", "SHOES_A") +
                    Record("fdress", "DRESS_A"));
        std::string assets;
        for (const char *name : {"FHEAD0",
                                 "FHEAD0_EYES",
                                 "MHEAD1",
                                 "MHEAD1_EYES",
                                 "FBODY0",
                                 "MBODY1",
                                 "AVATAR_SHADOW",
                                 "MARMLEFT",
                                 "MARMRIGHT",
                                 "FARMLEFT",
                                 "FARMRIGHT",
                                 "SHIRT_A_MBODY1",
                                 "SHIRT_A_FBODY0",
                                 "SHIRT_A_ARMLEFT",
                                 "SHIRT_A_ARMRIGHT",
                                 "PANTS_A_MBODY1",
                                 "PANTS_A_FBODY0",
                                 "SHOES_A_FOOTLEFT",
                                 "SHOES_A_FOOTRIGHT",
                                 "SHOES_B_FOOTLEFT",
                                 "SHOES_B_FOOTRIGHT",
                                 "DRESS_A_FBODY0"})
            assets += Part(name);
        assets += Palette("SHIRT_A", 2, false, R"(rgb0="#010203" rgb1="#040506")");
        assets += Palette("SHOES_A", 1, true, R"(rgb0="#0000ff")");
        assets +=
            Palette("SHOES_B", 4, true, R"(rgb0="#0000ff" rgb1="#00ff00" rgb2="#ff0000" rgb3="#ffffff")");
        LoadAssets(assets);
        gameData = std::make_unique<XMLData>();
        ASSERT_TRUE(gameData->LoadFromMemory(kAvatars, std::strlen(kAvatars), false, "avatars.dat"));
        g_gameData = gameData.get();
        TessalyExtensions::SeedRandom(7);
    }
    void TearDown() override {
        g_gameData = nullptr;
        ItemTest::TearDown();
    }
    GuiAvatar *MakeMale() {
        auto *avatar = new GuiAvatar(KUIElement::s_root, nullptr);
        avatar->SetMale(true);
        avatar->SetHead("MHEAD1");
        avatar->SetBody("MBODY1");
        avatar->SetColors(kSkin);
        return avatar;
    }
    // The part names in drawing order.
    static std::vector<std::string> Order(GuiAvatar *avatar) {
        std::vector<std::string> names;
        for (KUIElement *child = avatar->children.head; child; child = KList<KUIElement>::nextOf(child))
            for (int32_t part = 0; part < GuiAvatar::PART_COUNT; ++part)
                if (avatar->GetPart(part) == child) names.push_back(GuiAvatar::PartName(part));
        return names;
    }
    static std::string Shown(GuiAvatar *avatar, int32_t part) { return avatar->GetPart(part)->GetItemID(); }

    std::unique_ptr<XMLData> gameData;
};

TEST_F(GuiAvatarTest, PartsAreDrawnInTheirOrderAndTheSexMovesOnlyThePants) {
    auto *avatar = new GuiAvatar(KUIElement::s_root, nullptr);
    EXPECT_TRUE(avatar->hasClassTag("GuiAvatar"));
    EXPECT_FLOAT_EQ(avatar->getWidth(), 1.0f);
    const std::vector<std::string> female = {"SHADOW",  "BODY",       "SHOELEFT", "SHOERIGHT",
                                             "SHIRT",   "PANTS",      "ARMRIGHT", "SLEEVERIGHT",
                                             "ARMLEFT", "SLEEVELEFT", "HEAD",     "EYES"};
    EXPECT_EQ(Order(avatar), female);
    std::vector<std::string> male = female;
    std::swap(male[4], male[5]);
    avatar->SetMale(true);
    EXPECT_EQ(Order(avatar), male);
    avatar->SetMale(true);
    EXPECT_EQ(Order(avatar), male);
    avatar->SetMale(false);
    EXPECT_EQ(Order(avatar), female);
}

TEST_F(GuiAvatarTest, ACharacterDressesTheAvatarWithTheArmsOfItsSex) {
    LookCharacter man;
    man.male = true;
    man.head = "MHEAD1";
    man.body = "MBODY1";
    man.skin = kSkin;
    man.arms = 2;
    man.shirt = Item("SHIRT_A", kRed);
    man.shoes = Item("SHOES_A", kRed);
    auto *avatar = new GuiAvatar(KUIElement::s_root, nullptr);
    avatar->SetFromCharacter(man, true);
    EXPECT_EQ(Shown(avatar, GuiAvatar::ARMLEFT), "MARMLEFT");
    EXPECT_EQ(Shown(avatar, GuiAvatar::ARMRIGHT), "MARMRIGHT");
    EXPECT_EQ(Shown(avatar, GuiAvatar::SHIRT), "SHIRT_A_MBODY1");
    EXPECT_EQ(Shown(avatar, GuiAvatar::SHOELEFT), "SHOES_A_FOOTLEFT");
    EXPECT_EQ(Shown(avatar, GuiAvatar::PANTS), "") << "no pants worn";
    EXPECT_EQ(Shown(avatar, GuiAvatar::SHADOW), "AVATAR_SHADOW");
    EXPECT_STREQ(avatar->GetPart(GuiAvatar::HEAD)->getName(), "MHEAD1");
    EXPECT_EQ(avatar->GetPart(GuiAvatar::SLEEVELEFT)->GetBase()->GetFrame(), 2)
        << "the sleeves take the pose";
    EXPECT_EQ(avatar->GetPart(GuiAvatar::ARMLEFT)->GetBase()->GetFrame(), 2);
    EXPECT_EQ(Order(avatar)[4], "PANTS");

    LookCharacter woman;
    woman.shirt = Item("DRESS_A", kRed);
    auto *other = new GuiAvatar(KUIElement::s_root, nullptr);
    other->SetFromCharacter(woman, true);
    EXPECT_EQ(Shown(other, GuiAvatar::ARMLEFT), "FARMLEFT");
    EXPECT_EQ(Shown(other, GuiAvatar::ARMRIGHT), "FARMRIGHT");
    EXPECT_EQ(Shown(other, GuiAvatar::SHIRT), "DRESS_A_FBODY0") << "a dress is worn as the shirt";
    EXPECT_EQ(Order(other)[4], "SHIRT");

    // The sex alone does not exchange the arms; a new body does.
    other->SetMale(true);
    EXPECT_EQ(Shown(other, GuiAvatar::ARMLEFT), "FARMLEFT");
    other->SetBody("MBODY1");
    EXPECT_EQ(Shown(other, GuiAvatar::ARMLEFT), "MARMLEFT");
}

TEST_F(GuiAvatarTest, TheHeadTakesTheFourthColourInPlaceOfTheThird) {
    GuiAvatar *avatar = MakeMale();
    EXPECT_EQ(avatar->GetColors(), kSkin);
    EXPECT_EQ(avatar->GetPart(GuiAvatar::HEAD)->GetColors(), RGB4(A, B, D, D));
    EXPECT_EQ(avatar->GetPart(GuiAvatar::EYES)->GetColors(), kSkin);
    EXPECT_EQ(Shown(avatar, GuiAvatar::EYES), "MHEAD1_EYES");
    for (int32_t part : {GuiAvatar::BODY, GuiAvatar::ARMLEFT, GuiAvatar::ARMRIGHT})
        EXPECT_EQ(avatar->GetPart(part)->GetColors(), kSkin) << part;
    EXPECT_EQ(avatar->GetPart(GuiAvatar::SHADOW)->GetColors(), RGB4());

    // A later head gets the stored colours at once.
    avatar->SetHead("FHEAD0");
    EXPECT_EQ(avatar->GetPart(GuiAvatar::HEAD)->GetColors(), RGB4(A, B, D, D));
}

TEST_F(GuiAvatarTest, AnUnchangedHeadOrBodyRebuildsNothing) {
    GuiAvatar *avatar = MakeMale();
    GuiSpriteColor *head = avatar->GetPart(GuiAvatar::HEAD)->GetBase();
    GuiSpriteColor *body = avatar->GetPart(GuiAvatar::BODY)->GetBase();
    avatar->GetPart(GuiAvatar::HEAD)->setPosition(123.0f, 0.0f);
    avatar->SetHead("MHEAD1");
    avatar->SetBody("MBODY1");
    EXPECT_EQ(avatar->GetPart(GuiAvatar::HEAD)->GetBase(), head);
    EXPECT_EQ(avatar->GetPart(GuiAvatar::BODY)->GetBase(), body);
    EXPECT_FLOAT_EQ(avatar->GetPart(GuiAvatar::HEAD)->getX(), 123.0f) << "no placement re-read";
}

TEST_F(GuiAvatarTest, ClothesKeepTheirItemsAndShowPaletteDefaults) {
    GuiAvatar *avatar = MakeMale();
    avatar->SetShirtItem("SHIRT_A", RGB4());
    EXPECT_EQ(avatar->GetShirtItem(), Item("SHIRT_A", RGB4()));
    const RGB4 pick0(RGB(1, 2, 3), RGB(4, 5, 6), RGB(), RGB());
    for (int32_t part : {GuiAvatar::SHIRT, GuiAvatar::SLEEVELEFT, GuiAvatar::SLEEVERIGHT})
        EXPECT_EQ(avatar->GetPart(part)->GetColors(), pick0) << part;
    EXPECT_EQ(Shown(avatar, GuiAvatar::SLEEVERIGHT), "SHIRT_A_ARMRIGHT");

    // Both names of each setter take both forms.
    avatar->SetPants("PANTS_A", kRed);
    EXPECT_EQ(avatar->GetPantsItem(), Item("PANTS_A", kRed));
    EXPECT_EQ(Shown(avatar, GuiAvatar::PANTS), "PANTS_A_MBODY1");
    avatar->SetShoesItem(Item("SHOES_B", kRed));
    EXPECT_EQ(Shown(avatar, GuiAvatar::SHOELEFT), "SHOES_B_FOOTLEFT");

    // An empty id is recorded but keeps the pictures.
    avatar->SetShirt(Item());
    EXPECT_EQ(avatar->GetShirtItem(), Item());
    EXPECT_EQ(Shown(avatar, GuiAvatar::SHIRT), "SHIRT_A_MBODY1");
    avatar->SetShirt(Item("SHIRT_A", kRed));

    // A new body shows shirt and pants for it; the shoes stay.
    GuiSpriteColor *shoe = avatar->GetPart(GuiAvatar::SHOELEFT)->GetBase();
    avatar->SetBody("FBODY0");
    EXPECT_EQ(Shown(avatar, GuiAvatar::SHIRT), "SHIRT_A_FBODY0");
    EXPECT_EQ(Shown(avatar, GuiAvatar::PANTS), "PANTS_A_FBODY0");
    EXPECT_EQ(avatar->GetPart(GuiAvatar::SHOELEFT)->GetBase(), shoe);

    // Ids that name no record, and empty ids, change nothing.
    avatar->SetClothesByID("NO_SUCH_RECORD", kRed);
    avatar->SetClothesByID("", kRed);
    EXPECT_EQ(avatar->GetShirtItem(), Item("SHIRT_A", kRed));
    avatar->SetClothesByID("SHOES_A", kSkin);
    EXPECT_EQ(avatar->GetShoesItem(), Item("SHOES_A", kSkin));

    Outfit outfit(Item("SHIRT_A", kSkin), Item("PANTS_A", kSkin), Item());
    avatar->SetOutfit(outfit);
    EXPECT_EQ(avatar->GetShirtItem(), outfit.shirt);
    EXPECT_EQ(avatar->GetShoesItem(), Item());
    EXPECT_EQ(Shown(avatar, GuiAvatar::SHOELEFT), "SHOES_A_FOOTLEFT");
}

TEST_F(GuiAvatarTest, SkinShowingShoesCarryTheSkinWhereThereIsRoom) {
    GuiAvatar *avatar = MakeMale();
    avatar->SetShoesItem("SHOES_A", kRed);
    EXPECT_EQ(avatar->GetPart(GuiAvatar::SHOERIGHT)->GetColors(), RGB4(kRed.rgb[0], A, RGB(), RGB()));
    const RGB tan(200, 150, 100);
    avatar->SetSkinColor(tan);
    EXPECT_EQ(avatar->GetColors().rgb[0], tan);
    EXPECT_EQ(avatar->GetColors().rgb[3], D);
    EXPECT_EQ(avatar->GetPart(GuiAvatar::SHOELEFT)->GetColors(), RGB4(kRed.rgb[0], tan, RGB(), RGB()));
    EXPECT_EQ(avatar->GetShoesItem(), Item("SHOES_A", kRed));

    // Four colours of their own leave no slot: the skin is dropped.
    avatar->SetShoesItem("SHOES_B", RGB4());
    EXPECT_EQ(avatar->GetPart(GuiAvatar::SHOELEFT)->GetColors(),
              RGB4(RGB(0, 0, 255), RGB(0, 255, 0), RGB(255, 0, 0), RGB(255, 255, 255)));
}

TEST_F(GuiAvatarTest, PlacementComesFromTheFirstEntryAndTheFirstItemOfEachPart) {
    GuiAvatar *avatar = MakeMale();
    GuiItem *head = avatar->GetPart(GuiAvatar::HEAD);
    EXPECT_FLOAT_EQ(head->getX(), 30.0f);
    EXPECT_FLOAT_EQ(head->getY(), -4.0f);
    EXPECT_FLOAT_EQ(head->rotation, 5.0f);
    EXPECT_FLOAT_EQ(avatar->GetPart(GuiAvatar::EYES)->scaleX, 2.0f);
    EXPECT_FLOAT_EQ(avatar->GetPart(GuiAvatar::EYES)->scaleY, 1.0f);
    GuiItem *body = avatar->GetPart(GuiAvatar::BODY);
    EXPECT_FLOAT_EQ(body->getX(), 0.0f) << "malformed reads as 0";
    EXPECT_FLOAT_EQ(body->scaleX, 1.0f);
    EXPECT_FLOAT_EQ(body->scaleY, 0.0f) << "present but empty reads as 0";
    EXPECT_FLOAT_EQ(avatar->GetPart(GuiAvatar::SHADOW)->getX(), 0.0f) << "only the first entry counts";

    // The plain body-id setter shows nothing until the placement is re-read.
    avatar->SetBodyID("FBODY0");
    EXPECT_EQ(avatar->GetBodyID(), "FBODY0");
    EXPECT_EQ(Shown(avatar, GuiAvatar::BODY), "MBODY1");
    avatar->initOffsets();
    EXPECT_FLOAT_EQ(head->getX(), 1.0f);
    avatar->SetBodyID("NO_ENTRY");
    avatar->initOffsets();
    EXPECT_FLOAT_EQ(head->getX(), 1.0f) << "no entry keeps the placement";
}

// A head placed alone (a caller's head in a popup) keeps its eyes where the
// first body of the data has them, the head's corner at the origin.
TEST_F(GuiAvatarTest, AHeadPlacedAloneKeepsItsEyesOnItsFace) {
    auto *avatar = new GuiAvatar(KUIElement::s_root, nullptr);
    avatar->SetHead("FHEAD0");
    avatar->PlaceHeadAlone();
    GuiItem *head = avatar->GetPart(GuiAvatar::HEAD), *eyes = avatar->GetPart(GuiAvatar::EYES);
    EXPECT_FLOAT_EQ(head->getX(), 0.0f);
    EXPECT_FLOAT_EQ(head->getY(), 0.0f);
    EXPECT_FLOAT_EQ(eyes->getX(), 2.0f);
    EXPECT_FLOAT_EQ(eyes->getY(), 48.0f);
    EXPECT_FLOAT_EQ(head->scaleX, 0.5f);
    EXPECT_FLOAT_EQ(eyes->scaleY, 0.5f);
    // Given a body, the body's placement holds.
    avatar->SetMale(true);
    avatar->SetBody("MBODY1");
    EXPECT_FLOAT_EQ(head->getX(), 30.0f);
    EXPECT_FLOAT_EQ(eyes->getX(), 30.0f);
    delete avatar;
}

TEST_F(GuiAvatarTest, TheLayoutNodeDressesTheAvatar) {
    XMLData node;
    auto *avatar =
        new GuiAvatar(KUIElement::s_root, parse(node, R"(<avatar name="me" offsetX="7" offsetY="8" scaleY="3">
        <body male="TRUE" headID="MHEAD1" bodyID="MBODY1" rgb0="#0a0000"/>
        <shirt itemID="SHIRT_A" rgb0="#c80000"/><pants rgb0="#ffffff"/><shoes itemID="SHOES_A"/></avatar>)"));
    EXPECT_STREQ(avatar->getName(), "me");
    EXPECT_FLOAT_EQ(avatar->getX(), 7.0f);
    EXPECT_FLOAT_EQ(avatar->scaleX, 1.0f);
    EXPECT_FLOAT_EQ(avatar->scaleY, 3.0f);
    EXPECT_TRUE(avatar->IsMale());
    EXPECT_EQ(Shown(avatar, GuiAvatar::ARMLEFT), "MARMLEFT");
    EXPECT_EQ(avatar->GetColors(), RGB4(A, RGB(), RGB(), RGB())) << "missing colours are black";
    EXPECT_EQ(avatar->GetShirtItem(), Item("SHIRT_A", kRed));
    EXPECT_EQ(avatar->GetPantsItem(), Item()) << "no itemID: nothing worn";
    EXPECT_EQ(avatar->GetShoesItem(), Item("SHOES_A", RGB4()));

    XMLData other;
    auto *female = new GuiAvatar(KUIElement::s_root, parse(other, R"(<avatar><body male="yes"/></avatar>)"));
    EXPECT_FALSE(female->IsMale());

    GuiAvatar::RegisterFactoryRow();
    XMLData factoryNode;
    KUIElement *built = GuiFactory::Create(parse(factoryNode, "<avatar/>"), KUIElement::s_root, nullptr);
    GuiFactory::Register("avatar", nullptr);
    EXPECT_NE(dynamic_cast<GuiAvatar *>(built), nullptr);
}

TEST_F(GuiAvatarTest, TheEyesBlinkEvery31To71Frames) {
    GuiAvatar *avatar = MakeMale();
    GuiSpriteColor *eyes = avatar->GetPart(GuiAvatar::EYES)->GetBase();
    ASSERT_NE(eyes, nullptr);
    std::vector<int> blinkFrames;
    for (int frame = 0; frame < 1000 && blinkFrames.size() < 12; ++frame) {
        eyes->GotoLastFrame();
        avatar->update();
        if (eyes->GetFrame() == 0) {
            EXPECT_TRUE(eyes->IsPlaying());
            blinkFrames.push_back(frame);
        }
    }
    ASSERT_EQ(blinkFrames.size(), 12u);
    for (size_t i = 1; i < blinkFrames.size(); ++i) {
        EXPECT_GE(blinkFrames[i] - blinkFrames[i - 1], 31);
        EXPECT_LE(blinkFrames[i] - blinkFrames[i - 1], 71);
    }
}

TEST_F(GuiAvatarTest, OnlyAPartIsHit) {
    auto *avatar = new GuiAvatar(KUIElement::s_root, nullptr);
    avatar->setPosition(50.0f, 60.0f);
    avatar->setScale(2.0f);
    avatar->SetHead("MHEAD1");
    avatar->SetBody("FBODY0");
    avatar->GetPart(GuiAvatar::HEAD)->setPosition(20.0f, 0.0f);
    avatar->GetPart(GuiAvatar::EYES)->setPosition(20.0f, 0.0f);
    for (int32_t part : {GuiAvatar::BODY, GuiAvatar::ARMLEFT, GuiAvatar::ARMRIGHT, GuiAvatar::SHADOW})
        avatar->GetPart(part)->setPosition(0.0f, 20.0f);
    avatar->GetPart(GuiAvatar::BODY)->setScale(2.0f);
    KUIElement::updateAll(); // the frame's pass brings the world matrices up to date
    EXPECT_TRUE(avatar->onHit(23.0f, 3.0f)) << "on the head";
    // The body is scaled about its middle: it covers (-4, 16) to (12, 32).
    EXPECT_TRUE(avatar->onHit(10.0f, 30.0f)) << "on the scaled body";
    EXPECT_TRUE(avatar->onHit(-3.0f, 17.0f)) << "on the scaled body";
    EXPECT_FALSE(avatar->onHit(3.0f, 3.0f)) << "between the parts, inside the avatar's rectangle";
    EXPECT_FALSE(avatar->onHit(13.0f, 30.0f)) << "beyond the body";
}

TEST_F(GuiAvatarTest, BrightenLightensEveryPartButKeepsTheStoredColours) {
    GuiAvatar *avatar = MakeMale();
    avatar->SetShirtItem("SHIRT_A", kRed);
    avatar->BrightenColors();
    EXPECT_EQ(avatar->GetPart(GuiAvatar::SHIRT)->GetColors().rgb[0], RGB(200, 0, 0).Brighten(30));
    EXPECT_EQ(avatar->GetPart(GuiAvatar::SHADOW)->GetColors().rgb[0], RGB(76, 76, 76));
    EXPECT_EQ(avatar->GetColors(), kSkin);
    EXPECT_EQ(avatar->GetShirtItem(), Item("SHIRT_A", kRed));
}

} // namespace
