// The registry file on disk: reading it whole, writing it so that a crash
// leaves the old file or the new one, and keeping damaged copies beside it.
#pragma once

#include <string>

enum class RegFileRead { missing, read, unreadable };

// Reads the whole file into text. missing: there is no file (nor folder);
// unreadable: it is there but could not be read (error holds errno), as
// for a file the user may not read or a folder in its place.
RegFileRead ReadRegFile(const std::string& path, std::string& text, int& error);

// Writes through a temporary file and a rename; false when it failed (errno
// tells why). Missing folders are made.
bool WriteRegFileAtomically(const std::string& path, const std::string& text);

// Keeps text as the first free backup of the file: "<path>.bad", then
// "<path>.bad.2", "<path>.bad.3" ...; no earlier backup is ever written over,
// and when the newest one holds the same text it is kept as it is. Returns
// the backup's path, or empty when none could be written.
std::string KeepNumberedRegBackup(const std::string& path, const std::string& text);
