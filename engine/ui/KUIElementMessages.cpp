// KUIElement: element messages, state changes and the script messages of the
// base hooks.
//
// A hook is called first and its message sent after it, both about the same
// element. Hooks and handlers may delete elements, so every sequence of
// call-outs runs in a pass scope and tests the dead set after each call.
#include <cstring>

#include "engine/ui/KUIElement.h"
#include "engine/ui/KUIScript.h"

// [SECTION] Messages

int32_t KUIElement::sendMessageCode(KUIElement *element, uint32_t code, float msgX, float msgY,
                                    intptr_t value1, intptr_t value2, intptr_t value3,
                                    int32_t initialResult) {
    if (!s_anyHandler || !element || element->muted) return initialResult;
    KUIElement *handler = element;
    while (handler && !handler->messageCallback && !handler->messageListener)
        handler = handler->parent;
    if (!handler) return initialResult;

    KUIMessage message;
    message.code = code;
    message.element = element;
    message.x = msgX;
    message.y = msgY;
    message.value1 = value1;
    message.value2 = value2;
    message.value3 = value3;
    message.result = initialResult;
    if (handler->messageCallback)
        handler->messageCallback(&message);
    else
        handler->messageListener->onMessage(&message);
    return message.result;
}

void KUIElement::setMessageCallback(KUIMessageCallback callback) {
    delete messageListener;
    messageListener = nullptr;
    messageCallback = callback;
    s_anyHandler = true;
}

void KUIElement::setMessageListener(KUIMessageListener *listener) {
    messageCallback = nullptr;
    if (listener != messageListener) delete messageListener;
    messageListener = listener;
    s_anyHandler = true;
}

// [SECTION] State changes

void KUIElement::setState(int32_t newState) {
    int32_t old = state;
    state = newState;
    if (old == newState) return;

    PassScope scope;
    // Runs a hook and its message about `about`; false once this element is
    // gone, which ends the sequence.
    auto notify = [this](KUIElement *about, void (KUIElement::*hook)(), uint32_t number) {
        (about->*hook)();
        if (isDead(this) || isDead(about)) return false;
        sendMessageCode(about, KUIMessage::kel(number), 0, 0, 0, 0, 0, 0);
        return !isDead(this) && !isDead(about);
    };
    // The hook and message of every ancestor, from the parent upwards.
    auto notifyAncestors = [this, &notify](void (KUIElement::*hook)(), uint32_t number) {
        for (KUIElement *ancestor = parent; ancestor;) {
            if (!notify(ancestor, hook, number)) return false;
            ancestor = ancestor->parent;
        }
        return true;
    };

    if (old == 1 && newState == 2) {
        if (!notify(this, &KUIElement::onMouseOver, 1) || !notifyAncestors(&KUIElement::onRollOver, 8))
            return;
    }
    if (old > 1 && newState == 1) {
        if (!notify(this, &KUIElement::onMouseLeave, 2) || !notifyAncestors(&KUIElement::onRollOut, 9))
            return;
    }
    if (old < 3 && newState == 3) {
        if (!notify(this, &KUIElement::onDown, 3)) return;
    }
    if (old == 3 && newState < 3) {
        if (!notify(this, &KUIElement::onUp, 5)) return;
    }
    if (old == 4 && newState != 4) {
        notify(this, &KUIElement::onDeselected, 7);
        return;
    }
    if (old != 4 && newState == 4) notify(this, &KUIElement::onSelected, 6);
}

// [SECTION] Scripts

void KUIElement::sendScriptMessage(const char *messageName) {
    sendScriptMessageArgs(messageName, 0, nullptr, nullptr, 0, nullptr, nullptr);
}

void KUIElement::sendScriptMessageInt(const char *messageName, int32_t value) {
    sendScriptMessageArgs(messageName, 1, "i", &value, 0, nullptr, nullptr);
}

bool KUIElement::sendScriptMessageArgs(const char *messageName, int32_t argumentCount,
                                       const char *argumentTypes, void *arguments, int32_t resultCount,
                                       const char *resultTypes, void *results) {
    // The scripts are taken first: a script may detach scripts or delete the
    // element while it runs, and only the element's own nodes hold them.
    std::vector<KUIScript *> targets;
    for (KUIElementScriptNode *node = scripts.head; node; node = KList<KUIElementScriptNode>::nextOf(node))
        if (node->script) targets.push_back(node->script);
    if (targets.empty()) return false;

    PassScope scope;
    bool handled = false;
    for (KUIScript *script : targets) {
        if (script->onMessage(messageName, argumentCount, argumentTypes, arguments, resultCount, resultTypes,
                              results))
            handled = true;
        if (isDead(this)) break;
    }
    return handled;
}

// [SECTION] Base hooks

void KUIElement::onMouseOver() {
    sendScriptMessage("onMouseOver");
}
void KUIElement::onMouseLeave() {
    sendScriptMessage("onMouseLeave");
}
void KUIElement::onDown() {
    sendScriptMessage("onDown");
}
void KUIElement::onCurrentlyDown() {
    sendScriptMessage("onCurrentlyDown");
}
void KUIElement::onUp() {
    sendScriptMessage("onUp");
}
void KUIElement::onSelected() {
    sendScriptMessage("onSelected");
}
void KUIElement::onDeselected() {
    sendScriptMessage("onDeselected");
}
void KUIElement::onRollOver() {
    sendScriptMessage("onRollOver");
}
void KUIElement::onRollOut() {
    sendScriptMessage("onRollOut");
}
void KUIElement::onDoneAnimating() {
    sendScriptMessage("onDoneAnimating");
}

void KUIElement::onCollisionWith(KUIElement *other) {
    if (!scripts.head || !other || !other->elementName[0]) return;
    const char *otherName = other->elementName;
    sendScriptMessageArgs("onCollisionWith", 1, "s", &otherName, 0, nullptr, nullptr);
}

bool KUIElement::onHit(float localX, float localY) {
    if (bounds && !bounds->containsPoint(localX, localY)) return false;
    if (scripts.head) {
        float arguments[2] = {localX, localY};
        int32_t accept = 1;
        if (sendScriptMessageArgs("onHit", 2, "ff", arguments, 1, "i", &accept)) return accept != 0;
    }
    return true;
}
