#include "game/ui/widgets/ApplicationListener.h"

namespace {
ApplicationListener *installed = nullptr;
} // namespace

void ApplicationListener::Install(ApplicationListener *listener) {
    installed = listener;
}

ApplicationListener *ApplicationListener::Installed() {
    return installed;
}

void ApplicationListener::SetFullscreen(bool wanted) {
    if (installed) installed->OnSetFullscreen(wanted);
}

bool ApplicationListener::CanRunWindowed() {
    return installed && installed->OnCanRunWindowed();
}

void ApplicationListener::SetCustomCursor(bool on) {
    if (installed) installed->OnSetCustomCursor(on);
}

void ApplicationListener::RequestQuit() {
    if (installed) installed->OnRequestQuit();
}

bool ApplicationListener::IsFirstRun() {
    return installed && installed->OnIsFirstRun();
}

bool ApplicationListener::HasMainLoopEnded() {
    return installed && installed->OnHasMainLoopEnded();
}

void ApplicationListener::LoadingStep() {
    if (installed) installed->OnLoadingStep();
}

void ApplicationListener::LoadProfileSettings(XMLData *gameData) {
    if (installed) installed->OnLoadProfileSettings(gameData);
}

GradientPosition ApplicationListener::FindNearestGradientColor(const RGB &colour) {
    return installed ? installed->OnFindNearestGradientColor(colour) : GradientPosition();
}
