// KUIElement: element messages, delivered to the nearest element, the one the
// message is about or an ancestor, that has a callback or a listener.
#include "engine/ui/KUIElement.h"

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

// Scripts cannot receive messages yet; attached ones hear nothing.
void KUIElement::sendScriptMessageInt(const char *, int32_t) {}
