#include "tests/game/support/FreshProcess.h"

#include "tests/game/support/FreshSimulation.h"

#include "engine/ui/KUIElement.h"
#include "game/app/Orvanta2.h"
#include "game/app/View.h"
#include "game/characters/Character.h"
#include "game/characters/UnlockedHeads.h"
#include "game/city/CityWorld.h"
#include "game/city/Router.h"
#include "game/city/Tutorial.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EventHandler.h"
#include "game/framework/ISaveable.h"
#include "game/framework/ProfileManager.h"
#include "game/framework/SaveRequest.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/framework/UtilsFormat.h"
#include "game/gui/BasicAnimation.h"
#include "game/gui/Draw.h"
#include "game/gui/FontSystem.h"
#include "game/gui/GuiFactory.h"
#include "game/gui/PendingGarbage.h"
#include "game/gui/SoundSystem.h"
#include "game/hud/GuiFlyaway.h"
#include "game/views/ViewBuilding.h"

namespace gametest {

void ResetToFreshProcess() {
    // The world goes before the screens, as in the game's shutdown.
    DestroyCityWorld();
    // Tip popups of covered screens wait in the garbage, and their buttons
    // may hold samples of a test's game object; without a toolkit they stay
    // under their screens, so they go before the screens do.
    PendingGarbage::Flush();
    View::ClearViewStack();
    ViewBuilding::ResetVisitStateForTests();
    Orvanta2::ResetState();
    ResetSimulation();
    SoundSystem::ResetState();
    BasicAnimation::ReleaseAnimations();
    GuiFlyaway::ResetState();
    KUIElement::resetToolkit();
    // The element factory's hooks and its templates, which point into a
    // data document that may be gone.
    GuiFactory::s_genericCreate = nullptr;
    GuiFactory::s_applyOrder = nullptr;
    GuiFactory::TemplateTable.clear();
    // The caches last: nothing holds their pictures and fonts any more.
    Draw::ReleaseAll();
    FontSystem::Release();
    FontSystem::ClearStrings();
}

} // namespace gametest
