// GuiAttentionPuller: draws the eye from where something changed to the
// meter or button concerned. The template's "SPR_FOR_MOVING" sprite flies
// from the start to the target with a whoosh, trailing sparkles when the
// "effects" setting is on; once the flight time has passed (measured with
// the clock) the sprite hides and, with effects, the "SPR_FOR_END" stars of
// the template's "type" burst at the target.
//  - The element stands at (0, 0) of its parent, 1 x 1, and draws nothing.
//  - It never deletes itself: the owner releases it (the sidebar, ten
//    seconds after its creation time).
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/ui/KUIElement.h"

class GuiSprite;
class GuiTrail;
class KSound;
class XMLData;

class GuiAttentionPuller : public KUIElement {
public:
    static constexpr const char *kFlySound = "sounds/sfx/sfxBonusFlyGeneric.ogg";

    GuiAttentionPuller(XMLData *templateNode, KUIElement *parentElement, int32_t startX, int32_t startY,
                       int32_t targetX, int32_t targetY, int32_t delay, int32_t duration);
    ~GuiAttentionPuller() override;
    GuiAttentionPuller(const GuiAttentionPuller &) = delete;
    GuiAttentionPuller &operator=(const GuiAttentionPuller &) = delete;

    // While flying: the trail follows the sprite; past the duration the
    // flight ends once.
    void Update();
    void update() override { Update(); }

    uint32_t GetCreationTime() const { return creationTime; }
    bool IsFlying() const { return flying; }
    GuiSprite *GetSprite() const { return sprite; }
    GuiTrail *GetTrail() const { return trail; }
    int32_t GetStarType() const { return starType; }

private:
    void Arrive();

    GuiSprite *sprite = nullptr;
    GuiTrail *trail = nullptr;
    KSound *flySound = nullptr;
    XMLData *endNode = nullptr;
    bool flying = true;
    int32_t duration = 0;
    uint32_t creationTime = 0;
    int32_t targetX = 0;
    int32_t targetY = 0;
    int32_t starType = 0;
};
