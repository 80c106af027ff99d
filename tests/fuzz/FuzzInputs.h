// The committed inputs of a fuzz target, for the tests that replay them: the
// seed corpus (tests/fuzz/corpus/<target>/) and the inputs that once found a
// fault (tests/fuzz/regressions/<target>/), each file's path and bytes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

} // namespace fuzzentry
