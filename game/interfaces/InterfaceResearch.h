// InterfaceResearch: the research panel of the university (tab 5), layout
// "research". For now only the panel itself.
#pragma once

#include <string>

#include "game/interfaces/Interface.h"

class InterfaceResearch : public Interface {
public:
    explicit InterfaceResearch(KUIElement *parentElement);
    ~InterfaceResearch() override;
    InterfaceResearch(const InterfaceResearch &) = delete;
    InterfaceResearch &operator=(const InterfaceResearch &) = delete;
};
