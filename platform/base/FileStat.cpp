/*
 * Converts POSIX stat results into the attribute bits, 100 ns file times and split 64-bit sizes
 * that Win32 callers read. FillAttributeData is the full conversion and draws on the time and
 * attribute helpers.
 */
#include <cerrno>
#include <cstring>

#include "platform/base/FileStat.h"

namespace marlevo::kernel {

namespace {
// 1970-01-01 counted in 100 ns ticks from 1601-01-01, the zero of FILETIME.
constexpr int64_t kUnixEpochAsFileTime = 116444736000000000LL;
}

FILETIME FileTimeFromTimespec(const timespec& time)
{
    // One second and 250 ns after the Unix epoch gives 116444736000000000 + 10000000 + 2; the
    // remaining 50 ns are cut off.
    const uint64_t value = uint64_t(kUnixEpochAsFileTime + int64_t(time.tv_sec) * 10000000LL + time.tv_nsec / 100);
    FILETIME result;
    result.dwLowDateTime = DWORD(value & 0xFFFFFFFFu);
    result.dwHighDateTime = DWORD(value >> 32);
    return result;
}

DWORD AttributesFromStat(const struct stat& info, const std::string& name)
{
    DWORD attributes = 0;
    if (S_ISDIR(info.st_mode))
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    // One write bit for anyone is enough to clear this: mode 0444 is read-only, 0464 is not.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        attributes |= FILE_ATTRIBUTE_READONLY;
    if (name.size() > 1 && name[0] == '.' && name != "..")
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    return attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
}

void FillAttributeData(const struct stat& info, const std::string& name, WIN32_FILE_ATTRIBUTE_DATA& data)
{
    data.dwFileAttributes = AttributesFromStat(info, name);
    data.ftCreationTime = FileTimeFromTimespec(info.st_ctim);
    data.ftLastAccessTime = FileTimeFromTimespec(info.st_atim);
    data.ftLastWriteTime = FileTimeFromTimespec(info.st_mtim);
    const uint64_t size = S_ISDIR(info.st_mode) ? 0 : uint64_t(info.st_size);
    data.nFileSizeHigh = DWORD(size >> 32);
    data.nFileSizeLow = DWORD(size & 0xFFFFFFFFu);
}

DWORD CopyPathResult(const std::string& text, DWORD bufferLength, LPSTR buffer)
{
    // "abc" needs a bufferLength of 4 and then returns 3; with 3 it returns 4. A result below
    // bufferLength therefore means the text was copied.
    if (!buffer || text.size() + 1 > bufferLength)
        return DWORD(text.size() + 1);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return DWORD(text.size());
}

BOOL FailFromErrno()
{
    SetLastError(Win32ErrorFromErrno(errno));
    return FALSE;
}

}  // namespace marlevo::kernel
