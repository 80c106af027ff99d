#include "game/views/ViewHungerChoice.h"

ViewHungerChoice::ViewHungerChoice(int32_t theMode) : View("ViewResolveFood"), mode(theMode) {}

ViewHungerChoice::~ViewHungerChoice() = default;
