// IScrollable: how scrollable content describes itself to a scroll box
// (the element that shows it, its sizes, whether its layout is pending).
// IScrollableByRow adds whole-row stepping for grid-like content.
// Both are second bases of content elements; they own nothing.
#pragma once

#include <cstdint>
#include <string>

class KUIElement;

class IScrollable {
public:
    IScrollable() = default;
    virtual ~IScrollable() = default;
    IScrollable(const IScrollable &) = delete;
    IScrollable &operator=(const IScrollable &) = delete;

    virtual KUIElement *GetScrollElement() { return nullptr; }
    virtual int32_t GetScrollWidth() = 0;
    virtual int32_t GetScrollHeight() = 0;
    // The height a scroll box scrolls over.
    virtual int32_t GetContentHeight() = 0;
    virtual bool IsLayoutDirty() { return layoutDirtyFlag; }
    virtual void SetScrollerName(std::string name) { scrollerName = std::move(name); }
    virtual std::string GetScrollerName() { return scrollerName; }

protected:
    std::string scrollerName;
    bool layoutDirtyFlag = false;
};

class IScrollableByRow : public IScrollable {
public:
    virtual int32_t GetNumItems() = 0;
    virtual int32_t GetNumVisibleRows() = 0;
    virtual int32_t GetMaxScrollableRowIndex() = 0;
    virtual int32_t GetLastItemPage() = 0;
    virtual int32_t GetLastItemRow() = 0;
    virtual int32_t GetColumnPosition(int32_t column) = 0;
    // The y of the row from the top of the content.
    virtual int32_t GetRowPosition(int32_t row) = 0;
    // The first row shown.
    virtual int32_t GetRow() = 0;
    virtual void SetRow(int32_t row) = 0;
    virtual int32_t GetLayoutType() = 0;
};
