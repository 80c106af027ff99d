// NPC: a person of the city, a Character built from one "npc" template of
// the data and its saved "npc" node. For now it holds what the player and
// the city need: construction with the id and the two registries, finding by
// id, and creating and deleting all of them. The template reader, the saved
// "npc" element and the NPC's own rules complete it.
#pragma once

#include <map>
#include <string>

#include "game/characters/Character.h"

class XMLData;

class NPC : public Character {
public:
    // The id is the template's "id" when it has one, else "NPC" followed by
    // the number of registered characters; the NPC enters g_characters and
    // g_npcs under it. The saved node is not read yet.
    NPC(XMLData *templateNode, XMLData *savedNode);
    // Leaves g_npcs (its own entry only), then the Character part.
    ~NPC() override;

    // Writes nothing yet.
    void save(XMLData *root) override;

    // The NPC of the id, or null; the registry is not changed.
    static NPC *FindByID(const std::string &id);
    // Builds the NPCs of the data, restoring each from the saved-game root
    // when given. Makes none until the template reader exists.
    static void CreateAll(XMLData *root);
    // Deletes every NPC of g_npcs in key order and empties it.
    static void DeleteAll();
};

// Every live NPC by id, in byte order of the ids; owns them.
extern std::map<std::string, NPC *> g_npcs;
