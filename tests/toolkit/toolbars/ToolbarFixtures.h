// What the toolbar tests share: the application's resources as the current
// resource module, and the class-level toolbar state put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/registry/RegistryStore.h"

#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"

HINSTANCE MarlevoResources_toolbartests();

namespace toolbartest {

// The strings of a list, sorted (for lists filled from a map).
inline std::vector<std::string> SortedStrings(const CStringList& list)
{
    std::vector<std::string> strings;
    for (POSITION at = list.GetHeadPosition(); at != nullptr;) strings.emplace_back(list.GetNext(at).GetString());
    std::sort(strings.begin(), strings.end());
    return strings;
}

// Saves into a registry file, forgets the whole registry and reads the file
// back, so that what follows sees only what went through the file.
inline void ThroughRegistryFile(const std::function<void()>& save)
{
    char folder[] = "/tmp/toolbarregXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string file = std::string(folder) + "/registry.reg";
    CRegistryStore& store = CRegistryStore::Instance();
    ASSERT_TRUE(store.AttachFile(file));
    save();
    ASSERT_TRUE(store.Flush());
    store.DetachFile();
    store.Reset();
    ASSERT_TRUE(store.AttachFile(file));
    store.DetachFile();
    std::remove(file.c_str());
    ::rmdir(folder);
}

class ToolbarResourcesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousResources = AfxGetResourceHandle();
        AfxSetResourceHandle(MarlevoResources_toolbartests());
        CKTToolBar::CleanUpGlobals();
        CKTToolBar::SetSizes(CSize(23, 22), CSize(16, 15));
    }
    void TearDown() override
    {
        CKTToolBar::SetLargeIcons(FALSE);
        CKTToolBar::CleanUpGlobals();
        CKTToolBar::SetSizes(CSize(23, 22), CSize(16, 15));
        CKTToolBar::UnpermittedCommands().RemoveAll();
        KTToolBarClass::SetCustomizeMode(FALSE);
        AfxSetResourceHandle(previousResources);
    }

    HINSTANCE previousResources = nullptr;
};

}  // namespace toolbartest
