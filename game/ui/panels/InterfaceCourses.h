// InterfaceCourses: the course panel of the college, the university and the
// gym (layout "courses"). The building id picks the course records listed:
// "bldg_college" the college courses, "bldg_university" the university
// courses, any other id the gym's. Every course gets one card in a scrolling
// grid with its cost, its progress meter and an open or locked look; three
// sort buttons reorder the cards. The player's locked-items list keeps, per
// course type, the courses that were locked when the list was last
// evaluated: courses that opened since play an unlock animation, one after
// another, while the panel is shown and at rest.
// The details column (container "info") shows the selected course in an
// info box with its bonuses, prerequisites, cost and lessons left; the learn
// button enrols the player (paying the price once) and attends one lesson
// per click. A completed course is celebrated and may unlock others.
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/framework/EventHandler.h"
#include "game/ui/panels/Interface.h"

class Datum;
class EEvent;
class GuiAnimatedInfoBackground;
class GuiButton;
class GuiCheckLabel;
class GuiFanfare;
class GuiGridArea;
class GuiInfoBoxCourses;
class GuiItemButton;
class GuiMeter;
class GuiScrollbox;
class GuiSprite;

// What the info box shows of one course. Copying copies the pointers, not
// the labels: the box takes the labels as its children.
struct CourseDetails {
    std::string name;
    // Left empty here; the cost line is written right after the box is filled.
    std::string costText;
    std::vector<GuiCheckLabel *> bonusLabels;
    std::vector<GuiCheckLabel *> prerequisiteLabels;
};

class InterfaceCourses : public Interface {
public:
    static constexpr int32_t kSortNone = 0;
    static constexpr int32_t kSortCost = 1;    // "EVENT_SORTB"
    static constexpr int32_t kSortStatus = 2;  // "EVENT_SORTA"
    static constexpr int32_t kSortSubject = 3; // "EVENT_SORTC"
    // PendingGarbage's descriptor for a replaced info box.
    static constexpr int32_t kOldInfoBoxTag = 1001;

    // One row of the list, copied while sorting.
    struct CourseRow {
        Datum *record = nullptr;
        // Owned by the grid's element tree.
        GuiItemButton *button = nullptr;
    };

    InterfaceCourses(KUIElement *parentElement, const std::string &theBuildingId);
    ~InterfaceCourses() override;
    InterfaceCourses(const InterfaceCourses &) = delete;
    InterfaceCourses &operator=(const InterfaceCourses &) = delete;

    void init();
    // The UI tree's per-frame pass; runs Update.
    void update() override;
    // Steps the unlock animation, then marks the first frame done and, while
    // a course of this school was in progress at construction, asks for the
    // "COURSE_REMINDER" tutorial step (the tutorial shows it once).
    void Update();

    // [SECTION] Course list
    void BuildCourseButtons();
    // The card's texts, price, look (open or locked) and status line; queues
    // a course that qualifies now but was remembered locked.
    void UpdateCourseButton(const std::string &courseId, GuiItemButton *button);
    // Re-evaluates every card in id order, then stores the locked ones.
    void RefreshCourseButtons();
    void LoadKnownLocked();
    void StoreLockedCourses();
    void RefillCourseGrid();
    void StepUnlockAnimation();
    // "EVENT_SORTA", "EVENT_SORTB", "EVENT_SORTC"; the order in force does
    // nothing.
    void OnSort(EEvent *event);
    // Row orders: whether a goes before b.
    bool SortByStatus(const CourseRow &a, const CourseRow &b);
    static bool SortByCost(const CourseRow &a, const CourseRow &b);
    static bool SortBySubject(const CourseRow &a, const CourseRow &b);
    // The subject read from the name ("Science", "Arts", "Business", in that
    // order of search) as 20000, 10000, 30000 or 40000, less the cost.
    static int32_t SubjectKey(const Datum *record);

    // [SECTION] Details column
    void OnCourseSelected(EEvent *event);
    // Moves the "selected" highlight to the card; null does nothing.
    void SelectCourseButton(GuiItemButton *button);
    void ShowCourseDetails(Datum *course);
    void UpdateCostText();
    void UpdateLearnButton();
    void OnLearn(EEvent *event);
    void ShowApplicationFailure();
    void OnInfoBoxAnimDone(EEvent *event);
    void OnInterfaceChange(EEvent *event);
    void OnInterfaceHide(EEvent *event);

    GuiItemButton *GetCourseButton(const std::string &courseId) const;

    std::map<std::string, GuiItemButton *> buttonsById;
    std::map<std::string, bool> knownLocked;
    std::vector<CourseRow> rows;
    // Consumed from the front by the unlock animation.
    std::vector<std::string> newlyUnlocked;
    std::vector<std::string> lockedNow;
    GuiScrollbox *courseList = nullptr;
    GuiGridArea *courseGrid = nullptr;
    std::map<std::string, GuiMeter *> metersById;
    Datum *selectedCourse = nullptr;
    bool infoShown = false;
    // The database's records of courseType, in table order.
    std::vector<Datum *> courses;
    GuiSprite *unlockSprite = nullptr;
    bool finalUnlockPlaying = false;
    bool firstFrameDone = false;
    int32_t courseType = 0;
    int32_t sortMode = kSortNone;
    GuiButton *sortButton = nullptr;
    GuiItemButton *selectedButton = nullptr;
    GuiFanfare *fanfare = nullptr;
    bool courseInProgress = false;
    GuiAnimatedInfoBackground *infoBackground = nullptr;
    KUIElement *infoBoxContainer = nullptr;
    GuiInfoBoxCourses *infoBox = nullptr;

private:
    template <class Handler>
    void AddListener(const char *eventName, Handler handler) {
        EventHandler::appendMemberCallback(eventName, this, handler);
    }
    // A check label from the panel's template, its marks set by the state.
    GuiCheckLabel *MakeCheckLabel(const std::string &templateName, const std::string &text, bool ticked,
                                  bool marked);
    void ShowInfoColumn();
};
