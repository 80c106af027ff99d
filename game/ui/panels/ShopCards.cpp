#include "game/ui/panels/ShopCards.h"

#include <algorithm>
#include <vector>

#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/hud/GuiAvatar.h"
#include "game/ui/panels/GuiItemButton.h"

void DressAvatarPreview(GuiAvatar *avatar, bool male, Datum *clothing, RGB4 colours) {
    if (!avatar || !clothing) return;
    const float x = avatar->getX();
    const float y = avatar->getY();
    const bool unplaced = x == 0.0f && y == 0.0f;
    avatar->SetBodyID(male ? "MBODY1" : "FBODY0");
    avatar->initOffsets();
    // Each piece is moved so that it, not the whole body, fills the card.
    switch (clothing->type) {
    case DATUM_TYPE_FSHIRT:
    case DATUM_TYPE_MSHIRT:
        if (unplaced) avatar->setPosition(x + 5.0f - 30.0f, y + 70.0f - 30.0f);
        avatar->SetShirtItem(clothing->id, colours);
        break;
    case DATUM_TYPE_FSHOES:
    case DATUM_TYPE_MSHOES:
        if (unplaced) avatar->setPosition(x - 30.0f, y + 5.0f - 30.0f);
        avatar->SetShoesItem(clothing->id, colours);
        break;
    default:
        if (unplaced) avatar->setPosition(x + 10.0f - 30.0f, y + 30.0f - 30.0f);
        avatar->SetPantsItem(clothing->id, colours);
        break;
    }
    if (unplaced)
        avatar->setPosition(avatar->getX() + 40.0f - avatar->getWidth() * 0.5f,
                            avatar->getY() - avatar->getHeight() * 0.5f);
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
