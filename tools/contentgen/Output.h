// Output: writes generated files into the staging folder, only when their
// bytes differ from what is there, so that an unchanged rebuild leaves every
// file (and its time stamp) alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace contentgen {

using Bytes = std::vector<uint8_t>;

class Output {
public:
    explicit Output(std::string root) : root_(std::move(root)) {}

    // Writes `data` at the data-relative `name`, making folders as needed.
    // False (with a message on stderr) when the file cannot be written.
    bool write(const std::string &name, const Bytes &data);
    bool write(const std::string &name, const std::string &text);

    // Every name written (or left as it was) in this run, in order.
    const std::vector<std::string> &names() const { return names_; }
    int changed() const { return changed_; }
    const std::string &root() const { return root_; }

private:
    std::string root_;
    std::vector<std::string> names_;
    int changed_ = 0;
};

// Reads a whole file; false when it cannot be read.
bool readFile(const std::string &path, Bytes &out);
bool readText(const std::string &path, std::string &out);

// A 64-bit FNV-1a hash of a text: the name of a generated file in the cache.
uint64_t fnv64(const std::string &text);
// The Ogg stream serial number of a sound, from its name, so that a sound
// generated again is the same bytes.
int oggSerialOf(const std::string &name);

} // namespace contentgen
