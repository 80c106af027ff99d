// Media: checks of the pictures, sounds and movies of the data folder.
#pragma once

#include <string>

#include "tools/contentlint/Report.h"

namespace contentlint {

// Decodes the picture with the engine's image handler for its extension; a
// ".jpg" must hold JPEG data.
void checkPicture(const std::string &name, const std::string &bytes, Report &report);
// The engine's sound and movie players run on a device that never plays
// and a clock of their own between these two calls.
void startMediaEngine();
void stopMediaEngine();
// The file (at `path`) must be Ogg Vorbis that KSound loads.
void checkSound(const std::string &name, const std::string &path, const std::string &bytes, Report &report);
// The file must hold a Theora stream (4:2:0) and a Vorbis stream; with
// `intro`, the picture is 16:9 and at least 1280 x 720, and KVideo opens it with its sound,
// indexes it at 3 to 6 seconds and, played, ends it after 3 to 6 seconds.
void checkMovie(const std::string &name, const std::string &path, const std::string &bytes, bool intro,
                Report &report);

} // namespace contentlint
