#include "game/ui/screens/city/ViewAmountSelect.h"

ViewAmountSelect::ViewAmountSelect() : View("ViewAmountSelect") {}

ViewAmountSelect::~ViewAmountSelect() {
    selector = nullptr;
}
