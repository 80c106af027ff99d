#include "tools/contentlint/Texts.h"

#include "tools/contentgen/PictureKinds.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace contentlint {

FontCoverage::FontCoverage(const std::string &path) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return;
    library_ = library;
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0) return;
    face_ = face;
}

FontCoverage::~FontCoverage() {
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

bool FontCoverage::has(char32_t code) const {
    return face_ && FT_Get_Char_Index(static_cast<FT_Face>(face_), static_cast<FT_ULong>(code)) != 0;
}

namespace {

std::string lowerText(std::string text) {
    for (char &c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

bool allDigits(const std::string &token) {
    if (token.empty()) return false;
    for (char c : token)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// The runs of letters and digits, in order.
std::vector<std::string> words(const std::string &text) {
    std::vector<std::string> out;
    std::string current;
    for (char c : text) {
        if (isWordChar(c)) {
            current += c;
        } else if (!current.empty()) {
            out.push_back(current);
            current.clear();
        }
    }
    if (!current.empty()) out.push_back(current);
    return out;
}

// Decodes one UTF-8 character at `at`, moving past it; U+FFFD for a byte
// that starts no valid sequence.
char32_t decode(const std::string &text, size_t &at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || at + static_cast<size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
        ++at;
        return 0xFFFD;
    }
    char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        unsigned char next = byte(at + static_cast<size_t>(i));
        if ((next & 0xC0) != 0x80) {
            ++at;
            return 0xFFFD;
        }
        code = (code << 6) | (next & 0x3F);
    }
    at += static_cast<size_t>(extra) + 1;
    return code;
}

std::string encode(char32_t code) {
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

} // namespace

std::string placeholderReason(const std::string &key, const std::string &text) {
    if (key.empty()) return {};
    std::string trimmed = text;
    while (!trimmed.empty() && (std::isspace(static_cast<unsigned char>(trimmed.back())) || trimmed.back() == '.'))
        trimmed.pop_back();
    // "YES" for the key YES is the key; "Yes" is a word.
    if (trimmed == key || (key.size() > 3 && text.find(key) != std::string::npos)) return "repeats its key";

    const std::vector<std::string> textWords = words(text);
    std::set<std::string> keyWords;
    for (const std::string &word : words(lowerText(key))) keyWords.insert(word);
    // The key's own word followed by the key's own number: "Leisure 0".
    for (size_t i = 0; i + 1 < textWords.size(); ++i) {
        const std::string word = lowerText(textWords[i]);
        if (!allDigits(word) && allDigits(textWords[i + 1]) && keyWords.count(word) && keyWords.count(textWords[i + 1]))
            return "names its key's category and number ('" + textWords[i] + " " + textWords[i + 1] + "')";
    }
    // A detail number: "D0", "D12".
    for (const std::string &word : textWords)
        if (word.size() > 1 && word[0] == 'D' && allDigits(word.substr(1)))
            return "holds a detail number ('" + word + "')";
    // The whole text a capitalised word and a number, for a key of a
    // numbered family ("Crime 1" for a key ending in "_1"); a name such as
    // the game's title is no family member.
    bool numberedKey = false;
    for (const std::string &word : keyWords) numberedKey = numberedKey || allDigits(word);
    if (numberedKey && textWords.size() == 2 && !allDigits(textWords[0]) && allDigits(textWords[1]) &&
        std::isupper(static_cast<unsigned char>(textWords[0][0])) && trimmed.find('{') == std::string::npos) {
        bool plain = true;
        for (char c : trimmed)
            if (!isWordChar(c) && c != ' ') plain = false;
        if (plain) return "is a bare category and number ('" + trimmed + "')";
    }
    return {};
}

bool pluralForm(const std::string &text, size_t at) {
    size_t i = at + 1;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    if (i == at + 1 || i >= text.size() || text[i] != '|') return false;
    const size_t bar = text.find('|', i + 1), close = text.find('}', i + 1);
    return bar != std::string::npos && close != std::string::npos && bar < close;
}

std::string countWithoutPlural(const std::string &text) {
    static const char *const nouns[] = {"days",     "shifts",   "friends", "districts", "blocks", "challenges",
                                        "players",  "hours",    "jobs",    "votes",     "children", "points",
                                        "years",    "weeks",    "items",   "courses",   "pets",   "cars",
                                        "shares",   "times",    "steps",   "visits",    "dates",  "meals",
                                        "lessons",  "classes",  "trips",   "people",    "months", "minutes"};
    for (size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at + 1)) {
        size_t end = at + 1;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
        if (end == at + 1 || end >= text.size() || text[end] != '}') continue;
        size_t word = end + 1;
        if (text.compare(word, 1, " ") != 0) continue;
        ++word;
        if (text.compare(word, 5, "more ") == 0) word += 5;
        size_t wordEnd = word;
        while (wordEnd < text.size() && std::isalpha(static_cast<unsigned char>(text[wordEnd]))) ++wordEnd;
        const std::string noun = text.substr(word, wordEnd - word);
        for (const char *plural : nouns)
            if (noun == plural) return text.substr(at, wordEnd - at);
    }
    return {};
}

std::string otherTraitName(const std::string &text) {
    static const char *const others[] = {"charm"};
    for (const std::string &word : words(text)) {
        std::string lower = word;
        for (char &c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const char *other : others)
            if (lower == other) return word;
    }
    return {};
}

std::string otherNameCasing(const std::string &text, const std::vector<std::string> &names) {
    const std::string lowered = lowerText(text);
    for (const std::string &name : names) {
        if (name.empty()) continue;
        const std::string lowerName = lowerText(name);
        for (size_t at = lowered.find(lowerName); at != std::string::npos; at = lowered.find(lowerName, at + 1)) {
            const size_t end = at + name.size();
            // Whole words only: "Banker" holds no "Bank".
            if ((at > 0 && isWordChar(text[at - 1])) || (end < text.size() && isWordChar(text[end]))) continue;
            const std::string written = text.substr(at, name.size());
            if (written != name && written != lowerName) return written;
        }
    }
    return {};
}

std::string drawnText(const std::string &text) {
    std::string out;
    for (size_t at = 0; at < text.size();) {
        if (text.compare(at, 7, "[image]") == 0) {
            size_t end = text.find("[/image]", at);
            at = end == std::string::npos ? text.size() : end + 8;
        } else if (text.compare(at, 7, "[color:") == 0) {
            size_t end = text.find(']', at);
            at = end == std::string::npos ? text.size() : end + 1;
        } else if (text.compare(at, 8, "[/color]") == 0) {
            at += 8;
        } else if (text.compare(at, 2, "\\n") == 0) {
            out += '\n';
            at += 2;
        } else if (text[at] == '{' && pluralForm(text, at)) {
            // "{0|shift|shifts}": the longer form stands for both.
            const size_t first = text.find('|', at), bar = text.find('|', first + 1);
            const size_t close = text.find('}', bar);
            const std::string one = text.substr(first + 1, bar - first - 1);
            const std::string other = text.substr(bar + 1, close - bar - 1);
            out += one.size() > other.size() ? one : other;
            at = close + 1;
        } else if (text[at] == '{') {
            size_t end = text.find('}', at);
            bool slot = end != std::string::npos && end > at + 1;
            for (size_t i = at + 1; slot && i < end; ++i)
                if (!std::isdigit(static_cast<unsigned char>(text[i]))) slot = false;
            if (slot) at = end + 1;
            else
                out += text[at++];
        } else {
            out += text[at++];
        }
    }
    return out;
}

std::vector<char32_t> missingCharacters(const FontCoverage &font, const std::string &utf8) {
    std::vector<char32_t> missing;
    std::set<char32_t> seen;
    for (size_t at = 0; at < utf8.size();) {
        char32_t code = decode(utf8, at);
        if (code == '\n' || code == '\r' || code == '\t') continue;
        if (!font.has(code) && seen.insert(code).second) missing.push_back(code);
    }
    return missing;
}

std::string describeCharacters(const std::vector<char32_t> &codes) {
    std::string out;
    for (char32_t code : codes) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(code));
        if (!out.empty()) out += ", ";
        out += std::string(hex) + " '" + encode(code) + "'";
    }
    return out;
}

const FontCoverage *FontSet::get(const std::string &file) {
    auto found = fonts_.find(file);
    if (found == fonts_.end())
        found = fonts_.emplace(file, std::make_unique<FontCoverage>(folder_ + "/" + file)).first;
    return found->second->ok() ? found->second.get() : nullptr;
}

void checkText(FontSet &fonts, const std::string &fontFile, const std::string &file, int line,
               const std::string &what, const std::string &key, const std::string &text, Report &report) {
    std::string why = placeholderReason(key, text);
    if (!why.empty()) report.error(file, line, what + " reads as a placeholder: its text " + why);
    const std::string count = countWithoutPlural(text);
    if (!count.empty())
        report.error(file, line,
                     what + " writes '" + count + "', which reads wrong for a count of 1: give the noun both forms, as in "
                            "'{0} {0|day|days}'");
    const std::string trait = otherTraitName(text);
    if (!trait.empty())
        report.error(file, line, what + " calls a trait '" + trait + "': the sidebar and the courses say 'charisma'");
    const FontCoverage *font = fonts.get(fontFile);
    if (!font) return; // a missing font file is reported with the files
    std::vector<char32_t> missing = missingCharacters(*font, drawnText(text));
    if (!missing.empty())
        report.error(file, line, what + " uses characters that " + fontFile + " lacks: " + describeCharacters(missing));
}

// Calls `visit`(line number, text) for every line of the picture manifest.
static void forEachManifestLine(const std::string &manifestPath, Report &report,
                                const std::function<void(int, const std::string &)> &visit) {
    std::ifstream in(manifestPath);
    if (!in) return report.error(manifestPath, 1, "cannot be read");
    std::string text;
    for (int line = 1; std::getline(in, text); ++line)
        visit(line, text);
}

// The label drawn into the picture of one manifest line, with the
// picture's path; false for a line whose picture has none.
static bool manifestLabel(const std::string &text, std::string &path, std::string &label) {
    std::istringstream fields(text);
    std::string kind;
    fields >> kind >> path;
    if (kind == "button") {
        size_t open = text.find('"'), close = text.rfind('"');
        if (open == std::string::npos || close <= open) return false;
        label = text.substr(open + 1, close - open - 1);
        return true;
    }
    if (kind != "svg") return false;
    size_t at = text.find(" label=");
    if (at == std::string::npos) return false;
    at += 7;
    const bool quoted = at < text.size() && text[at] == '"';
    const size_t end = quoted ? text.find('"', at + 1) : text.find_first_of(" \t", at);
    label = quoted ? text.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1)
                   : text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    return true;
}

void checkPictureLabels(FontSet &fonts, const std::string &manifestPath, Report &report) {
    forEachManifestLine(manifestPath, report, [&](int line, const std::string &text) {
        std::string path, label;
        if (!manifestLabel(text, path, label)) return;
        checkText(fonts, "font_title.ttf", manifestPath, line, "the label of picture '" + path + "'", {}, label,
                  report);
    });
}

std::map<std::string, std::string> pictureLabels(const std::string &manifestPath, Report &report) {
    std::map<std::string, std::string> labels;
    forEachManifestLine(manifestPath, report, [&](int, const std::string &text) {
        std::string path, label;
        if (manifestLabel(text, path, label)) labels[path] = label;
    });
    return labels;
}

void checkPictureKinds(const std::string &manifestPath, Report &report) {
    forEachManifestLine(manifestPath, report, [&](int line, const std::string &text) {
        std::istringstream fields(text);
        std::vector<std::string> words;
        for (std::string word; fields >> word;)
            words.push_back(word);
        if (std::string why = contentgen::refusedPicture(words); !why.empty()) report.error(manifestPath, line, why);
    });
}

} // namespace contentlint
