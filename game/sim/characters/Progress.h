// Progress: how far a character has come in a job, a course, a home upgrade
// or research, measured against thresholds that come from the record of that
// job, course, upgrade or research.
//
// The first threshold decides the fraction and completeness; every threshold
// counts towards the level. The holder fills in the thresholds (they are not
// saved) and keys the saved counters by its own "id" property.
#pragma once

#include <cstdint>
#include <vector>

class XMLData;

struct Progress {
    int32_t current = 0;          // amount done so far; never below 0
    int32_t level = 0;            // number of thresholds reached; never goes down
    int32_t turns = 0;            // steps counted
    bool enableTurnCount = true;  // count steps only when set
    std::vector<int32_t> thresholds; // in the order they are reached

    Progress() = default;
    explicit Progress(int32_t threshold) : thresholds{threshold} {}

    // Adds the delta (negative amounts take progress back, down to 0), raises
    // the level past every threshold now reached, and counts one step.
    void Add(int32_t delta);
    // current over the first threshold, at most 1; 0 when there is no usable
    // first threshold (none, or 0 or less).
    float GetFraction() const;
    // The first threshold is usable and current has reached it.
    bool IsComplete() const;

    // "current", "level" and "turns" (0 when absent or empty) and
    // "enableTurnCount" (false when absent); the thresholds stay. A null node
    // leaves the Progress as it was.
    void InitWithXML(XMLData *node);
    // Sets "current", "level", "turns" (decimal) and "enableTurnCount"
    // ("TRUE"/"FALSE"); nothing for a null node.
    void WriteXML(XMLData *node) const;

    // The saved fields, which both of the above walk (SavedFields.h); the
    // thresholds come from the record, never from the file.
    template <class Io, class Self> static void Fields(Io &io, Self &self) {
        io.Value("current", self.current);
        io.Value("level", self.level);
        io.Value("turns", self.turns);
        io.Value("enableTurnCount", self.enableTurnCount);
    }
};
