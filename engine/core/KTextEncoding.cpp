#include "engine/core/KTextEncoding.h"

#include <bit>
#include <cstring>

// UTF-16 in the machine's order and UTF-16 little-endian are read the same way.
static_assert(std::endian::native == std::endian::little, "the text codec assumes a little-endian machine");

int32_t g_textEncoding = K_TEXT_ANSI;

namespace {

int unitSize(int encoding) {
    switch (encoding) {
    case K_TEXT_ANSI:
    case K_TEXT_UTF8:
        return 1;
    case K_TEXT_UTF16:
    case K_TEXT_UTF16LE:
    case K_TEXT_UTF16BE:
        return 2;
    case K_TEXT_UTF32:
        return 4;
    default:
        return 0;
    }
}

uint16_t swap16(uint16_t u) {
    return static_cast<uint16_t>((u >> 8) | (u << 8));
}

// Units are copied out, so texts need no particular alignment.
uint16_t unit16(const void *text, int64_t i, bool swap) {
    uint16_t u;
    std::memcpy(&u, static_cast<const unsigned char *>(text) + i * 2, 2);
    return swap ? swap16(u) : u;
}

void putUnit16(void *buffer, int64_t i, uint16_t u, bool swap) {
    if (swap) u = swap16(u);
    std::memcpy(static_cast<unsigned char *>(buffer) + i * 2, &u, 2);
}

uint32_t unit32(const void *text, int64_t i) {
    uint32_t u;
    std::memcpy(&u, static_cast<const unsigned char *>(text) + i * 4, 4);
    return u;
}

bool isHigh(uint32_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool isLow(uint32_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

uint32_t joinPair(uint32_t high, uint32_t low) {
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

uint32_t decodeUtf8Forward(const unsigned char *p, int64_t &i) {
    uint32_t lead = p[i++];
    int extra;
    uint32_t cp;
    if (lead < 0x80) return lead;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        return lead;
    }
    int64_t after = i;
    for (int k = 0; k < extra; ++k) {
        uint32_t c = p[i];
        // A truncated sequence ends the text: nothing after the zero is read.
        if (c == 0) return 0;
        // Any other byte that cannot continue the sequence ends it early: the
        // lead byte stands for itself and reading resumes at that byte, so a
        // stray lead byte never swallows a TAB or a line break.
        if ((c & 0xC0) != 0x80) {
            i = after;
            return lead;
        }
        cp = (cp << 6) | (c & 0x3F);
        ++i;
    }
    return cp;
}

} // namespace

bool detectTextEncoding(const unsigned char *data, int64_t count, int *encoding) {
    *encoding = K_TEXT_ANSI;
    if (!data || count < 1) return false;
    if (count >= 3) {
        if (data[0] == 0xFF && data[1] == 0xFE) {
            *encoding = K_TEXT_UTF16LE;
            return true;
        }
        if (data[0] == 0xFE && data[1] == 0xFF) {
            *encoding = K_TEXT_UTF16BE;
            return true;
        }
    }
    if (count >= 4 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) *encoding = K_TEXT_UTF8;
    return true;
}

uint32_t decodeTextChar(int encoding, const void *text, int64_t &index, bool forward) {
    const auto *bytes = static_cast<const unsigned char *>(text);
    bool swap = encoding == K_TEXT_UTF16BE;

    if (!forward) {
        if (unitSize(encoding) == 0 || index <= 0) return 0;
        switch (encoding) {
        case K_TEXT_ANSI:
            return bytes[--index];
        case K_TEXT_UTF32:
            return unit32(text, --index);
        case K_TEXT_UTF8: {
            // The character before `end` starts at most three continuation
            // bytes back. That start holds only when reading forward from it
            // ends exactly at `end`; otherwise the byte just before `end` is
            // a character of its own (a stray continuation byte), as the
            // forward reader sees it.
            int64_t end = index;
            int64_t start = end - 1;
            for (int k = 0; k < 3 && start > 0 && (bytes[start] & 0xC0) == 0x80; ++k)
                --start;
            int64_t at = start;
            uint32_t cp = decodeUtf8Forward(bytes, at);
            if (at != end) {
                start = end - 1;
                at = start;
                cp = decodeUtf8Forward(bytes, at);
            }
            index = start;
            return cp;
        }
        default: {
            uint32_t u = unit16(text, --index, swap);
            if (isLow(u) && index > 0) {
                uint32_t before = unit16(text, index - 1, swap);
                if (isHigh(before)) {
                    --index;
                    return joinPair(before, u);
                }
            }
            return u;
        }
        }
    }

    switch (encoding) {
    case K_TEXT_ANSI:
        return bytes[index++];
    case K_TEXT_UTF8:
        return decodeUtf8Forward(bytes, index);
    case K_TEXT_UTF16:
    case K_TEXT_UTF16LE:
    case K_TEXT_UTF16BE: {
        uint32_t u = unit16(text, index++, swap);
        if (isHigh(u)) {
            uint32_t after = unit16(text, index, swap);
            if (isLow(after)) {
                ++index;
                return joinPair(u, after);
            }
        }
        return u;
    }
    case K_TEXT_UTF32:
        return unit32(text, index++);
    default:
        return 0;
    }
}

void encodeTextChar(uint32_t codePoint, int encoding, int64_t &index, void *buffer) {
    auto *bytes = static_cast<unsigned char *>(buffer);
    switch (encoding) {
    case K_TEXT_ANSI:
        bytes[index++] = codePoint < 256 ? static_cast<unsigned char>(codePoint) : '?';
        break;
    case K_TEXT_UTF8:
        if (codePoint < 0x80) {
            bytes[index++] = static_cast<unsigned char>(codePoint);
        } else if (codePoint < 0x800) {
            bytes[index++] = static_cast<unsigned char>(0xC0 | (codePoint >> 6));
            bytes[index++] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
        } else if (codePoint < 0x10000) {
            bytes[index++] = static_cast<unsigned char>(0xE0 | (codePoint >> 12));
            bytes[index++] = static_cast<unsigned char>(0x80 | ((codePoint >> 6) & 0x3F));
            bytes[index++] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
        } else if (codePoint < 0x110000) {
            bytes[index++] = static_cast<unsigned char>(0xF0 | (codePoint >> 18));
            bytes[index++] = static_cast<unsigned char>(0x80 | ((codePoint >> 12) & 0x3F));
            bytes[index++] = static_cast<unsigned char>(0x80 | ((codePoint >> 6) & 0x3F));
            bytes[index++] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
        } else {
            bytes[index++] = '?';
        }
        break;
    case K_TEXT_UTF16:
    case K_TEXT_UTF16LE:
    case K_TEXT_UTF16BE: {
        bool swap = encoding == K_TEXT_UTF16BE;
        if (codePoint < 0x10000) {
            putUnit16(buffer, index++, static_cast<uint16_t>(codePoint), swap);
        } else if (codePoint < 0x110000) {
            putUnit16(buffer, index++, static_cast<uint16_t>(0xD800 + ((codePoint - 0x10000) >> 10)), swap);
            putUnit16(buffer, index++, static_cast<uint16_t>(0xDC00 + (codePoint & 0x3FF)), swap);
        } else {
            putUnit16(buffer, index++, '?', swap);
        }
        break;
    }
    case K_TEXT_UTF32:
        std::memcpy(bytes + index * 4, &codePoint, 4);
        ++index;
        break;
    default:
        break;
    }
}

int countTextChars(int encoding, const void *text) {
    // Walks the forward reader, so that counts, offsets, insertion and
    // deletion agree on every text, malformed ones included.
    int count = 0;
    int64_t index = 0;
    while (decodeTextChar(encoding, text, index, true) != 0)
        ++count;
    return count;
}

int getTextUnitCount(const void *text, int encoding) {
    int size = unitSize(encoding);
    if (size == 0) return 0;
    const auto *bytes = static_cast<const unsigned char *>(text);
    int count = 0;
    for (;;) {
        bool zero = true;
        for (int b = 0; b < size; ++b)
            if (bytes[static_cast<int64_t>(count) * size + b]) zero = false;
        if (zero) return count;
        ++count;
    }
}

int getTextCharOffset(const void *text, int encoding, int n) {
    if (n < 0) return -1;
    if (n == 0) return 0;
    int64_t index = 0;
    for (int k = 0; k < n; ++k)
        if (decodeTextChar(encoding, text, index, true) == 0) return -1;
    return static_cast<int>(index);
}

void insertTextChar(int charIndex, int encoding, void *buffer, int64_t capacity, uint32_t codePoint) {
    int size = unitSize(encoding);
    if (size == 0 || charIndex < 0 || charIndex > countTextChars(encoding, buffer)) return;
    int at = getTextCharOffset(buffer, encoding, charIndex);
    if (at < 0) return;

    unsigned char scratch[4];
    int64_t written = 0;
    encodeTextChar(codePoint, encoding, written, scratch);
    int64_t insertBytes = written * size;
    int64_t textBytes = (static_cast<int64_t>(getTextUnitCount(buffer, encoding)) + 1) * size;
    if (textBytes + insertBytes >= capacity) return;

    auto *bytes = static_cast<unsigned char *>(buffer);
    int64_t from = static_cast<int64_t>(at) * size;
    std::memmove(bytes + from + insertBytes, bytes + from, static_cast<size_t>(textBytes - from));
    std::memcpy(bytes + from, scratch, static_cast<size_t>(insertBytes));
}

void deleteTextChar(int charIndex, int encoding, void *text) {
    int size = unitSize(encoding);
    if (size == 0 || charIndex < 0) return;
    int at = getTextCharOffset(text, encoding, charIndex);
    if (at < 0) return;
    int64_t end = at;
    if (decodeTextChar(encoding, text, end, true) == 0) return;

    auto *bytes = static_cast<unsigned char *>(text);
    int64_t textBytes = (static_cast<int64_t>(getTextUnitCount(text, encoding)) + 1) * size;
    std::memmove(bytes + static_cast<int64_t>(at) * size, bytes + end * size,
                 static_cast<size_t>(textBytes - end * size));
}
