#include "engine/core/KManagedVideoList.h"

void KManagedVideoList::releaseVideo(const char *fileName) {
    lock.lock();
    KManagedVideo *entry = findByName(fileName);
    KManagedVideo *gone = entry ? dropReference(entry) : nullptr;
    lock.unlock();
    if (!gone) return;
    for (KObjectBase *object : gone->objects)
        delete object;
    delete gone;
}
