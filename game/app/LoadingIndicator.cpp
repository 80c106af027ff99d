#include "game/app/LoadingIndicator.h"

bool LoadingIndicator::IsShown() {
    return false;
}
