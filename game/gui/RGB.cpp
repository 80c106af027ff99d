#include "game/gui/RGB.h"

#include <cstdio>

#include "game/framework/XMLData.h"

std::string RGB::ToHexString(RGB colour) {
    char text[40];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.r, colour.g, colour.b);
    return text;
}

RGB RGB::FromHexString(const std::string &text) {
    unsigned int value = 0;
    if (std::sscanf(text.c_str(), "#%08x", &value) != 1) value = 0;
    return RGB(static_cast<int32_t>((value >> 16) & 0xFF), static_cast<int32_t>((value >> 8) & 0xFF),
               static_cast<int32_t>(value & 0xFF));
}

std::string RGB4::ToHexString(RGB4 colours, int index) { return RGB::ToHexString(colours.rgb[index]); }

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
