// KUIScript: an object attached to elements that hears their hooks as named
// messages with typed, packed arguments. Elements never delete a script;
// its reference count says how many element script nodes hold it.
#pragma once

#include <cstdint>

#include "engine/core/KObjectBase.h"

class KUIScript : public KObjectBase {
public:
    // Argument and result types are one letter each: "f" float, "i" int32,
    // "s" text (a `const char *`). Arguments and results are packed in that
    // order at their natural alignment. Returns whether the script handled
    // the message.
    virtual bool onMessage(const char *name, int32_t argumentCount, const char *argumentTypes,
                           void *arguments, int32_t resultCount, const char *resultTypes, void *results) = 0;

    int32_t referenceCount = 0;
};
