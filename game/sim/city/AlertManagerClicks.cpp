// AlertManager: a click on the alert bar. The clicked alert leaves the list,
// an open popup closes, and the alert opens what it refers to: a friend's
// call with the caller's face, a popup, a newspaper page, the expert bonus,
// the challenge status or the new job offers.
#include <sstream>
#include <utility>
#include <vector>

#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Player.h"
#include "game/sim/characters/ScreenListener.h"
#include "game/sim/city/AlertManager.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/SharedConstants.h"
#include "game/framework/TessalyExtensions.h"

namespace {

enum class Action { Popup, Phone, Page };

// What a click on the type opens: the popup template, the call's text or the
// page's text, and the event that asks for the page.
struct ClickAction {
    int32_t type;
    Action action;
    const char *text;
    const char *pageEvent;
};

constexpr ClickAction kActions[] = {
    {100, Action::Popup, "ALERT_SALE", nullptr},
    {200, Action::Phone, "ALERT_PHONE_SALE", nullptr},
    {201, Action::Phone, "ALERT_PHONE_JOB", nullptr},
    {202, Action::Phone, "ALERT_PHONE_SPORTS_WIN", nullptr},
    {203, Action::Phone, "ALERT_PHONE_SPORTS_LOSE", nullptr},
    {204, Action::Phone, "ALERT_PHONE_MAYOR", nullptr},
    {205, Action::Phone, "ALERT_PHONE_KNOBEL", nullptr},
    {206, Action::Phone, "ALERT_PHONE_RENT_CONDO", nullptr},
    {207, Action::Phone, "ALERT_PHONE_RENT_HOUSE", nullptr},
    {208, Action::Phone, "ALERT_PHONE_BUY_CONDO", nullptr},
    {209, Action::Phone, "ALERT_PHONE_BUY_HOUSE", nullptr},
    {210, Action::Phone, "ALERT_PHONE_TRIP_SINGULAR", nullptr},
    {211, Action::Phone, "ALERT_PHONE_TRIP", nullptr},
    {212, Action::Phone, "ALERT_PHONE_BORED", nullptr},
    {213, Action::Phone, "ALERT_PHONE_MARRIED", nullptr},
    {214, Action::Phone, "ALERT_PHONE_KID", nullptr},
    {215, Action::Phone, "ALERT_PHONE_FORGOT_KID", nullptr},
    {216, Action::Phone, "ALERT_PHONE_BAIL", nullptr},
    {217, Action::Phone, "ALERT_PHONE_CHALLENGE_WIN", nullptr},
    {218, Action::Phone, "ALERT_PHONE_CHALLENGE_LOSE", nullptr},
    {300, Action::Page, "ALERT_SICKNESS_OUTBREAK", "EVENT_SHOW_NEWSPAPER"},
    {301, Action::Page, "ALERT_SICKNESS_CURE", "EVENT_SHOW_NEWSPAPER"},
    {302, Action::Popup, "ALERT_GOT_SICK", nullptr},
    {303, Action::Popup, "ALERT_SHOT_EXPIRED", nullptr},
    {400, Action::Page, "ALERT_PRISON_ARREST", "EVENT_SHOW_NEWSPAPER"},
    {401, Action::Page, "ALERT_PRISON_RELEASE", "EVENT_SHOW_NEWSPAPER"},
    {500, Action::Page, "NEWS_SPORTS_LOSS", "EVENT_SHOW_NEWSPAPER"},
    {501, Action::Page, "NEWS_SPORTS_WIN", "EVENT_SHOW_NEWSPAPER"},
    {600, Action::Page, "", "EVENT_SHOW_CHALLENGE_STATUS"},
    {700, Action::Popup, "ALERT_TROPHY", nullptr},
    {800, Action::Popup, "ALERT_HIGHSCORE", nullptr},
    {801, Action::Popup, "ALERT_HIGHSCORE_TOP", nullptr},
    {1001, Action::Page, "EXPERT_REACHED", "EVENT_SHOW_EXPERT_BONUS"},
};

constexpr int32_t kAlertForgottenKids = 215;
constexpr int32_t kAlertRent = 900;
constexpr int32_t kAlertBuildingUnlocked = 950;
constexpr int32_t kAlertNewJobs = 1000;
constexpr int32_t kRentDayDue = 7;

const ClickAction *FindAction(int32_t type) {
    for (const ClickAction &entry : kActions)
        if (entry.type == type) return &entry;
    return nullptr;
}

void RaisePopup(const std::string &popupId, std::vector<std::string> values) {
    EventHandler::TriggerEvents(new EEventPopup("EVENT_POPUP", popupId, "", "", std::move(values), ""));
}

// A friend's call: nothing when the caller is no friend of the player.
void RaiseCall(const AlertRecord &alert, std::string body, std::vector<std::string> values) {
    NPC *caller = g_player ? g_player->FindFriendByName(alert.info0) : nullptr;
    if (!caller) return;
    if (alert.type == kAlertForgottenKids && g_player->GetKidCount() > 1) body = "ALERT_PHONE_FORGOT_KIDS";
    EventHandler::TriggerEvents(new EEventTrophy("EVENT_TROPHY_ADD", "TROPHY_GREGARIOUS", 1));
    EventHandler::TriggerEvents(new EEventPopupCharacter("EVENT_POPUP_CHARACTER", "ALERT_PHONE", "",
                                                         std::move(body), std::move(values), "", caller));
}

// The popup of a freshly unlocked building, named by its record's display
// name. The saved list may name a record that does not exist; then the id
// itself is shown.
void RaiseBuildingUnlocked(const AlertRecord &alert) {
    Datum *record = g_database ? g_database->GetDatum(alert.info0) : nullptr;
    std::vector<std::string> values{record ? record->GetName() : alert.info0};
    EventHandler::TriggerEvents(
        new EEventPopup("EVENT_POPUP", "UNLOCK_" + TessalyExtensions::ToUpper(alert.info0),
                        "BUILDING_FRESHLY_UNLOCKED_TITLE", "", std::move(values), ""));
}

} // namespace

std::string AlertManager::rentText() {
    const std::string home = g_player ? g_player->GetHome() : std::string();
    const char *kind = "APARTMENT";
    if (home == "bldg_condo")
        kind = "CONDO";
    else if (home == "bldg_house")
        kind = "HOUSE";
    if (!g_player) return std::string("ALERT_RENT_OVERDUE_") + kind;

    // The rent is a money change (negative); the sum is taken in 64 bits.
    const int64_t rent = g_player->GetRent();
    const int64_t overdue = g_player->overdueRentAmount;
    int64_t owed = -rent;
    if (overdue > 0) owed = g_player->rentDay == kRentDayDue ? overdue - rent : overdue;

    std::string text = std::string("ALERT_RENT_OVERDUE_") + kind;
    if (static_cast<double>(owed) > static_cast<double>(g_player->GetMoney("onhand")))
        text = std::string("ALERT_RENT_OVERDUE_NOMONEY_") + kind;
    if (g_player->rentPaidThisMonth && overdue <= 0) text = "ALERT_RENT_NOT_DUE";
    return text;
}

void AlertManager::onAlertClicked(EEvent *event) {
    auto *indexEvent = dynamic_cast<EEventInt *>(event);
    const int32_t index = indexEvent ? indexEvent->GetInt() : 0;
    if (index < 0 || static_cast<size_t>(index) >= alerts.size()) return;

    const AlertRecord alert = alerts[index];
    std::vector<std::string> values{alert.info0};
    if (!alert.info1.empty()) values.push_back(alert.info1);
    if (!alert.info2.empty()) values.push_back(alert.info2);
    const std::string rent = alert.type == kAlertRent ? rentText() : std::string();

    removeAlertAt(index);
    EventHandler::TriggerEvents(new EEvent("EVENT_POPUP_CANCEL"));

    if (alert.type == kAlertRent) {
        RaisePopup(rent, std::move(values));
    } else if (alert.type == kAlertBuildingUnlocked) {
        RaiseBuildingUnlocked(alert);
    } else if (alert.type == kAlertNewJobs) {
        EventHandler::TriggerEvents(
            new EEventPopupNewJobs("EVENT_POPUP_NEW_JOBS", "ALERT_NEWJOB", splitText(alert.info0, '|')));
    } else if (const ClickAction *action = FindAction(alert.type)) {
        switch (action->action) {
        case Action::Popup:
            RaisePopup(action->text, std::move(values));
            break;
        case Action::Phone:
            RaiseCall(alert, action->text, std::move(values));
            break;
        case Action::Page:
            EventHandler::TriggerEvents(
                new EEventStringAndVariables(action->pageEvent, action->text, std::move(values)));
            break;
        }
    } else {
        RaisePopup("STANDARD", std::move(values));
    }

    if (alert.type == kAlertSale) ScreenListener::TriggerTutorial("ALERT_BAR");
}

std::vector<std::string> AlertManager::splitText(const std::string &text, char delimiter) {
    std::vector<std::string> pieces;
    std::istringstream stream(text);
    std::string piece;
    while (std::getline(stream, piece, delimiter))
        pieces.push_back(piece);
    return pieces;
}
