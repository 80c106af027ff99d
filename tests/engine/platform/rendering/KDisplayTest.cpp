#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "engine/core/KMiscTools.h"
#include "engine/platform/rendering/KWindowD3D9.h"
#include "engine/platform/os/KSingleInstance.h"
#include "engine/platform/os/KWindowSystemHeadless.h"
#include "engine/platform/os/KWindowSystemSDL.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(SingleInstance, TheProcessWideRuleFormsTheClassNameAndBringsTheGameForward) {
    std::string game = "Game" + std::to_string(getpid());
    EXPECT_FALSE(KMiscTools::activateRunningInstance(game.c_str()));
    EXPECT_EQ(std::string(KMiscTools::getInstanceClassName()), "__tessaly_wclass_" + game + "__");
    KSingleInstance later;
    EXPECT_TRUE(later.activateOrListen(KMiscTools::getInstanceClassName()));
    testsupport::installHeadlessWindowSystem();
    testsupport::TempDir dir;
    KMiscTools::resetLog();
    KMiscTools::startLog(dir.file("log.txt").c_str(), "Game", "1");
    EXPECT_EQ(KMiscTools::pollInstanceRequests(), 1);
    KMiscTools::endLog();
    ASSERT_EQ(testsupport::headless().calls.size(), 1u);
    EXPECT_EQ(testsupport::headless().calls[0].kind, "bringToFront");
    EXPECT_NE(testsupport::readFile(dir.file("log.txt")).find(
                  "Game: another start for this state folder handed over to this copy"),
              std::string::npos);
    KMiscTools::resetLog();
}

TEST(Dialogs, MessageBoxAndReportReachTheBackendWithTheirTexts) {
    testsupport::installHeadlessWindowSystem();
    auto &backend = testsupport::headless();
    KWindowD3D9 window;
    window.fullScreen = true;
    KMiscTools::gameWindow = &window;
    KMiscTools::cursorHidden = true;
    backend.cursorCount = -1;

    EXPECT_EQ(KMiscTools::messageBox("Caption", "Text"), 1);
    EXPECT_FALSE(window.fullScreen);
    EXPECT_TRUE(window.returnToFullScreen);
    EXPECT_TRUE(KMiscTools::cursorHidden);
    EXPECT_LT(backend.cursorCount, 0);

    backend.queueAnswer(1);
    EXPECT_EQ(KMiscTools::showReportDialog("Missing file", "Quit", "Error", "Retry"), 1);
    EXPECT_EQ(KMiscTools::showReportDialog("Missing file", "Quit", "Error", nullptr), 0);
    KMiscTools::gameWindow = nullptr;
    KMiscTools::cursorHidden = false;

    ASSERT_EQ(backend.calls.size(), 3u);
    EXPECT_EQ(backend.calls[0].kind, "messageBox");
    EXPECT_EQ(backend.calls[0].caption, "Caption");
    EXPECT_EQ(backend.calls[0].text, "Text");
    EXPECT_EQ(backend.calls[1].kind, "reportDialog");
    EXPECT_EQ(backend.calls[1].secondButton, "Retry");
    EXPECT_EQ(backend.calls[2].firstButton, "Quit");
}

TEST(Dialogs, TheSDLBackendDoesNotBlockOnTheDummyDriver) {
    KWindowSystemSDL sdl;
    EXPECT_EQ(sdl.messageBox("Caption", "Text"), 1);
    EXPECT_EQ(sdl.reportDialog("Message", "Quit", "Caption", "Retry"), 1);
    EXPECT_EQ(sdl.reportDialog("Message", "Quit", "Caption", nullptr), 0);
}

} // namespace
