// DVB SI text (EN 300 468 annex A) turned into the platform's 8-bit text, UTF-8.
// Pure functions, callable from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Longest decoded name the service tables keep, in bytes (a character is never cut).
constexpr size_t kDvbTextMaxBytes = 127;
// Longest text the compressed-text decoder produces, in bytes.
constexpr size_t kHuffmanTextMaxBytes = 1000;

// Decodes a text field: the optional character-table selector, the control
// codes (emphasis dropped, 0x8A a line break) and the compressed form. Every
// character is kept; one the selected table cannot map becomes U+FFFD.
std::string DecodeDvbText(const uint8_t* bytes, size_t length, size_t maxBytes = kDvbTextMaxBytes);

// The compressed form (first byte 0x1F, second the table 0x01 or 0x02). Codes the
// system's tables do not hold end the text with "...".
std::string DecodeHuffmanText(const uint8_t* bytes, size_t length);

// UTF-16 code units (ATSC channel short names) up to the first zero unit and at
// most `maxUnits`; a lone surrogate becomes U+FFFD.
std::string DecodeUtf16Units(const char16_t* units, size_t maxUnits);

// Language code of the first ISO_639_language_descriptor in a descriptor loop:
// at most three characters, each unprintable one shown as '.'; empty when none.
std::string GetIso639Language(const uint8_t* descriptors, size_t length);
// The language a supplementary audio descriptor names (an audio description or
// a clean-audio track in its own language), or empty when it names none.
std::string GetSupplementaryAudioLanguage(const uint8_t* descriptors, size_t length);
