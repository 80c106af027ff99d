// KUILayout: an element that places its children in a row, a column or a
// grid, again whenever its size or its children change.
//  - Row and column: children follow each other with a step that is fixed
//    (the cell width or height) or spreads them over the layout's extent;
//    rows can fill from the right, columns from the bottom, and each child
//    is aligned across the run.
//  - Grid: cells of the largest child's size; the column count is given or
//    fitted to the width, the gaps fixed or spread over the extent.
// The application sets the mode, alignments, directions, ignore flags and
// column count directly and then calls layout.
#pragma once

#include <cstdint>

#include "engine/ui/KUIElement.h"

class KUILayout : public KUIElement {
public:
    enum Mode : int32_t { kRow = 1, kColumn = 2, kGrid = 3 };

    explicit KUILayout(KUIElement *parent = nullptr);

    void copyFrom(KUIElement *source) override;
    void setSize(float newWidth, float newHeight) override;
    void onChildrenChanged() override;
    virtual void layout();

    // Exactly -1 spreads the children over the width; any other value is a
    // fixed horizontal spacing, negative values making them overlap.
    void setCellWidth(float value);
    // 0 or more is a fixed vertical spacing; any negative value spreads the
    // children over the height.
    void setCellHeight(float value);

    int32_t mode = kRow;
    int32_t horizontalAlignment = 0; // column mode: 0 left, 1 right, 2 centre
    int32_t verticalAlignment = 0;   // row mode: 0 top, 1 bottom, 2 centre
    bool automaticCellWidth = true;
    bool ignoreChildWidths = false;
    float cellWidth = -1.0f;
    bool rightToLeft = false;
    bool automaticCellHeight = true;
    bool ignoreChildHeights = false;
    float cellHeight = -1.0f;
    bool bottomToTop = false;
    int32_t columns = -1; // grid mode; negative: fitted to the width

private:
    // One run along x (row) or y (column); `horizontal` picks the axis.
    void layoutRun(bool horizontal);
    void layoutGrid();
};
