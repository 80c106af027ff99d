// The display services (see KDisplay.h): the single-instance rule, which
// brings the game window forward and logs each start handed over to it; the
// message box and report dialog.

#include <string>

#include "engine/core/KMiscTools.h"
#include "engine/platform/rendering/KDisplay.h"
#include "engine/platform/rendering/KInputDevice.h"
#include "engine/platform/rendering/KWindowD3D9.h"
#include "engine/platform/os/KSingleInstance.h"
#include "engine/platform/os/KWindowSystem.h"

bool KDisplay::cursorHidden = false;
KWindowD3D9 *KDisplay::gameWindow = nullptr;
const char *KDisplay::stateFolder = nullptr;

namespace {

std::string instanceClassName;
KSingleInstance *instance = nullptr;

} // namespace

// [SECTION] Single instance

// The rule is one game per state folder: the game's folder, once made
// (KGame::makeStatePath) and handed down as stateFolder, holds its lock.
bool KDisplay::activateRunningInstance(const char *gameName) {
    instanceClassName = std::string("__tessaly_wclass_") + (gameName ? gameName : "") + "__";
    if (instanceClassName.size() > 255) instanceClassName.resize(255);
    if (!instance) instance = new KSingleInstance();
    return instance->activateOrListen(instanceClassName, stateFolder ? stateFolder : "");
}

const char *KDisplay::getInstanceClassName() { return instanceClassName.c_str(); }

std::string KDisplay::getInstanceFinding() {
    if (!instance || instance->reason().empty()) return "";
    switch (instance->outcome()) {
    case KSingleInstance::Outcome::First:
        return "a later start for this state folder cannot bring this game to the front: " +
               instance->reason();
    case KSingleInstance::Outcome::Running:
        return "it could not be asked to come to the front: " + instance->reason();
    case KSingleInstance::Outcome::Unchecked:
        return "cannot check that no other copy runs for this state folder (" + instance->reason() +
               "); it runs without that check";
    default:
        return "";
    }
}

int KDisplay::pollInstanceRequests() {
    if (!instance) return 0;
    int requests = instance->pollRequests();
    for (int i = 0; i < requests; ++i)
        KMiscTools::logLine("Game: another start for this state folder handed over to this copy");
    if (requests > 0) KWindowSystem::get()->bringToFront();
    return requests;
}

// [SECTION] Message box and report dialog

namespace {
// Shows the cursor and leaves full screen around a modal box, then restores.
template <class Body> int aroundModal(Body body) {
    bool wasHidden = KDisplay::cursorHidden;
    if (wasHidden) {
        KInputDevice::showCursor();
        KDisplay::cursorHidden = false;
    }
    if (KDisplay::gameWindow) KDisplay::gameWindow->leaveFullScreen();
    int result = body();
    if (wasHidden) {
        KInputDevice::hideCursor();
        KDisplay::cursorHidden = true;
    }
    return result;
}
} // namespace

int KDisplay::messageBox(const char *caption, const char *text) {
    return aroundModal([&] { return KWindowSystem::get()->messageBox(caption, text); });
}

int KDisplay::showReportDialog(const char *message, const char *firstButton, const char *caption,
                                 const char *secondButton) {
    return aroundModal(
        [&] { return KWindowSystem::get()->reportDialog(message, firstButton, caption, secondButton); });
}
