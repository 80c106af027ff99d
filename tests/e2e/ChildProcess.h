// Programs the end-to-end walk starts: each runs with an environment of the
// walk's own, its output in a file or a pipe, and dies with the test process
// (parent-death signal) should the test itself be killed. Every wait has a
// deadline; what is still running at the end is killed by its process id.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace e2e {

using Clock = std::chrono::steady_clock;

// The current environment with `changes` applied; an empty value removes the
// variable.
std::vector<std::string> EnvironmentWith(const std::map<std::string, std::string> &changes);

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess() { Kill(); }
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    // Starts `argv` in `folder` (empty: the current one) with standard output
    // and error appended to `outputFile` (empty: discarded), keeping
    // `keepOpenFd` (if not -1) open across the start. False when the fork
    // fails; a program that cannot be run exits with 127.
    bool Start(const std::vector<std::string> &argv, const std::vector<std::string> &environment,
               const std::string &folder, const std::string &outputFile, int keepOpenFd = -1);
    // Waits until the program ends or the deadline passes; true when it
    // ended, with its raw wait status.
    bool WaitUntil(Clock::time_point deadline, int *status);
    // SIGTERM, a short grace, then SIGKILL; reaps the process.
    void Kill();
    bool Running() const { return pid > 0; }
    pid_t Id() const { return pid; }

private:
    pid_t pid = -1;
};

// Runs a tool to its end or to the deadline (then kills it); its standard
// output. `ok` tells whether it ended by itself with status 0.
std::string RunTool(const std::vector<std::string> &argv, const std::vector<std::string> &environment,
                    Clock::time_point deadline, bool *ok);

// Whether a program of that name is on the PATH.
bool OnPath(const std::string &program);

} // namespace e2e
