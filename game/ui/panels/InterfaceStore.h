// InterfaceStore: the mall's item grid of one category of the furniture,
// electronics or pet store ("bldg_furniture", "bldg_electronics",
// "bldg_pets"). The mall makes one per category pick and fills it with
// ShowStoreItems.
//  - Each card shows an item's sale price, its happiness bonus and a
//    tooltip; floors (type 301) show their "_FLOORICON" companion record.
//  - Clicking a card previews the item: furniture and electronics go to the
//    mall's room preview and through the colour chooser into the category
//    panel's cart; a pet picture walks into view and the pet is bought when
//    the player accepts its colours.
//  - At most one pet is on show and one waits to walk in; several pictures
//    may be sliding out at once. Only those pictures are ever deleted by
//    the panel: every item picture and card raises "EVENT_ANIMATION_DONE".
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "game/framework/Item.h"
#include "game/framework/RGB.h"
#include "game/ui/panels/Interface.h"

class EEvent;
class GuiGridArea;
class GuiItem;
class GuiScrollbox;

class InterfaceStore : public Interface {
public:
    // Where a pet walks to: its centre at x 681, its feet at y 418 (25 px
    // lower for pets under 350 px), from the right edge of the screen.
    static constexpr int32_t kPetCentreX = 681;
    static constexpr int32_t kPetBaseY = 418;
    static constexpr int32_t kSmallPetHeight = 350;
    static constexpr int32_t kSmallPetDrop = 25;
    static constexpr int32_t kPetLeaveX = -1024;
    static constexpr int32_t kPetMoveMs = 500;
    static constexpr int32_t kPetEasing = 1;

    InterfaceStore(KUIElement *parentElement, const std::string &interfaceName,
                   const std::string &theBuildingId);
    ~InterfaceStore() override;
    InterfaceStore(const InterfaceStore &) = delete;
    InterfaceStore &operator=(const InterfaceStore &) = delete;

    // Lists the store's records of the types, in the given type order and
    // table order, cheapest first, and shows the store's sale banner.
    void ShowStoreItems(const std::string &storeId, const std::vector<int32_t> &typeCodes);
    // A pet picture walks in, or waits while another pet is on show.
    void PreviewItem(const Item &item);
    // The pet on show starts to leave to the left; nothing without one.
    void SlidePetOut();

    // [SECTION] Listeners
    void OnStoreItemSelect(EEvent *event);
    void OnColorChange(EEvent *event);
    void OnCancelColorForItem(EEvent *event);
    void OnAcceptColorForItem(EEvent *event);
    void OnChangedTab(EEvent *event);
    void OnAnimationDone(EEvent *event);

    // The scroll box of the grid and the grid of cards.
    GuiScrollbox *list = nullptr;
    GuiGridArea *grid = nullptr;
    RGB4 colours;
    Item pendingItem;
    Item previewItem;
    // A child of the panel while a pet is on show, until it has left.
    GuiItem *petPicture = nullptr;
    std::string selectedId;
    std::vector<GuiItem *> leavingPictures;

private:
    bool isPetStore() const;
    void buyPreviewedPet();
    bool listensToAnimations = false;
};
