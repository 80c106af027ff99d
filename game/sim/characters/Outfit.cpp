#include "game/sim/characters/Outfit.h"

#include "game/framework/SavedFields.h"

void Outfit::WriteXML(XMLData *node) const {
    WriteSavedFields(node, *this);
}
