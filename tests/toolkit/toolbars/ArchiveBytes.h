// Archive images in memory for the toolbar tests (over the platform tests'
// helpers), with loads that report a thrown exception as FALSE.
#pragma once

#include "tests/platform/ArchiveBytes.h"

namespace toolbartest {

using archive_bytes::Bytes;
using archive_bytes::Store;
// FALSE when `read` threw the archive's (or any class library) exception.
BOOL Load(const Bytes& bytes, const std::function<void(CArchive&)>& read);

}  // namespace toolbartest
