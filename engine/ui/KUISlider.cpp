#include "engine/ui/KUISlider.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/platform/rendering/KInputDevice.h"
#include "engine/platform/rendering/KWindow.h"
#include "engine/platform/rendering/KWindowEvent.h"
#include "engine/ui/KUIButton.h"
#include "engine/ui/KUIImage.h"

// [SECTION] Per-state background

void KUIStateBackground::setStateGraphic(int32_t forState, KGraphic *graphic, float x1, float y1, float x2,
                                         float y2, KUIImage *image, int32_t shownState) {
    if (!validState(forState)) return;
    Entry &entry = entries[forState];
    entry.graphic = graphic;
    entry.sourceRect[0] = x1;
    entry.sourceRect[1] = y1;
    entry.sourceRect[2] = x2;
    entry.sourceRect[3] = y2;
    if (!validState(shownState)) return;
    const Entry &shown = entries[shownState];
    image->setGraphic(shown.graphic, shown.sourceRect[0], shown.sourceRect[1], shown.sourceRect[2],
                      shown.sourceRect[3]);
}

void KUIStateBackground::setStateColor(int32_t forState, float r, float g, float b, float a, KUIImage *image,
                                       int32_t shownState) {
    if (!validState(forState)) return;
    stateColoursSet = true;
    float *colour = entries[forState].colour;
    colour[0] = r;
    colour[1] = g;
    colour[2] = b;
    colour[3] = a;
    if (!validState(shownState)) return;
    const Entry &shown = entries[shownState];
    image->setColor(shown.colour[0], shown.colour[1], shown.colour[2], shown.colour[3]);
    image->setIntensity(shown.intensity);
}

void KUIStateBackground::setStateSlicing(int32_t forState, bool hSliced, float hCut1, float hCut2,
                                         bool vSliced, float vCut1, float vCut2, KUIImage *image,
                                         int32_t shownState) {
    if (!validState(forState)) return;
    Entry &entry = entries[forState];
    entry.hSliced = hSliced;
    entry.hCut1 = hCut1;
    entry.hCut2 = hCut2;
    entry.vSliced = vSliced;
    entry.vCut1 = vCut1;
    entry.vCut2 = vCut2;
    if (!validState(shownState)) return;
    const Entry &shown = entries[shownState];
    image->setSlicing(shown.hSliced, shown.hCut1, shown.hCut2, shown.vSliced, shown.vCut1, shown.vCut2);
}

void KUIStateBackground::show(int32_t s, KUIImage *image) const {
    if (!validState(s)) return;
    const Entry &entry = entries[s];
    image->setGraphic(entry.graphic, entry.sourceRect[0], entry.sourceRect[1], entry.sourceRect[2],
                      entry.sourceRect[3]);
    if (stateColoursSet) {
        image->setColor(entry.colour[0], entry.colour[1], entry.colour[2], entry.colour[3]);
        image->setIntensity(entry.intensity);
    }
    image->setSlicing(entry.hSliced, entry.hCut1, entry.hCut2, entry.vSliced, entry.vCut1, entry.vCut2);
    image->setPosition(entry.offsetX, entry.offsetY);
}

void KUIStateBackground::copyFrom(const KUIStateBackground &other) {
    for (int32_t s = 0; s < kStateCount; s++) {
        Entry &entry = entries[s];
        const Entry &from = other.entries[s];
        entry.offsetX = from.offsetX;
        entry.offsetY = from.offsetY;
        entry.graphic = from.graphic;
        std::memcpy(entry.sourceRect, from.sourceRect, sizeof entry.sourceRect);
        if (other.stateColoursSet) {
            std::memcpy(entry.colour, from.colour, sizeof entry.colour);
            entry.intensity = from.intensity;
        }
        entry.hSliced = from.hSliced;
        entry.hCut1 = from.hCut1;
        entry.hCut2 = from.hCut2;
        entry.vSliced = from.vSliced;
        entry.vCut1 = from.vCut1;
        entry.vCut2 = from.vCut2;
    }
    if (other.stateColoursSet) stateColoursSet = true;
}

void KUIStateBackground::resize(KUIElement *element, KUIImage *image, float newWidth, float newHeight) {
    image->setSize(newWidth, newHeight);
    element->KUIElement::setSize(newWidth, newHeight);
}

// [SECTION] Construction and destruction

KUISlider::KUISlider(KUIElement *theParent) : KUIElement(theParent) {
    addClassTag("KUISlider");
    background = new KUIImage(this);
    background->setAlpha(1);
    thumb = new KUIButton(this);
    thumb->setAlpha(1);
    thumb->setInteractive(false);
    thumb->muted = true;
    setInteractive(true);
}

KUISlider::~KUISlider() {
    delete thumb;
    thumb = nullptr;
    delete background;
    background = nullptr;
}

// [SECTION] Value and geometry

void KUISlider::getTrackRect(float *x1, float *y1, float *x2, float *y2) const {
    if (customTrack) {
        *x1 = std::max(trackX1, 0.0f);
        *y1 = std::max(trackY1, 0.0f);
        *x2 = std::min(trackX2, width);
        *y2 = std::min(trackY2, height);
    } else {
        *x1 = 0;
        *y1 = 0;
        *x2 = width;
        *y2 = height;
    }
}

void KUISlider::placeThumb(float v, bool wholePixels) {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    getTrackRect(&x1, &y1, &x2, &y2);
    float thumbX = x1, thumbY = y1;
    if (orientation == 0) {
        thumbX = x1 + v * ((x2 - x1) - thumb->getWidth());
        if (wholePixels) thumbX = std::floor(thumbX);
    } else {
        thumbY = y1 + v * ((y2 - y1) - thumb->getHeight());
        if (wholePixels) thumbY = std::floor(thumbY);
    }
    thumb->setPosition(thumbX, thumbY);
}

float KUISlider::thumbPosition() const {
    return orientation == 0 ? thumb->getX() : thumb->getY();
}

void KUISlider::setValueAndNotify(float v) {
    if (std::isnan(v)) v = 0.0f;
    v = std::clamp(v, 0.0f, 1.0f);
    const float before = value;
    value = v;
    placeThumb(v, true);
    if (v == before) return;
    PassScope scope;
    valueChanged = true;
    onValueChanged();
    if (isDead(this)) return;
    sendMessageCode(this, kMessageValueChanged, 0, 0, 0, 0, 0, 0);
}

void KUISlider::setPageFraction(float f) {
    if (std::isnan(f)) f = 0.0f;
    f = std::clamp(f, 0.0f, 1.0f);
    if (f == pageFraction) return;
    pageFraction = f;
    updateThumbSize(state);
}

void KUISlider::setTrackRect(bool on, float x1, float y1, float x2, float y2) {
    customTrack = on;
    trackX1 = x1;
    trackY1 = y1;
    trackX2 = x2;
    trackY2 = y2;
    placeThumb(value, false);
}

void KUISlider::setOrientation(int32_t o) {
    if (o == orientation) return;
    orientation = o;
    placeThumb(value, false);
}

void KUISlider::updateThumbSize(int32_t forState) {
    float maxW = 0, maxH = 0;
    for (const float *rect : thumbRects) {
        maxW = std::max(maxW, rect[2] - rect[0]);
        maxH = std::max(maxH, rect[3] - rect[1]);
    }
    const bool valid = KUIStateBackground::validState(forState);
    const bool stretchX = valid && stretchThumbX[forState];
    const bool stretchY = valid && stretchThumbY[forState];
    float newWidth = maxW, newHeight = maxH;
    if (pageFraction > 0 && (orientation == 0 ? stretchX : stretchY)) {
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        getTrackRect(&x1, &y1, &x2, &y2);
        if (orientation == 0) {
            newWidth = width * pageFraction;
            newHeight = stretchY ? y2 - y1 : maxH;
        } else {
            newWidth = stretchX ? x2 - x1 : maxW;
            newHeight = std::max(height * pageFraction, maxH);
        }
    }
    thumb->setSize(newWidth, newHeight);
}

void KUISlider::pageStep(int32_t direction) {
    const int32_t steps = int32_t(1.0f / pageFraction) - 1;
    if (steps <= 0) {
        setValueAndNotify(direction > 0 ? 1.0f : 0.0f);
        return;
    }
    const int32_t page = int32_t(value * float(steps));
    setValueAndNotify(float(page + direction) / float(steps));
}

// [SECTION] States and per-state background

void KUISlider::setStateGraphic(int32_t forState, KGraphic *graphic, float x1, float y1, float x2, float y2) {
    looks.setStateGraphic(forState, graphic, x1, y1, x2, y2, background, state);
}

void KUISlider::setStateColor(int32_t forState, float r, float g, float b, float a) {
    looks.setStateColor(forState, r, g, b, a, background, state);
}

void KUISlider::setStateSlicing(int32_t forState, bool hSliced, float hCut1, float hCut2, bool vSliced,
                                float vCut1, float vCut2) {
    looks.setStateSlicing(forState, hSliced, hCut1, hCut2, vSliced, vCut1, vCut2, background, state);
}

void KUISlider::setState(int32_t newState) {
    looks.show(newState, background);
    if (newState == 0 || newState == 1 || pointerOverThumb) thumb->setState(newState);
    KUIElement::setState(newState);
}

void KUISlider::setLayer(int32_t newLayer) {
    background->setLayer(newLayer);
    thumb->setLayer(newLayer);
    KUIElement::setLayer(newLayer);
}

void KUISlider::setSize(float newWidth, float newHeight) {
    KUIStateBackground::resize(this, background, newWidth, newHeight);
}

void KUISlider::onPressCancelled() {
    thumb->setState(1);
    repeatTimer = 0;
    dragging = false;
    repeatDirection = 0;
}

void KUISlider::onValueChanged() {
    sendScriptMessage("onValueChanged");
}

void KUISlider::onFirstDown() {
    sendScriptMessage("onFirstDown");
}

// [SECTION] Input

bool KUISlider::handleEvent(KWindowEvent *event) {
    enum Action { kNone, kPress, kMove, kRelease };
    Action action = kNone;
    float px = 0, py = 0, margin = 0;
    switch (event->type) {
    case KWindowEvent::kButtonDown:
        if (event->button == 1) action = kPress;
        break;
    case KWindowEvent::kMouseMove:
        action = kMove;
        break;
    case KWindowEvent::kButtonUp:
        if (event->button == 1) action = kRelease;
        break;
    case KWindowEvent::kFiltered:
        if (event->phase == KWindowEvent::kPress) action = kPress;
        if (event->phase == KWindowEvent::kDrag) action = kMove;
        if (event->phase == KWindowEvent::kRelease) action = kRelease;
        margin = hitMargin;
        break;
    default:
        break;
    }
    if (action == kNone) return false;
    if (event->type == KWindowEvent::kFiltered) {
        px = float(event->filterX);
        py = float(event->filterY);
    } else {
        px = float(event->x);
        py = float(event->y);
    }

    PassScope scope;
    const float thumbX = thumb->getX(), thumbY = thumb->getY();
    const float thumbW = thumb->getWidth(), thumbH = thumb->getHeight();
    pointerOverThumb = thumbX - margin <= px && px < thumbX + thumbW + margin && thumbY - margin <= py &&
                       py < thumbY + thumbH + margin;
    if (!pointerOverThumb) {
        if (thumb->getState() > 1) thumb->setState(1);
    } else if (repeatDirection == 0) {
        thumb->setState(dragging ? 3 : 2);
    }

    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    getTrackRect(&x1, &y1, &x2, &y2);
    const bool inTrack = x1 <= px && px < x2 && y1 <= py && py < y2;
    if (action == kPress && inTrack) {
        onDown();
        if (isDead(this)) return false;
        sendMessageCode(this, kMessageTrackDown, 0, 0, 0, 0, 0, 0);
        if (isDead(this)) return false;
    }

    if (action == kRelease) {
        onPressCancelled();
        return false;
    }
    if (action == kMove && !dragging) return false;

    if (pageFraction > 0 && !pointerOverThumb && !dragging) {
        if (action != kPress) return false;
        const float pointer = orientation == 0 ? px : py;
        const int32_t direction = pointer >= thumbPosition() ? 1 : -1;
        pageStep(direction);
        if (isDead(this)) return false;
        repeatDirection = direction;
        dragging = false;
        repeatTimer = kRepeatDelay;
        return false;
    }

    // A track no longer than the thumb leaves no travel: the value is 0.
    float v = 0.0f;
    if (orientation == 0) {
        const float travel = (x2 - x1) - thumbW;
        if (travel > 0) v = ((px - thumbW * 0.5f) - x1) / travel;
    } else {
        const float travel = (y2 - y1) - thumbH;
        if (travel > 0) v = ((py - thumbH * 0.5f) - y1) / travel;
    }
    setValueAndNotify(v);
    if (isDead(this)) return false;
    if ((pageFraction > 0 && pointerOverThumb) || pageFraction <= 0) {
        repeatTimer = 0;
        dragging = true;
        repeatDirection = 0;
        thumb->setState(orientation != 0 || inTrack ? 3 : 1);
    }
    return false;
}

// [SECTION] Update

void KUISlider::update() {
    if (!(repeatTimer > 0)) return;
    repeatTimer -= s_window ? s_window->getFrameTime() : 0.0;
    if (repeatTimer > 0) return;
    const bool hitch = repeatTimer <= kRepeatHitch;
    repeatTimer = 0;
    if (hitch || !s_root) return;

    float px = float(KInputDevice::getMouseX());
    float py = float(KInputDevice::getMouseY());
    if (findElementAtLocalPoint(s_root, &px, &py) != this) return;
    const float pointer = orientation == 0 ? px : py;
    const bool onSide = repeatDirection > 0 ? pointer >= thumbPosition() : pointer < thumbPosition();
    if (repeatDirection == 0 || !onSide) return;
    PassScope scope;
    pageStep(repeatDirection);
    if (isDead(this)) return;
    repeatTimer = kRepeatInterval;
}

// [SECTION] Copying

void KUISlider::copyFrom(KUIElement *source) {
    auto *other = dynamic_cast<KUISlider *>(source);
    PassScope scope;
    if (other && other != this && hasClassTag("KUISlider")) {
        orientation = other->orientation;
        customTrack = other->customTrack;
        trackX1 = other->trackX1;
        trackY1 = other->trackY1;
        trackX2 = other->trackX2;
        trackY2 = other->trackY2;
        pageFraction = other->pageFraction;
        looks.copyFrom(other->looks);
        std::memcpy(stretchThumbX, other->stretchThumbX, sizeof stretchThumbX);
        std::memcpy(stretchThumbY, other->stretchThumbY, sizeof stretchThumbY);
        std::memcpy(thumbRects, other->thumbRects, sizeof thumbRects);
        background->copyFrom(other->background);
        thumb->copyFrom(other->thumb);
        updateThumbSize(state);
        setValueAndNotify(other->value);
        if (isDead(this)) return;
    }
    KUIElement::copyFrom(source);
}
