// Texts: what a player reads. A text that only repeats its key or reads
// like a placeholder ("Leisure 0", "Goal: Leisure 0 D0.") is an error, and
// every character drawn must exist in the font that draws it: the fonts are
// read with FreeType, as the game's text renderer reads them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tools/contentlint/Report.h"

namespace contentlint {

// The characters one font file maps to a glyph.
class FontCoverage {
public:
    explicit FontCoverage(const std::string &path);
    ~FontCoverage();
    FontCoverage(const FontCoverage &) = delete;
    FontCoverage &operator=(const FontCoverage &) = delete;

    bool ok() const { return face_ != nullptr; }
    bool has(char32_t code) const;

private:
    void *library_ = nullptr;
    void *face_ = nullptr;
};

// Why the text of string `key` reads as a placeholder, or empty when it
// does not: the key itself, the key's own words with a number ("Leisure 0"
// for "CHALLENGE_LEISURE_0_NAME"), a bare category and number, or a
// detail number ("D0").
std::string placeholderReason(const std::string &key, const std::string &text);

// True when the text holds a plural form ("{0|day|days}") at `at`.
bool pluralForm(const std::string &text, size_t at);

// The first count whose noun has a single form ("{0} days", "{2} more
// challenges"), or empty: with a value of 1 it would read "1 days".
std::string countWithoutPlural(const std::string &text);

// The first word of the text that names a trait otherwise than the sidebar
// and the courses do ("charm" for charisma), or empty: one trait, one name.
std::string otherTraitName(const std::string &text);

// The first mention in the text of one of the names (a building's, as its
// record gives it) in another casing than the name's own, or empty: a
// name is written as the record writes it, or all in lower case in running
// text ("the pet shop"), never half of each ("Pet shop" for "Pet Shop").
std::string otherNameCasing(const std::string &text, const std::vector<std::string> &names);

// The text as drawn: the mark-up ([image]...[/image], [color:...],
// [/color]) and the value slots ("{0}") left out, a plural form as its
// longer word, "\n" as a line break.
std::string drawnText(const std::string &text);

// The characters of a UTF-8 text that the font lacks (line breaks and
// blanks the renderer spaces itself are never missing); a byte sequence
// that is not UTF-8 gives U+FFFD.
std::vector<char32_t> missingCharacters(const FontCoverage &font, const std::string &utf8);

// "U+1F512 '🔒'" for a report.
std::string describeCharacters(const std::vector<char32_t> &codes);

// The fonts of a staged folder, opened once each by file name.
class FontSet {
public:
    explicit FontSet(std::string folder) : folder_(std::move(folder)) {}
    // Null when the file is missing or no font.
    const FontCoverage *get(const std::string &file);

private:
    std::string folder_;
    std::map<std::string, std::unique_ptr<FontCoverage>> fonts_;
};

// One text and the font that draws it, checked against both rules; the
// placeholder rule only for texts with a key of their own (`key` empty
// skips it). `what` names the text in the report ("string 'X'").
void checkText(FontSet &fonts, const std::string &fontFile, const std::string &file, int line,
               const std::string &what, const std::string &key, const std::string &text, Report &report);

// The labels that tools/contentgen draws into pictures (the "label" of an
// "svg" line of art/manifest.txt, and the text of a "button" line), each in
// the title font: every character must exist.
void checkPictureLabels(FontSet &fonts, const std::string &manifestPath, Report &report);

// The label drawn into each picture of the manifest, by the picture's path.
std::map<std::string, std::string> pictureLabels(const std::string &manifestPath, Report &report);

// What the pictures are drawn as: no picture may be the generator's stand-in
// sequence (a "frames" line) or a labelled box (a "button" line), and a plain
// colour (a "fill" line) only where the line marks it "plain", as a colour
// the layout uses as a colour.
void checkPictureKinds(const std::string &manifestPath, Report &report);

} // namespace contentlint
