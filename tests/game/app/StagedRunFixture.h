// The application's run over the staged default content, in the layout the
// test's parameter picks (true the wide one): the movie decoding is left to
// the test's thread, the data path is the staged folder, the log is written
// into the test's folder, and the run is the program's first.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "engine/platform/video/KVideo.h"
#include "game/app/Orvanta2.h"
#include "tests/game/app/RunFixture.h"
#include "tests/support/TestSupport.h"

#ifndef ORVANTA_STAGED_DATA
#define ORVANTA_STAGED_DATA "."
#endif

namespace apptest {

class StagedRunTest : public RunFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        KVideo::setThreadEnabled(false);
        KMiscTools::setDataPath(ORVANTA_STAGED_DATA);
        KMiscTools::resetLog();
        KMiscTools::startLog(dir.file("log.txt").c_str(), "Orvanta 2", "1.00");
        g_widescreen = GetParam();
        Orvanta2::firstRun = true;
    }
    void TearDown() override {
        RunFixture::TearDown();
        KMiscTools::resetLog();
        KVideo::setThreadEnabled(true);
    }

    // Full screen on a desktop of the given size, so that the window is the
    // logical screen pixel for pixel and a frame shows the whole screen. A
    // window already full screen leaves it first, to take the new size.
    bool FullScreenAt(int32_t width, int32_t height) {
        if (!window->toggleFullScreen(false, width, height)) return false;
        testsupport::headless().desktopWidth = width;
        testsupport::headless().desktopHeight = height;
        testsupport::headless().modes = {KDisplayMode{width, height, 32, 60}};
        if (!window->toggleFullScreen(true, width, height)) return false;
        Orvanta2::fullscreenFlag = true;
        Orvanta2::fullscreenWidth = width;
        Orvanta2::fullscreenHeight = height;
        Orvanta2::placement = Orvanta2::ComputePlacement(width, height);
        return true;
    }

    // Closes the log; its lines that hold any of the lower-case marks, in
    // any case.
    std::vector<std::string> LogLinesWith(std::initializer_list<const char *> marks) {
        KMiscTools::endLog();
        std::istringstream log(testsupport::readFile(dir.file("log.txt")));
        std::vector<std::string> found;
        for (std::string line; std::getline(log, line);) {
            std::string lower = line;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            for (const char *mark : marks)
                if (lower.find(mark) != std::string::npos) {
                    found.push_back(line);
                    break;
                }
        }
        return found;
    }
};

} // namespace apptest
