#include "game/ui/panels/InterfaceCityhall.h"

#include <algorithm>

#include "game/ui/widgets/ScreenStack.h"
#include "game/sim/characters/Player.h"
#include "game/sim/characters/Router.h"
#include "game/sim/city/Tutorial.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvent.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/EventRecords.h"
#include "game/framework/ScreenGeometry.h"
#include "game/framework/Settings.h"
#include "game/framework/SharedConstants.h"
#include "game/framework/TessalyExtensions.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiCheckLabel.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/GuiScrollbar.h"
#include "game/ui/widgets/GuiScrollbox.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "game/ui/hud/GuiAnimatedInfoBackground.h"
#include "game/ui/hud/GuiFanfare.h"
#include "game/ui/hud/GuiFireworks.h"
#include "game/ui/hud/GuiNotification.h"
#include "game/ui/hud/GuiSidebar.h"
#include "game/ui/panels/GuiInfoBoxCourses.h"
#include "game/ui/panels/GuiInfoBoxJobs.h"
#include "game/ui/panels/GuiItemButton.h"
#include "game/ui/widgets/GameUtilities.h"
#include "game/ui/panels/PanelOwner.h"

namespace {

constexpr const char *kOpenTemplate = "TEMPLATE_BTN_JOB";
constexpr const char *kLockedTemplate = "TEMPLATE_BTN_LOCKED";
constexpr int32_t kPhoneAlertType = 201;
// Garbage descriptors of this panel.
constexpr int32_t kGarbageDetailsBox = 1;
constexpr int32_t kGarbageUnlockSprite = 2;

std::string Plain(int32_t value) {
    return TessalyExtensions::FormatNumber(value, false);
}

// A prerequisite's display name; the id when the table has no such record.
std::string RecordName(Database *database, const std::string &id) {
    Datum *record = database ? database->GetDatum(id) : nullptr;
    return record ? record->GetName() : id;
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
    EventHandler::appendMemberCallback("EVENT_JOB_SELECTED", this, &InterfaceCityhall::OnJobSelected);
    EventHandler::appendMemberCallback("EVENT_INTERFACE_CHANGE", this, &InterfaceCityhall::OnInterfaceChange);
    EventHandler::appendMemberCallback("EVENT_CITYHALL_GRIDBOX_OK_BUTTON", this, &InterfaceCityhall::OnApply);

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
        button->SetStringID("TXT_WAGE", "JOB_WAGE", WageFor(job), 0, 0);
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
    // The star of a newly open job sits on the same spot and is drawn above
    // the mark: the job taken is marked current instead.
    ShowChild(button, "icon_unlocked", false);
    const float base = LayoutScale(mark);
    mark->setScale(2.0f * base);
    mark->animateScale(2.0f * base, base, 0.0, kCurrentMarkMs, kEaseIn);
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

void InterfaceCityhall::OnInfoBoxAnimDone(EEvent *) {
    if (detailsBox) detailsBox->setVisible(true, false);
}

bool InterfaceCityhall::SortByQualified(const JobEntry &a, const JobEntry &b) {
    const bool aOpen = player && a.job && player->QualifiesFor(a.job->id);
    const bool bOpen = player && b.job && player->QualifiesFor(b.job->id);
    if (aOpen != bOpen) return aOpen;
    return WageFor(a.job) < WageFor(b.job);
}

bool InterfaceCityhall::SortByWage(const JobEntry &a, const JobEntry &b) {
    const int32_t aWage = WageFor(a.job);
    const int32_t bWage = WageFor(b.job);
    if (aWage != bWage) return aWage < bWage;
    return (a.job ? a.job->name : std::string()) < (b.job ? b.job->name : std::string());
}

int32_t InterfaceCityhall::WageFor(const DatumJob *job) const {
    if (!job) return 0;
    return player ? player->GetWageInJob(job->id) : job->money;
}

int32_t InterfaceCityhall::DistanceFromHome(const JobEntry &entry) const {
    if (!g_router || !player) return 0;
    return g_router->getRouteDistance(player->GetHome(), entry.buildingId);
}

bool InterfaceCityhall::SortByDistance(const JobEntry &a, const JobEntry &b) {
    const int32_t aDistance = DistanceFromHome(a);
    const int32_t bDistance = DistanceFromHome(b);
    if (aDistance != bDistance) return aDistance < bDistance;
    return WageFor(a.job) < WageFor(b.job);
}

// [SECTION] Details

void InterfaceCityhall::OnJobSelected(EEvent *event) {
    auto *picked = dynamic_cast<EEventElementString *>(event);
    if (!picked) return;
    SelectJobButton(dynamic_cast<GuiItemButton *>(picked->GetElement()));
    auto *job = dynamic_cast<DatumJob *>(database ? database->GetDatum(picked->GetString()) : nullptr);
    if (job && job != selectedJob) {
        selectedJob = job;
        ShowJobDetails(job);
    }

    // The first-job hint, repeated until the player has been told to apply.
    if (!g_tutorial || g_tutorial->isShown("GET_JOB_3")) return;
    if (!player || !selectedJob || !player->QualifiesFor(selectedJob->id)) return;
    if (g_sidebar) g_sidebar->SetICPButtonsState(true);
    ScreenStack::TriggerTutorial("GET_JOB_2_AND_A_HALF");
    ScreenStack::ShowTutorialArrow("APPLY_FOR_JOB", 0, 0);
}

std::vector<RequirementRow> InterfaceCityhall::RequirementRows(const DatumJob &job) {
    std::vector<RequirementRow> lines;
    struct TraitLine {
        int32_t minimum;
        const char *trait;
        const char *textId;
        const char *templateName;
    } traits[] = {
        {job.practicality, "practicality", "AMOUNT_PRACTICALITY", "TEMPLATE_PRACTICALITY"},
        {job.charisma, "charisma", "AMOUNT_CHARISMA", "TEMPLATE_CHARISMA"},
        {job.intelligence, "intelligence", "AMOUNT_INTELLIGENCE", "TEMPLATE_INTELLIGENCE"},
    };
    for (const TraitLine &trait : traits) {
        if (trait.minimum <= 0) continue;
        RequirementRow line;
        line.met = player && player->GetTrait(trait.trait) >= static_cast<float>(trait.minimum);
        line.text = FontSystem::GetString(trait.textId, {Plain(trait.minimum)});
        line.templateName = trait.templateName;
        lines.push_back(line);
    }
    for (const std::string &id : job.prerequisites) {
        RequirementRow line;
        line.met = player && player->HasRequirement(id);
        Datum *record = database ? database->GetDatum(id) : nullptr;
        if (!record) {
            line.text = id;
        } else if (record->type == DATUM_TYPE_JOB) {
            line.text = FontSystem::GetString("WORK_EXPERT_LABEL") + record->GetName();
        } else if (record->type == DATUM_TYPE_ITEM || record->type == DATUM_TYPE_UNIV ||
                   record->type == DATUM_TYPE_COLLEGE || record->type == DATUM_TYPE_GYM) {
            line.text = record->GetDescription();
        } else {
            line.text = record->GetName();
        }
        line.templateName = "TEMPLATE_DATUM";
        line.recordId = id;
        line.fromRecord = true;
        lines.push_back(line);
    }
    if (lines.empty()) {
        RequirementRow none;
        none.text = FontSystem::GetString("NONE");
        none.templateName = "TEMPLATE_NONE";
        none.marked = false;
        lines.push_back(none);
    }
    return lines;
}

int32_t InterfaceCityhall::ClothingPercent(float factor) {
    // In double: 0.29f times 100 in float rounds up to 29.
    return static_cast<int32_t>(static_cast<double>(factor) * 100.0);
}

void InterfaceCityhall::ShowJobDetails(DatumJob *job) {
    if (!job) return;
    auto templateNode = [this](const std::string &templateName) -> XMLData * {
        auto found = templates.find(templateName);
        return found != templates.end() ? found->second : nullptr;
    };

    // The box first, hidden: the lines are made inside it, so that a frame
    // drawn while its pictures load shows none of them at the panel's
    // corner before the box takes them into place.
    if (detailsBox) PendingGarbage::Add(kGarbageDetailsBox, detailsBox);
    detailsBox = new GuiInfoBoxJobs(this, templateNode("INFOBOX"));
    detailsBox->setVisible(false, false);

    std::vector<KUIElement *> prereqLabels;
    for (const RequirementRow &line : RequirementRows(*job)) {
        auto *label = new GuiCheckLabel(detailsBox, line.met, templateNode(line.templateName));
        if (GuiSprite *check = label->GetCheck()) check->setVisible(line.marked && line.met, false);
        if (GuiSprite *cross = label->GetCross()) cross->setVisible(line.marked && !line.met, false);
        label->SetStringID("JOB_PREREQUISITES_DATA", std::vector<std::string>{line.text});
        prereqLabels.push_back(label);
    }
    std::vector<KUIElement *> clothingLabels;
    for (const std::string &id : job->clothingBuildings) {
        // Clothes the player has on already (the starting ones come from the
        // clothing store too) are ticked: the wage bonus is earned, and the
        // line must not read as something still to buy.
        const bool worn = player && id != "NONE" && player->CountWornItemsForBuilding(id) == 3;
        auto *label = new GuiCheckLabel(detailsBox, worn, templateNode("TEMPLATE_CLOTHING"));
        if (GuiSprite *check = label->GetCheck()) check->setVisible(worn, false);
        if (GuiSprite *cross = label->GetCross()) cross->setVisible(false, false);
        label->SetStringID(id == "NONE" ? "JOB_RECOMMENDED_CLOTHING_NONE" : "JOB_RECOMMENDED_CLOTHING_DATA",
                           std::vector<std::string>{RecordName(database, id),
                                                    Plain(ClothingPercent(job->clothingFactor))});
        clothingLabels.push_back(label);
    }

    JobInfo info;
    info.jobName = job->name;
    info.location = RecordName(database, job->GetBuildingID());
    info.basePay = WageFor(job);
    if (player) {
        info.expertReached = player->HasMasteredJob(job->id);
        // An expert is told the whole raise in the wage shown, as each shift's
        // notice tells it: past the first level the wage keeps rising. Anyone
        // else is told the raise that becoming an expert brings.
        const int32_t base = player->GetWageAtLevel(job->id, 0);
        info.expertRaise = info.expertReached ? player->GetWageInJob(job->id) - base
                                              : player->GetWageAtLevel(job->id, 1) - base;
    }
    info.happinessDrain = -job->happiness;
    info.description = job->description;
    info.prereqLines = &prereqLabels;
    info.bonusIds = job->groups.empty() ? nullptr : &job->groups.front();
    info.clothingLines = &clothingLabels;
    info.clothingRate = job->clothingFactor;

    detailsBox->Fill(info);
    detailsBox->setPosition(0.0f, -detailsBox->getHeight());
    SeatInfoBox(detailsBox, element("info", "infobox_container"));
    detailsBox->setVisible(false, false);

    auto *background = dynamic_cast<GuiAnimatedInfoBackground *>(detailsBackground);
    const int32_t usualDuration = background ? background->duration : 0;
    if (!detailsShown) {
        detailsShown = true;
        const int32_t opening = OpenDetailsColumn();
        if (background && opening >= 0) background->duration = opening;
    }
    if (background) {
        background->SlideElement(DetailsHeight());
        background->duration = usualDuration;
    }

    UpdateApplyButton();
    if (job->money >= kSawDetailsWage)
        EventHandler::TriggerEvents(new EEventString("EVENT_SAW_DETAILS_ON_JOB", job->id));
}

int32_t InterfaceCityhall::DetailsHeight() const {
    return detailsBox ? static_cast<int32_t>(detailsBox->getHeight()) : 0;
}

int32_t InterfaceCityhall::OpenDetailsColumn() {
    if (KUIElement *info = container("info")) info->setVisible(true, false);
    animateContainer("main", "ANIM_MAIN_MOVE");
    auto found = containers.find("info");
    if (found == containers.end()) return -1;
    auto animation = found->second.animations.find("button_move_for_info_on");
    if (animation == found->second.animations.end()) return -1;
    if (KUIElement *apply = element("info", "BTN_APPLY")) applyContainerAnimation(apply, animation->second);
    if (detailsBackground) applyContainerAnimation(detailsBackground, animation->second);
    return animation->second.duration;
}

void InterfaceCityhall::UpdateApplyButton() {
    auto *apply = dynamic_cast<GuiButton *>(element("info", "BTN_APPLY"));
    if (!apply) return;
    apply->setVisible(true, false);
    ShowChild(apply, "APPLY", false);
    ShowChild(apply, "UNQUALIFIED", false);
    if (!selectedJob || !player || !player->QualifiesFor(selectedJob->id)) {
        ShowChild(apply, "UNQUALIFIED", true);
    } else if (player->GetJobID() == selectedJob->id) {
        apply->setVisible(false, false);
    } else {
        ShowChild(apply, "APPLY", true);
    }
}

void InterfaceCityhall::OnInterfaceChange(EEvent *event) {
    auto *change = dynamic_cast<EEventString *>(event);
    if (!change || change->GetString() != "cityhall" || !selectedJob) return;
    const int32_t opening = OpenDetailsColumn();
    if (auto *background = dynamic_cast<GuiAnimatedInfoBackground *>(detailsBackground)) {
        if (opening >= 0) background->duration = opening;
        background->SlideElement(DetailsHeight());
    }
}

void InterfaceCityhall::OnApply(EEvent *) {
    if (!player || !selectedJob) return;
    if (player->IsOutOfEnergy()) {
        GuiNotification::Notify("NOTIFY_TIME_TO_SLEEP", false);
        return;
    }
    const std::string currentId = player->GetJobID();
    if (currentId == selectedJob->id) {
        GuiNotification::Notify("NOTIFY_ALREADY_HAS_JOB", false);
        return;
    }
    if (!player->QualifiesFor(selectedJob->id)) {
        ShowApplicationFailure();
        return;
    }
    MarkCurrentJob(currentId, selectedJob->id);
    Player::TakeJob(selectedJob, player);
    GuiNotification::Notify("NOTIFY_JOB_ACCEPTED", true);
    if (KUIElement *apply = element("info", "BTN_APPLY")) apply->setVisible(false, false);
    EventHandler::TriggerEvents(
        new EEventAlert("EVENT_PHONE_ADDED", AlertRecord(kPhoneAlertType, "", selectedJob->name, "")));
    if (!EffectsOn()) return;
    fanfare = new GuiFanfare(this, 30, 50, 0, 0);
    fanfare->Start();
    fanfare->bringToFront();
    new GuiFireworks(this, FireworksSize::Large, 3, 300, 200, g_widescreen ? 1300 : 900, 400, 20,
                     FireworksStart::AfterInterval);
}

void InterfaceCityhall::ShowApplicationFailure() {
    if (!selectedJob || !player) return;
    std::string text;
    struct TraitCheck {
        int32_t minimum;
        const char *trait;
        const char *textId;
    } traits[] = {
        {selectedJob->charisma, "charisma", "JOB_APPLICATION_FAILURE_AMOUNT_CHARISMA"},
        {selectedJob->intelligence, "intelligence", "JOB_APPLICATION_FAILURE_AMOUNT_INTELLIGENCE"},
        {selectedJob->practicality, "practicality", "JOB_APPLICATION_FAILURE_AMOUNT_PRACTICALITY"},
    };
    for (const TraitCheck &check : traits) {
        const float value = player->GetTrait(check.trait);
        if (value >= static_cast<float>(check.minimum)) continue;
        text += FontSystem::GetString(check.textId, {Plain(check.minimum), Plain(static_cast<int32_t>(value))});
    }
    for (const std::string &id : selectedJob->prerequisites) {
        if (player->HasRequirement(id)) continue;
        text += FontSystem::GetString("JOB_APPLICATION_FAILURE_ITEM", {RecordName(database, id)});
    }
    EventHandler::TriggerEvents(new EEventPopup("EVENT_POPUP", "JOB_APPLICATION_FAILURE",
                                                "JOB_APPLICATION_FAILURE_TITLE", "JOB_APPLICATION_FAILURE_BODY",
                                                std::vector<std::string>{text}, ""));
}

// [SECTION] Unlocks

void InterfaceCityhall::update() {
    StepUnlockAnimation();
    firstFramePassed = true;
}

void InterfaceCityhall::StepUnlockAnimation() {
    if (!firstFramePassed || !unlockSprite || isHidden || isAnimating()) return;
    if (owner && owner->IsTutorialPopupShown()) return;

    if (unlockSprite->IsPlaying()) {
        if (finalUnlockStarted && unlockSprite->GetFrame() == unlockSprite->GetFrameCount() - 1) {
            PendingGarbage::Add(kGarbageUnlockSprite, unlockSprite);
            unlockSprite = nullptr;
        }
        return;
    }
    if (finalUnlockStarted || newlyUnlocked.empty() || !jobGrid || jobGrid->IsLayoutDirty()) return;

    const std::string id = newlyUnlocked.front();
    GuiItemButton *button = GetJobButton(id);
    if (button) {
        unlockSprite->setParent(jobGrid);
        KUIElement *inner = button->getParent();
        const float innerX = inner ? inner->getX() : 0.0f;
        const float innerY = inner ? inner->getY() : 0.0f;
        unlockSprite->setPosition(innerX + button->getX() + (button->getWidth() - unlockSprite->getWidth()) / 2.0f,
                                  innerY + button->getY() + (button->getHeight() - unlockSprite->getHeight()) / 2.0f);
        unlockSprite->setVisible(true, false);
        unlockSprite->Rewind();
        unlockSprite->Play();
        if (scrollBox) scrollBox->SetScrollPosition(UnlockScrollRow(button));
    }
    newlyUnlocked.erase(newlyUnlocked.begin());
    if (button) {
        ShowChild(button, "background", true);
        KUIElement *icon = button->GetElement("icon_unlocked");
        const bool current = player && player->GetJobID() == id;
        if (icon && !current) {
            icon->setVisible(true, false);
            const float base = LayoutScale(icon);
            icon->animateScale(2.0f * base, base, 0.0, kCurrentMarkMs, kEaseIn);
        }
        if (EffectsOn())
            new GuiFireworks(button, FireworksSize::Small, 3, 0, 20, 140, 30, 15, FireworksStart::AtOnce);
    }
    if (newlyUnlocked.empty()) finalUnlockStarted = true;
}

int32_t InterfaceCityhall::UnlockScrollRow(GuiItemButton *button) const {
    if (!jobGrid) return 0;
    return jobGrid->IndexOfItem(button) - 1 - jobGrid->GetNumVisibleRows() / 2;
}

// [SECTION] Tutorial

void InterfaceCityhall::ActivateTutorialButtons() {
    GuiButton::SetAllActive(false);
    if (auto *apply = dynamic_cast<GuiButton *>(element("info", "BTN_APPLY"))) apply->SetActive(true);
    // Every job answers: one the player does not qualify for shows its
    // details, which say what it asks, as it does outside the step.
    for (const JobEntry &row : rows)
        if (row.button) row.button->SetActive(true);
    if (g_sidebar) g_sidebar->EnableControls();
    auto *box = dynamic_cast<GuiScrollbox *>(element("BOXCITY"));
    if (box && box->GetScrollbar()) box->GetScrollbar()->setEnabled(false);
}
