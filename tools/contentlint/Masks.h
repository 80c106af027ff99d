// Masks: the colour masks of the data folder, recoloured by the game's own
// routine (Draw::RecolorImage) with every colour set the data defines.
#pragma once

#include <filesystem>
#include <set>
#include <string>

#include "tools/contentlint/Report.h"

namespace contentlint {

// Every picture under "images/masks/" (of `files`, data names in `folder`)
// is recoloured with a set of four distinct colours and with each colour
// set of the palettes in "assets.dat": a pixel that weighs one colour alone
// must become that colour at the weight's opacity, opaque black must stay
// empty, and each of the four colours must show somewhere.
void checkMasks(const std::filesystem::path &folder, const std::set<std::string> &files, Report &report);

} // namespace contentlint
