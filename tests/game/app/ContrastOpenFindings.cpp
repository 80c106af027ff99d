// The contrast check's open findings: texts of the shipped content too faint
// against what lies under them, each waiting for its fix of the content's
// colours or pictures (not allowances: remove an entry with its fix).
#include "tests/game/app/ContrastCheck.h"

namespace contrast {

const std::vector<OpenFinding> kOpenFindings = {};

} // namespace contrast
