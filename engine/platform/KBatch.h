// KBatch: the engine's abstract sprite batch. For now only what its owners
// need to delete one through its base; the batch work builds the interface
// and its Direct3D 9 and OpenGL classes.
#pragma once

#include "engine/core/KObjectBase.h"

class KBatch : public KObjectBase {
public:
    ~KBatch() override = default;
};
