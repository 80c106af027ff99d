#include "game/framework/RGB.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "game/framework/XMLData.h"

RGB RGB::Brighten(int32_t percent) const {
    const int32_t largest = std::max(r, std::max(g, b));
    const int32_t target = std::min(largest * 100 / 255 + percent, 100);
    if (largest < 1) {
        const int32_t grey = target * 255 / 100;
        return RGB(grey, grey, grey);
    }
    auto lift = [&](int32_t c) { return c * 255 / largest * target / 100; };
    return RGB(lift(r), lift(g), lift(b));
}

std::string RGB::ToHexString(RGB colour) {
    char text[40];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.r, colour.g, colour.b);
    return text;
}

// The one reader of colour texts (saved colour sets and palettes alike): "#"
// then up to eight hexadecimal digits, nothing else. Unlike sscanf's "%x" it
// takes no blanks, sign or "0x" after the "#", so "# 12", "#-1" and
// "#0x12" are black.
RGB RGB::FromHexString(const std::string &text) {
    if (text.size() < 2 || text[0] != '#' || !std::isxdigit(static_cast<unsigned char>(text[1])))
        return RGB();
    uint32_t value = 0;
    for (size_t i = 1; i < text.size() && i <= 8; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isxdigit(c)) break;
        uint32_t digit = std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10;
        value = value * 16 + digit;
    }
    return RGB(static_cast<int32_t>((value >> 16) & 0xFF), static_cast<int32_t>((value >> 8) & 0xFF),
               static_cast<int32_t>(value & 0xFF));
}

std::string RGB4::ToHexString(RGB4 colours, int index) {
    return RGB::ToHexString(colours.rgb[index]);
}

RGB RGB::ReadFromXML(XMLData *node) {
    return node ? FromHexString(node->GetProperty("rgb0")) : RGB();
}

void RGB4::WriteToXML(RGB4 colours, XMLData *node) {
    if (!node) return;
    static const char *const keys[4] = {"rgb0", "rgb1", "rgb2", "rgb3"};
    for (int i = 0; i < 4; ++i)
        node->SetPropertyString(keys[i], RGB::ToHexString(colours.rgb[i]));
}

RGB4 RGB4::ReadFromXML(XMLData *node) {
    RGB4 colours;
    if (!node) return colours;
    static const char *const keys[4] = {"rgb0", "rgb1", "rgb2", "rgb3"};
    for (int i = 0; i < 4; ++i)
        colours.rgb[i] = RGB::FromHexString(node->GetProperty(keys[i]));
    return colours;
}
