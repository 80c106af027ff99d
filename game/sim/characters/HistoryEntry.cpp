#include "game/sim/characters/HistoryEntry.h"

void HistoryEntry::WriteXML(XMLData *node) const {
    WriteSavedFields(node, *this);
}

void HistoryEntry::InitWithXML(XMLData *node) {
    // What the node leaves out reads as an empty entry's, but for the kind,
    // which stays as it was.
    if (!node) return;
    const int32_t kind = type;
    *this = HistoryEntry();
    type = kind;
    ReadSavedFields(node, *this);
}
