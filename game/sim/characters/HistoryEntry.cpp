#include "game/sim/characters/HistoryEntry.h"

void HistoryEntry::WriteXML(XMLData *node) const {
    WriteSavedFields(node, *this);
}

void HistoryEntry::InitWithXML(XMLData *node) {
    ReadSavedFields(node, *this);
}
