#include "game/ui/widgets/PendingGarbage.h"

#include "engine/ui/KUIElement.h"
#include "game/framework/Debug.h"

namespace {

std::map<KUIElement *, PendingGarbage::Entry> markedElements;

// A marked element sits in the engine's default container, which deletes
// its children at the end of each frame and at shut-down; when that (or any
// other owner) deletes it before the flush, its entry goes with it.
void Forget(KUIElement *element) {
    markedElements.erase(element);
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
    if (!markedElements.emplace(element, Entry{descriptor, element}).second)
        DebugPrint(kChannelGarbageWarning,
                   "*** WARNING: something tried to delete '%s' already marked for deletion!\n",
                   element->getName());
}

void PendingGarbage::Flush() {
    while (!markedElements.empty()) {
        // Out of the map before the delete, so a destructor that marks
        // another element cannot disturb this walk.
        Entry entry = markedElements.begin()->second;
        markedElements.erase(markedElements.begin());
        DebugPrint(kChannelGarbageDelete, "Deleting an item with descriptor=%i named '%s'\n", entry.descriptor,
                   entry.element->getName());
        delete entry.element;
    }
}

const std::map<KUIElement *, PendingGarbage::Entry> &PendingGarbage::Marked() {
    return markedElements;
}
