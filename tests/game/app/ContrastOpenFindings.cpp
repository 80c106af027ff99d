// The contrast check's open findings: texts of the shipped content too faint
// against what lies under them, each waiting for its fix of the content's
// colours or pictures (not allowances: remove an entry with its fix).
#include "tests/game/app/ContrastCheck.h"

namespace contrast {

const std::vector<OpenFinding> kOpenFindings = {
    // Texts of their own colour.
    {"*", "panel travel/main", "*", "#f4ecd8 on #97a19e",
     "open: cream trip names and costs on grey-green, 2.3:1"},
    {"*", "view AVATARCREATOR", "TXT_PART_BODIES", "*", "open: white on the grey-blue strip, 3.4:1"},
    {"*", "view CREDITS", "TXT_PAGE", "*", "open: pale blue credits on green, 3.4:1"},
    {"*", "credits page*", "*", "#c0d0f0 on #4*", "open: pale blue page line on green, 3.4:1"},
    {"*", "credits page*", "*", "#f0d080 on #96acc3", "open: gold role titles over the sky, 1.6:1"},
    {"*", "credits page*", "*", "#f0d080 on #4*", "open: gold role titles on green, 3.5:1"},
    {"*", "credits page*", "*", "#f0d080 on #3*", "open: gold role titles on green, 3.5:1"},
};

} // namespace contrast
