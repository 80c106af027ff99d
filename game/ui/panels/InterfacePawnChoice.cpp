#include "game/ui/panels/InterfacePawnChoice.h"

InterfacePawnChoice::InterfacePawnChoice(KUIElement *parentElement, const std::string &interfaceName,
                                         const std::string &theBuildingId)
    : Interface(parentElement, theBuildingId, interfaceName.c_str()) {}

InterfacePawnChoice::~InterfacePawnChoice() = default;
