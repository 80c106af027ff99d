#include "tests/game/support/FreshSimulation.h"

#include "game/sim/characters/Character.h"
#include "game/sim/characters/UnlockedHeads.h"
#include "game/sim/city/CityWorld.h"
#include "game/sim/characters/Router.h"
#include "game/sim/city/Tutorial.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/Debug.h"
#include "game/framework/EventHandler.h"
#include "game/framework/ISaveable.h"
#include "game/framework/ProfileManager.h"
#include "game/framework/SaveRequest.h"
#include "game/framework/ScreenGeometry.h"
#include "game/framework/StateFile.h"
#include "game/framework/StringTable.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/UtilsFormat.h"
#include "game/framework/XMLData.h"

namespace gametest {

void ResetSimulation() {
    DestroyCityWorld();
    delete g_database;
    g_database = nullptr;
    delete g_tutorial;
    g_tutorial = nullptr;
    ResetRouter();
    g_currentDay = 0;
    ProfileManager::Reset();
    Datum::ResetGlobals();
    Character::ResetRegistry();
    ISaveable::ResetRegistry();
    ResetSaveRequests();
    EventHandler::reset();
    XMLData::ResetCorruptionFlag();
    StateFile::Reset();
    TessalyExtensions::ResetState();
    UnlockedHeads::Reset();
    FontSystem::ClearStrings();
    UtilsFormat::ResetStringSource();
    g_widescreen = true;
    DebugReset();
}

} // namespace gametest
