// KManagedShaderList: the cache of pixel shaders. The game only creates and
// destroys it; it never holds an entry.
#pragma once

#include "engine/core/KManagedList.h"

class KManagedShaderList : public KManagedList<KManagedEntry> {};
