// RGB and RGB4: a colour of three components, and the set of four colours that
// every recolourable thing carries (skin, clothes, cars, rooms, kids, pawned
// items). Plain values, copied whole. The text form of a colour is "#rrggbb".
#pragma once

#include <cstdint>
#include <string>

class XMLData;

struct RGB {
    int32_t r = 0;
    int32_t g = 0;
    int32_t b = 0;

    RGB() = default;
    RGB(int32_t theR, int32_t theG, int32_t theB) : r(theR), g(theG), b(theB) {}

    bool operator==(const RGB &other) const = default;

    // A lighter copy: the brightness of the largest component (0..100) is
    // raised by the percent, at most to 100, keeping the hue; black becomes
    // a grey of the percent. Whole-number arithmetic throughout.
    RGB Brighten(int32_t percent) const;

    // "#%02x%02x%02x" of red, green, blue.
    static std::string ToHexString(RGB colour);
    // A colour's text: "#" and up to eight hexadecimal digits, bits 16..23
    // red, 8..15 green, 0..7 blue; anything else (no "#", no digit right
    // after it) gives black.
    static RGB FromHexString(const std::string &text);
    // The colour of the node's property "rgb0".
    static RGB ReadFromXML(XMLData *node);
};

struct RGB4 {
    RGB rgb[4];

    RGB4() = default;
    RGB4(RGB c0, RGB c1, RGB c2, RGB c3) : rgb{c0, c1, c2, c3} {}

    bool operator==(const RGB4 &other) const = default;

    // The text form of the colour at the index (0..3, not checked).
    static std::string ToHexString(RGB4 colours, int index);
    // Sets the node's "rgb0".."rgb3" to the text forms of the four colours.
    static void WriteToXML(RGB4 colours, XMLData *node);
    // Colours 0..3 from "rgb0".."rgb3"; a missing or malformed one is black.
    static RGB4 ReadFromXML(XMLData *node);
};
