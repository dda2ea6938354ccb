// File helpers of the tests: a whole file's bytes in one read (the tests' own
// sources compile without optimisation, where a byte-by-byte stream iterator
// spends seconds on a few megabytes of transport stream), and the built program
// placed into a test's folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace marlevo::testfiles {

// The file's bytes; empty when it cannot be read.
inline std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return {};
    const std::streamoff size = file.tellg();
    if (size <= 0)
        return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size))
        return {};
    return bytes;
}

// Puts the built program (or another file) at `to`: a hard link where the two
// folders share a file system, else a copy. The program finds its files beside
// the path it was started from, which a link gives as well as a copy, without
// writing a hundred megabytes of sanitizer build per run. Throws as
// std::filesystem::copy_file does when neither works.
inline void PlaceProgram(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::error_code error;
    std::filesystem::create_hard_link(from, to, error);
    if (error)
        std::filesystem::copy_file(from, to);
}

}  // namespace marlevo::testfiles
