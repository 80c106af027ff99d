#include "game/interfaces/InterfaceWork.h"

InterfaceWork::InterfaceWork(KUIElement *parentElement, const std::string &theBuildingId)
    : Interface(parentElement, theBuildingId, "work") {}

InterfaceWork::~InterfaceWork() = default;

