#include "tools/contentlint/EventLinks.h"

#include <fstream>
#include <map>

namespace contentlint {

std::vector<UnraisedEvent> readUnraisedEvents(const std::string &path, Report &report) {
    std::vector<UnraisedEvent> list;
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
        UnraisedEvent entry;
        entry.name = text.substr(0, gap);
        entry.line = line;
        const size_t reason = gap == std::string::npos ? std::string::npos : text.find_first_not_of(' ', gap);
        if (reason != std::string::npos) entry.reason = text.substr(reason);
        if (entry.reason.empty()) report.error(path, line, "event '" + entry.name + "' is listed without its reason");
        list.push_back(entry);
    }
    return list;
}

void checkEventLinks(const std::vector<CodeLookup> &lookups, const std::set<std::string> &dataRaised,
                     const std::vector<UnraisedEvent> &unraised, const std::string &listPath, Report &report) {
    std::set<std::string> codeRaised;
    // The first line that listens to each event.
    std::map<std::string, const CodeLookup *> listened;
    for (const CodeLookup &lookup : lookups) {
        if (lookup.kind == "raised") codeRaised.insert(lookup.name);
        if ((lookup.kind == "event" || lookup.kind == "heard") && !lookup.prefix)
            listened.emplace(lookup.name, &lookup);
    }
    std::set<std::string> excused;
    for (const UnraisedEvent &entry : unraised) {
        excused.insert(entry.name);
        if (!listened.count(entry.name))
            report.error(listPath, entry.line, "event '" + entry.name + "' is listed as unraised, but nothing listens to it");
        else if (codeRaised.count(entry.name) || dataRaised.count(entry.name))
            report.error(listPath, entry.line,
                         "event '" + entry.name + "' is listed as unraised, but " +
                             (codeRaised.count(entry.name) ? "the code" : "the data") + " raises it");
    }
    for (const auto &[name, lookup] : listened) {
        if (codeRaised.count(name) || dataRaised.count(name) || excused.count(name)) continue;
        report.error(lookup->file, lookup->line,
                     "event '" + name + "' is listened to, but neither the code nor the data raises it");
    }
}

} // namespace contentlint
