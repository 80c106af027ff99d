#include "tools/contentlint/EventLinks.h"

#include <fstream>
#include <map>

namespace contentlint {

namespace {

bool isListening(const CodeLookup &lookup) {
    return lookup.kind == "event" || lookup.kind == "heard";
}

// The first line of each whole (not run-time built) name of the given use.
std::map<std::string, const CodeLookup *> firstUses(const std::vector<CodeLookup> &lookups, bool listening) {
    std::map<std::string, const CodeLookup *> found;
    for (const CodeLookup &lookup : lookups) {
        const bool wanted = listening ? isListening(lookup) : lookup.kind == "raised";
        if (wanted && !lookup.prefix) found.emplace(lookup.name, &lookup);
    }
    return found;
}

// The name, or a name built at run time that can become it, among the
// given uses.
bool coveredBy(const std::string &name, const std::vector<CodeLookup> &lookups, bool listening) {
    for (const CodeLookup &lookup : lookups) {
        const bool wanted = listening ? isListening(lookup) : lookup.kind == "raised";
        if (!wanted) continue;
        if (lookup.prefix ? name.compare(0, lookup.name.size(), lookup.name) == 0 : name == lookup.name) return true;
    }
    return false;
}

} // namespace

std::vector<ExcusedEvent> readExcusedEvents(const std::string &path, Report &report) {
    std::vector<ExcusedEvent> list;
    std::ifstream in(path);
    if (!in) {
        report.error(path, 1, "cannot be read");
        return list;
    }
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (text.empty() || text[0] == '#') continue;
        const size_t gap = text.find(' ');
        ExcusedEvent entry;
        entry.name = text.substr(0, gap);
        entry.line = line;
        const size_t reason = gap == std::string::npos ? std::string::npos : text.find_first_not_of(' ', gap);
        if (reason != std::string::npos) entry.reason = text.substr(reason);
        if (entry.reason.empty()) report.error(path, line, "event '" + entry.name + "' is listed without its reason");
        list.push_back(entry);
    }
    return list;
}

void checkHeardEvents(const std::vector<CodeLookup> &lookups, const std::set<std::string> &dataRaised,
                      const std::vector<ExcusedEvent> &unraised, const std::string &unraisedPath, Report &report) {
    const std::map<std::string, const CodeLookup *> listened = firstUses(lookups, true);
    auto raised = [&](const std::string &name) { return dataRaised.count(name) || coveredBy(name, lookups, false); };
    std::set<std::string> excused;
    for (const ExcusedEvent &entry : unraised) {
        excused.insert(entry.name);
        if (!listened.count(entry.name))
            report.error(unraisedPath, entry.line,
                         "event '" + entry.name + "' is listed as unraised, but nothing listens to it");
        else if (raised(entry.name))
            report.error(unraisedPath, entry.line,
                         "event '" + entry.name + "' is listed as unraised, but " +
                             (dataRaised.count(entry.name) ? "the data" : "the code") + " raises it");
    }
    for (const auto &[name, lookup] : listened) {
        if (raised(name) || excused.count(name)) continue;
        report.error(lookup->file, lookup->line,
                     "event '" + name + "' is listened to, but neither the code nor the data raises it");
    }
}

void checkRaisedEvents(const std::vector<CodeLookup> &lookups, const std::vector<ExcusedEvent> &unheard,
                       const std::string &unheardPath, Report &report) {
    const std::map<std::string, const CodeLookup *> raised = firstUses(lookups, false);
    std::set<std::string> excused;
    for (const ExcusedEvent &entry : unheard) {
        excused.insert(entry.name);
        if (!raised.count(entry.name))
            report.error(unheardPath, entry.line, "event '" + entry.name + "' is listed as unheard, but nothing raises it");
        else if (coveredBy(entry.name, lookups, true))
            report.error(unheardPath, entry.line,
                         "event '" + entry.name + "' is listed as unheard, but the code listens to it");
    }
    for (const auto &[name, lookup] : raised) {
        if (excused.count(name) || coveredBy(name, lookups, true)) continue;
        report.error(lookup->file, lookup->line, "event '" + name + "' is raised, but nothing in the code listens to it");
    }
}

} // namespace contentlint
