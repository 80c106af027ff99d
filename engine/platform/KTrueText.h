// KTrueText: the engine's TrueType text face. For now it holds only the
// process-wide character set and text encoding that the strings table
// registers at start-up, and the sprite batch shared by every face, which
// the game window deletes at clean-up; the text work builds the face itself
// here.
//  - registerCharacters: U+FFFD, printable ASCII and every character of the
//    given texts (at most 2048 in all), sorted; records the text encoding.
#pragma once

#include <cstdint>

#include "engine/core/KObjectBase.h"

class KBatch;

class KTrueText : public KObjectBase {
public:
    static constexpr int32_t kMaxCharacters = 2048;

    // Restarts the character set from U+FFFD and U+0020..U+007F, takes
    // `encoding` as the process text encoding and adds every character of the
    // `count` texts (null texts are skipped). False when characters had to be
    // dropped because the set was full.
    static bool registerCharacters(int32_t count, const char *const *texts, int32_t encoding);

    // Back to the state before any registration, so tests start clean.
    static void resetCharacters();

    // Process-wide state shared by every face.
    static uint32_t characterList[kMaxCharacters];
    static int32_t characterCount; // -1 until the first registration
    static int32_t textEncoding;   // encoding of texts given without one
    static int32_t blockCount;     // distinct code point >> 11 values in the list
    static KBatch *sharedBatch;    // made by the first face; null until then
};
