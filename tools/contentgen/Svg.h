// Svg: pictures authored as SVG under content/art/svg/, filled in from a
// manifest line's parameters and rendered with librsvg at the size the game
// draws them.
//
// A template names its parameters as {{name}}; a value that starts with "@"
// stands for the text of that file (under the same folder), itself filled in
// with the same parameters, so that a shared template can take a drawn part
// (a sign, a piece of furniture) as a parameter. A placeholder left without
// a value is an error, so a misspelt name never renders silently.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/contentgen/Output.h"

namespace contentgen {

class Canvas;

struct SvgJob {
    std::string name;   // the data path written ("images/...png" or ".jpg")
    int width = 0, height = 0;
    std::string source; // the filled-in SVG text
    std::string overlay; // what the overlay draws on top (part of the cache key)
    Bytes encoded;      // the picture's bytes once rendered
    std::string error;
};

// The template `file` (relative to `folder`) with `params` filled in; false
// with `error` set when a file cannot be read or a placeholder has no value.
bool fillTemplate(const std::string &folder, const std::string &file,
                  const std::map<std::string, std::string> &params, std::string &out, std::string &error);

// Renders an SVG text onto a transparent canvas of the given size; the
// document's viewBox is fitted to it as its preserveAspectRatio says.
bool renderSvg(const std::string &svg, Canvas &canvas, std::string &error);

// Draws on a rendered picture before it is encoded (a label in the game's
// font); called from the rendering threads, one call at a time.
using SvgOverlay = std::function<void(const SvgJob &job, Canvas &canvas)>;

// Renders the jobs on up to `threads` threads and encodes them (JPEG for a
// ".jpg" name, else PNG), with `overlay` (if any) drawn over each job that
// has an overlay text. A job whose source, overlay and size match an entry
// of the cache folder takes the cached bytes instead; rendered ones are
// added to it.
void renderJobs(std::vector<SvgJob> &jobs, const std::string &cacheFolder, unsigned threads,
                const SvgOverlay &overlay = {});

} // namespace contentgen
