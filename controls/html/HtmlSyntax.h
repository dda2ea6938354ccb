// Small text helpers of the tip markup: numbers that saturate, trimming,
// ASCII lower case and UTF-8-safe cuts.
#pragma once

#include <cstdint>
#include <string>

namespace html {

// The largest number markup can give a length, count or size: far beyond any tip, small enough to sum.
constexpr int kMaxMarkupNumber = 100000;
// Coordinates and extents stay within this, however many items a text lays out.
constexpr int kMaxExtent = 1 << 26;

// The leading decimal integer of text (0 when there is none), at most kMaxMarkupNumber.
int LeadingInt(const std::string& text);
// Text read as an unsigned C number with automatic base (decimal, 0x hexadecimal, 0 octal),
// as far as it reads, at most kMaxMarkupNumber.
int CNumber(const std::string& text);
// A sum or product kept within +-kMaxExtent.
int ClampExtent(int64_t value);
// value x numerator / denominator rounded half away from zero, as MulDiv does, kept within +-kMaxExtent.
int ScaleRounded(int64_t value, int numerator, int denominator);
// Alignment words of style declarations and table attributes; other words keep the current value.
int HorizontalAlign(const std::string& word, int current);  // left or empty 0, center 1, right 2
int VerticalAlign(const std::string& word, int current);    // top 0, middle or vcenter 1, bottom 2, baseline or empty 3
std::string TrimLeft(const std::string& text, const char* set = " ");
std::string TrimRight(const std::string& text, const char* set = " ");
std::string AsciiLower(std::string text);
// Length of the longest prefix of at most `bytes` bytes that ends on a character boundary.
size_t Utf8Prefix(const std::string& text, size_t bytes);
// Byte length of the UTF-8 character starting at text[pos] (1 for a broken byte).
size_t Utf8CharLength(const std::string& text, size_t pos);

}  // namespace html
