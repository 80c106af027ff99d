#include "engine/ui/KUIBounds.h"

#include <algorithm>

#include "engine/platform/KMatrix4x4.h"

void KUIBounds::setRectangle(float left, float top, float right, float bottom) {
    x1 = left;
    y1 = top;
    x2 = right;
    y2 = bottom;
}

void KUIBounds::transform(const KMatrix4x4 *world) {
    const float cornersX[4] = {x1, x2, x2, x1};
    const float cornersY[4] = {y1, y1, y2, y2};
    for (int i = 0; i < 4; i++) {
        KVector2 local{cornersX[i], -cornersY[i]};
        KVector2 out;
        KMatrix4x4::transformPoint2D(world, &local, &out);
        worldX[i] = out.x;
        worldY[i] = -out.y;
    }
}

void KUIBounds::boundingBox(float *outX1, float *outY1, float *outX2, float *outY2) const {
    *outX1 = *std::min_element(worldX, worldX + 4);
    *outX2 = *std::max_element(worldX, worldX + 4);
    *outY1 = *std::min_element(worldY, worldY + 4);
    *outY2 = *std::max_element(worldY, worldY + 4);
}
