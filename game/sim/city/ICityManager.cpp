#include "game/sim/city/ICityManager.h"

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdlib>
#include <locale.h>

#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"

std::vector<ICityManager *> g_cityManagers;

ICityManager::ICityManager() {
    g_cityManagers.push_back(this);
}

ICityManager::~ICityManager() {
    auto entry = std::find(g_cityManagers.begin(), g_cityManagers.end(), this);
    if (entry != g_cityManagers.end()) g_cityManagers.erase(entry);
}

XMLData *ICityManager::AddManagerElement(XMLData *parent, const char *type) {
    if (!parent) return nullptr;
    XMLData *element = parent->AddChild("manager");
    element->SetPropertyString("type", type);
    return element;
}

// [SECTION] Saved properties

namespace {

// The property's text without adding the key; false when it is absent or
// empty.
bool SavedText(XMLData *element, const char *key, std::string &text) {
    if (!element || !key || !element->HasProperty(key)) return false;
    const auto &properties = element->GetProperties();
    auto found = properties.find(key);
    if (found == properties.end() || found->second.empty()) return false;
    text = found->second;
    return true;
}

// Saved games are written with '.' as the decimal point whatever the
// player's locale, so numbers are read in the C locale.
locale_t CLocale() {
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

bool ReadSavedProperty(XMLData *element, const char *key, int32_t &field) {
    std::string text;
    if (!SavedText(element, key, text)) return false;
    char *end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str()) return false;
    field = TessalyExtensions::ClampToInt32(value);
    return true;
}

bool ReadSavedProperty(XMLData *element, const char *key, float &field) {
    std::string text;
    if (!SavedText(element, key, text)) return false;
    char *end = nullptr;
    const double value = strtod_l(text.c_str(), &end, CLocale());
    if (end == text.c_str()) return false;
    field = TessalyExtensions::NarrowToFloat(value);
    return true;
}

bool ReadSavedProperty(XMLData *element, const char *key, bool &field) {
    std::string text;
    if (!SavedText(element, key, text)) return false;
    field = text == "TRUE" || text == "true" || text == "True" || TessalyExtensions::ParseInt(text) > 0;
    return true;
}

bool ReadSavedProperty(XMLData *element, const char *key, std::string &field) {
    if (!element || !key) return false;
    std::string text;
    SavedText(element, key, text);
    field = text;
    return true;
}

bool ReadSavedEnumBytes(XMLData *element, const char *key, unsigned char (&bytes)[4]) {
    std::string text;
    if (!SavedText(element, key, text) || text.size() != 8) return false;
    unsigned char read[4];
    for (size_t i = 0; i < 4; ++i) {
        const int high = HexDigit(text[2 * i]);
        const int low = HexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        read[i] = static_cast<unsigned char>(high * 16 + low);
    }
    std::copy(read, read + 4, bytes);
    return true;
}
