#include "tests/toolkit/toolbars/ArchiveBytes.h"

namespace toolbartest {

BOOL Load(const Bytes& bytes, const std::function<void(CArchive&)>& read)
{
    try {
        archive_bytes::Load(bytes, read);
    } catch (CException* error) {
        error->Delete();
        return FALSE;
    }
    return TRUE;
}

}  // namespace toolbartest
