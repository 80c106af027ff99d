// GuiPerformanceDisplay: measures the frame rate from the window's average
// frame time over the last 50 frames, shows it as "%ifps" when it has a text
// label, and raises "EVENT_LOW_FPS" when 150 of the updates inside one
// window of 300 ran below 10 frames per second. Being an element of the tree
// it is updated every frame, shown or not, so the watch always runs.
// The window, the font and the watch are shared by every instance (the game
// makes one). Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/ui/KUIElement.h"

class KUIText;
class KWindowD3D9;

class GuiPerformanceDisplay : public KUIElement {
public:
    static constexpr int32_t kHistoryLength = 50;
    static constexpr int32_t kInitialFrameTime = 62;
    static constexpr int32_t kLowFps = 10;
    static constexpr int32_t kLowFpsUpdates = 150;
    static constexpr int32_t kWatchWindow = 300;

    // Call before an instance with text is made.
    static void SetWindow(KWindowD3D9 *window, const std::string &fontFile);

    GuiPerformanceDisplay(KUIElement *parentElement, bool withText);
    // The shared window becomes none.
    ~GuiPerformanceDisplay() override;
    GuiPerformanceDisplay(const GuiPerformanceDisplay &) = delete;
    GuiPerformanceDisplay &operator=(const GuiPerformanceDisplay &) = delete;

    void Init();
    static void ResetLowFpsWatch();

    // The per-frame measurement and watch.
    void update() override;

    // The text last shown or measured ("%ifps").
    const std::string &GetText() const { return text; }
    KUIText *GetLabel() const { return label; }
    static int32_t GetLowFpsCounter() { return s_lowFpsCounter; }
    static int32_t GetWatchWindow() { return s_watchWindow; }

private:
    bool withText;
    int32_t historyLength = kHistoryLength;
    KUIText *label = nullptr;
    // A ring of frame times in ms; `oldest` is the next one to drop.
    std::array<int32_t, kHistoryLength> history{};
    int32_t oldest = 0;
    std::string text;

    static KWindowD3D9 *s_window;
    static std::string s_fontFile;
    static int32_t s_lowFpsCounter;
    static int32_t s_watchWindow;
};
