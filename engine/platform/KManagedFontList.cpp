#include "engine/platform/KManagedFontList.h"

#include "engine/platform/KTrueText.h"

void KManagedFontList::releaseFont(const char *fileName, int32_t size) {
    KManagedFont *gone = releaseNamed(fileName, [size](KManagedFont *entry) { return entry->fontSize == size; });
    if (!gone) return;
    delete gone->font;
    delete gone;
}
