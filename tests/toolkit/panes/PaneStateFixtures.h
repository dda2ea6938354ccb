// What the tests of the panes' stored state share: a workspace whose stored
// state is of a given version, and binary values read and written straight
// in the file-backed registry.
#pragma once

#include <afx.h>

#include <vector>

#include "toolkit/frames/workspace/KTWorkspace.h"

namespace panestatetest {

// A workspace whose stored state has the version given (major, minor).
class VersionedWorkspace : public CKTWorkspace {
public:
    VersionedWorkspace(int major, int minor);
};

// The value's bytes under the key; empty when either is missing.
std::vector<BYTE> ReadBinaryValue(const CString& key, LPCSTR value);
void WriteBinaryValue(const CString& key, LPCSTR value, const std::vector<BYTE>& bytes);

}  // namespace panestatetest
