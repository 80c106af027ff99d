#include "game/sim/characters/Outfit.h"

#include "game/framework/XMLData.h"

void Outfit::WriteXML(XMLData *node) const {
    if (!node) return;
    shirt.WriteXML(node->AddChild("shirt"));
    pants.WriteXML(node->AddChild("pants"));
    shoes.WriteXML(node->AddChild("shoes"));
}
