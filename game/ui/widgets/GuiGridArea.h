// GuiGridArea: item widgets (goods, jobs, courses) in a grid of a fixed
// number of columns growing downwards, offered to a scroll box as content
// that scrolls by whole rows. An inner GuiLayout arranges the items; the
// grid keeps the item list, the cell size, the row positions and the
// current row, and raises "EVENT_GRIDAREA_ITEMS_CHANGED" each time its
// layout is redone, so that the box showing it can follow.
// Built from the tag "gridarea".
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/KUIImage.h"
#include "engine/ui/KUILayout.h"
#include "game/ui/widgets/IScrollable.h"

class XMLData;

// The grid's inner container; named "layout_for_" + the grid's name when
// the grid is built (still empty then).
class GuiLayout : public KUILayout {
public:
    explicit GuiLayout(KUIElement *parentElement) : KUILayout(parentElement) {}
};

class GuiGridArea : public KUIImage, public IScrollableByRow {
public:
    explicit GuiGridArea(KUIElement *parentElement, XMLData *node = nullptr);
    ~GuiGridArea() override;

    static KUIElement *Construct(KUIElement *parent, XMLData *node);
    static void RegisterFactoryRow();

    void Init();
    void InitWithXML(XMLData *node);
    void SetGridLayoutType();

    // Moves the item under the inner layout and lists it; the caller
    // follows it with UpdateLayout.
    void AddItem(KUIElement *item);
    // Unlists the item; the element stays where it is.
    void RemoveItem(KUIElement *item);
    // Puts the replacement in the item's place, in the list and in the
    // layout's order, so that no other item moves; the item is unlisted and
    // handed back as a direct child of the grid. An unlisted item changes
    // nothing.
    void ReplaceItem(KUIElement *item, KUIElement *replacement);
    // Empties the list: deleting the items at the end of the frame, or
    // handing them back as direct children of the grid.
    void Clear(bool deleteItems);
    bool Contains(KUIElement *item) const;
    // The number of rows the items before this one fill (an unlisted
    // element counts as one past the end).
    int32_t IndexOfItem(KUIElement *item) const;
    void UpdateLayout();
    void RecomputeCellSize();
    void ComputeRowPositions();

    void update() override;
    void onDoneAnimating() override;

    // [SECTION] Scrollable by row
    KUIElement *GetScrollElement() override { return this; }
    int32_t GetScrollWidth() override;
    int32_t GetScrollHeight() override;
    int32_t GetContentHeight() override;
    bool IsLayoutDirty() override { return layoutDirty; }
    int32_t GetNumItems() override { return int32_t(items.size()); }
    int32_t GetNumVisibleRows() override { return numVisibleRows; }
    int32_t GetMaxScrollableRowIndex() override;
    int32_t GetLastItemPage() override;
    int32_t GetLastItemRow() override;
    int32_t GetColumnPosition(int32_t column) override;
    int32_t GetRowPosition(int32_t row) override;
    int32_t GetRow() override { return currentRow; }
    void SetRow(int32_t row) override;
    int32_t GetLayoutType() override { return layoutType; }

    GuiLayout *GetLayout() const { return innerLayout; }
    const std::vector<KUIElement *> &GetItems() const { return items; }
    KUIElement *GetNamedElement(const std::string &elementKey) const;

    // [SECTION] Record
    std::map<std::string, KUIElement *> namedElements;
    std::vector<int32_t> _rowPosition;
    std::vector<int32_t> columnPositions;
    bool layoutDirty = true;
    bool fixedCellSize = false;
    int32_t numVisibleCols = 2;
    int32_t numVisibleRows = 2;
    int32_t columnWidth = 100;
    int32_t rowHeight = 50;
    int32_t lastIndex = 0;
    int32_t gridWidth = 0;
    int32_t contentHeight = 0;
    int32_t layoutType = KUILayout::kGrid;
    int32_t currentRow = 0;

private:
    // The inner layout's column count, at least 1.
    int32_t Columns() const;

    GuiLayout *innerLayout = nullptr;
    std::vector<KUIElement *> items;
};
