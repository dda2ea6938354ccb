// Small free functions used across the system: waiting while window messages
// keep flowing, creating a folder path, the text forms of bitrates and daily
// log file names, stored 16-bit text to 8-bit text, and string splitting.
// All are safe to call from any thread; results are returned by value.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <afx.h>

// Dispatches the calling thread's messages until the time is up (0: only
// the messages already waiting).
void WaitPumpingMessages(DWORD milliseconds);

// Creates every missing folder of the path, parents first. Separators are
// "\" and "/"; one that follows ":" (a drive root) creates nothing. Failures
// are ignored: the result is always 0.
int CreateDirectoryPath(const char* path);
// Whether a file can be made in the host folder, tried by making one and
// removing it: permission bits do not tell (root passes them for /proc and
// for a read-only mount, where nothing can be made).
bool CanCreateFileIn(const std::string& hostFolder);
// The separator to join a name to `folder` with, so the result keeps the folder's form:
// a backslash for a folder written with backslashes only, else the host's slash.
char SeparatorFor(const std::string& folder);

// "38.0 Mbps", "192.0 kbps", "999 bps"; a prefix longer than one character
// goes in front, separated by a blank ("bit_rate: 192.0 kbps").
std::string FormatBitrateText(double bitsPerSecond, const char* prefix);
// The same into the caller's buffer, cut to fit outputSize; returns output.
char* FormatBitrate(double bitsPerSecond, const char* prefix, char* output, size_t outputSize);

// "<folder>/YYYYMMDD_log.txt" (the separator as SeparatorFor gives it) for today's local date, or for the date given.
CString GetDailyLogFileName(const char* folder);
CString GetDailyLogFileName(const char* folder, const SYSTEMTIME& date);

// Text of 16-bit units stored most significant byte first, as streams carry
// them, up to the first zero unit and at most maxUnits units: one character
// per unit, the unit's low-order byte read as a Latin-1 character (UTF-8 in
// the result).
std::string ToNetworkOrderUtf16(const WORD* units, size_t maxUnits = 99);

// The maximal non-empty runs of text between any of the delimiter
// characters; nothing is trimmed. The output is cleared first.
void SplitString(const std::string& text, const std::string& delimiters, std::vector<std::string>& output);
void SplitWideString(const std::u16string& text, const std::u16string& delimiters,
                     std::vector<std::u16string>& output);
