/*
 * Stages and inspects stored pane state directly in the registry. VersionedWorkspace writes a
 * version and then loads it, while the two free functions carry raw bytes in and out.
 */
#include "tests/toolkit/panes/PaneStateFixtures.h"

#include <gtest/gtest.h>

#include "toolkit/core/KTRegistry.h"
#include "toolkit/frames/workspace/KTWorkspaceNames.h"

namespace panestatetest {

VersionedWorkspace::VersionedWorkspace(int major, int minor)
{
    const CString path = "Software\\Marlevo\\PaneStateTest\\Workspace\\";
    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, FALSE);
    registry.CreateKey(path + kVersionKey);
    registry.Write(kMajorValue, major);
    registry.Write(kMinorValue, minor);
    // Comes after both writes, so that the load finds the version under this path.
    LoadVersionAndPinned(path);
}

std::vector<BYTE> ReadBinaryValue(const CString& key, LPCSTR value)
{
    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, TRUE);
    BYTE* bytes = nullptr;
    UINT size = 0;
    if (!registry.Open(key) || !registry.Read(value, bytes, size)) return {};
    // The buffer from Read must be freed here, so its bytes are copied first. An existing value of
    // zero length also gives an empty result.
    std::vector<BYTE> read(bytes, bytes + size);
    delete[] bytes;
    return read;
}

void WriteBinaryValue(const CString& key, LPCSTR value, const std::vector<BYTE>& bytes)
{
    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, FALSE);
    ASSERT_TRUE(registry.CreateKey(key));
    ASSERT_TRUE(registry.Write(value, bytes.data(), UINT(bytes.size())));
}

}  // namespace panestatetest
