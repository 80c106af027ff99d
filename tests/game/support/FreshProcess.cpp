#include "tests/game/support/FreshProcess.h"

#include "tests/game/support/FreshSimulation.h"

#include "engine/ui/KUIElement.h"
#include "game/app/Orvanta2.h"
#include "game/ui/screens/View.h"
#include "game/sim/characters/Character.h"
#include "game/sim/characters/UnlockedHeads.h"
#include "game/sim/city/CityWorld.h"
#include "game/sim/characters/Router.h"
#include "game/sim/city/Tutorial.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EventHandler.h"
#include "game/framework/ISaveable.h"
#include "game/framework/ProfileManager.h"
#include "game/framework/SaveRequest.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/framework/UtilsFormat.h"
#include "game/ui/widgets/BasicAnimation.h"
#include "game/ui/widgets/Draw.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "game/ui/widgets/SoundSystem.h"
#include "game/ui/hud/GuiFlyaway.h"
#include "game/ui/screens/city/ViewBuilding.h"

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
