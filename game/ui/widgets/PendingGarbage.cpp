#include "game/ui/widgets/PendingGarbage.h"

#include "engine/ui/KUIElement.h"
#include "game/framework/Debug.h"

namespace {

constexpr int kChannelGarbageWarning = 12;
constexpr int kChannelGarbageDelete = 13;

std::map<KUIElement *, PendingGarbage::Entry> g_marked;

// A marked element sits in the engine's default container, which deletes
// its children at the end of each frame and at shut-down; when that (or any
// other owner) deletes it before the flush, its entry goes with it.
void Forget(KUIElement *element) {
    g_marked.erase(element);
}

} // namespace

void PendingGarbage::Add(int32_t descriptor, KUIElement *element) {
    if (!element) {
        DebugPrint(kChannelGarbageWarning,
                   "*** WARNING: something tried to add NULL to PendingGarbage!  descriptorForDebugging=%i\n",
                   descriptor);
        return;
    }
    KUIElement::setDestroyWatcher(&Forget);
    element->setParent(nullptr);
    if (!g_marked.emplace(element, Entry{descriptor, element}).second)
        DebugPrint(kChannelGarbageWarning,
                   "*** WARNING: something tried to delete '%s' already marked for deletion!\n",
                   element->getName());
}

void PendingGarbage::Flush() {
    while (!g_marked.empty()) {
        // Out of the map before the delete, so a destructor that marks
        // another element cannot disturb this walk.
        Entry entry = g_marked.begin()->second;
        g_marked.erase(g_marked.begin());
        DebugPrint(kChannelGarbageDelete, "Deleting an item with descriptor=%i named '%s'\n", entry.descriptor,
                   entry.element->getName());
        delete entry.element;
    }
}

const std::map<KUIElement *, PendingGarbage::Entry> &PendingGarbage::Marked() {
    return g_marked;
}
