// GuiPieWedge: one quest on the challenge pie, a button built by the GUI
// factory for "piewedge" from a "label" text (the quest's name) and a
// "wedge" image (the highlight, almost transparent at rest, and the only
// part that can be hit). The highlight is stretched about its middle to
// back the whole name at full size, within the label's box.
//  - Hovering the wedge or any pie button of the quest fades the highlight
//    in and grows the label, when the quest has an unlocked challenge; the
//    quest's pie buttons hear "..._FOR_PIEBUTTONS" in every case.
//  - A click counts as a click on the quest's first challenge that is
//    neither locked nor complete ("EVENT_SG_PIE_BUTTON_CLICKED" in the
//    strategy guide).
//  - Each wedge acts only on events that carry its own quest. A "questID"
//    naming no quest leaves the wedge deaf; a missing child is skipped. Each
//    is logged once.
// Main thread only.
#pragma once

#include <string>

#include "game/ui/widgets/GuiButton.h"

class EEvent;
class GuiSprite;
class GuiText;
class Quest;
class XMLData;

class GuiPieWedge : public GuiButton {
public:
    static constexpr float kRestScale = 0.6f;
    static constexpr float kRestAlpha = 0.01f;
    static constexpr double kFadeMs = 150.0;
    static constexpr double kRolloutDelayMs = 125.0;
    // How far the lit highlight reaches past each end of the grown name.
    static constexpr float kHighlightMargin = 6.0f;

    GuiPieWedge(KUIElement *parentElement, XMLData *node);
    ~GuiPieWedge() override;
    GuiPieWedge(const GuiPieWedge &) = delete;
    GuiPieWedge &operator=(const GuiPieWedge &) = delete;

    static KUIElement *Construct(KUIElement *parent, XMLData *node);
    // Files the "piewedge" tag with the GUI factory.
    static void RegisterFactoryRow();

    // The wedge image's own hit test at the same window point.
    bool onHit(float localX, float localY) override;

    // "EVENT_QUEST_WEDGE_ROLLOVER", "EVENT_QUEST_WEDGE_ROLLOUT" and
    // "EVENT_QUEST_WEDGE_CLICK".
    void OnQuestWedgeRollover(EEvent *event);
    void OnQuestWedgeRollout(EEvent *event);
    void OnQuestWedgeClick(EEvent *event);

    // Set by the pie in the strategy guide; it stays set.
    void SetGuideMode(bool on) { guideMode = on; }
    bool GetGuideMode() const { return guideMode; }
    Quest *GetQuest() const { return quest; }
    GuiText *GetLabel() const { return label; }
    GuiSprite *GetWedge() const { return wedge; }

private:
    void AddListener(const std::string &eventName, void (GuiPieWedge::*handler)(EEvent *));
    // Stretches the highlight (about its middle, with the template's
    // scale as the least) to hold the label's name at full size.
    void FitHighlightToLabel();
    bool HasUnlockedChallenge() const;
    bool IsOwnQuest(EEvent *event) const;

    Quest *quest = nullptr;
    GuiText *label = nullptr;
    GuiSprite *wedge = nullptr;
    bool guideMode = false;
};
