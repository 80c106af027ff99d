#include "game/ui/panels/InterfaceHospital.h"

#include <algorithm>

#include "game/sim/characters/Player.h"
#include "game/sim/city/HospitalManager.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EventHandler.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/hud/GuiNotification.h"

InterfaceHospital::InterfaceHospital(KUIElement *parentElement)
    : Interface(parentElement, "bldg_hospital", "hospital") {
    init();
}

InterfaceHospital::~InterfaceHospital() = default;

int32_t InterfaceHospital::FluShotPrice() {
    int64_t cost = 0;
    if (g_hospitalManager) {
        cost = g_hospitalManager->getFluShotCost();
    } else if (Datum *record = g_database ? g_database->GetDatum("HOSPITAL_FLUSHOT") : nullptr) {
        cost = record->money;
    }
    return int32_t(std::clamp<int64_t>(-cost, INT32_MIN, INT32_MAX));
}

void InterfaceHospital::init() {
    auto *shotButton = dynamic_cast<GuiButton *>(element("main", "BTN_FLUSHOT"));
    if (auto *cost = shotButton ? dynamic_cast<GuiText *>(shotButton->GetElement("TXT_COST")) : nullptr)
        cost->SetStringValues(FluShotPrice(), 0, 0);
    if (KUIElement *shortage = element("main", "TXT_FLUSHOT_SHORTAGE"))
        shortage->setVisible(g_hospitalManager && g_hospitalManager->isOutbreak, false);
    EventHandler::appendMemberCallback("EVENT_HOSPITAL_FLU_SHOT", this, &InterfaceHospital::OnFluShot);
}

void InterfaceHospital::OnFluShot(EEvent *) {
    if (!player) return;
    if (player->IsOutOfEnergy()) {
        GuiNotification::Notify("NOTIFY_TIME_TO_SLEEP", false);
        return;
    }
    player->GetFluShot();
}
