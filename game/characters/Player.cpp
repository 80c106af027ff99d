#include "game/characters/Player.h"

Player *g_player = nullptr;
