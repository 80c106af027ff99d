#include "engine/ui/KUILayout.h"

#include <algorithm>
#include <cmath>

KUILayout::KUILayout(KUIElement *theParent) : KUIElement(theParent) {
    addClassTag("KUILayout");
}

void KUILayout::setCellWidth(float value) {
    automaticCellWidth = value == -1.0f;
    cellWidth = value;
    layout();
}

void KUILayout::setCellHeight(float value) {
    automaticCellHeight = !(value >= 0.0f);
    cellHeight = automaticCellHeight ? -1.0f : value;
    layout();
}

void KUILayout::setSize(float newWidth, float newHeight) {
    KUIElement::setSize(newWidth, newHeight);
    layout();
}

void KUILayout::onChildrenChanged() {
    layout();
}

void KUILayout::copyFrom(KUIElement *source) {
    auto *other = dynamic_cast<KUILayout *>(source);
    if (other && other != this) {
        mode = other->mode;
        horizontalAlignment = other->horizontalAlignment;
        verticalAlignment = other->verticalAlignment;
        rightToLeft = other->rightToLeft;
        bottomToTop = other->bottomToTop;
        columns = other->columns;
        setCellWidth(other->cellWidth);
        setCellHeight(other->cellHeight);
    }
    KUIElement::copyFrom(source);
}

void KUILayout::layout() {
    switch (mode) {
    case kRow:
        layoutRun(true);
        break;
    case kColumn:
        layoutRun(false);
        break;
    case kGrid:
        layoutGrid();
        break;
    default:
        break;
    }
}

void KUILayout::layoutRun(bool horizontal) {
    const float extent = horizontal ? width : height;
    const float across = horizontal ? height : width;
    const bool automatic = horizontal ? automaticCellWidth : automaticCellHeight;
    const bool ignoreSizes = horizontal ? ignoreChildWidths : ignoreChildHeights;
    const float fixedStep = horizontal ? cellWidth : cellHeight;
    const bool reverse = horizontal ? rightToLeft : bottomToTop;
    const int32_t alignment = horizontal ? verticalAlignment : horizontalAlignment;
    const int32_t n = children.count;

    auto lengthOf = [horizontal](const KUIElement *child) {
        return horizontal ? child->width : child->height;
    };
    // The room a child takes along the run: its own length when counted.
    auto roomOf = [&](const KUIElement *child) {
        float length = lengthOf(child);
        return !ignoreSizes && length > 0.0f ? length : 0.0f;
    };

    float step = 0.0f;
    if (!automatic) {
        step = fixedStep;
    } else if (!ignoreSizes) {
        float sum = 0.0f;
        for (KUIElement *child = children.head; child; child = KList<KUIElement>::nextOf(child))
            sum += roomOf(child);
        step = n > 1 ? (extent - sum) / float(n - 1) : extent - sum;
        if (step < 0.0f) step = 0.0f;
    } else if (n > 0) {
        step = extent / float(n);
    }

    float along = reverse ? extent : 0.0f;
    for (KUIElement *child = children.head; child; child = KList<KUIElement>::nextOf(child)) {
        float acrossLength = horizontal ? child->height : child->width;
        float offset = 0.0f;
        if (alignment == 1)
            offset = std::floor(across - acrossLength);
        else if (alignment == 2)
            offset = std::floor(across * 0.5f - acrossLength * 0.5f);

        if (reverse) along -= roomOf(child);
        float place = std::floor(along);
        if (horizontal)
            child->setPosition(place, offset);
        else
            child->setPosition(offset, place);
        if (reverse)
            along -= step;
        else
            along += roomOf(child) + step;
    }
}

namespace {
// How many cells of `cell` pixels fit in `extent`, truncated, between 1 and
// `n`; every child goes into one row when the cell has no positive size.
int32_t fittingCount(float extent, float cell, int32_t n) {
    if (!(cell > 0.0f)) return n;
    float fit = extent / cell;
    if (!(fit < float(n))) return n;
    return std::max(int32_t(fit), int32_t(1));
}
} // namespace

void KUILayout::layoutGrid() {
    const int32_t n = children.count;
    if (n == 0) return;

    float maxW = 0.0f, maxH = 0.0f;
    for (KUIElement *child = children.head; child; child = KList<KUIElement>::nextOf(child)) {
        maxW = std::max(maxW, child->width);
        maxH = std::max(maxH, child->height);
    }
    if (ignoreChildWidths) maxW = 0.0f;
    if (ignoreChildHeights) maxH = 0.0f;

    int32_t c = 1;
    if (columns >= 0)
        c = std::max(std::min(columns, n), int32_t(1));
    else if (automaticCellWidth)
        c = ignoreChildWidths ? 1 : fittingCount(width, maxW, n);
    else
        c = fittingCount(width, maxW + cellWidth, n);

    float gapX = cellWidth;
    if (automaticCellWidth) gapX = c > 1 ? (width - float(c) * maxW) / float(c - 1) : width - float(c) * maxW;

    // With one column every child is a row, so an automatic height spreads
    // them over the layout's height as a column would.
    float gapY = cellHeight;
    if (automaticCellHeight) {
        int32_t rows = (n + c - 1) / c;
        gapY = rows > 1 ? (height - float(rows) * maxH) / float(rows - 1) : height - float(rows) * maxH;
        if (gapY < 0.0f) gapY = 0.0f;
    }

    const float startX = rightToLeft ? width - maxW : 0.0f;
    const float stepX = rightToLeft ? -(maxW + gapX) : maxW + gapX;
    const float stepY = bottomToTop ? -(maxH + gapY) : maxH + gapY;
    float cellX = startX;
    float cellY = bottomToTop ? height - maxH : 0.0f;
    int32_t column = 0;
    for (KUIElement *child = children.head; child; child = KList<KUIElement>::nextOf(child)) {
        child->setPosition(cellX, cellY);
        cellX += stepX;
        if (++column == c) {
            column = 0;
            cellX = startX;
            cellY += stepY;
        }
    }
}
