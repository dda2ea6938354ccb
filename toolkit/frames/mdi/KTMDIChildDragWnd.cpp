/*
 * Builds a disabled topmost popup from the active child's snapshot and the source group's tabs,
 * then moves it with the cursor. Create needs the source group to have an active MDI child.
 * MoveToCursor places the popup and works out the target frame afresh on each call, and painting
 * reads the tabs live from the source group. For that reason the code checks that the source still
 * has a window before it asks for tabs.
 */
#include "toolkit/frames/mdi/KTMDIChildDragWnd.h"

#include "toolkit/docking/KTTabInfo.h"

#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/docking/KTTabInfo.h"
#include "toolkit/docking/KTTabWnd.h"
#include "toolkit/frames/KTFrameImpl.h"
#include "toolkit/frames/mdi/KTMDIChildWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/themes/KTVisualManager.h"

HWND CKTMDIChildDragWnd::s_hLive = nullptr;

BEGIN_MESSAGE_MAP(CKTMDIChildDragWnd, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CKTMDIChildDragWnd::CKTMDIChildDragWnd(HWND ownerClient) : m_hOwnerClient(ownerClient) {}

CKTMDIChildDragWnd::~CKTMDIChildDragWnd()
{
    // The target is kept as a handle and looked up again here, so a frame that closed during the
    // drag is passed over instead of being reached through a stale pointer.
    auto* target = ::IsWindow(m_hTargetFrame) ? dynamic_cast<CKTMDIFrameWnd*>(CWnd::FromHandlePermanent(m_hTargetFrame))
                                              : nullptr;
    if (target != nullptr) target->GetClientArea().ShowNewGroupMarker(nullptr);
}

BOOL CKTMDIChildDragWnd::Create(const std::vector<CKTMDIChildWnd*>& children, CKTTabWnd* source)
{
    m_children.insert(m_children.end(), children.begin(), children.end());
    if (m_children.empty() || source == nullptr) return FALSE;
    auto* active = dynamic_cast<CKTMDIChildWnd*>(source->GetActiveTabWnd());
    if (active == nullptr) return FALSE;
    // The snapshot is taken before the popup exists, because the popup is created over this same
    // area of the screen.
    if (CurrentWorkspace() != nullptr) globalUtils.CaptureWindowBitmap(m_snapshot, active->GetSafeHwnd());
    m_pSource = source;
    CRect rect;
    active->GetClientRect(rect);
    active->ClientToScreen(rect);
    // The popup is the active child's client area plus one tab strip: a client of 600 by 400 with
    // a strip of 24 gives 600 by 424.
    rect.bottom += source->GetTabsHeight();
    LPCSTR windowClass = AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursor(nullptr, IDC_ARROW),
                                             reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    // A disabled window takes no mouse input, so the popup can stay under the cursor during the
    // drag.
    if (!CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, windowClass, "", WS_POPUP | WS_DISABLED, rect, nullptr, 0))
        return FALSE;
    s_hLive = GetSafeHwnd();
    return TRUE;
}

void CKTMDIChildDragWnd::MoveToCursor()
{
    CRect window;
    GetWindowRect(window);
    CPoint cursor;
    ::GetCursorPos(&cursor);
    // This is the fallback grip: half the width and half a caption height, used when the first
    // child's tab can't be found in the source.
    int dx = window.Width() / 2;
    int dy = globalUtils.GetSystemMetricsForWindow(GetSafeHwnd(), SM_CYCAPTION) / 2;
    const int tab = m_pSource != nullptr && m_pSource->GetSafeHwnd() != nullptr && !m_children.empty()
                        ? m_pSource->GetTabFromHwnd(m_children.front()->GetSafeHwnd())
                        : -1;
    CRect tabRect;
    if (tab >= 0 && m_pSource->GetTabRect(tab, tabRect)) {
        dx = tabRect.Width() / 2;
        dy = tabRect.Height() / 2;
        // The cursor holds the middle of the first tab. With tabs at the bottom, a tab 22 high in
        // a window of 424 gives 11 + (424 - 22) = 413 from the top.
        if (!m_pSource->IsTabsOnTop()) dy += window.Height() - tabRect.Height();
    }
    SetWindowPos(&CWnd::wndTop, cursor.x - dx, cursor.y - dy, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ShowWindow(SW_SHOWNOACTIVATE);

    m_hTargetFrame = nullptr;
    for (CFrameWnd* frame : ToolkitFrameList()) {
        auto* mdi = dynamic_cast<CKTMDIFrameWnd*>(frame);
        if (mdi == nullptr || mdi->GetSafeHwnd() == nullptr) continue;
        CKTMainClientAreaWnd& area = mdi->GetClientArea();
        // The client area the drag started from is never a target here, so only other frames can
        // be chosen.
        if (area.GetSafeHwnd() == nullptr || area.GetSafeHwnd() == m_hOwnerClient) continue;
        CRect client;
        area.GetWindowRect(client);
        // The first frame in the list whose client area holds the cursor becomes the target. An
        // area the cursor is outside of drops its highlight, which clears the mark when the cursor
        // leaves it.
        if (!client.PtInRect(cursor) || m_hTargetFrame != nullptr) {
            if (!client.PtInRect(cursor)) area.HighlightDropTarget(nullptr);
            continue;
        }
        area.HighlightDropTarget(m_children.front());
        m_hTargetFrame = mdi->GetSafeHwnd();
    }
    if (m_hTargetFrame == nullptr) ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
}

void CKTMDIChildDragWnd::OnPaint()
{
    CKTPaintDC dc(this);
    CRect client;
    GetClientRect(client);
    ::FillRect(dc.GetSafeHdc(), &client, static_cast<HBRUSH>(globalData.brBtnFace.GetSafeHandle()));
    if (m_pSource != nullptr && m_pSource->GetSafeHwnd() != nullptr) DrawTabs(dc, client);
    const int strip = m_pSource != nullptr && m_pSource->GetSafeHwnd() != nullptr ? m_pSource->GetTabsHeight() : 0;
    if (m_snapshot.GetSafeHandle() != nullptr) {
        CRect picture = client;
        if (m_pSource != nullptr && m_pSource->IsTabsOnTop())
            picture.top += strip;
        else
            picture.bottom -= strip;
        ::DrawStateA(dc.GetSafeHdc(), nullptr, nullptr, reinterpret_cast<LPARAM>(m_snapshot.GetSafeHandle()), 0,
                     picture.left, picture.top, picture.Width(), picture.Height(), DST_BITMAP);
    }
    dc.Draw3dRect(client, globalData.clrBtnShadow, globalData.clrBtnShadow);
}

// The dragged tabs side by side from x = 5, drawn as active tabs by the look.
void CKTMDIChildDragWnd::DrawTabs(CDC& dc, const CRect& client)
{
    CKTVisualManager* look = CKTVisualManager::Current();
    COLORREF face = 0, dark = 0, text = 0, highlight = 0, darkShadow = 0, light = 0;
    CBrush* faceBrush = nullptr;
    CBrush* darkShadowBrush = nullptr;
    look->GetTabColors(m_pSource, FALSE, face, dark, text, highlight, darkShadow, light, faceBrush, darkShadowBrush);
    CPen pen(PS_SOLID, 1, face);
    // Bold as the group draws its active tab, when it has no font of its own.
    HFONT font = m_pSource->IsActiveTabDrawnBold()
                     ? static_cast<HFONT>(globalUtils.GetBoldFont(GetSafeHwnd()).GetSafeHandle())
                     : m_pSource->GetTabFont();
    HGDIOBJ oldFont = font != nullptr ? dc.SelectObject(font) : nullptr;
    CPen* oldPen = dc.SelectObject(&pen);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const int strip = m_pSource->GetTabsHeight();
    // Bottom tabs are placed from the lower edge: a client height of 424 with a strip of 24 gives
    // a top of 398.
    const int top = m_pSource->IsTabsOnTop() ? 3 : client.Height() - strip - 2;
    int x = 5;
    for (CKTMDIChildWnd* child : m_children) {
        const int tab = m_pSource->GetTabFromHwnd(child->GetSafeHwnd());
        CRect rect;
        if (tab < 0 || !m_pSource->GetTabRect(tab, rect)) continue;
        // The shift moves the tab from its place in the group to the next free place here. A first
        // tab at left 120 moves by 5 - 120 = -115, and if it is 80 wide the next one starts at 85.
        const CSize shift(x - rect.left, top - rect.top);
        rect.OffsetRect(shift);
        x += rect.Width();
        // What the look reads of the tab itself moves with it, and the tab is
        // drawn in the active group's look, whatever has the focus meanwhile.
        CKTTabInfo* info = m_pSource->Tab(tab);
        const CRect stored = info->m_rect;
        if (!stored.IsRectEmpty()) info->m_rect.OffsetRect(shift);
        // The source group is a live window that paints itself, so both its active look and the
        // tab's rectangle are put back right after each tab is drawn.
        const BOOL activeLook = m_pSource->m_groupActiveLook;
        m_pSource->m_groupActiveLook = TRUE;
        look->DrawTab(&dc, rect, tab, TRUE, m_pSource);
        m_pSource->m_groupActiveLook = activeLook;
        info->m_rect = stored;
    }
    dc.SetBkMode(oldMode);
    // The local pen must be out of the device context before it is destroyed at the end of this
    // method.
    dc.SelectObject(oldPen);
    if (oldFont != nullptr) dc.SelectObject(oldFont);
}

void CKTMDIChildDragWnd::PostNcDestroy()
{
    s_hLive = nullptr;
    CWnd::PostNcDestroy();
    // The object must have been allocated with new, and nothing may touch it after this line.
    delete this;
}
