// The game's free functions: random numbers, rounding, number reading and
// narrowing, geometry, text, number formatting, little-endian binary data,
// file copy and time.
#include "game/framework/TessalyExtensions.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

namespace TessalyExtensions {

namespace {

uint32_t randomState = 1;

bool byteOrderKnown = false;
bool bigEndian = false;

double NextFraction() {
    return Rand() / 32767.0;
}

} // namespace

// [SECTION] Random numbers and rounding

void SeedRandom(uint32_t seed) {
    randomState = seed;
}

int32_t Rand() {
    randomState = randomState * 214013u + 2531011u;
    return static_cast<int32_t>((randomState >> 16) & 0x7FFF);
}

int32_t RandomInt(float a, float b) {
    // The sum is taken in double and stored in a float, as the game's rules
    // were tuned on; the span is a float expression.
    float span = b + 1.0f - a;
    float value = static_cast<float>(a + span * NextFraction());
    int32_t result = TruncateToInt32(value);
    if (value > b) result = TruncateToInt32(b);
    return result;
}

int32_t RandomIntSymmetric(int32_t x) {
    // In double so that -x and 2x cannot overflow for large x.
    double wide = x;
    float value = static_cast<float>(-wide + 2.0 * wide * NextFraction());
    return TruncateToInt32(value);
}

float RandomFloat(float a, float b) {
    return static_cast<float>(a + (b - a) * NextFraction());
}

float RandomFloatSymmetric(float x) {
    return static_cast<float>(-x + 2.0f * x * NextFraction());
}

double Round(float x) {
    return std::floor(x + 0.5);
}

// [SECTION] Numbers

int32_t ParseInt(const std::string &text) {
    // strtoll reads what atoi reads and, past its own range, gives its ends.
    return ClampToInt32(std::strtoll(text.c_str(), nullptr, 10));
}

float ParseFloat(const std::string &text) {
    return NarrowToFloat(std::strtod(text.c_str(), nullptr));
}

int32_t ClampToInt32(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

int32_t TruncateToInt32(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483649.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

float NarrowToFloat(double value) {
    constexpr double largest = std::numeric_limits<float>::max();
    if (value > largest) return std::numeric_limits<float>::infinity();
    if (value < -largest) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// [SECTION] Geometry

bool RectsOverlap(float x1, float y1, float w1, float h1, float x2, float y2, float w2, float h2) {
    return x2 < x1 + w1 && x2 + w2 > x1 && y2 < y1 + h1 && y2 + h2 > y1;
}

float Distance(float x1, float y1, float x2, float y2) {
    float dx = x2 - x1;
    float dy = y2 - y1;
    float sum = dx * dx + dy * dy;
    return std::sqrt(sum);
}

int32_t DistanceInt(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // The differences are taken in 64 bits: far-apart points would overflow
    // an int32 subtraction.
    float dx = static_cast<float>(static_cast<int64_t>(x2) - x1);
    float dy = static_cast<float>(static_cast<int64_t>(y2) - y1);
    float sum = dx * dx + dy * dy;
    return TruncateToInt32(std::sqrt(sum));
}

float DistanceToRect(float x, float y, float rectX, float rectY, float rectWidth, float rectHeight) {
    float right = rectX + rectWidth;
    float bottom = rectY + rectHeight;
    float nearestX = x < rectX ? rectX : (x > right ? right : x);
    float nearestY = y < rectY ? rectY : (y > bottom ? bottom : y);
    return Distance(x, y, nearestX, nearestY);
}

// [SECTION] Text

std::string ToUpper(const std::string &text) {
    std::string result = text;
    for (char &c : result)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return result;
}

std::string ToLower(const std::string &text) {
    std::string result = text;
    for (char &c : result)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return result;
}

const char *OrdinalSuffix(int32_t n) {
    switch (n % 10) {
    case 1:
        return "st";
    case 2:
        return "nd";
    case 3:
        return "rd";
    default:
        return "th";
    }
}

bool ReplaceFirst(std::string &text, const std::string &search, const std::string &replacement) {
    if (search.empty()) return false;
    size_t at = text.find(search);
    if (at == std::string::npos) return false;
    text.replace(at, search.size(), replacement);
    return true;
}

bool ReplaceAll(std::string &text, const std::string &search, const std::string &replacement) {
    // The search goes on after each inserted replacement, so a replacement
    // that contains the search text is never searched again.
    if (search.empty()) return false;
    bool replaced = false;
    size_t from = 0;
    while ((from = text.find(search, from)) != std::string::npos) {
        text.replace(from, search.size(), replacement);
        from += replacement.size();
        replaced = true;
    }
    return replaced;
}

std::vector<std::string> Split(const std::string &text, const std::string &separator) {
    std::vector<std::string> pieces;
    if (text.empty()) return pieces;
    if (separator.empty()) {
        pieces.push_back(text);
        return pieces;
    }
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

void SplitByAny(const std::string &text, std::vector<std::string> &pieces, const std::string &separators) {
    size_t start = text.find_first_not_of(separators);
    while (start != std::string::npos) {
        size_t end = text.find_first_of(separators, start);
        if (end == std::string::npos) {
            pieces.push_back(text.substr(start));
            return;
        }
        pieces.push_back(text.substr(start, end - start));
        start = text.find_first_not_of(separators, end);
    }
}

void AddValueInt(int32_t value, std::vector<std::string> &values) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%i", value);
    values.emplace_back(buffer);
}

void AddValueFloat(float value, std::vector<std::string> &values) {
    // Large floats print up to 39 integer digits.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%0.2f", static_cast<double>(value));
    values.emplace_back(buffer);
}

void AddValueString(const std::string &value, std::vector<std::string> &values) {
    values.push_back(value);
}

void AddCopy(const char *text, int32_t blockSize, std::vector<std::vector<char>> &blocks) {
    if (blockSize < 1) return;
    std::vector<char> block(static_cast<size_t>(blockSize), '\0');
    if (text) {
        size_t length = std::strlen(text);
        size_t kept = length < block.size() - 1 ? length : block.size() - 1;
        std::memcpy(block.data(), text, kept);
    }
    blocks.push_back(std::move(block));
}

std::string FormatNumber(int32_t value, bool grouped) {
    char buffer[16];
    if (!grouped || value == 0) {
        std::snprintf(buffer, sizeof buffer, "%d", value);
        return buffer;
    }
    // The magnitude in 64 bits: the lowest int32 has no positive int32.
    int64_t rest = value < 0 ? -static_cast<int64_t>(value) : value;
    std::string result;
    while (rest > 0) {
        int group = static_cast<int>(rest % 1000);
        rest /= 1000;
        std::snprintf(buffer, sizeof buffer, rest > 0 ? ",%03i" : "%i", group);
        result.insert(0, buffer);
    }
    if (value < 0) result.insert(0, "-");
    return result;
}

// [SECTION] Binary data

namespace {

// Detects the host's byte order on first use; a big-endian host swaps.
bool HostIsBigEndian() {
    if (!byteOrderKnown) {
        bigEndian = std::endian::native == std::endian::big;
        byteOrderKnown = true;
    }
    return bigEndian;
}

void ToLittleEndian(unsigned char *bytes, size_t count) {
    if (!HostIsBigEndian()) return;
    for (size_t i = 0; i < count / 2; ++i)
        std::swap(bytes[i], bytes[count - 1 - i]);
}

template <typename T> bool WriteValue(T value, FILE *file) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    ToLittleEndian(bytes, sizeof(T));
    if (!file) return false;
    return std::fwrite(bytes, sizeof(T), 1, file) == 1;
}

template <typename T> bool ReadValue(T &value, FILE *file) {
    unsigned char bytes[sizeof(T)];
    HostIsBigEndian();
    value = T();
    if (!file || std::fread(bytes, sizeof(T), 1, file) != 1) return false;
    ToLittleEndian(bytes, sizeof(T));
    std::memcpy(&value, bytes, sizeof(T));
    return true;
}

} // namespace

bool WriteInt32(int32_t value, FILE *file) {
    return WriteValue(value, file);
}
bool WriteByte(uint8_t value, FILE *file) {
    return WriteValue(value, file);
}
bool WriteFloat(float value, FILE *file) {
    return WriteValue(value, file);
}
bool WriteInt64(int64_t value, FILE *file) {
    return WriteValue(value, file);
}
bool ReadInt32(int32_t &value, FILE *file) {
    return ReadValue(value, file);
}
bool ReadByte(uint8_t &value, FILE *file) {
    return ReadValue(value, file);
}
bool ReadFloat(float &value, FILE *file) {
    return ReadValue(value, file);
}
bool ReadInt64(int64_t &value, FILE *file) {
    return ReadValue(value, file);
}

bool WriteString(const std::string &value, FILE *file) {
    if (value.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return false;
    if (!WriteInt32(static_cast<int32_t>(value.size()), file)) return false;
    if (value.empty()) return true;
    return std::fwrite(value.data(), value.size(), 1, file) == 1;
}

bool ReadString(std::string &value, FILE *file) {
    value.clear();
    int32_t length = 0;
    if (!ReadInt32(length, file)) return false;
    if (length < 1) return true;
    // Read in pieces so that a damaged length cannot ask for gigabytes the
    // file does not hold.
    char chunk[65536];
    size_t left = static_cast<size_t>(length);
    while (left > 0) {
        size_t want = left < sizeof chunk ? left : sizeof chunk;
        size_t got = std::fread(chunk, 1, want, file);
        value.append(chunk, got);
        if (got != want) {
            value.clear();
            return false;
        }
        left -= got;
    }
    return true;
}

bool IsBigEndian() {
    return bigEndian;
}

// [SECTION] Files and time

int32_t CopyFileTo(const char *source, const char *target) {
    if (!source || !target) return 1;
    std::error_code error;
    bool copied =
        std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing, error);
    return copied && !error ? 0 : 1;
}

int64_t Now() {
    return static_cast<int64_t>(std::time(nullptr));
}

double TimeDifference(int64_t later, int64_t earlier) {
    return static_cast<double>(later) - static_cast<double>(earlier);
}

void ResetState() {
    randomState = 1;
    byteOrderKnown = false;
    bigEndian = false;
}

} // namespace TessalyExtensions
