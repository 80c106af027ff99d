// The run operation of the application: preparation, the frame loop and the
// shut-down, each in its fixed order.
#include <string>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "engine/platform/rendering/KWindowD3D9.h"
#include "engine/platform/os/KProcessStop.h"
#include "engine/ui/KUIElement.h"
#include "game/ui/widgets/LoadingIndicator.h"
#include "game/app/Orvanta2.h"
#include "game/ui/screens/View.h"
#include "game/ui/screens/frontend/ViewRoot.h"
#include "game/ui/screens/city/ViewMap.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/CityWorld.h"
#include "game/sim/characters/Router.h"
#include "game/sim/city/Tutorial.h"
#include "game/framework/Database.h"
#include "game/framework/Debug.h"
#include "game/framework/EventHandler.h"
#include "game/framework/GameData.h"
#include "game/framework/ProfileManager.h"
#include "game/framework/SaveRequest.h"
#include "game/framework/Settings.h"
#include "game/framework/UtilsFormat.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/BasicAnimation.h"
#include "game/ui/widgets/Draw.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiPerformanceDisplay.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "game/ui/widgets/SoundSystem.h"
#include "game/ui/widgets/Timers.h"
#include "game/ui/hud/GuiFlyaway.h"
#include "game/ui/hud/GuiNotification.h"
#include "game/ui/hud/GuiStars.h"
#include "game/ui/screens/milestones/ViewGuide.h"

GuiSprite *Orvanta2::leftBar = nullptr;
GuiSprite *Orvanta2::rightBar = nullptr;
GuiSprite *Orvanta2::loadingSprite = nullptr;
GuiPerformanceDisplay *Orvanta2::performanceDisplay = nullptr;
bool Orvanta2::mainLoopEnded = false;
std::vector<int32_t> *Orvanta2::shutdownTrace = nullptr;

namespace {

constexpr int32_t kLoadingLayer = 18;
constexpr float kLoadingY = 620.0f;

GuiSprite *MakeBar() {
    auto *bar = new GuiSprite(KUIElement::s_root, 0, false);
    bar->AddFrame("images/black.jpg", 1, false, 0);
    bar->setCenter(0.0f, 0.0f);
    return bar;
}

// The left edge of the loading sprite, centred on the logical screen.
float LoadingX(const GuiSprite *sprite) {
    return static_cast<float>(Orvanta2::LogicalWidth() / 2) - sprite->getWidth() / 2.0f;
}

void Trace(int32_t step) {
    if (Orvanta2::shutdownTrace) Orvanta2::shutdownTrace->push_back(step);
}

// Deletes the merged data tree and first empties every table that points
// into it: the strings, the separator source, the guide's pages and the
// widget templates (a later build would read the freed nodes).
void DeleteGameData() {
    UtilsFormat::ResetStringSource();
    FontSystem::ClearStrings();
    ViewGuide::ReleaseGuideData();
    GuiFactory::TemplateTable.clear();
    delete g_gameData;
    g_gameData = nullptr;
}

// What the last presented frame showed on top, and the frames left out since.
struct PresentedTop {
    const View *top = nullptr;
    size_t depth = 0;
    int32_t skipped = 0;
};
PresentedTop lastPresented;

// Whether this frame is drawn and presented: always, unless a test asked for
// one frame in n; then also every frame whose top view differs from the last
// presented one's.
bool PresentsThisFrame() {
    const int32_t every = Orvanta2::GetPresentEvery();
    const std::vector<View *> &stack = View::GetViewStack();
    const View *top = stack.empty() ? nullptr : stack.back();
    if (every > 1 && top == lastPresented.top && stack.size() == lastPresented.depth &&
        ++lastPresented.skipped < every)
        return false;
    lastPresented = PresentedTop{top, stack.size(), 0};
    return true;
}

bool BuildingOpen() {
    for (const View *view : View::GetViewStack())
        if (view->hasClassTag("ViewBuilding")) return true;
    return false;
}

} // namespace

void Orvanta2::run() {
    KProcessStop::runBegins();
    PrepareRun();
    while (RunFrame()) {
    }
    FinishRun();
}

void Orvanta2::FinishRun() {
    KProcessStop::beginEnd();
    // A window closed from outside (its close button, a window destroyed by
    // another program) is a stop request like a signal.
    const bool closed = window && window->wasClosed();
    if (KProcessStop::requested() || closed) {
        // Only a game in play on its map has anything since its last save
        // point; it is saved as leaving the map saves it. A visit to a
        // building cut short is not: its end is where the map saves it.
        const bool inPlay = g_viewMap && g_player && !BuildingOpen();
        const bool saved = inPlay && SaveGameIfEnabled();
        KMiscTools::logLine("Game: ending after a stop request (%s), %s",
                            KProcessStop::requested() ? KProcessStop::reason() : "the window was closed",
                            !inPlay ? "no game in play to save"
                            : saved ? "the game saved"
                                    : "the save failed");
    }
    ShutDown();
}

void Orvanta2::LoadViews() {
    DeleteGameData();
    g_gameData = new XMLData();
    const char *name = g_widescreen ? "views.dat" : "views_nonWide.dat";
    std::string path = KMiscTools::resolveDataPath(name);
    g_gameData->Load(path.c_str(), false);
}

KUIElement *Orvanta2::CreateViewLayer() {
    auto *layer = new KUIElement(View::gameLayer);
    layer->setName("layerView");
    layer->setSize(static_cast<float>(LogicalWidth()), static_cast<float>(kLogicalHeight));
    return layer;
}

void Orvanta2::PrepareRun() {
    mainLoopEnded = false;
    const float lw = static_cast<float>(LogicalWidth());
    const float lh = static_cast<float>(kLogicalHeight);

    KUIElement::s_window = window;
    if (!KUIElement::s_root) KUIElement::initialize();

    InitGameSaveRequest();

    View::gameLayer = new KUIElement(KUIElement::s_root);
    View::gameLayer->setSize(lw, lh);
    View::gameLayer->setName("layerOV2");
    KUIElement *viewLayer = CreateViewLayer();

    // Bars cover what the logical screen leaves of a full-screen display.
    leftBar = rightBar = nullptr;
    const int32_t w = fullscreenWidth;
    const int32_t h = fullscreenHeight;
    if ((w != LogicalWidth() || h != kLogicalHeight) && w > 0 && h > 0) {
        leftBar = MakeBar();
        rightBar = MakeBar();
        const float fw = static_cast<float>(w);
        const float fh = static_cast<float>(h);
        if (lw / lh < fw / fh) {
            leftBar->scaleToSize(placement.offsetX, fh);
            rightBar->scaleToSize(placement.offsetX, fh);
            rightBar->setPosition(fw - placement.offsetX, 0.0f);
        } else {
            leftBar->scaleToSize(fw, placement.offsetY);
            rightBar->scaleToSize(fw, placement.offsetY);
            rightBar->setPosition(0.0f, fh - placement.offsetY);
        }
    }

    LoadViews();
    View::viewParent = viewLayer;

    GuiPerformanceDisplay::SetWindow(window, "font_title.ttf");
    performanceDisplay = new GuiPerformanceDisplay(View::gameLayer, true);
    performanceDisplay->setVisible(false, false);

    GuiButton::SetElementFactory(GuiFactory::Create);

    loadingSprite = new GuiSprite(KUIElement::s_root, 0, false);
    loadingSprite->setName("LoadingAnim");
    loadingSprite->AddFramesByPattern("images/loading/iconLoading", 1, 17, ".png", 1, false, 0);
    loadingSprite->setPosition(LoadingX(loadingSprite), kLoadingY);
    loadingSprite->setVisible(false, false);
    loadingSprite->setLayer(kLoadingLayer);

    auto *hourglass = new GuiSprite(KUIElement::s_root, 0, false);
    hourglass->setName("Hourglass");
    hourglass->AddFrame("images/hourglass.png", 1, false, 0);

    LoadingIndicator::Init(loadingSprite, hourglass, 0, 0);
    LoadingIndicator::SetLayer(kLoadingLayer);
    LoadingIndicator::SetEnabled(false);

    GuiFlyaway::PreloadImages();

    if (window) window->resetFrameTime();
    tickAccumulator = 0.0;
    lastPresented = PresentedTop();

    auto *root = new ViewRoot();
    root->init();
}

void Orvanta2::PlaceLayers() {
    KUIElement *layer = View::gameLayer;
    if (fullscreenFlag) {
        const float scale = placement.scale;
        if (layer) {
            layer->setCenter(0.0f, 0.0f);
            layer->setPosition(placement.offsetX, placement.offsetY);
            layer->setScale(scale);
        }
        if (loadingSprite) {
            loadingSprite->setCenter(0.0f, 0.0f);
            loadingSprite->setScale(scale);
            loadingSprite->setPosition(LoadingX(loadingSprite) * scale + placement.offsetX,
                                       kLoadingY * scale + placement.offsetY);
        }
        if (leftBar) leftBar->setVisible(true, false);
        if (rightBar) rightBar->setVisible(true, false);
    } else {
        if (layer) {
            layer->setPosition(0.0f, 0.0f);
            layer->setScale(1.0f);
        }
        if (loadingSprite) {
            loadingSprite->setScale(1.0f);
            loadingSprite->setPosition(LoadingX(loadingSprite), kLoadingY);
        }
        if (leftBar) leftBar->setVisible(false, false);
        if (rightBar) rightBar->setVisible(false, false);
    }
}

bool Orvanta2::RunFrame() {
    SoundSystem::Update();
    computeTicks();
    KUIElement::updateAll();
    LoadingIndicator::FrameReset();
    BasicAnimation::UpdateAnimations();
    View::UpdateViewStack();
    if (View::GetViewStack().empty() && window) window->setQuitRequested(true);
    PlaceLayers();
    const bool present = PresentsThisFrame();
    if (present) KUIElement::drawLayer(0);
    GuiFlyaway::UpdateAll();
    if (window && present) window->flipBackBuffer(true, false);
    PendingGarbage::Flush();
    KUIElement::deleteAllElements();
    return window && !window->isQuitRequested();
}

void Orvanta2::ShutDown() {
    Trace(1);
    mainLoopEnded = true;

    Trace(2);
    BasicAnimation::ReleaseAnimations();

    Trace(3);
    LoadingIndicator::Release();
    loadingSprite = nullptr;

    Trace(4);
    delete performanceDisplay;
    performanceDisplay = nullptr;
    delete notification;
    notification = nullptr;

    Trace(5);
    GuiStars::Release();
    GuiFlyaway::ReleaseImages();

    Trace(6);
    ProfileManager::Shutdown();

    Trace(7);
    delete g_tutorial;
    g_tutorial = nullptr;

    Trace(8);
    DeleteGameData();

    Trace(9);
    if (g_database) g_database->Clear();
    delete g_database;
    g_database = nullptr;

    Trace(10);
    delete Settings::current;
    Settings::current = nullptr;

    Trace(11);
    delete g_router;
    g_router = nullptr;

    Trace(12);
    FontSystem::Release();

    Trace(13);
    DestroyCityWorld();

    Trace(14);
    EventHandler::removeAll();

    Trace(15);
    // Every view leaves the stack as it is deleted; the pause overlay's
    // pointer goes with the overlay, and queued popups are dropped.
    View::ReleasePauseOverlay();
    delete View::gameLayer;
    View::gameLayer = nullptr;
    View::viewParent = nullptr;
    View::ClearViewStack();

    Trace(16);
    ReportOpenTimers();
    TimerTable().clear();

    Trace(17);
    KUIElement::deleteAllElements();
    KUIElement::resetToolkit();
    leftBar = rightBar = nullptr;
    // Elements handed over to deferred deletion by the last deletions.
    PendingGarbage::Flush();

    Trace(18);
    SoundSystem::Release();
    Draw::ReleaseAll();

    Trace(19);
    DebugDisable();
}
