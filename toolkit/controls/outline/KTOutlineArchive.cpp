/*
 * Moves one user-data value through an archive at a fixed 64-bit width, so the stored size does
 * not depend on the size of a pointer.
 */
#include "toolkit/controls/outline/KTOutlineArchive.h"

#include <cstdint>

#include "platform/mfc/Archive.h"
#include "platform/mfc/CArchiveException.h"

void OutlineSerializeItemData(CArchive& archive, DWORD_PTR& itemData)
{
    std::uint64_t raw = itemData;
    if (archive.IsStoring()) {
        archive.Write(&raw, sizeof(raw));
        return;
    }
    // A short read throws before itemData is changed.
    if (archive.Read(&raw, sizeof(raw)) != sizeof(raw)) AfxThrowArchiveException(CArchiveException::endOfFile);
    itemData = static_cast<DWORD_PTR>(raw);
}
