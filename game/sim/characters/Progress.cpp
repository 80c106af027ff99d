#include "game/sim/characters/Progress.h"

#include <cstddef>
#include <cstdint>
#include <limits>

#include "game/framework/SavedFields.h"

void Progress::Add(int32_t delta) {
    // Summed wide so that a huge delta saturates instead of overflowing.
    int64_t sum = static_cast<int64_t>(current) + delta;
    if (sum < 0) sum = 0;
    if (sum > std::numeric_limits<int32_t>::max()) sum = std::numeric_limits<int32_t>::max();
    current = static_cast<int32_t>(sum);

    // A negative level (only from a damaged file) indexes no threshold.
    while (level >= 0 && static_cast<size_t>(level) < thresholds.size() && current >= thresholds[level])
        ++level;

    if (enableTurnCount) ++turns;
}

float Progress::GetFraction() const {
    if (thresholds.empty() || thresholds[0] <= 0) return 0.0f;
    if (current > thresholds[0]) return 1.0f;
    return static_cast<float>(current) / static_cast<float>(thresholds[0]);
}

bool Progress::IsComplete() const {
    if (thresholds.empty() || thresholds[0] <= 0) return false;
    return current >= thresholds[0];
}

void Progress::InitWithXML(XMLData *node) {
    // What the node leaves out reads as zero and the turn count as off.
    if (!node) return;
    current = 0;
    level = 0;
    turns = 0;
    enableTurnCount = false;
    ReadSavedFields(node, *this);
}

void Progress::WriteXML(XMLData *node) const {
    WriteSavedFields(node, *this);
}
