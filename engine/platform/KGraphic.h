// KGraphic: the engine's drawable image on the graphics device. For now only
// what the graphic cache, the window's render-target requirement and the
// cursor image need, each doing nothing here; the graphics work builds the
// interface and its Direct3D 9 and OpenGL classes here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/KObjectBase.h"

class KTextureSplice;

class KGraphic : public KObjectBase {
public:
    ~KGraphic() override = default;

    // Loads a picture from bytes in memory, its format told by the file
    // name's extension; false when it cannot.
    virtual bool loadPictureFromMemory(const char *, const unsigned char *, size_t, bool, bool, bool, int32_t,
                                       KTextureSplice *) {
        return false;
    }
    // Makes the graphic a target that can be drawn into; false when the
    // device cannot.
    virtual bool makeRenderTarget(int32_t, int32_t, bool, bool, bool) { return false; }
    virtual float getWidth() { return 0.0f; }
    virtual float getHeight() { return 0.0f; }
    virtual void setSmoothFilter(bool) {}
    // Draws the source rectangle with alpha blending, its top-left corner at
    // (dx, dy).
    virtual void blitAlpha(float, float, float, float, int16_t, int16_t, bool = false, bool = false) {}
};
