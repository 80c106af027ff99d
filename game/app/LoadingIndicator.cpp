#include "game/app/LoadingIndicator.h"

void LoadingIndicator::Step() {}
