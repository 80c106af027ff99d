#include "game/ui/hud/GuiFlyingAnimation.h"

#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/GuiFactory.h"

GuiFlyingAnimation::GuiFlyingAnimation(KUIElement *parentElement, XMLData *templateNode, int32_t theFromX,
                                       int32_t theFromY, int32_t theToX, int32_t theToY, int32_t, int32_t,
                                       float theStartScale, float theEndScale)
    : KUIElement(parentElement), fromX(theFromX), fromY(theFromY), toX(theToX), toY(theToY),
      startScale(theStartScale), endScale(theEndScale) {
    addClassTag("GuiFlyingAnimation");
    setPosition(static_cast<float>(fromX), static_cast<float>(fromY));
    InitWithXML(templateNode);
}

GuiFlyingAnimation::~GuiFlyingAnimation() = default;

void GuiFlyingAnimation::InitWithXML(XMLData *templateNode) {
    if (templateNode) {
        GuiOrderTable order;
        for (int32_t i = 0; i < templateNode->GetChildCount(); ++i)
            GuiFactory::Create(templateNode->ChildAt(i), this, &order);
        if (GuiFactory::s_applyOrder) GuiFactory::s_applyOrder(&order);
    }
    setSize(100.0f, 100.0f);
    bringToFront();
}

void GuiFlyingAnimation::Start() {
    setScale(startScale);
    animateScaleXY(startScale, startScale, endScale, endScale, holdTime - kSwellMs, kSwellMs, kEaseOut);
    flying = false;
}

void GuiFlyingAnimation::OnDoneAnimating() {
    EventHandler::TriggerEvents(new EEventElement("EVENT_ANIMATION_DONE", this));
    if (flying) return;
    flying = true;
    animateScaleXYTo(0.0f, 0.0f, 0.0, flightTime, kEaseOut);
    animatePosition(static_cast<float>(fromX), static_cast<float>(fromY), static_cast<float>(toX),
                    static_cast<float>(toY), 0.0, flightTime, kEaseOut);
}
