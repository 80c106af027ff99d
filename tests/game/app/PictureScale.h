// The scale check: no picture on a screen in play is drawn larger than 1.25
// times the size it was made at. While a Recorder lives, every picture the
// engine draws reports its scale; the walks file what was drawn under the
// screen on top (Attribute) and fail with the screen, the picture and the
// scale of every picture drawn larger, unless the allow-list gives the
// picture a reason to be stretched.
#pragma once

#include <map>
#include <string>
#include <utility>

namespace picturescale {

constexpr float kMaxScale = 1.25f;

// The reason a picture may be drawn larger (stretched on purpose, or a
// finding still open), or null when it may not.
const char *AllowedReason(const std::string &picture);

class Recorder {
public:
    Recorder();
    ~Recorder();
    Recorder(const Recorder &) = delete;
    Recorder &operator=(const Recorder &) = delete;

    // Files the pictures drawn since the last call under that screen.
    void Attribute(const std::string &screen);
    // One line per screen and picture drawn too large (the largest scale
    // seen), "" when none.
    std::string Report() const;

    // Called by the engine's probe.
    void Note(const std::string &picture, float scale);

private:
    std::map<std::string, float> pending;
    std::map<std::pair<std::string, std::string>, float> found;
};

} // namespace picturescale
