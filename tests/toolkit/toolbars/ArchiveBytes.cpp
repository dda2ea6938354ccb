#include "tests/toolkit/toolbars/ArchiveBytes.h"

#include "platform/mfc/CMemFile.h"

namespace toolbartest {

Bytes Store(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    {
        CArchive archive(&file, CArchive::store);
        write(archive);
        archive.Close();
    }
    Bytes bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

BOOL Load(Bytes bytes, const std::function<void(CArchive&)>& read)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive archive(&file, CArchive::load);
    try {
        read(archive);
    } catch (CException* error) {
        error->Delete();
        return FALSE;
    }
    return TRUE;
}

}  // namespace toolbartest
