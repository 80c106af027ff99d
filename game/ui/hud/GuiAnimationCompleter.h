// GuiAnimationCompleter: a sprite that plays its frames once and raises its
// "event" when it first shows its last frame while visible and playing
// ("completer"), so that a screen can wait for a drawn animation without
// polling it. It never loops and fires once in its life, also when rewound.
// Main thread only.
#pragma once

#include <string>

#include "game/ui/widgets/GuiSprite.h"

class XMLData;

class GuiAnimationCompleter : public GuiSprite {
public:
    GuiAnimationCompleter(KUIElement *parentElement, XMLData *node);
    ~GuiAnimationCompleter() override;
    GuiAnimationCompleter(const GuiAnimationCompleter &) = delete;
    GuiAnimationCompleter &operator=(const GuiAnimationCompleter &) = delete;

    static KUIElement *Construct(KUIElement *parent, XMLData *node);
    static void RegisterFactoryRow();

    void update() override;

    // Empty without "event": the event then reaches no listener.
    std::string eventName;
    bool fired = false;
};
