// View: one screen of the game, and the process-wide stack of screens.
//  [SECTION] The view     an element under the view layer with a container
//                         that holds every widget of the screen, the tables
//                         its template fills, a dimmer and the tutorial
//                         fields; the screen hooks are virtual
//  [SECTION] The stack    the top view is the one the player works with;
//                         views below stay drawn but inactive. A view asks
//                         to close through its close count and the per-frame
//                         step pops it, activates the view below, and then
//                         delivers at most one queued popup event.
//  [SECTION] Window       every window event reaches the game through
//                         HandleWindowEvent: the UI tree first, then the two
//                         focus events, two Alt shortcuts and the top view's
//                         input hooks; losing the focus shows a pause text.
//  [SECTION] Tutorial     a tip is shown in the top view, queued while that
//                         view waits for an answer to another tip, while a
//                         map-only tip meets another screen or while a final
//                         screen is up, or skipped once shown; the base
//                         update works the queue off one tip a frame. Each
//                         view has at most one tip popup and one pulsing
//                         arrow, which a push over the view discards.
// The stack does not own its views: a view belongs to the element tree until
// it is popped, when its new top hands it to deferred deletion.
// Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/KUIElement.h"
#include "game/framework/EventHandler.h"

class EEvent;
class GuiSprite;
class GuiText;
class GuiTutorialPopup;
class XMLData;
struct KWindowEvent;
struct TutorialTip;

class View : public KUIElement {
public:
    // The dimmer a screen opened over another fades the one below to.
    static constexpr float kDimmerAlpha = 0.8f;
    static constexpr double kDimmerMs = 250.0;

    // viewClass: the concrete class name ("ViewMap", ...). Builds the view
    // under the view parent and pushes it when the stack is empty.
    explicit View(std::string viewClass);
    ~View() override;
    View(const View &) = delete;
    View &operator=(const View &) = delete;

    // [SECTION] Virtual operations, in their fixed order
    // Builds the widgets of the merged data's "views" > "view" whose "name"
    // is viewName under the container; nothing when there is none.
    virtual void LoadTemplate(const std::string &viewName);
    // Replaces the view's tutorial popup by one for the tip. A tip with
    // buttons leaves only its own buttons and the sidebar's controls active.
    // The popup goes behind the arrow, and a shown tooltip is hidden.
    virtual void ShowTutorialPopup(const std::string &id, const std::string &text, int32_t popupX,
                                   int32_t popupY, int32_t popupWidth, int32_t popupHeight,
                                   int32_t guidePicture);
    // The tip's popup at its place in the current layout, through the
    // virtual form above.
    void ShowTutorialPopup(const std::string &id, const TutorialTip &tip);
    // Closes the view when it is the top view ("EVENT_CLOSE").
    virtual void Close(EEvent *event);
    // The per-frame update of the top view. The base shows at most one
    // tip: a held one first, on a top view that is no popup (a map-only tip
    // on the map), and then a pending one, while no popup event is queued and neither the
    // challenge victory nor a final screen holds the tips back; screens that
    // override it call it where they want pending tips to show.
    virtual void Update();
    // Closes this view and then every view above the target, one a frame,
    // when the target is on the stack.
    virtual void ShutdownToView(View *target);
    // Hands the closed view to deferred deletion.
    virtual void OnChildClosed(View *closed);
    virtual void OnKey(int32_t keyCode, bool released);
    // The engine key codes of Return and Escape.
    static constexpr int32_t kKeyReturn = 7;
    static constexpr int32_t kKeyEscape = 24;
    // A screen whose one way on is a single button answers the release of
    // Return or Escape as a click on that button: its one named button
    // that is shown (with every element above it up to the view) is
    // clicked, and true comes back. Any other key, a press, or a screen
    // showing no or several named buttons: nothing, and false.
    bool ClickSoleButtonForKey(int32_t keyCode, bool released);
    // Return or Escape while a tip that waits for its answer is shown: a
    // tip with one button takes the key as a click on it; one with two
    // keeps it (it waits for a choice). True when a tip took the key, so
    // that the screen does not act on it too.
    bool AnswerTipForKey(int32_t keyCode, bool released);
    virtual void OnMouseButton(int32_t button, bool released);
    virtual void OnElementHover(KUIMessage *message, bool over);
    virtual void OnViewClosed(View *closed);

    // Fades the dimmer to alpha over the duration (ms) and brings it in
    // front of the view's other widgets.
    void AnimateDimmer(float toAlpha, double durationMs);
    // Subscribes a member handler of this view (or of a subclass) to an
    // event name; the destructor removes it.
    template <class T>
    void AddListener(const std::string &eventName, T *object, void (T::*method)(EEvent *)) {
        EventHandler::appendCallback(eventName, new TCallback<T>(object, method));
    }
    // The view's element-message callback: pointer over and out go to the
    // top view's OnElementHover; every message ends here.
    static void OnElementMessage(KUIMessage *message);
    // [SECTION] Tutorial
    // "EVENT_TRIGGER_LOOP_TUTORIALCIRCLE" and the arrow's start: one pulse
    // of the arrow, up to the large scale and down to the small one; the end
    // of the pulse raises the event again. Nothing without an arrow.
    void LoopTutorialArrow(EEvent *event);
    // Replaces the view's arrow by the circle's picture at the circle's
    // position moved by (dx, dy), turned by its rotation and pulsing between
    // 0.9 and 1.2 times its scale, drawn over the tip popup.
    void ShowTutorialArrow(const std::string &circleID, int32_t dx, int32_t dy);
    // The circle's arrow with its ring around the element's middle, taken
    // where the element comes to rest: a panel's containers that are still
    // sliding in (from off the screen to x 0 under `panel`) count at rest.
    // `alongX` moves the ring along the element, as a share of its width:
    // a tab's ring goes round its end, clear of the word in its middle;
    // `alongY` likewise down the element, as a share of its height. Without
    // the element the arrow stands at its circle's own place.
    void RingTutorialArrow(const std::string &circleID, KUIElement *element, KUIElement *panel,
                           float alongX = 0.5f, float alongY = 0.5f);
    // The arrow shown pulses about `scale` instead of its circle's: a
    // smaller ring that fits between the texts round what it points at.
    void ResizeTutorialArrow(float scale);
    // Makes the arrow shown smaller, where it must, so that its largest
    // pulse stays on the screen and off the words' boxes; it keeps its
    // middle and never grows. Words under its middle are left out.
    void KeepTutorialArrowClearOf(const std::vector<KUIElement *> &words);
    // Makes the arrow shown smaller, where it must, so that its largest
    // pulse reaches no farther than `reach` from its middle; it never grows.
    void LimitTutorialArrowReach(float reach);
    // Stops and deletes the arrow, if any.
    void HideTutorialArrow();
    // The view has a tip popup and it is visible.
    bool IsTutorialPopupShown() const;
    // A press at the window point beside the frame of a shown tip that
    // waits for its one OK closes the tip as its OK does, and is then
    // delivered as usual: what lies under it answers again.
    void CloseTipForPressBeside(int32_t windowX, int32_t windowY);
    // The tip of the view's last popup; empty when none was shown.
    const std::string &GetTutorialPopupID() const { return tutorialPopupID; }
    GuiTutorialPopup *GetTutorialPopup() const { return tutorialPopup; }

    // False when the tip was shown before (or there is no tutorial). Else
    // the tip is queued (no view yet, the top view's tip waits for an
    // answer, a map-only tip and no map on top, a final screen up), held
    // while a popup is on top (marked shown unless it is repeatable, and
    // shown on the screen under the popup once no popup is on top; the
    // rent popup's own tip stands on it) or shown in the top view when
    // tutorials are on or the tip is shown always, and then marked shown
    // unless it is repeatable; true.
    static bool TriggerTutorial(const std::string &id);
    // Tips waiting to be shown, first in first out.
    static const std::deque<std::string> &GetPendingTutorials();
    // Appends the tip to the pending ones, shown when the top view's update
    // comes to it.
    static void QueueTutorial(const std::string &id);
    // Set while a final screen is up: no tip shows, triggered ones wait.
    static bool finalScreenFlag;

    // [SECTION] The stack
    // Pushes the view over the current top, which is deactivated, hidden
    // when asked, taken out of hit testing, its antics stopped and its
    // tutorial popup and arrow handed to deferred deletion; a shown tooltip
    // is hidden. The top view pushed again stays where it is. Null is
    // ignored.
    static void PushView(View *view, bool hidePrevious);
    // Pops the top view (the argument names it for the caller's reading;
    // the stack's top is the one popped) and activates the one below.
    static void PopView(View *top);
    static void Activate(View *view);
    // The view on top, or null when the stack is empty.
    static View *GetTopView();
    // The per-frame step of the main loop.
    static void UpdateViewStack();
    // Appends a copy of the event to the popup queue; the caller keeps its
    // own. Null is ignored.
    static void queuePopup(const EEvent *event);
    // Delivers the first queued popup; with none queued, starts a pending
    // building-unlock animation.
    static void dequeuePopupsAndUnlockBuildingAnimations();

    // Bottom first.
    static const std::vector<View *> &GetViewStack();
    static size_t CountQueuedPopups();
    static bool IsNewViewFlagSet();
    static View *GetShutdownTarget();
    // Deletes every view on the stack and every queued popup, and clears
    // the stack's state, the pending tips and the final-screen flag, so a
    // new game or a test starts clean.
    static void ClearViewStack();

    // [SECTION] Window
    // The game window's event callback; true for every event.
    static bool HandleWindowEvent(KWindowEvent *event);
    // The hidden "GAME_PAUSED" text under the game layer.
    static void CreatePauseOverlay();
    static GuiText *GetPauseOverlay();
    // Deletes the pause overlay (the game layer's shut-down, or a test).
    static void ReleasePauseOverlay();

    // Set by the frame loop: views are made under the view parent, the
    // pause overlay under the game layer (null: the default container).
    static KUIElement *viewParent;
    static KUIElement *gameLayer;

    std::string GetClassName() const { return className; }
    // True for the city map the game is played on; the map screen answers.
    virtual bool IsCityMap() const { return false; }
    bool IsActive() const { return active; }

    // [SECTION] Fields
    KUIElement *container = nullptr;
    std::map<std::string, KUIElement *> namedElements;
    std::vector<KUIElement *> textElements;
    std::map<std::string, KUIElement *> anticElements;
    std::map<std::string, XMLData *> localTemplates;
    bool active = false;
    // 0 stays; n > 0 closes n views from this one down; -1 closes them all.
    int32_t closeCount = 0;
    GuiSprite *dimmer = nullptr;
    std::string tutorialPopupID;
    GuiTutorialPopup *tutorialPopup = nullptr;
    GuiSprite *tutorialArrow = nullptr;
    float arrowLargeScale = 0.0f;
    float arrowSmallScale = 0.0f;
    // Read by other screens; false after construction.
    bool isPopup = false;
    bool isChallengeVictory = false;
    // Counts up from 1 with each view made: what remembers a view past its
    // life keeps this, which a later view made at its address does not take.
    const uint64_t serial;

protected:
    // Called each time the view becomes the active top view.
    virtual void OnActivated() {}

private:
    std::string className;
};
