// KPixelShaderGL: a fragment program of the OpenGL renderer as the graphic
// reads it: a program for 2D textures, one for rectangle textures (0 for
// none) and eight local parameters. No pixel-shader objects are made yet, so
// `current` stays null and the graphic's selection never binds a program.
#pragma once

#include <cstdint>

class KPixelShaderGL {
public:
    static constexpr int32_t kLocalParameters = 8;

    uint32_t program2D = 0;
    uint32_t programRectangle = 0;
    bool parameterSet[kLocalParameters] = {};
    float parameters[kLocalParameters][4] = {};

    // The program made current, or null.
    static KPixelShaderGL *current;
};
