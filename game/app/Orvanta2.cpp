#include "game/app/Orvanta2.h"

bool g_widescreen = true;
