#include "game/interfaces/InterfaceWorkShopChoice.h"

InterfaceWorkShopChoice::InterfaceWorkShopChoice(KUIElement *parentElement, const std::string &theBuildingId)
    : Interface(parentElement, theBuildingId, "workshopchoice") {}

InterfaceWorkShopChoice::~InterfaceWorkShopChoice() = default;

void InterfaceWorkShopChoice::SetShopButton(const std::string &labelId) {
    shopLabel = labelId;
}
