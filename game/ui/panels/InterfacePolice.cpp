#include "game/ui/panels/InterfacePolice.h"

#include <cmath>
#include <string>

#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/PrisonManager.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/EventRecords.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/hud/GuiNotification.h"

namespace {

// The freed person's phone call.
constexpr int32_t kAlertBailedOutCall = 216;
constexpr int32_t kBailRelationship = 100;

} // namespace

InterfacePolice::InterfacePolice(KUIElement *parentElement) : Interface(parentElement, "bldg_police", "police") {
    Refresh();
    EventHandler::appendMemberCallback("EVENT_PRISON_POST_BAIL", this, &InterfacePolice::OnPostBail);
}

InterfacePolice::~InterfacePolice() = default;

NPC *InterfacePolice::Prisoner() {
    return g_prisonManager ? g_prisonManager->prisoner : nullptr;
}

int32_t InterfacePolice::GetBail() const {
    Datum *record = database ? database->GetDatum("POLICE_BAILOUT") : nullptr;
    return record ? -record->money : 0;
}

void InterfacePolice::Refresh() {
    auto *nameText = dynamic_cast<GuiText *>(element("bail", "TXT_BAILNAME"));
    auto *bailText = dynamic_cast<GuiText *>(element("bail", "TXT_BAILINFO"));
    KUIElement *bailRoot = container("bail");
    KUIElement *defaultRoot = container("default");
    NPC *prisoner = Prisoner();
    if (bailRoot) bailRoot->setVisible(prisoner != nullptr, false);
    if (defaultRoot) defaultRoot->setVisible(prisoner == nullptr, false);
    if (!prisoner) return;
    if (nameText) nameText->SetStringValues(prisoner->GetName(), "", "");
    if (bailText) bailText->SetStringValues(GetBail(), 0, 0);
    EventHandler::TriggerEvents(new EEvent("EVENT_AT_OCCUPIED_JAIL"));
}

void InterfacePolice::OnPostBail(EEvent *) {
    if (!player) return;
    if (player->IsOutOfEnergy()) {
        GuiNotification::Notify("NOTIFY_TIME_TO_SLEEP", false);
        return;
    }
    NPC *prisoner = Prisoner();
    if (!prisoner) {
        GuiNotification::Notify("NOTIFY_POLICE_NOPRISONER", false);
        return;
    }
    const int32_t bail = GetBail();
    if (float(bail) > player->GetMoney("onhand")) {
        const bool bankWouldPay = std::trunc(double(player->GetMoney("total"))) >= double(bail);
        EventHandler::TriggerEvents(
            new EEventPopup("EVENT_POPUP", "STANDARD", "COST_TOO_HIGH_TITLE",
                            bankWouldPay ? "COST_TOO_HIGH_BUT_IN_BANK_BODY" : "COST_TOO_HIGH_BODY", ""));
        return;
    }
    EventHandler::TriggerEvents(new EEvent("EVENT_BAILED_OUT"));
    if (player->married && player->partner == prisoner)
        EventHandler::TriggerEvents(new EEventTrophy("EVENT_TROPHY_ADD", "TROPHY_JAIL_BIRD", 1));
    prisoner->AdjustRelationship(kBailRelationship);
    EventHandler::TriggerEvents(
        new EEventAlert("EVENT_PHONE_ADDED", AlertRecord(kAlertBailedOutCall, prisoner->GetName(), "", "")));
    GuiNotification::Notify("NOTIFY_POLICE_BAILOUT", true);
    player->PayBail();
    if (g_prisonManager) g_prisonManager->freePrisoner();
    Refresh();
}
