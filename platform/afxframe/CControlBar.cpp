/*
 * Gives toolbars, status bars and similar windows their common life inside a frame.
 * PreCreateWindow moves the CBRS_ bits into m_dwStyle, which layout, painting and visibility
 * reports then read. OnCreate registers the bar with a frame, and OnDestroy takes it off again.
 * When the frame lays itself out, each visible, aligned bar cuts its strip from the shared
 * rectangle in OnSizeParent, sized by CalcFixedLayout, which derived bars extend. Idle messages
 * are routed to OnUpdateCmdUI with the frame that handles the commands.
 */
#include "platform/afxframe/CControlBar.h"

#include <algorithm>

#include "platform/afxframe/CDockState.h"
#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/afxwin/WindowDc.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
END_MESSAGE_MAP()

CControlBar::CControlBar() = default;

CControlBar::~CControlBar()
{
    // OnDestroy clears m_pDockSite, so this runs only for an object that goes away while still
    // attached to its window; the frame must not keep a pointer to it.
    if (m_pDockSite && m_hWnd)
        m_pDockSite->RemoveControlBar(this);
}

BOOL CControlBar::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
    // The CBRS_* styles live in m_dwStyle; the window keeps only its own.
    m_dwStyle = DWORD(cs.style) & CBRS_ALL;
    cs.style &= ~LONG(CBRS_ALL);
    cs.style |= WS_CLIPSIBLINGS;
    return TRUE;
}

int CControlBar::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    // A bar placed directly in a frame docks there; one nested in another window registers with
    // the nearest frame above it. With no frame at all, m_pDockSite stays as it was and creation
    // still succeeds.
    if (CWnd* parent = GetParent(); parent && parent->IsFrameWnd()) {
        m_pDockSite = reinterpret_cast<CFrameWnd*>(parent);
        m_pDockSite->AddControlBar(this);
    } else if (CFrameWnd* frame = GetParentFrame()) {
        m_pDockSite = frame;
        m_pDockSite->AddControlBar(this);
    }
    return 0;
}

void CControlBar::OnDestroy()
{
    if (m_pDockSite)
        m_pDockSite->RemoveControlBar(this);
    // Cleared so that the destructor does not remove the bar a second time.
    m_pDockSite = nullptr;
    CWnd::OnDestroy();
}

void CControlBar::PostNcDestroy()
{
    // This is the last call for the window, so the object may delete itself here, which requires
    // that it came from new. Nothing may touch a member afterwards.
    if (m_bAutoDelete)
        delete this;
}

void CControlBar::SetBarStyle(DWORD style)
{
    if (m_dwStyle == style)
        return;
    // Only a repaint is requested; a change of alignment takes effect at the frame's next layout.
    m_dwStyle = style;
    if (m_hWnd)
        Invalidate();
}

void CControlBar::EnableDocking(DWORD dockStyle)
{
    m_dwDockStyle = dockStyle & CBRS_ALIGN_ANY;
}

BOOL CControlBar::IsFloating() const
{
    return (m_dwStyle & CBRS_FLOATING) != 0;
}

BOOL CControlBar::IsVisible() const
{
    return m_hWnd && (GetStyle() & WS_VISIBLE);
}

BOOL CControlBar::IsDockBar() const
{
    return FALSE;
}

CFrameWnd* CControlBar::GetDockingFrame() const
{
    // The frame now above the bar wins, as it can differ from the one it registered with; the dock
    // site is the fallback.
    CFrameWnd* frame = GetParentFrame();
    return frame ? frame : m_pDockSite;
}

void CControlBar::CalcInsideRect(CRect& rect, BOOL horizontal) const
{
    const DWORD style = m_dwStyle;
    if (style & CBRS_BORDER_LEFT)
        rect.left += 1;
    if (style & CBRS_BORDER_TOP)
        rect.top += 1;
    if (style & CBRS_BORDER_RIGHT)
        rect.right -= 1;
    if (style & CBRS_BORDER_BOTTOM)
        rect.bottom -= 1;
    if (horizontal) {
        rect.left += m_cxLeftBorder;
        rect.top += m_cyTopBorder;
        rect.right -= m_cxRightBorder;
        rect.bottom -= m_cyBottomBorder;
    } else {
        // On a vertical bar the margins turn with it: the top margin goes to the left side and the
        // left margin to the top. With m_cxLeftBorder 6 and m_cyTopBorder 1, left grows by 1 and
        // top by 6. The one-pixel edges above do not turn.
        rect.left += m_cyTopBorder;
        rect.top += m_cxLeftBorder;
        rect.right -= m_cyBottomBorder;
        rect.bottom -= m_cxRightBorder;
    }
}

CSize CControlBar::CalcFixedLayout(BOOL stretch, BOOL horizontal)
{
    // The borders alone; derived bars add their content.
    CRect inside(0, 0, 0, 0);
    CalcInsideRect(inside, horizontal);
    // Insetting an empty rectangle makes its width and height negative, so negating them gives the
    // space the borders take: margins of 6 and 4 give left 6, right -4, width -10 and a cx of 10.
    CSize size(-inside.Width(), -inside.Height());
    // The huge length means "as long as there is room"; OnSizeParent cuts it down to the available
    // rectangle.
    if (stretch) {
        if (horizontal)
            size.cx = 32767;
        else
            size.cy = 32767;
    }
    return size;
}

CSize CControlBar::CalcDynamicLayout(int, DWORD)
{
    return CalcFixedLayout(TRUE, (m_dwStyle & CBRS_ORIENT_HORZ) != 0);
}

LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam)
{
    // The record is shared by the bars being laid out, so each sees what earlier ones left and
    // their order decides who gets the corners. For a stretched top bar 30 high in a rectangle of
    // 0,0,800,600, the size 32767 by 30 is cut to 800 by 30, the strip is 0,0,800,30, the
    // remaining rectangle starts at top 30, and sizeTotal.cy grows by 30.
    auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    const DWORD style = m_dwStyle;
    if (!(GetStyle() & WS_VISIBLE) || !(style & CBRS_ALIGN_ANY))
        return 0;
    const BOOL horizontal = (style & CBRS_ORIENT_HORZ) != 0;
    CRect available = layout->rect;
    CSize size = CalcFixedLayout(layout->bStretch, horizontal);
    size.cx = std::min(size.cx, LONG(available.Width()));
    size.cy = std::min(size.cy, LONG(available.Height()));
    CRect strip = available;
    if (style & CBRS_ALIGN_TOP) {
        strip.bottom = strip.top + size.cy;
        layout->rect.top = strip.bottom;
    } else if (style & CBRS_ALIGN_BOTTOM) {
        strip.top = strip.bottom - size.cy;
        layout->rect.bottom = strip.top;
    } else if (style & CBRS_ALIGN_LEFT) {
        strip.right = strip.left + size.cx;
        layout->rect.left = strip.right;
    } else {
        strip.left = strip.right - size.cx;
        layout->rect.right = strip.left;
    }
    // Thickness adds up across bars, while length keeps the longest one. Without stretching, the
    // strip is also cut to the bar's own length.
    if (horizontal) {
        layout->sizeTotal.cy += size.cy;
        layout->sizeTotal.cx = std::max(layout->sizeTotal.cx, size.cx);
        if (!layout->bStretch)
            strip.right = strip.left + size.cx;
    } else {
        layout->sizeTotal.cx += size.cx;
        layout->sizeTotal.cy = std::max(layout->sizeTotal.cy, size.cy);
        if (!layout->bStretch)
            strip.bottom = strip.top + size.cy;
    }
    // Without a deferred-position handle the pass only measures: the rectangle and totals change
    // but no window moves.
    if (layout->hDWP)
        AfxRepositionWindow(layout, m_hWnd, &strip);
    return 0;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    if (!(GetStyle() & WS_VISIBLE))
        return 0;
    // The owner's frame (or the bar's) is where the commands go.
    CWnd* owner = GetOwner();
    CFrameWnd* target = owner && owner->IsFrameWnd() ? reinterpret_cast<CFrameWnd*>(owner) : GetParentFrame();
    if (target)
        OnUpdateCmdUI(target, BOOL(wParam));
    return 0;
}

void CControlBar::OnUpdateCmdUI(CFrameWnd*, BOOL) {}

LRESULT CControlBar::OnHelpHitTest(WPARAM, LPARAM)
{
    const int id = GetDlgCtrlID();
    // A bar whose control id is 0 has no help context, and 0 reports that.
    return id ? LRESULT(HID_BASE_RESOURCE + UINT(id)) : 0;
}

void CControlBar::DelayShow(BOOL show)
{
    ShowWindow(show ? SW_SHOWNA : SW_HIDE);
    // The frame is asked for a later layout, so showing or hiding several bars need not lay it out
    // each time.
    if (CFrameWnd* frame = GetDockingFrame())
        frame->DelayRecalcLayout();
}

void CControlBar::GetBarInfo(CControlBarInfo* info)
{
    info->m_nBarID = UINT(GetDlgCtrlID());
    info->m_bVisible = IsVisible();
    info->m_bFloating = IsFloating();
    info->m_bHorz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    info->m_bDockBar = IsDockBar();
    info->m_nMRUWidth = m_nMRUWidth;
    CRect rect;
    GetWindowRect(&rect);
    // The position is stored in the parent's client coordinates; a bar without a parent keeps
    // screen coordinates.
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(&rect);
    info->m_pointPos = rect.TopLeft();
}

void CControlBar::SetBarInfo(CControlBarInfo* info, CFrameWnd* frame)
{
    // Only the width and visibility are applied here; the docking, floating and position fields
    // are not read.
    m_nMRUWidth = info->m_nMRUWidth;
    ShowWindow(info->m_bVisible ? SW_SHOWNA : SW_HIDE);
    if (frame)
        frame->DelayRecalcLayout();
}

BOOL CControlBar::OnEraseBkgnd(CDC*)
{
    return TRUE;  // DoPaint fills everything
}

void CControlBar::OnPaint()
{
    // CPaintDC also validates the update region; without it Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    DoPaint(&dc);
}

void CControlBar::DoPaint(CDC* dc)
{
    CRect rect;
    GetClientRect(&rect);
    dc->FillSolidRect(&rect, ::GetSysColor(COLOR_BTNFACE));
    DrawBorders(dc, rect);
}

void CControlBar::DrawBorders(CDC* dc, CRect& rect)
{
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    // Each edge drawn shrinks the caller's rectangle, so later edges do not overlap it and the
    // caller is left with the interior. With all four edges in 0,0,100,30, the left line runs from
    // 1 to 29 and the result is 1,1,99,29. CalcInsideRect reserves the same one pixel per edge, so
    // the two must change together.
    if (m_dwStyle & CBRS_BORDER_TOP) {
        dc->FillSolidRect(rect.left, rect.top, rect.Width(), 1, shadow);
        ++rect.top;
    }
    if (m_dwStyle & CBRS_BORDER_BOTTOM) {
        dc->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, light);
        --rect.bottom;
    }
    if (m_dwStyle & CBRS_BORDER_LEFT) {
        dc->FillSolidRect(rect.left, rect.top, 1, rect.Height(), shadow);
        ++rect.left;
    }
    if (m_dwStyle & CBRS_BORDER_RIGHT) {
        dc->FillSolidRect(rect.right - 1, rect.top, 1, rect.Height(), light);
        --rect.right;
    }
}
