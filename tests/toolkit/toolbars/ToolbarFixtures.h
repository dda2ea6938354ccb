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

#include "platform/afxframe/CFrameWnd.h"
#include "platform/registry/RegistryStore.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTDockManagerLookup.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/toolbars/KTKeyboardManager.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolbarButton.h"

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

// Sizes a bar's window so that its client area, inside the borders and
// gripper, is the size given (the borders measure only on a window with
// room for them). The window's corner goes to at, in its parent.
inline void SetClientSize(CWnd& bar, int width, int height, CPoint at = CPoint(0, 0))
{
    bar.MoveWindow(at.x, at.y, 200, 200);
    CRect window, client;
    bar.GetWindowRect(window);
    bar.GetClientRect(client);
    bar.MoveWindow(at.x, at.y, width + window.Width() - client.Width(), height + window.Height() - client.Height());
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

// A toolkit frame as the application derives it: it answers its buttons'
// tooltip ("" for none, else a format of the command), tool hit test (for
// one command) and owner badges (the size given, the owner and rectangle
// drawn recorded), and gives shortcuts through its accelerators.
class AnsweringFrame : public CKTFrameWnd {
public:
    ~AnsweringFrame() override
    {
        if (m_hAccelTable != nullptr) ::DestroyAcceleratorTable(m_hAccelTable);
    }
    void SetShortcuts(std::vector<ACCEL> records)
    {
        if (m_hAccelTable != nullptr) ::DestroyAcceleratorTable(m_hAccelTable);
        m_hAccelTable = ::CreateAcceleratorTable(records.data(), static_cast<int>(records.size()));
        // The keyboard manager keeps the records by table; a new table may
        // have an earlier one's handle.
        CKTKeyboardManager::FreeAccelCache();
    }
    BOOL GetMenuItemTooltip(const CKTToolbarButton& button, CString& text) override
    {
        if (tipFormat.IsEmpty()) return FALSE;
        text.Format(tipFormat, button.m_nID);
        return TRUE;
    }
    BOOL OnToolHitTestHook(const CKTToolbarButton& button, CWnd*, TOOLINFO*) override
    {
        return button.m_nID == hitCommand;
    }
    CSize GetBadgeSizeHook(UINT, ULONGLONG, const CKTToolbarButton&) override { return badgeSize; }
    void OnDrawBadge(CDC*, const CRect& rect, const CKTToolbarButton&, UINT, ULONGLONG owner) override
    {
        drawnOwner = owner;
        drawnRect = rect;
    }

    CString tipFormat;
    UINT hitCommand = 0;
    CSize badgeSize{-1, -1};
    ULONGLONG drawnOwner = 0;
    CRect drawnRect;
};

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

// A toolkit frame, its dock manager in the tests' reach.
class DockFrame : public CKTFrameWnd {
public:
    CKTDockManager& dockManager = DockManager();
};

// Creates the frame (it deletes itself with its window) with dock bars on
// every side.
inline ::testing::AssertionResult MakeDockFrame(DockFrame* frame, const CRect& rect)
{
    if (!frame->Create(nullptr, "Docking", WS_POPUP | WS_VISIBLE, rect)) {
        delete frame;
        return ::testing::AssertionFailure() << "no frame window";
    }
    if (!frame->dockManager.Create(frame) || !frame->dockManager.EnableDockSides(kBarAlignAny))
        return ::testing::AssertionFailure() << "no dock bars";
    return ::testing::AssertionSuccess();
}

// The inputs pane's bar and the log pane's bar of the test resources, made
// in the frame and loaded with their images.
constexpr UINT kInputsToolbar = 165, kPaneImages = 187;
constexpr UINT kLogToolbar = 183, kLogImages = 186;
inline ::testing::AssertionResult MakePaneBars(CFrameWnd* frame, CKTToolBar& inputs, CKTToolBar& log)
{
    if (!inputs.CreateToolBar(frame) || !log.CreateToolBar(frame)) return ::testing::AssertionFailure() << "no bars";
    CKTToolBarParams params;
    params.normalId = kPaneImages;
    if (!inputs.LoadFromResourceWithParams(kInputsToolbar, params))
        return ::testing::AssertionFailure() << "the inputs bar does not load";
    params.normalId = kLogImages;
    if (!log.LoadFromResourceWithParams(kLogToolbar, params))
        return ::testing::AssertionFailure() << "the log bar does not load";
    return ::testing::AssertionSuccess();
}

}  // namespace toolbartest
