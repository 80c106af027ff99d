// InterfaceWardrobe: the home's panel in which the player dresses (layout
// "wardrobe"). Three grids show the shirts, pants and shoes of the player's
// sex that he owns, one card per owned garment with a small figure wearing
// it; a click puts the garment on. Three presets remember whole outfits:
// a load button whose figure wears the saved outfit and a save button.
//  - Wearing updates the player, the "TXT_CURRENT*" texts and the sidebar
//    portrait, then raises "EVENT_OUTFIT_CHANGED" once.
//  - A garment whose record or shop record is missing gets no card; card
//    indexes count only the garments that have one.
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/sim/characters/Outfit.h"
#include "game/framework/Item.h"
#include "game/ui/panels/Interface.h"

class EEvent;
class GuiAvatar;
class GuiButton;
class GuiItemButton;

class InterfaceWardrobe : public Interface {
public:
    static constexpr int32_t kPresetCount = 3;
    // Owned garments of one type by item key.
    using OwnedGarments = std::map<int32_t, Item>;

    InterfaceWardrobe(KUIElement *parentElement, const std::string &theBuildingId);
    ~InterfaceWardrobe() override;
    InterfaceWardrobe(const InterfaceWardrobe &) = delete;
    InterfaceWardrobe &operator=(const InterfaceWardrobe &) = delete;

    void Init();
    void CollectOwnedGarments();
    void CopyWornGarments();
    void BuildGrids();
    void BuildGrid(const std::string &scrollboxName, const std::string &gridName,
                   const std::string &selectEvent, OwnedGarments *owned);
    void Wear();

    void MarkShirtCard(GuiItemButton *card);
    void MarkPantsCard(GuiItemButton *card);
    void MarkShoesCard(GuiItemButton *card);
    // An index outside the grid marks nothing.
    void MarkShirtCardAt(int32_t index);
    void MarkPantsCardAt(int32_t index);
    void MarkShoesCardAt(int32_t index);
    // The grid index of the first carded garment equal to the item; 0 when
    // none is equal; -1 when the grid has no card at all.
    int32_t FindCardIndex(OwnedGarments *owned, const Item &item);
    void ScrollTo(int32_t index, const std::string &scrollboxName);

    void SetUpPresets();
    void ShowPreset(int32_t index);
    void LoadPreset(int32_t index);
    void SavePreset(int32_t index);

    // [SECTION] Listeners
    void OnShirtSelect(EEvent *event);
    void OnPantsSelect(EEvent *event);
    void OnShoesSelect(EEvent *event);
    void OnPresetClick(EEvent *event);

    bool presetsReady = false;
    Item selectedShirt;
    Item selectedPants;
    Item selectedShoes;
    // The player's saved outfits; not owned.
    std::vector<Outfit> *outfits = nullptr;
    // Entries of the player's owned items by type; null for a type he never
    // owned. Not owned.
    OwnedGarments *ownedShirts = nullptr;
    OwnedGarments *ownedPants = nullptr;
    OwnedGarments *ownedShoes = nullptr;
    // The marked card of each grid; owned by the grid.
    GuiItemButton *shirtCard = nullptr;
    GuiItemButton *shoesCard = nullptr;
    GuiItemButton *pantsCard = nullptr;

private:
    // True when the garment gets a card: its record and its shop record
    // exist.
    bool HasCard(const Item &garment);
    GuiButton *PresetButton(const char *format, int32_t index);
    void MarkCard(GuiItemButton *&marked, GuiItemButton *card);
    void MarkCardAt(GuiItemButton *&marked, const char *gridName, int32_t index);
    // Drops the pointers to the grids' lists and the marked cards, which
    // the panel's children own.
    void ForgetParts();
    // The clicked card's garment becomes the selection of its grid, marked
    // and worn.
    void SelectGarment(EEvent *event, Item &selected, GuiItemButton *&marked);
    void ShowWorn(const char *textName, const Item &item);
};
