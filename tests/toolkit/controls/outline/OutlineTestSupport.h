// Archive helpers of the outline and marker tests.
#pragma once

#include <string>

#include "tests/platform/ArchiveBytes.h"

namespace outline_test {

inline std::string Hex(const archive_bytes::Bytes& bytes)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (BYTE b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 0xF];
    }
    return text;
}

// The archive error a load ended in, or -1 when it loaded.
inline int LoadError(const archive_bytes::Bytes& bytes, const std::function<void(CArchive&)>& read)
{
    try {
        archive_bytes::Load(bytes, read);
    } catch (CArchiveException* error) {
        const int cause = error->m_cause;
        error->Delete();
        return cause;
    }
    return -1;
}

}  // namespace outline_test
