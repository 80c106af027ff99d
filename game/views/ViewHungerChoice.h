// ViewHungerChoice: where a hungry player inside a building picks a place to
// eat. For now the view ("ViewResolveFood") and its mode, the close count
// that choosing sets so that the choice and the building screen below close
// together. The food-choice work builds the screen and its choices.
#pragma once

#include <cstdint>

#include "game/app/View.h"

class ViewHungerChoice : public View {
public:
    explicit ViewHungerChoice(int32_t theMode);
    ~ViewHungerChoice() override;

    int32_t mode = 0;
};
