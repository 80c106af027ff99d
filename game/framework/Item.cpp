#include "game/framework/Item.h"

#include "game/framework/XMLData.h"

void Item::InitWithXML(XMLData *node) {
    if (!node) return;
    id = node->GetProperty("id");
    colors = RGB4::ReadFromXML(node);
    node->GetPropertyInt("adjustedCost", adjustedCost);
}

void Item::WriteXML(XMLData *node) const {
    if (!node) return;
    node->SetPropertyString("id", id);
    RGB4::WriteToXML(colors, node);
    node->SetPropertyInt("adjustedCost", adjustedCost);
}
