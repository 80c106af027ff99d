#include "game/ui/panels/ShopCards.h"

#include <algorithm>
#include <vector>

#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/GuiItem.h"
#include "game/ui/hud/GuiAvatar.h"
#include "game/ui/panels/GuiItemButton.h"

namespace {

// The pictures a garment of the record's type is worn in.
std::vector<int32_t> GarmentParts(int32_t type) {
    switch (type) {
    case DATUM_TYPE_FSHOES:
    case DATUM_TYPE_MSHOES:
        return {GuiAvatar::SHOELEFT, GuiAvatar::SHOERIGHT};
    case DATUM_TYPE_FPANTS:
    case DATUM_TYPE_MPANTS:
        return {GuiAvatar::PANTS};
    default:
        return {GuiAvatar::SHIRT, GuiAvatar::SLEEVELEFT, GuiAvatar::SLEEVERIGHT};
    }
}

} // namespace

PictureBox CardPictureBox(KUIElement *element) {
    PictureBox box;
    auto *card = dynamic_cast<GuiButton *>(element);
    const KUIElement *background = card ? card->GetElement("background") : nullptr;
    if (!background) return box;
    box.x0 = background->getX() + kCardPictureMargin;
    box.y0 = background->getY() + kCardPictureMargin;
    box.x1 = background->getX() + background->getWidth() * background->scaleX - kCardPictureMargin;
    box.y1 = background->getY() + background->getHeight() * background->scaleY - kCardPictureMargin;
    // The card's corner badge (a shop's happiness bonus) keeps its band.
    for (const char *badge : {"happy", "TXT_HAPPY"}) {
        const KUIElement *part = card->GetElement(badge);
        if (part && part->visible)
            box.y0 = std::max(box.y0, part->getY() + part->getHeight() * part->scaleY + kCardPictureMargin / 2);
    }
    return box;
}

PictureBox GarmentBounds(GuiAvatar *avatar, int32_t type) {
    PictureBox bounds;
    if (!avatar) return bounds;
    bool any = false;
    for (int32_t part : GarmentParts(type)) {
        GuiItem *item = avatar->GetPart(part);
        if (!item || !item->GetBase()) continue;
        // Through the window, so that a piece's own scale and centre count
        // as they are drawn; y is turned back by windowToLocal.
        float corners[2][2] = {{0.0f, 0.0f}, {item->getWidth(), item->getHeight()}};
        for (const auto &corner : corners) {
            float windowX = 0.0f, windowY = 0.0f, localX = 0.0f, localY = 0.0f;
            item->localToWindow(corner[0], corner[1], &windowX, &windowY);
            avatar->refreshParentMatrices();
            avatar->windowToLocal(windowX, windowY, &localX, &localY);
            if (!any) {
                bounds = {localX, localY, localX, localY};
                any = true;
            }
            bounds.x0 = std::min(bounds.x0, localX);
            bounds.y0 = std::min(bounds.y0, localY);
            bounds.x1 = std::max(bounds.x1, localX);
            bounds.y1 = std::max(bounds.y1, localY);
        }
    }
    return bounds;
}

void FitGarmentInBox(GuiAvatar *avatar, int32_t type, const PictureBox &box) {
    if (!avatar || box.Empty()) return;
    // Measured unscaled about the avatar's own origin, then scaled about it.
    avatar->setCenter(0.0f, 0.0f);
    avatar->setScaleXY(1.0f, 1.0f);
    const PictureBox bounds = GarmentBounds(avatar, type);
    if (bounds.Empty()) return;
    // The cap holds for the pictures themselves: a piece the figure draws
    // smaller than its picture may grow by as much more.
    float pieceScale = 0.0f;
    for (int32_t part : GarmentParts(type))
        if (GuiItem *item = avatar->GetPart(part); item && item->GetBase())
            pieceScale = std::max({pieceScale, item->scaleX, item->scaleY});
    const float largest = pieceScale > 0.0f ? kMaxPreviewScale / pieceScale : kMaxPreviewScale;
    const float scale = std::min({box.Width() / bounds.Width(), box.Height() / bounds.Height(), largest});
    avatar->setScaleXY(scale, scale);
    avatar->setPosition((box.x0 + box.x1) * 0.5f - scale * (bounds.x0 + bounds.x1) * 0.5f,
                        (box.y0 + box.y1) * 0.5f - scale * (bounds.y0 + bounds.y1) * 0.5f);
}

void DressAvatarPreview(GuiAvatar *avatar, bool male, Datum *clothing, RGB4 colours) {
    if (!avatar || !clothing) return;
    avatar->SetBodyID(male ? "MBODY1" : "FBODY0");
    avatar->initOffsets();
    switch (clothing->type) {
    case DATUM_TYPE_FSHOES:
    case DATUM_TYPE_MSHOES:
        avatar->SetShoesItem(clothing->id, colours);
        break;
    case DATUM_TYPE_FPANTS:
    case DATUM_TYPE_MPANTS:
        avatar->SetPantsItem(clothing->id, colours);
        break;
    default:
        avatar->SetShirtItem(clothing->id, colours);
        break;
    }
    FitGarmentInBox(avatar, clothing->type, CardPictureBox(avatar->getParent()));
}

void DressAvatarPreview(GuiAvatar *avatar, bool male, Datum *clothing, const Item &piece) {
    if (!avatar || !clothing) return;
    DressAvatarPreview(avatar, male, clothing, RGB4());
    switch (clothing->type) {
    case DATUM_TYPE_FSHIRT:
    case DATUM_TYPE_MSHIRT:
        avatar->SetShirt(piece);
        break;
    case DATUM_TYPE_FPANTS:
    case DATUM_TYPE_MPANTS:
        avatar->SetPants(piece);
        break;
    default:
        avatar->SetShoes(piece);
        break;
    }
}

bool CompareCostDescending(const CardCost &first, const CardCost &second) {
    return first.second > second.second;
}

void SortGridByCost(GuiGridArea *grid) {
    if (!grid) return;
    std::vector<CardCost> cards;
    for (KUIElement *item : grid->GetItems()) {
        int32_t cost = 0;
        if (auto *card = dynamic_cast<GuiItemButton *>(item)) {
            Datum *record = g_database ? g_database->GetDatum(card->GetItemRecord().id) : nullptr;
            if (record) cost = record->money;
        }
        cards.emplace_back(item, cost);
    }
    std::stable_sort(cards.begin(), cards.end(), CompareCostDescending);
    grid->Clear(false);
    for (const CardCost &card : cards) {
        grid->AddItem(card.first);
        grid->UpdateLayout();
    }
}
