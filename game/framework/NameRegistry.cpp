#include "game/framework/NameRegistry.h"

#include <cstdlib>
#include <map>
#include <set>

#include "game/framework/Debug.h"
#include "game/framework/TessalyExtensions.h"

namespace NameRegistry {

namespace {

constexpr int kMaxRange = 1000;

std::vector<std::string> Words(const std::string &line) {
    std::vector<std::string> words;
    size_t at = 0;
    while (at < line.size()) {
        const size_t start = line.find_first_not_of(" \t\r", at);
        if (start == std::string::npos) break;
        size_t stop = line.find_first_of(" \t\r", start);
        if (stop == std::string::npos) stop = line.size();
        words.push_back(line.substr(start, stop - start));
        at = stop;
    }
    return words;
}

// Record ids match in any case, as the record table looks them up.
std::string Key(const std::string &kind, const std::string &name) {
    return kind == "record" ? TessalyExtensions::ToUpper(name) : name;
}

// The embedded registry by kind: exact names, "*" starts and families,
// each with its optional flag.
struct IndexedFamily {
    Family family;
    bool optional = false;
};

struct Index {
    std::map<std::string, std::map<std::string, bool>> exact;
    std::map<std::string, std::map<std::string, bool>> starts;
    std::map<std::string, std::vector<IndexedFamily>> families;
};

const Index &GetIndex() {
    static const Index index = [] {
        Index built;
        for (const Entry &entry : Entries()) {
            const std::string name = Key(entry.kind, entry.name);
            Family family;
            if (SplitFamily(name, family))
                built.families[entry.kind].push_back({family, entry.optional});
            else if (!name.empty() && name.back() == '*')
                built.starts[entry.kind][name.substr(0, name.size() - 1)] = entry.optional;
            else
                built.exact[entry.kind][name] = entry.optional;
        }
        return built;
    }();
    return index;
}

// The listing of KIND NAME: null when unlisted, else its optional flag.
const bool *Find(const std::string &kind, const std::string &given) {
    const Index &index = GetIndex();
    const std::string name = Key(kind, given);
    if (auto names = index.exact.find(kind); names != index.exact.end()) {
        if (auto found = names->second.find(name); found != names->second.end()) return &found->second;
    }
    if (auto starts = index.starts.find(kind); starts != index.starts.end()) {
        for (const auto &[start, optional] : starts->second)
            if (name.compare(0, start.size(), start) == 0) return &optional;
    }
    if (auto families = index.families.find(kind); families != index.families.end()) {
        for (const IndexedFamily &entry : families->second) {
            const Family &family = entry.family;
            if (name.size() > family.prefix.size() + family.suffix.size() &&
                name.compare(0, family.prefix.size(), family.prefix) == 0 &&
                name.compare(name.size() - family.suffix.size(), family.suffix.size(), family.suffix) == 0)
                return &entry.optional;
        }
    }
    return nullptr;
}

std::vector<std::string> failed;
std::set<std::string> failedSeen;
bool recording = false;

} // namespace

bool SplitFamily(const std::string &name, Family &family) {
    const size_t open = name.find('{');
    if (open == std::string::npos) return false;
    const size_t close = name.find('}', open);
    if (close == std::string::npos || close == open + 1) return false;
    family.prefix = name.substr(0, open);
    family.set = name.substr(open + 1, close - open - 1);
    family.suffix = name.substr(close + 1);
    return true;
}

std::vector<Entry> Parse(const std::string &text) {
    std::vector<Entry> entries;
    int line = 0;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string row = text.substr(at, end - at);
        at = end + 1;
        ++line;
        const std::vector<std::string> w = Words(row);
        if (w.size() < 2 || w[0][0] == '#') continue;
        Entry entry;
        entry.optional = w[0].back() == '?';
        entry.kind = entry.optional ? w[0].substr(0, w[0].size() - 1) : w[0];
        entry.line = line;
        const size_t mark = w[1].find("%i");
        if (w.size() >= 4 && mark != std::string::npos) {
            const long first = std::strtol(w[2].c_str(), nullptr, 10);
            const long last = std::strtol(w[3].c_str(), nullptr, 10);
            for (long n = first; n <= last && n - first < kMaxRange; ++n) {
                entry.name = w[1];
                entry.name.replace(mark, 2, std::to_string(n));
                entries.push_back(entry);
            }
        } else {
            entry.name = w[1];
            entries.push_back(entry);
        }
    }
    return entries;
}

const std::vector<Entry> &Entries() {
    static const std::vector<Entry> entries = Parse(EmbeddedText());
    return entries;
}

bool IsListed(const std::string &kind, const std::string &name) {
    return Find(kind, name) != nullptr;
}

bool IsOptional(const std::string &kind, const std::string &name) {
    const bool *optional = Find(kind, name);
    return optional && *optional;
}

void SetRecording(bool on) {
    recording = on;
}

bool IsRecording() {
    return recording;
}

void NoteFailedLookup(const std::string &kind, const std::string &name) {
    if (!recording) return;
    const bool *optional = Find(kind, name);
    if (optional && *optional) return;
    const std::string key = kind + " " + name;
    if (!failedSeen.insert(key).second) return;
    failed.push_back(key);
    DebugPrint(kChannelWarning, "Failed lookup of %s %s'%s'\n", kind.c_str(), optional ? "" : "(not in the names registry) ",
               name.c_str());
}

const std::vector<std::string> &FailedLookups() {
    return failed;
}

void ClearFailedLookups() {
    failed.clear();
    failedSeen.clear();
}

} // namespace NameRegistry
