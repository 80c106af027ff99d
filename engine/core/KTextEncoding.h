// Text encodings: free functions that read, write, count and edit
// zero-terminated texts one code point at a time. They keep no state; every
// call names its encoding:
//   0 ANSI (bytes are code points 0-255), 1 UTF-8, 2 UTF-16 in the machine's
//   byte order, 3 UTF-16 little-endian, 4 UTF-16 big-endian, 5 UTF-32.
// Positions ("unit indexes") count code units of the encoding (bytes, 16-bit
// or 32-bit units); character indexes count decoded code points. The code
// point 0 is the end of a text. Malformed input is decoded, never refused:
// stray UTF-8 bytes give their byte value, and so does a lead byte whose
// sequence is broken by a byte other than 10xxxxxx (reading goes on at that
// byte); a zero byte inside a sequence ends the text; lone surrogates give
// their unit value.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int K_TEXT_ANSI = 0;
constexpr int K_TEXT_UTF8 = 1;
constexpr int K_TEXT_UTF16 = 2;
constexpr int K_TEXT_UTF16LE = 3;
constexpr int K_TEXT_UTF16BE = 4;
constexpr int K_TEXT_UTF32 = 5;

// The process's encoding of texts given without one (the string table's,
// once read; ANSI before). The text faces and the window system's dialogs
// read it; KTrueText::textEncoding names the same value.
extern int32_t g_textEncoding;

// The encoding told by a byte-order mark: FF FE (3) or FE FF (4) in a block
// of at least 3 bytes, EF BB BF (1) in a block of at least 4 bytes, else 0.
// False, with 0, for a null block or a count below 1.
bool detectTextEncoding(const unsigned char *data, int64_t count, int *encoding);

// Reads the code point at `index`. Forward: the index moves past it.
// Backward: the character ends just before `index`, which is left at its
// first unit. An encoding outside 0-5, or a backward read at the start of
// the text, gives 0 and leaves the index unchanged.
uint32_t decodeTextChar(int encoding, const void *text, int64_t &index, bool forward);

// Writes the code point at `index` (1 to 4 units, no terminator) and moves
// the index past it. Code points the encoding cannot hold become '?'.
void encodeTextChar(uint32_t codePoint, int encoding, int64_t &index, void *buffer);

// Characters before the terminator, as the forward reader gives them (a
// surrogate pair or a UTF-8 sequence is one, a stray byte or lone surrogate
// is one too); 0 for an encoding outside 0-5.
int countTextChars(int encoding, const void *text);

// Code units before the terminator; 0 for an encoding outside 0-5.
int getTextUnitCount(const void *text, int encoding);

// Unit index just after the first n characters (0 for n = 0; the terminator's
// index for n equal to the count); -1 for a negative n or a shorter text.
int getTextCharOffset(const void *text, int encoding, int n);

// Inserts the code point before the character at `charIndex` (the count
// appends) when the text with its terminator and the new character stays
// below `capacity` bytes; otherwise the text is left as it is.
void insertTextChar(int charIndex, int encoding, void *buffer, int64_t capacity, uint32_t codePoint);

// Removes the one character at `charIndex`; nothing at or past the end.
void deleteTextChar(int charIndex, int encoding, void *text);
