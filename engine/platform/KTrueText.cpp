#include "engine/platform/KTrueText.h"

#include <algorithm>
#include <vector>

#include "engine/platform/KTextEncoding.h"

uint32_t KTrueText::characterList[KTrueText::kMaxCharacters];
int32_t KTrueText::characterCount = -1;
int32_t KTrueText::textEncoding = K_TEXT_ANSI;
int32_t KTrueText::blockCount = 0;
KBatch *KTrueText::sharedBatch = nullptr;

bool KTrueText::registerCharacters(int32_t count, const char *const *texts, int32_t encoding) {
    std::vector<bool> seen(0x110000, false);
    characterCount = 0;
    characterList[characterCount++] = 0xFFFD;
    for (uint32_t c = 0x20; c <= 0x7F; ++c) {
        characterList[characterCount++] = c;
        seen[c] = true;
    }
    textEncoding = encoding;

    bool complete = true;
    for (int32_t t = 0; texts && t < count; ++t) {
        if (!texts[t]) continue;
        int64_t index = 0;
        for (uint32_t c; (c = decodeTextChar(encoding, texts[t], index, true)) != 0;) {
            if (c < 0x20 || c > 0x10FFFF || c == 0xFEFF || c == 0xFFFD || seen[c]) continue;
            seen[c] = true;
            if (characterCount < kMaxCharacters)
                characterList[characterCount++] = c;
            else
                complete = false;
        }
    }

    std::sort(characterList, characterList + characterCount);
    blockCount = 0;
    for (int32_t i = 0; i < characterCount; ++i)
        if (i == 0 || (characterList[i] >> 11) != (characterList[i - 1] >> 11)) ++blockCount;
    return complete;
}

void KTrueText::resetCharacters() {
    characterCount = -1;
    textEncoding = K_TEXT_ANSI;
    blockCount = 0;
}
