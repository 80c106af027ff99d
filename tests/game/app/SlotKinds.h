// The kind of value a text's slot ("{0}") carries, told by the words around
// it in the string: the layout check fills each slot with the longest value
// of its kind.
#pragma once

#include <cctype>
#include <set>
#include <string>

namespace slotkinds {

// What a value slot carries, told by the words around it in the string, and
// the longest value of that kind the code passes.
enum class SlotKind { Money, Percent, Days, Count, Name, Unknown };

struct SlotValues {
    // Money with separators as a player holds it in a game (the dearest
    // record costs 12,000); the string writes the "$".
    std::string money = "99,999";
    std::string percent = "100";
    std::string days = "100";        // the game's last day
    std::string count = "9,999";     // traits, shares, experiments, votes
    std::string name = "Unknown";    // the longest record name (set below)
    std::string unknown = "$99,999"; // a slot the words do not explain
    const std::string &Of(SlotKind kind) const {
        switch (kind) {
        case SlotKind::Money:
            return money;
        case SlotKind::Percent:
            return percent;
        case SlotKind::Days:
            return days;
        case SlotKind::Count:
            return count;
        case SlotKind::Name:
            return name;
        case SlotKind::Unknown:
            break;
        }
        return unknown;
    }
};

inline SlotValues &Slots() {
    static SlotValues values;
    return values;
}

inline bool SlotEndsWith(const std::string &text, const std::string &tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

inline bool SlotStartsWith(const std::string &text, const std::string &head) {
    return text.rfind(head, 0) == 0;
}

inline std::string SlotLower(std::string text) {
    for (char &c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The last word before the slot and the first after it, in lower case.
inline std::string WordBefore(const std::string &before) {
    size_t end = before.size();
    while (end > 0 && before[end - 1] == ' ')
        --end;
    size_t start = end;
    while (start > 0 && before[start - 1] != ' ' && before[start - 1] != '\n' && before[start - 1] != '}')
        --start;
    return SlotLower(before.substr(start, end - start));
}

inline std::string WordAfter(const std::string &after) {
    size_t start = 0;
    while (start < after.size() && after[start] == ' ')
        ++start;
    size_t end = start;
    while (end < after.size() && std::isalpha(static_cast<unsigned char>(after[end])))
        ++end;
    return SlotLower(after.substr(start, end - start));
}

inline SlotKind KindOf(const std::string &before, const std::string &after) {
    if (SlotEndsWith(before, "$")) return SlotKind::Money;
    if (SlotStartsWith(after, "%")) return SlotKind::Percent;
    const std::string prev = WordBefore(before), next = WordAfter(after);
    // The words of the slot's own clause before it: "Happy days afterwards: {0}".
    const size_t clauseStart = before.find_last_of(".,!?\n}");
    const std::string clause =
        SlotLower(clauseStart == std::string::npos ? before : before.substr(clauseStart + 1));
    if (prev == "day" || next == "day" || next == "days" || clause.find("day") != std::string::npos)
        return SlotKind::Days;
    if (SlotEndsWith(before, "+") || SlotEndsWith(before, "-") || SlotEndsWith(before, "} of "))
        return SlotKind::Count;
    static const std::set<std::string> countAfter = {
        "of",     "more",  "intelligence", "charisma", "practicality", "happiness", "friends",
        "shifts", "owned", "energy",       "blocks",   "won",          "lost",      "yesterday"};
    static const std::set<std::string> countBefore = {
        "have",         "shares:",   "run:",      "breakthroughs:", "left:",    "taken:",
        "energy:",      "for:",      "against:",  "most",           "charisma", "intelligence",
        "practicality", "interest:", "happiness", "energy",
        "score:"};
    if (countAfter.count(next) || countBefore.count(prev)) return SlotKind::Count;
    // A slot set in words ("Say hello to {0}?", "{0} is the new mayor")
    // names someone or something.
    const bool wordBefore = SlotEndsWith(before, " ") && before.size() >= 2 &&
                            std::isalpha(static_cast<unsigned char>(before[before.size() - 2]));
    const bool wordAfter =
        after.size() >= 2 && after[0] == ' ' && std::isalpha(static_cast<unsigned char>(after[1]));
    if (wordBefore || wordAfter || SlotEndsWith(before, ": ") || SlotStartsWith(after, ":"))
        return SlotKind::Name;
    return SlotKind::Unknown;
}

} // namespace slotkinds
