// GuiChallengePie: the chart of the challenges and the quests built from
// them, a sprite built by the GUI factory for "pie". Its layout comes whole
// from the GUI template "CHALLENGE_PIE"; the pie knows only its children's
// names and the fixed table of 12 categories, each a slice of three pie
// buttons with an overlay that covers the slice once its three challenges
// are complete.
//  - The template's "TIP_CHALLENGE" tooltip goes to the buttons built after
//    it, then moves under the pie's parent so that it draws over the pie.
//  - The hosts drive it through SetupWedges (the overlays), SetupButtons
//    (a celebrated category shown complete) and UpdateButton (the strategy
//    guide's table of contents).
//  - It keeps no challenge state: each call reads the challenges as they are
//    then. A child or a challenge the data lacks is skipped with a log line.
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "game/ui/widgets/GuiSprite.h"

class Challenge;
class GuiPieButton;
class XMLData;

class GuiChallengePie : public GuiSprite {
public:
    static constexpr int32_t kCategoryCount = 12;
    static constexpr int32_t kStepCount = 3;

    GuiChallengePie(KUIElement *parentElement, XMLData *node);
    ~GuiChallengePie() override;
    GuiChallengePie(const GuiChallengePie &) = delete;
    GuiChallengePie &operator=(const GuiChallengePie &) = delete;

    static KUIElement *Construct(KUIElement *parent, XMLData *node);
    // Files the "pie" tag with the GUI factory.
    static void RegisterFactoryRow();

    // Size 1 x 1, the template's children, the tooltip moved, the overlays.
    void Init();
    // true: every overlay hidden. false: each category's overlay shown when
    // its three challenges are complete. Then the buttons of every shown
    // overlay are covered; nothing uncovers a button here.
    void SetupWedges(bool hideAll);
    // The category holding the challenge loses its overlay and shows its
    // three buttons complete; a challenge in no category changes nothing.
    void SetupButtons(Challenge *challenge);
    // Every button and quest wedge into strategy-guide mode, for good.
    void UpdateButton();

    // The child filed under the name, or null.
    KUIElement *GetElement(const std::string &childName) const;
    bool GetNoSliceOverlay() const { return noSliceOverlay; }

    // The category's key ("MEDICINE" for 1 .. "FINANCE" for 12), its
    // challenge id of step 0..2, its overlay and button names.
    static const char *CategoryKey(int32_t category);
    static std::string ChallengeID(int32_t category, int32_t step);
    static std::string OverlayName(int32_t category);
    static std::string ButtonName(int32_t category, int32_t step);

private:
    // The named child, or null after a log line naming it.
    KUIElement *Required(const std::string &childName) const;
    GuiPieButton *Button(int32_t category, int32_t step) const;
    bool IsCategoryComplete(int32_t category) const;

    std::map<std::string, KUIElement *> elements;
    bool noSliceOverlay = false;
};
