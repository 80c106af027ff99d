#include "tests/e2e/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char **environ;

namespace e2e {

namespace {

int MillisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

std::vector<char *> Pointers(const std::vector<std::string> &strings) {
    std::vector<char *> pointers;
    for (const std::string &text : strings)
        pointers.push_back(const_cast<char *>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// In the forked child: dies with the test, then runs the program.
[[noreturn]] void Exec(const std::vector<char *> &argv, const std::vector<char *> &environment) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    execvpe(argv[0], argv.data(), environment.data());
    _exit(127);
}

} // namespace

std::vector<std::string> EnvironmentWith(const std::map<std::string, std::string> &changes) {
    std::vector<std::string> result;
    for (char **entry = environ; entry && *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        if (!changes.count(name)) result.push_back(text);
    }
    for (const auto &[name, value] : changes)
        if (!value.empty()) result.push_back(name + "=" + value);
    return result;
}

bool ChildProcess::Start(const std::vector<std::string> &argv, const std::vector<std::string> &environment,
                         const std::string &folder, const std::string &outputFile, int keepOpenFd) {
    Kill();
    const std::vector<char *> args = Pointers(argv);
    const std::vector<char *> env = Pointers(environment);
    const pid_t parent = getpid();
    pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        if (getppid() != parent) _exit(127);
        const int output = outputFile.empty() ? open("/dev/null", O_WRONLY)
                                              : open(outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (output >= 0) {
            dup2(output, STDOUT_FILENO);
            dup2(output, STDERR_FILENO);
            if (output > STDERR_FILENO) close(output);
        }
        const int input = open("/dev/null", O_RDONLY);
        if (input >= 0 && input != STDIN_FILENO) {
            dup2(input, STDIN_FILENO);
            close(input);
        }
        if (keepOpenFd >= 0) fcntl(keepOpenFd, F_SETFD, 0);
        if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(127);
        Exec(args, env);
    }
    return true;
}

bool ChildProcess::WaitUntil(Clock::time_point deadline, int *status) {
    if (pid <= 0) return false;
    for (;;) {
        int raw = 0;
        const pid_t done = waitpid(pid, &raw, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR)) {
            pid = -1;
            if (status) *status = raw;
            return done > 0;
        }
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void ChildProcess::Kill() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    if (!WaitUntil(Clock::now() + std::chrono::seconds(2), nullptr) && pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    pid = -1;
}

std::string RunTool(const std::vector<std::string> &argv, const std::vector<std::string> &environment,
                    Clock::time_point deadline, bool *ok) {
    if (ok) *ok = false;
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return "";
    const std::vector<char *> args = Pointers(argv);
    const std::vector<char *> env = Pointers(environment);
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return "";
    }
    if (child == 0) {
        if (getppid() != parent) _exit(127);
        dup2(pipeFds[1], STDOUT_FILENO);
        const int quiet = open("/dev/null", O_RDWR);
        if (quiet >= 0) {
            dup2(quiet, STDERR_FILENO);
            dup2(quiet, STDIN_FILENO);
        }
        Exec(args, env);
    }
    close(pipeFds[1]);
    std::string output;
    char buffer[4096];
    for (;;) {
        pollfd readable{pipeFds[0], POLLIN, 0};
        const int left = MillisecondsLeft(deadline);
        const int ready = left > 0 ? poll(&readable, 1, left) : 0;
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        output.append(buffer, static_cast<size_t>(got));
    }
    close(pipeFds[0]);
    int status = 0;
    pid_t done = 0;
    while (!(done = waitpid(child, &status, WNOHANG)) && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (done == 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return output;
    }
    if (ok) *ok = done == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return output;
}

bool OnPath(const std::string &program) {
    const char *path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string candidate = folders.substr(start, end - start) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

} // namespace e2e
