// GuiPieButton: one challenge on the challenge pie, a wedge-shaped button
// built by the GUI factory for "piebutton".
//  - Four child images give its look: "background" (available), "selected",
//    "complete" and "locked" (also the look under a category's overlay).
//  - At construction the look follows the challenge's animation flags, so a
//    challenge unlocked in the game but not yet shown unlocked looks locked.
//    The pie's tooltip, under the pointer, names the state the look shows.
//  - It talks to the game through named events only: every pie button hears
//    the same seven events and acts on those carrying its own challenge,
//    itself or its challenge's quest. Hosts ask for the unlock and finish
//    animations, select the challenge they show and hear the clicks.
//  - One process-wide selected button (selectedPieButton), set only by
//    OnSelect, cleared when that button goes or plays an animation.
//  - A "challengeID" naming no challenge leaves the button locked and deaf
//    to its events; a missing child image is skipped. Each is logged once.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/ui/widgets/GuiButton.h"

class Challenge;
class EEvent;
class GuiSprite;
class KSound;
class Quest;
class XMLData;

class GuiPieButton : public GuiButton {
public:
    static constexpr const char *kUnlockSound = "sounds/sfx/sfxUnlockWedge.ogg";
    static constexpr const char *kFinishSound = "sounds/sfx/sfxBonusFlyGeneric.ogg";

    GuiPieButton(KUIElement *parentElement, XMLData *node);
    ~GuiPieButton() override;
    GuiPieButton(const GuiPieButton &) = delete;
    GuiPieButton &operator=(const GuiPieButton &) = delete;

    static KUIElement *Construct(KUIElement *parent, XMLData *node);
    // Files the "piebutton" tag with the GUI factory.
    static void RegisterFactoryRow();

    // [SECTION] Element hooks
    // Ignored while covered; restarts "selected" on the selected button,
    // else puts back the look from the animation flags.
    void onUp() override;
    // The hit test of the first visible image of the four.
    bool onHit(float localX, float localY) override;

    // [SECTION] Calls of the pie
    // Only "complete" shown (its goal is finished); releases are ignored until ShowComplete.
    void ShowCovered();
    // Only "complete" shown; no longer covered.
    void ShowComplete();
    // Clicks raise "EVENT_SG_PIE_BUTTON_CLICKED"; the look shows the
    // challenge's true state rather than its animation flags.
    void SetGuideMode();
    // The pie's tooltip; not owned.
    void SetTip(KUIElement *newTip) { tip = newTip; }
    KUIElement *GetTip() const { return tip; }

    // [SECTION] Event handlers
    // "EVENT_SELECT_PIE_BUTTON".
    virtual void OnSelect(EEvent *event);
    // "EVENT_DO_FINISHED_ANIMATION_PIE_BUTTON".
    void OnFinishedAnimation(EEvent *event);
    // "EVENT_DO_UNLOCKED_ANIMATION_PIE_BUTTON".
    void OnUnlockedAnimation(EEvent *event);
    // "EVENT_PIE_BUTTON_ROLLOVER" and "EVENT_PIE_BUTTON_ROLLOUT".
    void OnRollover(EEvent *event);
    void OnRollout(EEvent *event);
    // "EVENT_QUEST_WEDGE_ROLLOVER_FOR_PIEBUTTONS" and its rollout twin.
    void OnQuestWedgeRollover(EEvent *event);
    void OnQuestWedgeRollout(EEvent *event);

    Challenge *GetChallenge() const { return challenge; }
    bool IsCovered() const { return covered; }
    // The star of the last finish animation; null before one.
    GuiSprite *GetVictoryStar() const { return victoryStar; }
    KSound *GetUnlockSound() const { return unlockSound; }
    KSound *GetFinishSound() const { return finishSound; }

    // The one selected pie button of the process, or null.
    static GuiPieButton *selectedPieButton;

protected:
    // The state change's sprite part: the rollover sprites are not played
    // forward on the selected button or a complete challenge, nor backwards
    // on the selected button; child meters are left alone.
    void PlayStateSprites(int32_t newState) override;

private:
    void AddListener(const std::string &eventName, void (GuiPieButton::*handler)(EEvent *));
    // The child image, or null after a log line naming it (once per name).
    GuiSprite *Image(const char *childName);
    void SetImageVisible(const char *childName, bool on);
    // Shows the one image and hides the other three.
    void ShowOnly(const char *childName);
    void ShowLookFromFlags();
    // "background" shown only for an unlocked, unfinished animation state.
    void ShowDeselectedLook();
    bool IsAvailable() const;
    Quest *GetQuest() const;
    void RaiseQuestEvent(const char *eventName, Quest *quest);
    void MakeVictoryStar();

    Challenge *challenge = nullptr;
    KUIElement *tip = nullptr;
    KSound *unlockSound = nullptr;
    KSound *finishSound = nullptr;
    GuiSprite *victoryStar = nullptr;
    // Every star this button made: each one's tweens stop with the button,
    // since the star may go with the pie while still turning.
    std::vector<GuiSprite *> stars;
    bool covered = false;
    std::vector<std::string> reportedMissing;
};
