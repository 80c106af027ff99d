#include "game/framework/Item.h"

#include "game/framework/SavedFields.h"

void Item::InitWithXML(XMLData *node) {
    // What the node leaves out reads as an empty Item's, not as this one's.
    if (!node) return;
    *this = Item();
    ReadSavedFields(node, *this);
}

void Item::WriteXML(XMLData *node) const {
    WriteSavedFields(node, *this);
}
