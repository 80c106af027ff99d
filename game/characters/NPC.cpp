#include "game/characters/NPC.h"

#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"

std::map<std::string, NPC *> g_npcs;

NPC::NPC(XMLData *templateNode, XMLData *) {
    if (templateNode && templateNode->HasProperty("id"))
        id = templateNode->GetProperty("id");
    else
        id = "NPC" + TessalyExtensions::FormatNumber(static_cast<int32_t>(g_characters.size()), false);
    AddToRegistry();
    g_npcs.emplace(id, this);
}

NPC::~NPC() {
    // By the NPC itself, not by its id: a saved element may have changed
    // the id since it registered.
    for (auto it = g_npcs.begin(); it != g_npcs.end(); ++it) {
        if (it->second != this) continue;
        g_npcs.erase(it);
        break;
    }
}

void NPC::save(XMLData *) {}

NPC *NPC::FindByID(const std::string &npcID) {
    auto found = g_npcs.find(npcID);
    return found == g_npcs.end() ? nullptr : found->second;
}

void NPC::CreateAll(XMLData *) {}

void NPC::DeleteAll() {
    // Taken out of the registry first, so each destructor finds nothing of
    // the registry to change and no walk runs over a changing map.
    std::map<std::string, NPC *> all = std::move(g_npcs);
    g_npcs.clear();
    for (auto &entry : all)
        delete entry.second;
}
