/*
 * Makes a zero-sized pane without WS_VISIBLE, leaving its placing to the tab row that takes it in,
 * and routes background erasing to the class.
 */
#include "toolkit/docking/KTDummyDockingControlBar.h"

namespace {

constexpr UINT kDummyId = static_cast<UINT>(-2);
constexpr DWORD kTabbedStyle = 0x20;
constexpr DWORD kPaneStyle = 0x0F;

}  // namespace

BEGIN_MESSAGE_MAP(CKTDummyDockingControlBar, CKTDockingControlBar)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CKTDummyDockingControlBar::CreateDummy(CWnd* parent)
{
    return CreatePaneEx(0, "", parent, CRect(0, 0, 0, 0), FALSE, kDummyId, WS_CHILD, kTabbedStyle, kPaneStyle);
}
