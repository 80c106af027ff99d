// Every committed input of the game's fuzz targets, replayed through the
// entry points the targets call, so the ordinary and sanitizer test builds
// keep each fixed fault fixed.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/KMiscTools.h"
#include "tests/fuzz/FuzzEntries.h"
#include "tests/fuzz/FuzzInputs.h"

namespace {

struct Target {
    const char *name;
    fuzzentry::Entry entry;
};

void PrintTo(const Target &target, std::ostream *out) {
    *out << target.name;
}

class GameFuzzInputsTest : public ::testing::TestWithParam<Target> {
protected:
    // Log lines stay in the early buffer instead of another test's file.
    void SetUp() override { KMiscTools::resetLog(); }
    void TearDown() override { KMiscTools::resetLog(); }
};

TEST_P(GameFuzzInputsTest, EveryCorpusAndRegressionInputPasses) {
    const Target &target = GetParam();
    std::vector<fuzzentry::CommittedInput> corpus = fuzzentry::committedInputs("corpus", target.name);
    EXPECT_FALSE(corpus.empty()) << "no seed corpus for " << target.name;
    std::vector<fuzzentry::CommittedInput> regressions = fuzzentry::committedInputs("regressions", target.name);
    corpus.insert(corpus.end(), regressions.begin(), regressions.end());
    for (const fuzzentry::CommittedInput &input : corpus) {
        SCOPED_TRACE(input.path);
        EXPECT_TRUE(target.entry(input.bytes.data(), input.bytes.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, GameFuzzInputsTest,
                         ::testing::Values(Target{"database", fuzzentry::database},
                                           Target{"xmldata", fuzzentry::xmlData},
                                           Target{"xmldata_checksum", fuzzentry::xmlDataChecksum}),
                         [](const ::testing::TestParamInfo<Target> &info) { return std::string(info.param.name); });

} // namespace
