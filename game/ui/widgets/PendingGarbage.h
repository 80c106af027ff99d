// PendingGarbage: UI elements thrown away in the middle of an event or an
// update. Marking takes the element out of its screen at once (into the
// engine's default container) and the frame loop deletes every marked
// element once per frame, at a point where no pass walks the tree.
// The default container owns the element as well: when it (or anything
// else) deletes a marked element first, the mark is dropped, so the flush
// never deletes an element twice.
// Main thread only.
#pragma once

#include <cstdint>
#include <map>

class KUIElement;

namespace PendingGarbage {

// The descriptor is the caller's own number, shown in the debug notes.
struct Entry {
    int32_t descriptor = 0;
    KUIElement *element = nullptr;
};

// Detaches the element and owns it until the flush. A null element, or one
// that is already marked (the first descriptor stays), is a debug note.
void Add(int32_t descriptor, KUIElement *element);
// Deletes every marked element, each once, with its children.
void Flush();
// The marked elements, by address.
const std::map<KUIElement *, Entry> &Marked();

} // namespace PendingGarbage
