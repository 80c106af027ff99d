// Output: writes generated files into the staging folder, only when their
// bytes differ from what is there, so that an unchanged rebuild leaves every
// file (and its time stamp) alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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

// Makes `count` generated files through a cache folder whose files are named
// after a hash of their inputs, on up to `threads` threads (at least one, no
// more than there are jobs). For job i, cacheKey(i) is its file name: a
// cached file that is not empty is read into encoded(i); otherwise make(i)
// fills encoded(i), leaving it empty when it fails, and a result is stored
// in the cache under a temporary name first, so that a second generator
// running at once never reads half a file.
void makeCached(size_t count, const std::string &cacheFolder, unsigned threads,
                const std::function<std::string(size_t)> &cacheKey, const std::function<Bytes &(size_t)> &encoded,
                const std::function<void(size_t)> &make);

} // namespace contentgen
