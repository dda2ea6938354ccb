// Internal to platform/base: stat results as Win32 file data, and the buffer
// convention of the path functions.
#pragma once

#include <string>
#include <sys/stat.h>

#include "platform/base/Files.h"

namespace marlevo::kernel {

FILETIME FileTimeFromTimespec(const timespec& time);
// Attributes of a file with the given stat data and last name component.
DWORD AttributesFromStat(const struct stat& info, const std::string& name);
void FillAttributeData(const struct stat& info, const std::string& name, WIN32_FILE_ATTRIBUTE_DATA& data);
// Copies `text` with its NUL when it fits: returns its length; otherwise
// returns the size needed including the NUL and leaves the buffer alone.
DWORD CopyPathResult(const std::string& text, DWORD bufferLength, LPSTR buffer);
// Sets the last error from errno and returns FALSE.
BOOL FailFromErrno();

}  // namespace marlevo::kernel
