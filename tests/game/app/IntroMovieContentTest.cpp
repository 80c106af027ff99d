// The intro movie of the staged data on the screen, in both layouts: a
// frame of the first title card fills the screen's width (or height),
// centred, and nothing of the splash below shows around it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>

#include "engine/platform/os/KWindowSystemHeadless.h"
#include "game/app/Orvanta2.h"
#include "game/ui/screens/View.h"
#include "game/ui/screens/frontend/ViewIntro.h"
#include "game/ui/widgets/GuiVideo.h"
#include "tests/game/app/StagedRun.h"
#include "tests/game/app/StagedRunFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using stagedrun::PlayMoviesAndSound;
using stagedrun::TopName;

class IntroMovieContentTest : public apptest::StagedRunTest {
protected:
    // Full screen on a desktop of the layout's own size, so that the frame
    // shows the whole screen at its size.
    int32_t desktopWidth = 0;
    static constexpr int32_t kDesktopHeight = 900;

    void SetUp() override {
        StagedRunTest::SetUp();
        desktopWidth = GetParam() ? 1600 : 1200;
        testsupport::headless().desktopWidth = desktopWidth;
        testsupport::headless().desktopHeight = kDesktopHeight;
        testsupport::headless().modes = {KDisplayMode{desktopWidth, kDesktopHeight, 32, 60}};
        ASSERT_TRUE(window->toggleFullScreen(true, desktopWidth, kDesktopHeight));
        Orvanta2::fullscreenFlag = true;
        Orvanta2::fullscreenWidth = desktopWidth;
        Orvanta2::fullscreenHeight = kDesktopHeight;
        Orvanta2::placement = Orvanta2::ComputePlacement(desktopWidth, kDesktopHeight);
    }
    // Runs the start-up until the intro's movie is on the screen and has
    // played `frames` further frames; the intro, or null.
    ViewIntro *PlayIntro(int32_t frames) {
        Prepare();
        for (int32_t i = 0; i < 1500; ++i) {
            PlayMoviesAndSound();
            RunFrames(1);
            auto *intro = dynamic_cast<ViewIntro *>(View::GetTopView());
            if (intro && intro->video && intro->video->picture) break;
        }
        for (int32_t i = 0; i < frames && TopName() == "ViewIntro"; ++i) {
            PlayMoviesAndSound();
            RunFrames(1);
        }
        return dynamic_cast<ViewIntro *>(View::GetTopView());
    }
    // Keeps the frame for a look (build/e2e/intro_wide.ppm, intro_narrow.ppm).
    static void Keep(const KWindowSystemHeadless::Frame &frame, const std::string &name) {
        const std::string folder = std::string(ORVANTA_STAGED_DATA) + "/e2e";
        mkdir(folder.c_str(), 0755);
        std::string bytes = "P6\n" + std::to_string(frame.width) + " " + std::to_string(frame.height) + "\n255\n";
        for (uint32_t pixel : frame.pixels) {
            bytes.push_back(static_cast<char>((pixel >> 16) & 0xff));
            bytes.push_back(static_cast<char>((pixel >> 8) & 0xff));
            bytes.push_back(static_cast<char>(pixel & 0xff));
        }
        const std::string passing = folder + "/." + name + ".part";
        std::ofstream(passing, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        std::rename(passing.c_str(), (folder + "/" + name).c_str());
    }
};

TEST_P(IntroMovieContentTest, TheFirstCardFillsTheScreenCentredOverABlackBackdrop) {
    // A second into the movie: the first card has faded in.
    ViewIntro *intro = PlayIntro(30);
    ASSERT_NE(intro, nullptr) << "the intro ended before its first card showed";
    const auto &frames = testsupport::headless().frames;
    ASSERT_FALSE(frames.empty());
    const KWindowSystemHeadless::Frame &frame = frames.back();
    Keep(frame, GetParam() ? "intro_wide.ppm" : "intro_narrow.ppm");
    ASSERT_EQ(frame.width, desktopWidth);
    ASSERT_EQ(frame.height, kDesktopHeight);

    // The card's panel, lighter than the movie's dark ground: its box.
    int32_t left = frame.width, right = -1, top = frame.height, bottom = -1;
    for (int32_t y = 0; y < frame.height; ++y)
        for (int32_t x = 0; x < frame.width; ++x) {
            const uint32_t pixel = frame.pixels[static_cast<size_t>(y) * frame.width + x];
            if ((pixel & 0xff) < 90) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    ASSERT_GE(right, 0) << "no card on the screen";
    // The panel is three quarters of the movie's width, in its middle.
    const double screenWidth = frame.width;
    EXPECT_NEAR((left + right) / 2.0, screenWidth / 2, screenWidth * 0.02);
    EXPECT_NEAR((top + bottom) / 2.0, frame.height / 2.0, frame.height * 0.03);
    EXPECT_GT(right - left, screenWidth * 0.7) << "the movie is not scaled to the screen";

    // Around the panel only the movie's dark ground or the black backdrop:
    // nothing of the splash below. The panel's edge blurs a few pixels into
    // the ground (the codec's and the scaling's), which is the panel's own.
    constexpr int32_t kEdge = 6;
    int32_t light = 0;
    std::string firstLight;
    for (int32_t y = 0; y < frame.height; y += 4)
        for (int32_t x = 0; x < frame.width; x += 4) {
            if (x >= left - kEdge && x <= right + kEdge && y >= top - kEdge && y <= bottom + kEdge) continue;
            const uint32_t pixel = frame.pixels[static_cast<size_t>(y) * frame.width + x];
            const int32_t r = (pixel >> 16) & 0xff, g = (pixel >> 8) & 0xff, b = pixel & 0xff;
            if (r > 40 || g > 48 || b > 72) {
                if (light++ == 0) firstLight = std::to_string(x) + "," + std::to_string(y);
            }
        }
    EXPECT_EQ(light, 0) << "something else shows around the movie, first at " << firstLight;
}

INSTANTIATE_TEST_SUITE_P(Layouts, IntroMovieContentTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &layout) {
                             return std::string(layout.param ? "Wide" : "Narrow");
                         });

} // namespace
