#include "engine/platform/text/KManagedFontList.h"

#include "engine/platform/text/KTrueText.h"

void KManagedFontList::releaseFont(const char *fileName, int32_t size) {
    KManagedFont *gone = releaseNamed(fileName, [size](KManagedFont *entry) { return entry->fontSize == size; });
    if (!gone) return;
    delete gone->font;
    delete gone;
}
