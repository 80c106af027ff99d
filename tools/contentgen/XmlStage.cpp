#include "tools/contentgen/XmlStage.h"

#include <cstdlib>
#include <utility>
#include <vector>

namespace contentgen {

bool stripComments(const std::string &in, std::string &out, std::string &error) {
    out.clear();
    size_t at = 0;
    while (true) {
        size_t open = in.find("<!--", at);
        if (open == std::string::npos) break;
        size_t close = in.find("-->", open + 4);
        if (close == std::string::npos) {
            error = "a comment is not closed";
            return false;
        }
        out.append(in, at, open - at);
        at = close + 3;
    }
    out.append(in, at, std::string::npos);
    return true;
}

namespace {

struct Attribute {
    std::string key, value;
};

// Splits an opening tag's inside (between "<" and ">") into its name, its
// attributes and whether it closes itself. False for text it cannot read.
bool splitTag(const std::string &inside, std::string &name, std::vector<Attribute> &attributes, bool &closed) {
    size_t i = 0, n = inside.size();
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (i < n && !blank(inside[i]) && inside[i] != '/') name += inside[i++];
    closed = false;
    while (i < n) {
        while (i < n && blank(inside[i])) ++i;
        if (i >= n) break;
        if (inside[i] == '/') {
            closed = true;
            ++i;
            continue;
        }
        Attribute a;
        while (i < n && inside[i] != '=' && !blank(inside[i])) a.key += inside[i++];
        if (i >= n || inside[i] != '=' || i + 1 >= n || inside[i + 1] != '"') return false;
        i += 2;
        size_t end = inside.find('"', i);
        if (end == std::string::npos) return false;
        a.value = inside.substr(i, end - i);
        i = end + 1;
        attributes.push_back(std::move(a));
    }
    return !name.empty();
}

// The end of the tag that starts at `open` (the index of its ">"), quotes
// respected; npos when it does not end.
size_t tagEnd(const std::string &text, size_t open) {
    bool quoted = false;
    for (size_t i = open + 1; i < text.size(); ++i) {
        if (text[i] == '"') quoted = !quoted;
        else if (text[i] == '>' && !quoted)
            return i;
    }
    return std::string::npos;
}

int lineOf(const std::string &text, size_t at) {
    int line = 1;
    for (size_t i = 0; i < at && i < text.size(); ++i)
        if (text[i] == '\n') ++line;
    return line;
}

} // namespace

bool expandFamilies(const std::string &in, std::string &out, std::string &error) {
    out.clear();
    size_t at = 0;
    while (true) {
        size_t open = in.find("<family", at);
        if (open == std::string::npos) break;
        size_t end = tagEnd(in, open);
        size_t close = in.find("</family>", open);
        if (end == std::string::npos || close == std::string::npos || close < end) {
            error = "line " + std::to_string(lineOf(in, open)) + ": a family block is not closed";
            return false;
        }
        std::string name;
        std::vector<Attribute> attributes;
        bool closed = false;
        std::string var, from, to;
        if (splitTag(in.substr(open + 1, end - open - 1), name, attributes, closed))
            for (const Attribute &a : attributes) {
                if (a.key == "var") var = a.value;
                if (a.key == "from") from = a.value;
                if (a.key == "to") to = a.value;
            }
        if (var.empty() || from.empty() || to.empty()) {
            error = "line " + std::to_string(lineOf(in, open)) + ": a family needs var, from and to";
            return false;
        }
        long first = std::strtol(from.c_str(), nullptr, 10), last = std::strtol(to.c_str(), nullptr, 10);
        if (last - first > 10000) {
            error = "line " + std::to_string(lineOf(in, open)) + ": a family of more than 10000 copies";
            return false;
        }
        std::string body = in.substr(end + 1, close - end - 1), mark = "{" + var + "}";
        out.append(in, at, open - at);
        for (long v = first; v <= last; ++v) {
            std::string copy = body;
            for (size_t p = copy.find(mark); p != std::string::npos; p = copy.find(mark, p))
                copy.replace(p, mark.size(), std::to_string(v));
            out += copy;
        }
        at = close + 9;
    }
    out.append(in, at, std::string::npos);
    return true;
}

namespace {

// The attribute a narrow-layout attribute stands for: "narrowOffsetY"
// stands for "offsetY"; empty for any other attribute.
std::string narrowTarget(const std::string &key) {
    static const std::string prefix = "narrow";
    if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0) return {};
    const char first = key[prefix.size()];
    if (first < 'A' || first > 'Z') return {};
    return std::string(1, char(first - 'A' + 'a')) + key.substr(prefix.size() + 1);
}

} // namespace

bool applyAnchors(const std::string &in, bool narrow, std::string &out, std::string &error) {
    out.clear();
    size_t at = 0;
    while (true) {
        size_t open = in.find('<', at);
        if (open == std::string::npos) break;
        size_t end = tagEnd(in, open);
        if (end == std::string::npos) break;
        std::string inside = in.substr(open + 1, end - open - 1);
        out.append(in, at, open - at);
        at = end + 1;
        const bool mayHold = inside.find("anchor=") != std::string::npos || inside.find("narrow") != std::string::npos;
        if (!mayHold || inside.empty() || inside[0] == '/') {
            out += '<' + inside + '>';
            continue;
        }
        std::string name;
        std::vector<Attribute> attributes;
        bool closed = false;
        if (!splitTag(inside, name, attributes, closed)) {
            error = "line " + std::to_string(lineOf(in, open)) + ": cannot read the tag";
            return false;
        }
        int shift = 0;
        bool anchored = false, moved = false, overridden = false;
        // The narrow layout's own values, by the attribute they replace.
        std::vector<Attribute> narrowValues;
        for (const Attribute &a : attributes) {
            if (a.key == "anchor") {
                anchored = true;
                if (a.value == "left") shift = 0;
                else if (a.value == "center")
                    shift = -200;
                else if (a.value == "right")
                    shift = -400;
                else {
                    error = "line " + std::to_string(lineOf(in, open)) + ": anchor must be left, center or right";
                    return false;
                }
            }
            if (const std::string target = narrowTarget(a.key); !target.empty()) {
                narrowValues.push_back({target, a.value});
                overridden = true;
            }
        }
        if (!anchored && !overridden) {
            out += '<' + inside + '>';
            continue;
        }
        const auto narrowValue = [&](const std::string &key) -> const Attribute * {
            for (const Attribute &v : narrowValues)
                if (v.key == key) return &v;
            return nullptr;
        };
        std::string tag = "<" + name;
        std::vector<std::string> written;
        for (const Attribute &a : attributes) {
            if (a.key == "anchor" || !narrowTarget(a.key).empty()) continue;
            std::string value = a.value;
            if (narrow) {
                if (const Attribute *own = narrowValue(a.key)) {
                    value = own->value;
                    if (a.key == "offsetX") moved = true;
                } else if (a.key == "offsetX") {
                    value = std::to_string(std::strtol(a.value.c_str(), nullptr, 10) + shift);
                    moved = true;
                }
            }
            written.push_back(a.key);
            tag += " " + a.key + "=\"" + value + "\"";
        }
        if (narrow) {
            // A narrow value for an attribute the element does not carry is added.
            for (const Attribute &v : narrowValues) {
                bool present = false;
                for (const std::string &key : written)
                    present = present || key == v.key;
                if (present) continue;
                tag += " " + v.key + "=\"" + v.value + "\"";
                if (v.key == "offsetX") moved = true;
            }
            if (!moved && shift != 0) tag += " offsetX=\"" + std::to_string(shift) + "\"";
        }
        tag += closed ? "/>" : ">";
        out += tag;
    }
    out.append(in, at, std::string::npos);
    return true;
}

std::string wrapDataFile(const std::string &name, const std::string &body) {
    std::string out = "<data>\n<" + name + ">\n" + body;
    if (!out.empty() && out.back() != '\n') out += '\n';
    out += "</" + name + ">\n</data>\n";
    return out;
}

} // namespace contentgen
