#include "engine/platform/rendering/KManagedGraphicList.h"

#include <cstdlib>
#include <cstring>

#include "engine/platform/rendering/KGraphic.h"

// Called with the lock left. The linked entry loses its reference while this
// entry still exists with a count of 0, so links in a circle end there
// instead of reaching an entry already deleted.
void KManagedGraphicList::destroy(KManagedGraphic *entry) {
    KManagedGraphic *linked = entry->linked;
    entry->linked = nullptr;
    if (linked) {
        lock.lock();
        KManagedGraphic *gone = linked->refCount > 0 ? dropReference(linked) : nullptr;
        lock.unlock();
        if (gone) destroy(gone);
    }
    std::free(entry->data);
    delete entry->graphic;
    delete entry;
}

void KManagedGraphicList::releaseGraphic(KGraphic *graphic) {
    if (KManagedGraphic *gone = releaseFirst([graphic](KManagedGraphic *entry) { return entry->graphic == graphic; }))
        destroy(gone);
}

void KManagedGraphicList::releaseGraphicByName(const char *fileName) {
    if (KManagedGraphic *gone = releaseNamed(fileName)) destroy(gone);
}

namespace {
// The index of the character before the last '.', or -1 when the name has no
// '.' after its first character.
int32_t lastCharBeforeExtension(const char *name) {
    const char *dot = std::strrchr(name, '.');
    if (!dot || dot == name) return -1;
    return static_cast<int32_t>(dot - name) - 1;
}
} // namespace

void KManagedGraphicList::releaseGraphicSequence(const char *firstName, int32_t frames) {
    if (frames <= 0 || !firstName) return;
    char name[kNameSize];
    std::strncpy(name, firstName, kNameSize - 1);
    name[kNameSize - 1] = '\0';
    if (lastCharBeforeExtension(name) < 0) return;

    for (int32_t frame = 0; frame < frames; ++frame) {
        releaseGraphicByName(name);
        // Found again for every frame: a number that grew a digit moves the
        // extension one place to the right.
        if (!incrementFileNumber(name, lastCharBeforeExtension(name))) return;
    }
}

bool KManagedGraphicList::incrementFileNumber(char *name, int32_t index) {
    if (index < 0) return false;
    bool carried = false;
    int32_t i = index;
    for (;;) {
        char c = name[i];
        if (c >= '0' && c < '9') {
            name[i] = static_cast<char>(c + 1);
            return true;
        }
        if (c != '9') break;
        name[i] = '0';
        carried = true;
        if (i == 0) return false;
        --i;
    }

    // A new digit goes after the first character that is not one.
    size_t length = std::strlen(name);
    if (length + 2 > kNameSize) return false;
    std::memmove(name + i + 2, name + i + 1, length - static_cast<size_t>(i));
    name[i + 1] = carried ? '1' : '2';
    return true;
}
