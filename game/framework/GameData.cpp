#include "game/framework/GameData.h"

XMLData *g_gameData = nullptr;
