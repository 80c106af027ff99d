#include "tests/support/TestSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <sstream>
#include <thread>

#include "engine/platform/os/KWindowSystemHeadless.h"

namespace testsupport {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvanta-test-XXXXXX").string();
    char *made = mkdtemp(pattern.data());
    root = made ? made : "";
}

TempDir::~TempDir() {
    std::error_code ignored;
    if (!root.empty()) std::filesystem::remove_all(root, ignored);
}

std::string readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<unsigned char> readBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool writeFile(const std::string &path, const std::string &contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
    return static_cast<bool>(out);
}

bool fileExists(const std::string &path) { return std::filesystem::exists(path); }

KWindowSystemHeadless &headless() {
    static KWindowSystemHeadless backend;
    return backend;
}

void installHeadlessWindowSystem() {
    headless().reset();
    KWindowSystem::set(&headless());
}

const char *programFolder() {
    static const std::string folder = [] {
        std::error_code error;
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
        return error ? std::string(".") : program.parent_path().string();
    }();
    return folder.c_str();
}

std::string outputFolder(const std::string &name) {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(programFolder()) / "test-output" / name;
    std::filesystem::create_directories(folder, error);
    return folder.string();
}

bool returnsInTime(std::function<void()> body) {
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    std::thread([body = std::move(body), done] {
        body();
        done->set_value();
    }).detach();
    return finished.wait_for(kHangLimit) == std::future_status::ready;
}

bool waitUntil(const std::function<bool()> &condition) {
    const auto until = std::chrono::steady_clock::now() + kHangLimit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace testsupport
