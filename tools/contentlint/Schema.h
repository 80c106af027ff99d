// Schema: the element tags of the screen and string data that the game
// knows, each with the attributes it reads, and which attributes are
// numbers. Tags are exact in case. A tag that the game reads must be added
// here with its attributes when the code that reads it is written.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace contentlint {

struct Schema {
    // Tag -> the attributes read from it.
    std::map<std::string, std::set<std::string>> tags;
    std::set<std::string> integers; // decimal integers
    std::set<std::string> numbers;  // decimal numbers, fractions allowed
    // Data files whose every tag is described here.
    std::set<std::string> checkedFiles;
    // Named children that a widget of the tag must hold (its code looks them
    // up by name).
    std::map<std::string, std::vector<std::string>> requiredChildren;
    // Named children that a template must hold, by template name; a key
    // ending in "*" stands for every template whose name starts with it.
    std::map<std::string, std::vector<std::string>> templateChildren;

    static const Schema &get();
};

// True when the text is a decimal integer (or, with `fraction`, a decimal
// number), as the game's readers take it in whole.
bool isNumber(const std::string &text, bool fraction);

} // namespace contentlint
