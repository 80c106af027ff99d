#include "tools/contentlint/SourceScan.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>

namespace contentlint {

namespace fs = std::filesystem;

namespace {

struct Call {
    const char *name;
    const char *kind;
};

// The call names that take a data name as their first argument. A call
// matches when the name ends right before "(" and is not part of a longer
// identifier.
const Call kCalls[] = {
    {"GetDatum", "record"},
    {"AddTrophy", "record"},
    {"HasItem", "record"},
    {"ApplyDatumByID", "record"},
    {"FontSystem::GetString", "string"},
    {"GuiNotification::Notify", "string"},
    {"RaiseStandardPopup", "string"},
    {"View::TriggerTutorial", "tip"},
    {"isShown", "tip"},
    {"GetPaletteColor", "palette"},
    {"getString", "init"},
    {"StringOr", "init"},
    {"appendCallback", "event"},
    {"appendMemberCallback", "event"},
    {"appendStaticCallback", "event"},
    {"AddListener", "event"},
};

// The calls that take a data name as their second argument, after the
// event's name: the popup raisers, whose second argument is the popup's
// style, a template of "popups.dat".
const Call kSecondArgumentCalls[] = {
    {"EEventPopup", "popup"},
    {"EEventPopupCharacter", "popup"},
};

const char *const kFolders[] = {"images/", "sounds/", "movies/"};

bool identifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The source with comments and the insides of character literals blanked
// out, line breaks kept, so that offsets give lines.
std::string withoutComments(const std::string &text) {
    std::string out = text;
    size_t i = 0;
    while (i < out.size()) {
        if (out.compare(i, 2, "//") == 0) {
            while (i < out.size() && out[i] != '\n') out[i++] = ' ';
        } else if (out.compare(i, 2, "/*") == 0) {
            size_t end = out.find("*/", i + 2);
            end = end == std::string::npos ? out.size() : end + 2;
            for (; i < end; ++i)
                if (out[i] != '\n') out[i] = ' ';
        } else if (out[i] == '"' || out[i] == '\'') {
            const char quote = out[i++];
            while (i < out.size() && out[i] != quote && out[i] != '\n') {
                if (out[i] == '\\') ++i;
                if (quote == '\'' && i < out.size()) out[i] = ' ';
                ++i;
            }
            ++i;
        } else {
            ++i;
        }
    }
    return out;
}

bool callEndsAt(const std::string &text, size_t nameEnd, const char *name) {
    const size_t length = std::char_traits<char>::length(name);
    if (nameEnd < length || text.compare(nameEnd - length, length, name) != 0) return false;
    return nameEnd == length || !identifierChar(text[nameEnd - length - 1]);
}

size_t skipBlanksBack(const std::string &text, size_t at) {
    while (at > 0 && (text[at - 1] == ' ' || text[at - 1] == '\t' || text[at - 1] == '\n')) --at;
    return at;
}

// The call whose second argument starts at offset `at`, when its first
// argument is a string literal: "Name(\"first\", here".
const Call *secondArgumentCall(const std::string &text, size_t at) {
    size_t before = skipBlanksBack(text, at);
    if (before == 0 || text[before - 1] != ',') return nullptr;
    before = skipBlanksBack(text, before - 1);
    // The first argument's closing and opening quotation marks.
    if (before < 2 || text[before - 1] != '"') return nullptr;
    const size_t open = text.rfind('"', before - 2);
    if (open == std::string::npos) return nullptr;
    size_t nameEnd = skipBlanksBack(text, open);
    if (nameEnd == 0 || text[nameEnd - 1] != '(') return nullptr;
    nameEnd = skipBlanksBack(text, nameEnd - 1);
    for (const Call &call : kSecondArgumentCalls)
        if (callEndsAt(text, nameEnd, call.name)) return &call;
    return nullptr;
}

// The identifier that ends at `end` (exclusive), or "" when none does.
std::string identifierBefore(const std::string &text, size_t end) {
    size_t start = end;
    while (start > 0 && (identifierChar(text[start - 1]) || text[start - 1] == ':')) --start;
    return text.substr(start, end - start);
}

std::string lastPart(const std::string &qualified) {
    const size_t colon = qualified.rfind(':');
    return colon == std::string::npos ? qualified : qualified.substr(colon + 1);
}

// The offset of the "(" or "{" that encloses `at` and is still open there,
// or npos.
size_t enclosingOpen(const std::string &text, size_t at) {
    int depth = 0;
    for (size_t i = at; i > 0; --i) {
        const char c = text[i - 1];
        if (c == ')' || c == '}' || c == ']') ++depth;
        else if (c == '(' || c == '{' || c == '[') {
            if (depth == 0) return i - 1;
            --depth;
        } else if (c == ';' && depth == 0) {
            return std::string::npos;
        }
    }
    return std::string::npos;
}

// The calls that only read a name: a literal passed to one is looked at,
// not raised.
bool isReadingCall(const std::string &name) {
    static const char *const kReading[] = {"find",    "count",    "compare", "contains", "starts_with",
                                           "ends_with", "strcmp", "DebugPrint", "printf",  "fprintf",
                                           "snprintf", "HasName",  "PropertyEquals"};
    for (const char *reading : kReading)
        if (name == reading) return true;
    return false;
}

// Whether the literal between `at` and `end` (its quotation marks) is
// compared: an operand of "==" or "!=".
bool isCompared(const std::string &text, size_t at, size_t end) {
    const size_t before = skipBlanksBack(text, at);
    if (before >= 2 && (text.compare(before - 2, 2, "==") == 0 || text.compare(before - 2, 2, "!=") == 0))
        return true;
    const size_t after = text.find_first_not_of(" \t\n", end + 1);
    return after != std::string::npos &&
           (text.compare(after, 2, "==") == 0 || text.compare(after, 2, "!=") == 0);
}

// Whether the literal between `at` and `end` raises the event it names, now
// or later: an argument of an event's constructor ("new EEvent(",
// "EEventBool done(") or of any call that is not a listening or a reading
// one (a trigger, a button's or an animation's event, a screen's close
// event), an entry of a table, a returned value, or a value assigned to be
// raised later. A comparison with the name, or any other mention, is none.
bool isRaise(const std::string &text, size_t at, size_t end) {
    if (isCompared(text, at, end)) return false;
    const size_t before = skipBlanksBack(text, at);
    if (before == 0) return false;
    const char previous = text[before - 1];
    if (previous == '=' || previous == '?' || previous == ':') return true;
    if (before >= 6 && text.compare(before - 6, 6, "return") == 0 &&
        (before == 6 || !identifierChar(text[before - 7])))
        return true;
    if (previous != '(' && previous != '{' && previous != ',') return false;
    const size_t open = enclosingOpen(text, at);
    if (open == std::string::npos) return false;
    if (text[open] == '{') return true;
    if (text[open] != '(') return false;
    const size_t nameEnd = skipBlanksBack(text, open);
    const std::string name = lastPart(identifierBefore(text, nameEnd));
    return !name.empty() && !isReadingCall(name);
}

bool isPrefixName(const std::string &name, const std::string &kind) {
    if (name.empty()) return true;
    if (name.back() == '_' || name.back() == '/') return true;
    if (kind == "file") {
        const size_t slash = name.rfind('/');
        return name.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos;
    }
    return false;
}

// The spans of the initialisers of tables named "...ListenedEvents": the
// events a class listens to through a loop over such a table.
std::vector<std::pair<size_t, size_t>> listenedTables(const std::string &text) {
    static const std::string suffix = "ListenedEvents";
    std::vector<std::pair<size_t, size_t>> spans;
    for (size_t at = text.find(suffix); at != std::string::npos; at = text.find(suffix, at + suffix.size())) {
        const size_t after = at + suffix.size();
        if (after < text.size() && identifierChar(text[after])) continue;
        const size_t equals = text.find_first_not_of(" \t\n[]", after);
        if (equals == std::string::npos || text[equals] != '=') continue;
        const size_t open = text.find_first_not_of(" \t\n", equals + 1);
        if (open == std::string::npos || text[open] != '{') continue;
        int depth = 0;
        size_t close = open;
        for (; close < text.size(); ++close) {
            if (text[close] == '{') ++depth;
            if (text[close] == '}' && --depth == 0) break;
        }
        spans.emplace_back(open, close);
    }
    return spans;
}

void scanFile(const fs::path &path, const std::string &relative, std::vector<CodeLookup> &out) {
    std::ifstream in(path, std::ios::binary);
    const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string text = withoutComments(raw);
    const std::vector<std::pair<size_t, size_t>> tables = listenedTables(text);
    auto inListenedTable = [&](size_t offset) {
        for (const auto &[from, to] : tables)
            if (offset > from && offset < to) return true;
        return false;
    };
    auto lineAt = [&](size_t offset) {
        return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
    };
    // Every string literal: a data path, or the first argument of a lookup.
    for (size_t at = text.find('"'); at != std::string::npos; at = text.find('"', at)) {
        const size_t end = text.find_first_of("\"\n", at + 1);
        if (end == std::string::npos || text[end] != '"') break;
        const std::string literal = text.substr(at + 1, end - at - 1);
        for (const char *folder : kFolders)
            if (literal.compare(0, std::char_traits<char>::length(folder), folder) == 0)
                out.push_back({relative, lineAt(at), "file", literal, isPrefixName(literal, "file")});
        if (const Call *call = secondArgumentCall(text, at)) {
            if (literal.find('\\') == std::string::npos)
                out.push_back({relative, lineAt(at), call->kind, literal, isPrefixName(literal, call->kind)});
            at = end + 1;
            continue;
        }
        size_t before = skipBlanksBack(text, at);
        bool listened = false;
        if (before > 0 && text[before - 1] == '(') {
            size_t nameEnd = before - 1;
            while (nameEnd > 0 && (text[nameEnd - 1] == ' ' || text[nameEnd - 1] == '\t')) --nameEnd;
            for (const Call &call : kCalls) {
                const size_t length = std::char_traits<char>::length(call.name);
                if (nameEnd < length || text.compare(nameEnd - length, length, call.name) != 0) continue;
                if (nameEnd > length && identifierChar(text[nameEnd - length - 1])) continue;
                if (literal.find('\\') != std::string::npos) continue;
                out.push_back({relative, lineAt(at), call.kind, literal, isPrefixName(literal, call.kind)});
                listened = std::strcmp(call.kind, "event") == 0;
                break;
            }
        }
        // Any other use of an event's name: listened to through a table,
        // or raised (see isRaise); a comparison or a plain mention is
        // neither.
        if (!listened && literal.compare(0, 6, "EVENT_") == 0 && literal.find('\\') == std::string::npos) {
            if (inListenedTable(at))
                out.push_back({relative, lineAt(at), "heard", literal, false});
            else if (isRaise(text, at, end))
                out.push_back({relative, lineAt(at), "raised", literal, isPrefixName(literal, "raised")});
        }
        at = end + 1;
    }
}

} // namespace

std::vector<CodeLookup> scanSources(const fs::path &root) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const char *folder : {"game", "engine"}) {
        if (!fs::is_directory(root / folder, ec)) continue;
        for (const auto &entry : fs::recursive_directory_iterator(root / folder, ec)) {
            const std::string ext = entry.path().extension().string();
            if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<CodeLookup> out;
    for (const fs::path &file : files) scanFile(file, fs::relative(file, root).generic_string(), out);
    return out;
}

} // namespace contentlint
