// What the resource loaders share: the bytes of a resource, and a bounded
// little-endian reader for the compiled layouts (a corrupt resource ends a
// read, it never reads past its data).
#pragma once

#include <cstddef>
#include <string>

#include "platform/base/Types.h"

namespace marlevo::res {

struct ResourceBytes {
    const BYTE* data = nullptr;
    size_t size = 0;
};

// Icons and cursors for LoadImage (ResourceIcons.cpp).
HANDLE LoadIconOrCursorImage(HINSTANCE instance, LPCSTR name, bool icon, int cx, int cy, UINT flags);

// The resource's data; false (last error set by the lookup) when missing.
bool FindResourceBytes(HINSTANCE instance, LPCSTR name, LPCSTR type, ResourceBytes* bytes);

// Reads fields in order from a block; a read past the end fails and every
// later read fails too, so a caller checks ok() once after a group of reads.
class ByteReader {
public:
    ByteReader(const BYTE* data, size_t size) : m_data(data), m_size(size) {}

    BYTE Byte();
    WORD Word();
    DWORD Dword();
    // A NUL-terminated UTF-16 string, as UTF-8.
    std::string Text();
    // Skips to the next multiple of four from the block's start.
    void AlignDword();
    void Skip(size_t count);

    bool ok() const { return m_ok; }
    bool AtEnd() const { return m_at >= m_size; }
    size_t Position() const { return m_at; }

private:
    bool Take(size_t count);

    const BYTE* m_data;
    size_t m_size;
    size_t m_at = 0;
    bool m_ok = true;
};

}  // namespace marlevo::res
