// InterfaceEdicts: the mayor's edicts panel at city hall (tab 6), layout
// "edicts". For now only the panel itself.
#pragma once

#include <string>

#include "game/interfaces/Interface.h"

class InterfaceEdicts : public Interface {
public:
    explicit InterfaceEdicts(KUIElement *parentElement);
    ~InterfaceEdicts() override;
    InterfaceEdicts(const InterfaceEdicts &) = delete;
    InterfaceEdicts &operator=(const InterfaceEdicts &) = delete;
};
