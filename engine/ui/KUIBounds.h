// KUIBounds: the shape an element is hit and collides with. For now only the
// rectangle in the element's own space exists, with its window-space corners
// and their bounding box; custom shape trees come with the collision work.
#pragma once

#include "engine/core/KObjectBase.h"

struct KMatrix4x4;

class KUIBounds : public KObjectBase {
public:
    // Local rectangle (x1, y1) - (x2, y2), pixels, y down.
    float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
    // The four corners in window space after the last transform, in the order
    // (x1, y1), (x2, y1), (x2, y2), (x1, y2).
    float worldX[4] = {};
    float worldY[4] = {};

    void setRectangle(float left, float top, float right, float bottom);
    // Maps the corners through a y-up world matrix into window space (y down).
    void transform(const KMatrix4x4 *world);
    // Window-space box of the transformed corners.
    void boundingBox(float *outX1, float *outY1, float *outX2, float *outY2) const;
};
