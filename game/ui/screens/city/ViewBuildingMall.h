// ViewBuildingMall: the building screen of the mall, one building holding
// six stores. It starts on the store list; choosing a store retitles the
// screen, fades the store's own interior in over the mall's, starts the
// store's ambience and brings in the store's first panel. Shopping itself
// belongs to the panels; this screen builds them, swaps them and runs the
// colour chooser between them.
//  [SECTION] Set-up      the chooser and the store list (tab 1), no main tab
//                        on the list; a companion's clothes, pet or spa
//                        activity opens that store at once and keeps only
//                        the leave tab
//  [SECTION] Stores      the clothes, pet, spa and general panels are kept
//                        between openings; the category panel and the item
//                        grid are made anew and the old one deleted, after
//                        it has left the panel history and the tab slots
//  [SECTION] Panels      the arrival of each panel: back on the list the
//                        store scene fades out, its sounds and proprietor
//                        stop and the main tab goes
//  [SECTION] Tutorial    the mall's tutorial steps
//  [SECTION] Preview     the player's room in a thought bubble in the
//                        furniture and electronics stores: previewed items
//                        are trial pieces filed with the player until bought
//                        (the map clears the rest when the screen closes);
//                        bought furniture, electronics and pets enter the
//                        player's room list. Without the "BLDG_MALL" layout
//                        the preview stays empty and purchases still work.
// Main thread only.
#pragma once

#include <string>

#include "game/framework/RGB.h"
#include "game/ui/screens/city/ViewBuilding.h"

class EEvent;
class GuiRoomItem;
class Interface;
class InterfaceClothes;
class InterfaceColor;
class InterfaceGeneralStore;
class InterfaceMall;
class InterfacePetTypes;
class InterfaceSpa;
class InterfaceStore;
class InterfaceStoreCategories;
class KGraphic;
class KUIImage;
class Scene;
class SceneRoom;

class ViewBuildingMall : public ViewBuilding {
public:
    static constexpr double kFadeMs = 300.0;
    // Ease in-out.
    static constexpr int32_t kFadeEasing = 3;

    ViewBuildingMall(Character *companion, const std::string &theBuildingId);
    ~ViewBuildingMall() override;

    void ShowTutorialPopup(const std::string &id, const std::string &text, int32_t popupX, int32_t popupY,
                           int32_t popupWidth, int32_t popupHeight, int32_t guidePicture) override;
    void Update() override;
    // Tab 1 ("TAB_MALL") hides the preview and closes the colour chooser
    // first, then the base's tab change.
    void OnTabChanged(EEvent *event) override;
    // The chat with a person of the open store, who stays visible.
    void OpenChat(EEvent *event) override;

    // [SECTION] Set-up
    void init();

    // [SECTION] Stores
    // "EVENT_MALL_STORE" (a store id); also called directly for a
    // companion's activity.
    void OnStoreSelected(EEvent *event);
    // "EVENT_MALL_STORE_TYPE": a new item grid of the type codes.
    void OnStoreType(EEvent *event);
    // "EVENT_MALL_COLORIZE": the chooser for the event's subject.
    void OnColorize(EEvent *event);
    // "EVENT_MALL_COLOR_PICKED": back to the category panel.
    void onColorPicked(EEvent *event);
    // "EVENT_CLOTHING_COLOR_PICKED": back to the clothes panel.
    void OnClothingColorPicked(EEvent *event);

    // [SECTION] Panels
    // "EVENT_INTERFACE_CHANGE" (the element name of the panel that slid in).
    void OnInterfaceChange(EEvent *event);

    // [SECTION] Preview
    // The colours of the preview room only; the player's walls change on
    // purchase (OnWallColorBought).
    void OnWallColorChange(EEvent *event);
    void OnWallColorBought(EEvent *event);
    void OnRoomAddItem(EEvent *event);
    void OnRoomRemoveItem(EEvent *event);
    void OnItemColorChange(EEvent *event);
    void onItemColorCancel(EEvent *event);
    void OnCartItemAddedToPlayer(EEvent *event);
    void OnCategorySelect(EEvent *event);
    void OnNeedsKeyId(EEvent *event);
    void OnRegenerateRoomContents(EEvent *event);

    // [SECTION] Fields
    InterfaceMall *mallPanel = nullptr;
    InterfaceClothes *clothesPanel = nullptr;
    InterfaceStoreCategories *categoriesPanel = nullptr;
    InterfacePetTypes *petTypesPanel = nullptr;
    InterfaceSpa *spaPanel = nullptr;
    InterfaceGeneralStore *generalPanel = nullptr;
    InterfaceStore *itemGridPanel = nullptr;
    InterfaceColor *colorPanel = nullptr;
    Interface *storePanel = nullptr;
    std::string currentStoreId;
    Scene *storeScene = nullptr;
    KUIElement *previewContainer = nullptr;
    SceneRoom *previewRoom = nullptr;
    RGB4 savedWallColors;
    bool previewIsWall = false;
    KUIImage *roomMask = nullptr;
    KGraphic *maskGraphic = nullptr;
    GuiRoomItem *previewItem = nullptr;
    GuiRoomItem *previewUnderlay = nullptr;

private:
    // The loop and queue of the store's ambience.
    void StartStoreAmbience();
    void BuildRoomPreview();
    // Shown in the furniture and electronics stores while their category
    // panel is the store panel and its cart holds a card.
    void UpdatePreviewVisibility();
    // "TXT_TITLE" shows the name of the record of the id.
    void SetTitle(const std::string &id);
    // Takes a panel about to be deleted out of the history, the tab slots,
    // the main panel and the current panel.
    void ForgetPanel(Interface *panel);
    void ReleaseContent();
};
