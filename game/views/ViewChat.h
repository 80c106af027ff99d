// ViewChat: the chat with a person of a building's scene, pushed above the
// building screen. For now the view and its ending: its destructor raises
// "EVENT_CHAT_CLOSE", on which the building screen shows the person's figure
// again. The chat work builds the screen itself.
#pragma once

#include "game/app/View.h"

class GuiNPC;
class NPC;

class ViewChat : public View {
public:
    ViewChat();
    ~ViewChat() override;

    // Keeps the person and the scene figure (either may be null).
    void init(NPC *thePerson, GuiNPC *theFigure);

    NPC *person = nullptr;
    GuiNPC *figure = nullptr;
};
