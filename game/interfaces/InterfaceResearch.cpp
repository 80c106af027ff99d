#include "game/interfaces/InterfaceResearch.h"

InterfaceResearch::InterfaceResearch(KUIElement *parentElement)
    : Interface(parentElement, "", "research") {}

InterfaceResearch::~InterfaceResearch() = default;

