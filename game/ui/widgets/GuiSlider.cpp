#include "game/ui/widgets/GuiSlider.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/rendering/KGraphic.h"
#include "engine/ui/KUIButton.h"
#include "engine/ui/KUIImage.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/ScreenGeometry.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/Draw.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GameUtilities.h"

namespace {

// The "file" of the named sprite child; empty when either is missing.
std::string spriteFile(XMLData *node, const char *spriteName, bool *found = nullptr) {
    XMLData *sprite = node->GetChildWithProperty("sprite", "name", spriteName);
    if (found) *found = sprite != nullptr;
    if (!sprite) return {};
    XMLData *file = sprite->GetChild("file");
    return file ? file->GetValue() : std::string();
}

// Returns the reference, if any, and forgets it.
void release(KGraphic *&image) {
    if (image) Draw::ReleaseImage(image);
    image = nullptr;
}

} // namespace

GuiSlider::GuiSlider(KUIElement *theParent, XMLData *node) : KUISlider(theParent) {
    addClassTag("GuiSlider");
    if (node) InitWithXML(node);
}

GuiSlider::~GuiSlider() {
    ReleaseImages();
}

KUIElement *GuiSlider::Construct(KUIElement *parent, XMLData *node) {
    return new GuiSlider(parent, node);
}

void GuiSlider::RegisterFactoryRow() {
    GuiFactory::Register("slider", Construct);
}

void GuiSlider::InitWithXML(XMLData *node) {
    ReleaseImages();
    if (!node) return;
    if (node->HasProperty("name")) setName(node->GetProperty("name").c_str());
    setPosition(float(IntProperty(node, "offsetX")), float(IntProperty(node, "offsetY")));
    if (XMLData *active = node->GetChild("active")) {
        setTrackRect(true, float(IntProperty(active, "x0")), float(IntProperty(active, "y0")),
                     float(IntProperty(active, "x1")), float(IntProperty(active, "y1")));
    }
    const std::string knob0 = spriteFile(node, "knob0");
    bool knob1Found = false;
    std::string knob1 = spriteFile(node, "knob1", &knob1Found);
    if (knob1Found && knob1.empty()) knob1 = knob0;
    if (!knob0.empty()) SetKnobImages(knob0, knob1);
    const std::string backgroundFile = spriteFile(node, "background");
    if (!backgroundFile.empty()) SetBackgroundImage(backgroundFile);
    const std::string disableFile = spriteFile(node, "disable");
    if (!disableFile.empty()) SetDisableImage(disableFile);
    if (XMLData *track = node->GetChildWithProperty("sprite", "name", "background"))
        PlaceBackground(float(IntProperty(track, "offsetX")), float(IntProperty(track, "offsetY")));
}

void GuiSlider::PlaceBackground(float offsetX, float offsetY) {
    // The track's picture lies at its offset, and the slider takes presses
    // over the whole of its track and its knob: a thin track picture once
    // made the slider as thin, and a press on the knob below that line
    // missed the slider, so that the knob could not be dragged.
    const float pictureW = background->getWidth(), pictureH = background->getHeight();
    float grownW = std::max(pictureW + offsetX, width), grownH = std::max(pictureH + offsetY, height);
    if (customTrack) {
        grownW = std::max(grownW, trackX2);
        grownH = std::max(grownH, trackY2);
    }
    for (const float *rect : thumbRects)
        grownH = std::max(grownH, rect[3] - rect[1]);
    KUISlider::setSize(grownW, grownH);
    background->setSize(pictureW, pictureH);
    for (KUIStateBackground::Entry &entry : looks.entries) {
        entry.offsetX = offsetX;
        entry.offsetY = offsetY;
    }
    background->setPosition(offsetX, offsetY);
    // The knob again where the value puts it on the track just fitted.
    setValueAndNotify(value);
}

void GuiSlider::SetKnobState(int32_t forState, KGraphic *graphic) {
    const float w = graphic ? graphic->getWidth() : 0.0f;
    const float h = graphic ? graphic->getHeight() : 0.0f;
    thumb->setStateGraphic(forState, graphic, 0, 0, w, h, nullptr);
    float *rect = thumbRects[forState];
    rect[0] = 0;
    rect[1] = 0;
    rect[2] = w;
    rect[3] = h;
    updateThumbSize(state);
}

void GuiSlider::SetKnobImages(const std::string &knob0, const std::string &knob1) {
    release(knobImage0);
    release(knobImage1);
    knobImage0 = Draw::GetImage(knob0.c_str());
    knobImage1 = Draw::GetImage(knob1.c_str());
    if (!disableImage) SetKnobState(0, knobImage0);
    SetKnobState(1, knobImage0);
    SetKnobState(2, knobImage1);
    SetKnobState(3, knobImage1);
}

void GuiSlider::SetBackgroundImage(const std::string &fileName) {
    release(backgroundImage);
    backgroundImage = Draw::GetImage(fileName.c_str());
    const float w = backgroundImage ? backgroundImage->getWidth() : 0.0f;
    const float h = backgroundImage ? backgroundImage->getHeight() : 0.0f;
    for (int32_t s = 0; s <= 3; s++) setStateGraphic(s, backgroundImage, 0, 0, w, h);
    setSize(w, h);
}

void GuiSlider::SetDisableImage(const std::string &fileName) {
    release(disableImage);
    disableImage = Draw::GetImage(fileName.c_str());
    SetKnobState(0, disableImage);
}

void GuiSlider::ReleaseImages() {
    release(backgroundImage);
    release(knobImage0);
    release(knobImage1);
    release(disableImage);
}

void GuiSlider::onDown() {
    pressed = true;
    sendScriptMessage("onDown");
}

void GuiSlider::onUp() {
    EventHandler::TriggerEvents(new EEventElement("EVENT_SCROLLBAR_SLIDER_ON_UP", this));
}

void GuiSlider::onPressEnded() {
    // Where the press ends, the knob ends: a click or a quick drag whose
    // events all came within one frame never saw a frame of following.
    if (pressed) {
        FollowPointer();
        if (isDead(this)) return;
    }
    pressed = false;
    onPressCancelled();
}

void GuiSlider::FollowPointer() {
    float windowX = 0.0f, windowY = 0.0f;
    localToWindow(0, 0, &windowX, &windowY);
    const int32_t left = ScreenGeometry::ScreenToGameX(int32_t(std::trunc(windowX)));
    const int32_t pointer = ScreenGeometry::GetMouseX();
    float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
    getTrackRect(&x1, &y1, &x2, &y2);
    const float knob = thumb->getWidth();
    const float travel = x2 - x1 - knob;
    // A track no wider than the knob has no travel: the value stays 0.
    const float v = travel > 0 ? (float(pointer - left) - knob * 0.5f - x1) / travel : 0.0f;
    setValueAndNotify(v);
}

void GuiSlider::update() {
    if (pressed) {
        FollowPointer();
        if (isDead(this)) return;
        // The knob is under the pointer: no page steps while held.
        repeatTimer = 0.0;
        repeatDirection = 0;
    }
    KUISlider::update();
}

void GuiSlider::onValueChanged() {
    EventHandler::TriggerEvents(new EEventElement("EVENT_SCROLLBAR_SLIDER_CHANGE", this));
    if (isDead(this)) return;
    KUISlider::onValueChanged();
}
