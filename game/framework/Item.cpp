#include "game/framework/Item.h"

#include "game/framework/Database.h"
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

RGB4 Item::StoredColours(const std::string &recordID, RGB4 saved) {
    if (!(saved == RGB4()) || recordID.empty() || !g_database) return saved;
    if (g_database->GetNumColors(recordID) < 1) return saved;
    return g_database->GetPaletteColor(recordID, 0);
}
