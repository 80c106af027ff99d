// GuiScreenShow: the stadium's result screen ("screen_show"). It rests off
// screen, slides down into view, pops up the win or loss animation
// ("gameWin", "gameLoss") with its sounds and slides back up, raising
// "EVENT_ANIM_SCREEN_DOWN_DONE" and "EVENT_ANIM_SCREEN_UP_DONE" when each
// slide has ended. The result sprite's hit and its follow-up sound play when
// the sprite first reaches frames 1 and 4. A template without one of the two
// sprites builds all the same (logged): that result shows nothing.
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/ui/KUIElement.h"

class GuiSprite;
class KSound;
class XMLData;

class GuiScreenShow : public KUIElement {
public:
    GuiScreenShow(KUIElement *parentElement, XMLData *node);
    ~GuiScreenShow() override;
    GuiScreenShow(const GuiScreenShow &) = delete;
    GuiScreenShow &operator=(const GuiScreenShow &) = delete;

    static KUIElement *Construct(KUIElement *parent, XMLData *node);
    static void RegisterFactoryRow();

    void InitWithXML(XMLData *node);
    void SlideIn();
    // The widget stays visible, so the result stays shown on the way up.
    void SlideOut();
    // Plays the crowd at once and loads the result's two sounds, which the
    // result sprite's frames then start.
    void PlayResultSound(bool won);
    void onDoneAnimating() override;
    void update() override;

    int32_t onScreenX = 0;
    int32_t onScreenY = 0;
    int32_t offScreenX = 0;
    int32_t offScreenY = 0;
    int32_t durationAnimation = 1000;
    bool won = false;
    bool slidIn = false;
    GuiSprite *winSprite = nullptr;
    GuiSprite *lossSprite = nullptr;
    GuiSprite *resultSprite = nullptr;
    int32_t lastFrameSeen = -1;
    KSound *firstSound = nullptr;
    KSound *secondSound = nullptr;
    KSound *crowdSound = nullptr;

private:
    void ReleaseSounds();
};
