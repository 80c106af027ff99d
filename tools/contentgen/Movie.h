// Movie: the intro movie, title cards with fades as Theora video (4:2:0,
// 24 frames a second, the picture in a frame padded to multiples of 16) with
// a Vorbis sound track, in one Ogg file.
#pragma once

#include <string>
#include <vector>

#include "tools/contentgen/Output.h"

namespace contentgen {

class Font;

struct TitleCard {
    double seconds = 1.5;
    std::string title;
    std::string subtitle;
};

struct MovieSpec {
    int width = 640;
    int height = 360;
    int fps = 24;
    std::vector<TitleCard> cards;
};

Bytes makeMovie(const MovieSpec &spec, Font &titleFont, Font &bodyFont);

} // namespace contentgen
