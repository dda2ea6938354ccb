#include "platform/afxframe/CSplitterWnd.h"

#include <algorithm>

#include "platform/afxframe/CCreateContext.h"
#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxframe/CView.h"
#include "platform/afxframe/DialogChild.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/afxwin/WindowDc.h"

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_KEYDOWN()
    ON_WM_CANCELMODE()
    ON_WM_CAPTURECHANGED()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CSplitterWnd::CSplitterWnd() = default;

CSplitterWnd::~CSplitterWnd() = default;

BOOL CSplitterWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, nullptr,
                                           reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
    cs.style |= WS_CLIPCHILDREN;
    return TRUE;
}

BOOL CSplitterWnd::CreateStatic(CWnd* parent, int rows, int cols, DWORD style, UINT id)
{
    if (!parent || rows < 1 || cols < 1 || rows > kMaxPanes || cols > kMaxPanes)
        return FALSE;
    m_nRows = m_nMaxRows = rows;
    m_nCols = m_nMaxCols = cols;
    m_pRowInfo.assign(size_t(rows), CRowColInfo{});
    m_pColInfo.assign(size_t(cols), CRowColInfo{});
    // Sized once the panes exist: by the frame's layout, or by the owner of a dialog.
    return CWnd::Create(nullptr, nullptr, style | WS_CHILD, CRect(0, 0, 0, 0), parent, id);
}

BOOL CSplitterWnd::CreateView(int row, int col, CRuntimeClass* viewClass, SIZE initialSize, CCreateContext* context)
{
    if (row < 0 || row >= m_nRows || col < 0 || col >= m_nCols || !viewClass || GetPane(row, col))
        return FALSE;
    m_pColInfo[size_t(col)].nIdealSize = initialSize.cx;
    m_pRowInfo[size_t(row)].nIdealSize = initialSize.cy;
    CObject* object = viewClass->CreateObject();
    auto* pane = dynamic_cast<CWnd*>(object);
    if (!pane) {
        delete object;
        return FALSE;
    }
    // The splitter draws the panes' borders itself.
    if (!pane->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, UINT(IdFromRowCol(row, col)),
                      context))
        return FALSE;  // a view deletes itself; other panes are the caller's
    return TRUE;
}

BOOL CSplitterWnd::CreateScrollBarCtrl(DWORD style, UINT id)
{
    return ::CreateWindowExA(0, "ScrollBar", nullptr, style | WS_CHILD, 0, 0, 1, 1, m_hWnd,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), AfxGetInstanceHandle(),
                             nullptr) != nullptr;
}

// ---- Panes ------------------------------------------------------------------------------------

int CSplitterWnd::IdFromRowCol(int row, int col) const
{
    return AFX_IDW_PANE_FIRST + row * 16 + col;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const
{
    if (!m_hWnd)
        return nullptr;
    HWND pane = ::GetDlgItem(m_hWnd, IdFromRowCol(row, col));
    return pane ? CWnd::FromHandle(pane) : nullptr;
}

BOOL CSplitterWnd::IsChildPane(CWnd* window, int* row, int* col)
{
    if (!window || !window->m_hWnd || ::GetParent(window->m_hWnd) != m_hWnd)
        return FALSE;
    const int id = window->GetDlgCtrlID() - AFX_IDW_PANE_FIRST;
    if (id < 0 || id / 16 >= m_nRows || id % 16 >= m_nCols)
        return FALSE;
    if (row)
        *row = id / 16;
    if (col)
        *col = id % 16;
    return TRUE;
}

void CSplitterWnd::GetRowInfo(int row, int& current, int& minimum) const
{
    current = m_pRowInfo.at(size_t(row)).nCurSize;
    minimum = m_pRowInfo.at(size_t(row)).nMinSize;
}

void CSplitterWnd::SetRowInfo(int row, int ideal, int minimum)
{
    m_pRowInfo.at(size_t(row)).nIdealSize = std::max(ideal, 0);
    m_pRowInfo.at(size_t(row)).nMinSize = std::max(minimum, 0);
}

void CSplitterWnd::GetColumnInfo(int col, int& current, int& minimum) const
{
    current = m_pColInfo.at(size_t(col)).nCurSize;
    minimum = m_pColInfo.at(size_t(col)).nMinSize;
}

void CSplitterWnd::SetColumnInfo(int col, int ideal, int minimum)
{
    m_pColInfo.at(size_t(col)).nIdealSize = std::max(ideal, 0);
    m_pColInfo.at(size_t(col)).nMinSize = std::max(minimum, 0);
}

CWnd* CSplitterWnd::GetActivePane(int* row, int* col)
{
    // The frame's active view when it is one of the panes, else the pane with the focus.
    CWnd* pane = nullptr;
    if (CFrameWnd* frame = GetParentFrame())
        pane = frame->GetActiveView();
    if (!pane || !IsChildPane(pane, row, col)) {
        pane = CWnd::GetFocus();
        if (!IsChildPane(pane, row, col))
            pane = nullptr;
    }
    return pane;
}

void CSplitterWnd::SetActivePane(int row, int col, CWnd* window)
{
    CWnd* pane = window ? window : GetPane(row, col);
    if (!pane)
        return;
    CFrameWnd* frame = GetParentFrame();
    if (frame && pane->IsKindOf(RUNTIME_CLASS(CView)))
        frame->SetActiveView(static_cast<CView*>(pane));
    else
        pane->SetFocus();
}

BOOL CSplitterWnd::CanActivateNext(BOOL)
{
    return m_nRows * m_nCols > 1;
}

void CSplitterWnd::ActivateNext(BOOL previous)
{
    int row = 0;
    int col = 0;
    if (!GetActivePane(&row, &col))
        return;
    const int count = m_nRows * m_nCols;
    const int index = (row * m_nCols + col + (previous ? count - 1 : 1)) % count;
    SetActivePane(index / m_nCols, index % m_nCols);
}

BOOL CSplitterWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    return CWnd::OnCommand(wParam, lParam) || AfxForwardCommandToOwner(this, wParam, lParam);
}

BOOL CSplitterWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return CWnd::OnNotify(wParam, lParam, result) || AfxForwardNotifyToOwner(this, wParam, lParam, result);
}

// ---- Layout ---------------------------------------------------------------------------------------

void CSplitterWnd::LayoutLine(std::vector<CRowColInfo>& info, int count, int size, int gap)
{
    int left = size;
    for (int i = 0; i < count; ++i) {
        CRowColInfo& one = info[size_t(i)];
        if (i == count - 1) {
            one.nCurSize = std::max(left, 0);  // the last takes the rest
            break;
        }
        int want = std::min(one.nIdealSize, std::max(left - gap, 0));
        if (want < one.nMinSize)
            want = 0;  // too small to show
        one.nCurSize = want;
        left -= want + gap;
    }
}

int CSplitterWnd::ColumnLeft(int col) const
{
    int x = 0;
    for (int i = 0; i < col; ++i)
        x += m_pColInfo[size_t(i)].nCurSize + m_cxSplitterGap;
    return x;
}

int CSplitterWnd::RowTop(int row) const
{
    int y = 0;
    for (int i = 0; i < row; ++i)
        y += m_pRowInfo[size_t(i)].nCurSize + m_cySplitterGap;
    return y;
}

CRect CSplitterWnd::PaneRect(int row, int col) const
{
    const int left = ColumnLeft(col);
    const int top = RowTop(row);
    return CRect(left, top, left + m_pColInfo[size_t(col)].nCurSize, top + m_pRowInfo[size_t(row)].nCurSize);
}

CRect CSplitterWnd::BarRect(HitKind kind, int index) const
{
    CRect client;
    GetClientRect(&client);
    if (kind == vSplitterBar) {
        const int left = ColumnLeft(index) + m_pColInfo[size_t(index)].nCurSize;
        return CRect(left, client.top, left + m_cxSplitterGap, client.bottom);
    }
    const int top = RowTop(index) + m_pRowInfo[size_t(index)].nCurSize;
    return CRect(client.left, top, client.right, top + m_cySplitterGap);
}

void CSplitterWnd::RecalcLayout()
{
    if (!m_hWnd || m_nRows == 0 || m_nCols == 0)
        return;
    CRect client;
    GetClientRect(&client);
    LayoutLine(m_pColInfo, m_nCols, client.Width(), m_cxSplitterGap);
    LayoutLine(m_pRowInfo, m_nRows, client.Height(), m_cySplitterGap);
    HDWP positions = ::BeginDeferWindowPos(m_nRows * m_nCols);
    for (int row = 0; row < m_nRows; ++row) {
        for (int col = 0; col < m_nCols; ++col) {
            CWnd* pane = GetPane(row, col);
            if (!pane)
                continue;
            CRect rect = PaneRect(row, col);
            rect.DeflateRect(m_cxBorder, m_cyBorder);  // the border drawn around the pane
            if (rect.Width() <= 0 || rect.Height() <= 0)
                rect.SetRectEmpty();
            positions = ::DeferWindowPos(positions, pane->m_hWnd, nullptr, rect.left, rect.top, rect.Width(),
                                         rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    ::EndDeferWindowPos(positions);
    OnDrawSplitter(nullptr, splitBar, client);  // the bars move: repaint
}

void CSplitterWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    if (type != SIZE_MINIMIZED)
        RecalcLayout();
}

// ---- Drawing ----------------------------------------------------------------------------------------

void CSplitterWnd::OnDrawSplitter(CDC* dc, ESplitType type, const CRect& rect)
{
    if (!dc) {
        RedrawWindow(&rect, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
        return;
    }
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    switch (type) {
    case splitBorder: {
        // A sunken edge around the pane.
        CRect edge = rect;
        dc->Draw3dRect(&edge, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
        edge.DeflateRect(1, 1);
        dc->Draw3dRect(&edge, ::GetSysColor(COLOR_3DDKSHADOW), ::GetSysColor(COLOR_3DLIGHT));
        break;
    }
    case splitBox:
    case splitBar:
    case splitIntersection:
        dc->FillSolidRect(&rect, face);
        break;
    }
}

void CSplitterWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    for (int col = 0; col + 1 < m_nCols; ++col)
        OnDrawSplitter(&dc, splitBar, BarRect(vSplitterBar, col));
    for (int row = 0; row + 1 < m_nRows; ++row)
        OnDrawSplitter(&dc, splitBar, BarRect(hSplitterBar, row));
    for (int row = 0; row + 1 < m_nRows; ++row) {
        for (int col = 0; col + 1 < m_nCols; ++col) {
            CRect cross = BarRect(vSplitterBar, col) & BarRect(hSplitterBar, row);
            OnDrawSplitter(&dc, splitIntersection, cross);
        }
    }
    for (int row = 0; row < m_nRows; ++row) {
        for (int col = 0; col < m_nCols; ++col) {
            const CRect pane = PaneRect(row, col);
            if (!pane.IsRectEmpty())
                OnDrawSplitter(&dc, splitBorder, pane);
        }
    }
}

void CSplitterWnd::OnInvertTracker(const CRect& rect)
{
    if (rect.IsRectEmpty())
        return;
    // The tracker crosses the panes: drawn without clipping the children.
    // Inverting twice restores every pixel.
    const bool clipsChildren = (GetStyle() & WS_CLIPCHILDREN) != 0;
    if (clipsChildren)
        ModifyStyle(WS_CLIPCHILDREN, 0);
    {
        CClientDC dc(this);
        dc.PatBlt(rect.left, rect.top, rect.Width(), rect.Height(), DSTINVERT);
    }
    if (clipsChildren)
        ModifyStyle(0, WS_CLIPCHILDREN);
}

// ---- Tracking -----------------------------------------------------------------------------------------

CSplitterWnd::Hit CSplitterWnd::HitTest(CPoint point) const
{
    Hit hit;
    for (int col = 0; col + 1 < m_nCols; ++col) {
        if (BarRect(vSplitterBar, col).PtInRect(point)) {
            hit.kind = vSplitterBar;
            hit.col = col;
        }
    }
    for (int row = 0; row + 1 < m_nRows; ++row) {
        if (BarRect(hSplitterBar, row).PtInRect(point)) {
            hit.row = row;
            hit.kind = hit.kind == vSplitterBar ? splitterIntersection : hSplitterBar;
        }
    }
    return hit;
}

BOOL CSplitterWnd::OnSetCursor(CWnd* window, UINT hitTest, UINT message)
{
    if (hitTest == HTCLIENT && window == this) {
        CPoint point;
        ::GetCursorPos(&point);
        ScreenToClient(&point);
        const Hit hit = m_bTracking ? m_htTrack : HitTest(point);
        LPCSTR shape = hit.kind == vSplitterBar ? IDC_SIZEWE
                       : hit.kind == hSplitterBar ? IDC_SIZENS
                       : hit.kind == splitterIntersection ? IDC_SIZEALL
                                                          : IDC_ARROW;
        ::SetCursor(::LoadCursorA(nullptr, shape));
        return TRUE;
    }
    return CWnd::OnSetCursor(window, hitTest, message);
}

void CSplitterWnd::OnLButtonDown(UINT flags, CPoint point)
{
    if (m_bTracking)
        return;
    const Hit hit = HitTest(point);
    if (hit.kind == noHit) {
        CWnd::OnLButtonDown(flags, point);
        return;
    }
    StartTracking(hit, point);
}

void CSplitterWnd::StartTracking(const Hit& hit, CPoint point)
{
    m_htTrack = hit;
    CRect client;
    GetClientRect(&client);
    m_rectTracker.SetRectEmpty();
    m_rectTracker2.SetRectEmpty();
    m_rectLimit = client;
    if (hit.kind == vSplitterBar || hit.kind == splitterIntersection) {
        m_rectTracker = BarRect(vSplitterBar, hit.col);
        // The bar stays between the neighbouring bars (or the edges).
        m_rectLimit.left = ColumnLeft(hit.col);
        m_rectLimit.right = hit.col + 2 < m_nCols ? ColumnLeft(hit.col + 2) - m_cxSplitterGap : client.right;
    }
    if (hit.kind == hSplitterBar || hit.kind == splitterIntersection) {
        CRect& rect = hit.kind == splitterIntersection ? m_rectTracker2 : m_rectTracker;
        rect = BarRect(hSplitterBar, hit.row);
        m_rectLimit.top = RowTop(hit.row);
        m_rectLimit.bottom = hit.row + 2 < m_nRows ? RowTop(hit.row + 2) - m_cySplitterGap : client.bottom;
    }
    m_ptTrackOffset = CPoint(point.x - m_rectTracker.left,
                             point.y - (hit.kind == splitterIntersection ? m_rectTracker2.top : m_rectTracker.top));
    m_hWndFocusBefore = ::GetFocus();
    m_bTracking = TRUE;
    SetCapture();
    SetFocus();  // Esc comes here
    UpdateWindow();
    OnInvertTracker(m_rectTracker);
    OnInvertTracker(m_rectTracker2);
}

void CSplitterWnd::MoveTracker(CPoint point)
{
    OnInvertTracker(m_rectTracker);
    OnInvertTracker(m_rectTracker2);
    auto clampTo = [](int value, int low, int high) { return std::max(low, std::min(value, high)); };
    if (m_htTrack.kind == vSplitterBar || m_htTrack.kind == splitterIntersection) {
        const int left = clampTo(point.x - m_ptTrackOffset.x, m_rectLimit.left,
                                 m_rectLimit.right - m_cxSplitterGap);
        m_rectTracker.OffsetRect(left - m_rectTracker.left, 0);
    }
    if (m_htTrack.kind == hSplitterBar || m_htTrack.kind == splitterIntersection) {
        CRect& rect = m_htTrack.kind == splitterIntersection ? m_rectTracker2 : m_rectTracker;
        const int top = clampTo(point.y - m_ptTrackOffset.y, m_rectLimit.top, m_rectLimit.bottom - m_cySplitterGap);
        rect.OffsetRect(0, top - rect.top);
    }
    OnInvertTracker(m_rectTracker);
    OnInvertTracker(m_rectTracker2);
}

void CSplitterWnd::OnMouseMove(UINT flags, CPoint point)
{
    if (m_bTracking)
        MoveTracker(point);
    else
        CWnd::OnMouseMove(flags, point);
}

void CSplitterWnd::OnLButtonUp(UINT flags, CPoint point)
{
    if (m_bTracking)
        StopTracking(TRUE);
    else
        CWnd::OnLButtonUp(flags, point);
}

void CSplitterWnd::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (m_bTracking && key == VK_ESCAPE) {
        StopTracking(FALSE);
        return;
    }
    CWnd::OnKeyDown(key, repeat, flags);
}

void CSplitterWnd::OnCancelMode()
{
    StopTracking(FALSE);
    CWnd::OnCancelMode();
}

void CSplitterWnd::OnCaptureChanged(CWnd* window)
{
    CWnd::OnCaptureChanged(window);
    if (m_bTracking && (!window || window->m_hWnd != m_hWnd))
        StopTracking(FALSE);
}

void CSplitterWnd::StopTracking(BOOL accept)
{
    if (!m_bTracking)
        return;
    m_bTracking = FALSE;  // first: releasing the capture comes back through OnCaptureChanged
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    OnInvertTracker(m_rectTracker);
    OnInvertTracker(m_rectTracker2);
    if (m_hWndFocusBefore && ::IsWindow(m_hWndFocusBefore))
        ::SetFocus(m_hWndFocusBefore);
    m_hWndFocusBefore = nullptr;
    if (!accept)
        return;
    if (m_htTrack.kind == vSplitterBar || m_htTrack.kind == splitterIntersection) {
        CRowColInfo& col = m_pColInfo[size_t(m_htTrack.col)];
        col.nIdealSize = m_rectTracker.left - ColumnLeft(m_htTrack.col);
        // The next column keeps its right edge where it was.
        if (m_htTrack.col + 2 < m_nCols) {
            CRowColInfo& next = m_pColInfo[size_t(m_htTrack.col + 1)];
            next.nIdealSize = m_rectLimit.right - m_rectTracker.right;
        }
    }
    if (m_htTrack.kind == hSplitterBar || m_htTrack.kind == splitterIntersection) {
        const CRect& rect = m_htTrack.kind == splitterIntersection ? m_rectTracker2 : m_rectTracker;
        CRowColInfo& row = m_pRowInfo[size_t(m_htTrack.row)];
        row.nIdealSize = rect.top - RowTop(m_htTrack.row);
        if (m_htTrack.row + 2 < m_nRows) {
            CRowColInfo& next = m_pRowInfo[size_t(m_htTrack.row + 1)];
            next.nIdealSize = m_rectLimit.bottom - rect.bottom;
        }
    }
    RecalcLayout();
}
