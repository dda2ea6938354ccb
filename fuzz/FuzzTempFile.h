// The targets that read files get their input through a file of this process's own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

// Writes the bytes to `path`; false when that failed.
inline bool WriteFuzzFile(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

inline std::string FuzzFilePath(const char* stem, const char* extension)
{
    return std::string("/tmp/") + stem + "." + std::to_string(getpid()) + extension;
}
