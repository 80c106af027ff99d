#include "engine/core/KManagedFontList.h"

#include "engine/platform/KTrueText.h"

void KManagedFontList::releaseFont(const char *fileName, int32_t size) {
    lock.lock();
    KManagedFont *entry = findByName(fileName);
    if (entry && entry->fontSize != size) entry = nullptr;
    KManagedFont *gone = entry ? dropReference(entry) : nullptr;
    lock.unlock();
    if (!gone) return;
    delete gone->font;
    delete gone;
}
