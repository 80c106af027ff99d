#include "game/framework/SavedFields.h"

#include <algorithm>
#include <cstdlib>
#include <locale.h>

#include "game/framework/TessalyExtensions.h"

namespace {

// The property's text without adding the key; false when it is absent.
bool SavedPropertyText(XMLData *element, const char *key, std::string &text) {
    if (!element || !key) return false;
    const auto &properties = element->GetProperties();
    auto found = properties.find(key);
    if (found == properties.end()) return false;
    text = found->second;
    return true;
}

// Saved games are written with '.' as the decimal point whatever the
// player's locale, so numbers are read in the C locale.
locale_t SavedNumberLocale() {
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

int SavedHexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

bool ReadSavedProperty(XMLData *element, const char *key, int32_t &field) {
    std::string text;
    if (!SavedPropertyText(element, key, text)) return false;
    char *end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str()) return false;
    field = TessalyExtensions::ClampToInt32(value);
    return true;
}

bool ReadSavedProperty(XMLData *element, const char *key, float &field) {
    std::string text;
    if (!SavedPropertyText(element, key, text)) return false;
    char *end = nullptr;
    const double value = strtod_l(text.c_str(), &end, SavedNumberLocale());
    if (end == text.c_str()) return false;
    field = TessalyExtensions::NarrowToFloat(value);
    return true;
}

bool ReadSavedProperty(XMLData *element, const char *key, bool &field) {
    std::string text;
    if (!SavedPropertyText(element, key, text) || text.empty()) return false;
    field = text == "TRUE" || text == "true" || text == "True" || TessalyExtensions::ParseInt(text) > 0;
    return true;
}

bool ReadSavedProperty(XMLData *element, const char *key, std::string &field) {
    return SavedPropertyText(element, key, field);
}

bool ReadSavedEnumBytes(XMLData *element, const char *key, unsigned char (&bytes)[4]) {
    std::string text;
    if (!SavedPropertyText(element, key, text) || text.size() != 8) return false;
    unsigned char read[4];
    for (size_t i = 0; i < 4; ++i) {
        const int high = SavedHexDigit(text[2 * i]);
        const int low = SavedHexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        read[i] = static_cast<unsigned char>(high * 16 + low);
    }
    std::copy(read, read + 4, bytes);
    return true;
}
