// KUIElement: element messages, delivered to the nearest element, the one the
// message is about or an ancestor, that has a callback or a listener.
#include "engine/ui/KUIElement.h"

int32_t KUIElement::sendMessageCode(KUIElement *element, uint32_t code, float x, float y, intptr_t value1,
                                    intptr_t value2, intptr_t value3, int32_t result) {
    if (!s_anyHandler || !element || element->muted) return result;
    KUIElement *handler = element;
    while (handler && !handler->messageCallback && !handler->messageListener)
        handler = handler->parent;
    if (!handler) return result;
    KUIMessage message;
    message.code = code;
    message.element = element;
    message.x = x;
    message.y = y;
    message.value1 = value1;
    message.value2 = value2;
    message.value3 = value3;
    message.result = result;
    if (handler->messageCallback)
        handler->messageCallback(&message);
    else
        handler->messageListener->onMessage(&message);
    return message.result;
}

void KUIElement::sendScriptMessageInt(const char *, int32_t) {}
