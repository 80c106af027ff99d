#include "game/gui/RGB.h"

#include <cstdio>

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
