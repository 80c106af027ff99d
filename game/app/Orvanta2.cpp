#include "game/app/Orvanta2.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/KMiscTools.h"
#include "engine/core/KResource.h"
#include "engine/platform/rendering/KDisplay.h"
#include "engine/platform/rendering/KInputDevice.h"
#include "engine/platform/rendering/KRenderer.h"
#include "engine/platform/sound/KSound.h"
#include "engine/platform/rendering/KWindowD3D9.h"
#include "engine/platform/os/KProcessStop.h"
#include "engine/platform/os/KWindowSystem.h"
#include "game/framework/HighScoreTable.h"
#include "game/ui/screens/View.h"
#include "game/sim/characters/UnlockedHeads.h"
#include "game/framework/Debug.h"
#include "game/framework/Profile.h"
#include "game/framework/ProfileManager.h"
#include "game/framework/Settings.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/Draw.h"

KWindowD3D9 *Orvanta2::gameWindow = nullptr;
int32_t Orvanta2::fullscreenWidth = 0;
int32_t Orvanta2::fullscreenHeight = 0;
std::vector<KDisplayMode> *Orvanta2::displayModes = nullptr;
bool Orvanta2::firstRun = false;
uint32_t Orvanta2::fixedSeed = 0;
KImage Orvanta2::livePreview;

namespace {

struct ChannelRow {
    DebugChannelId id;
    const char *prefix;
    bool enabled;
};

// Registered in this order; the trophies' channel comes before the sound's.
constexpr ChannelRow kChannels[] = {
    {kChannelDatabase, "DATABASE:  ", false},
    {kChannelCharacter, "CHARACTER:  ", false},
    {kChannelNPC, "NPC:  ", false},
    {kChannelNPCPump, "NPC_PUMP:  ", false},
    {kChannelPlayer, "PLAYER:  ", false},
    {kChannelCity, "CITY:  ", false},
    {kChannelMayor, "MAYOR:  ", false},
    {kChannelHighScore, "HIGHSCORE:  ", false},
    {kChannelRequirements, "REQUIREMENTS:  ", false},
    {kChannelUnlockAnim, "UNLOCK_ANIM:  ", false},
    {kChannelOutro, "OUTRO:  ", false},
    {kChannelHistory, "HISTORY:  ", false},
    {kChannelTrophies, "TROPHIES:  ", false},
    {kChannelSound, "SOUND:  ", false},
    {kChannelCharacterTraits, "CHARACTER_TRAITS:  ", false},
    {kChannelPlayerTraits, "PLAYER_TRAITS:  ", false},
    {kChannelRouterDistance, "ROUTER_DISTANCE:  ", false},
    {kChannelSceneRoomCache, "SCENE_ROOM_CACHE:   ", false},
    {kChannelGarbageWarning, "PENDING GARBAGE (***WARNING***):   ", true},
    {kChannelGarbageDelete, "PENDING GARBAGE (DELETE):   ", false},
};

// What the screens ask of the application object.
class OrvantaApplicationListener : public ApplicationListener {
public:
    void OnSetFullscreen(bool wanted) override { Orvanta2::SetFullscreen(wanted); }
    bool OnCanRunWindowed() override { return Orvanta2::CanRunWindowed(); }
    void OnSetCustomCursor(bool on) override { Orvanta2::SetCustomCursor(on); }
    void OnRequestQuit() override {
        if (Orvanta2::gameWindow) Orvanta2::gameWindow->setQuitRequested(true);
    }
    bool OnIsFirstRun() override { return Orvanta2::firstRun; }
    bool OnHasMainLoopEnded() override { return Orvanta2::mainLoopEnded; }
    void OnLoadingStep() override { Orvanta2::LoadingStep(); }
    void OnLoadProfileSettings(XMLData *gameData) override { Orvanta2::LoadProfileSettings(gameData); }
    GradientPosition OnFindNearestGradientColor(const RGB &colour) override {
        return Orvanta2::FindNearestGradientColor(colour);
    }
};

// The settings apply their full-screen and cursor choices, and the screens
// reach the application, through the application object from the start.
[[maybe_unused]] const bool kApplicationInstalled = [] {
    Settings::applyDisplay = [](bool fullscreen, bool customCursor) {
        Orvanta2::SetFullscreen(fullscreen);
        Orvanta2::SetCustomCursor(customCursor);
    };
    static OrvantaApplicationListener listener;
    ApplicationListener::Install(&listener);
    return true;
}();

// Descending by width, then height, bits and refresh rate.
bool Before(const KDisplayMode &a, const KDisplayMode &b) {
    if (a.width != b.width) return a.width > b.width;
    if (a.height != b.height) return a.height > b.height;
    if (a.bits != b.bits) return a.bits > b.bits;
    return a.refresh > b.refresh;
}

float RatioOf(const KDisplayMode &mode) {
    return static_cast<float>(mode.width) / static_cast<float>(mode.height);
}

const char *StringOr(const char *key) {
    KGame *game = KGame::getGame();
    const char *text = game ? game->getString(key) : nullptr;
    return text ? text : key;
}

} // namespace

int Orvanta2::Entry(Orvanta2 *game) {
    if (!game) return 0;

    // Without the archive every data name is read as a loose file.
    std::string archive = KMiscTools::resolveDataPath("resources.pak");
    if (FILE *file = std::fopen(archive.c_str(), "rb")) {
        std::fclose(file);
        KResource::registerArchive(archive.c_str());
    }

    // Read from the program folder (or the archive), wherever the player
    // started the game from.
    std::string table = KMiscTools::resolveDataPath("init.dat");
    game->loadStringTable(table.c_str());

    // The first KSound starts the sound output; without a device the game
    // runs silent after telling the player.
    delete new KSound();
    if (!KSound::directSound)
        KDisplay::messageBox(StringOr("NO_SOUND_DEVICE_TITLE"), StringOr("NO_SOUND_DEVICE_TEXT"));

    // One game per state folder: the folder is known before the check.
    game->makeStatePath();
    const bool another = KDisplay::activateRunningInstance(game->getName());
    const std::string finding = KDisplay::getInstanceFinding();
    if (another) {
        if (finding.empty())
            std::fprintf(stderr,
                         "%s already runs for the state folder %s: it was asked to come to the front.\n",
                         game->getTitle(), game->statePath);
        else
            std::fprintf(stderr, "%s already runs for the state folder %s; %s.\n", game->getTitle(),
                         game->statePath, finding.c_str());
    } else {
        // Said on the terminal and kept for the log, which opens with the
        // game.
        if (!finding.empty()) {
            std::fprintf(stderr, "%s: %s.\n", game->getTitle(), finding.c_str());
            KMiscTools::logLine("Game: %s", finding.c_str());
        }
        if (!KProcessStop::requested()) game->main();
    }

    KProcessStop::beginEnd();
    delete game;
    return KProcessStop::exitStatus();
}

Orvanta2::~Orvanta2() {
    delete displayModes;
    displayModes = nullptr;
}

const char *Orvanta2::getTitle() {
    title = StringOr("GAME_TITLE");
    return title.c_str();
}

void Orvanta2::closeWindow(KWindowD3D9 *closing) {
    if (closing == gameWindow) gameWindow = nullptr;
    if (closing == window) window = nullptr;
    delete closing;
}

void Orvanta2::InitDebugChannels() {
    DebugInitChannels(false);
    DebugEnableChannel(kChannelWarning);
    DebugEnableChannel(kChannelError);
    DebugInit();
    DebugEnable(nullptr);
    for (const ChannelRow &row : kChannels)
        DebugAddChannel(row.id, row.prefix, row.enabled);
}

void Orvanta2::InitSettings() {
    XMLData saved;
    Profile *profile = ProfileManager::GetCurrentProfile();
    bool found = profile && profile->GetData("settings", &saved, true, "GAME");
    firstRun = !found;
    delete Settings::current;
    Settings::current = nullptr;
    Settings::current = new Settings(found ? saved.GetChild("settings") : nullptr);
}

KWindowD3D9 *Orvanta2::startUp() {
    std::string state = statePath;
    std::string logPath = state + "/log.txt";
    KMiscTools::startLog(KMiscTools::resolveDataPath(logPath.c_str()), getTitle(), getVersion());
    InitDebugChannels();
    std::string prefix = state + "/v" + std::to_string(kSaveVersion) + "_";
    ProfileManager::Init(KMiscTools::resolveDataPath(prefix.c_str()));
    HighScoreTable::Init(state);
    UnlockedHeads::Load(state);

    KRenderer::rendererType = KRendererKind::Direct3D9;
    auto *created = new KWindowD3D9();
    InitSettings();
    g_widescreen = Settings::current->widescreen;
    gameWindow = created;

    const int32_t lw = LogicalWidth();
    fullscreenFlag = Settings::current->fullscreen || !CanRunWindowed();
    fullscreenWidth = lw;
    fullscreenHeight = kLogicalHeight;
    ChooseFullscreenMode(created, lw, kLogicalHeight);

    bool opened = created->openGameWindow(fullscreenFlag ? fullscreenWidth : lw,
                                          fullscreenFlag ? fullscreenHeight : kLogicalHeight, 32,
                                          !fullscreenFlag, getTitle(), 0);
    if (!opened) {
        KDisplay::messageBox(StringOr("NO_GRAPHICS_DEVICE_TITLE"), StringOr("NO_GRAPHICS_DEVICE_TEXT"));
        gameWindow = nullptr;
        delete created;
        return nullptr;
    }
    placement = ComputePlacement(fullscreenWidth, fullscreenHeight);
    created->setEventCallback(View::HandleWindowEvent);
    created->setMaxFrameRate(30);
    SetCustomCursor(Settings::current->customCursor);
    livePreview.setPixels(nullptr, 0, 0, false, false);
    Draw::LoadImageData(&livePreview, "images/livepreview.png");
    created->setLivePreviewImage(&livePreview);
    return created;
}

ScreenPlacement Orvanta2::ComputePlacement(int32_t w, int32_t h) {
    const int32_t lw = LogicalWidth();
    ScreenPlacement result;
    if (w == lw && h == kLogicalHeight) return result;
    float width = static_cast<float>(w);
    float height = static_cast<float>(h);
    if (static_cast<float>(lw) / static_cast<float>(kLogicalHeight) < width / height) {
        result.scale = height / static_cast<float>(kLogicalHeight);
        result.offsetX = (width - static_cast<float>(lw) * result.scale) / 2.0f;
    } else {
        result.scale = width / static_cast<float>(lw);
        result.offsetY = (height - static_cast<float>(kLogicalHeight) * result.scale) / 2.0f;
    }
    return result;
}

bool Orvanta2::AddDisplayMode(KDisplayMode *mode) {
    if (!mode) return false;
    if (!displayModes) displayModes = new std::vector<KDisplayMode>();
    auto at = displayModes->begin();
    while (at != displayModes->end() && !Before(*mode, *at))
        ++at;
    displayModes->insert(at, *mode);
    return true;
}

bool Orvanta2::ChooseFullscreenMode(KWindowD3D9 *target, int32_t w, int32_t h) {
    fullscreenWidth = 0;
    fullscreenHeight = 0;
    if (!displayModes) displayModes = new std::vector<KDisplayMode>();
    bool chosen = false;
    if (target) {
        target->enumerateDisplayModes(AddDisplayMode);
        const float aim = static_cast<float>(w) / static_cast<float>(h);
        const int32_t refresh = target->getDisplayFrequency();
        const KDisplayMode *pick = nullptr;
        float best = 0.0f;
        for (const KDisplayMode &mode : *displayModes) {
            if (mode.width < w || (mode.width == w && mode.height < h)) break;
            if (mode.height < h || mode.refresh < refresh) continue;
            if (std::fabs(RatioOf(mode) - aim) < std::fabs(best - aim)) {
                pick = &mode;
                best = RatioOf(mode);
            }
        }
        if (!pick || pick->width <= 0 || pick->height <= 0) {
            pick = nullptr;
            best = 0.0f;
            int32_t bestWidth = 0;
            for (const KDisplayMode &mode : *displayModes) {
                if (mode.width < bestWidth) break;
                if (mode.height > 0 && std::fabs(RatioOf(mode) - aim) < std::fabs(best - aim)) {
                    pick = &mode;
                    best = RatioOf(mode);
                    bestWidth = mode.width;
                }
            }
        }
        if (pick && pick->width > 0 && pick->height > 0) {
            fullscreenWidth = pick->width;
            fullscreenHeight = pick->height;
            chosen = true;
        }
    }
    if (!chosen) {
        // A full-screen size of 0 would make the placement's scale 0; the
        // desktop's own size always works for full screen.
        KWindowSystem *system = KWindowSystem::get();
        int32_t desktopWidth = system ? system->screenWidth() : 0;
        int32_t desktopHeight = system ? system->screenHeight() : 0;
        bool known = desktopWidth > 0 && desktopHeight > 0;
        fullscreenWidth = known ? desktopWidth : LogicalWidth();
        fullscreenHeight = known ? desktopHeight : kLogicalHeight;
    }
    return chosen;
}

bool Orvanta2::CanRunWindowed() {
    return gameWindow && gameWindow->fitsDesktop(LogicalWidth(), kLogicalHeight);
}

void Orvanta2::SetFullscreen(bool wanted) {
    if (!gameWindow) return;
    if (!wanted && !CanRunWindowed()) return;
    if (Settings *record = Settings::building ? Settings::building : Settings::current)
        record->fullscreen = wanted;
    if (fullscreenFlag == wanted) return;
    fullscreenFlag = wanted;
    if (wanted)
        gameWindow->toggleFullScreen(true, fullscreenWidth, fullscreenHeight);
    else
        gameWindow->toggleFullScreen(false, LogicalWidth(), kLogicalHeight);
}

void Orvanta2::SetCustomCursor(bool on) {
    if (!gameWindow) return;
    if (on)
        KInputDevice::hideCursor();
    else
        KInputDevice::showCursor();
    gameWindow->setSoftwareCursor(on);
}

void Orvanta2::ResetState() {
    gameWindow = nullptr;
    fullscreenFlag = false;
    fullscreenWidth = 0;
    fullscreenHeight = 0;
    placement = ScreenPlacement();
    delete displayModes;
    displayModes = nullptr;
    firstRun = false;
    fixedSeed = 0;
    SetPresentEvery(1);
    livePreview.setPixels(nullptr, 0, 0, false, false);
    delete Settings::current;
    Settings::current = nullptr;
    g_widescreen = true;
}
