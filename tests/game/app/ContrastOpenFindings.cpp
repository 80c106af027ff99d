// The contrast check's open findings: texts of the shipped content too faint
// against what lies under them, each waiting for its fix of the content's
// colours or pictures (not allowances: remove an entry with its fix).
#include "tests/game/app/ContrastCheck.h"

namespace contrast {

const std::vector<OpenFinding> kOpenFindings = {
    // Button faces under white labels.
    {"*", "*", "*", "#ffffff on #4f9d69", "open: white labels on the green action button face, 3.3:1"},
    {"*", "*", "*", "#ffffff on #4c954c", "open: white labels on the profile screen's green buttons, 3.7:1"},
    {"*", "*", "*", "#ffffff on #559a55", "open: white labels on the wardrobe's save buttons, 3.4:1"},
    {"*", "*", "*", "#ffffff on #3a8a3a", "open: white labels on the clothes store's colour buttons, 4.3:1"},
    {"*", "*", "*", "#ffffff on #e6b33d", "open: white labels on the yellow sort buttons, 1.9:1"},
    // Texts of their own colour.
    {"*", "panel work/main", "TXT_JOB", "*", "open: the job title is dark brown on the navy panel, 1.1:1"},
    {"*", "panel courses/info", "TXT_COMPLETE", "*",
     "open: green 'complete' on the green button face, 1.3:1"},
    {"*", "panel travel/main", "*", "#f4ecd8 on #97a19e",
     "open: cream trip names and costs on grey-green, 2.3:1"},
    {"*", "panel edicts/main", "*", "#a0e0a0 on #615f44", "open: light green approval on olive, 4.2:1"},
    {"*", "panel edicts/main", "*", "#e0a0a0 on #615f44", "open: light red disapproval on olive, 3.0:1"},
    {"*", "view MAIN", "TXT_VERSION", "*", "open: the grey version line on the green menu, 2.2:1"},
    {"*", "view AVATARCREATOR", "TXT_PART_BODIES", "*", "open: white on the grey-blue strip, 3.4:1"},
    {"*", "view CREDITS", "TXT_PAGE", "*", "open: pale blue credits on green, 3.4:1"},
    {"*", "credits page*", "*", "#c0d0f0 on #4*", "open: pale blue page line on green, 3.4:1"},
    {"*", "credits page*", "*", "#f0d080 on #96acc3", "open: gold role titles over the sky, 1.6:1"},
    {"*", "credits page*", "*", "#f0d080 on #4*", "open: gold role titles on green, 3.5:1"},
    {"*", "credits page*", "*", "#f0d080 on #3*", "open: gold role titles on green, 3.5:1"},
};

} // namespace contrast
