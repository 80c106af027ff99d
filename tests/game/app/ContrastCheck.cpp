#include "tests/game/app/ContrastCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/platform/text/KTextFace.h"
#include "engine/ui/KUIElement.h"
#include "game/ui/widgets/GuiText.h"

namespace contrast {

namespace {

// A line this tall or taller is large text.
constexpr int32_t kLargeLine = 28;

double LinearChannel(uint32_t value) {
    const double c = double(value & 0xffu) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

uint32_t PackColour(const float rgb[3]) {
    auto byte = [](float c) { return uint32_t(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
    return byte(rgb[0]) << 16 | byte(rgb[1]) << 8 | byte(rgb[2]);
}

// The colour drawn over the background at that opacity.
uint32_t BlendOver(uint32_t colour, float alpha, uint32_t background) {
    auto mix = [&](int32_t shift) {
        const double c = double((colour >> shift) & 0xffu), b = double((background >> shift) & 0xffu);
        return uint32_t(std::lround(c * alpha + b * (1.0 - alpha))) << shift;
    };
    return mix(16) | mix(8) | mix(0);
}

std::string HexColour(uint32_t rgb) {
    char out[8];
    std::snprintf(out, sizeof out, "#%06x", unsigned(rgb & 0xffffffu));
    return out;
}

std::string ContrastElementName(const KUIElement *element) {
    return element->getName() && *element->getName() ? element->getName() : std::string("?");
}

bool TitleName(const std::string &name) {
    for (const char *mark : {"TITLE", "HEADER", "HEADING", "HEADLINE"})
        if (name.find(mark) != std::string::npos) return true;
    return false;
}

void CollectUnder(KUIElement *element, const std::string &path, std::vector<Sample> &out) {
    for (KUIElement *child = element->children.head; child; child = KList<KUIElement>::nextOf(child)) {
        if (!child->visible) continue;
        const std::string here =
            path.empty() ? ContrastElementName(child) : path + "/" + ContrastElementName(child);
        if (child->hasClassTag("GuiText")) {
            auto *label = static_cast<GuiText *>(child);
            if (label->getText() && *label->getText() && label->getFont()) {
                float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
                label->localToWindow(0, 0, &x0, &y0);
                label->localToWindow(label->getWidth(), label->getHeight(), &x1, &y1);
                Sample s;
                s.label = label;
                s.path = here;
                s.x0 = int32_t(std::floor(std::min(x0, x1)));
                s.y0 = int32_t(std::floor(std::min(y0, y1)));
                s.x1 = int32_t(std::ceil(std::max(x0, x1)));
                s.y1 = int32_t(std::ceil(std::max(y0, y1)));
                s.large =
                    label->getFont()->getLineHeight() >= kLargeLine || TitleName(ContrastElementName(child));
                out.push_back(s);
            }
        }
        CollectUnder(child, here, out);
    }
}

} // namespace

double Luminance(uint32_t rgb) {
    return 0.2126 * LinearChannel(rgb >> 16) + 0.7152 * LinearChannel(rgb >> 8) + 0.0722 * LinearChannel(rgb);
}

double Ratio(double luminanceA, double luminanceB) {
    const double hi = std::max(luminanceA, luminanceB), lo = std::min(luminanceA, luminanceB);
    return (hi + 0.05) / (lo + 0.05);
}

std::vector<Sample> Collect(KUIElement *root) {
    std::vector<Sample> samples;
    CollectUnder(root, "", samples);
    return samples;
}

void Hide(const std::vector<Sample> &samples) {
    for (const Sample &s : samples)
        s.label->visible = false;
}

void Show(const std::vector<Sample> &samples) {
    for (const Sample &s : samples)
        s.label->visible = true;
}

std::vector<std::string> Measure(const std::string &screen, const std::vector<Sample> &samples,
                                 const uint32_t *pixels, const uint32_t *otherBackdrop, int32_t width,
                                 int32_t height) {
    std::vector<std::string> findings;
    for (const Sample &s : samples) {
        const int32_t x0 = std::max(s.x0, 0), y0 = std::max(s.y0, 0);
        const int32_t x1 = std::min(s.x1, width), y1 = std::min(s.y1, height);
        if (x1 - x0 < 1 || y1 - y0 < 1) continue;
        // The background's median by luminance.
        std::vector<std::pair<double, uint32_t>> under;
        under.reserve(size_t(x1 - x0) * size_t(y1 - y0));
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x) {
                const size_t at = size_t(y) * size_t(width) + size_t(x);
                const uint32_t rgb = pixels[at] & 0xffffffu;
                if (otherBackdrop && (otherBackdrop[at] & 0xffffffu) != rgb) continue;
                under.emplace_back(Luminance(rgb), rgb);
            }
        if (under.empty() || under.size() * 2 < size_t(x1 - x0) * size_t(y1 - y0)) continue;
        std::nth_element(under.begin(), under.begin() + long(under.size() / 2), under.end());
        const uint32_t background = under[under.size() / 2].second;
        const GuiText *label = s.label;
        const bool outlined = label->outlineThickness >= 1.0f && label->outlineColour[3] > 0.5f;
        const uint32_t behind =
            outlined ? BlendOver(PackColour(label->outlineColour), label->outlineColour[3], background)
                     : background;
        const uint32_t text = BlendOver(PackColour(label->textColour), label->textColour[3], behind);
        const double ratio = Ratio(Luminance(text), Luminance(behind));
        const double needed = s.large ? kLargeRatio : kBodyRatio;
        if (ratio + 1e-9 >= needed) continue;
        char measure[64];
        std::snprintf(measure, sizeof measure, " %.1f:1 (needs %.1f:1)", ratio, needed);
        findings.push_back(screen + ": " + s.path + " " + HexColour(text) + " on " + HexColour(behind) +
                           (outlined ? " (its outline)" : "") + measure);
    }
    return findings;
}

bool IsOpen(const std::string &layout, const std::string &finding) {
    // "<screen>: <path> <#text> on <#background> ..."
    const size_t colon = finding.find(": ");
    if (colon == std::string::npos) return false;
    const size_t pathEnd = finding.find(" #", colon + 2);
    if (pathEnd == std::string::npos) return false;
    const std::string screen = finding.substr(0, colon),
                      path = finding.substr(colon + 2, pathEnd - colon - 2);
    const size_t coloursEnd = finding.find(' ', finding.find(" on ", pathEnd) + 4);
    const std::string colours = finding.substr(pathEnd + 1, coloursEnd - pathEnd - 1);
    auto matches = [](const std::string &pattern, const std::string &value) {
        if (pattern == "*") return true;
        if (!pattern.empty() && pattern.back() == '*')
            return value.rfind(pattern.substr(0, pattern.size() - 1), 0) == 0;
        return pattern == value;
    };
    for (const OpenFinding &open : kOpenFindings)
        if (matches(open.layout, layout) && matches(open.screen, screen) && matches(open.path, path) &&
            matches(open.colours, colours))
            return true;
    return false;
}

} // namespace contrast
