#include "tools/contentgen/Output.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace contentgen {

bool readFile(const std::string &path, Bytes &out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool readText(const std::string &path, std::string &out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool Output::write(const std::string &name, const Bytes &data) {
    names_.push_back(name);
    std::filesystem::path path = std::filesystem::path(root_) / name;
    Bytes old;
    if (readFile(path.string(), old) && old == data) return true;

    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            std::fprintf(stderr, "contentgen: cannot write %s\n", path.string().c_str());
            return false;
        }
        out.write(reinterpret_cast<const char *>(data.data()), static_cast<std::streamsize>(data.size()));
        if (!out.flush()) {
            std::fprintf(stderr, "contentgen: cannot write %s\n", path.string().c_str());
            return false;
        }
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::fprintf(stderr, "contentgen: cannot write %s\n", path.string().c_str());
        return false;
    }
    ++changed_;
    return true;
}

bool Output::write(const std::string &name, const std::string &text) {
    return write(name, Bytes(text.begin(), text.end()));
}

uint64_t fnv64(const std::string &text) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char ch : text) h = (h ^ ch) * 1099511628211ull;
    return h;
}

int oggSerialOf(const std::string &name) {
    uint32_t h = 2166136261u;
    for (unsigned char ch : name) h = (h ^ ch) * 16777619u;
    return static_cast<int>(h & 0x7FFFFFFF);
}

void makeCached(size_t count, const std::string &cacheFolder, unsigned threads,
                const std::function<std::string(size_t)> &cacheKey, const std::function<Bytes &(size_t)> &encoded,
                const std::function<void(size_t)> &make) {
    std::error_code ec;
    std::filesystem::create_directories(cacheFolder, ec);
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < count; i = next++) {
            const std::string cached = (std::filesystem::path(cacheFolder) / cacheKey(i)).string();
            Bytes &bytes = encoded(i);
            if (readFile(cached, bytes) && !bytes.empty()) continue;
            make(i);
            if (bytes.empty()) continue;
            const std::string temporary = cached + ".tmp" + std::to_string(i);
            {
                std::ofstream file(temporary, std::ios::binary);
                file.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            }
            std::error_code renameError;
            std::filesystem::rename(temporary, cached, renameError);
        }
    };
    std::vector<std::thread> pool;
    const unsigned workers = std::max(1u, std::min<unsigned>(threads, static_cast<unsigned>(count)));
    for (unsigned t = 1; t < workers; ++t) pool.emplace_back(work);
    work();
    for (std::thread &t : pool) t.join();
}

} // namespace contentgen
