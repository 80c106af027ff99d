// KGraphic: the engine's drawable image on the graphics device. For now only
// what the graphic cache needs (deleting one through its base); the graphics
// work builds the interface and its Direct3D 9 and OpenGL classes here.
#pragma once

#include "engine/core/KObjectBase.h"

class KGraphic : public KObjectBase {
public:
    ~KGraphic() override = default;
};
