// InterfaceWork: the work panel of a building screen (tab 2), built from the
// layout "work". For now only the panel itself; the work rules come with
// the panel's own work.
#pragma once

#include <string>

#include "game/interfaces/Interface.h"

class InterfaceWork : public Interface {
public:
    InterfaceWork(KUIElement *parentElement, const std::string &theBuildingId);
    ~InterfaceWork() override;
    InterfaceWork(const InterfaceWork &) = delete;
    InterfaceWork &operator=(const InterfaceWork &) = delete;
};
