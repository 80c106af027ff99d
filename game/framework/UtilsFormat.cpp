#include "game/framework/UtilsFormat.h"

#include <sstream>

namespace {
UtilsFormat::StringSource stringSource;

template <typename T> std::string FormatThroughFacet(T value) {
    std::ostringstream stream;
    stream.imbue(std::locale(std::locale(), new UtilsFormat));
    stream.setf(std::ios::fixed, std::ios::floatfield);
    stream << value;
    return stream.str();
}
} // namespace

void UtilsFormat::SetStringSource(StringSource source) {
    stringSource = std::move(source);
}

void UtilsFormat::ResetStringSource() {
    stringSource = nullptr;
}

std::string UtilsFormat::SeparatorText() {
    return stringSource ? stringSource("FORMATTING_DELIMINATOR") : std::string();
}

char UtilsFormat::do_thousands_sep() const {
    std::string text = SeparatorText();
    return text.empty() ? '\0' : text[0];
}

std::string UtilsFormat::do_grouping() const {
    // An empty separator would put NUL bytes between the groups.
    return SeparatorText().empty() ? std::string() : std::string(1, '\3');
}

std::string FormatWithThousandsSeparator(int32_t value) {
    return FormatThroughFacet(value);
}

std::string FormatWithThousandsSeparatorFloat(float value) {
    return FormatThroughFacet(value);
}
