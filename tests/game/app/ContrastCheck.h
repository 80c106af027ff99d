// The contrast check of drawn screens: each shown text's colour against what
// lies under it. The screen is drawn twice, with its texts and with them
// hidden; the second picture holds exactly what the glyphs cover, and its
// pixels inside the text's box are the text's background. A text ringed by
// an outline stands against its outline's colour instead.
//  - The measure is the ratio of relative luminances, (L1 + 0.05) /
//    (L2 + 0.05), against the background's median luminance in the box.
//  - Body text needs 4.5:1; large text (a line 28 pixels or taller, about a
//    24-pixel face) and titles (an element named as a title or header)
//    need 3:1.
//  - A text's colour runs ("[color:...]") are not measured, only its own
//    colour.
// Usage: Collect the texts of the tree while it is drawn, Hide them, draw
// a frame, Measure against that frame, then Show them again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class GuiText;
class KUIElement;

namespace contrast {

constexpr double kBodyRatio = 4.5;
constexpr double kLargeRatio = 3.0;

struct Sample {
    GuiText *label = nullptr;
    // The element's path of names under the root, as the layout check
    // names it.
    std::string path;
    // The box on the window, in pixels.
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool large = false;
};

// The relative luminance of an sRGB colour (0..255 a channel).
double Luminance(uint32_t rgb);
double Ratio(double luminanceA, double luminanceB);

// The shown texts with a text under the root.
std::vector<Sample> Collect(KUIElement *root);
void Hide(const std::vector<Sample> &samples);
void Show(const std::vector<Sample> &samples);

// One finding per text below its ratio, "<screen>: <path> #text on
// #background N.N:1 (needs M:1)". `pixels` is the window drawn without the
// texts (0xAARRGGBB, row after row); `otherBackdrop`, when given, the same
// drawn over a backdrop of another colour: a pixel that differs between the
// two is not the screen's own (the backdrop shows through) and is left out,
// and a text with less than half of its box on the screen's own pixels is
// not measured (it stands over whatever screen lies below).
std::vector<std::string> Measure(const std::string &screen, const std::vector<Sample> &samples,
                                 const uint32_t *pixels, const uint32_t *otherBackdrop, int32_t width,
                                 int32_t height);

// The findings still open, each with its reason ("open: ..."): an entry
// names a layout ("wide", "narrow"), a screen, an element's path and the
// colours ("#text on #background"); "*" matches anything, and a path ending
// in "*" matches the paths it begins.
struct OpenFinding {
    const char *layout;
    const char *screen;
    const char *path;
    const char *colours;
    const char *reason;
};
extern const std::vector<OpenFinding> kOpenFindings;

// Whether an entry of the list names the finding for the layout.
bool IsOpen(const std::string &layout, const std::string &finding);

} // namespace contrast
