// The Outlook tab window: creation, activation, mouse and drag-over.
#include "toolkit/panes/KTOutlookWnd.h"

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxframe/CView.h"
#include "platform/afxole/COleDataObject.h"

#include <algorithm>

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/panes/KTOutlookBar.h"
#include "toolkit/panes/KTOutlookButton.h"
#include "toolkit/panes/KTOutlookPopupButton.h"
#include "toolkit/panes/KTOutlookPopupWnd.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTToolbarButton.h"

IMPLEMENT_DYNCREATE(CKTOutlookWnd, CKTBaseTabWnd)

BEGIN_MESSAGE_MAP(CKTOutlookWnd, CKTBaseTabWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
    ON_WM_ERASEBKGND()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_CANCELMODE()
    ON_WM_CAPTURECHANGED()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_MESSAGE(WM_DPICHANGED_AFTERPARENT, OnDpiChangedAfterParent)
    ON_REGISTERED_MESSAGE(VIVI_UPDATETOOLTIPS, OnUpdateToolTips)
    ON_COMMAND(kShowMoreCommand, OnShowMore)
    ON_COMMAND(kShowFewerCommand, OnShowFewer)
    ON_COMMAND(kOptionsCommand, OnOptions)
    ON_UPDATE_COMMAND_UI(kShowMoreCommand, OnUpdateShowMore)
    ON_UPDATE_COMMAND_UI(kShowFewerCommand, OnUpdateShowFewer)
END_MESSAGE_MAP()

namespace {

// Both arrows share this id, so OnCommand tells them apart by window handle.
constexpr UINT kArrowControlId = 0xFFFFFFFF;
constexpr int kPageButtonPadding = 9;
constexpr DWORD kCopyKey = 8;  // MK_CONTROL

}  // namespace

CKTOutlookWnd::CKTOutlookWnd()
{
    m_btnUp.m_nFlatStyle = CKTButton::BUTTONSTYLE_SEMIFLAT;
    m_btnDown.m_nFlatStyle = CKTButton::BUTTONSTYLE_SEMIFLAT;
}

CKTOutlookWnd::~CKTOutlookWnd() = default;

CKTOutlookBar* CKTOutlookWnd::GetOwnerBar() const
{
    // Looked up from the parent on each call; null when the window sits in something other than an
    // Outlook bar, so callers test it.
    return dynamic_cast<CKTOutlookBar*>(GetParent());
}

BOOL CKTOutlookWnd::Create(const CRect& rect, CWnd* parent, UINT id)
{
    // The toolkit's plain window class: the window has no class of its own.
    if (!CWnd::Create(KTDocking::WindowClass("DAVIControlBar"), "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, parent, id))
        return FALSE;
    // Runs once the window exists, because the padding is scaled for its handle.
    CalcButtonHeight();
    SetActivateOnRelease(TRUE);
    return TRUE;
}

int CKTOutlookWnd::OnCreate(LPCREATESTRUCT cs)
{
    if (CKTBaseTabWnd::OnCreate(cs) == -1) return -1;
    CString name;
    GetWindowText(name);
    if (name.IsEmpty()) SetWindowText("ShortcutsContainer");
    // The creation width can only raise the remembered expanded width: a window created narrower,
    // perhaps collapsed, leaves it as it was.
    if (cs != nullptr) m_nExpandedWidth = std::max(m_nExpandedWidth, int(cs->cx));
    const struct { CKTOutlookSrcrollButton* arrow; int glyph; } arrows[] = {{&m_btnUp, kUpGlyph}, {&m_btnDown, kDownGlyph}};
    for (const auto& entry : arrows) {
        // The arrows start without WS_VISIBLE and with an empty rect. A failure here or at the
        // toolbar returns -1, which makes the window's creation fail.
        if (!entry.arrow->Create("", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 0, 0), this, kArrowControlId)) return -1;
        entry.arrow->SetShowText(FALSE, FALSE);
        entry.arrow->SetGlyphImage(entry.glyph, KTGetGlobalData().clrBtnText);
        entry.arrow->SetAutoRepeatDelay(int(kArrowRepeat));
    }
    constexpr DWORD kToolBarStyle = 0x50402808, kFlat = 0x800, kClearGripperAndBorders = 0xFFBFF0FF;
    if (!m_wndToolBar.CreateWithStyles(this, kFlat, kToolBarStyle, CRect(1, 1, 1, 1), kToolBarId)) return -1;
    // CKTOutlookCustomizeButton posts the chevron's commands to the toolbar's owner, so this call
    // is what brings them to the message map above.
    m_wndToolBar.SetOwner(this);
    m_wndToolBar.SetOwnerWnd(this);
    m_wndToolBar.SetWindowText("OutlookBar Toolbar");
    m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() & kClearGripperAndBorders);
    m_wndToolBar.TakeHighContrast();
    m_wndToolBar.ShowWindow(SW_HIDE);
    AddCollapseTool();
    return 0;
}

void CKTOutlookWnd::CalcButtonHeight()
{
    int margin = 0;
    const int text = GetTabTextHeight(margin);
    const int padding = KTGetGlobalUtils().ScaleIntForWindow(kPageButtonPadding, GetSafeHwnd());
    const int image = GetImageSize().cy > 0 ? GetImageSize().cy + padding : 0;
    // The taller of text and image decides. Unscaled, a text height of 20 with margin 4 gives 20 -
    // 4 + 9 = 25, while an image 24 high gives 24 + 9 = 33, so the button is 33 high. Without
    // images that term is 0 and the text decides.
    m_nButtonHeight = std::max(text - margin + padding, image);
}

int CKTOutlookWnd::GetShownPageButtonCount() const
{
    int count = 0;
    // A visible page still counts only if the layout gave its button a non-empty rect.
    for (const CKTTabInfo* info : m_tabs) count += info->m_visible && !info->m_rect.IsRectEmpty();
    return count;
}

BOOL CKTOutlookWnd::IsSinglePageHidden() const
{
    return GetVisibleTabCount() <= 1 && m_hideSingleTab;
}

// ---- activation ----

BOOL CKTOutlookWnd::ActivateTab(int tab)
{
    if (!IsValidTab(tab) || tab == m_active) return FALSE;
    // A nonzero answer vetoes the change; it is asked for before any state is altered, so a
    // refusal leaves nothing to undo.
    if (FireChangingActiveTab(tab)) return FALSE;
    // The page windows themselves: a plain window added as a page is held in a
    // docking wrapper, and hiding only what it wraps left the wrapper covering
    // the page buttons that move up.
    CWnd* previous = GetTabWndNoWrapper(m_active);
    const BOOL hadActive = m_active >= 0;
    // Decided while m_active still names the old page. The very first activation has no page to
    // slide from.
    const BOOL slide = hadActive && ShouldSlide();
    m_previousActive = m_active;
    m_active = tab;
    CWnd* window = GetTabWndNoWrapper(tab);
    // A page without a window still becomes the active tab, but the layout, focus and change
    // notification below are skipped.
    if (window == nullptr || window->GetSafeHwnd() == nullptr) return TRUE;
    if (slide) SlidePage(previous, m_previousActive, tab);
    // The old page is hidden only after the slide, which is handed its window.
    ShowTabWindow(previous, FALSE);
    RecalcTabLayout();
    if (slide) {
        if (CKTOutlookBar* bar = GetOwnerBar()) bar->OnPageActivated(tab);
    }
    // A collapsed bar shows no page: the strip's popup shows the new one.
    if (!m_rectPages.IsRectEmpty() && !m_bCollapsed) {
        window->ShowWindow(SW_SHOW);
        window->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // A pane that lays itself out on a resize does so now.
        CRect rect;
        window->GetWindowRect(rect);
        const UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
        // Setting the size it already has would send no WM_SIZE, so the page is made one pixel
        // wider and then put back: 200 becomes 201, then 200 again.
        window->SetWindowPos(nullptr, 0, 0, rect.Width() + 1, rect.Height(), flags);
        window->SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(), flags);
    }
    if (CKTOutlookBar* bar = GetOwnerBar(); bar != nullptr && bar->GetCaptionFollowsTab()) {
        bar->SetWindowText(m_tabs[tab]->m_label);
        CWnd* frame = bar->GetParentFrame();
        if (frame != nullptr) frame->RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    }
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    // The first activation, with no page active before it, leaves the focus where it is. A page
    // that stayed hidden, as in a collapsed bar, does not take it either.
    if (hadActive && window->IsWindowVisible()) FocusPage(tab);
    // Comes last, so whoever is notified finds the new page in place and painted.
    FireChangeActiveTab(tab);
    return TRUE;
}

// A view page becomes its frame's active view; any other page takes the focus.
void CKTOutlookWnd::FocusPage(int tab)
{
    auto* view = dynamic_cast<CView*>(GetTabWndNoWrapper(tab));
    CFrameWnd* frame = view != nullptr ? view->GetParentFrame() : nullptr;
    if (frame != nullptr)
        frame->SetActiveView(view);
    else
        GetTabWnd(tab)->SetFocus();
}

// ---- mouse ----

int CKTOutlookWnd::PageButtonAt(CPoint point) const
{
    // A single page whose button is hidden must not react to the pointer, so cursor, click, hover
    // and drag-over all ask through this method.
    if (IsSinglePageHidden()) return -1;
    return TabFromPoint(point);
}

BOOL CKTOutlookWnd::OnSetCursor(CWnd* window, UINT hitTest, UINT message)
{
    CPoint point;
    ::GetCursorPos(&point);
    // WM_SETCURSOR carries no position, so the pointer is read in screen coordinates and
    // converted.
    ScreenToClient(&point);
    if (hitTest == HTCLIENT && m_rectSplitter.PtInRect(point)) {
        ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
        return TRUE;
    }
    if (hitTest == HTCLIENT && PageButtonAt(point) >= 0) {
        ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
        return TRUE;
    }
    return CKTBaseTabWnd::OnSetCursor(window, hitTest, message);
}

void CKTOutlookWnd::OnLButtonDown(UINT flags, CPoint point)
{
    // The order settles who gets the press: a popup button first, then the splitter, then a page
    // button.
    if (PopupButtonDown(point)) return;
    if (m_rectSplitter.PtInRect(point)) {
        m_bSplitterDrag = TRUE;
        SetCapture();
        return;
    }
    // A press only marks the button; the page changes on release. The capture makes sure the
    // release arrives here even outside the window.
    m_nPressedTab = PageButtonAt(point);
    if (m_nPressedTab >= 0) {
        SetCapture();
        CRect rect = m_tabs[m_nPressedTab]->m_rect;
        InvalidateRect(rect);
    }
    CKTBaseTabWnd::OnLButtonDown(flags, point);
}

void CKTOutlookWnd::OnLButtonUp(UINT flags, CPoint point)
{
    if (PopupButtonUp(point)) return;
    if (m_bSplitterDrag) {
        EndSplitterDrag();
        return;
    }
    // Copied first because ReleaseCapture sends WM_CAPTURECHANGED before it returns, and its
    // handlers run in between.
    const int pressed = m_nPressedTab;
    if (GetCapture() == this) ::ReleaseCapture();
    // The pressed tab stays set while the click activates it (the slide asks).
    if (pressed >= 0 && PageButtonAt(point) == pressed) {
        if (pressed != m_active) ActivateTab(pressed);
        Invalidate();
    }
    m_nPressedTab = -1;
    CKTBaseTabWnd::OnLButtonUp(flags, point);
}

void CKTOutlookWnd::OnMouseMove(UINT flags, CPoint point)
{
    if (m_bSplitterDrag) {
        DragSplitter(point);
        return;
    }
    PopupButtonHover(flags, point);
    const int hot = PageButtonAt(point);
    // Repaints only when the hot button changes, not on each move.
    if (hot != m_nHotTab) {
        m_nHotTab = hot;
        Invalidate();
        // Leave tracking ends once WM_MOUSELEAVE is delivered. The flag avoids asking again while
        // it is running, and OnMouseLeave clears it so that a later move can restart it.
        if (!m_bMouseTracking) {
            m_bMouseTracking = CKTGlobalUtils::TrackMouseEventForWindow(GetSafeHwnd(), TME_LEAVE, 0, FALSE);
        }
    }
    CKTBaseTabWnd::OnMouseMove(flags, point);
}

LRESULT CKTOutlookWnd::OnMouseLeave(WPARAM, LPARAM)
{
    m_bMouseTracking = FALSE;
    ClearPopupButtonsHot();
    if (m_nHotTab >= 0) {
        m_nHotTab = -1;
        Invalidate();
    }
    return 0;
}

void CKTOutlookWnd::OnCancelMode()
{
    CKTBaseTabWnd::OnCancelMode();
    EndSplitterDrag();
    for (auto& button : m_popupButtons) button->m_bPressed = FALSE;
    ClearPopupButtonsHot();
    m_nPressedTab = -1;
    // Only this window's own capture is released; another window may hold it by now.
    if (GetCapture() == this) ::ReleaseCapture();
}

void CKTOutlookWnd::OnCaptureChanged(CWnd* gaining)
{
    // Once another window, or none, takes the capture, the release may never arrive here, so a
    // drag or press in progress is dropped.
    if (gaining != this) {
        m_bSplitterDrag = FALSE;
        for (auto& button : m_popupButtons) button->m_bPressed = FALSE;
    }
    CKTBaseTabWnd::OnCaptureChanged(gaining);
}

BOOL CKTOutlookWnd::PreTranslateMessage(MSG* msg)
{
    switch (msg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCMOUSEMOVE:
        // The tooltip control sees the mouse only through relayed messages. Relaying does not
        // consume them; each goes on to the base class.
        if (m_tabTooltip != nullptr) ::SendMessage(m_tabTooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
        break;
    default:
        break;
    }
    return CKTBaseTabWnd::PreTranslateMessage(msg);
}

// The arrows' clicks go to the owning bar's page scrolling; a disabled
// arrow gives the focus back to the tab window.
BOOL CKTOutlookWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const HWND from = reinterpret_cast<HWND>(lParam);
    // A command from a menu or accelerator has no control handle, so it falls through to the base
    // class and the message map.
    if (from != nullptr && (from == m_btnUp.GetSafeHwnd() || from == m_btnDown.GetSafeHwnd())) {
        CKTOutlookSrcrollButton& arrow = from == m_btnUp.GetSafeHwnd() ? m_btnUp : m_btnDown;
        if (CKTOutlookBar* bar = GetOwnerBar()) bar->ScrollActivePage(&arrow == &m_btnUp ? 0 : 1);
        // Tested after the scroll, because reaching the end of the page is what may disable the
        // arrow.
        if (!arrow.IsWindowEnabled()) SetFocus();
        return TRUE;
    }
    return CKTBaseTabWnd::OnCommand(wParam, lParam);
}

LRESULT CKTOutlookWnd::OnDpiChangedAfterParent(WPARAM, LPARAM)
{
    // The button height is scaled for the window, so it has to be renewed before the layout that
    // uses it.
    CalcButtonHeight();
    RecalcTabLayout();
    return 0;
}

void CKTOutlookWnd::OnSize(UINT type, int cx, int cy)
{
    CKTBaseTabWnd::OnSize(type, cx, cy);
    if (m_bCollapsible) {
        // Up to ten pixels over the collapsed width still count as collapsed: with a collapsed
        // width of 30, 40 is collapsed and 41 is not. The expanded width is recorded only above
        // that limit, so collapsing does not overwrite the width to return to.
        m_bCollapsed = cx <= GetCollapsedWidth() + 10;
        if (!m_bCollapsed) m_nExpandedWidth = cx;
    }
    RecalcTabLayout();
}

// ---- a pane button dragged over a page button ----

DWORD CKTOutlookWnd::OnTabDragEnter(COleDataObject* data, DWORD keyState, CPoint point)
{
    return OnTabDragOver(data, keyState, point);
}

DWORD CKTOutlookWnd::OnTabDragOver(COleDataObject* data, DWORD keyState, CPoint point)
{
    if (data == nullptr) return DROPEFFECT_NONE;
    // A temporary button is rebuilt from the drag data just to learn its type and is deleted at
    // once; the result of the cast is taken before that.
    CKTToolbarButton* button = CKTToolbarButton::CreateFromOleData(*data);
    const BOOL outlook = dynamic_cast<CKTOutlookButton*>(button) != nullptr;
    delete button;
    if (!outlook) return DROPEFFECT_NONE;
    const int tab = PageButtonAt(point);
    // Hovering over a page button during the drag opens that page, so the dragged button can be
    // dropped on it.
    if (tab >= 0 && tab != m_active) ActivateTab(tab);
    // The effect is answered for any point in the window, not only over a page button.
    return (keyState & kCopyKey) != 0 ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}
