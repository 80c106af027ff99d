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
    {"View::TriggerTutorial", "tip"},
    {"isShown", "tip"},
    {"GetPaletteColor", "palette"},
    {"getString", "init"},
    {"StringOr", "init"},
    {"appendCallback", "event"},
    {"appendMemberCallback", "event"},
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
        // Any other mention of an event's name: listened to through a
        // table, or else raised, handed to a button or a timer, or kept in
        // a table that raises it.
        if (!listened && literal.compare(0, 6, "EVENT_") == 0 && literal.find('\\') == std::string::npos)
            out.push_back({relative, lineAt(at), inListenedTable(at) ? "heard" : "raised", literal, false});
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
