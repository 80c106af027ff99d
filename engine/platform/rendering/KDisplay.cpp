// The parts of KMiscTools that need the platform: the single-instance rule
// (one game per state folder), which brings the game window forward and logs
// each start handed over to it; the choice of graphic class for the
// renderer; the message box and report dialog, shown through the window
// system with the cursor and full screen set aside. The rest of KMiscTools,
// which needs no window, is in engine/core/KMiscTools.cpp.
#include "engine/core/KMiscTools.h"

#include <new>
#include <string>

#include "engine/platform/KGame.h"
#include "engine/platform/rendering/KGraphicD3D9.h"
#include "engine/platform/rendering/KGraphicGL.h"
#include "engine/platform/rendering/KInputDevice.h"
#include "engine/platform/rendering/KWindowD3D9.h"
#include "engine/platform/os/KSingleInstance.h"
#include "engine/platform/os/KWindowSystem.h"

bool KMiscTools::cursorHidden = false;
KWindowD3D9 *KMiscTools::gameWindow = nullptr;
int KMiscTools::rendererType = -1;

namespace {

std::string instanceClassName;
KSingleInstance *instance = nullptr;

} // namespace

// [SECTION] Single instance

// The rule is one game per state folder: the game's folder, once made
// (KGame::makeStatePath), is part of the channel's name.
bool KMiscTools::activateRunningInstance(const char *gameName) {
    instanceClassName = std::string("__tessaly_wclass_") + (gameName ? gameName : "") + "__";
    if (instanceClassName.size() > 255) instanceClassName.resize(255);
    if (!instance) instance = new KSingleInstance();
    const KGame *game = KGame::getGame();
    return instance->activateOrListen(instanceClassName, game ? game->statePath : "");
}

const char *KMiscTools::getInstanceClassName() { return instanceClassName.c_str(); }

int KMiscTools::pollInstanceRequests() {
    if (!instance) return 0;
    int requests = instance->pollRequests();
    for (int i = 0; i < requests; ++i)
        logLine("Game: another start for this state folder handed over to this copy");
    if (requests > 0) KWindowSystem::get()->bringToFront();
    return requests;
}

// [SECTION] Renderer

KGraphic *KMiscTools::newGraphicForRenderer() {
    if (rendererType == 0) return new (std::nothrow) KGraphicGL();
    if (rendererType == 2) return new (std::nothrow) KGraphicD3D9();
    return nullptr;
}

// [SECTION] Message box and report dialog

namespace {
// Shows the cursor and leaves full screen around a modal box, then restores.
template <class Body> int aroundModal(Body body) {
    bool wasHidden = KMiscTools::cursorHidden;
    if (wasHidden) {
        KInputDevice::showCursor();
        KMiscTools::cursorHidden = false;
    }
    if (KMiscTools::gameWindow) KMiscTools::gameWindow->leaveFullScreen();
    int result = body();
    if (wasHidden) {
        KInputDevice::hideCursor();
        KMiscTools::cursorHidden = true;
    }
    return result;
}
} // namespace

int KMiscTools::messageBox(const char *caption, const char *text) {
    return aroundModal([&] { return KWindowSystem::get()->messageBox(caption, text); });
}

int KMiscTools::showReportDialog(const char *message, const char *firstButton, const char *caption,
                                 const char *secondButton) {
    return aroundModal(
        [&] { return KWindowSystem::get()->reportDialog(message, firstButton, caption, secondButton); });
}
