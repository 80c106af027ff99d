// The committed inputs of a fuzz target, for the tests that replay them: the
// seed corpus (tests/fuzz/corpus/<target>/) and the inputs that once found a
// fault (tests/fuzz/regressions/<target>/), each file's path and bytes; and
// the parameterised fixture both test suites replay them with.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "tests/fuzz/FuzzEntries.h"

namespace fuzzentry {

struct CommittedInput {
    std::string path;
    std::vector<uint8_t> bytes;
};

// The files of one kind ("corpus" or "regressions") of a target, in name
// order; none when the folder is missing.
inline std::vector<CommittedInput> committedInputs(const std::string &kind, const std::string &target) {
    std::vector<CommittedInput> inputs;
    std::filesystem::path folder = std::filesystem::path(ORVANTA_FUZZ_FOLDER) / kind / target;
    std::error_code error;
    for (const auto &file : std::filesystem::directory_iterator(folder, error)) {
        if (!file.is_regular_file()) continue;
        std::ifstream in(file.path(), std::ios::binary);
        inputs.push_back({file.path().string(), std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                                                     std::istreambuf_iterator<char>())});
    }
    std::sort(inputs.begin(), inputs.end(),
              [](const CommittedInput &a, const CommittedInput &b) { return a.path < b.path; });
    return inputs;
}

// One fuzz target: the name of its folders and the entry it calls.
struct Target {
    const char *name;
    Entry entry;
};

inline void PrintTo(const Target &target, std::ostream *out) { *out << target.name; }

inline std::string targetName(const ::testing::TestParamInfo<Target> &info) { return info.param.name; }

// Feeds every corpus and regression file of the target to its entry.
class CommittedInputsTest : public ::testing::TestWithParam<Target> {
protected:
    // Log lines stay in the early buffer instead of another test's file.
    void SetUp() override { KMiscTools::resetLog(); }
    void TearDown() override { KMiscTools::resetLog(); }

    void replayAll() {
        const Target &target = GetParam();
        std::vector<CommittedInput> inputs = committedInputs("corpus", target.name);
        EXPECT_FALSE(inputs.empty()) << "no seed corpus for " << target.name;
        std::vector<CommittedInput> regressions = committedInputs("regressions", target.name);
        inputs.insert(inputs.end(), regressions.begin(), regressions.end());
        for (const CommittedInput &input : inputs) {
            SCOPED_TRACE(input.path);
            EXPECT_TRUE(target.entry(input.bytes.data(), input.bytes.size()));
        }
    }
};

} // namespace fuzzentry
