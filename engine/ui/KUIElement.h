// KUIElement: a node of the UI tree. For now only its type exists, so that
// events and widgets can carry element pointers; the UI toolkit work builds
// the element itself (tree, layers, transforms, hit testing, animations).
#pragma once

#include "engine/core/KObjectBase.h"

class KUIElement : public KObjectHashable {};
