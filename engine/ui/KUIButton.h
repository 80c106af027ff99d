// KUIButton: the engine's push button. It owns three muted children, drawn
// in this order: the face (KUIImage), the icon (KUIImage) and the label
// (KUIText).
//  - Each of the five states (0 disabled, 1 normal, 2 rolled over, 3 down,
//    4 selected) has its own look: graphic, colours, slicing and placement
//    of the face, the icon and its colours, the label's offset, and scale
//    targets that the face and the label approach smoothly in update.
//  - Presses and releases become first presses, clicks and double clicks,
//    with hooks, script messages and the messages 'kbt' 3, 1 and 2; the
//    element's default handling still changes the states.
//  - Transparent pixels of the face do not take the pointer.
#pragma once

#include <cstdint>

#include "engine/ui/KUIElement.h"

class KGraphic;
class KUIImage;
class KUIText;

class KUIButton : public KUIElement {
public:
    static constexpr int32_t kStateCount = 5;
    static constexpr uint32_t kMessageClick = KUIMessage::makeCode('k', 'b', 't', 1);
    static constexpr uint32_t kMessageDoubleClick = KUIMessage::makeCode('k', 'b', 't', 2);
    static constexpr uint32_t kMessageFirstDown = KUIMessage::makeCode('k', 'b', 't', 3);
    // Scale change per millisecond of frame time.
    static constexpr double kScaleRate = 0.0006;

    // The look of one state.
    struct StateLook {
        float textOffsetX = 0.0f, textOffsetY = 0.0f;
        float textScaleTarget = 1.0f;
        float imageScaleTarget = 1.0f;
        KGraphic *graphic = nullptr;
        const uint8_t *hitMask = nullptr;
        float sourceRect[4] = {};
        float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        float intensity = 1.0f;
        bool hSliced = false;
        float hCuts[2] = {};
        bool vSliced = false;
        float vCuts[2] = {};
        float imageX = 0.0f, imageY = 0.0f;
        float imagePivotX = 0.0f, imagePivotY = 0.0f;
        KGraphic *iconGraphic = nullptr;
        float iconRect[4] = {};
        float iconColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        float iconIntensity = 1.0f;
    };

    explicit KUIButton(KUIElement *parent = nullptr);

    // [SECTION] Virtual operations
    ~KUIButton() override;
    void copyFrom(KUIElement *source) override;
    void setState(int32_t newState) override;
    void setLayer(int32_t newLayer) override;
    void setSize(float newWidth, float newHeight) override;
    bool onHit(float localX, float localY) override;
    // Always false, so that the default handling changes the states.
    bool handleEvent(KWindowEvent *event) override;
    void update() override;
    virtual void onClick();
    virtual void onDoubleClick();
    virtual void onFirstDown();

    // [SECTION] Per-state looks (a state outside 0..4 is ignored); each
    // shows the current state's look again.
    void setStateGraphic(int32_t forState, KGraphic *graphic, float x1, float y1, float x2, float y2,
                         const uint8_t *hitMask = nullptr);
    void setStateColor(int32_t forState, float r, float g, float b, float a);
    void setStateSlicing(int32_t forState, bool hSliced, float hCut1, float hCut2, bool vSliced, float vCut1,
                         float vCut2);
    void setStateIcon(int32_t forState, KGraphic *graphic, float x1, float y1, float x2, float y2);
    void setStateIconColor(int32_t forState, float r, float g, float b, float a);

    // Sets clicked, calls onClick and sends 'kbt' 1.
    void click();

    KUIImage *getImage() const { return image; }
    KUIText *getText() const { return text; }
    KUIImage *getIcon() const { return icon; }

    // [SECTION] Record
    KUIImage *image = nullptr;
    KUIText *text = nullptr;
    KUIImage *icon = nullptr;
    float imageScale = 1.0f;
    float textScale = 1.0f;
    // Set by every click; the application reads and clears it.
    bool clicked = false;
    bool stateColorsOn = false;
    bool iconColorsOn = false;
    StateLook looks[kStateCount];

private:
    static bool validState(int32_t s) { return s >= 0 && s < kStateCount; }
    void showImageLook(const StateLook &look);
    void showIconLook(const StateLook &look);
    void placeIcon(const StateLook &look);
    void placeText(const StateLook &look);
};
