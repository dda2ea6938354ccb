// Archive images in memory for the toolbar tests.
#pragma once

#include <afx.h>

#include <functional>
#include <vector>

namespace toolbartest {

using Bytes = std::vector<BYTE>;

// The bytes an archive holds after `write`.
Bytes Store(const std::function<void(CArchive&)>& write);
// FALSE when `read` threw the archive's (or any class library) exception.
BOOL Load(Bytes bytes, const std::function<void(CArchive&)>& read);

}  // namespace toolbartest
