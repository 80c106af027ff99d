#include "game/views/ViewAmountSelect.h"

ViewAmountSelect::ViewAmountSelect() : View("ViewAmountSelect") {}

ViewAmountSelect::~ViewAmountSelect() {
    selector = nullptr;
}
