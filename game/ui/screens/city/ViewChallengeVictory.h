// ViewChallengeVictory: the screen of a finished (won or lost) challenge,
// which the map opens after the drum roll. Over its "CHALLENGE_VICTORY"
// layout it embeds a challenge panel marked as the victory screen's, slides
// it in and reveals the challenge's requirement lines on it. When the reveal
// ends, the pie celebrates the challenge and announces what became
// available, then offers the next pick: the pie takes no clicks until the
// panel says the pick is open ("EVENT_ENABLE_PIE_CLICKS"). The continue
// button or Escape closes the screen. Once the player accepts the next
// challenge on the panel, the title and words speak of that one instead.
// Each finished challenge has its own screen, in the order they finished,
// but for one met as it is taken on such a screen: that screen tells of it. A won challenge raises the tutorial's
// step for the first or the second challenge completed. Going, it ends the
// victory sequence, so the other challenge panels react again. The
// milestone screens build the rest of its look.
#pragma once

#include <cstdint>

#include "game/ui/screens/View.h"

class Challenge;
class EEvent;
class InterfaceSelfImprovement;

class ViewChallengeVictory : public View {
public:
    // The challenge is not owned; a lost challenge is shown the same way.
    explicit ViewChallengeVictory(Challenge *theChallenge);
    // Clears the challenge manager's victory flag, unless the map has begun
    // the drum roll of the next victory.
    ~ViewChallengeVictory() override;

    void Update() override;
    void OnKey(int32_t keyCode, bool released) override;
    // "EVENT_CHALLENGE_ANIMATION_CONTINUE": the reveal has ended.
    void OnAnimationContinue(EEvent *event);
    // "EVENT_CHALLENGE_VICTORY_CONTINUE", raised by the continue button.
    void OnContinue(EEvent *event);
    // "EVENT_ENABLE_PIE_CLICKS", raised by the panel once the announcements
    // have ended and the selection prompt shows: the pie takes clicks.
    void OnEnablePieClicks(EEvent *event);
    // The panel's pie takes clicks (false without a pie).
    bool PieClicksEnabled();

    Challenge *challenge = nullptr;
    // A child of the container; the element tree owns it.
    InterfaceSelfImprovement *panel = nullptr;
    bool completionStepRaised = false;
    // The challenge taken on the panel that the words speak of, and whether
    // they say it is done already; null while they speak of the finished one.
    Challenge *wordsOfTaken = nullptr;
    bool wordsSayTakenDone = false;
    // What the words of the finished challenge name as coming next, and
    // whether it is under way; set once they are said.
    bool wordsSaid = false;
    const Challenge *wordsNext = nullptr;
    bool wordsNextUnderWay = false;

private:
    // The body names the challenge finished, says when it was met as it
    // was taken, and names the challenge under way or else the next one to
    // take; said again only when that changes.
    void ShowWhatIsNext(const Challenge *done);
    // The title and words for the challenge the player took on the panel:
    // under way, or met as it was taken and so finished here, in place of a
    // screen of its own.
    void ShowTaken(Challenge *taken);
    void SetPieClicks(bool on);
};
