#include "game/ui/widgets/Timers.h"

#include "engine/core/KMiscTools.h"
#include "game/framework/Debug.h"

std::map<std::string, int32_t> &TimerTable() {
    static std::map<std::string, int32_t> table;
    return table;
}

void StopTimer(std::string name) {
    auto &table = TimerTable();
    auto found = table.find(name);
    const int64_t start = found == table.end() ? 0 : found->second;
    const long elapsed = static_cast<long>(KMiscTools::readClockMs() - start);
    if (found != table.end()) table.erase(found);
    DebugPrint(kChannelDebug, "Timer '%s' stopped at %li ms\n", name.c_str(), elapsed);
}

void ReportOpenTimers() {
    auto &table = TimerTable();
    for (auto next = table.begin(); next != table.end();) {
        std::string name = (next++)->first;
        StopTimer(name);
    }
}
