#include "game/framework/Item.h"

#include "game/framework/SavedFields.h"

void Item::InitWithXML(XMLData *node) {
    ReadSavedFields(node, *this);
}

void Item::WriteXML(XMLData *node) const {
    WriteSavedFields(node, *this);
}
