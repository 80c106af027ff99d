// Helpers shared by the tests: temporary folders, whole-file reads and writes,
// and the recording window system.
#pragma once

#include <string>
#include <vector>

class KWindowSystemHeadless;

namespace testsupport {

// A folder under the system's temporary folder, removed with its contents
// when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::string &path() const { return root; }
    std::string file(const std::string &name) const { return root + "/" + name; }

private:
    std::string root;
};

std::string readFile(const std::string &path);
std::vector<unsigned char> readBytes(const std::string &path);
bool writeFile(const std::string &path, const std::string &contents);
bool fileExists(const std::string &path);

// The recording backend installed by the test main, reset to a fresh state.
KWindowSystemHeadless &headless();
void installHeadlessWindowSystem();

} // namespace testsupport
