// Test material made by an outside program (ffmpeg, a generator) once per
// build folder instead of once per test: the command's output is kept under
// <build>/test-material, named after the command, and later calls with the
// same command get the kept file. Tests that run at the same time may make
// the same file; each writes its own temporary name and renames it into
// place, so a reader never sees half a file.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace marlevo::testmaterial {

// 64-bit FNV-1a of the command: the same text names the same file in every run.
inline std::string CommandKey(const std::string& command)
{
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const unsigned char c : command) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

inline std::filesystem::path Folder()
{
#ifdef MARLEVO_BINARY_DIR
    return std::filesystem::path(MARLEVO_BINARY_DIR) / "test-material";
#else
    return std::filesystem::temp_directory_path() / "marlevo-test-material";
#endif
}

// Runs `command` through the shell with "{out}" replaced by an output path,
// unless a file from the same command is kept already. Returns the kept
// file's path, or an empty path when the command failed or wrote nothing
// (nothing is kept then, so the next call tries again).
inline std::filesystem::path Made(const std::string& command, const std::string& extension)
{
    std::error_code error;
    std::filesystem::create_directories(Folder(), error);
    const std::filesystem::path kept = Folder() / (CommandKey(command) + extension);
    if (std::filesystem::is_regular_file(kept, error) && std::filesystem::file_size(kept, error) > 0) return kept;

    const std::filesystem::path partial =
        Folder() / (CommandKey(command) + "." + std::to_string(::getpid()) + ".part" + extension);
    std::string line = command;
    for (size_t at = line.find("{out}"); at != std::string::npos; at = line.find("{out}", at)) {
        line.replace(at, 5, "'" + partial.string() + "'");
        at += partial.string().size() + 2;
    }
    const bool ran = std::system(line.c_str()) == 0;
    if (!ran || !std::filesystem::is_regular_file(partial, error) || std::filesystem::file_size(partial, error) == 0) {
        std::filesystem::remove(partial, error);
        return {};
    }
    std::filesystem::rename(partial, kept, error);
    if (error) {
        std::filesystem::remove(partial, error);
        return {};
    }
    return kept;
}

}  // namespace marlevo::testmaterial
