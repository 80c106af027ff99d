#include "game/ui/panels/InterfaceWorkShopChoice.h"

#include "game/ui/widgets/GuiButton.h"

InterfaceWorkShopChoice::InterfaceWorkShopChoice(KUIElement *parentElement, const std::string &theBuildingId)
    : Interface(parentElement, theBuildingId, "workshopchoice") {}

InterfaceWorkShopChoice::~InterfaceWorkShopChoice() = default;

void InterfaceWorkShopChoice::SetShopButton(const std::string &labelId) {
    shopLabel = labelId;
    if (auto *button = dynamic_cast<GuiButton *>(element("main", "BTN_CHOOSE_SHOP")))
        button->SetStringID("TXT_CHOOSE_SHOP", labelId);
}
