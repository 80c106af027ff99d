// GuiAvatar: the layered picture of a person. Twelve item pictures (head,
// eyes, body, arms, shirt, sleeves, pants, shoes, shadow) laid over each
// other in a fixed order, placed per body id from the "avatars" element of
// the merged data, and recoloured with the person's four colours or the
// colours of the worn clothes.
//  - Dressed piece by piece, from an outfit, from a Character or from an
//    "avatar" layout node; the eyes blink at random intervals.
//  - Head and body setters skip all work for an unchanged id; every other
//    setter rebuilds the pictures it touches.
//  - The worn clothes are kept as they were passed in (an empty id records
//    the piece but keeps the pictures shown).
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/ui/KUIElement.h"
#include "game/sim/characters/Outfit.h"
#include "game/framework/Item.h"
#include "game/framework/RGB.h"

class Character;
class GuiItem;
class XMLData;

class GuiAvatar : public KUIElement {
public:
    // The parts by number; the names are those of the "avatars" data.
    enum AvatarPart : int32_t {
        HEAD = 0,
        EYES = 1,
        BODY = 2,
        SHIRT = 3,
        PANTS = 4,
        ARMLEFT = 5,
        ARMRIGHT = 6,
        SLEEVELEFT = 7,
        SLEEVERIGHT = 8,
        SHOELEFT = 9,
        SHOERIGHT = 10,
        SHADOW = 11,
        PART_COUNT = 12
    };
    // The part's name in the "avatars" data; "" for a number out of range.
    static const char *PartName(int32_t part);

    // With a node, InitWithXML runs after the parts exist.
    GuiAvatar(KUIElement *parentElement, XMLData *node);
    ~GuiAvatar() override;

    // The "avatar" layout node: place, scale, rotation, then the children
    // "body", "shirt", "pants" and "shoes". A null node does nothing.
    void InitWithXML(XMLData *node);

    // [SECTION] Appearance
    void SetHead(const std::string &id);
    // Shows the body with its shadow and the arms of the current sex, then
    // re-reads the placement and wears the shirt and pants again.
    void SetBody(const std::string &id);
    // Only records the body id (callers then run initOffsets).
    void SetBodyID(const std::string &id) { bodyId = id; }
    // Moves PANTS directly before (male) or after (female) SHIRT; the arm
    // pictures follow at the next change of body.
    void SetMale(bool isMale);
    void SetColors(RGB4 newColours);
    // Replaces rgb0 and wears the shoes again, since skin-showing shoes
    // carry the skin colour.
    void SetSkinColor(RGB skin);
    // The arm pose: the frame shown by every sprite of both arms and sleeves.
    void SetFrame(int32_t frame);
    std::string GetHeadID() const { return headId; }
    std::string GetBodyID() const { return bodyId; }
    RGB4 GetColors() const { return colours; }
    bool IsMale() const { return male; }

    // [SECTION] Clothes: each pair of names is one behaviour
    void SetShirt(const Item &shirt);
    void SetShirt(const std::string &id, RGB4 shirtColours) { SetShirt(Item(id, shirtColours)); }
    void SetShirtItem(const std::string &id, RGB4 shirtColours) { SetShirt(Item(id, shirtColours)); }
    void SetShirtItem(const Item &shirt) { SetShirt(shirt); }
    void SetPants(const Item &pants);
    void SetPants(const std::string &id, RGB4 pantsColours) { SetPants(Item(id, pantsColours)); }
    void SetPantsItem(const std::string &id, RGB4 pantsColours) { SetPants(Item(id, pantsColours)); }
    void SetPantsItem(const Item &pants) { SetPants(pants); }
    void SetShoes(const Item &shoes);
    void SetShoes(const std::string &id, RGB4 shoesColours) { SetShoes(Item(id, shoesColours)); }
    void SetShoesItem(const std::string &id, RGB4 shoesColours) { SetShoes(Item(id, shoesColours)); }
    void SetShoesItem(const Item &shoes) { SetShoes(shoes); }
    // Wears a clothing record where its type says: shoes, pants, else the
    // shirt (a dress is worn as the shirt). An empty id, or one that names no
    // record, changes nothing.
    void SetClothesByID(const std::string &id, RGB4 clothesColours);
    void SetOutfit(const Outfit &outfit);
    Item GetShirtItem() const { return worn.shirt; }
    Item GetPantsItem() const { return worn.pants; }
    Item GetShoesItem() const { return worn.shoes; }

    // [SECTION] From a character
    // Sex, head, body, skin, arm pose and, with clothes, the worn pieces
    // (an empty piece keeps the avatar's own).
    void SetFromCharacter(const Character &character, bool withClothes);
    void SetHeadFromCharacter(const Character &character);

    // [SECTION] Other
    // Every part lighter; the stored colours and clothes stay.
    void BrightenColors();
    // Re-reads the placement of every part for the body id.
    void initOffsets();
    // For a head shown without a body (a caller's head in a popup): the
    // head and its eyes placed and scaled as on the first body of the data,
    // the head's corner at the avatar's origin.
    void PlaceHeadAlone();
    // For a head shown without a body at its own place and size (a
    // marker's): the eyes moved and scaled to stand on the head as the
    // first body of the data has them on its head; the head stays.
    void PlaceEyesOnHead();
    GuiItem *GetPart(int32_t part) const;
    int32_t GetBlinkCountdown() const { return blinkCountdown; }

    // Per frame: counts down and blinks.
    void update() override;
    // True only on a part (the avatar's own rectangle is not tested).
    bool onHit(float localX, float localY) override;

    static KUIElement *Construct(KUIElement *parent, XMLData *node);
    // Files the "avatar" tag with the GUI factory.
    static void RegisterFactoryRow();

private:
    // Shows the asset on the part, names the part after it, colours it and
    // re-fits the avatar.
    void SetPart(int32_t part, const std::string &assetId, RGB4 partColours);
    // The head takes (rgb0, rgb1, rgb3, rgb3).
    void SetHeadColors(RGB4 avatarColours);
    // The piece's colours, or the first pick of its palette for the zero set.
    static RGB4 ClothesColours(const Item &piece);

    std::map<int32_t, GuiItem *> parts;
    bool male = false;
    std::string headId;
    std::string bodyId;
    RGB4 colours;
    Outfit worn;
    int32_t blinkCountdown = 0;
};
