#include "game/sim/city/AlertManager.h"

#include <cstddef>
#include <cstring>
#include <utility>

#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Player.h"
#include "game/sim/characters/ScreenListener.h"
#include "game/sim/city/PrisonManager.h"
#include "game/sim/city/Tutorial.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/SharedConstants.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"

AlertManager *g_alertManager = nullptr;

namespace {

constexpr size_t kMaxAlerts = 10;
constexpr size_t kMaxPending = 10;
constexpr float kBoredCallChance = 0.2f;

constexpr int32_t kAlertFirstPhone = 200;
constexpr int32_t kAlertBoredFriend = 212;
constexpr int32_t kAlertBail = 216;
constexpr int32_t kAlertLastPhone = 218;

bool InRange(int32_t type, int32_t first, int32_t last) {
    return type >= first && type <= last;
}

// The record an alert event carries; false for an event of another class.
bool AlertOf(EEvent *event, AlertRecord &record) {
    auto *alertEvent = dynamic_cast<EEventAlert *>(event);
    if (!alertEvent) return false;
    record = alertEvent->GetAlert();
    return true;
}

} // namespace

AlertManager::AlertManager(XMLData *element) {
    EventHandler::appendMemberCallback("EVENT_ALERT_ADDED", this, &AlertManager::onAlertAdded);
    EventHandler::appendMemberCallback("EVENT_ALERT_CLICKED", this, &AlertManager::onAlertClicked);
    EventHandler::appendMemberCallback("EVENT_PHONE_ADDED", this, &AlertManager::onPhoneAdded);
    load(element);
}

AlertManager::~AlertManager() {
    EventHandler::RemoveEventsRelatedTo(this);
}

// [SECTION] Saving

void AlertManager::load(XMLData *element) {
    if (!element) return;
    alerts.clear();
    pendingAlerts.clear();
    for (XMLData *child = element->FirstChild(); child; child = element->NextChild())
        alerts.push_back(loadAlert(child));
}

void AlertManager::save(XMLData *parent) {
    XMLData *element = AddManagerElement(parent, "alert");
    if (!element) return;
    for (const AlertRecord &alert : alerts)
        saveAlert(element, alert);
}

void AlertManager::saveAlert(XMLData *parent, const AlertRecord &alert) {
    SavedFieldWriter writer(parent->AddChild("alert"));
    AlertFields(writer, alert);
}

AlertRecord AlertManager::loadAlert(XMLData *element) {
    AlertRecord alert = AlertRecord::WithoutExpiry(0);
    SavedFieldReader reader(element);
    AlertFields(reader, alert);
    return alert;
}

// [SECTION] The list

std::string AlertManager::getAlertIcon(int32_t type) {
    if (type == kAlertSale) return "images/alerts/alertSale";
    if (type == 204) return "images/alerts/alertMayor";
    if (type == 205) return "images/alerts/alertScience";
    if (InRange(type, kAlertFirstPhone, kAlertLastPhone)) return "images/alerts/alertPhone";
    if (InRange(type, 300, 303)) return "images/alerts/alertDisease";
    if (InRange(type, 500, 501)) return "images/alerts/alertSports";
    if (type == 600) return "images/alerts/alertChallenge";
    if (type == 700) return "images/alerts/alertTrophy";
    if (InRange(type, 800, 801)) return "images/alerts/alertScores";
    if (type == 900) return "images/alerts/alertRent";
    if (type == 950) return "images/alerts/alertBuilding";
    if (type == 1000) return "images/alerts/alertJob";
    if (type == 1001) return "images/alerts/alertExpert";
    return "images/alerts/alertNewspaper";
}

void AlertManager::removeAlertAt(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= alerts.size()) return;
    EventHandler::TriggerEvents(new EEventInt("EVENT_ALERT_REMOVED", index));
    // A listener may have changed the list meanwhile.
    if (static_cast<size_t>(index) < alerts.size()) alerts.erase(alerts.begin() + index);
}

void AlertManager::removeAlertsOfType(int32_t type) {
    for (int32_t i = static_cast<int32_t>(alerts.size()) - 1; i >= 0; --i)
        if (static_cast<size_t>(i) < alerts.size() && alerts[i].type == type) removeAlertAt(i);
}

void AlertManager::removeAlert(AlertRecord record) {
    for (size_t i = 0; i < alerts.size(); ++i) {
        if (alerts[i] == record) {
            removeAlertAt(static_cast<int32_t>(i));
            return;
        }
    }
}

void AlertManager::onAlertAdded(EEvent *event) {
    AlertRecord alert(0);
    if (!AlertOf(event, alert)) return;
    // Until the player has seen the alert bar's tip, only sales reach it;
    // the others are not kept for later.
    if (Tutorial::isAlertBarTipPending() && alert.type != kAlertSale) return;
    if (alert.clearExisting) removeAlertsOfType(alert.type);
    while (alerts.size() >= kMaxAlerts)
        removeAlertAt(static_cast<int32_t>(kMaxAlerts) - 1);
    const int32_t type = alert.type;
    alerts.insert(alerts.begin(), std::move(alert));
    if (InRange(type, kAlertFirstPhone, kAlertLastPhone)) ScreenListener::TriggerTutorial("FIRST_CALL");
    if (type == kAlertSale) ScreenListener::TriggerTutorial("SALE");
}

// [SECTION] Phone calls and the day

void AlertManager::removePendingOfType(int32_t type) {
    for (size_t i = pendingAlerts.size(); i-- > 0;)
        if (pendingAlerts[i].type == type)
            pendingAlerts.erase(pendingAlerts.begin() + static_cast<std::ptrdiff_t>(i));
}

void AlertManager::onPhoneAdded(EEvent *event) {
    if (pendingAlerts.size() >= kMaxPending) return;
    AlertRecord alert(0);
    if (!AlertOf(event, alert)) return;
    // The bail and challenge calls name their caller themselves.
    if (!InRange(alert.type, kAlertBail, kAlertLastPhone)) {
        NPC *caller = g_player ? g_player->PickCallerForAlert(alert.type) : nullptr;
        if (!caller) return;
        alert.info0 = caller->GetName();
    }
    removePendingOfType(alert.type);
    pendingAlerts.push_back(std::move(alert));
}

void AlertManager::advanceDay() {
    expireAlerts();
    postPendingAlerts();
}

void AlertManager::expireAlerts() {
    for (int32_t i = static_cast<int32_t>(alerts.size()) - 1; i >= 0; --i) {
        if (static_cast<size_t>(i) >= alerts.size()) continue;
        AlertRecord &alert = alerts[i];
        if (alert.expiration < 0) continue;
        --alert.expiration;
        if (alert.expiration <= 0) removeAlertAt(i);
    }
}

void AlertManager::postPendingAlerts() {
    // In arrival order: the latest call ends at the front of the list.
    while (!pendingAlerts.empty()) {
        EventHandler::TriggerEvents(new EEventAlert("EVENT_ALERT_ADDED", pendingAlerts.front()));
        if (!pendingAlerts.empty()) pendingAlerts.erase(pendingAlerts.begin());
    }

    if (TessalyExtensions::RandomFloat(0.0f, 1.0f) >= kBoredCallChance) return;
    AlertRecord call(kAlertBoredFriend);
    NPC *caller = g_player ? g_player->PickCallerForAlert(kAlertBoredFriend) : nullptr;
    // A friend in jail does not phone.
    if (!caller || (g_prisonManager && caller == g_prisonManager->prisoner)) return;
    call.info0 = caller->GetName();
    EventHandler::TriggerEvents(new EEventAlert("EVENT_ALERT_ADDED", call));
}
