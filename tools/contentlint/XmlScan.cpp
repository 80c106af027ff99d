#include "tools/contentlint/XmlScan.h"

#include <string>

namespace contentlint {

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

struct Scanner {
    const std::string &file;
    const std::string &text;
    Report &report;
    size_t at = 0;
    int line = 1;

    bool more() const { return at < text.size(); }
    char next() {
        char c = text[at++];
        if (c == '\n') ++line;
        return c;
    }

    // After "<": the tag's name, attributes and the closing "/", up to ">".
    // False when the text ends first.
    bool readTag(std::string &name, std::vector<ScanAttribute> &attributes, bool &closed) {
        closed = false;
        while (more() && !blank(text[at]) && text[at] != '>' && !(text[at] == '/' && !name.empty()))
            name += next();
        while (more()) {
            char c = next();
            if (c == '>') return true;
            if (blank(c)) continue;
            if (c == '/') {
                closed = true;
                continue;
            }
            ScanAttribute a;
            a.line = line;
            a.key += c;
            while (more() && text[at] != '=' && !blank(text[at]) && text[at] != '>') a.key += next();
            if (!more() || text[at] != '=') {
                report.error(file, a.line, "attribute '" + a.key + "' has no value");
                continue;
            }
            next();
            if (!more() || text[at] != '"') {
                report.error(file, a.line, "the value of '" + a.key + "' is not in double quotation marks");
                continue;
            }
            next();
            while (more() && text[at] != '"') a.value += next();
            if (!more()) return false;
            next();
            attributes.push_back(std::move(a));
        }
        return false;
    }

    // Skips a comment or declaration at the position (after its "<") up to
    // its end mark, reporting it; false when there is none.
    bool skipSpecial() {
        static const struct {
            const char *open, *close, *what;
        } kinds[] = {{"!--", "-->", "a comment is left in the staged file"},
                     {"?", "?>", "a declaration is not read by the game"},
                     {"![CDATA[", "]]>", "a CDATA section is not read by the game"},
                     {"!", ">", "a document type is not read by the game"}};
        for (const auto &kind : kinds) {
            if (text.compare(at, std::char_traits<char>::length(kind.open), kind.open) != 0) continue;
            report.error(file, line, kind.what);
            size_t end = text.find(kind.close, at);
            end = end == std::string::npos ? text.size() : end + std::char_traits<char>::length(kind.close);
            while (at < end) next();
            return true;
        }
        return false;
    }

    // Reads the element whose "<" was just consumed into `node`.
    void element(ScanNode &node, int depth) {
        node.line = line;
        bool closed = false;
        if (!readTag(node.tag, node.attributes, closed)) {
            report.error(file, node.line, "the tag <" + node.tag + " is not closed with '>'");
            return;
        }
        if (closed) return;
        while (more()) {
            char c = next();
            if (c == '<') {
                if (more() && text[at] == '/') {
                    int closeLine = line;
                    next();
                    std::string name;
                    while (more() && text[at] != '>') name += next();
                    if (more()) next();
                    if (name != node.tag)
                        report.error(file, closeLine,
                                     "closing tag </" + name + "> does not match <" + node.tag + "> of line " +
                                         std::to_string(node.line));
                    return;
                }
                if (skipSpecial()) continue;
                if (depth > 200) {
                    report.error(file, line, "elements nest too deeply");
                    return;
                }
                auto child = std::make_unique<ScanNode>();
                element(*child, depth + 1);
                node.children.push_back(std::move(child));
            } else if (!(node.text.empty() && blank(c))) {
                if (c == '&') report.warning(file, line, "'&' is not an escape for the game; it stays as it is");
                node.text += c;
            }
        }
        report.error(file, node.line, "<" + node.tag + "> is not closed");
    }
};

} // namespace

std::unique_ptr<ScanNode> scanXml(const std::string &file, const std::string &text, Report &report) {
    if (text.empty()) {
        report.error(file, 1, "the file is empty");
        return nullptr;
    }
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF) {
        report.error(file, 1, "a byte-order mark: the game takes it as text and the root becomes a child");
        return nullptr;
    }
    if (text[0] != '<') {
        report.error(file, 1, "the file must begin with '<'");
        return nullptr;
    }
    Scanner scanner{file, text, report};
    scanner.next();
    while (scanner.skipSpecial()) {
        while (scanner.more() && blank(text[scanner.at])) scanner.next();
        if (!scanner.more() || scanner.next() != '<') {
            report.error(file, scanner.line, "no root element");
            return nullptr;
        }
    }
    auto root = std::make_unique<ScanNode>();
    scanner.element(*root, 0);
    while (scanner.more()) {
        char c = scanner.next();
        if (!blank(c)) {
            report.error(file, scanner.line, "text after the root element is not read by the game");
            break;
        }
    }
    return root;
}

} // namespace contentlint
