#include "game/ui/widgets/GuiPerformanceDisplay.h"

#include <algorithm>
#include <cstdio>

#include "engine/platform/text/KTrueText.h"
#include "engine/platform/rendering/KWindowD3D9.h"
#include "engine/ui/KUIText.h"
#include "game/framework/EEvent.h"
#include "game/framework/EventHandler.h"
#include "game/ui/widgets/FontSystem.h"

KWindowD3D9 *GuiPerformanceDisplay::s_window = nullptr;
std::string GuiPerformanceDisplay::s_fontFile;
int32_t GuiPerformanceDisplay::s_lowFpsCounter = 0;
int32_t GuiPerformanceDisplay::s_watchWindow = GuiPerformanceDisplay::kWatchWindow;

namespace {

// Frame times are held below this, so the sum of the history fits 32 bits
// whatever the window reports.
constexpr double kMaxFrameTime = 10000000.0;

int32_t TruncatedFrameTime(double ms) {
    if (!(ms > 0.0)) return 0;
    return static_cast<int32_t>(std::min(ms, kMaxFrameTime));
}

} // namespace

void GuiPerformanceDisplay::SetWindow(KWindowD3D9 *window, const std::string &fontFile) {
    s_window = window;
    s_fontFile = fontFile;
}

GuiPerformanceDisplay::GuiPerformanceDisplay(KUIElement *parentElement, bool hasText)
    : KUIElement(parentElement), withText(hasText) {
    Init();
}

GuiPerformanceDisplay::~GuiPerformanceDisplay() {
    s_window = nullptr;
    delete label;
    label = nullptr;
}

void GuiPerformanceDisplay::Init() {
    setName("GuiPerformanceDisplay");
    setSize(1.0f, 1.0f);
    if (withText && !label) {
        label = new KUIText(this);
        label->setFont(FontSystem::GetFontWithSize(s_fontFile, 20), 16.0f);
        label->setSize(200.0f, 40.0f);
        label->setPosition(0.0f, 0.0f);
    }
    history.fill(kInitialFrameTime);
    oldest = 0;
    ResetLowFpsWatch();
}

void GuiPerformanceDisplay::ResetLowFpsWatch() {
    s_watchWindow = kWatchWindow;
    s_lowFpsCounter = 0;
}

void GuiPerformanceDisplay::update() {
    if (!s_window) {
        std::fputs("GuiPerformanceDisplay::Update(): no window assigned\n", stdout);
        return;
    }
    history[static_cast<size_t>(oldest)] = TruncatedFrameTime(s_window->getFrameTime());
    oldest = (oldest + 1) % historyLength;

    int32_t sum = 0;
    for (int32_t frameTime : history)
        sum += frameTime;
    // Frames under 1 ms truncate to 0; the sum counts as at least 1.
    const int32_t fps = (historyLength * 1000) / std::max(sum, 1);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%ifps", fps);
    text = buffer;

    if (fps < kLowFps && ++s_lowFpsCounter >= kLowFpsUpdates) {
        EventHandler::TriggerEvents(new EEvent("EVENT_LOW_FPS"));
        ResetLowFpsWatch();
    }
    if (--s_watchWindow <= 0) ResetLowFpsWatch();

    if (label) label->setText(text.c_str());
}
