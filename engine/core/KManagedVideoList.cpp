#include "engine/core/KManagedVideoList.h"

void KManagedVideoList::releaseVideo(const char *fileName) {
    KManagedVideo *gone = releaseNamed(fileName);
    if (!gone) return;
    for (KObjectBase *object : gone->objects)
        delete object;
    delete gone;
}
