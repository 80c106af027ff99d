#include "engine/ui/KUIButton.h"

#include <cmath>
#include <cstring>

#include "engine/platform/rendering/KWindow.h"
#include "engine/platform/rendering/KWindowEvent.h"
#include "engine/ui/KUIFrameTime.h"
#include "engine/ui/KUIImage.h"
#include "engine/ui/KUIText.h"

namespace {

// Moves `value` towards `target` by at most `step`.
float approach(float value, float target, float step) {
    if (std::fabs(target - value) <= step) return target;
    return value < target ? value + step : value - step;
}

void prepareChild(KUIElement *child, float w, float h) {
    child->muted = true;
    child->setPosition(0, 0);
    child->setSize(w, h);
    child->setAlpha(1);
}

void storeColour(float *colour, float r, float g, float b, float a) {
    colour[0] = r;
    colour[1] = g;
    colour[2] = b;
    colour[3] = a;
}
} // namespace

// [SECTION] Construction and destruction

KUIButton::KUIButton(KUIElement *theParent) : KUIElement(theParent) {
    addClassTag("KUIButton");
    image = new KUIImage(this);
    prepareChild(image, width, height);
    icon = new KUIImage(this);
    prepareChild(icon, width, height);
    text = new KUIText(this);
    prepareChild(text, width, height);
    text->setAlignment(2);
    text->setVerticalAlignment(2);
    looks[3].textOffsetX = looks[3].textOffsetY = 1.0f;
    setInteractive(true);
}

KUIButton::~KUIButton() {
    delete icon;
    icon = nullptr;
    delete text;
    text = nullptr;
    delete image;
    image = nullptr;
}

// [SECTION] Per-state looks

void KUIButton::showImageLook(const StateLook &look) {
    image->setGraphic(look.graphic, look.sourceRect[0], look.sourceRect[1], look.sourceRect[2],
                      look.sourceRect[3], look.hitMask);
    if (stateColorsOn) {
        image->setColor(look.colour[0], look.colour[1], look.colour[2], look.colour[3]);
        image->setIntensity(look.intensity);
    }
    image->setSlicing(look.hSliced, look.hCuts[0], look.hCuts[1], look.vSliced, look.vCuts[0], look.vCuts[1]);
    image->setPosition(look.imageX, look.imageY);
    image->setPivotOffset(look.imagePivotX, look.imagePivotY);
}

void KUIButton::showIconLook(const StateLook &look) {
    icon->setGraphic(look.iconGraphic, look.iconRect[0], look.iconRect[1], look.iconRect[2],
                     look.iconRect[3]);
    if (iconColorsOn) {
        icon->setColor(look.iconColour[0], look.iconColour[1], look.iconColour[2], look.iconColour[3]);
        icon->setIntensity(look.iconIntensity);
    }
}

void KUIButton::placeIcon(const StateLook &look) {
    float iconW = look.iconRect[2] - look.iconRect[0];
    float iconH = look.iconRect[3] - look.iconRect[1];
    icon->setPosition(std::floor((width - iconW) * 0.5f) + look.textOffsetX,
                      std::floor((height - iconH) * 0.5f) + look.textOffsetY);
}

// The label is scaled about its top-left corner, so it is moved to stay
// centred on the button.
void KUIButton::placeText(const StateLook &look) {
    text->setPosition(width * 0.5f - width * 0.5f / textScale + look.textOffsetX,
                      height * 0.5f - height * 0.5f / textScale + look.textOffsetY);
}

void KUIButton::setStateGraphic(int32_t forState, KGraphic *graphic, float x1, float y1, float x2, float y2,
                                const uint8_t *hitMask) {
    if (!validState(forState)) return;
    StateLook &look = looks[forState];
    look.graphic = graphic;
    look.sourceRect[0] = x1;
    look.sourceRect[1] = y1;
    look.sourceRect[2] = x2;
    look.sourceRect[3] = y2;
    look.hitMask = hitMask;
    if (!validState(state)) return;
    const StateLook &shown = looks[state];
    image->setGraphic(shown.graphic, shown.sourceRect[0], shown.sourceRect[1], shown.sourceRect[2],
                      shown.sourceRect[3], shown.hitMask);
}

void KUIButton::setStateColor(int32_t forState, float r, float g, float b, float a) {
    if (!validState(forState)) return;
    stateColorsOn = true;
    storeColour(looks[forState].colour, r, g, b, a);
    if (!validState(state)) return;
    const float *shown = looks[state].colour;
    image->setColor(shown[0], shown[1], shown[2], shown[3]);
}

void KUIButton::setStateSlicing(int32_t forState, bool hSliced, float hCut1, float hCut2, bool vSliced,
                                float vCut1, float vCut2) {
    if (!validState(forState)) return;
    StateLook &look = looks[forState];
    look.hSliced = hSliced;
    look.hCuts[0] = hCut1;
    look.hCuts[1] = hCut2;
    look.vSliced = vSliced;
    look.vCuts[0] = vCut1;
    look.vCuts[1] = vCut2;
    if (!validState(state)) return;
    const StateLook &shown = looks[state];
    image->setSlicing(shown.hSliced, shown.hCuts[0], shown.hCuts[1], shown.vSliced, shown.vCuts[0],
                      shown.vCuts[1]);
}

void KUIButton::setStateIcon(int32_t forState, KGraphic *graphic, float x1, float y1, float x2, float y2) {
    if (!validState(forState)) return;
    StateLook &look = looks[forState];
    look.iconGraphic = graphic;
    look.iconRect[0] = x1;
    look.iconRect[1] = y1;
    look.iconRect[2] = x2;
    look.iconRect[3] = y2;
    if (!validState(state)) return;
    const StateLook &shown = looks[state];
    icon->setGraphic(shown.iconGraphic, shown.iconRect[0], shown.iconRect[1], shown.iconRect[2],
                     shown.iconRect[3]);
    placeIcon(shown);
    icon->setSize(shown.iconRect[2] - shown.iconRect[0], shown.iconRect[3] - shown.iconRect[1]);
}

void KUIButton::setStateIconColor(int32_t forState, float r, float g, float b, float a) {
    if (!validState(forState)) return;
    iconColorsOn = true;
    storeColour(looks[forState].iconColour, r, g, b, a);
    if (!validState(state)) return;
    const float *shown = looks[state].iconColour;
    icon->setColor(shown[0], shown[1], shown[2], shown[3]);
}

// [SECTION] States and scale

void KUIButton::setState(int32_t newState) {
    // A state without a look keeps the children as they are.
    if (validState(newState)) {
        const StateLook &look = looks[newState];
        showImageLook(look);
        showIconLook(look);
        placeIcon(look);
        placeText(look);
    }
    KUIElement::setState(newState);
}

void KUIButton::update() {
    if (!validState(state)) return;
    const StateLook &look = looks[state];
    const float step = float(uiFrameTimeMs(s_window) * kScaleRate);

    imageScale = approach(imageScale, look.imageScaleTarget, step);
    image->setScale(imageScale);
    image->setSize(width / imageScale, height / imageScale);
    image->setPivotOffset(look.imagePivotX / imageScale, look.imagePivotY / imageScale);

    textScale = approach(textScale, look.textScaleTarget, step);
    placeText(look);
    text->setSize(width / textScale - look.textOffsetX, height / textScale - look.textOffsetY);
    text->setScale(textScale);
    icon->setScale(textScale);
}

// [SECTION] Input

void KUIButton::click() {
    PassScope scope;
    clicked = true;
    onClick();
    if (isDead(this)) return;
    sendMessageCode(this, kMessageClick, 0, 0, 0, 0, 0, 0);
}

bool KUIButton::handleEvent(KWindowEvent *event) {
    PassScope scope;
    const int32_t type = event->type;
    const bool filtered = type == KWindowEvent::kFiltered;
    if ((type == KWindowEvent::kButtonDown && event->button == 1) || (filtered && event->phase == 0)) {
        onFirstDown();
        if (isDead(this)) return false;
        sendMessageCode(this, kMessageFirstDown, 0, 0, 0, 0, 0, 0);
        if (isDead(this)) return false;
    }
    if (state == 3 &&
        ((type == KWindowEvent::kButtonUp && event->button == 1) || (filtered && event->phase == 2))) {
        click();
        if (isDead(this)) return false;
    }
    if (type == KWindowEvent::kDoubleClick || type == KWindowEvent::kFilteredDoublePress) {
        onDoubleClick();
        if (isDead(this)) return false;
        sendMessageCode(this, kMessageDoubleClick, 0, 0, 0, 0, 0, 0);
    }
    return false;
}

bool KUIButton::onHit(float localX, float localY) {
    PassScope scope;
    if (!KUIElement::onHit(localX, localY) || isDead(this)) return false;
    return image->hitTestPixel(localX, localY);
}

void KUIButton::onClick() {
    sendScriptMessage("onClick");
}

void KUIButton::onDoubleClick() {
    sendScriptMessage("onDoubleClick");
}

void KUIButton::onFirstDown() {
    sendScriptMessage("onFirstDown");
}

// [SECTION] Layer, size and copying

void KUIButton::setLayer(int32_t newLayer) {
    image->setLayer(newLayer);
    icon->setLayer(newLayer);
    text->setLayer(newLayer);
    KUIElement::setLayer(newLayer);
}

void KUIButton::setSize(float newWidth, float newHeight) {
    image->setSize(newWidth, newHeight);
    icon->setSize(newWidth, newHeight);
    text->setSize(newWidth, newHeight);
    KUIElement::setSize(newWidth, newHeight);
}

void KUIButton::copyFrom(KUIElement *source) {
    auto *other = dynamic_cast<KUIButton *>(source);
    if (other && other != this) {
        stateColorsOn = false;
        iconColorsOn = false;
        for (int32_t s = 0; s < kStateCount; s++) {
            StateLook &look = looks[s];
            const StateLook &from = other->looks[s];
            look.imageX = from.imageX;
            look.imageY = from.imageY;
            look.imagePivotX = from.imagePivotX;
            look.imagePivotY = from.imagePivotY;
            look.imageScaleTarget = from.imageScaleTarget;
            look.graphic = from.graphic;
            look.hitMask = from.hitMask;
            std::memcpy(look.sourceRect, from.sourceRect, sizeof look.sourceRect);
            if (other->stateColorsOn) {
                std::memcpy(look.colour, from.colour, sizeof look.colour);
                look.intensity = from.intensity;
            }
            look.hSliced = from.hSliced;
            look.vSliced = from.vSliced;
            std::memcpy(look.hCuts, from.hCuts, sizeof look.hCuts);
            std::memcpy(look.vCuts, from.vCuts, sizeof look.vCuts);
            look.textOffsetX = from.textOffsetX;
            look.textOffsetY = from.textOffsetY;
            look.textScaleTarget = from.textScaleTarget;
            look.iconGraphic = from.iconGraphic;
            std::memcpy(look.iconRect, from.iconRect, sizeof look.iconRect);
            if (other->iconColorsOn) {
                std::memcpy(look.iconColour, from.iconColour, sizeof look.iconColour);
                look.iconIntensity = from.iconIntensity;
            }
        }
        stateColorsOn = other->stateColorsOn;
        iconColorsOn = other->iconColorsOn;
        if (validState(state)) {
            const StateLook &shown = looks[state];
            image->setPosition(shown.imageX, shown.imageY);
            image->setPivotOffset(shown.imagePivotX, shown.imagePivotY);
            imageScale = shown.imageScaleTarget;
            textScale = shown.textScaleTarget;
            text->setScale(textScale);
            icon->setScale(textScale);
        }
        image->copyFrom(other->image);
        icon->copyFrom(other->icon);
        text->copyFrom(other->text);
    }
    KUIElement::copyFrom(source);
}
