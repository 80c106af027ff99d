// KUISlider: the engine's slider and scroll bar. A value from 0 to 1 shown
// by a thumb (a muted, non-interactive KUIButton child) moving along a track
// over a background picture (a KUIImage child).
//  - KUIStateBackground: the per-state look of a background picture
//    (graphic, colour, slicing, offset), shared with KUIEditField.
//  - With a page fraction above 0 the slider is a scroll bar: a press beside
//    the thumb moves the value by one page and repeats while held (after
//    500 ms, then every 125 ms).
//  - Changes are reported by the hook onValueChanged, its script message and
//    'ksl' 1; a press in the track by onDown and 'ksl' 2.
// The slider handles all pointer input itself and always lets the default
// handling follow, so its element states change as usual.
#pragma once

#include <cstdint>

#include "engine/ui/KUIElement.h"

class KGraphic;
class KUIButton;
class KUIImage;

// The background picture of each of the five element states, applied to an
// image child.
struct KUIStateBackground {
    static constexpr int32_t kStateCount = 5;

    struct Entry {
        KGraphic *graphic = nullptr;
        float sourceRect[4] = {};
        float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        float intensity = 1.0f;
        bool hSliced = false;
        float hCut1 = 0.0f, hCut2 = 0.0f;
        bool vSliced = false;
        float vCut1 = 0.0f, vCut2 = 0.0f;
        float offsetX = 0.0f, offsetY = 0.0f;
    };

    Entry entries[kStateCount];
    bool stateColoursSet = false;

    static bool validState(int32_t s) { return s >= 0 && s < kStateCount; }

    // Each stores the entry of a state 0-4 (others are ignored) and puts the
    // shown state's value of what it set on the image.
    void setStateGraphic(int32_t forState, KGraphic *graphic, float x1, float y1, float x2, float y2,
                         KUIImage *image, int32_t shownState);
    void setStateColor(int32_t forState, float r, float g, float b, float a, KUIImage *image,
                       int32_t shownState);
    void setStateSlicing(int32_t forState, bool hSliced, float hCut1, float hCut2, bool vSliced, float vCut1,
                         float vCut2, KUIImage *image, int32_t shownState);
    // The whole look of a state: graphic, colours when set, slicing, offset.
    void show(int32_t s, KUIImage *image) const;
    // Every entry; the colours only when the other has them set.
    void copyFrom(const KUIStateBackground &other);
    // The background takes the element's size before the element does.
    static void resize(KUIElement *element, KUIImage *image, float newWidth, float newHeight);
};

class KUISlider : public KUIElement {
public:
    static constexpr uint32_t kMessageValueChanged = KUIMessage::makeCode('k', 's', 'l', 1);
    static constexpr uint32_t kMessageTrackDown = KUIMessage::makeCode('k', 's', 'l', 2);
    static constexpr double kRepeatDelay = 500.0;
    static constexpr double kRepeatInterval = 125.0;
    // A repeat timer that falls this far below 0 in one frame stops the
    // repeat instead of stepping.
    static constexpr double kRepeatHitch = -1000.0;

    explicit KUISlider(KUIElement *parent = nullptr);

    // [SECTION] Virtual operations
    ~KUISlider() override;
    void copyFrom(KUIElement *source) override;
    void setState(int32_t newState) override;
    void setLayer(int32_t newLayer) override;
    void setSize(float newWidth, float newHeight) override;
    // Always false, so that the default handling follows.
    bool handleEvent(KWindowEvent *event) override;
    // The press ended elsewhere: the same as onPressCancelled.
    void onPressEnded() override { onPressCancelled(); }
    void update() override;
    virtual void onValueChanged();
    virtual void onFirstDown();

    // [SECTION] Value and geometry
    // Clamps to 0..1 (NaN counts as 0), places the thumb on whole pixels and
    // notifies when the value changed.
    void setValueAndNotify(float v);
    float getValue() const { return value; }
    void setPageFraction(float f);
    void setTrackRect(bool on, float x1, float y1, float x2, float y2);
    void setOrientation(int32_t o);
    // The custom track clamped into the element, else the whole element.
    void getTrackRect(float *x1, float *y1, float *x2, float *y2) const;
    // Sizes the thumb from the thumb rectangles and the page fraction.
    void updateThumbSize(int32_t forState);
    // Thumb back to normal, paging and dragging stopped.
    void onPressCancelled();

    // [SECTION] Per-state background (a state outside 0..4 is ignored)
    void setStateGraphic(int32_t forState, KGraphic *graphic, float x1, float y1, float x2, float y2);
    void setStateColor(int32_t forState, float r, float g, float b, float a);
    void setStateSlicing(int32_t forState, bool hSliced, float hCut1, float hCut2, bool vSliced, float vCut1,
                         float vCut2);

    KUIImage *getBackground() const { return background; }
    KUIButton *getThumb() const { return thumb; }

    // [SECTION] Record
    KUIImage *background = nullptr;
    KUIButton *thumb = nullptr;
    int32_t orientation = 0;
    // Set by every notified change; the owner reads and clears it.
    bool valueChanged = false;
    float value = 0.0f;
    bool pointerOverThumb = false;
    bool customTrack = false;
    float trackX1 = 0.0f, trackY1 = 0.0f, trackX2 = 0.0f, trackY2 = 0.0f;
    KUIStateBackground looks;
    // Per state: the thumb picture's rectangle, and whether the thumb is
    // sized from the page fraction along each axis.
    float thumbRects[KUIStateBackground::kStateCount][4] = {};
    bool stretchThumbX[KUIStateBackground::kStateCount] = {};
    bool stretchThumbY[KUIStateBackground::kStateCount] = {};
    float pageFraction = 0.0f;
    bool dragging = false;
    int32_t repeatDirection = 0;
    double repeatTimer = 0.0;

private:
    void placeThumb(float v, bool wholePixels);
    // One page forwards (+1) or backwards (-1).
    void pageStep(int32_t direction);
    // The thumb's leading coordinate on the slider's axis.
    float thumbPosition() const;
};
