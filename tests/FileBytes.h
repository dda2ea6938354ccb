// A whole file's bytes in one read: the tests' own sources compile without
// optimisation, where a byte-by-byte stream iterator spends seconds on a few
// megabytes of transport stream.
#pragma once

#include <cstdint>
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

}  // namespace marlevo::testfiles
