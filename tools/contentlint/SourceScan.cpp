#include "tools/contentlint/SourceScan.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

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

bool isPrefixName(const std::string &name, const std::string &kind) {
    if (name.empty()) return true;
    if (name.back() == '_' || name.back() == '/') return true;
    if (kind == "file") {
        const size_t slash = name.rfind('/');
        return name.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos;
    }
    return false;
}

void scanFile(const fs::path &path, const std::string &relative, std::vector<CodeLookup> &out) {
    std::ifstream in(path, std::ios::binary);
    const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string text = withoutComments(raw);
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
        size_t before = at;
        while (before > 0 && (text[before - 1] == ' ' || text[before - 1] == '\t' || text[before - 1] == '\n'))
            --before;
        if (before > 0 && text[before - 1] == '(') {
            size_t nameEnd = before - 1;
            while (nameEnd > 0 && (text[nameEnd - 1] == ' ' || text[nameEnd - 1] == '\t')) --nameEnd;
            for (const Call &call : kCalls) {
                const size_t length = std::char_traits<char>::length(call.name);
                if (nameEnd < length || text.compare(nameEnd - length, length, call.name) != 0) continue;
                if (nameEnd > length && identifierChar(text[nameEnd - length - 1])) continue;
                if (literal.find('\\') != std::string::npos) continue;
                out.push_back({relative, lineAt(at), call.kind, literal, isPrefixName(literal, call.kind)});
                break;
            }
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
