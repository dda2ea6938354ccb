// Test helpers: what an archive stores, as bytes, and loading from bytes.
#pragma once

#include <afx.h>

#include <functional>
#include <vector>

namespace archive_bytes {

using Bytes = std::vector<BYTE>;

inline Bytes Store(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    {
        CArchive archive(&file, CArchive::store);
        write(archive);
        // Closing flushes what the archive still buffers into the memory file, so the length taken
        // below covers everything written.
        archive.Close();
    }
    Bytes bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

inline void Load(const Bytes& bytes, const std::function<void(CArchive&)>& read)
{
    CMemFile file;
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    // The write left the position at the end; without the rewind the archive would have nothing to
    // read.
    file.SeekToBegin();
    CArchive archive(&file, CArchive::load);
    read(archive);
}

}  // namespace archive_bytes
