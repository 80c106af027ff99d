// TessalyExtensions: the game's collection of small free functions.
//   - random numbers on the game's own 15-bit generator (0..32767), with the
//     range helpers every rule of the game draws through
//   - rounding and plane geometry (distances, rectangle overlap)
//   - numbers read from text and narrowed to int32 or float, all by one rule
//   - text: case, replacing, splitting, the value lists that fill the "{%i}"
//     placeholders of localised texts, numbers with thousands groups
//   - little-endian binary reads and writes of numbers and strings
//   - a file copy and the wall clock
// Everything runs on the main thread. The process-wide state (the generator
// and the byte-order flags) is put back to its start with ResetState().
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace TessalyExtensions {

// [SECTION] Random numbers and rounding
// The generator behaves like the C library the game's rules were tuned on:
// x = x * 214013 + 2531011, result (x >> 16) & 0x7FFF, first seed 1.
constexpr int32_t kRandMax = 32767;

// Seeds the generator.
void SeedRandom(uint32_t seed);
// The next raw value, 0..kRandMax; the game's "rand()".
int32_t Rand();
// a + (b + 1 - a) * r truncated toward zero, at most b (r = Rand() / 32767.0).
// With a > b the result is always b; with a == b it is a.
int32_t RandomInt(float a, float b);
// -x + 2x * r truncated toward zero.
int32_t RandomIntSymmetric(int32_t x);
// a + (b - a) * r; b itself when the draw is kRandMax.
float RandomFloat(float a, float b);
// -x + 2x * r.
float RandomFloatSymmetric(float x);
// floor(x + 0.5): halves go up, -0.5 gives 0.
double Round(float x);

// [SECTION] Numbers
// Every number the game reads from a text or narrows to an int32 follows one
// rule: a text's leading number is read as atoi and atof read it (leading
// white space, a sign, then digits; 0 when there is none), and a value beyond
// the target's range is held at its ends instead of wrapping or being
// undefined: INT32_MIN and INT32_MAX for int32, the infinities for float (as
// the hardware narrows a double). NaN becomes 0 when converted to an int32
// and stays NaN as a float. In-range values convert as the C library does.

// The leading integer, as atoi reads it ("12abc" gives 12, "x" gives 0).
int32_t ParseInt(const std::string &text);
// The leading number, as atof reads it, narrowed to float.
float ParseFloat(const std::string &text);
// The value held to the int32 range.
int32_t ClampToInt32(int64_t value);
// Truncated toward zero and held to the int32 range; NaN gives 0.
int32_t TruncateToInt32(double value);
// Narrowed to float; finite values beyond its range become infinities.
float NarrowToFloat(double value);

// [SECTION] Geometry
// Rectangles are (x, y, width, height); touching edges do not overlap.
bool RectsOverlap(float x1, float y1, float w1, float h1, float x2, float y2, float w2, float h2);
float Distance(float x1, float y1, float x2, float y2);
int32_t DistanceInt(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Distance from the point to the nearest point of the rectangle; 0 inside.
float DistanceToRect(float x, float y, float rectX, float rectY, float rectWidth, float rectHeight);

// [SECTION] Text
std::string ToUpper(const std::string &text);
std::string ToLower(const std::string &text);
// "st", "nd", "rd" or "th" by n % 10 alone (so 11 gives "st").
const char *OrdinalSuffix(int32_t n);
// Replaces the first occurrence; false when there is none (or search is empty).
bool ReplaceFirst(std::string &text, const std::string &search, const std::string &replacement);
// Replaces every occurrence, going on after each inserted replacement; true
// when at least one was replaced.
bool ReplaceAll(std::string &text, const std::string &search, const std::string &replacement);
// The pieces between occurrences of the whole separator, empty pieces kept;
// the empty text gives an empty list.
std::vector<std::string> Split(const std::string &text, const std::string &separator);
// Appends the maximal runs of characters that are none of the separators.
void SplitByAny(const std::string &text, std::vector<std::string> &pieces, const std::string &separators);

// Value lists: the substitution values of a localised text.
void AddValueInt(int32_t value, std::vector<std::string> &values);
void AddValueFloat(float value, std::vector<std::string> &values);
void AddValueString(const std::string &value, std::vector<std::string> &values);
// Appends a zero-terminated block of blockSize bytes holding at most
// blockSize - 1 characters of the text; nothing for a size below 1.
void AddCopy(const char *text, int32_t blockSize, std::vector<std::vector<char>> &blocks);

// "%d" of the value, or with grouped set the digits in groups of three
// separated by ',' ("-2,147,483,648").
std::string FormatNumber(int32_t value, bool grouped);

// [SECTION] Binary data
// Little-endian on disk whatever the host. Each call is one fwrite or fread;
// the result says whether all the bytes went through. A failed read leaves
// 0 (or the empty string) in the out value.
bool WriteInt32(int32_t value, FILE *file);
bool WriteByte(uint8_t value, FILE *file);
bool WriteFloat(float value, FILE *file);
bool WriteInt64(int64_t value, FILE *file);
bool ReadInt32(int32_t &value, FILE *file);
bool ReadByte(uint8_t &value, FILE *file);
bool ReadFloat(float &value, FILE *file);
bool ReadInt64(int64_t &value, FILE *file);
// The length as int32, then the bytes.
bool WriteString(const std::string &value, FILE *file);
// An int32 length, then that many bytes (none for a length below 1).
bool ReadString(std::string &value, FILE *file);
// The host's byte order as the reads and writes found it; false until one of
// them has run.
bool IsBigEndian();

// [SECTION] Files and time
// 0 when the file was copied (an existing target is overwritten), 1 when not.
int32_t CopyFileTo(const char *source, const char *target);
// Seconds since 1970.
int64_t Now();
// later - earlier, in seconds.
double TimeDifference(int64_t later, int64_t earlier);

// Puts the generator back to seed 1 and forgets the detected byte order.
void ResetState();

} // namespace TessalyExtensions
