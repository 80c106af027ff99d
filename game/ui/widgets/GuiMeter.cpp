#include "game/ui/widgets/GuiMeter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiText.h"

GuiMeter::GuiMeter(KUIElement *parentElement, XMLData *node) : KUIElement(parentElement) {
    addClassTag("GuiMeter");
    setInteractive(true);
    if (node) InitWithXML(node);
}

GuiMeter::~GuiMeter() {
    ReleaseParts();
}

void GuiMeter::ReleaseParts() {
    delete background;
    delete frame;
    delete fill;
    delete indicator;
    delete valueText;
    background = frame = fill = indicator = nullptr;
    valueText = nullptr;
    for (KUIElement *marker : markers)
        delete marker;
    markers.clear();
    delete rolloverEvent;
    delete rolloutEvent;
    rolloverEvent = rolloutEvent = nullptr;
    EventHandler::RemoveEventsRelatedTo(this);
}

void GuiMeter::InitWithXML(XMLData *node) {
    ReleaseParts();
    if (!node) return;
    if (node->HasProperty("name")) setName(node->GetProperty("name").c_str());
    if (node->HasProperty("orientation") && node->GetProperty("orientation") == "vertical") orientation = 1;
    const auto intOf = [node](const char *key) {
        return node->HasProperty(key) ? TessalyExtensions::ParseInt(node->GetProperty(key)) : 0;
    };
    setPosition(static_cast<float>(intOf("offsetX")), static_cast<float>(intOf("offsetY")));
    setCenter(0.0f, 0.0f);
    if (node->HasProperty("scaleX") || node->HasProperty("scaleY")) {
        const auto scaleOf = [node](const char *key) {
            return node->HasProperty(key) ? TessalyExtensions::ParseFloat(node->GetProperty(key)) : 1.0f;
        };
        setScaleXY(scaleOf("scaleX"), scaleOf("scaleY"));
    }
    if (node->HasProperty("rotation"))
        setRotation(TessalyExtensions::ParseFloat(node->GetProperty("rotation")));

    float sizeW = 0.0f;
    float sizeH = 0.0f;
    const auto grow = [&sizeW, &sizeH](float w, float h) {
        sizeW = std::max(sizeW, w);
        sizeH = std::max(sizeH, h);
    };
    if (XMLData *child = node->GetChildWithProperty("sprite", "name", "background")) {
        background = new GuiSprite(this, child);
        grow(background->getWidth(), background->getHeight());
    }
    if (XMLData *child = node->GetChildWithProperty("sprite", "name", "meter")) {
        fill = new GuiSprite(this, child);
        meterWidth = fill->getWidth();
        meterHeight = fill->getHeight();
        SetEmptyFill();
        grow(meterWidth, meterHeight);
    }
    if (node->HasProperty("textID")) {
        valueText = new GuiText(this);
        valueText->SetAutoWidth(true, 5);
        valueText->SetAutoHeight(true, 0);
        valueText->setAlignment(2);
        valueText->SetStringID(node->GetProperty("textID"));
        // Off the target, so that the first update moves and writes the text.
        shownValue = -0.00001f;
    }
    if (node->HasProperty("multiplier"))
        multiplier = TessalyExtensions::ParseFloat(node->GetProperty("multiplier"));
    if (XMLData *child = node->GetChildWithProperty("sprite", "name", "frame")) {
        frame = new GuiSprite(this, child);
        grow(frame->getWidth(), frame->getHeight());
    }
    setSize(sizeW, sizeH);
}

void GuiMeter::SetValue(float value, bool target, bool snap) {
    if (target)
        targetValue = value;
    else
        shownValue = value;
    if (snap) {
        refresh = true;
        shownValue = targetValue;
    }
}

void GuiMeter::SetRolloverEvent(EEvent *event) {
    if (event != rolloverEvent) delete rolloverEvent;
    rolloverEvent = event;
}

void GuiMeter::SetRolloutEvent(EEvent *event) {
    if (event != rolloutEvent) delete rolloutEvent;
    rolloutEvent = event;
}

GuiSprite *GuiMeter::MakeSingleImage(const char *fileName, float atX, float atY) {
    auto *sprite = new GuiSprite(this, 0, false);
    sprite->AddFrame(fileName, 1, false, 0);
    sprite->setPosition(atX, atY);
    return sprite;
}

void GuiMeter::GrowToContain(const KUIElement *part) {
    setSize(std::max(getWidth(), part->getWidth()), std::max(getHeight(), part->getHeight()));
}

void GuiMeter::SetEmptyFill() {
    if (orientation == 0)
        fill->setSize(0.0f, meterHeight);
    else
        fill->setSize(meterWidth, 0.0f);
}

void GuiMeter::SetBackground(const char *fileName, float atX, float atY) {
    delete background;
    background = MakeSingleImage(fileName, atX, atY);
    background->sendToBack();
    GrowToContain(background);
}

void GuiMeter::SetFrame(const char *fileName, float atX, float atY) {
    delete frame;
    frame = MakeSingleImage(fileName, atX, atY);
    GrowToContain(frame);
}

void GuiMeter::SetMeterFrames(const char *prefix, int32_t first, int32_t last, const char *suffix) {
    delete fill;
    fill = new GuiSprite(this, 2, false);
    fill->AddFramesByPattern(prefix, first, last, suffix, 1, false, 0);
    meterWidth = fill->getWidth();
    meterHeight = fill->getHeight();
    SetEmptyFill();
    setSize(std::max(getWidth(), meterWidth), std::max(getHeight(), meterHeight));
    if (frame) frame->bringToFront();
}

void GuiMeter::PlaceAtValue(KUIElement *part, float atX, float value, float heightShare) {
    part->setPosition(atX, (1.0f - value) * meterHeight - part->getHeight() * heightShare);
}

void GuiMeter::SetIndicator(float value, GuiSprite *sprite) {
    if (sprite && sprite != indicator) {
        delete indicator;
        indicator = sprite;
        indicator->setParent(this);
        if (background) indicator->moveInFrontOf(background);
    }
    if (indicator) indicator->setPosition(0.0f, (1.0f - value) * meterHeight - indicator->getHeight() + 1.0f);
}

void GuiMeter::AddMarker(KUIElement *marker, float atX, float value) {
    if (!marker) return;
    markers.push_back(marker);
    marker->setParent(this);
    if (background) marker->moveInFrontOf(background);
    PlaceAtValue(marker, atX, value, 0.5f);
}

void GuiMeter::SetMarkerPosition(float atX, float value) {
    if (markers.empty()) return;
    PlaceAtValue(markers.front(), atX, value, 0.5f);
}

void GuiMeter::onMouseOver() {
    if (fill) fill->Play();
    if (background) background->Play();
    if (rolloverEvent) EventHandler::TriggerEvents(rolloverEvent->Clone());
}

void GuiMeter::onMouseLeave() {
    if (fill) fill->PlayBackwards();
    if (background) background->PlayBackwards();
    if (rolloutEvent) EventHandler::TriggerEvents(rolloutEvent->Clone());
}

void GuiMeter::update() {
    if (!fill) return;
    if (!refresh) {
        if (shownValue == targetValue) return;
        float step = (targetValue - shownValue) * rate;
        if (step < minStep && targetValue > shownValue)
            step = minStep;
        else if (step > -minStep && targetValue < shownValue)
            step = -minStep;
        if (std::fabs(shownValue - targetValue) < minStep)
            shownValue = targetValue;
        else
            shownValue += step;
    }
    refresh = false;

    float w = 0.0f;
    float h = 0.0f;
    if (orientation == 0) {
        w = std::max(0.0f, meterWidth * shownValue);
        fill->setSize(w, meterHeight);
    } else {
        h = std::max(0.0f, meterHeight * shownValue);
        fill->setSize(meterWidth, h);
        fill->SetSourceY(static_cast<int32_t>(meterHeight - h));
        fill->setPosition(0.0f, meterHeight - h);
    }

    if (valueText) {
        const float textWidth = valueText->getWidth();
        valueText->SetStringValues(static_cast<int32_t>(shownValue * multiplier), 0, 0);
        if (orientation == 0) {
            if (static_cast<int32_t>(w) >= static_cast<int32_t>(textWidth))
                valueText->setSize(w, meterHeight);
            valueText->setPosition(8.0f, (meterHeight - valueText->getHeight()) * 0.5f);
        } else {
            valueText->setSize(meterWidth, h);
            valueText->setPosition(0.0f, meterHeight - h);
        }
    }

    if (tip) {
        if (orientation == 0)
            tip->setPosition(getX() + w - tip->getWidth() * 0.5f,
                             getY() + meterHeight * 0.5f - tip->getHeight() * 0.5f);
        else
            tip->setPosition(getX() + meterWidth * 0.5f - tip->getWidth() * 0.5f,
                             getY() + meterHeight - h - tip->getHeight() * 0.5f);
    }

    if (shownValue >= 1.0f) EventHandler::TriggerEvents(new EEventElement("EVENT_METER_COMPLETED", this));
}
