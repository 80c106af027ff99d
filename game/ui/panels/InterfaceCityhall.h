// InterfaceCityhall: the city hall's job board ("bldg_cityhall", layout
// "cityhall"). Every job record but "JOB_NONE" gets one button in a
// scrolling grid: open jobs from "TEMPLATE_BTN_JOB" (with the expert mark
// once mastered), jobs the player does not qualify for from
// "TEMPLATE_BTN_LOCKED". The board marks the player's current job and the
// selected job, and orders the rows by one of three keys (the data's sort
// buttons raise "EVENT_SORTA", "EVENT_SORTB" and "EVENT_SORTC").
// It also keeps, in the player's locked-items list for jobs, the jobs that
// were locked when the board was last built; jobs that have opened since
// are queued in newlyUnlocked for the unlock celebration.
// The board is built once; only the order and the marks change later.
//  [SECTION] Details   a click on a job opens the details column: the box
//                      with the requirement checklist and the recommended
//                      clothes, the unrolling background and the apply
//                      button; applying hires or explains the refusal
//  [SECTION] Unlocks   the newly opened jobs celebrated one after another
//                      from the per-frame update
//  [SECTION] Tutorial  the first-job step: only the reachable jobs and the
//                      apply button react, and a hint on selection
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/ui/panels/Interface.h"
#include "game/ui/panels/RequirementRow.h"

class Datum;
class DatumJob;
class EEvent;
class GuiButton;
class GuiFanfare;
class GuiGridArea;
class GuiInfoBoxJobs;
class GuiItemButton;
class GuiScrollbox;
class GuiSprite;

class InterfaceCityhall : public Interface {
public:
    // Sort keys; 0 only before the first sort.
    static constexpr int32_t kSortNone = 0;
    static constexpr int32_t kSortWage = 1;      // "EVENT_SORTB"
    static constexpr int32_t kSortQualified = 2; // "EVENT_SORTA"
    static constexpr int32_t kSortDistance = 3;  // "EVENT_SORTC"
    static constexpr double kCurrentMarkMs = 200.0;

    // One row of the board, copied while sorting.
    struct JobEntry {
        DatumJob *job = nullptr;
        // The job's building id, lower case.
        std::string buildingId;
        // The building record's display name; the id when the table has no
        // such record.
        std::string buildingName;
        // Owned by the grid's element tree.
        GuiItemButton *button = nullptr;
    };

    // A job paying this or more tells the tutorial that its details were seen.
    static constexpr int32_t kSawDetailsWage = 15;

    explicit InterfaceCityhall(KUIElement *parentElement);
    ~InterfaceCityhall() override;
    InterfaceCityhall(const InterfaceCityhall &) = delete;
    InterfaceCityhall &operator=(const InterfaceCityhall &) = delete;

    void init();
    void BuildJobButtons();
    // Puts the rows' buttons into the grid in row order.
    void RefillJobGrid();
    // Moves the "selected" highlight to the button; null does nothing.
    void SelectJobButton(GuiItemButton *button);
    // Takes the current-job mark off the old job's button and puts it on the
    // new one's, growing in from twice its size; an id without a button
    // changes nothing on its side.
    void MarkCurrentJob(const std::string &oldId, const std::string &newId);
    // "EVENT_SORTA", "EVENT_SORTB", "EVENT_SORTC"; the current key does
    // nothing.
    void OnSort(EEvent *event);
    // "EVENT_INFOBOX_ANIM_DONE", raised when the details background has
    // unrolled: the details box shows.
    void OnInfoBoxAnimDone(EEvent *event);

    // [SECTION] Details
    // "EVENT_JOB_SELECTED" (the job button and the job id): highlight, the
    // details of a job not selected before, then the tutorial hint.
    void OnJobSelected(EEvent *event);
    // Replaces the details box by one for the job and unrolls the background
    // over it; the first call opens the details column. Null does nothing.
    void ShowJobDetails(DatumJob *job);
    // The job's checklist: the trait minimums above 0 (practicality,
    // charisma, intelligence), then the prerequisites in record order; the
    // single unmet "NONE" line when there is nothing to meet.
    std::vector<RequirementRow> RequirementRows(const DatumJob &job);
    // The clothing factor as a whole percentage, truncated toward zero.
    static int32_t ClothingPercent(float factor);
    // "EVENT_INTERFACE_CHANGE": the board sliding back in re-opens the
    // details column of the selected job.
    void OnInterfaceChange(EEvent *event);
    // "EVENT_CITYHALL_GRIDBOX_OK_BUTTON": hires the player for the selected
    // job, or answers why not.
    void OnApply(EEvent *event);
    // The "JOB_APPLICATION_FAILURE" popup listing the unmet minimums and
    // prerequisites of the selected job.
    void ShowApplicationFailure();

    // [SECTION] Unlocks
    // The per-frame update: one unlock step, then the first frame counts as
    // passed.
    void update() override;
    void StepUnlockAnimation();
    // The scroll row that brings the button into view: its row less one,
    // less half the grid's visible rows (integer halving).
    int32_t UnlockScrollRow(GuiItemButton *button) const;

    // [SECTION] Tutorial
    // Only the jobs, the apply button and the sidebar's controls react; the
    // list cannot be scrolled.
    void ActivateTutorialButtons();

    // Row orders: whether a goes before b.
    // Qualified jobs first, then lower wage (WageFor).
    bool SortByQualified(const JobEntry &a, const JobEntry &b);
    // The wage of one shift the player would earn in the job now, with the
    // raise of a job he is an expert of; the base wage without a player.
    int32_t WageFor(const DatumJob *job) const;
    // Lower wage (WageFor), then the names' bytes.
    bool SortByWage(const JobEntry &a, const JobEntry &b);
    // Shorter route from the player's home to the job's building, then lower
    // wage.
    bool SortByDistance(const JobEntry &a, const JobEntry &b);

    GuiItemButton *GetJobButton(const std::string &id) const;

    std::map<std::string, GuiItemButton *> jobButtons;
    std::map<std::string, bool> knownLocked;
    std::vector<JobEntry> rows;
    // Consumed from the front by the unlock celebration.
    std::vector<std::string> newlyUnlocked;
    std::vector<std::string> lockedNow;
    GuiGridArea *jobGrid = nullptr;
    GuiScrollbox *scrollBox = nullptr;
    GuiInfoBoxJobs *detailsBox = nullptr;
    bool detailsShown = false;
    DatumJob *selectedJob = nullptr;
    // The record database's jobs, in table order.
    std::vector<Datum *> jobList;
    GuiSprite *unlockSprite = nullptr;
    bool finalUnlockStarted = false;
    bool firstFramePassed = false;
    int32_t sortKey = kSortNone;
    GuiItemButton *selectedJobButton = nullptr;
    GuiButton *selectedSortButton = nullptr;
    GuiFanfare *fanfare = nullptr;
    KUIElement *detailsBackground = nullptr;

private:
    int32_t DistanceFromHome(const JobEntry &entry) const;
    // Puts the apply button's face for the selected job.
    void UpdateApplyButton();
    // Shows "info", moves "main" and plays the apply button's and the
    // background's opening animation; answers that animation's duration (-1
    // without one).
    int32_t OpenDetailsColumn();
    int32_t DetailsHeight() const;
};
