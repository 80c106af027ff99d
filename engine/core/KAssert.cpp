#include "engine/core/KAssert.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>

#include "engine/core/KMiscTools.h"

void KAssertAbort(const char *file, int line, const char *condition) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, condition);
    std::fflush(stderr);
    std::abort();
}

bool KAssertLog(const char *file, int line, const char *condition) {
    static std::mutex lock;
    static std::set<std::string> reported;
    {
        const std::lock_guard<std::mutex> guard(lock);
        if (!reported.insert(std::string(file) + ":" + std::to_string(line)).second) return false;
    }
    KMiscTools::logLine("ERROR: assertion failed at %s:%d: %s", file, line, condition);
    return false;
}
