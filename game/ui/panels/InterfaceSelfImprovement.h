// InterfaceSelfImprovement: the challenge panel of the self-help centre
// (layout "self_help"). Beside the challenge pie it shows one challenge: its
// name and help, one check line per requirement, its reward and whether it
// is locked, done or under way. The player picks a challenge on the pie or
// lets the computer suggest one, and accepts it, against an opponent when
// the challenge has one and the player agrees in the opponent popup.
//  - Sliding in from the right (building instance) announces the challenges
//    that became available one after another on the pie, then clears the
//    selection and lets the pie take clicks again.
//  - The challenge victory screen embeds a second instance (inVictoryScreen)
//    that reveals the finished challenge's lines one every 13 frames, with a
//    pop-in sound for a ticked line and the counter sound for the others,
//    then raises "EVENT_CHALLENGE_ANIMATION_CONTINUE".
//  - While a victory sequence runs (OrvantaManager::victoryInProgress), the
//    guarded handlers of every other instance do nothing.
// The reveal cursor is an index into the lines of the last Refresh; a
// Refresh ends a running reveal, so the cursor never outlives its lines.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/framework/EventHandler.h"
#include "game/ui/panels/Interface.h"

class Challenge;
class EEvent;
class GuiCheckLabel;
class KSound;

class InterfaceSelfImprovement : public Interface {
public:
    static constexpr int32_t kRevealFrames = 12;
    static constexpr int32_t kFirstAnnouncementMs = 1500;
    static constexpr int32_t kAnnouncementGapMs = 650;

    InterfaceSelfImprovement(KUIElement *parentElement, bool announceUnlocks);
    ~InterfaceSelfImprovement() override;
    InterfaceSelfImprovement(const InterfaceSelfImprovement &) = delete;
    InterfaceSelfImprovement &operator=(const InterfaceSelfImprovement &) = delete;

    void init();
    // Shows the state of `challenge`, or the selection prompt without one;
    // rebuilds the requirement lines and ends a running reveal.
    void Refresh();
    // Shows the challenge and starts the reveal of its lines (all hidden).
    void SetChallenge(Challenge *shown);
    // Shows the next line; past the last one ends the reveal with
    // "EVENT_CHALLENGE_ANIMATION_CONTINUE" once. Does nothing after that.
    void RevealNextStep();
    // The UI tree's per-frame pass; runs Update.
    void update() override { Update(); }
    // Counts the reveal down; a line every 13 frames. Outside the victory
    // screen, a challenge the panel chose itself that is done by now (taken
    // and met at once, or won while the panel was open) gives way to the
    // next challenge to take; in the victory screen only the challenge taken
    // there does, so the celebrated one stays shown until the player takes
    // the next.
    void Update();
    // The challenge under way, or between challenges the next one to take,
    // ready to accept; the player's pick on the pie is set aside.
    void ShowChallengeToTake();
    // The base slide, then the unlock announcements when asked for.
    void slideInFromRight() override;
    // With no opponent, or against the opponent (withOpponent); close raises
    // "EVENT_CLOSE" outside the victory screen.
    void StartChallenge(bool withOpponent, bool close);

    // [SECTION] Handlers
    void onPieButtonClicked(EEvent *event);
    void onAcceptChallenge(EEvent *event);
    void onPopupAvatarCancel(EEvent *event);
    void onPopupAvatarAccept(EEvent *event);
    void onUpdateSelfhelpInfo(EEvent *event);
    void onCloseSelfhelp(EEvent *event);
    void onShowOptionalChallenge(EEvent *event);
    void onCpuPickChallenge(EEvent *event);
    void onDoPieUnlocks(EEvent *event);

    // [SECTION] Fields
    Challenge *challenge = nullptr;
    bool inVictoryScreen = false;
    // Children of "DETAILS_SELF"; the element tree owns them.
    std::vector<GuiCheckLabel *> revealLines;
    // The line revealed last; revealLines.size() once the end is reached.
    size_t revealCursor = 0;
    int32_t revealCountdown = -1;
    bool revealStarted = false;
    KSound *popInSound = nullptr;
    KSound *counterSound = nullptr;
    bool unlocksOnSlideIn = false;
    bool showSelectionAfterUnlocks = true;
    // Whether the challenge shown is the player's pick (on the pie or the
    // computer's suggestion asked for), which stays shown when it is done.
    bool pickedByPlayer = false;
    // The challenge last accepted on this panel; null before any.
    Challenge *acceptedHere = nullptr;

private:
    template <class Handler> void AddListener(const char *eventName, Handler handler) {
        EventHandler::appendMemberCallback(eventName, this, handler);
    }
    // True while another screen's victory sequence holds this instance.
    bool Guarded() const;
    void Show(const char *widgetName, bool shown);
    // A plain wait on the panel whose completion raises the event.
    void StartWait(int32_t durationMs, EEvent *completion);
};
