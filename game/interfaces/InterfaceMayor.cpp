#include "game/interfaces/InterfaceMayor.h"

InterfaceMayor::InterfaceMayor(KUIElement *parentElement)
    : Interface(parentElement, "", "mayor") {}

InterfaceMayor::~InterfaceMayor() = default;

void InterfaceMayor::UpdateCampaignStatus(bool) {}
