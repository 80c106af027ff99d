#include "game/views/ViewBuilding.h"

#include "game/characters/NPC.h"
#include "game/characters/Player.h"

int32_t visitScore = 0;
Character *buyer = nullptr;

void ViewBuilding::CreateForBuilding(Character *companion, const std::string &) {
    NPC::PlaceAll(dynamic_cast<NPC *>(companion));
    visitScore = 0;
    if (g_player) g_player->CheckGetSick();
}
