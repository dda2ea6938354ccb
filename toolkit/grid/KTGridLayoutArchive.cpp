/*
 * Turns a stored byte block into a vector of integers or of integer pairs. Both decoders clear the
 * output, let TakeCount consume the count and match it against the remaining bytes, then read the
 * elements unchecked. One cursor, passed by reference, moves through all these steps.
 */
#include "toolkit/grid/KTGridLayoutArchive.h"

#include <cstdint>
#include <cstring>

namespace KTGridLayoutArchive {

namespace {

// Copies bytewise, so data needs no alignment; on failure the cursor stays put.
template <class T>
bool Take(const BYTE*& data, size_t& size, T& value)
{
    if (size < sizeof(T)) return false;
    std::memcpy(&value, data, sizeof(T));
    data += sizeof(T);
    size -= sizeof(T);
    return true;
}

// The element count; the remaining bytes must hold exactly that many
// elements of elementSize bytes.
bool TakeCount(const BYTE*& data, size_t& size, size_t elementSize, size_t& count)
{
    uint16_t word = 0;
    if (!Take(data, size, word)) return false;
    uint64_t value = word;
    if (word == 0xFFFF) {
        uint32_t dword = 0;
        if (!Take(data, size, dword)) return false;
        value = dword;
        if (dword == 0xFFFFFFFFu && !Take(data, size, value)) return false;
    }
    // Dividing first keeps the product from overflowing. With 20 bytes and 8-byte elements, a
    // count of 2 passes the division but fails as 16 != 20.
    if (value > size / elementSize || value * elementSize != size) return false;
    count = static_cast<size_t>(value);
    return true;
}

// Has no bounds check: call it only for elements TakeCount has confirmed.
int32_t ReadInt(const BYTE*& data)
{
    int32_t value = 0;
    std::memcpy(&value, data, sizeof value);
    data += sizeof value;
    return value;
}

}  // namespace

bool DecodeInts(const BYTE* data, size_t size, std::vector<int>& out)
{
    out.clear();
    size_t count = 0;
    if (data == nullptr || !TakeCount(data, size, sizeof(int32_t), count)) return false;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) out.push_back(ReadInt(data));
    return true;
}

bool DecodeIntPairs(const BYTE* data, size_t size, std::vector<std::pair<int, int>>& out)
{
    out.clear();
    size_t count = 0;
    if (data == nullptr || !TakeCount(data, size, 2 * sizeof(int32_t), count)) return false;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        // Read in its own statement, since argument evaluation order is unspecified.
        const int key = ReadInt(data);
        out.emplace_back(key, ReadInt(data));
    }
    return true;
}

}  // namespace KTGridLayoutArchive
