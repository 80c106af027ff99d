// EventLinks: the events of the game's code must link up, both ways.
//  - Heard, never raised: every event the code listens to must be raised
//    by the code (an event's constructor or a raising call, SourceScan) or
//    by the shipped data (an "event" attribute: a button, a template, a
//    completer).
//  - Raised, never heard: every event the code raises must have a listener
//    in the code, the name itself or a listened name built at run time
//    from a prefix.
// The events that break a link on purpose are listed, one file a
// direction (tools/contentlint/unraised-events.txt and
// unheard-events.txt), each with its reason; an entry without a reason,
// one whose link holds after all, or one whose event the code no longer
// has, is reported too, so the lists stay true.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "tools/contentlint/Report.h"
#include "tools/contentlint/SourceScan.h"

namespace contentlint {

struct ExcusedEvent {
    std::string name, reason;
    int line = 0;
};

// Reads a list: "EVENT_NAME reason ..." a line, "#" starts a comment line.
std::vector<ExcusedEvent> readExcusedEvents(const std::string &path, Report &report);

// Reports, at the listening line, each event the code listens to that
// neither the code (`lookups`, from scanSources) nor the data (`dataRaised`)
// raises and `unraised` (read from `unraisedPath`) does not list.
void checkHeardEvents(const std::vector<CodeLookup> &lookups, const std::set<std::string> &dataRaised,
                      const std::vector<ExcusedEvent> &unraised, const std::string &unraisedPath, Report &report);

// Reports, at the first raising line, each event the code raises that
// nothing in the code listens to and `unheard` (read from `unheardPath`)
// does not list.
void checkRaisedEvents(const std::vector<CodeLookup> &lookups, const std::vector<ExcusedEvent> &unheard,
                       const std::string &unheardPath, Report &report);

} // namespace contentlint
