#include "game/app/LoadingIndicator.h"

void LoadingIndicator::Step() {}

bool LoadingIndicator::IsShown() {
    return false;
}
