// Whole-file text reads and crash-safe whole-file replacement, for the small
// configuration files the application keeps next to its executable.
#pragma once

#include <cstddef>
#include <string>

enum class FileReadResult {
    Ok,
    Missing,     // no such file
    Unreadable,  // exists but could not be opened or read
    TooLarge,    // larger than the caller's limit; nothing was read
};

// Reads the file named by a platform path (either separator) into text, byte for byte.
FileReadResult ReadFileText(const std::string& path, size_t maxBytes, std::string& text);

// Replaces the file with text so that at every moment the file holds either its old
// content or the complete new one: the text goes to a temporary file in the same folder,
// which is flushed to disk and then renamed over the target. A symbolic link stays a link
// and the target's permission bits are kept. false when any step fails; the target is
// then unchanged and no temporary file is left behind.
bool WriteFileTextAtomically(const std::string& path, const std::string& text);

// True when the file exists and its own mode forbids writing it: no write permission
// for anyone, or none for this process. Such a file is the operator's way of saying
// "leave it as it is", which even a process that could replace it honours.
bool IsReadOnlyFile(const std::string& path);
