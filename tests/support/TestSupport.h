// Helpers shared by the tests: temporary folders, whole-file reads and writes,
// and the recording window system.
#pragma once

#include <chrono>
#include <functional>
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

// The folder of the running test program. The build puts the test programs
// in its top folder, beside the staged game data; the build folder's own
// path is never compiled in, so that a build elsewhere can reuse the cached
// objects of this one.
const char *programFolder();

// Where a test leaves files for a person to look at (pictures of a failed
// comparison): a folder beside the test program, inside the build folder
// whatever the working folder is; created on first use.
std::string outputFolder(const std::string &name);

// Waits in tests are bounded by the condition they wait for, never by how
// fast the machine is: this bound lies far beyond any plausible load and is
// only ever reached by a hang or a deadlock.
constexpr std::chrono::seconds kHangLimit{60};
// Runs the body on a thread of its own; false when it has not returned within
// kHangLimit. The thread is then left behind (with whatever it uses), so a
// deadlock fails the test instead of hanging the suite.
bool returnsInTime(std::function<void()> body);
// Polls the condition until it holds (true) or kHangLimit passes (false).
bool waitUntil(const std::function<bool()> &condition);

// The recording backend installed by the test main, reset to a fresh state.
KWindowSystemHeadless &headless();
void installHeadlessWindowSystem();

} // namespace testsupport
