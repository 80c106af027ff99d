// KManagedModelList: the cache of models. The game only creates and destroys
// it; it never holds an entry.
#pragma once

#include "engine/core/KManagedList.h"

class KManagedModelList : public KManagedList<KManagedEntry> {};
