// Archive images in memory for the toolbar tests (over the platform tests'
// helpers), with loads that report a thrown exception as FALSE.
#pragma once

#include "tests/platform/ArchiveBytes.h"

namespace toolbartest {

using archive_bytes::Bytes;
using archive_bytes::Store;
// FALSE when `read` threw the archive's (or any class library) exception.
BOOL Load(const Bytes& bytes, const std::function<void(CArchive&)>& read);

// The bytes of a binary value below HKEY_CURRENT_USER (empty when there are
// none), and a value written there (the key made when missing).
Bytes StoredValue(LPCSTR key, LPCSTR value);
void StoreValue(LPCSTR key, LPCSTR value, const Bytes& bytes);

}  // namespace toolbartest
