#include "game/interfaces/InterfaceEdicts.h"

InterfaceEdicts::InterfaceEdicts(KUIElement *parentElement)
    : Interface(parentElement, "", "edicts") {}

InterfaceEdicts::~InterfaceEdicts() = default;

