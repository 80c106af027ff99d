#include "game/ui/widgets/GuiGridArea.h"

#include <algorithm>

#include "engine/platform/rendering/KGraphic.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/Draw.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "game/ui/widgets/GuiScrollbox.h"
#include "game/ui/widgets/GameUtilities.h"

namespace {

constexpr int32_t kClearedItemDescriptor = 700;

int32_t truncated(float value) {
    return TessalyExtensions::TruncateToInt32(value);
}

} // namespace

GuiGridArea::GuiGridArea(KUIElement *parentElement, XMLData *node) : KUIImage(parentElement) {
    addClassTag("GuiGridArea");
    Init();
    if (node) InitWithXML(node);
}

GuiGridArea::~GuiGridArea() {
    // The items go with the inner layout, as its children.
    items.clear();
    innerLayout = nullptr;
    EventHandler::RemoveEventsRelatedTo(this);
    _rowPosition.clear();
    columnPositions.clear();
    namedElements.clear();
}

KUIElement *GuiGridArea::Construct(KUIElement *parent, XMLData *node) {
    return new GuiGridArea(parent, node);
}

void GuiGridArea::RegisterFactoryRow() {
    GuiFactory::Register("gridarea", Construct);
}

void GuiGridArea::Init() {
    currentRow = 0;
    fixedCellSize = false;
    contentHeight = 0;
    numVisibleCols = 2;
    numVisibleRows = 2;
    columnWidth = 100;
    rowHeight = 50;
    innerLayout = new GuiLayout(this);
    innerLayout->setName((std::string("layout_for_") + getName()).c_str());
    SetGridLayoutType();
    innerLayout->horizontalAlignment = 2;
    innerLayout->setPosition(0.0f, 0.0f);
    layoutDirty = true;
}

void GuiGridArea::SetGridLayoutType() {
    layoutType = KUILayout::kGrid;
    innerLayout->layout();
    if (innerLayout->mode != KUILayout::kGrid) {
        innerLayout->mode = KUILayout::kGrid;
        innerLayout->layout();
    }
}

void GuiGridArea::InitWithXML(XMLData *node) {
    if (!node) return;
    currentRow = 0;
    if (node->HasProperty("name")) setName(node->GetProperty("name").c_str());
    if (node->HasProperty("scroller")) SetScrollerName(node->GetProperty("scroller"));
    setPosition(float(IntProperty(node, "offsetX")), float(IntProperty(node, "offsetY")));

    // A grid with a mask shows it and clips its items to it, even when the
    // picture does not load; a grid without one clips nothing, or a grid
    // that no scroll box holds would show none of its items.
    XMLData *mask = node->GetChild("mask");
    XMLData *file = mask ? mask->GetChild("file") : nullptr;
    if (file) {
        if (KGraphic *graphic = Draw::GetImage(file->GetValue().c_str())) {
            setGraphic(graphic, 0.0f, 0.0f, float(truncated(graphic->getWidth())),
                       float(truncated(graphic->getHeight())));
        }
        setClipping(true, GuiScrollbox::kClipReferenceAlpha, false);
    }

    SetGridLayoutType();
    innerLayout->setPosition(0.0f, 0.0f);

    // Without a container the constructor's grid stays.
    XMLData *container = node->GetChild("inner_container");
    if (container) {
        const std::string align = container->HasProperty("align") ? container->GetProperty("align") : "";
        innerLayout->horizontalAlignment = align == "left" ? 0 : align == "right" ? 1 : 2;
        innerLayout->setCellWidth(0.0f);
        innerLayout->setCellHeight(0.0f);
        // The row count divides by the columns; a page by the rows.
        numVisibleCols = std::max(1, IntProperty(container, "numVisibleCols"));
        numVisibleRows = std::max(1, IntProperty(container, "numVisibleRows"));
        UpdateLayout();
        columnWidth = IntProperty(container, "columnWidth");
        UpdateLayout();
        rowHeight = IntProperty(container, "rowHeight");
        UpdateLayout();
        fixedCellSize = columnWidth != 0 && rowHeight != 0;

        if (XMLData *elements = container->GetChild("gridElements")) {
            for (int i = 0; i < elements->GetChildCount(); i++) {
                XMLData *child = elements->ChildAt(i);
                KUIElement *item = child ? GuiFactory::Create(child, this, nullptr) : nullptr;
                if (!item) continue;
                AddItem(item);
                UpdateLayout();
                const std::string itemName = child->HasProperty("name") ? child->GetProperty("name") : "";
                if (!itemName.empty()) namedElements[itemName] = item;
            }
        }
    }
    UpdateLayout();
    layoutDirty = true;
}

KUIElement *GuiGridArea::GetNamedElement(const std::string &elementKey) const {
    auto found = namedElements.find(elementKey);
    return found == namedElements.end() ? nullptr : found->second;
}

// [SECTION] Items

void GuiGridArea::AddItem(KUIElement *item) {
    if (!item) return;
    item->setParent(innerLayout);
    if (fixedCellSize) {
        item->setSize(float(columnWidth), float(rowHeight));
    } else {
        columnWidth = std::max(columnWidth, truncated(item->getWidth()));
        rowHeight = std::max(rowHeight, truncated(item->getHeight()));
    }
    items.push_back(item);
    lastIndex = int32_t(items.size()) - 1;
    item->setVisible(true, false);
    layoutDirty = true;
}

void GuiGridArea::RemoveItem(KUIElement *item) {
    if (!item) return;
    auto found = std::find(items.begin(), items.end(), item);
    if (found != items.end()) {
        items.erase(found);
        ComputeRowPositions();
    }
    RecomputeCellSize();
    layoutDirty = true;
}

void GuiGridArea::ReplaceItem(KUIElement *item, KUIElement *replacement) {
    auto found = std::find(items.begin(), items.end(), item);
    if (!replacement || found == items.end() || Contains(replacement)) return;
    *found = replacement;
    item->setParent(this);
    replacement->setParent(innerLayout);
    if (fixedCellSize) replacement->setSize(float(columnWidth), float(rowHeight));
    // The layout places its children in their order: the items take theirs
    // again in the list's order.
    for (KUIElement *entry : items)
        entry->bringToFront();
    RecomputeCellSize();
    layoutDirty = true;
}

void GuiGridArea::Clear(bool deleteItems) {
    for (KUIElement *item : items) {
        if (deleteItems)
            PendingGarbage::Add(kClearedItemDescriptor, item);
        else
            item->setParent(this);
    }
    items.clear();
    RecomputeCellSize();
    layoutDirty = true;
}

bool GuiGridArea::Contains(KUIElement *item) const {
    return std::find(items.begin(), items.end(), item) != items.end();
}

int32_t GuiGridArea::IndexOfItem(KUIElement *item) const {
    auto found = std::find(items.begin(), items.end(), item);
    const int32_t position = int32_t(found - items.begin());
    const int32_t columns = Columns();
    return position / columns + (position % columns ? 1 : 0);
}

// [SECTION] Layout

int32_t GuiGridArea::Columns() const {
    return std::max(1, innerLayout ? innerLayout->columns : 1);
}

void GuiGridArea::UpdateLayout() {
    gridWidth = columnWidth * numVisibleCols;
    innerLayout->setSize(float(gridWidth), float(contentHeight));
    if (innerLayout->columns != numVisibleCols) {
        innerLayout->columns = numVisibleCols;
        innerLayout->layout();
    }
    setSize(float(gridWidth), float(contentHeight));
}

void GuiGridArea::RecomputeCellSize() {
    if (fixedCellSize) return;
    for (KUIElement *item : items) {
        columnWidth = std::max(columnWidth, truncated(item->getWidth()));
        rowHeight = std::max(rowHeight, truncated(item->getHeight()));
    }
}

void GuiGridArea::ComputeRowPositions() {
    const int32_t count = int32_t(items.size());
    const int32_t columns = Columns();
    const int32_t rows = count / columns + (count % columns ? 1 : 0);
    _rowPosition.clear();
    if (count == 0) {
        _rowPosition.push_back(0);
        contentHeight = 0;
        return;
    }
    for (int32_t r = 0; r < rows; r++)
        _rowPosition.push_back(r * rowHeight);
    contentHeight = rows * rowHeight;
}

void GuiGridArea::update() {
    if (!layoutDirty) return;
    innerLayout->layout();
    ComputeRowPositions();
    UpdateLayout();
    layoutDirty = false;
    EventHandler::TriggerEvents(new EEventElement("EVENT_GRIDAREA_ITEMS_CHANGED", this));
}

void GuiGridArea::onDoneAnimating() {
    EventHandler::TriggerEvents(new EEventElement("EVENT_ANIMATION_DONE", this));
}

// [SECTION] Scrollable by row

int32_t GuiGridArea::GetScrollWidth() {
    return truncated(getWidth());
}

int32_t GuiGridArea::GetScrollHeight() {
    return truncated(getHeight());
}

int32_t GuiGridArea::GetContentHeight() {
    return truncated(getHeight());
}

int32_t GuiGridArea::GetMaxScrollableRowIndex() {
    if (_rowPosition.empty()) return 0;
    return std::max(0, int32_t(_rowPosition.size()) - numVisibleRows);
}

int32_t GuiGridArea::GetLastItemPage() {
    return lastIndex / std::max(1, numVisibleRows);
}

int32_t GuiGridArea::GetLastItemRow() {
    return lastIndex / std::max(1, numVisibleCols);
}

int32_t GuiGridArea::GetColumnPosition(int32_t) {
    return 0;
}

int32_t GuiGridArea::GetRowPosition(int32_t row) {
    if (_rowPosition.empty()) return 0;
    row = std::clamp(row, 0, int32_t(_rowPosition.size()) - 1);
    return _rowPosition[size_t(row)];
}

void GuiGridArea::SetRow(int32_t row) {
    const int32_t previous = currentRow;
    currentRow = std::max(0, std::min(row, GetMaxScrollableRowIndex()));
    if (currentRow != previous) layoutDirty = true;
}
