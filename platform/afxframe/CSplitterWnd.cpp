/*
 * Divides a window into rows and columns of panes with draggable bars between them, either fixed
 * in number (CreateStatic) or split and joined while running (Create). A pane is found by a child
 * id computed from its row and column, so the ids, m_nRows, m_nCols and the size records have to
 * change together. Changes of size are written as ideal sizes; RecalcLayout turns them into
 * current sizes, from which drawing, hit testing and tracking work. A drag runs from OnLButtonDown
 * through MoveTracker to StopTracking, and if accepted ApplyDrop resizes, splits or deletes.
 */
#include "platform/afxframe/CSplitterWnd.h"

#include <algorithm>

#include "platform/afxframe/CCreateContext.h"
#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxframe/CView.h"
#include "platform/afxframe/DialogChild.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/afxwin/CScrollBar.h"
#include "platform/afxwin/WindowDc.h"

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_KEYDOWN()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_CANCELMODE()
    ON_WM_CAPTURECHANGED()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CSplitterWnd::CSplitterWnd() = default;

CSplitterWnd::~CSplitterWnd() = default;

BOOL CSplitterWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // A window class takes a system colour in place of a brush as the colour's number plus one.
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, nullptr,
                                           reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
    // Keeps the splitter's own painting off its panes; OnInvertTracker lifts this for as long as
    // it draws.
    cs.style |= WS_CLIPCHILDREN;
    return TRUE;
}

BOOL CSplitterWnd::CreateStatic(CWnd* parent, int rows, int cols, DWORD style, UINT id)
{
    if (!parent || rows < 1 || cols < 1 || rows > kMaxPanes || cols > kMaxPanes)
        return FALSE;
    m_nRows = m_nMaxRows = rows;
    m_nCols = m_nMaxCols = cols;
    // The records come before the window, because a WM_SIZE during creation can already reach
    // RecalcLayout, which indexes them.
    m_pRowInfo.assign(size_t(rows), CRowColInfo{});
    m_pColInfo.assign(size_t(cols), CRowColInfo{});
    // Sized once the panes exist: by the frame's layout, or by the owner of a dialog.
    return CWnd::Create(nullptr, nullptr, style | WS_CHILD, CRect(0, 0, 0, 0), parent, id);
}

BOOL CSplitterWnd::Create(CWnd* parent, int maxRows, int maxCols, SIZE sizeMin, CCreateContext* context,
                          DWORD style, UINT id)
{
    // Up to two rows and two columns, and a view class to make more of.
    if (!parent || maxRows < 1 || maxCols < 1 || maxRows > 2 || maxCols > 2 || !context ||
        !context->m_pNewViewClass)
        return FALSE;
    m_dwSplitStyle = style | SPLS_DYNAMIC_SPLIT;
    m_bHasHScroll = (style & WS_HSCROLL) != 0;
    m_bHasVScroll = (style & WS_VSCROLL) != 0;
    m_pDynamicViewClass = context->m_pNewViewClass;
    m_sizeMin = CSize(std::max(sizeMin.cx, LONG(0)), std::max(sizeMin.cy, LONG(0)));
    m_nRows = m_nCols = 1;
    m_nMaxRows = maxRows;
    m_nMaxCols = maxCols;
    // The lists have room for the maximum from the start although only one pane exists, so a later
    // split just fills in the next entry.
    m_pRowInfo.assign(size_t(maxRows), CRowColInfo{0, 0, 0});
    m_pColInfo.assign(size_t(maxCols), CRowColInfo{0, 0, 0});
    for (auto& info : m_pRowInfo)
        info.nMinSize = m_sizeMin.cy;
    for (auto& info : m_pColInfo)
        info.nMinSize = m_sizeMin.cx;
    // The scroll bars are the splitter's children, not its own.
    const DWORD windowStyle = (style & ~DWORD(WS_HSCROLL | WS_VSCROLL | 0xFFFFu)) | WS_CHILD;
    // The low 16 bits masked off above are where Windows keeps styles particular to a window
    // class; the splitter's own flags stay in m_dwSplitStyle.
    if (!CWnd::Create(nullptr, nullptr, windowStyle, CRect(0, 0, 0, 0), parent, id))
        return FALSE;
    // The bars are made before the view so that the view can find them when it first sets its
    // scroll range. On failure, destroying the splitter takes along whichever children were
    // already made.
    if ((m_bHasHScroll && !CreateSharedScrollBar(TRUE, 0)) || (m_bHasVScroll && !CreateSharedScrollBar(FALSE, 0)) ||
        !CreateView(0, 0, m_pDynamicViewClass, CSize(0, 0), context)) {
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

BOOL CSplitterWnd::CreateView(int row, int col, CRuntimeClass* viewClass, SIZE initialSize, CCreateContext* context)
{
    // A place outside the current counts is refused, and so is one that already holds a pane.
    if (row < 0 || row >= m_nRows || col < 0 || col >= m_nCols || !viewClass || GetPane(row, col))
        return FALSE;
    // Each pane made in a column sets that column's ideal width, and likewise for rows, so the
    // last call decides. Callers adding to an existing line must pass its present size.
    m_pColInfo[size_t(col)].nIdealSize = initialSize.cx;
    m_pRowInfo[size_t(row)].nIdealSize = initialSize.cy;
    CObject* object = viewClass->CreateObject();
    auto* pane = dynamic_cast<CWnd*>(object);
    if (!pane) {
        // The class may have failed to create anything, or made an object that is not a window;
        // deleting null does nothing.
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
    // The bar starts at 1 by 1 pixel until LayoutScrollBars places it. For a child window the menu
    // argument carries the id, by which the layout and the panes look the bar up.
    return ::CreateWindowExA(0, "ScrollBar", nullptr, style | WS_CHILD, 0, 0, 1, 1, m_hWnd,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), AfxGetInstanceHandle(),
                             nullptr) != nullptr;
}

BOOL CSplitterWnd::CreateSharedScrollBar(BOOL horizontal, int index)
{
    // The index is a column for a horizontal bar and a row for a vertical one.
    const UINT id = UINT(horizontal ? AFX_IDW_HSCROLL_FIRST + index : AFX_IDW_VSCROLL_FIRST + index);
    return CreateScrollBarCtrl((horizontal ? SBS_HORZ : SBS_VERT) | WS_VISIBLE, id);
}

// ---- Splitting and joining ---------------------------------------------------------------------

BOOL CSplitterWnd::AddPane(int row, int col, CWnd* like)
{
    // A new view of the dynamic class on the document of the view it was split from.
    CCreateContext context;
    context.m_pNewViewClass = m_pDynamicViewClass;
    context.m_pCurrentFrame = GetParentFrame();
    // Without a view to copy from, the new pane is given no document.
    if (auto* view = dynamic_cast<CView*>(like)) {
        context.m_pLastView = view;
        context.m_pCurrentDoc = view->GetDocument();
    }
    // The row and column keep the sizes they had.
    const CSize sizes(m_pColInfo[size_t(col)].nIdealSize, m_pRowInfo[size_t(row)].nIdealSize);
    if (!CreateView(row, col, m_pDynamicViewClass, sizes, &context))
        return FALSE;
    // The frame's own first update is over when a pane is split off, so the new view is sent one
    // here.
    if (CWnd* pane = GetPane(row, col))
        pane->SendMessage(WM_INITIALUPDATE);
    return TRUE;
}

BOOL CSplitterWnd::SplitRow(int cyBefore)
{
    return SplitLine(TRUE, cyBefore);
}

BOOL CSplitterWnd::SplitColumn(int cxBefore)
{
    return SplitLine(FALSE, cxBefore);
}

CWnd* CSplitterWnd::LinePane(BOOL rows, int line, int across) const
{
    // Lets rows and columns share their loops: line counts in the direction being changed, across
    // along the other one.
    return rows ? GetPane(line, across) : GetPane(across, line);
}

BOOL CSplitterWnd::SplitLine(BOOL rows, int before)
{
    // A reference, so that raising or lowering it below changes the splitter's own count.
    int& count = rows ? m_nRows : m_nCols;
    if (!m_hWnd || !IsDynamic() || count >= (rows ? m_nMaxRows : m_nMaxCols))
        return FALSE;
    const CRect inside = InsideRect();
    const int minimum = rows ? m_sizeMin.cy : m_sizeMin.cx;
    const int last = count - 1;
    // The drop is measured from the splitter's edge. With one row, 300 pixels inside, a gap of 6
    // and a drop at 100, the old row keeps 100 and the new one gets 300 - 6 - 100 = 194; either
    // falling below the minimum refuses the split.
    const int sizeBefore = before - (rows ? RowTop(last) : ColumnLeft(last));
    const int sizeAfter = (rows ? inside.Height() - m_cySplitterGap : inside.Width() - m_cxSplitterGap) - before;
    if (sizeBefore < minimum || sizeAfter < minimum)
        return FALSE;
    // The line's scroll bar comes first: the new views find it at their first update.
    const int added = count++;
    // The count is already raised at this point, because CreateView refuses a row or column
    // outside it.
    const int across = rows ? m_nCols : m_nRows;
    const UINT barId = UINT(rows ? AFX_IDW_VSCROLL_FIRST + added : AFX_IDW_HSCROLL_FIRST + added);
    BOOL made = !(rows ? m_bHasVScroll : m_bHasHScroll) || CreateSharedScrollBar(!rows, added);
    int i = 0;
    for (; made && i < across; ++i)
        made = rows ? AddPane(added, i, GetPane(last, i)) : AddPane(i, added, GetPane(i, last));
    // The loop has stepped past the pane that failed, so the undo visits that place too;
    // DeleteView ignores a place without a pane.
    if (!made) {
        for (int j = 0; j < i; ++j)
            DeleteView(rows ? added : j, rows ? j : added);
        if (HWND bar = ::GetDlgItem(m_hWnd, int(barId)))
            ::DestroyWindow(bar);
        --count;
        return FALSE;
    }
    std::vector<CRowColInfo>& info = rows ? m_pRowInfo : m_pColInfo;
    // Written after the panes exist, since CreateView sets these same fields.
    info[size_t(last)].nIdealSize = sizeBefore;
    info[size_t(added)].nIdealSize = sizeAfter;
    RecalcLayout();
    return TRUE;
}

void CSplitterWnd::DeleteView(int row, int col)
{
    CWnd* pane = GetPane(row, col);
    if (!pane)
        return;
    // The frame's active view moves to a pane that stays.
    CFrameWnd* frame = GetParentFrame();
    if (frame && frame->GetActiveView() == pane) {
        // The first other view takes over; after that GetActiveView no longer equals pane and the
        // remaining rounds do nothing. It happens before the pane is destroyed, so the frame does
        // not keep a view that is gone.
        for (int r = 0; r < m_nRows; ++r)
            for (int c = 0; c < m_nCols; ++c)
                if ((r != row || c != col) && frame->GetActiveView() == pane)
                    if (auto* other = dynamic_cast<CView*>(GetPane(r, c)))
                        frame->SetActiveView(other);
    }
    pane->DestroyWindow();  // views delete themselves
}

void CSplitterWnd::DeleteRow(int row)
{
    DeleteLine(TRUE, row);
}

void CSplitterWnd::DeleteColumn(int col)
{
    DeleteLine(FALSE, col);
}

void CSplitterWnd::DeleteLine(BOOL rows, int index)
{
    int& count = rows ? m_nRows : m_nCols;
    if (!IsDynamic() || count < 2 || index < 0 || index >= count)
        return;
    // An active pane of the line hands over to its neighbour across the bar.
    int activeRow = -1, activeCol = -1;
    const int neighbour = index == 0 ? 1 : index - 1;
    // Chosen here and not left to DeleteView, which takes the first other view it meets: deleting
    // row 0 of two columns, it would move from pane (0,0) to (0,1), the next one to go.
    if (GetActivePane(&activeRow, &activeCol) && (rows ? activeRow : activeCol) == index)
        SetActivePane(rows ? neighbour : activeRow, rows ? activeCol : neighbour);
    const int across = rows ? m_nCols : m_nRows;
    for (int i = 0; i < across; ++i)
        DeleteView(rows ? index : i, rows ? i : index);
    // The panes beyond the deleted line take the ids of the line before theirs. After row 0 goes,
    // the pane at row 1, column 0 changes from AFX_IDW_PANE_FIRST + 16 to AFX_IDW_PANE_FIRST.
    // Going upwards, each line moves into ids that have just become free.
    for (int line = index + 1; line < count; ++line)
        for (int i = 0; i < across; ++i)
            if (CWnd* pane = LinePane(rows, line, i))
                pane->SetDlgCtrlID(rows ? IdFromRowCol(line - 1, i) : IdFromRowCol(i, line - 1));
    // The line that stays takes the whole of the space; the last line's scroll bar goes.
    std::vector<CRowColInfo>& info = rows ? m_pRowInfo : m_pColInfo;
    // The record goes with its line and a blank one joins the end, so the list keeps its full
    // length for a later split.
    info.erase(info.begin() + index);
    info.push_back(CRowColInfo{rows ? m_sizeMin.cy : m_sizeMin.cx, 0, 0});
    --count;
    // The bars stay numbered without a gap: whichever line was deleted, the highest bar goes and
    // the lower one serves the pane that moved into its place.
    if (HWND bar = ::GetDlgItem(m_hWnd, rows ? AFX_IDW_VSCROLL_FIRST + count : AFX_IDW_HSCROLL_FIRST + count))
        ::DestroyWindow(bar);
    RecalcLayout();
}

void CSplitterWnd::OnHScroll(UINT code, UINT position, CScrollBar* scrollBar)
{
    ForwardScroll(WM_HSCROLL, code, position, scrollBar);
}

void CSplitterWnd::OnVScroll(UINT code, UINT position, CScrollBar* scrollBar)
{
    ForwardScroll(WM_VSCROLL, code, position, scrollBar);
}

void CSplitterWnd::ForwardScroll(UINT message, UINT code, UINT position, CScrollBar* scrollBar)
{
    // A shared bar scrolls every pane of its column (row). Each pane moves the bar as it scrolls,
    // so every pane after the first starts from where the bar was.
    if (!scrollBar)
        return;
    HWND bar = scrollBar->m_hWnd;
    // The id tells which column or row the bar belongs to; a control with an id outside the
    // present grid is ignored.
    const int index = ::GetDlgCtrlID(bar) - (message == WM_HSCROLL ? AFX_IDW_HSCROLL_FIRST : AFX_IDW_VSCROLL_FIRST);
    const int count = message == WM_HSCROLL ? m_nRows : m_nCols;
    if (index < 0 || index >= (message == WM_HSCROLL ? m_nCols : m_nRows))
        return;
    const int before = ::GetScrollPos(bar, SB_CTL);
    for (int i = 0; i < count; ++i) {
        CWnd* pane = message == WM_HSCROLL ? GetPane(i, index) : GetPane(index, i);
        if (!pane)
            continue;
        // Dragging from 100 to 150, the first pane leaves the bar at 150; without this reset the
        // second would read 150 as its own position, find nothing to move and keep its old
        // picture. The bar is not redrawn, as the pane moves it again.
        if (i > 0)
            ::SetScrollPos(bar, SB_CTL, before, FALSE);
        pane->SendMessage(message, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(bar));
    }
}

// ---- Panes ------------------------------------------------------------------------------------

int CSplitterWnd::IdFromRowCol(int row, int col) const
{
    // Each row has 16 ids: row 1, column 2 is AFX_IDW_PANE_FIRST + 18. A column of 16 or more
    // would run into the next row's ids.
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
    // A null window is accepted and answers FALSE. The row and column are written only on success,
    // and either pointer may be null.
    if (!window || !window->m_hWnd || ::GetParent(window->m_hWnd) != m_hWnd)
        return FALSE;
    const int id = window->GetDlgCtrlID() - AFX_IDW_PANE_FIRST;
    // Undoes IdFromRowCol: an offset of 18 is row 18 / 16 = 1 and column 18 % 16 = 2, which is
    // refused when there are only two columns.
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
    // The checked access throws std::out_of_range for a row that has no record.
    current = m_pRowInfo.at(size_t(row)).nCurSize;
    minimum = m_pRowInfo.at(size_t(row)).nMinSize;
}

void CSplitterWnd::SetRowInfo(int row, int ideal, int minimum)
{
    // Negative sizes become 0. The window changes only at the next RecalcLayout, which the caller
    // has to ask for.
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
        // The focus may be null or in a window outside the splitter; then there is no active pane.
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
    // A view is activated through the frame, so that the frame's idea of the active view stays
    // right; any other window just gets the focus.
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
    // Panes are numbered row by row and wrap round. In a grid of 2 by 2, pane 3 goes on to (3 + 1)
    // % 4 = 0, and backwards from 0 it is (0 + 3) % 4 = 3; adding count - 1 avoids a negative
    // remainder.
    const int index = (row * m_nCols + col + (previous ? count - 1 : 1)) % count;
    SetActivePane(index / m_nCols, index % m_nCols);
}

BOOL CSplitterWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The owner gets the command only when the splitter itself did not handle it.
    return CWnd::OnCommand(wParam, lParam) || AfxForwardCommandToOwner(this, wParam, lParam);
}

BOOL CSplitterWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return CWnd::OnNotify(wParam, lParam, result) || AfxForwardNotifyToOwner(this, wParam, lParam, result);
}

// ---- Layout ---------------------------------------------------------------------------------------

void CSplitterWnd::LayoutLine(std::vector<CRowColInfo>& info, int count, int size, int gap)
{
    // With 300 pixels, a gap of 6 and a first ideal of 100, the last of two lines gets 300 - 106 =
    // 194. If the first wants 10 but its minimum is 20 it is hidden at 0, yet its gap still counts
    // and the last gets 294.
    int left = size;
    for (int i = 0; i < count; ++i) {
        CRowColInfo& one = info[size_t(i)];
        if (i == count - 1) {
            one.nCurSize = std::max(left, 0);  // the last takes the rest
            break;
        }
        // Room for the bar is set aside first: an ideal of 500 in 300 pixels is cut to 294, so the
        // bar stays within reach.
        int want = std::min(one.nIdealSize, std::max(left - gap, 0));
        if (want < one.nMinSize)
            want = 0;  // too small to show
        one.nCurSize = want;
        left -= want + gap;
    }
}

int CSplitterWnd::ColumnLeft(int col) const
{
    // Adds up current sizes, so it describes the last layout and not ideal sizes changed since. A
    // first column of 100 and a gap of 6 put column 1 at 106.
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

CRect CSplitterWnd::InsideRect() const
{
    CRect inside;
    GetClientRect(&inside);
    // The strip is also kept free without scroll bars when a dynamic splitter can have a second
    // row, because the split box sits there. Rows use the strip on the right, columns the one at
    // the bottom.
    if (m_bHasVScroll || (IsDynamic() && m_nMaxRows > 1))
        inside.right = std::max(inside.left, inside.right - ::GetSystemMetrics(SM_CXVSCROLL));
    if (m_bHasHScroll || (IsDynamic() && m_nMaxCols > 1))
        inside.bottom = std::max(inside.top, inside.bottom - ::GetSystemMetrics(SM_CYHSCROLL));
    return inside;
}

CRect CSplitterWnd::RowBoxRect() const
{
    const CRect inside = InsideRect();
    CRect client;
    GetClientRect(&client);
    // Once no row can be added there is no box. The empty rectangle contains no point and is
    // skipped in painting, so callers need no test of their own.
    if (!IsDynamic() || m_nRows >= m_nMaxRows || inside.right == client.right)
        return CRect();
    return CRect(inside.right, 0, client.right, std::min(m_cySplitter, inside.bottom));
}

CRect CSplitterWnd::ColumnBoxRect() const
{
    const CRect inside = InsideRect();
    CRect client;
    GetClientRect(&client);
    if (!IsDynamic() || m_nCols >= m_nMaxCols || inside.bottom == client.bottom)
        return CRect();
    return CRect(0, inside.bottom, std::min(m_cxSplitter, inside.right), client.bottom);
}

CRect CSplitterWnd::BarRect(HitKind kind, int index) const
{
    const CRect client = InsideRect();
    if (kind == vSplitterBar) {
        // This is the bar that follows the given column, as wide as the gap and running across all
        // rows. The last column has none after it, so callers stop one short.
        const int left = ColumnLeft(index) + m_pColInfo[size_t(index)].nCurSize;
        return CRect(left, client.top, left + m_cxSplitterGap, client.bottom);
    }
    const int top = RowTop(index) + m_pRowInfo[size_t(index)].nCurSize;
    return CRect(client.left, top, client.right, top + m_cySplitterGap);
}

void CSplitterWnd::LayoutScrollBars(HDWP& positions)
{
    CRect client;
    GetClientRect(&client);
    const CRect inside = InsideRect();
    auto place = [&](UINT id, CRect rect) {
        HWND bar = ::GetDlgItem(m_hWnd, int(id));
        if (!bar)
            return;
        // A row hidden at size 0 gets a negative length once the split box is taken off its top.
        if (rect.Width() <= 0 || rect.Height() <= 0)
            rect.SetRectEmpty();
        // DeferWindowPos may answer a different handle, so it is stored back through the reference
        // for the caller to finish with.
        positions = ::DeferWindowPos(positions, bar, nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                     SWP_NOZORDER | SWP_NOACTIVATE);
    };
    // Each row's bar along the right, each column's along the bottom; the split boxes come first.
    for (int row = 0; m_bHasVScroll && row < m_nRows; ++row) {
        // The first row's bar shares its strip with the split box and starts below it. When the
        // box is gone its height is 0 and the bar takes the row's full height.
        const int top = RowTop(row) + (row == 0 ? RowBoxRect().Height() : 0);
        place(UINT(AFX_IDW_VSCROLL_FIRST + row),
              CRect(inside.right, top, client.right, RowTop(row) + m_pRowInfo[size_t(row)].nCurSize));
    }
    for (int col = 0; m_bHasHScroll && col < m_nCols; ++col) {
        const int left = ColumnLeft(col) + (col == 0 ? ColumnBoxRect().Width() : 0);
        place(UINT(AFX_IDW_HSCROLL_FIRST + col),
              CRect(left, inside.bottom, ColumnLeft(col) + m_pColInfo[size_t(col)].nCurSize, client.bottom));
    }
}

void CSplitterWnd::RecalcLayout()
{
    if (!m_hWnd || m_nRows == 0 || m_nCols == 0)
        return;
    const CRect client = InsideRect();
    // Both directions are laid out first, since the rectangles of panes, bars and boxes are
    // computed from the current sizes this writes.
    LayoutLine(m_pColInfo, m_nCols, client.Width(), m_cxSplitterGap);
    LayoutLine(m_pRowInfo, m_nRows, client.Height(), m_cySplitterGap);
    // The moves are collected and carried out together. The number is only a first estimate that
    // Windows enlarges as needed; the scroll bars added later are not counted in it.
    HDWP positions = ::BeginDeferWindowPos(m_nRows * m_nCols);
    for (int row = 0; row < m_nRows; ++row) {
        for (int col = 0; col < m_nCols; ++col) {
            CWnd* pane = GetPane(row, col);
            if (!pane)
                continue;
            CRect rect = PaneRect(row, col);
            rect.DeflateRect(m_cxBorder, m_cyBorder);  // the border drawn around the pane
            // A pane hidden at size 0 becomes negative once the border is taken off, and is given
            // an empty rectangle instead.
            if (rect.Width() <= 0 || rect.Height() <= 0)
                rect.SetRectEmpty();
            positions = ::DeferWindowPos(positions, pane->m_hWnd, nullptr, rect.left, rect.top, rect.Width(),
                                         rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    LayoutScrollBars(positions);
    ::EndDeferWindowPos(positions);
    CRect whole;
    GetClientRect(&whole);
    // The null DC makes OnDrawSplitter invalidate the area instead of drawing in it.
    OnDrawSplitter(nullptr, splitBar, whole);  // the bars and boxes move: repaint
}

void CSplitterWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // A minimised window has no area to divide, so the sizes from before are kept.
    if (type != SIZE_MINIMIZED)
        RecalcLayout();
}

// ---- Drawing ----------------------------------------------------------------------------------------

void CSplitterWnd::OnDrawSplitter(CDC* dc, ESplitType type, const CRect& rect)
{
    if (!dc) {
        // The panes are left out of this repaint.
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
    case splitBox: {
        // A raised knob.
        dc->FillSolidRect(&rect, face);
        CRect edge = rect;
        dc->Draw3dRect(&edge, ::GetSysColor(COLOR_3DLIGHT), ::GetSysColor(COLOR_3DDKSHADOW));
        edge.DeflateRect(1, 1);
        dc->Draw3dRect(&edge, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
        break;
    }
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
    // The crossings come after both sets of bars, so that they lie on top of them.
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
    for (const CRect& box : {RowBoxRect(), ColumnBoxRect()})
        if (!box.IsRectEmpty())
            OnDrawSplitter(&dc, splitBox, box);
}

void CSplitterWnd::OnInvertTracker(const CRect& rect)
{
    // The second tracker is empty except while a crossing is dragged, so callers may pass both
    // without asking.
    if (rect.IsRectEmpty())
        return;
    // The tracker crosses the panes: drawn without clipping the children.
    // Inverting twice restores every pixel.
    const bool clipsChildren = (GetStyle() & WS_CLIPCHILDREN) != 0;
    if (clipsChildren)
        ModifyStyle(WS_CLIPCHILDREN, 0);
    {
        // The style in force when a DC is obtained decides its clipping. The style is therefore
        // changed before this, and the inner block gives the DC back before the style is restored.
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
    if (RowBoxRect().PtInRect(point)) {
        hit.kind = hSplitterBar;
        // A drag out of the box splits the last row, so that row is reported.
        hit.row = m_nRows - 1;
        hit.fromBox = true;
        return hit;
    }
    if (ColumnBoxRect().PtInRect(point)) {
        hit.kind = vSplitterBar;
        hit.col = m_nCols - 1;
        hit.fromBox = true;
        return hit;
    }
    for (int col = 0; col + 1 < m_nCols; ++col) {
        if (BarRect(vSplitterBar, col).PtInRect(point)) {
            hit.kind = vSplitterBar;
            hit.col = col;
        }
    }
    for (int row = 0; row + 1 < m_nRows; ++row) {
        if (BarRect(hSplitterBar, row).PtInRect(point)) {
            hit.row = row;
            // The columns were tested first: a point also inside a vertical bar is on a crossing,
            // and hit keeps both the row and the column.
            hit.kind = hit.kind == vSplitterBar ? splitterIntersection : hSplitterBar;
        }
    }
    return hit;
}

BOOL CSplitterWnd::OnSetCursor(CWnd* window, UINT hitTest, UINT message)
{
    // The cursor over a pane or a scroll bar is left to the base class.
    if (hitTest == HTCLIENT && window == this) {
        CPoint point;
        ::GetCursorPos(&point);
        ScreenToClient(&point);
        // During a drag the shape follows what was grabbed, even when the pointer has run off the
        // tracker.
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
    const CRect inside = InsideRect();
    m_rectTracker.SetRectEmpty();
    m_rectTracker2.SetRectEmpty();
    m_rectLimit = inside;
    if (hit.fromBox) {
        // The new bar starts at the box and may go anywhere over the last row (column).
        if (hit.kind == vSplitterBar) {
            const CRect box = ColumnBoxRect();
            m_rectTracker = CRect(box.left, inside.top, box.left + m_cxSplitterGap, inside.bottom);
            // A new bar can only divide the last column, so its range begins at that column's left
            // edge.
            m_rectLimit.left = ColumnLeft(hit.col);
        } else {
            const CRect box = RowBoxRect();
            m_rectTracker = CRect(inside.left, box.top, inside.right, box.top + m_cySplitterGap);
            m_rectLimit.top = RowTop(hit.row);
        }
    }
    if (!hit.fromBox && (hit.kind == vSplitterBar || hit.kind == splitterIntersection)) {
        m_rectTracker = BarRect(vSplitterBar, hit.col);
        // The bar stays between the neighbouring bars (or the edges).
        m_rectLimit.left = ColumnLeft(hit.col);
        // With three columns, the first two 100 wide, and a gap of 6, column 2 starts at 212. Bar
        // 0 may therefore reach 212 - 6 = 206, the far edge of column 1.
        m_rectLimit.right = hit.col + 2 < m_nCols ? ColumnLeft(hit.col + 2) - m_cxSplitterGap : inside.right;
    }
    if (!hit.fromBox && (hit.kind == hSplitterBar || hit.kind == splitterIntersection)) {
        // On a crossing the vertical bar has m_rectTracker and the horizontal one m_rectTracker2;
        // a single bar of either direction uses m_rectTracker. MoveTracker and ApplyDrop make the
        // same choice.
        CRect& rect = hit.kind == splitterIntersection ? m_rectTracker2 : m_rectTracker;
        rect = BarRect(hSplitterBar, hit.row);
        m_rectLimit.top = RowTop(hit.row);
        m_rectLimit.bottom = hit.row + 2 < m_nRows ? RowTop(hit.row + 2) - m_cySplitterGap : inside.bottom;
    }
    // Remembers where in the bar it was grabbed: pressing at 103 on a bar that starts at 100 keeps
    // 3, so the tracker does not jump to the pointer.
    m_ptTrackOffset = CPoint(point.x - m_rectTracker.left,
                             point.y - (hit.kind == splitterIntersection ? m_rectTracker2.top : m_rectTracker.top));
    m_hWndFocusBefore = ::GetFocus();
    m_bTracking = TRUE;
    SetCapture();
    SetFocus();  // Esc comes here
    // Pending painting is finished before the tracker is drawn. A later paint would wipe the
    // inverted pixels, and the second inversion would then leave a mark instead of removing it.
    UpdateWindow();
    OnInvertTracker(m_rectTracker);
    OnInvertTracker(m_rectTracker2);
}

void CSplitterWnd::MoveTracker(CPoint point)
{
    // Inverting again at the old place erases the tracker, so this has to come before the
    // rectangles move.
    OnInvertTracker(m_rectTracker);
    OnInvertTracker(m_rectTracker2);
    // When the range is narrower than the bar, high lies below low and low wins; std::clamp does
    // not allow such a range.
    auto clampTo = [](int value, int low, int high) { return std::max(low, std::min(value, high)); };
    if (m_htTrack.kind == vSplitterBar || m_htTrack.kind == splitterIntersection) {
        // The gap is taken off so that the tracker's far edge stays within the limit: a right
        // limit of 206 and a gap of 6 let the left edge reach 200.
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
    // The key arrives here because StartTracking took the focus; the bar stays where it was.
    if (m_bTracking && key == VK_ESCAPE) {
        StopTracking(FALSE);
        return;
    }
    CWnd::OnKeyDown(key, repeat, flags);
}

void CSplitterWnd::OnCancelMode()
{
    // Does nothing unless a drag is going on.
    StopTracking(FALSE);
    CWnd::OnCancelMode();
}

void CSplitterWnd::OnCaptureChanged(CWnd* window)
{
    CWnd::OnCaptureChanged(window);
    // Losing the capture to another window ends the drag without applying it.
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
    // The window that had the focus may have been destroyed during the drag.
    if (m_hWndFocusBefore && ::IsWindow(m_hWndFocusBefore))
        ::SetFocus(m_hWndFocusBefore);
    m_hWndFocusBefore = nullptr;
    // The drop comes last, when the tracker is already erased; a new layout under an inverted
    // tracker would leave marks. The hit and the tracker rectangles still hold their final values.
    if (accept)
        ApplyDrop();
}

BOOL CSplitterWnd::DropBar(BOOL rows, int index, int before, int after)
{
    const int minimum = rows ? m_sizeMin.cy : m_sizeMin.cx;
    if (IsDynamic() && (before < minimum || after < minimum)) {
        // Dragged over the pane before (after) it: that pane's line goes.
        const int gone = before < minimum ? index : index + 1;
        if (rows)
            DeleteRow(gone);
        else
            DeleteColumn(gone);
        return TRUE;
    }
    std::vector<CRowColInfo>& info = rows ? m_pRowInfo : m_pColInfo;
    // When the following line is the last one its size is not stored, as LayoutLine hands it
    // whatever is left.
    info[size_t(index)].nIdealSize = before;
    // The next line keeps its far edge where it was.
    if (index + 2 < (rows ? m_nRows : m_nCols))
        info[size_t(index + 1)].nIdealSize = after;
    return FALSE;
}

void CSplitterWnd::ApplyDrop()
{
    const bool columns = m_htTrack.kind == vSplitterBar || m_htTrack.kind == splitterIntersection;
    const bool rows = m_htTrack.kind == hSplitterBar || m_htTrack.kind == splitterIntersection;
    const CRect& rowTracker = m_htTrack.kind == splitterIntersection ? m_rectTracker2 : m_rectTracker;
    // SplitLine tests the minimum sizes, so a box dropped too near an edge changes nothing.
    if (m_htTrack.fromBox) {
        // Dropped out of a split box: a new row or column, when both sides keep their minimum.
        if (columns)
            SplitColumn(m_rectTracker.left);
        else
            SplitRow(rowTracker.top);
        return;
    }
    // With three columns, the first two 100 wide, and a gap of 6, moving bar 0 from 100 to 130
    // gives column 0 a width of 130 and column 1 a width of 206 - 136 = 70; their sum stays 200. A
    // deletion ends the drop here, since DeleteLine has already made the new layout.
    if (columns && DropBar(FALSE, m_htTrack.col, m_rectTracker.left - ColumnLeft(m_htTrack.col),
                           m_rectLimit.right - m_rectTracker.right))
        return;
    if (rows && DropBar(TRUE, m_htTrack.row, rowTracker.top - RowTop(m_htTrack.row),
                        m_rectLimit.bottom - rowTracker.bottom))
        return;
    // DropBar has only recorded ideal sizes; this moves the panes to them.
    RecalcLayout();
}
