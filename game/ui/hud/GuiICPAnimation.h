// GuiICPAnimation: the icon of a trait that went up (intelligence, charm,
// practicality) leaps from its sidebar button to the top of the screen,
// grows, holds, then spins back into the button and fades: 52 frames of
// tweens on the icon. The rollover sound plays at the start and again at the
// end of the hold ("EVENT_ICP_ANIM_ZOOMED", carrying this widget).
//  - Any other trait, or no sidebar, leaves an empty, still, silent widget.
//  - The sidebar owns it and deletes it when the next one starts.
// Main thread only.
#pragma once

#include <string>

#include "engine/ui/KUIElement.h"

class EEvent;
class GuiSprite;
class KSound;

class GuiICPAnimation : public KUIElement {
public:
    static constexpr const char *kSound = "sounds/sfx/sfxBuildingRollover.ogg";
    static constexpr int32_t kTopY = 130;

    GuiICPAnimation(KUIElement *parentElement, const std::string &traitName);
    // Stops the icon's tweens, drops the listener, releases the sound.
    ~GuiICPAnimation() override;
    GuiICPAnimation(const GuiICPAnimation &) = delete;
    GuiICPAnimation &operator=(const GuiICPAnimation &) = delete;

    // Plays the sound again when the event carries this widget.
    void OnZoomed(EEvent *event);

    GuiSprite *GetIcon() const { return icon; }
    const std::string &GetTrait() const { return trait; }
    float homeX = 0.0f;
    float homeY = 0.0f;

private:
    void AddListener(const char *eventName, void (GuiICPAnimation::*handler)(EEvent *));

    GuiSprite *icon = nullptr;
    KSound *sound = nullptr;
    std::string trait;
};
