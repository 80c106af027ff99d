#include "game/ui/hud/GuiAvatar.h"

#include "game/sim/characters/Character.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/GameData.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/GameUtilities.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiSpriteColor.h"
#include "game/ui/widgets/GuiItem.h"

namespace {

constexpr int32_t kBlinkMin = 30;
constexpr int32_t kBlinkMax = 70;

// Sets a part where its placement puts it, less (shiftX, shiftY), at the
// placement's scale.
void PlacePart(GuiItem *item, XMLData *placement, float shiftX, float shiftY) {
    item->setPosition(FloatProperty(placement, "offsetX", 0.0f) - shiftX,
                      FloatProperty(placement, "offsetY", 0.0f) - shiftY);
    item->setScaleXY(FloatProperty(placement, "scaleX", 1.0f), FloatProperty(placement, "scaleY", 1.0f));
}

// The data's first avatar, whose placements a head shown without a body
// takes; null without one.
XMLData *FirstAvatar() {
    XMLData *avatars = g_gameData ? g_gameData->GetChild("avatars") : nullptr;
    XMLData *avatar = avatars ? avatars->FirstChild() : nullptr;
    while (avatar && avatar->GetName() != "avatar")
        avatar = avatars->NextChild();
    return avatar;
}

} // namespace

const char *GuiAvatar::PartName(int32_t part) {
    static const char *const names[PART_COUNT] = {"HEAD",        "EYES",     "BODY",      "SHIRT",
                                                  "PANTS",       "ARMLEFT",  "ARMRIGHT",  "SLEEVELEFT",
                                                  "SLEEVERIGHT", "SHOELEFT", "SHOERIGHT", "SHADOW"};
    return part >= 0 && part < PART_COUNT ? names[part] : "";
}

GuiAvatar::GuiAvatar(KUIElement *parentElement, XMLData *node) : KUIElement(parentElement) {
    addClassTag("GuiAvatar");
    blinkCountdown = TessalyExtensions::RandomInt(kBlinkMin, kBlinkMax);
    // Creation order is drawing order, back to front.
    static const AvatarPart drawingOrder[PART_COUNT] = {SHADOW,  BODY,       SHOELEFT, SHOERIGHT,
                                                        SHIRT,   PANTS,      ARMRIGHT, SLEEVERIGHT,
                                                        ARMLEFT, SLEEVELEFT, HEAD,     EYES};
    for (AvatarPart part : drawingOrder)
        parts[part] = new GuiItem(this, nullptr);
    setSize(1.0f, 1.0f);
    if (node) InitWithXML(node);
}

GuiAvatar::~GuiAvatar() {
    for (auto &entry : parts)
        delete entry.second;
    parts.clear();
}

KUIElement *GuiAvatar::Construct(KUIElement *parent, XMLData *node) {
    return new GuiAvatar(parent, node);
}

void GuiAvatar::RegisterFactoryRow() {
    GuiFactory::Register("avatar", Construct);
}

GuiItem *GuiAvatar::GetPart(int32_t part) const {
    auto found = parts.find(part);
    return found == parts.end() ? nullptr : found->second;
}

// [SECTION] XML

void GuiAvatar::InitWithXML(XMLData *node) {
    if (!node) return;
    if (node->HasProperty("name")) setName(node->GetProperty("name").c_str());
    if (node->HasProperty("rotation")) setRotation(FloatProperty(node, "rotation", 0.0f));
    if (node->HasProperty("scaleX") || node->HasProperty("scaleY"))
        setScaleXY(FloatProperty(node, "scaleX", 1.0f), FloatProperty(node, "scaleY", 1.0f));
    setPosition(static_cast<float>(IntProperty(node, "offsetX")),
                static_cast<float>(IntProperty(node, "offsetY")));

    if (XMLData *body = node->GetChild("body")) {
        SetMale(body->PropertyEquals("male", "true"));
        if (body->HasProperty("headID")) SetHead(body->GetProperty("headID"));
        if (body->HasProperty("bodyID")) SetBody(body->GetProperty("bodyID"));
        SetColors(RGB4::ReadFromXML(body));
    }
    if (XMLData *shirt = node->GetChild("shirt"))
        if (shirt->HasProperty("itemID"))
            SetShirtItem(shirt->GetProperty("itemID"), RGB4::ReadFromXML(shirt));
    if (XMLData *pants = node->GetChild("pants"))
        if (pants->HasProperty("itemID"))
            SetPantsItem(pants->GetProperty("itemID"), RGB4::ReadFromXML(pants));
    if (XMLData *shoes = node->GetChild("shoes"))
        if (shoes->HasProperty("itemID"))
            SetShoesItem(shoes->GetProperty("itemID"), RGB4::ReadFromXML(shoes));
}

// [SECTION] Appearance

void GuiAvatar::SetPart(int32_t part, const std::string &assetId, RGB4 partColours) {
    GuiItem *item = GetPart(part);
    item->SetItemSprite(assetId);
    item->setName(assetId.c_str());
    item->SetColors(partColours);
    FitSizeToChildren(this);
}

void GuiAvatar::SetHeadColors(RGB4 avatarColours) {
    const RGB4 &c = avatarColours;
    GetPart(HEAD)->SetColors(RGB4(c.rgb[0], c.rgb[1], c.rgb[3], c.rgb[3]));
}

void GuiAvatar::SetHead(const std::string &id) {
    if (id == headId) return;
    headId = id;
    SetPart(HEAD, id, RGB4());
    SetPart(EYES, id + "_EYES", RGB4());
    SetHeadColors(colours);
    GetPart(EYES)->SetColors(colours);
}

void GuiAvatar::SetBody(const std::string &id) {
    if (id == bodyId) return;
    bodyId = id;
    SetPart(SHADOW, "AVATAR_SHADOW", RGB4());
    SetPart(BODY, id, RGB4());
    SetPart(ARMLEFT, male ? "MARMLEFT" : "FARMLEFT", RGB4());
    SetPart(ARMRIGHT, male ? "MARMRIGHT" : "FARMRIGHT", RGB4());
    for (AvatarPart part : {BODY, ARMLEFT, ARMRIGHT})
        GetPart(part)->SetColors(colours);
    initOffsets();
    // Shirt and pants pictures are made for one body; the shoes' are not.
    const Item shirt = worn.shirt;
    const Item pants = worn.pants;
    SetShirt(shirt);
    SetPants(pants);
}

void GuiAvatar::SetMale(bool isMale) {
    if (isMale == male) return;
    male = isMale;
    if (male)
        GetPart(PANTS)->moveBehind(GetPart(SHIRT));
    else
        GetPart(PANTS)->moveInFrontOf(GetPart(SHIRT));
    initOffsets();
}

void GuiAvatar::SetColors(RGB4 newColours) {
    for (AvatarPart part : {ARMLEFT, ARMRIGHT, BODY})
        GetPart(part)->SetColors(newColours);
    SetHeadColors(newColours);
    GetPart(EYES)->SetColors(newColours);
    colours = newColours;
}

void GuiAvatar::SetSkinColor(RGB skin) {
    RGB4 skinned = colours;
    skinned.rgb[0] = skin;
    SetColors(skinned);
    const Item shoes = worn.shoes;
    SetShoes(shoes);
}

void GuiAvatar::SetFrame(int32_t frame) {
    for (AvatarPart part : {ARMLEFT, ARMRIGHT, SLEEVELEFT, SLEEVERIGHT}) {
        GuiItem *item = GetPart(part);
        GuiSprite *const layers[4] = {item->GetBase(), item->GetDetail(), item->GetBase2(),
                                      item->GetDetail2()};
        for (GuiSprite *sprite : layers)
            if (sprite) sprite->GotoFrame(frame);
    }
}

// [SECTION] Clothes

RGB4 GuiAvatar::ClothesColours(const Item &piece) {
    if (piece.colors == RGB4() && g_database) return g_database->GetPaletteColor(piece.id, 0);
    return piece.colors;
}

void GuiAvatar::SetShirt(const Item &shirt) {
    worn.shirt = shirt;
    if (shirt.id.empty()) return;
    const RGB4 shown = ClothesColours(shirt);
    SetPart(SHIRT, shirt.id + "_" + bodyId, shown);
    SetPart(SLEEVELEFT, shirt.id + "_ARMLEFT", shown);
    SetPart(SLEEVERIGHT, shirt.id + "_ARMRIGHT", shown);
    // The new sleeves take the arms' pose.
    GuiSpriteColor *arm = GetPart(ARMLEFT)->GetBase();
    SetFrame(arm ? arm->GetFrame() : 0);
}

void GuiAvatar::SetPants(const Item &pants) {
    worn.pants = pants;
    if (pants.id.empty()) return;
    SetPart(PANTS, pants.id + "_" + bodyId, ClothesColours(pants));
}

void GuiAvatar::SetShoes(const Item &shoes) {
    worn.shoes = shoes;
    if (shoes.id.empty()) return;
    RGB4 shown = ClothesColours(shoes);
    // Skin-showing shoes take the skin in the first slot after their own
    // colours; a palette that fills all four slots has no room for it.
    if (g_database && g_database->IsSkinPalette(shoes.id)) {
        const int slot = g_database->GetNumColors(shoes.id);
        if (slot >= 0 && slot < 4) shown.rgb[slot] = colours.rgb[0];
    }
    SetPart(SHOELEFT, shoes.id + "_FOOTLEFT", shown);
    SetPart(SHOERIGHT, shoes.id + "_FOOTRIGHT", shown);
}

void GuiAvatar::SetClothesByID(const std::string &id, RGB4 clothesColours) {
    if (id.empty() || !g_database) return;
    Datum *record = g_database->GetDatum(id);
    if (!record) return;
    switch (record->type) {
    case DATUM_TYPE_FSHOES:
    case DATUM_TYPE_MSHOES:
        SetShoesItem(id, clothesColours);
        break;
    case DATUM_TYPE_FPANTS:
    case DATUM_TYPE_MPANTS:
        SetPantsItem(id, clothesColours);
        break;
    default:
        SetShirtItem(id, clothesColours);
        break;
    }
}

void GuiAvatar::SetOutfit(const Outfit &outfit) {
    SetShirt(outfit.shirt);
    SetPants(outfit.pants);
    SetShoes(outfit.shoes);
}

// [SECTION] From a character

void GuiAvatar::SetFromCharacter(const Character &character, bool withClothes) {
    SetMale(character.male);
    SetHead(character.GetHead());
    SetBody(character.body);
    SetColors(character.GetSkin());
    SetFrame(character.arms);
    if (!withClothes) return;
    for (const Item &piece : {character.GetShirt(), character.GetPants(), character.GetShoes()})
        SetClothesByID(piece.id, piece.colors);
}

void GuiAvatar::SetHeadFromCharacter(const Character &character) {
    SetHead(character.GetHead());
    SetColors(character.GetSkin());
}

// [SECTION] Other

void GuiAvatar::BrightenColors() {
    for (auto &entry : parts) {
        RGB4 lighter = entry.second->GetColors();
        for (RGB &colour : lighter.rgb)
            colour = colour.Brighten(30);
        entry.second->SetColors(lighter);
    }
}

void GuiAvatar::initOffsets() {
    if (bodyId.empty() || !g_gameData) return;
    XMLData *avatars = g_gameData->GetChild("avatars");
    XMLData *avatar = avatars ? avatars->GetChildWithProperty("avatar", "bodyID", bodyId.c_str()) : nullptr;
    if (!avatar) return;
    for (int32_t part = 0; part < PART_COUNT; ++part) {
        XMLData *placement = avatar->GetChildWithProperty("item", "name", PartName(part));
        if (!placement) continue;
        GuiItem *item = GetPart(part);
        PlacePart(item, placement, 0.0f, 0.0f);
        item->setRotation(FloatProperty(placement, "rotation", 0.0f));
    }
}

void GuiAvatar::PlaceHeadAlone() {
    XMLData *avatar = FirstAvatar();
    XMLData *head = avatar ? avatar->GetChildWithProperty("item", "name", PartName(HEAD)) : nullptr;
    if (!head) return;
    const float headX = FloatProperty(head, "offsetX", 0.0f), headY = FloatProperty(head, "offsetY", 0.0f);
    for (int32_t part : {HEAD, EYES}) {
        XMLData *placement = avatar->GetChildWithProperty("item", "name", PartName(part));
        if (!placement) continue;
        PlacePart(GetPart(part), placement, headX, headY);
    }
}

void GuiAvatar::PlaceEyesOnHead() {
    XMLData *avatar = FirstAvatar();
    XMLData *headPlace = avatar ? avatar->GetChildWithProperty("item", "name", PartName(HEAD)) : nullptr;
    XMLData *eyesPlace = avatar ? avatar->GetChildWithProperty("item", "name", PartName(EYES)) : nullptr;
    if (!headPlace || !eyesPlace) return;
    const float bodyHeadScaleX = FloatProperty(headPlace, "scaleX", 1.0f);
    const float bodyHeadScaleY = FloatProperty(headPlace, "scaleY", 1.0f);
    if (!(bodyHeadScaleX > 0.0f) || !(bodyHeadScaleY > 0.0f)) return;
    GuiItem *head = GetPart(HEAD);
    GuiItem *eyes = GetPart(EYES);
    // A part stands at its position and scales about its centre. The eyes'
    // spot on the body, taken into the body's head and out through this
    // head: its centre, then the eyes' offset from the head as on the body,
    // rescaled from the body's head to this one.
    const float headCentreX = head->getWidth() * 0.5f, headCentreY = head->getHeight() * 0.5f;
    const float eyesCentreX = eyes->getWidth() * 0.5f, eyesCentreY = eyes->getHeight() * 0.5f;
    const float ratioX = head->scaleX / bodyHeadScaleX, ratioY = head->scaleY / bodyHeadScaleY;
    const float offsetX = FloatProperty(eyesPlace, "offsetX", 0.0f) + eyesCentreX -
                          FloatProperty(headPlace, "offsetX", 0.0f) - headCentreX;
    const float offsetY = FloatProperty(eyesPlace, "offsetY", 0.0f) + eyesCentreY -
                          FloatProperty(headPlace, "offsetY", 0.0f) - headCentreY;
    eyes->setScaleXY(FloatProperty(eyesPlace, "scaleX", 1.0f) * ratioX,
                     FloatProperty(eyesPlace, "scaleY", 1.0f) * ratioY);
    eyes->setPosition(head->getX() + headCentreX - eyesCentreX + offsetX * ratioX,
                      head->getY() + headCentreY - eyesCentreY + offsetY * ratioY);
}

void GuiAvatar::update() {
    if (blinkCountdown > 0) {
        --blinkCountdown;
        return;
    }
    GuiItem *eyes = GetPart(EYES);
    eyes->Stop();
    eyes->Play();
    blinkCountdown = TessalyExtensions::RandomInt(kBlinkMin, kBlinkMax);
}

bool GuiAvatar::onHit(float localX, float localY) {
    float windowX = 0.0f;
    float windowY = 0.0f;
    localToWindow(localX, localY, &windowX, &windowY);
    for (int32_t part = 0; part < PART_COUNT; ++part) {
        GuiItem *item = GetPart(part);
        // windowToLocal negates y on the way in and out, since the world
        // matrices have y pointing up.
        item->refreshParentMatrices();
        float partX = 0.0f;
        float partY = 0.0f;
        item->windowToLocal(windowX, windowY, &partX, &partY);
        if (item->onHit(partX, partY)) return true;
    }
    return false;
}
