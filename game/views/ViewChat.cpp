#include "game/views/ViewChat.h"

#include "game/framework/EEvent.h"
#include "game/framework/EventHandler.h"

ViewChat::ViewChat() : View("ViewChat") {}

ViewChat::~ViewChat() {
    EventHandler::TriggerEvents(new EEvent("EVENT_CHAT_CLOSE"));
}

void ViewChat::init(NPC *thePerson, GuiNPC *theFigure) {
    person = thePerson;
    figure = theFigure;
}
