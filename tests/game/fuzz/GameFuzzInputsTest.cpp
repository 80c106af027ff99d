// Every committed input of the game's fuzz targets, replayed through the
// entry points the targets call, so the ordinary and sanitizer test builds
// keep each fixed fault fixed.
#include <gtest/gtest.h>

#include "tests/fuzz/FuzzEntries.h"
#include "tests/fuzz/FuzzInputs.h"

namespace {

using fuzzentry::Target;

class GameFuzzInputsTest : public fuzzentry::CommittedInputsTest {};

TEST_P(GameFuzzInputsTest, EveryCorpusAndRegressionInputPasses) { replayAll(); }

INSTANTIATE_TEST_SUITE_P(Readers, GameFuzzInputsTest,
                         ::testing::Values(Target{"database", fuzzentry::database},
                                           Target{"xmldata", fuzzentry::xmlData},
                                           Target{"xmldata_checksum", fuzzentry::xmlDataChecksum},
                                           Target{"state_files", fuzzentry::stateFiles},
                                           Target{"tutorial_tables", fuzzentry::tutorialTables},
                                           Target{"saved_game", fuzzentry::savedGame}),
                         fuzzentry::targetName);

} // namespace
