#include "game/ui/hud/GuiAnimationCompleter.h"

#include "game/framework/EEvent.h"
#include "game/framework/EventHandler.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/GuiFactory.h"

GuiAnimationCompleter::GuiAnimationCompleter(KUIElement *parentElement, XMLData *node)
    : GuiSprite(parentElement, node) {
    SetLoop(false);
    if (node && node->HasProperty("event")) eventName = node->GetProperty("event");
}

GuiAnimationCompleter::~GuiAnimationCompleter() = default;

KUIElement *GuiAnimationCompleter::Construct(KUIElement *parent, XMLData *node) {
    return new GuiAnimationCompleter(parent, node);
}

void GuiAnimationCompleter::RegisterFactoryRow() {
    GuiFactory::Register("completer", Construct);
}

void GuiAnimationCompleter::update() {
    GuiSprite::update();
    if (fired || !visible || !IsPlaying() || GetFrame() + 1 != GetFrameCount()) return;
    fired = true;
    EventHandler::TriggerEvents(new EEvent(eventName));
}
