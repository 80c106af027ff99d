// UtilsFormat: the number punctuation that gives the localised thousands
// separator, and the two formatters that write numbers through it.
// The separator is the first byte of the localised text
// "FORMATTING_DELIMINATOR". The text comes from a string source that the
// font system installs once its strings are loaded; until then (or when the
// text is empty) numbers are written without separators.
#pragma once

#include <cstdint>
#include <functional>
#include <locale>
#include <string>

class UtilsFormat : public std::numpunct<char> {
public:
    // Looks a localised text up by its id; the font system's GetString.
    using StringSource = std::function<std::string(const char *id)>;

    explicit UtilsFormat(size_t refs = 0) : std::numpunct<char>(refs) {}

    static void SetStringSource(StringSource source);
    // Removes the source, so tests start clean.
    static void ResetStringSource();
    // The localised text "FORMATTING_DELIMINATOR"; empty without a source.
    static std::string SeparatorText();

protected:
    // The first byte of the separator text; NUL when it is empty.
    char do_thousands_sep() const override;
    // Groups of three digits; no groups when the separator text is empty.
    std::string do_grouping() const override;
};

// The value in fixed notation with the digits grouped by UtilsFormat.
std::string FormatWithThousandsSeparator(int32_t value);
// The same with six decimals and '.' as the decimal point.
std::string FormatWithThousandsSeparatorFloat(float value);
