// GuiSortButton and GuiSortGroup: the clickable column titles of a list's
// header row. A sort button is a game button with a sort key, an arrow for
// each direction and a background that shows its last frame while it is the
// active key; its click raises "EVENT_SORT_BUTTON_CLICKED" carrying itself.
// A sort group builds its children from XML, lists its sort buttons and
// turns every sort button click into "EVENT_SORTGROUP" (key, direction),
// then marks the clicked button as the active one among its own. Every group
// alive hears every sort button.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/KUIElement.h"
#include "game/ui/widgets/GuiButton.h"

class EEvent;
class GuiSprite;
class XMLData;

class GuiSortButton : public GuiButton {
public:
    GuiSortButton(KUIElement *parentElement, XMLData *node);
    ~GuiSortButton() override;

    static KUIElement *Construct(KUIElement *parent, XMLData *node);

    // "name" and "sortID" (each empty when absent).
    void InitWithXML(XMLData *node);

    // [SECTION] Record
    std::string sortID;
    // 0 ascending, anything else descending.
    int32_t direction = 0;
    KUIElement *ascendingArrow = nullptr;
    KUIElement *descendingArrow = nullptr;
    GuiSprite *background = nullptr;
};

class GuiSortGroup : public KUIElement {
public:
    explicit GuiSortGroup(KUIElement *parentElement, XMLData *node = nullptr);
    ~GuiSortGroup() override;

    static KUIElement *Construct(KUIElement *parent, XMLData *node);
    // Files the "sortgroup" and "sortbutton" rows; called at start-up.
    static void RegisterFactoryRows();

    // Builds every child; the size covers them all (at least 1 x 1), then
    // the group moves to "offsetX", "offsetY".
    void InitWithXML(XMLData *node);
    void OnSortButtonClicked(EEvent *event);
    // Every listed button to its first background frame without arrows,
    // then the given one to its last frame with its direction's arrow.
    void ShowActiveButton(GuiSortButton *button);

    // [SECTION] Record
    // The "sortbutton" children in document order; the tree owns them.
    std::vector<GuiSortButton *> buttons;
};
