// The shared main of every test executable: SDL stays headless, the engine's
// system services are set up once, the headless window system records
// dialogs instead of showing them, and sound runs on a hand-pulled backend
// without its thread (tests run the stream pass themselves).
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/KMiscTools.h"
#include "engine/platform/sound/KSound.h"
#include "engine/platform/sound/dsound/Backend.h"
#include "tests/support/TestSupport.h"

int main(int argc, char **argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
    KMiscTools::initSystem();
    testsupport::installHeadlessWindowSystem();
    KSound::setThreadEnabled(false);
    KSound::setBackendFactory([]() -> dsnd::Backend * { return new dsnd::ManualBackend(); });
    return RUN_ALL_TESTS();
}
