// XmlScan: reads a staged XML data file into a tree that remembers the line
// of every element and attribute, following the game reader's dialect, so
// that the lint can name the line of each finding. The game's own reader
// (XMLData) reads the same file beside it; the two trees must agree.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/contentlint/Report.h"

namespace contentlint {

struct ScanAttribute {
    std::string key, value;
    int line = 0;
};

struct ScanNode {
    std::string tag, text;
    int line = 0;
    std::vector<ScanAttribute> attributes;
    std::vector<std::unique_ptr<ScanNode>> children;

    const ScanAttribute *attribute(const std::string &key) const {
        for (const ScanAttribute &a : attributes)
            if (a.key == key) return &a;
        return nullptr;
    }
    // The number of elements in this subtree, this one included.
    int count() const {
        int n = 1;
        for (const auto &child : children) n += child->count();
        return n;
    }
};

// Checks the raw text (byte-order mark, declarations, comments, escapes,
// closing tags) and builds the tree; null when the text has no root element.
std::unique_ptr<ScanNode> scanXml(const std::string &file, const std::string &text, Report &report);

} // namespace contentlint
