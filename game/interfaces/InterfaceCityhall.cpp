#include "game/interfaces/InterfaceCityhall.h"

#include <algorithm>

#include "game/characters/Player.h"
#include "game/city/Router.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvent.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/EventRecords.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiGridArea.h"
#include "game/gui/GuiScrollbox.h"
#include "game/gui/GuiSprite.h"
#include "game/gui/GuiTip.h"
#include "game/interfaces/GuiItemButton.h"

namespace {

constexpr const char *kNoJob = "JOB_NONE";
constexpr const char *kOpenTemplate = "TEMPLATE_BTN_JOB";
constexpr const char *kLockedTemplate = "TEMPLATE_BTN_LOCKED";
constexpr int32_t kEaseIn = 1;

void ShowChild(GuiButton *button, const char *childName, bool on) {
    if (!button) return;
    if (KUIElement *child = button->GetElement(childName)) child->setVisible(on, false);
}

} // namespace

InterfaceCityhall::InterfaceCityhall(KUIElement *parentElement)
    : Interface(parentElement, "bldg_cityhall", "cityhall") {
    init();
}

InterfaceCityhall::~InterfaceCityhall() {
    EventHandler::RemoveEventsRelatedTo(this);
    jobList.clear();
    scrollBox = nullptr;
    selectedJob = nullptr;
    jobButtons.clear();
    knownLocked.clear();
    rows.clear();
    newlyUnlocked.clear();
    lockedNow.clear();
}

void InterfaceCityhall::init() {
    sortKey = kSortNone;
    fanfare = nullptr;
    selectedSortButton = nullptr;
    selectedJobButton = nullptr;
    detailsShown = false;
    firstFramePassed = false;

    if (KUIElement *info = container("info")) info->setVisible(false, false);
    jobList.clear();
    if (database) {
        auto found = database->recordsByType.find(DATUM_TYPE_JOB);
        if (found != database->recordsByType.end()) jobList = found->second;
    }
    jobGrid = dynamic_cast<GuiGridArea *>(element("main", "boxcity_gridarea"));
    selectedJob = nullptr;
    scrollBox = dynamic_cast<GuiScrollbox *>(element("main", "BOXCITY"));
    if (scrollBox) {
        scrollBox->content = jobGrid;
        if (jobGrid) scrollBox->ScrollToTop();
    }
    detailsBox = nullptr;
    finalUnlockStarted = false;
    unlockSprite = dynamic_cast<GuiSprite *>(element("main", "SPR_UNLOCK_ANIM"));
    if (unlockSprite) unlockSprite->setVisible(false, false);
    detailsBackground = element("info", "infobox_bg");
    EventHandler::appendMemberCallback("EVENT_INFOBOX_ANIM_DONE", this,
                                       &InterfaceCityhall::OnInfoBoxAnimDone);

    BuildJobButtons();
    MarkCurrentJob("", player ? player->GetJobID() : std::string());
    for (const char *sortButton : {"BTN_SORTA", "BTN_SORTB", "BTN_SORTC"})
        ShowChild(dynamic_cast<GuiButton *>(element(sortButton)), "selected", false);
    EventHandler::appendMemberCallback("EVENT_SORTA", this, &InterfaceCityhall::OnSort);
    EventHandler::appendMemberCallback("EVENT_SORTB", this, &InterfaceCityhall::OnSort);
    EventHandler::appendMemberCallback("EVENT_SORTC", this, &InterfaceCityhall::OnSort);
    // Raised to every listener of the name, so the board starts in order A.
    EventHandler::TriggerEvents(new EEvent("EVENT_SORTA"));
}

void InterfaceCityhall::BuildJobButtons() {
    if (player) {
        auto recorded = player->lockedItems.find(DATUM_TYPE_JOB);
        if (recorded != player->lockedItems.end())
            for (const std::string &id : recorded->second)
                knownLocked[id] = true;
    }
    if (!jobGrid) return;
    jobGrid->Clear(false);

    auto *tip = dynamic_cast<GuiTip *>(element("main", "TIP_ITEM"));
    auto openFound = templates.find(kOpenTemplate);
    auto lockedFound = templates.find(kLockedTemplate);
    XMLData *openTemplate = openFound != templates.end() ? openFound->second : nullptr;
    XMLData *lockedTemplate = lockedFound != templates.end() ? lockedFound->second : nullptr;

    for (Datum *record : jobList) {
        auto *job = dynamic_cast<DatumJob *>(record);
        if (!job) continue;
        const std::string id = job->id;
        if (id == kNoJob) continue;

        GuiItemButton *button = nullptr;
        if (player && player->QualifiesFor(id)) {
            button = new GuiItemButton(jobGrid, openTemplate);
            ShowChild(button, "icon_unlocked", false);
            ShowChild(button, "icon_current", false);
            ShowChild(button, "icon_expert", player->GetJobProgress(id) >= 1.0f);
            if (knownLocked.count(id)) newlyUnlocked.push_back(id);
        } else {
            button = new GuiItemButton(jobGrid, lockedTemplate);
            ShowChild(button, "icon_current", false);
            lockedNow.push_back(id);
        }
        // The id is data: it is joined to the name, never used as a format.
        button->setName(("btn_cityhall_" + id).c_str());
        button->SetStringID("TXT_NAME", "JOB_NAME", job->name, "", "");
        button->SetStringID("TXT_WAGE", "JOB_WAGE", job->money, 0, 0);
        ShowChild(button, "selected", false);
        button->SetClickEvent(new EEventElementString("EVENT_JOB_SELECTED", button, id));
        jobButtons[id] = button;

        JobEntry entry;
        entry.job = job;
        entry.buildingId = job->GetBuildingID();
        Datum *building = database ? database->GetDatum(entry.buildingId) : nullptr;
        entry.buildingName = building ? building->GetName() : entry.buildingId;
        entry.button = button;
        rows.push_back(entry);

        if (tip) tip->AddTooltip(button, NotificationText("TIP_JOB", id));
    }
    if (player) player->lockedItems[DATUM_TYPE_JOB] = lockedNow;
}

void InterfaceCityhall::RefillJobGrid() {
    if (!jobGrid) return;
    jobGrid->Clear(false);
    for (const JobEntry &entry : rows) {
        jobGrid->AddItem(entry.button);
        jobGrid->UpdateLayout();
    }
}

void InterfaceCityhall::SelectJobButton(GuiItemButton *button) {
    if (!button) return;
    ShowChild(selectedJobButton, "selected", false);
    selectedJobButton = button;
    ShowChild(button, "selected", true);
}

GuiItemButton *InterfaceCityhall::GetJobButton(const std::string &id) const {
    auto found = jobButtons.find(id);
    return found != jobButtons.end() ? found->second : nullptr;
}

void InterfaceCityhall::MarkCurrentJob(const std::string &oldId, const std::string &newId) {
    ShowChild(GetJobButton(oldId), "icon_current", false);
    GuiItemButton *button = GetJobButton(newId);
    KUIElement *mark = button ? button->GetElement("icon_current") : nullptr;
    if (!mark) return;
    mark->setScale(2.0f);
    mark->animateScale(2.0f, 1.0f, 0.0, kCurrentMarkMs, kEaseIn);
    mark->setVisible(true, false);
}

void InterfaceCityhall::OnSort(EEvent *event) {
    if (!event) return;
    const std::string eventName = event->GetName();
    int32_t key = kSortNone;
    const char *buttonName = nullptr;
    if (eventName == "EVENT_SORTA") {
        key = kSortQualified;
        buttonName = "BTN_SORTA";
    } else if (eventName == "EVENT_SORTB") {
        key = kSortWage;
        buttonName = "BTN_SORTB";
    } else if (eventName == "EVENT_SORTC") {
        key = kSortDistance;
        buttonName = "BTN_SORTC";
    } else {
        return;
    }
    if (key == sortKey) return;

    ShowChild(selectedSortButton, "selected", false);
    auto *button = dynamic_cast<GuiButton *>(element("main", buttonName));
    ShowChild(button, "selected", true);
    selectedSortButton = button;

    auto order = key == kSortQualified ? &InterfaceCityhall::SortByQualified
                 : key == kSortWage    ? &InterfaceCityhall::SortByWage
                                       : &InterfaceCityhall::SortByDistance;
    std::sort(rows.begin(), rows.end(),
              [this, order](const JobEntry &a, const JobEntry &b) { return (this->*order)(a, b); });
    RefillJobGrid();
    sortKey = key;
}

void InterfaceCityhall::OnInfoBoxAnimDone(EEvent *) {}

bool InterfaceCityhall::SortByQualified(const JobEntry &a, const JobEntry &b) {
    const bool aOpen = player && a.job && player->QualifiesFor(a.job->id);
    const bool bOpen = player && b.job && player->QualifiesFor(b.job->id);
    if (aOpen != bOpen) return aOpen;
    return (a.job ? a.job->money : 0) < (b.job ? b.job->money : 0);
}

bool InterfaceCityhall::SortByWage(const JobEntry &a, const JobEntry &b) {
    const int32_t aWage = a.job ? a.job->money : 0;
    const int32_t bWage = b.job ? b.job->money : 0;
    if (aWage != bWage) return aWage < bWage;
    return (a.job ? a.job->name : std::string()) < (b.job ? b.job->name : std::string());
}

int32_t InterfaceCityhall::DistanceFromHome(const JobEntry &entry) const {
    if (!g_router || !player) return 0;
    return g_router->getRouteDistance(player->GetHome(), entry.buildingId);
}

bool InterfaceCityhall::SortByDistance(const JobEntry &a, const JobEntry &b) {
    const int32_t aDistance = DistanceFromHome(a);
    const int32_t bDistance = DistanceFromHome(b);
    if (aDistance != bDistance) return aDistance < bDistance;
    return (a.job ? a.job->money : 0) < (b.job ? b.job->money : 0);
}
