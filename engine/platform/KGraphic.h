// KGraphic: the engine's drawable image on the graphics device. For now only
// what the graphic cache and the window's render-target requirement need;
// the graphics work builds the interface and its Direct3D 9 and OpenGL
// classes here.
#pragma once

#include <cstdint>

#include "engine/core/KObjectBase.h"

class KGraphic : public KObjectBase {
public:
    ~KGraphic() override = default;

    // Makes the graphic a target that can be drawn into; false when the
    // device cannot.
    virtual bool makeRenderTarget(int32_t, int32_t, bool, bool, bool) { return false; }
};
