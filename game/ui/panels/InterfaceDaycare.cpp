#include "game/ui/panels/InterfaceDaycare.h"

#include <string>

#include "game/sim/characters/Player.h"
#include "game/framework/EEvent.h"
#include "game/framework/EventHandler.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/hud/GuiNotification.h"

InterfaceDaycare::InterfaceDaycare(KUIElement *parentElement)
    : Interface(parentElement, "bldg_daycare", "daycare") {
    init();
}

InterfaceDaycare::~InterfaceDaycare() = default;

void InterfaceDaycare::init() {
    Refresh();
    EventHandler::appendMemberCallback("EVENT_DAYCARE_PICKUP", this, &InterfaceDaycare::OnPickUp);
    EventHandler::appendMemberCallback("EVENT_DAYCARE_PLAY", this, &InterfaceDaycare::OnPlay);
}

void InterfaceDaycare::Refresh() {
    if (!player) return;
    auto *button = dynamic_cast<GuiButton *>(element("main", "BTN_DAYCARE"));
    auto *info = dynamic_cast<GuiText *>(element("main", "TXT_INFO"));
    auto *label = button ? dynamic_cast<GuiText *>(button->GetElement("TXT_LABEL")) : nullptr;
    const int32_t kids = player->GetKidCount();
    const std::string suffix = kids > 1 ? "1" : "0";
    std::string key;
    const char *labelKey = nullptr;
    const char *clickEvent = nullptr;
    const double tiredAt = static_cast<double>(player->GetTrait("energymax")) * static_cast<double>(kTiredShare);
    if (kids == 0) {
        key = "DAYCARE_NOKIDS";
    } else if (static_cast<double>(player->GetTrait("energy")) > tiredAt) {
        key = "DAYCARE_PLAY" + suffix;
        labelKey = "DAYCARE_BTN_PLAY";
        clickEvent = "EVENT_DAYCARE_PLAY";
    } else if (!player->hasPickedUpKids) {
        key = "DAYCARE_PICKUP" + suffix;
        labelKey = "DAYCARE_BTN_PICKUP";
        clickEvent = "EVENT_DAYCARE_PICKUP";
    } else {
        key = "DAYCARE_GONEHOME" + suffix;
    }
    if (info) info->SetStringID(key);
    if (!button) return;
    if (!clickEvent) {
        button->setVisible(false, false);
        return;
    }
    if (label) label->SetStringID(labelKey);
    button->SetClickEvent(new EEvent(clickEvent));
}

void InterfaceDaycare::OnPlay(EEvent *) {
    if (!player) return;
    if (player->IsOutOfEnergy()) {
        GuiNotification::Notify("NOTIFY_TIME_TO_SLEEP", false);
        return;
    }
    player->PlayAtDaycare();
    Refresh();
}

void InterfaceDaycare::OnPickUp(EEvent *) {
    if (!player) return;
    player->hasPickedUpKids = true;
    Refresh();
}
