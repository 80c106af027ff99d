// RequirementRow: one line of a details box's requirement checklist. The
// job board and the courses panel build these lines and then make one
// check label per line from the line's template.
#pragma once

#include <string>

struct RequirementRow {
    // The player meets this requirement.
    bool met = false;
    // The line carries a tick or a cross; the "none" line, which asks for
    // nothing, carries neither.
    bool marked = true;
    // Made from a prerequisite record; false for trait lines and the "none"
    // line.
    bool fromRecord = false;
    // Already localised.
    std::string text;
    // The interface template the line's label is made from.
    std::string templateName;
    // The prerequisite record's id; empty for the other lines.
    std::string recordId;
};
