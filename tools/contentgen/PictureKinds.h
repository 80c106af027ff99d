// The kinds of picture line in art/manifest.txt that no shipped picture may
// use. The generator refuses the stand-in sequence outright (it draws none);
// the lint reports every refused line. Header only: the lint does not link
// the generator.
#pragma once

#include <string>
#include <vector>

namespace contentgen {

// Why the manifest line split into `words` (kind, path, ...) may not ship, or
// empty when it may. The reason names the picture.
inline std::string refusedPicture(const std::vector<std::string> &words) {
    if (words.size() < 2) return {};
    const std::string &kind = words[0];
    const std::string &path = words[1];
    if (kind == "frames")
        return "picture '" + path +
               "' is the generator's stand-in sequence (a capsule with a dot): draw every frame as an SVG "
               "picture (\"svg\" lines)";
    if (kind == "button")
        return "picture '" + path + "' is a labelled box: draw it as an SVG picture (an \"svg\" line)";
    if (kind == "fill" && words.back() != "plain")
        return "picture '" + path +
               "' is a plain colour: draw it as an SVG picture, or mark it \"plain\" where the layout uses it as a "
               "colour";
    return {};
}

} // namespace contentgen
