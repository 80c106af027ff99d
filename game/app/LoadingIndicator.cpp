#include "game/app/LoadingIndicator.h"

namespace {
bool s_enabled = true;
} // namespace

void LoadingIndicator::Step() {}

bool LoadingIndicator::IsShown() {
    return false;
}

void LoadingIndicator::SetEnabled(bool on) {
    s_enabled = on;
}

bool LoadingIndicator::IsEnabled() {
    return s_enabled;
}
