// AlertManager: the alerts of the map's alert bar and the friends' phone
// calls.
//
// Anyone announces an alert by raising "EVENT_ALERT_ADDED" with an
// EEventAlert; the manager, subscribed before any screen, puts it at the
// front of `alerts` (at most ten stay). Phone calls ("EVENT_PHONE_ADDED")
// wait in `pendingAlerts` until the end of the day, when the caller is known
// and they are posted. Every day the alerts age and the expired ones go, and
// sometimes a bored friend phones. A click ("EVENT_ALERT_CLICKED") removes
// the alert and opens what it refers to (AlertManagerClicks.cpp).
//
// Saved as the "manager" element of type "alert" with one "alert" child per
// listed entry, newest first; the pending calls are not saved.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/sim/city/ICityManager.h"
#include "game/framework/EventRecords.h"

class EEvent;
class XMLData;

class AlertManager : public ICityManager {
public:
    // Subscribes the added, clicked and phone listeners in that order, then
    // loads the element (null for a new game).
    explicit AlertManager(XMLData *element = nullptr);
    ~AlertManager() override;

    // Replaces both lists with the element's children, in the file's order
    // and without the cap; null leaves the lists as they are.
    void load(XMLData *element);
    void save(XMLData *parent) override;
    // One saved alert; the type is kept as the four bytes of its code.
    template <class Io, class Alert> static void AlertFields(Io &io, Alert &alert) {
        io.Value("type", AsEnumBytes(alert.type));
        io.Value("expiration", alert.expiration);
        io.Value("clearExisting", alert.clearExisting);
        io.Value("info0", alert.info0);
        io.Value("info1", alert.info1);
        io.Value("info2", alert.info2);
    }
    // Expires the listed alerts, then posts the pending calls and perhaps a
    // bored friend's call.
    void advanceDay() override;

    // The image path (without extension) of the alert type's icon; the
    // newspaper for any type without an icon of its own.
    static std::string getAlertIcon(int32_t type);

    // Raises "EVENT_ALERT_REMOVED" with the index while the entry is still
    // listed, then erases it. An index outside the list does nothing.
    void removeAlertAt(int32_t index);
    // Every entry of the type, the highest index first.
    void removeAlertsOfType(int32_t type);
    // The first entry equal to the record in all six fields.
    void removeAlert(AlertRecord record);

    void onAlertAdded(EEvent *event);
    void onPhoneAdded(EEvent *event);
    // The event is an EEventInt with the clicked index; null means index 0.
    void onAlertClicked(EEvent *event);

    // The pieces between the delimiters; a trailing delimiter adds no empty
    // piece and the empty text gives none.
    static std::vector<std::string> splitText(const std::string &text, char delimiter);

    // Index 0 is the newest.
    std::vector<AlertRecord> alerts;
    // Phone calls in arrival order, at most one per type.
    std::vector<AlertRecord> pendingAlerts;

private:
    void expireAlerts();
    void postPendingAlerts();
    void removePendingOfType(int32_t type);
    static void saveAlert(XMLData *parent, const AlertRecord &alert);
    static AlertRecord loadAlert(XMLData *element);
    // The popup template of a rent alert for the player's home and money.
    static std::string rentText();
};

// The city's alert manager; null while no city exists.
extern AlertManager *g_alertManager;
