// EventLinks: every event the game's code listens to must be raised by
// something: by the code (any mention of its name other than the listening
// call: raised, handed to a button or a timer, kept in a table) or by the
// shipped data (an "event" attribute: a button, a template, a completer).
// The events that nothing raises on purpose are listed in one file
// (tools/contentlint/unraised-events.txt), each with its reason; an entry
// without a reason, one that something raises after all, or one that
// nothing listens to any more is reported too, so the list stays true.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "tools/contentlint/Report.h"
#include "tools/contentlint/SourceScan.h"

namespace contentlint {

struct UnraisedEvent {
    std::string name, reason;
    int line = 0;
};

// Reads the list: "EVENT_NAME reason ..." a line, "#" starts a comment line.
std::vector<UnraisedEvent> readUnraisedEvents(const std::string &path, Report &report);

// Reports, at the listening line, each event the code listens to that
// neither the code (`lookups`, from scanSources) nor the data (`dataRaised`)
// raises and `unraised` (read from `listPath`) does not list.
void checkEventLinks(const std::vector<CodeLookup> &lookups, const std::set<std::string> &dataRaised,
                     const std::vector<UnraisedEvent> &unraised, const std::string &listPath, Report &report);

} // namespace contentlint
