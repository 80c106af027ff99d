#include "tests/game/app/PictureScale.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/platform/rendering/KGraphic.h"
#include "engine/ui/KUIImage.h"
#include "game/framework/ScreenGeometry.h"
#include "game/ui/widgets/Draw.h"

namespace picturescale {

namespace {

Recorder *g_recorder = nullptr;

// The pictures drawn larger on purpose, each with its reason.
const std::pair<const char *, const char *> kAllowed[] = {
    {"images/ui/npc_bar_1.png", "a plain colour: the bar behind the people's row, stretched to the row"},
    {"images/building/tickerBar.png", "a plain colour: the ticker's band, stretched to the screen's width"},
    {"images/ui/markerBase.png", "a soft shadow without outline, stretched under figures of any width"},
    {"images/pie/wedge.png", "a plain colour: the goals wheel's lit highlight, stretched to back the grown name"},
};

// Findings still open: faults of the content waiting for their fix (each
// to be drawn at the size it is shown), not allowances. They are left out of
// the report; remove a line once its picture is fixed.
const std::vector<std::pair<const char *, const char *>> kOpen = {
};

void Probe(const KUIImage *image, const KUIImageFrame &frame, float scaleX, float scaleY) {
    if (!g_recorder) return;
    // Measured on the logical screen: a full-screen display's own scaling
    // of the whole screen is left out.
    const float display = ScreenGeometry::fullscreenFlag && ScreenGeometry::placement.scale > 0
                              ? ScreenGeometry::placement.scale
                              : 1.0f;
    const float scale = std::max(scaleX, scaleY) / display;
    if (!(scale > kMaxScale)) return;
    std::string name = Draw::GetImageName(frame.graphic);
    if (name.empty()) name = image->cachedGraphicName;
    if (name.empty() && frame.graphic) {
        char size[64];
        std::snprintf(size, sizeof size, "(a graphic of %gx%g)", double(frame.graphic->getWidth()),
                      double(frame.graphic->getHeight()));
        name = size;
    }
    g_recorder->Note(name, scale);
}

} // namespace

const char *AllowedReason(const std::string &picture) {
    for (const auto &[name, reason] : kAllowed)
        if (picture == name) return reason;
    for (const auto &[name, reason] : kOpen)
        if (picture == name) return reason;
    return nullptr;
}

Recorder::Recorder() {
    g_recorder = this;
    KUIImage::s_drawScaleProbe = Probe;
}

Recorder::~Recorder() {
    if (g_recorder == this) {
        g_recorder = nullptr;
        KUIImage::s_drawScaleProbe = nullptr;
    }
}

void Recorder::Note(const std::string &picture, float scale) {
    float &largest = pending[picture];
    largest = std::max(largest, scale);
}

void Recorder::Attribute(const std::string &screen) {
    for (const auto &[picture, scale] : pending) {
        if (AllowedReason(picture)) continue;
        float &largest = found[{screen, picture}];
        largest = std::max(largest, scale);
    }
    pending.clear();
}

std::string Recorder::Report() const {
    std::string report;
    for (const auto &[where, scale] : found) {
        char figure[32];
        std::snprintf(figure, sizeof figure, "%.2f", double(scale));
        report += "on " + where.first + ": " + where.second + " drawn at " + figure + "x\n";
    }
    return report;
}

} // namespace picturescale
