// What the MDI tests stand on: the frames' headless desktop, a toolkit MDI
// frame with a window menu, and MDI children with a plain view each.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../FrameFixture.h"
#include "toolkit/frames/mdi/KTMDIChildWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/frames/mdi/KTMainClientAreaWnd.h"

namespace mditest {

constexpr DWORD kChildStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW;
// Tab-managed: no system menu (an application's tabbed documents).
constexpr DWORD kTabManagedStyle = WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_THICKFRAME;

// A toolkit MDI frame (deleted with its window) whose menu has a window popup.
template <class Frame = CKTMDIFrameWnd>
Frame* NewFrame(const CRect& rect = CRect(0, 0, 600, 400))
{
    auto* frame = new Frame;
    if (!frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect)) return nullptr;
    HMENU bar = ::CreateMenu();
    HMENU window = ::CreatePopupMenu();
    ::AppendMenuA(window, MF_STRING, ID_WINDOW_NEW, "&New Window");
    ::AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(window), "&Window");
    ::SetMenu(frame->GetSafeHwnd(), bar);
    frame->m_hMenuDefault = bar;
    frame->GetWindowMenuPopup(bar);
    frame->RecalcLayout();
    return frame;
}

// A child of the frame with a plain view (deleted with its window).
template <class Child = CKTMDIChildWnd>
Child* NewChild(CKTMDIFrameWnd& frame, const std::string& title, DWORD style = kChildStyle)
{
    auto* child = new Child;
    if (!child->Create(nullptr, title.c_str(), style, CRect(20, 20, 220, 160), &frame)) return nullptr;
    AddPlainView(child);
    child->RecalcLayout();
    return child;
}

inline HWND ActiveChild(CKTMDIFrameWnd& frame)
{
    return reinterpret_cast<HWND>(::SendMessageA(frame.m_hWndMDIClient, WM_MDIGETACTIVE, 0, 0));
}

// The labels of a tab window's tabs, in tab order.
inline std::vector<std::string> TabLabels(const CKTBaseTabWnd& tabs)
{
    std::vector<std::string> labels;
    for (int i = 0; i < tabs.GetTabsNum(); ++i) {
        CString label;
        tabs.GetTabLabel(i, label);
        labels.emplace_back(static_cast<LPCSTR>(label));
    }
    return labels;
}

class MDITest : public FramePopupsTest {
protected:
    void SetUp() override
    {
        FramePopupsTest::SetUp();
        frame = NewFrame();
        ASSERT_NE(frame, nullptr);
    }
    void TearDown() override
    {
        // A test that made a frame the main window: its end asks no thread to quit.
        app.m_pMainWnd = nullptr;
        if (frame != nullptr && ::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
        FramePopupsTest::TearDown();
    }
    CKTMainClientAreaWnd& Area() { return frame->GetClientArea(); }

    CKTMDIFrameWnd* frame = nullptr;
};

}  // namespace mditest
