#include "game/ui/panels/InterfaceCourses.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/ui/widgets/ScreenStack.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/SaleManager.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvent.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventRecords.h"
#include "game/framework/ScreenGeometry.h"
#include "game/framework/Settings.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/UtilsFormat.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiCheckLabel.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/GuiMeter.h"
#include "game/ui/widgets/GuiScrollbox.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "game/ui/hud/GuiAnimatedInfoBackground.h"
#include "game/ui/hud/GuiFanfare.h"
#include "game/ui/hud/GuiFireworks.h"
#include "game/ui/hud/GuiNotification.h"
#include "game/ui/panels/GuiInfoBoxCourses.h"
#include "game/ui/panels/GuiItemButton.h"
#include "game/ui/panels/RequirementRow.h"
#include "game/ui/widgets/GameUtilities.h"
#include "game/ui/panels/PanelOwner.h"

namespace {

constexpr const char *kCourseCardTemplate = "TEMPLATE_BTN_COURSE";
constexpr double kUnlockIconMs = 200.0;
constexpr float kHiddenColumnX = 2000.0f;
constexpr int32_t kBalloons = 30;
constexpr int32_t kConfetti = 50;
constexpr int32_t kFireworkBursts = 3;
constexpr int32_t kFireworkFrames = 20;

void MakeInert(GuiButton *button, const char *childName) {
    if (!button) return;
    if (KUIElement *child = button->GetElement(childName)) child->setInteractive(false);
}

const std::string &NameOf(const Datum *record) {
    static const std::string none;
    return record ? record->name : none;
}

int32_t CostOf(const Datum *record) {
    return record ? record->money : 0;
}

// The sale price as the positive amount the player pays, held to the int
// range (the lowest stored cost has no 32-bit negation).
int32_t PriceOf(Datum *record) {
    const int64_t price = -static_cast<int64_t>(SaleManager::getSalePrice(record));
    return static_cast<int32_t>(std::min<int64_t>(price, std::numeric_limits<int32_t>::max()));
}

// The price before the running sale, as PriceOf gives the sale price.
int32_t FullPriceOf(const Datum *record) {
    const int64_t price = -static_cast<int64_t>(CostOf(record));
    return static_cast<int32_t>(std::min<int64_t>(price, std::numeric_limits<int32_t>::max()));
}

// Sort C's key: the first trait the course raises, cheaper courses of a
// trait first (costs are negative changes).
int32_t TraitKey(const Datum *record) {
    if (!record) return 0;
    if (record->intelligence > 0) return 10000 - record->money;
    if (record->charisma > 0) return 20000 - record->money;
    if (record->practicality > 0) return 30000 - record->money;
    return 0;
}

} // namespace

InterfaceCourses::InterfaceCourses(KUIElement *parentElement, const std::string &theBuildingId)
    : Interface(parentElement, theBuildingId, "courses") {
    init();
}

InterfaceCourses::~InterfaceCourses() {
    EventHandler::RemoveEventsRelatedTo(this);
    courseList = nullptr;
    selectedButton = nullptr;
    metersById.clear();
    buttonsById.clear();
    knownLocked.clear();
    rows.clear();
    newlyUnlocked.clear();
    lockedNow.clear();
}

void InterfaceCourses::init() {
    sortMode = kSortNone;
    selectedCourse = nullptr;
    sortButton = nullptr;
    selectedButton = nullptr;
    fanfare = nullptr;
    infoBox = nullptr;

    courseList = dynamic_cast<GuiScrollbox *>(element("main", "COURSES_LIST"));
    courseGrid = dynamic_cast<GuiGridArea *>(element("main", "boxCou_gridarea"));
    if (courseList) {
        courseList->content = courseGrid;
        if (courseGrid) courseList->ScrollToTop();
    }

    infoBoxContainer = element("info", "infobox_container");
    finalUnlockPlaying = false;
    unlockSprite = dynamic_cast<GuiSprite *>(element("main", "SPR_UNLOCK_ANIM"));
    if (unlockSprite) unlockSprite->setVisible(false, false);
    infoBackground = dynamic_cast<GuiAnimatedInfoBackground *>(element("info", "infobox_bg"));

    AddListener("EVENT_INFOBOX_ANIM_DONE", &InterfaceCourses::OnInfoBoxAnimDone);
    AddListener("EVENT_INTERFACE_CHANGE", &InterfaceCourses::OnInterfaceChange);

    firstFrameDone = false;
    infoShown = false;
    if (KUIElement *info = container("info")) info->setVisible(false, false);
    animateContainer("info", "ANIM_INFO_START");

    if (buildingId == "bldg_college")
        courseType = DATUM_TYPE_COLLEGE;
    else if (buildingId == "bldg_university")
        courseType = DATUM_TYPE_UNIV;
    else
        courseType = DATUM_TYPE_GYM;
    courses.clear();
    if (database) {
        auto found = database->recordsByType.find(courseType);
        if (found != database->recordsByType.end()) courses = found->second;
    }

    LoadKnownLocked();

    courseInProgress = false;
    if (player) {
        for (Datum *course : courses) {
            if (!course) continue;
            const float progress = player->GetCourseProgress(course->id);
            if (progress > 0.0f && progress < 1.0f) {
                courseInProgress = true;
                break;
            }
        }
    }

    AddListener("EVENT_COURSE_SELECTED", &InterfaceCourses::OnCourseSelected);
    AddListener("EVENT_COURSES_GRIDBOX_OK_BUTTON", &InterfaceCourses::OnLearn);
    AddListener("EVENT_INTERFACE_HIDE", &InterfaceCourses::OnInterfaceHide);

    BuildCourseButtons();

    for (const char *sortName : {"BTN_SORTA", "BTN_SORTB", "BTN_SORTC"})
        ShowChild(dynamic_cast<GuiButton *>(element("main", sortName)), "selected", false);
    AddListener("EVENT_SORTA", &InterfaceCourses::OnSort);
    AddListener("EVENT_SORTB", &InterfaceCourses::OnSort);
    AddListener("EVENT_SORTC", &InterfaceCourses::OnSort);
    // Raised to every listener of the name, so the list starts in sort A.
    EventHandler::TriggerEvents(new EEvent("EVENT_SORTA"));
}

void InterfaceCourses::update() {
    Update();
}

void InterfaceCourses::Update() {
    StepUnlockAnimation();
    firstFrameDone = true;
    if (courseInProgress) ScreenStack::TriggerTutorial("COURSE_REMINDER");
}

GuiItemButton *InterfaceCourses::GetCourseButton(const std::string &courseId) const {
    auto found = buttonsById.find(courseId);
    return found != buttonsById.end() ? found->second : nullptr;
}

// [SECTION] Course list

void InterfaceCourses::BuildCourseButtons() {
    if (courseGrid) courseGrid->Clear(false);
    NotificationText tipText("TIP_COURSE", "");
    auto *tip = dynamic_cast<GuiTip *>(element("main", "TIP_ITEM"));
    auto templateFound = templates.find(kCourseCardTemplate);
    XMLData *cardTemplate = templateFound != templates.end() ? templateFound->second : nullptr;

    if (courseGrid) {
        for (Datum *course : courses) {
            if (!course) continue;
            const std::string id = course->id;
            auto *button = new GuiItemButton(courseGrid, cardTemplate);
            ShowChild(button, "icon_unlocked", false);
            UpdateCourseButton(id, button);
            button->SetClickEvent(new EEventElementString("EVENT_COURSE_SELECTED", button, id));
            courseGrid->AddItem(button);
            courseGrid->UpdateLayout();
            buttonsById[id] = button;
            if (auto *meter = dynamic_cast<GuiMeter *>(button->GetElement("MTR_PROGRESS"))) {
                meter->SetValue(player ? player->GetCourseProgress(id) : 0.0f, true, false);
                metersById[id] = meter;
            }
            rows.push_back(CourseRow{course, button});
            if (tip) {
                tipText.bodyId = id;
                tip->AddTooltip(button, tipText);
            }
        }
    }
    StoreLockedCourses();
}

void InterfaceCourses::UpdateCourseButton(const std::string &courseId, GuiItemButton *button) {
    if (!button) return;
    const bool qualifies = player && player->QualifiesFor(courseId);
    auto remembered = knownLocked.find(courseId);
    const bool wasLocked = remembered != knownLocked.end() && remembered->second;

    button->SetItemTexts(Item(courseId, RGB4()));
    // During a sale the row names the price it had before, as the course's
    // info box and tooltip do; after it, the plain price again.
    if (Datum *record = g_database ? g_database->GetDatum(courseId) : nullptr) {
        const std::string price = FormatWithThousandsSeparator(PriceOf(record));
        if (PriceOf(record) != FullPriceOf(record))
            button->SetStringID("TXT_COST", "COURSE_ROW_COST_SALE",
                                {price, FormatWithThousandsSeparator(FullPriceOf(record))});
        else
            button->SetStringID("TXT_COST", "COURSE_ROW_COST", {price});
    }

    bool open = false;
    if (!qualifies) {
        lockedNow.push_back(courseId);
    } else if (wasLocked) {
        // Drawn locked until its unlock animation opens it.
        newlyUnlocked.push_back(courseId);
        finalUnlockPlaying = false;
    } else {
        open = true;
    }
    ShowChild(button, "frame", open);
    ShowChild(button, "MTR_PROGRESS", open);
    ShowChild(button, "frame_locked", !open);
    ShowChild(button, "MTR_PROGRESS_LOCKED", !open);
    MakeInert(button, "MTR_PROGRESS");
    MakeInert(button, "MTR_PROGRESS_LOCKED");

    if (player && player->HasCompletedCourse(courseId)) {
        button->SetStringID("TXT_COST", "COURSE_COMPLETE");
        button->SetIcon("COLLEGE_COURSE_COMPLETE", RGB4());
    } else if (player && player->HasStartedCourse(courseId)) {
        button->SetStringID("TXT_COST", "COURSE_ENROLLED");
    }
    ShowChild(button, "selected", false);
}

void InterfaceCourses::RefreshCourseButtons() {
    for (const auto &[id, button] : buttonsById)
        UpdateCourseButton(id, button);
    StoreLockedCourses();
}

void InterfaceCourses::LoadKnownLocked() {
    knownLocked.clear();
    if (!player) return;
    auto recorded = player->lockedItems.find(courseType);
    if (recorded == player->lockedItems.end()) return;
    for (const std::string &id : recorded->second)
        knownLocked[id] = true;
}

void InterfaceCourses::StoreLockedCourses() {
    if (player) player->lockedItems[courseType] = lockedNow;
    lockedNow.clear();
    LoadKnownLocked();
}

void InterfaceCourses::RefillCourseGrid() {
    if (!courseGrid) return;
    courseGrid->Clear(false);
    for (const CourseRow &row : rows) {
        courseGrid->AddItem(row.button);
        courseGrid->UpdateLayout();
    }
}

void InterfaceCourses::StepUnlockAnimation() {
    if (!firstFrameDone || !unlockSprite || isHidden || isAnimating()) return;
    if (owner && owner->IsTutorialPopupShown()) return;

    if (unlockSprite->IsPlaying()) {
        if (unlockSprite->GetFrame() == unlockSprite->GetFrameCount() - 1 && finalUnlockPlaying) {
            unlockSprite->Stop();
            unlockSprite->setVisible(false, false);
            finalUnlockPlaying = false;
        }
        return;
    }
    if (finalUnlockPlaying || newlyUnlocked.empty()) return;
    if (courseGrid && courseGrid->IsLayoutDirty()) return;

    const std::string id = newlyUnlocked.front();
    GuiItemButton *button = GetCourseButton(id);
    if (button && courseGrid) {
        unlockSprite->setParent(courseGrid);
        const KUIElement *holder = button->getParent();
        const float holderX = holder ? holder->getX() : 0.0f;
        const float holderY = holder ? holder->getY() : 0.0f;
        unlockSprite->setPosition(
            button->getX() + holderX + button->getWidth() / 2.0f - unlockSprite->getWidth() / 2.0f,
            button->getY() + holderY + button->getHeight() / 2.0f - unlockSprite->getHeight() / 2.0f);
        unlockSprite->setVisible(true, false);
        unlockSprite->GotoFrame(0);
        unlockSprite->Play();
        if (KUIElement *icon = button->GetElement("icon_unlocked")) {
            icon->setVisible(true, false);
            const float base = LayoutScale(icon);
            icon->setScale(2.0f * base);
            icon->animateScale(2.0f * base, base, 0.0, kUnlockIconMs, kEaseIn);
        }
        if (courseList)
            courseList->SetScrollPosition(courseGrid->IndexOfItem(button) - courseGrid->GetNumVisibleRows() / 2 -
                                          1);
    }
    newlyUnlocked.erase(newlyUnlocked.begin());
    if (button) UpdateCourseButton(id, button);
    if (newlyUnlocked.empty()) finalUnlockPlaying = true;
}

void InterfaceCourses::OnSort(EEvent *event) {
    if (!event) return;
    const std::string eventName = event->GetName();
    int32_t mode = kSortNone;
    const char *buttonName = nullptr;
    if (eventName == "EVENT_SORTA") {
        mode = kSortStatus;
        buttonName = "BTN_SORTA";
    } else if (eventName == "EVENT_SORTB") {
        mode = kSortCost;
        buttonName = "BTN_SORTB";
    } else if (eventName == "EVENT_SORTC") {
        mode = kSortSubject;
        buttonName = "BTN_SORTC";
    } else {
        return;
    }
    if (mode == sortMode) return;

    auto *button = dynamic_cast<GuiButton *>(element("main", buttonName));
    ShowChild(sortButton, "selected", false);
    ShowChild(button, "selected", true);
    sortButton = button;

    if (mode == kSortStatus) {
        std::sort(rows.begin(), rows.end(),
                  [this](const CourseRow &a, const CourseRow &b) { return SortByStatus(a, b); });
    } else if (mode == kSortCost) {
        std::sort(rows.begin(), rows.end(), &InterfaceCourses::SortByCost);
    } else {
        std::sort(rows.begin(), rows.end(), &InterfaceCourses::SortBySubject);
    }
    RefillCourseGrid();
    sortMode = mode;
}

bool InterfaceCourses::SortByStatus(const CourseRow &a, const CourseRow &b) {
    if (player && a.record && b.record) {
        const bool aQualifies = player->QualifiesFor(a.record->id);
        const bool bQualifies = player->QualifiesFor(b.record->id);
        if (aQualifies != bQualifies) return aQualifies;
        const bool aDone = player->HasCompletedCourse(a.record->id);
        const bool bDone = player->HasCompletedCourse(b.record->id);
        if (aDone != bDone) return bDone;
        const bool aStarted = player->HasStartedCourse(a.record->id);
        const bool bStarted = player->HasStartedCourse(b.record->id);
        if (aStarted != bStarted) return aStarted;
    }
    return SortByCost(a, b);
}

bool InterfaceCourses::SortByCost(const CourseRow &a, const CourseRow &b) {
    if (CostOf(a.record) != CostOf(b.record)) return CostOf(a.record) > CostOf(b.record);
    return NameOf(a.record) < NameOf(b.record);
}

bool InterfaceCourses::SortBySubject(const CourseRow &a, const CourseRow &b) {
    int32_t aKey = TraitKey(a.record);
    int32_t bKey = TraitKey(b.record);
    if (aKey == 0 && bKey == 0) {
        aKey = SubjectKey(a.record);
        bKey = SubjectKey(b.record);
    }
    if (aKey != bKey) return aKey < bKey;
    return NameOf(a.record) < NameOf(b.record);
}

int32_t InterfaceCourses::SubjectKey(const Datum *record) {
    if (!record) return 40000;
    const std::string &name = record->name;
    int32_t subject = 40000;
    if (name.find("Science") != std::string::npos)
        subject = 20000;
    else if (name.find("Arts") != std::string::npos)
        subject = 10000;
    else if (name.find("Business") != std::string::npos)
        subject = 30000;
    return subject - record->money;
}

// [SECTION] Details column

void InterfaceCourses::OnCourseSelected(EEvent *event) {
    auto *selection = dynamic_cast<EEventElementString *>(event);
    if (!selection) return;
    SelectCourseButton(dynamic_cast<GuiItemButton *>(selection->GetElement()));
    Datum *course = database ? database->GetDatum(selection->GetString()) : nullptr;
    if (!course || course == selectedCourse) return;
    selectedCourse = course;
    ShowCourseDetails(course);
}

void InterfaceCourses::SelectCourseButton(GuiItemButton *button) {
    if (!button) return;
    ShowChild(selectedButton, "selected", false);
    selectedButton = button;
    ShowChild(button, "selected", true);
}

GuiCheckLabel *InterfaceCourses::MakeCheckLabel(const std::string &templateName, const std::string &text,
                                                bool ticked, bool marked) {
    auto found = templates.find(templateName);
    XMLData *node = found != templates.end() ? found->second : nullptr;
    auto *label = new GuiCheckLabel(this, ticked, node);
    // Bonus lines carry neither mark; requirement lines a tick or a cross.
    label->SetChecked(marked && ticked);
    label->SetCrossed(marked && !ticked);
    label->SetStringID("COURSE_CHECKLABEL", std::vector<std::string>{text});
    return label;
}

void InterfaceCourses::ShowCourseDetails(Datum *course) {
    if (!course) return;
    CourseDetails details;
    details.name = course->GetName();

    auto *courseRecord = dynamic_cast<DatumCourse *>(course);
    const int32_t maxEnergyBonus = courseRecord ? courseRecord->energyMaxBonus : 0;
    std::vector<std::pair<std::string, std::string>> bonusRows;
    const struct {
        int32_t value;
        const char *key;
        const char *templateName;
    } bonuses[] = {
        {course->intelligence, "AMOUNT_INTELLIGENCE", "TEMPLATE_INTELLIGENCE"},
        {course->practicality, "AMOUNT_PRACTICALITY", "TEMPLATE_PRACTICALITY"},
        {course->charisma, "AMOUNT_CHARISMA", "TEMPLATE_CHARISMA"},
        {maxEnergyBonus, "AMOUNT_MAX_ENERGY", "TEMPLATE_MAX_ENERGY"},
    };
    for (const auto &bonus : bonuses)
        if (bonus.value > 0)
            bonusRows.emplace_back(
                FontSystem::GetString(bonus.key, {TessalyExtensions::FormatNumber(bonus.value, false)}),
                bonus.templateName);
    if (bonusRows.empty()) bonusRows.emplace_back(FontSystem::GetString("NONE"), "TEMPLATE_NONE");

    std::vector<RequirementRow> requirementRows;
    if (courseRecord) {
        for (const std::string &id : courseRecord->prerequisites) {
            // A prerequisite id that names no record is a data error: skipped.
            Datum *required = database ? database->GetDatum(id) : nullptr;
            if (!required) continue;
            RequirementRow row;
            row.met = player && player->HasRequirement(id);
            row.fromRecord = true;
            row.text = required->GetName();
            row.templateName = "TEMPLATE_DATUM";
            row.recordId = required->id;
            requirementRows.push_back(row);
        }
    }
    if (requirementRows.empty()) {
        RequirementRow none;
        none.text = FontSystem::GetString("NONE");
        none.templateName = "TEMPLATE_NONE";
        none.marked = false;
        requirementRows.push_back(none);
    }

    for (const auto &[text, templateName] : bonusRows)
        details.bonusLabels.push_back(MakeCheckLabel(templateName, text, false, false));
    for (const RequirementRow &row : requirementRows)
        details.prerequisiteLabels.push_back(MakeCheckLabel(row.templateName, row.text, row.met, row.marked));

    if (infoBox) PendingGarbage::Add(kOldInfoBoxTag, infoBox);
    auto boxFound = templates.find("INFOBOX");
    infoBox = new GuiInfoBoxCourses(this, boxFound != templates.end() ? boxFound->second : nullptr);

    CourseInfo info;
    info.courseName = details.name;
    info.costText = details.costText;
    info.boostLines.assign(details.bonusLabels.begin(), details.bonusLabels.end());
    info.prereqLines.assign(details.prerequisiteLabels.begin(), details.prerequisiteLabels.end());
    infoBox->Fill(info);
    infoBox->setPosition(0.0f, -infoBox->getHeight());
    SeatInfoBox(infoBox, infoBoxContainer);
    infoBox->setVisible(false, false);

    UpdateCostText();
    infoBox->SetLessonsRemaining(player ? player->GetCourseSessionsRemaining(course->id) : 0);

    if (!infoShown) {
        infoShown = true;
        ShowInfoColumn();
    }
    if (infoBackground) infoBackground->SlideElement(TessalyExtensions::TruncateToInt32(infoBox->getHeight()));
    UpdateLearnButton();
}

void InterfaceCourses::ShowInfoColumn() {
    if (KUIElement *info = container("info")) info->setVisible(true, false);
    animateContainer("info", "ANIM_INFO_ARRIVES");
    animateContainer("main", "ANIM_MAIN_MOVE");
}

void InterfaceCourses::UpdateCostText() {
    if (!infoBox || !selectedCourse) return;
    const std::string &id = selectedCourse->id;
    std::string text;
    if (player && player->HasCompletedCourse(id))
        text = FontSystem::GetString("COURSE_COMPLETE");
    else if (!player || !player->HasStartedCourse(id))
        text = PriceOf(selectedCourse) != FullPriceOf(selectedCourse)
                   ? FontSystem::GetString("COURSE_COST_SALE",
                                           {FormatWithThousandsSeparator(PriceOf(selectedCourse)),
                                            FormatWithThousandsSeparator(FullPriceOf(selectedCourse))})
                   : FontSystem::GetString("COURSE_COST_CURRENCY",
                                           {FormatWithThousandsSeparator(PriceOf(selectedCourse))});
    else
        text = FontSystem::GetString("COURSE_ENROLLED");
    infoBox->SetCost(text);
}

void InterfaceCourses::UpdateLearnButton() {
    if (KUIElement *complete = element("TXT_COMPLETE")) complete->setVisible(false, false);
    auto *learn = dynamic_cast<GuiButton *>(element("BTN_LEARN"));
    if (learn) learn->setVisible(true, false);
    if (!selectedCourse || !player) return;
    const std::string &id = selectedCourse->id;
    if (!player->QualifiesFor(id)) {
        if (learn) learn->SetStringID("label", "UNQUALIFIED");
    } else if (!player->HasStartedCourse(id)) {
        if (learn) learn->SetStringID("label", "ENROLL");
    } else if (player->HasCompletedCourse(id)) {
        if (KUIElement *complete = element("TXT_COMPLETE")) complete->setVisible(true, false);
        if (learn) learn->setVisible(false, false);
    } else if (learn) {
        learn->SetStringID("label", "LEARN");
    }
}

void InterfaceCourses::OnLearn(EEvent *) {
    Datum *course = selectedCourse;
    if (!course || !player) return;
    const std::string id = course->id;
    switch (player->CanLearn(id)) {
    case Player::Gate::Open:
        break;
    case Player::Gate::OutOfEnergy:
        GuiNotification::Notify("NOTIFY_TIME_TO_SLEEP");
        return;
    case Player::Gate::Unqualified:
        ShowApplicationFailure();
        return;
    default:
        GuiNotification::Notify("NOTIFY_CLASS_ALREADYCOMPLETED");
        return;
    }
    const float price = static_cast<float>(SaleManager::getSalePrice(course));
    const bool enrolling = !player->HasStartedCourse(id);
    if (enrolling) {
        if (!player->CanAffordWithCash(price)) {
            // The bank covers what cash lacks: the player can fetch it.
            const char *body = player->CanAfford(price) ? "COST_TOO_HIGH_BUT_IN_BANK_BODY" : "COST_TOO_HIGH_BODY";
            EventHandler::TriggerEvents(new EEventPopup("EVENT_POPUP", "STANDARD", "COST_TOO_HIGH_TITLE", body, ""));
            return;
        }
        player->AdjustMoney("onhand", price, true);
    }

    player->Learn(id);
    if (enrolling) {
        ScreenStack::TriggerTutorial("COURSE_ENROLLED");
        // A tip on screen says that the player enrolled; the notice of it
        // would wait behind the tip and show lessons later, when it closes.
        if (ScreenStack::IsTutorialPopupShown()) GuiNotification::Withdraw("NOTIFY_CLASS_ENROLLED");
    }

    auto meter = metersById.find(id);
    if (meter != metersById.end() && meter->second)
        meter->second->SetValue(player->GetCourseProgress(id), true, false);

    GuiItemButton *button = GetCourseButton(id);
    if (player->HasCompletedCourse(id)) {
        if (button) button->SetStringID("TXT_COST", "COURSE_COMPLETE");
        RefreshCourseButtons();
        if (EffectsOnUnlessTurnedOff()) {
            fanfare = new GuiFanfare(this, kBalloons, kConfetti, 0, 0);
            fanfare->Start();
            fanfare->bringToFront();
            new GuiFireworks(this, FireworksSize::Large, kFireworkBursts, 300, 200, g_widescreen ? 1300 : 900, 400,
                             kFireworkFrames, FireworksStart::AfterInterval);
        }
    } else if (button) {
        button->SetStringID("TXT_COST", "COURSE_ENROLLED");
    }

    if (infoBox) infoBox->SetLessonsRemaining(player->GetCourseSessionsRemaining(id));
    // The box's price line turns to what the course is now: enrolled, then
    // completed.
    UpdateCostText();
    UpdateLearnButton();
}

void InterfaceCourses::ShowApplicationFailure() {
    EventHandler::TriggerEvents(new EEventPopup("EVENT_POPUP", "STANDARD", "COURSE_APPLICATION_FAILURE_TITLE",
                                                "COURSE_APPLICATION_FAILURE_BODY", ""));
}

void InterfaceCourses::OnInfoBoxAnimDone(EEvent *) {
    if (infoBox) infoBox->setVisible(true, false);
}

void InterfaceCourses::OnInterfaceChange(EEvent *event) {
    auto *change = dynamic_cast<EEventString *>(event);
    if (!change || change->GetString() != "courses" || !selectedCourse) return;
    ShowInfoColumn();
}

void InterfaceCourses::OnInterfaceHide(EEvent *event) {
    if (ParkInfoOnHide(event, kHiddenColumnX)) infoShown = false;
}
