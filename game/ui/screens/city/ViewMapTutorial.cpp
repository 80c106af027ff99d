// ViewMap's arrangements around a tutorial popup: what the player may
// click, where the arrow points, the player's walk, and live copies of the
// heads-up display laid over the popup at their own places on the screen.
#include "game/ui/screens/city/ViewMapTutorial.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/sim/characters/Player.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/Debug.h"
#include "game/framework/GameData.h"
#include "game/framework/Notification.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiMeter.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/hud/GuiAlertBar.h"
#include "game/ui/hud/GuiBuilding.h"
#include "game/ui/hud/GuiMenuBar.h"
#include "game/ui/hud/GuiSidebar.h"
#include "game/ui/hud/GuiTutorialPopup.h"
#include "game/ui/screens/city/ViewMap.h"

namespace maptutorial {

XMLData *MapHudNode(const char *group, const char *tag, const std::string &name) {
    XMLData *views = g_gameData ? g_gameData->GetChild("views") : nullptr;
    XMLData *map = views ? views->GetChildWithProperty("view", "name", "MAP") : nullptr;
    XMLData *holder = map ? map->GetChild(group) : nullptr;
    XMLData *node = holder ? holder->GetChildWithProperty(tag, "name", name.c_str()) : nullptr;
    if (!node) DebugPrint(kChannelError, "ViewMap()  The MAP template has no %s/%s '%s' to copy", group, tag, name.c_str());
    return node;
}

GuiButton *CopyMapButton(KUIElement *parent, const char *group, const std::string &name, float x, float y) {
    XMLData *node = MapHudNode(group, "button", name);
    if (!node) return nullptr;
    auto *copy = new GuiButton(parent, node);
    copy->setPosition(x, y);
    return copy;
}

} // namespace maptutorial

namespace {

using maptutorial::CopyHungerButton;
using maptutorial::CopyMapButton;
using maptutorial::MapHudNode;

KUIElement *SidebarChild(const char *name) {
    if (!g_sidebar) return nullptr;
    auto found = g_sidebar->elements.find(name);
    return found == g_sidebar->elements.end() ? nullptr : found->second;
}

// A place in the popup's coordinates.
struct Target {
    float x;
    float y;
};

// Where the shown element's place in its parent stands, in the popup's
// coordinates: a copy laid there, with the element's own scale, covers it
// wherever its panel stands. The place goes through the window and back into
// the popup, since window pixels are logical ones times the screen's scale
// (4/3 for the narrow layout on a 4:3 display); it is the element's
// position, not its scaled corner, as the copy's scale is applied again.
Target PlaceOf(KUIElement *source, KUIElement *popup) {
    float x = 0, y = 0, localX = 0, localY = 0;
    // The element's own world first: brought up to date along its whole
    // chain (a parent brought up to date alone leaves its children's
    // worlds stale).
    source->localToWindow(0, 0, &x, &y);
    if (KUIElement *parent = source->getParent()) parent->localToWindow(source->getX(), source->getY(), &x, &y);
    // Brings the popup's world up to date before it is inverted.
    popup->localToWindow(0, 0, nullptr, nullptr);
    popup->windowToLocal(x, y, &localX, &localY);
    return {localX, localY};
}

// A copy of the sidebar's button laid over that button; null without it.
GuiButton *CopySidebarButton(KUIElement *popup, const char *name) {
    KUIElement *source = SidebarChild(name);
    if (!source) return nullptr;
    const Target at = PlaceOf(source, popup);
    GuiButton *copy = CopyMapButton(popup, "sidebar", name, at.x, at.y);
    if (copy) copy->setScaleXY(source->scaleX, source->scaleY);
    return copy;
}

// The map building of each arrow's circle, for the job's building.
struct BuildingCircle {
    const char *building;
    const char *circle;
};
constexpr BuildingCircle kJobCircles[] = {
    {"bldg_mall", "MALL"},       {"bldg_cars", "CAR_DEALERSHIP"}, {"bldg_diner", "DINER"},
    {"bldg_college", "COLLEGE"}, {"bldg_selfhelp", "SELF_HELP"},
};

// The sidebar's meters draw their column in the right part of their
// picture (its last 18 of 58 columns): a ring round a meter stands on the
// column's middle, not on the picture's empty left part.
constexpr float kMeterColumnAlongX = 49.0f / 58.0f;

KUIElement *MiddleTraitFace() {
    KUIElement *button = SidebarChild("BTN_ICP_C");
    KUIElement *face = button && button->hasClassTag("GuiButton") ? static_cast<GuiButton *>(button)->GetElement("face")
                                                                   : nullptr;
    return face ? face : button;
}

// The words the sidebar shows: a ring round one of its elements keeps off
// them.
void CollectSidebarWords(KUIElement *under, std::vector<KUIElement *> &words) {
    for (KUIElement *child = under ? under->children.head : nullptr; child; child = KList<KUIElement>::nextOf(child)) {
        if (!child->visible) continue;
        if (child->hasClassTag("GuiText")) {
            const char *text = static_cast<GuiText *>(child)->getText();
            if (text && *text) words.push_back(child);
        }
        CollectSidebarWords(child, words);
    }
}

// Steps that only point at something. Those at an element of the sidebar
// or the menu bar ring the element itself, wherever the layout puts it;
// the others (no element) stand at their circle's place.
struct StepCircle {
    const char *step;
    const char *circle;
    KUIElement *(*element)();
    // The ring's own scale, 0 for the circle's, and its middle's place on
    // the element as shares of its width and height.
    float scale = 0.0f;
    float alongX = 0.5f;
    float alongY = 0.5f;
    // The ring is made as small as it must be to leave the sidebar's words
    // uncovered: the traits' values under their pictures.
    bool clearOfWords = false;
};
const StepCircle kArrowOnly[] = {
    {"FIRST_FRIEND", "PHONE_BUTTON", [] { return g_menuBar ? g_menuBar->GetFriendsButton() : nullptr; }},
    {"TROPHY_WIN", "PHONE_BUTTON", [] { return g_menuBar ? g_menuBar->GetTrophiesButton() : nullptr; }},
    {"RENT_OVERDUE", "SIDEBAR_HOUSE_ICON", [] { return SidebarChild("BTN_RENT"); }},
    {"COLLEGE_COMPLETE", "ICP", MiddleTraitFace, 0.0f, 0.5f, 0.5f, true},
    // The menu bar's progress button, which opens the challenge's page.
    {"NEXT_TASK", "NEXT_TASK", [] { return g_menuBar ? g_menuBar->GetProgressButton() : nullptr; }},
};

// Steps that ring one of the sidebar's meters.
struct MeterStep {
    const char *step;
    const char *circle;
    const char *meter;
};
constexpr MeterStep kMeterSteps[] = {
    {"TIME_UP_1", "ENERGY_METER", "METER_TIME"},
    {"TIME_UNITS", "TIME_UNITS", "METER_TIME"},
    {"WAKE_UP", "HAPPY_METER", "METER_HAPPY"},
};

// Where a ring round a meter stands: its middle, as shares of the meter's
// size, and how far it may reach from there, in the map's units.
struct MeterRing {
    float alongX = kMeterColumnAlongX;
    float alongY = 0.5f;
    float reach = 0.0f;
};

// A box of the map's units.
struct MapBox {
    float x0, y0, x1, y1;
};

MapBox BoxOnMap(ViewMap &map, KUIElement *element) {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    element->localToWindow(0.0f, 0.0f, &x0, &y0);
    element->localToWindow(element->getWidth(), element->getHeight(), &x1, &y1);
    // Brings the map's world up to date before it is inverted.
    map.localToWindow(0, 0, nullptr, nullptr);
    map.windowToLocal(x0, y0, &x0, &y0);
    map.windowToLocal(x1, y1, &x1, &y1);
    return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

// The point on the meter's column (its last 18 of 58 columns, or a few
// pixels beside it) farthest from the sidebar's words: the marks' words
// stand left of the column at its foot and near its top, and a ring on the
// column's middle would have to shrink to a dot between them.
MeterRing ClearestOnColumn(ViewMap &map, KUIElement *meter, const std::vector<KUIElement *> &words) {
    constexpr float kColumnFrom = 40.0f / 58.0f;
    // How far the ring's middle may stand off the column: it still goes
    // round the column.
    constexpr float kOffColumn = 6.0f;
    MeterRing best;
    if (!meter) return best;
    const MapBox box = BoxOnMap(map, meter);
    const float width = box.x1 - box.x0, height = box.y1 - box.y0;
    if (width <= 0.0f || height <= 0.0f) return best;
    std::vector<MapBox> boxes;
    for (KUIElement *word : words)
        if (word) boxes.push_back(BoxOnMap(map, word));
    best.reach = -1.0f;
    for (float y = box.y0; y <= box.y1; y += 1.0f)
        for (float x = box.x0 + width * kColumnFrom - kOffColumn; x <= box.x1 + kOffColumn; x += 1.0f) {
            float reach = 1e9f;
            for (const MapBox &word : boxes) {
                const float dx = std::max({word.x0 - x, 0.0f, x - word.x1});
                const float dy = std::max({word.y0 - y, 0.0f, y - word.y1});
                reach = std::min(reach, std::sqrt(dx * dx + dy * dy));
            }
            if (reach > best.reach) best = {(x - box.x0) / width, (y - box.y0) / height, reach};
        }
    return best;
}

// The ring round a meter's column where it has most room, as large as the
// room round every meter's column allows: the rings round the happiness
// and the energy meter are one size.
void RingMeter(ViewMap &map, const MeterStep &row) {
    std::vector<KUIElement *> words;
    CollectSidebarWords(g_sidebar, words);
    KUIElement *meter = SidebarChild(row.meter);
    const MeterRing place = ClearestOnColumn(map, meter, words);
    map.RingTutorialArrow(row.circle, meter, nullptr, place.alongX, place.alongY);
    if (!meter) return;
    float reach = place.reach;
    for (const MeterStep &other : kMeterSteps)
        if (KUIElement *otherMeter = SidebarChild(other.meter))
            reach = std::min(reach, ClearestOnColumn(map, otherMeter, words).reach);
    map.LimitTutorialArrowReach(reach);
    // Whole on the screen.
    map.KeepTutorialArrowClearOf(words);
}

// The ring round the head of the alert bar, where the sale's icon, the
// newest alert, comes to rest: the tip is up before the icon slides in.
void PointAtSale(ViewMap &map) {
    map.RingTutorialArrow("ALERT_ICON", g_alertBar ? g_alertBar->GetBase() : nullptr, nullptr);
    // At the screen's left edge: no larger than the screen leaves room for.
    if (g_alertBar) map.KeepTutorialArrowClearOf({});
}

// Only the element (and the sidebar's controls) can be clicked.
void Focus(KUIElement *element) {
    GuiButton::SetAllActive(false);
    if (g_sidebar) g_sidebar->EnableControls();
    if (element && element->hasClassTag("GuiButton")) static_cast<GuiButton *>(element)->SetActive(true);
}

// The map building of the player's job: the job's building record names
// the waypoint, and the map building is named after it in lower case.
std::string JobMapBuilding(Player *player) {
    if (!player || !g_database) return {};
    const auto *building = dynamic_cast<DatumBuilding *>(g_database->GetDatum(player->GetJobBuildingID()));
    return building ? TessalyExtensions::ToLower(building->GetWaypointName()) : std::string();
}

// The circle's ring round the map building's picture, wherever the
// layout puts it; the circle's own place without the building.
void PointAtBuilding(ViewMap &map, const std::string &buildingId, const char *circle) {
    GuiBuilding *building = map.GetBuilding(buildingId);
    map.RingTutorialArrow(circle, building ? building->GetElement("BUILDING") : nullptr, nullptr);
}

void FocusAndPoint(ViewMap &map, const std::string &id) {
    if (id == "WELCOME_1") {
        Focus(map.GetBuilding("bldg_selfhelp"));
        PointAtBuilding(map, "bldg_selfhelp", "SELF_HELP");
    } else if (id == "GET_JOB_1") {
        Focus(map.GetBuilding("bldg_cityhall"));
        PointAtBuilding(map, "bldg_cityhall", "CITY_HALL");
    } else if (id == "GET_JOB_3") {
        const std::string building = JobMapBuilding(map.player);
        Focus(building.empty() ? nullptr : map.GetBuilding(building));
        for (const BuildingCircle &row : kJobCircles)
            if (building == row.building) PointAtBuilding(map, building, row.circle);
    } else if (id == "EAT_ICON") {
        map.RingTutorialArrow("FOOD_ICON", SidebarChild("BTN_HUNGER"), nullptr);
        if (map.player) map.player->ArriveAtDestination();
    } else if (id == "EAT_BELL") {
        PointAtBuilding(map, "bldg_diner", "DINER");
        Focus(map.GetBuilding("bldg_diner"));
    } else if (id == "SALE") {
        // The tip points at the alert and leaves the map open: a player
        // who goes elsewhere first is not held by it.
        GuiAlertBar::ActivateAlerts();
        PointAtSale(map);
    } else if (id == "RENT_DUE_1") {
        Focus(SidebarChild("BTN_RENT"));
        map.RingTutorialArrow("SIDEBAR_HOUSE_ICON", SidebarChild("BTN_RENT"), nullptr);
    } else if (id == "CHALLENGE_COMPLETE_4") {
        map.unlockAfterTutorial = true;
    } else if (id == "TIME_UP_2") {
        PointAtBuilding(map, "bldg_apartment", "HOME_ICON");
    } else {
        for (const MeterStep &row : kMeterSteps)
            if (id == row.step) RingMeter(map, row);
        for (const StepCircle &row : kArrowOnly) {
            if (id != row.step) continue;
            KUIElement *element = row.element ? row.element() : nullptr;
            map.RingTutorialArrow(row.circle, element, nullptr, row.alongX, row.alongY);
            if (row.scale > 0.0f && element) map.ResizeTutorialArrow(row.scale);
            // Whole on the screen (the menu bar's rings at its top edge)
            // and, where asked, off the sidebar's words.
            std::vector<KUIElement *> words;
            if (row.clearOfWords) CollectSidebarWords(g_sidebar, words);
            if (element) map.KeepTutorialArrowClearOf(words);
        }
    }
}

// [SECTION] Copies

// The copy of the sidebar's face over the happiness meter: the one shown.
void CopyFace(KUIElement *popup) {
    KUIElement *sick = SidebarChild("sickFace");
    CopySidebarButton(popup, sick && sick->visible ? "sickFace" : "happyFace");
}

GuiSprite *Picture(KUIElement *parent, const char *fileName) {
    auto *sprite = new GuiSprite(parent, 0, false);
    sprite->AddFrame(fileName, 1, false, 0);
    return sprite;
}

// A copy of the sidebar's meter laid over that meter, showing its value
// and wearing the same marks; null without either.
GuiMeter *CopyMeter(KUIElement *popup, const char *name) {
    KUIElement *source = SidebarChild(name);
    XMLData *node = source && source->hasClassTag("GuiMeter") ? MapHudNode("sidebar", "meter", name) : nullptr;
    if (!node) return nullptr;
    auto *meter = new GuiMeter(popup, node);
    const Target at = PlaceOf(source, popup);
    meter->setPosition(at.x, at.y);
    meter->setScaleXY(source->scaleX, source->scaleY);
    meter->SetValue(static_cast<GuiMeter *>(source)->GetValue(false), true, true);
    return meter;
}

void CopyTimeMeter(KUIElement *popup, Player *player) {
    if (GuiMeter *meter = CopyMeter(popup, "METER_TIME")) {
        GuiSidebar::DressTimeMeter(popup, meter);
        if (player) GuiSidebar::PlaceMaxEnergyLine(meter, *player);
    }
    CopySidebarButton(popup, "interface_Meters_icon_Time");
}

void CopyHappyMeter(KUIElement *popup) {
    if (GuiMeter *meter = CopyMeter(popup, "METER_HAPPY")) GuiSidebar::DressHappyMeter(popup, meter);
    CopyFace(popup);
}

// A menu-bar button copied onto its own place (the bar's corner when the
// button is missing).
void CopyMenuButton(KUIElement *popup, const char *name, KUIElement *source) {
    if (!g_menuBar) return;
    const Target at = PlaceOf(source ? source : g_menuBar, popup);
    CopyMapButton(popup, "menubar", name, at.x, at.y);
}

void CopyTraitButtons(KUIElement *popup, Player *player) {
    constexpr const char *kButtons[][2] = {
        {"BTN_ICP_I", "intelligence"}, {"BTN_ICP_C", "charisma"}, {"BTN_ICP_P", "practicality"}};
    for (const auto &[name, trait] : kButtons) {
        GuiButton *copy = CopySidebarButton(popup, name);
        if (!copy) continue;
        KUIElement *label = copy->GetElement("label");
        if (label && label->hasClassTag("GuiText") && player) {
            const auto whole = static_cast<int32_t>(player->GetTrait(trait));
            static_cast<GuiText *>(label)->SetStringValues(std::to_string(whole), "", "");
        }
    }
}

void CopyHud(ViewMap &map, const std::string &id) {
    KUIElement *popup = map.tutorialPopup;
    if (id == "EAT_ICON") {
        CopyHungerButton(popup);
    } else if (id == "TIME_UP_1") {
        CopyTimeMeter(popup, map.player);
    } else if (id == "TIME_UP_2") {
        // The home sign over the apartment building.
        GuiBuilding *apartment = map.GetBuilding("bldg_apartment");
        KUIElement *icon = apartment ? apartment->GetElement("ICON") : nullptr;
        if (icon) {
            const Target at = PlaceOf(icon, popup);
            Picture(popup, "images/map/icon_home.png")->setPosition(at.x, at.y);
        }
    } else if (id == "WAKE_UP") {
        CopyHappyMeter(popup);
    } else if (id == "RENT_OVERDUE") {
        // The sidebar's rent button, above the dimmer where the arrow points.
        CopySidebarButton(popup, "BTN_RENT");
    } else if (id == "FIRST_FRIEND") {
        if (g_menuBar) CopyMenuButton(popup, "BTN_FRIENDS", g_menuBar->GetFriendsButton());
    } else if (id == "TROPHY_WIN") {
        if (g_menuBar) CopyMenuButton(popup, "BTN_TROPHIES", g_menuBar->GetTrophiesButton());
    } else if (id == "COLLEGE_COMPLETE") {
        if (g_sidebar) CopyTraitButtons(popup, map.player);
    }
}

// The map building under the element that a tip leaves open while the
// others are held, or null.
GuiBuilding *OpenBuilding(KUIElement *under) {
    for (KUIElement *child = under ? under->children.head : nullptr; child; child = KList<KUIElement>::nextOf(child)) {
        if (child->hasClassTag("GuiBuilding")) {
            if (static_cast<GuiBuilding *>(child)->IsActive()) return static_cast<GuiBuilding *>(child);
        } else if (GuiBuilding *found = OpenBuilding(child)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

namespace maptutorial {

GuiButton *CopyHungerButton(KUIElement *popup) {
    GuiButton *hunger = CopySidebarButton(popup, "BTN_HUNGER");
    KUIElement *alert = hunger ? hunger->GetElement("alert") : nullptr;
    if (alert && alert->hasClassTag("GuiSprite")) {
        static_cast<GuiSprite *>(alert)->SetLoop(true);
        static_cast<GuiSprite *>(alert)->Play();
    }
    return hunger;
}

} // namespace maptutorial

void ViewMap::OnHeldBuildingClicked(EEvent *) {
    // Only a tip holds the buildings for a reason the player can act on.
    if (GetTopView() != this || !IsTutorialPopupShown()) return;
    NotificationEntry notice("NOTIFY_TUTORIAL_ANSWER_TIP", {}, "", false);
    if (GuiBuilding *open = OpenBuilding(container)) {
        const Datum *record = g_database ? g_database->GetDatum(open->GetBuildingID()) : nullptr;
        if (record) notice = NotificationEntry("NOTIFY_TUTORIAL_GO_TO_BUILDING", {record->GetName()}, "", false);
    }
    notice.aboutTip = true;
    Notification::PostNotification(std::move(notice));
}

void ViewMap::ShowTutorialPopup(const std::string &id, const std::string &text, int32_t popupX, int32_t popupY,
                                int32_t popupWidth, int32_t popupHeight, int32_t guidePicture) {
    FocusAndPoint(*this, id);

    if (player && player->IsOutOfEnergy()) {
        player->ArriveAtDestination();
        goHomeAfterTutorial = true;
    }
    if (id == "WELCOME_5") {
        GuiButton::SetAllActive(false);
        if (g_sidebar) g_sidebar->EnableControls();
        // The answer's handlers remove both subscriptions; a step shown
        // again before the answer keeps the ones it has.
        if (!tutorialYesListener) tutorialYesListener = AddListener("EVENT_TUTORIAL_YES", &ViewMap::OnTutorialYes);
        if (!tutorialNoListener) tutorialNoListener = AddListener("EVENT_TUTORIAL_NO", &ViewMap::OnTutorialNo);
    }

    // The city opens after the second challenge; a player who took the
    // next one at the self-help centre already is not sent back for it.
    std::string shown = text;
    if (id == "CHALLENGE_COMPLETE_4" && g_orvantaManager && g_orvantaManager->activeChallenge)
        shown = "TUT_CHALLENGE_COMPLETE_4_TAKEN";
    View::ShowTutorialPopup(id, shown, popupX, popupY, popupWidth, popupHeight, guidePicture);
    if (tutorialPopup) CopyHud(*this, id);
}
