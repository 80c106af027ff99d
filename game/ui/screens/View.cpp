#include "game/ui/screens/View.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>

#include "engine/platform/rendering/KInputDevice.h"
#include "engine/platform/rendering/KWindowD3D9.h"
#include "engine/platform/rendering/KWindowEvent.h"
#include "engine/platform/os/KWindowSystem.h"
#include "engine/platform/os/KWindowSystemTypes.h"
#include "game/ui/widgets/ApplicationListener.h"
#include "game/ui/screens/ViewScreenStack.h"
#include "game/sim/city/BuildingManager.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/sim/city/Tutorial.h"
#include "game/framework/EEvent.h"
#include "game/framework/GameData.h"
#include "game/framework/NameRegistry.h"
#include "game/framework/ScreenGeometry.h"
#include "game/framework/Settings.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/BasicAnimation.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiScrollbox.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "game/ui/widgets/SoundSystem.h"
#include "game/ui/hud/GuiAntic.h"
#include "game/ui/hud/GuiSidebar.h"
#include "game/ui/hud/GuiTutorialPopup.h"

KUIElement *View::viewParent = nullptr;
KUIElement *View::gameLayer = nullptr;
bool View::finalScreenFlag = false;

namespace {

// The HUD and the panels reach the view stack through the screen stack, from
// the start.
[[maybe_unused]] const bool kScreenStackInstalled = [] {
    ViewScreenStack::InstallForRun();
    return true;
}();

// Descriptors of the elements the views hand to deferred deletion.
constexpr int32_t kGarbageClosedView = 100;
constexpr int32_t kGarbageTutorialPopup = 101;
constexpr int32_t kGarbageTutorialArrow = 102;

constexpr float kPauseOverlayWidth = 600.0f;
constexpr float kPauseOverlayHeight = 60.0f;
constexpr float kPauseOverlayY = 400.0f;

constexpr int32_t kArrowCyclesPerFrame = 2;
constexpr int32_t kArrowPulseMs = 500;
constexpr float kArrowLargeFactor = 1.2f;
constexpr float kArrowSmallFactor = 0.9f;

struct StackState {
    // Bottom first.
    std::vector<View *> views;
    // First in, first out; owns the events.
    std::deque<EEvent *> popupQueue;
    View *shutdownTarget = nullptr;
    // Set by every view constructor, cleared at the start of each step.
    bool newView = false;
    GuiText *pauseOverlay = nullptr;
    // Tip ids, first in first out.
    std::deque<std::string> pendingTips;
    // Tips raised while a popup was on top, already marked shown, shown
    // in turn once no popup is on top; first in first out.
    std::deque<std::string> heldTips;
};

StackState &State() {
    static StackState state;
    return state;
}

bool OnStack(const View *view) {
    const std::vector<View *> &views = State().views;
    return std::find(views.begin(), views.end(), view) != views.end();
}

// The tips that give way to every other pending tip.
bool GivesWay(const std::string &id) {
    return id == "RENT_DUE_1" || id == "SALE";
}

// A dialog waits for the player's answer over the screen that opened it (a
// popup's message, the bank's amount): a tip raised meanwhile waits until
// it closes and then stands on that screen, never over the dialog.
bool IsDialog(const View *view) {
    return view->hasClassTag("ViewPopup") || view->hasClassTag("ViewAmountSelect");
}

bool AltHeld(int32_t virtualKey) {
    return KWindowSystem::get()->asyncKeyDown(virtualKey);
}

// The serial of the last view made.
uint64_t s_lastViewSerial = 0;

} // namespace

// [SECTION] The view

View::View(std::string viewClass)
    : KUIElement(viewParent), serial(++s_lastViewSerial), className(std::move(viewClass)) {
    addClassTag("View");
    addClassTag(className.c_str());
    // Its tooltips stand over the rest of it but under a screen opened
    // over it.
    setOnTopScope(true);
    setName(className.c_str());
    const float lw = static_cast<float>(ScreenGeometry::LogicalWidth());
    const float lh = static_cast<float>(ScreenGeometry::kLogicalHeight);
    setPosition(0.0f, 0.0f);
    setSize(lw, lh);
    setMessageCallback(&View::OnElementMessage);

    StackState &stackState = State();
    stackState.shutdownTarget = nullptr;
    stackState.newView = true;

    container = new KUIElement(this);
    container->setName(("View Container - " + className).c_str());
    container->setSize(lw, lh);

    dimmer = new GuiSprite(container, 0, false);
    dimmer->AddFrame("images/black.jpg", 1, false, 0);
    dimmer->setAlpha(0.0f);

    AddListener("EVENT_CLOSE", this, &View::Close);
    AddListener("EVENT_TRIGGER_LOOP_TUTORIALCIRCLE", this, &View::LoopTutorialArrow);

    if (stackState.views.empty()) PushView(this, false);
}

View::~View() {
    if (tutorialArrow) BasicAnimation::StopAnimationsOfElement(tutorialArrow);
    EventHandler::RemoveEventsRelatedTo(this);
    // A view deleted while still on the stack leaves it, so the stack never
    // holds a dangling pointer.
    StackState &stackState = State();
    stackState.views.erase(std::remove(stackState.views.begin(), stackState.views.end(), this),
                           stackState.views.end());
    if (stackState.shutdownTarget == this) stackState.shutdownTarget = nullptr;
    delete container;
    container = nullptr;
    dimmer = nullptr;
    tutorialPopup = nullptr;
    tutorialArrow = nullptr;
    namedElements.clear();
    textElements.clear();
    anticElements.clear();
    localTemplates.clear();
}

void View::LoadTemplate(const std::string &viewName) {
    if (!g_gameData) return;
    XMLData *views = g_gameData->GetChild("views");
    if (!views) return;
    XMLData *node = views->GetChildWithProperty("view", "name", viewName.c_str());
    if (!node) {
        NameRegistry::NoteFailedLookup("view", viewName);
        return;
    }
    CreateAllFromXML(&namedElements, &localTemplates, node, container, &textElements, &anticElements,
                     nullptr);
}

void View::ShowTutorialPopup(const std::string &id, const std::string &text, int32_t popupX, int32_t popupY,
                             int32_t popupWidth, int32_t popupHeight, int32_t guidePicture) {
    delete tutorialPopup;
    tutorialPopup =
        new GuiTutorialPopup(this, id, text, popupX, popupY, popupWidth, popupHeight, guidePicture);
    tutorialPopupID = id;
    if (GuiButton *first = tutorialPopup->firstButton) {
        GuiButton::SetAllActive(false);
        first->SetActive(true);
        first->setInteractive(true);
        if (g_sidebar) g_sidebar->EnableControls();
        if (tutorialPopup->secondButton) tutorialPopup->secondButton->SetActive(true);
    }
    if (tutorialArrow) tutorialPopup->moveBehind(tutorialArrow);
    if (GuiTip::s_shownTip) {
        GuiTip::s_shownTip->Hide();
        GuiTip::s_shownTip = nullptr;
    }
}

void View::ShowTutorialPopup(const std::string &id, const TutorialTip &tip) {
    ShowTutorialPopup(id, tip.text, g_widescreen ? tip.wideX : tip.x, g_widescreen ? tip.wideY : tip.y, tip.width,
                      tip.height, tip.guidePose);
}

void View::Update() {
    StackState &stackState = State();
    std::deque<std::string> &held = stackState.heldTips;
    const bool tipWaits = IsTutorialPopupShown() && tutorialPopup->firstButton;
    if (!held.empty() && g_tutorial && GetTopView() == this && !IsDialog(this) && !tipWaits &&
        stackState.popupQueue.empty() && !finalScreenFlag) {
        const TutorialTip tip = g_tutorial->getTip(held.front());
        if (!tip.mapOnly || hasClassTag("ViewMap")) {
            const std::string id = std::move(held.front());
            held.pop_front();
            ShowTutorialPopup(id, tip);
            return;
        }
    }
    std::deque<std::string> &pending = stackState.pendingTips;
    if (!stackState.popupQueue.empty() || pending.empty() || finalScreenFlag) return;
    // Without a city nothing holds the tips back.
    if (g_orvantaManager && g_orvantaManager->victoryInProgress) return;
    std::string id = std::move(pending.front());
    pending.pop_front();
    // Two tips that only give way to each other would wait for ever.
    if (GivesWay(id) && std::any_of(pending.begin(), pending.end(),
                                    [](const std::string &other) { return !GivesWay(other); })) {
        pending.push_back(std::move(id));
        return;
    }
    TriggerTutorial(id);
}

void View::Close(EEvent *) {
    if (GetTopView() != this) return;
    closeCount = 1;
    active = false;
}

void View::ShutdownToView(View *target) {
    // A target that is not on the stack changes nothing.
    if (!target || !OnStack(target)) return;
    State().shutdownTarget = target;
    closeCount = 1;
}

void View::OnChildClosed(View *closed) {
    PendingGarbage::Add(kGarbageClosedView, closed);
    EventHandler::removeDeleted();
}

void View::OnKey(int32_t, bool) {}

bool View::ClickSoleButtonForKey(int32_t keyCode, bool released) {
    if (!released || (keyCode != kKeyReturn && keyCode != kKeyEscape)) return false;
    GuiButton *sole = nullptr;
    for (const auto &entry : namedElements) {
        KUIElement *element = entry.second;
        if (!element || !element->hasClassTag("GuiButton")) continue;
        bool shown = true;
        for (KUIElement *at = element; at && at != this; at = at->getParent())
            if (!at->visible) shown = false;
        if (!shown || element == sole) continue;
        if (sole) return false;
        sole = static_cast<GuiButton *>(element);
    }
    if (!sole) return false;
    // The button's own click: its sound and event, or nothing while it is
    // inactive (a tip that waits for its own answer).
    sole->click();
    return true;
}

bool View::AnswerTipForKey(int32_t keyCode, bool released) {
    if (keyCode != kKeyReturn && keyCode != kKeyEscape) return false;
    if (!IsTutorialPopupShown() || !tutorialPopup->firstButton || !tutorialPopup->firstButton->visible) return false;
    const bool choice = tutorialPopup->secondButton && tutorialPopup->secondButton->visible;
    // The press is kept too, so that the screen sees neither half.
    if (released && !choice) tutorialPopup->firstButton->click();
    return true;
}

void View::OnMouseButton(int32_t, bool) {}

void View::OnElementHover(KUIMessage *, bool) {}

void View::OnViewClosed(View *) {}

void View::AnimateDimmer(float toAlpha, double durationMs) {
    if (!dimmer) return;
    dimmer->animateAlphaTo(toAlpha, 0.0, durationMs, 0);
    dimmer->bringToFront();
}

void View::OnElementMessage(KUIMessage *message) {
    if (!message) return;
    const bool over = message->code == KUIMessage::kel(1);
    if (!over && message->code != KUIMessage::kel(2)) return;
    if (View *top = GetTopView()) top->OnElementHover(message, over);
}

// [SECTION] Tutorial

void View::LoopTutorialArrow(EEvent *) {
    if (!tutorialArrow) return;
    auto *grow = new AnimationScale(tutorialArrow, kArrowPulseMs, arrowLargeScale, arrowLargeScale,
                                    BasicAnimation::s_biasOut);
    auto *shrink = new AnimationScale(tutorialArrow, kArrowPulseMs, arrowSmallScale, arrowSmallScale,
                                      BasicAnimation::s_biasOut);
    shrink->SetCompleteEvent(new EEvent("EVENT_TRIGGER_LOOP_TUTORIALCIRCLE"));
    grow->nextAnimations.push_back(shrink);
    BasicAnimation::AddAnimation(grow);
}

void View::ShowTutorialArrow(const std::string &circleID, int32_t dx, int32_t dy) {
    // The arrow is the tutorial's: a player who switched it off sees none.
    if (!g_tutorial || !g_tutorial->enabled) return;
    const TutorialCircle circle = g_tutorial->getCircle(circleID);
    HideTutorialArrow();
    tutorialArrow = new GuiSprite(this, kArrowCyclesPerFrame, false);
    tutorialArrow->AddFrame(("images/tutorial/" + circle.image).c_str(), 1, false, 0);
    tutorialArrow->addClassTag("TutorialArrow");
    const int32_t arrowX = (g_widescreen ? circle.wideX : circle.x) + dx;
    const int32_t arrowY = (g_widescreen ? circle.wideY : circle.y) + dy;
    tutorialArrow->setPosition(static_cast<float>(arrowX), static_cast<float>(arrowY));
    tutorialArrow->setScale(0.0f);
    tutorialArrow->setRotation(circle.rotation);
    arrowLargeScale = circle.scale * kArrowLargeFactor;
    arrowSmallScale = circle.scale * kArrowSmallFactor;
    tutorialArrow->pulseScale = arrowLargeScale;
    LoopTutorialArrow(nullptr);
    if (tutorialPopup) tutorialArrow->moveInFrontOf(tutorialPopup);
}

namespace {

// The place of `from`'s local point in the arrow's parent, where the arrow
// is placed: window pixels are logical ones times the screen's scale when
// the game is drawn larger than its logical screen.
void ArrowFramePoint(KUIElement *frame, KUIElement *from, float fromX, float fromY, float *localX, float *localY) {
    float windowX = 0, windowY = 0;
    from->localToWindow(fromX, fromY, &windowX, &windowY);
    // Brings the parent's world up to date before it is inverted.
    frame->localToWindow(0, 0, nullptr, nullptr);
    frame->windowToLocal(windowX, windowY, localX, localY);
}

} // namespace

void View::RingTutorialArrow(const std::string &circleID, KUIElement *element, KUIElement *panel, float alongX,
                             float alongY) {
    ShowTutorialArrow(circleID, 0, 0);
    if (!tutorialArrow || !element || !g_tutorial) return;
    KUIElement *frame = tutorialArrow->getParent();
    if (!frame) return;
    float targetX = 0, targetY = 0;
    KUIElement::updateAll();
    ArrowFramePoint(frame, element, element->getWidth() * alongX, element->getHeight() * alongY, &targetX, &targetY);
    for (KUIElement *up = element; panel && up && up->getParent(); up = up->getParent())
        if (up->getParent() == panel) targetX -= up->getX();
    // The ring's middle, measured at its resting size.
    tutorialArrow->setScale(g_tutorial->getCircle(circleID).scale);
    KUIElement::updateAll();
    float ringX = 0, ringY = 0;
    ArrowFramePoint(frame, tutorialArrow, tutorialArrow->getWidth() / 2.0f, tutorialArrow->getHeight() / 2.0f, &ringX,
                    &ringY);
    ShowTutorialArrow(circleID, static_cast<int32_t>(targetX - ringX), static_cast<int32_t>(targetY - ringY));
}

void View::KeepTutorialArrowClearOf(const std::vector<KUIElement *> &words) {
    if (!tutorialArrow) return;
    KUIElement *frame = tutorialArrow->getParent();
    const float size = std::max(tutorialArrow->getWidth(), tutorialArrow->getHeight());
    if (!frame || size <= 0.0f || arrowLargeScale <= 0.0f) return;
    float middleX = 0, middleY = 0;
    ArrowFramePoint(frame, tutorialArrow, tutorialArrow->getWidth() / 2.0f, tutorialArrow->getHeight() / 2.0f,
                    &middleX, &middleY);
    // The farthest the largest pulse may reach from the middle: to the
    // screen's edges and to the nearest point of each word's box.
    float reach = std::min({middleX, middleY, static_cast<float>(ScreenGeometry::LogicalWidth()) - middleX,
                            static_cast<float>(ScreenGeometry::kLogicalHeight) - middleY});
    for (KUIElement *word : words) {
        if (!word) continue;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        ArrowFramePoint(frame, word, 0.0f, 0.0f, &x0, &y0);
        ArrowFramePoint(frame, word, word->getWidth(), word->getHeight(), &x1, &y1);
        const float dx = std::max({std::min(x0, x1) - middleX, 0.0f, middleX - std::max(x0, x1)});
        const float dy = std::max({std::min(y0, y1) - middleY, 0.0f, middleY - std::max(y0, y1)});
        if (dx == 0.0f && dy == 0.0f) continue;
        reach = std::min(reach, std::sqrt(dx * dx + dy * dy));
    }
    LimitTutorialArrowReach(reach);
}

void View::LimitTutorialArrowReach(float reach) {
    if (!tutorialArrow) return;
    const float size = std::max(tutorialArrow->getWidth(), tutorialArrow->getHeight());
    if (size <= 0.0f || arrowLargeScale <= 0.0f) return;
    // A pixel to spare: the arrow stands on whole pixels.
    const float scale = arrowLargeScale / kArrowLargeFactor;
    const float fitted = std::max(0.0f, reach - 1.0f) / (size / 2.0f * kArrowLargeFactor);
    if (fitted < scale) ResizeTutorialArrow(fitted);
}

void View::ResizeTutorialArrow(float scale) {
    if (!tutorialArrow) return;
    BasicAnimation::StopAnimationsOfElement(tutorialArrow);
    tutorialArrow->setScale(0.0f);
    arrowLargeScale = scale * kArrowLargeFactor;
    arrowSmallScale = scale * kArrowSmallFactor;
    tutorialArrow->pulseScale = arrowLargeScale;
    LoopTutorialArrow(nullptr);
}

void View::HideTutorialArrow() {
    if (!tutorialArrow) return;
    BasicAnimation::StopAnimationsOfElement(tutorialArrow);
    delete tutorialArrow;
    tutorialArrow = nullptr;
}

bool View::IsTutorialPopupShown() const {
    return tutorialPopup && tutorialPopup->visible;
}

void View::CloseTipForPressBeside(int32_t windowX, int32_t windowY) {
    GuiTutorialPopup *tip = tutorialPopup;
    if (!active || !tip || !tip->visible || !tip->firstButton || tip->secondButton || !tip->frameContainer) return;
    // A tip with a pair of answers waits for one of them.
    float frameX = 0.0f, frameY = 0.0f;
    tip->frameContainer->windowToLocal(static_cast<float>(windowX), static_cast<float>(windowY), &frameX, &frameY);
    if (frameX >= 0.0f && frameY >= 0.0f && frameX < tip->frameContainer->getWidth() &&
        frameY < tip->frameContainer->getHeight())
        return;
    // The player went on to something else: the tip has been seen, and the
    // press reaches what it was meant for once the buttons answer again.
    EventHandler::TriggerEvents(new EEvent("EVENT_CLOSE_TUTORIAL"));
}

bool View::TriggerTutorial(const std::string &id) {
    if (!g_tutorial) return false;
    const TutorialTip tip = g_tutorial->getTip(id);
    if (tip.shown) return false;

    View *top = GetTopView();
    const bool waitsForAnswer = top && top->IsTutorialPopupShown() && top->tutorialPopup->firstButton;
    const bool waitsForMap = top && tip.mapOnly && !top->hasClassTag("ViewMap");
    if (!top || waitsForAnswer || waitsForMap || finalScreenFlag) {
        State().pendingTips.push_back(id);
        return true;
    }
    // A dialog is read alone: a tip raised with it (the alert bar's, with
    // the sale's popup; a building's own, with the bank's amount) stands on
    // the screen under it once it closes. It counts as shown at once, so
    // that nothing waiting on it is held up meanwhile: the alert manager
    // takes every alert again. The rent's second tip explains the rent
    // popup it stands on.
    if (IsDialog(top) && id != "RENT_DUE_2" && (g_tutorial->enabled || tip.always)) {
        State().heldTips.push_back(id);
        if (!tip.repeatable) g_tutorial->setShown(id, true, false);
        return true;
    }
    if (g_tutorial->enabled || tip.always) {
        top->ShowTutorialPopup(id, tip);
    }
    if (!tip.repeatable) g_tutorial->setShown(id, true, false);
    return true;
}

const std::deque<std::string> &View::GetPendingTutorials() {
    return State().pendingTips;
}

void View::QueueTutorial(const std::string &id) {
    State().pendingTips.push_back(id);
}

// [SECTION] The stack

void View::PushView(View *view, bool hidePrevious) {
    if (!view) return;
    View *top = GetTopView();
    // A view pushed onto an empty stack covers nothing: it is its own
    // previous top.
    View *previous = top ? top : view;
    if (previous->active && previous != view) {
        previous->active = false;
        if (hidePrevious) previous->setVisible(false, false);
        previous->setEnabled(false);
        for (auto &entry : previous->anticElements) {
            if (!entry.second || !entry.second->hasClassTag("GuiAntic")) continue;
            auto *antic = static_cast<GuiAntic *>(entry.second);
            antic->active = false;
            antic->StopAll();
        }
        if (previous->tutorialPopup) {
            PendingGarbage::Add(kGarbageTutorialPopup, previous->tutorialPopup);
            previous->tutorialPopup = nullptr;
        }
        if (previous->tutorialArrow) {
            BasicAnimation::StopAnimationsOfElement(previous->tutorialArrow);
            PendingGarbage::Add(kGarbageTutorialArrow, previous->tutorialArrow);
            previous->tutorialArrow = nullptr;
        }
    }
    if (GuiTip::s_shownTip) {
        GuiTip::s_shownTip->Hide();
        GuiTip::s_shownTip = nullptr;
    }
    if (top == view) return;
    State().views.push_back(view);
    Activate(view);
}

void View::PopView(View *) {
    std::vector<View *> &views = State().views;
    if (views.empty()) return;
    View *closed = views.back();
    views.pop_back();
    if (views.empty()) return;

    View *next = views.back();
    if (closed->closeCount == -1) {
        next->closeCount = -1;
    } else if (closed->closeCount > 0) {
        closed->closeCount--;
        next->closeCount = closed->closeCount;
    }
    Activate(next);
    if (next->dimmer) next->dimmer->animateAlphaTo(0.0f, 0.0, 250.0, 0);
    next->OnViewClosed(closed);
    dequeuePopupsAndUnlockBuildingAnimations();
    closed->closeCount = 0;
    closed->active = false;
    next->OnChildClosed(closed);
}

void View::Activate(View *view) {
    if (!view) return;
    view->active = true;
    view->setVisible(true, false);
    view->setEnabled(true);
    GuiButton::SetAllActive(true);
    for (auto &entry : view->anticElements) {
        if (!entry.second || !entry.second->hasClassTag("GuiAntic")) continue;
        auto *antic = static_cast<GuiAntic *>(entry.second);
        antic->active = true;
        antic->Start();
    }
    view->OnActivated();
}

View *View::GetTopView() {
    const std::vector<View *> &views = State().views;
    return views.empty() ? nullptr : views.back();
}

void View::UpdateViewStack() {
    StackState &stackState = State();
    if (stackState.views.empty()) return;
    stackState.newView = false;
    GetTopView()->Update();

    // The update may have pushed or popped views.
    View *top = GetTopView();
    if (!top) return;
    if (top->closeCount != 0) {
        PopView(top);
        return;
    }
    if (!stackState.shutdownTarget) return;
    if (top == stackState.shutdownTarget)
        stackState.shutdownTarget = nullptr;
    else if (OnStack(stackState.shutdownTarget))
        PopView(top);
    else
        stackState.shutdownTarget = nullptr;
}

void View::queuePopup(const EEvent *event) {
    if (!event) return;
    State().popupQueue.push_back(event->Clone());
}

void View::dequeuePopupsAndUnlockBuildingAnimations() {
    std::deque<EEvent *> &queue = State().popupQueue;
    if (!queue.empty()) {
        EEvent *event = queue.front();
        queue.pop_front();
        EventHandler::TriggerEvents(event);
        return;
    }
    if (g_buildingManager && g_buildingManager->unlockAnimationPending)
        EventHandler::TriggerEvents(new EEvent("EVENT_START_UNLOCK_ANIMATION"));
}

const std::vector<View *> &View::GetViewStack() {
    return State().views;
}

size_t View::CountQueuedPopups() {
    return State().popupQueue.size();
}

bool View::IsNewViewFlagSet() {
    return State().newView;
}

View *View::GetShutdownTarget() {
    return State().shutdownTarget;
}

void View::ClearViewStack() {
    StackState &stackState = State();
    // Moved out first: a view's destructor sees an empty stack. A view that
    // was pushed twice is deleted once.
    std::vector<View *> views = std::move(stackState.views);
    stackState.views.clear();
    std::sort(views.begin(), views.end());
    views.erase(std::unique(views.begin(), views.end()), views.end());
    for (View *view : views)
        delete view;
    for (EEvent *event : stackState.popupQueue)
        delete event;
    stackState.popupQueue.clear();
    stackState.shutdownTarget = nullptr;
    stackState.newView = false;
    stackState.pendingTips.clear();
    stackState.heldTips.clear();
    finalScreenFlag = false;
}

// [SECTION] Window

bool View::HandleWindowEvent(KWindowEvent *event) {
    if (!event) return true;
    const int32_t type = event->type;
    const bool focusChange = type == KWindowEvent::kActivated || type == KWindowEvent::kDeactivated;
    // A view built in this frame has not run its first step yet.
    if (State().newView && !focusChange) return true;
    if (type == KWindowEvent::kButtonDown)
        if (View *top = GetTopView()) top->CloseTipForPressBeside(event->x, event->y);
    if (KUIElement::dispatchEvent(event)) return true;

    GuiText *overlay = State().pauseOverlay;
    switch (type) {
    case KWindowEvent::kActivated:
        SoundSystem::ResumeAll();
        if (overlay) overlay->setVisible(false, false);
        return true;
    case KWindowEvent::kDeactivated:
        SoundSystem::SuspendAll();
        if (overlay) overlay->setVisible(true, false);
        return true;
    case KWindowEvent::kButtonUp:
    case KWindowEvent::kButtonDown:
        if (View *top = GetTopView()) top->OnMouseButton(event->button, type == KWindowEvent::kButtonUp);
        return true;
    case KWindowEvent::kWheel:
        GuiScrollbox::ScrollAt(static_cast<float>(event->x), static_cast<float>(event->y),
                               event->wheelDelta / WHEEL_DELTA);
        return true;
    case KWindowEvent::kKeyDown:
    case KWindowEvent::kKeyUp: {
        const bool pressed = type == KWindowEvent::kKeyDown;
        if (pressed && event->keyCode == KInputDevice::getKeyCode('Q') && AltHeld(VK_MENU)) {
            EventHandler::TriggerEvents(new EEvent("EVENT_DISABLE_SAVES"));
            ApplicationListener::RequestQuit();
        } else if (pressed && event->keyCode == KInputDevice::getKeyCode(VK_RETURN) &&
                   (AltHeld(VK_LMENU) || AltHeld(VK_RMENU))) {
            const bool fullscreen =
                Settings::current ? Settings::current->fullscreen : ScreenGeometry::fullscreenFlag;
            ApplicationListener::SetFullscreen(!fullscreen);
        } else if (View *top = GetTopView()) {
            top->OnKey(event->keyCode, type == KWindowEvent::kKeyUp);
        }
        return true;
    }
    default:
        return true;
    }
}

void View::CreatePauseOverlay() {
    ReleasePauseOverlay();
    auto *overlay = new GuiText(gameLayer);
    overlay->setAlignment(2);
    overlay->setPosition((static_cast<float>(ScreenGeometry::LogicalWidth()) - kPauseOverlayWidth) / 2.0f,
                         kPauseOverlayY);
    overlay->setSize(kPauseOverlayWidth, kPauseOverlayHeight);
    overlay->SetStringID("GAME_PAUSED");
    overlay->setVisible(false, false);
    State().pauseOverlay = overlay;
}

GuiText *View::GetPauseOverlay() {
    return State().pauseOverlay;
}

void View::ReleasePauseOverlay() {
    delete State().pauseOverlay;
    State().pauseOverlay = nullptr;
}
