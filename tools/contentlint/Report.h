// Report: the lint's findings, one line each as "file:line: error: text"
// (or "warning"), counted for the closing line and the exit code.
#pragma once

#include <cstdio>
#include <string>

namespace contentlint {

class Report {
public:
    void error(const std::string &file, int line, const std::string &text) {
        std::printf("%s:%d: error: %s\n", file.c_str(), line, text.c_str());
        ++errors_;
    }
    void warning(const std::string &file, int line, const std::string &text) {
        std::printf("%s:%d: warning: %s\n", file.c_str(), line, text.c_str());
        ++warnings_;
    }
    int errors() const { return errors_; }
    int warnings() const { return warnings_; }

private:
    int errors_ = 0;
    int warnings_ = 0;
};

} // namespace contentlint
