/*
 * Holds a frame edge's stack of rows and decides which row a docked bar joins. Rows are kept in
 * order from the top or left, and a row's place is the summed thickness of the visible rows before
 * it, so adding, removing, showing or resizing one shifts the rows behind it and changes the
 * window by the same amount. Bars are listed twice, in m_bars and in their row, and both lists
 * must change together. The rows are owned and deleted here, the bars are not. Docking goes
 * through DockControlBar, dragging through MoveControlBar, and frame layout through
 * CalcFixedLayout and then RepositionBars.
 */
#include "toolkit/docking/KTDockBar.h"

#include <algorithm>
#include <cstdlib>

#include "platform/afxframe/CFrameWnd.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/docking/KTControlBar.h"
#include "toolkit/docking/KTDockBarRow.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// Means "not found" from PositionOf, and "before the start" or "no more" as the cursor of
// GetNextVisibleRow.
constexpr size_t kNoPosition = static_cast<size_t>(-1);

// Anything that is not exactly left, right or bottom counts as top.
UINT IdOfAlignment(DWORD alignment)
{
    switch (alignment & kBarAlignAny) {
    case kBarAlignLeft: return kDockBarIdLeft;
    case kBarAlignRight: return kDockBarIdRight;
    case kBarAlignBottom: return kDockBarIdBottom;
    default: return kDockBarIdTop;
    }
}

}  // namespace

IMPLEMENT_DYNCREATE(CKTDockBar, CKTBaseControlBar)

BEGIN_MESSAGE_MAP(CKTDockBar, CKTBaseControlBar)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CKTDockBar::CKTDockBar() = default;

// Deletes the rows only; the bars are not owned here.
CKTDockBar::~CKTDockBar()
{
    for (CKTDockBarRow* row : m_rows) delete row;
}

// ---- Creation --------------------------------------------------------------------------------

BOOL CKTDockBar::Create(DWORD alignment, CFrameWnd* dockSite, DWORD controlBarStyle)
{
    return CreateDockBarEx(0, alignment, dockSite, controlBarStyle);
}

BOOL CKTDockBar::CreateDockBarEx(DWORD exStyle, DWORD alignment, CFrameWnd* dockSite, DWORD controlBarStyle)
{
    // The value may carry other bits, but its edge part must name a single edge, because the
    // rectangle, the id and the growth direction all follow from it.
    if (dockSite == nullptr || !IsSingleAlignment(alignment & kBarAlignAny)) return FALSE;
    m_dwEnabledAlignment |= alignment;
    SetBarAlignment(alignment);
    CRect rect;
    dockSite->GetClientRect(rect);
    // The window starts with no thickness, flat against its edge; AddRow widens it as rows arrive.
    switch (alignment & kBarAlignAny) {
    case kBarAlignLeft: rect.right = 0; break;
    case kBarAlignTop: rect.bottom = rect.top; break;
    case kBarAlignRight: rect.left = rect.right; break;
    default: rect.top = rect.bottom; break;
    }
    m_nDockBarID = IdOfAlignment(alignment);
    m_dwControlBarStyle = controlBarStyle;
    m_pDockSite = dockSite;
    const DWORD style = (alignment & kBarAlignAny) | WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    // m_dwStyle is put back after a successful creation, so what creating the window does to it
    // does not last.
    const DWORD keep = m_dwStyle;
    if (!CWnd::CreateEx(exStyle, KTDocking::WindowClass("DAVIDockBar"), nullptr, style, rect, dockSite,
                        m_nDockBarID))
        return FALSE;
    m_dwStyle = keep;
    return TRUE;
}

// ---- Rows ------------------------------------------------------------------------------------

size_t CKTDockBar::PositionOf(const CKTDockBarRow* row) const
{
    auto found = std::find(m_rows.begin(), m_rows.end(), row);
    return found == m_rows.end() ? kNoPosition : static_cast<size_t>(found - m_rows.begin());
}

BOOL CKTDockBar::HoldsRow(const CKTDockBarRow* row) const { return row != nullptr && PositionOf(row) != kNoPosition; }

// An unknown row also gives 0, so the result does not prove that the row is here; HoldsRow answers
// that.
int CKTDockBar::GetRowIndex(const CKTDockBarRow* row) const
{
    const size_t position = PositionOf(row);
    return position == kNoPosition ? 0 : static_cast<int>(position);
}

CKTDockBarRow* CKTDockBar::NextVisibleRow(size_t position) const
{
    for (size_t i = position + 1; i < m_rows.size(); ++i)
        if (m_rows[i]->IsVisible()) return m_rows[i];
    return nullptr;
}

// Steps a cursor over the visible rows in either direction. Start with kNoPosition: with rows
// visible, hidden, visible, going forward yields 0, then 2, then null with the cursor back at
// kNoPosition, ready for another pass.
CKTDockBarRow* CKTDockBar::GetNextVisibleRow(size_t& position, BOOL forward) const
{
    const size_t count = m_rows.size();
    size_t at = position;
    for (;;) {
        if (at == kNoPosition) at = forward ? 0 : count - 1;
        else if (forward) ++at;
        else at = at == 0 ? kNoPosition : at - 1;
        // The empty case is tested here because count - 1 above wraps round when there are no
        // rows.
        if (count == 0 || at == kNoPosition || at >= count) break;
        if (m_rows[at]->IsVisible()) {
            position = at;
            return m_rows[at];
        }
    }
    position = kNoPosition;
    return nullptr;
}

BOOL CKTDockBar::MoveWindowToRect(const CWnd* insertAfter, const CRect& rect, UINT flags)
{
    SetWindowPosDeferred(insertAfter, rect.left, rect.top, rect.Width(), rect.Height(), flags | SWP_NOACTIVATE, nullptr);
    return GetSafeHwnd() != nullptr;
}

CKTDockBarRow* CKTDockBar::CreateRow(CKTDockBar* dockBar, int offset, int thickness)
{
    auto* row = new CKTDockBarRow(dockBar, offset, thickness);
    if (!row->Create()) {
        delete row;
        return nullptr;
    }
    return row;
}

CKTDockBarRow* CKTDockBar::AddRow(size_t position, int thickness)
{
    // A position past the end means the last place, so callers need not check it.
    if (position > m_rows.size()) position = m_rows.size();
    int offset = 0;
    // Hidden rows take no room: with visible rows of 26 and 30 and a hidden one of 20 in front,
    // the new row starts at 56.
    for (size_t i = 0; i < position; ++i)
        if (m_rows[i]->IsVisible()) offset += m_rows[i]->GetThickness();
    // The bar grows before the row is made, so the row is created inside the space it needs; if
    // that fails, the growth is taken back.
    ResizeDockBar(thickness, TRUE);
    CKTDockBarRow* row = CreateRow(this, offset, thickness);
    if (row == nullptr) {
        ResizeDockBar(-thickness, TRUE);
        return nullptr;
    }
    m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(position), row);
    // Must follow the insertion, as it reads the new row's thickness at this position and pushes
    // the later rows along.
    OnInsertRow(position);
    return row;
}

void CKTDockBar::RemoveRow(CKTDockBarRow* row)
{
    const size_t position = PositionOf(row);
    if (position == kNoPosition) return;
    // The window shrinks and the later rows close up while the row is still listed, because both
    // steps need its thickness; only then is it erased and deleted. A hidden row took no room, so
    // neither step applies to it.
    if (row->IsVisible()) ResizeDockBar(-row->GetThickness(), TRUE);
    OnRemoveRow(position, FALSE);
    m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(position));
    delete row;
}

void CKTDockBar::OnInsertRow(size_t position)
{
    const int thickness = m_rows[position]->GetThickness();
    for (size_t i = position + 1; i < m_rows.size(); ++i) m_rows[i]->Move(thickness);
}

void CKTDockBar::OnRemoveRow(size_t position, BOOL byShow)
{
    CKTDockBarRow* row = m_rows[position];
    // When the call comes from hiding a row, the row may already report itself hidden, yet the
    // rows behind it must still close up.
    if (!row->IsVisible() && !byShow) return;
    for (size_t i = position + 1; i < m_rows.size(); ++i) m_rows[i]->Move(-row->GetThickness());
}

void CKTDockBar::OnShowRow(size_t position, BOOL show)
{
    if (show)
        OnInsertRow(position);
    else
        OnRemoveRow(position, TRUE);
}

// The rows behind move by what Resize reports, which need not be the delta asked for. The row must
// be held here: for an unknown one the position plus one wraps to 0 and all rows would move.
int CKTDockBar::ResizeRowBy(CKTDockBarRow* row, int delta)
{
    const int change = row->Resize(delta);
    if (row->IsVisible()) {
        for (size_t i = PositionOf(row) + 1; i < m_rows.size(); ++i) m_rows[i]->Move(change);
    }
    return change;
}

int CKTDockBar::ResizeRow(CKTDockBarRow* row, int newThickness, BOOL adjustLayout)
{
    if (!HoldsRow(row)) return 0;
    // Shrinking below what the row's bars need is refused as a whole: with a minimum of 26, a row
    // of 30 asked to be 20 stays 30 and 0 is returned. Growing is not checked, and an empty row
    // has no minimum.
    if (newThickness < row->GetThickness() && !row->IsEmpty()) {
        const CSize minimum = row->CalcFixedLayout(TRUE, IsHorizontal());
        if (newThickness < (IsHorizontal() ? minimum.cy : minimum.cx)) return 0;
    }
    const int change = ResizeRowBy(row, newThickness - row->GetThickness());
    // A hidden row takes its new thickness without changing the window, since it occupies none of
    // it.
    if (row->IsVisible()) ResizeDockBar(change, adjustLayout);
    return change;
}

// The side lying on the frame's edge stays fixed and the inner side moves: a left bar given 26
// gains it on the right, while a right bar moves its left side 26 further left.
void CKTDockBar::ResizeDockBar(int delta, BOOL adjustLayout)
{
    CRect rect;
    GetWindowRect(rect);
    // The rectangle is in screen coordinates, but a child window is placed in those of its parent.
    if (CWnd* parent = GetParent()) parent->ScreenToClient(rect);
    switch (GetCurrentAlignment()) {
    case kBarAlignLeft: rect.right += delta; break;
    case kBarAlignTop: rect.bottom += delta; break;
    case kBarAlignRight: rect.left -= delta; break;
    default: rect.top -= delta; break;
    }
    MoveWindowTo(rect, TRUE);
    if (adjustLayout) AdjustDockingLayout();
}

void CKTDockBar::ShowRow(CKTDockBarRow* row, BOOL show, BOOL adjustLayout)
{
    const size_t position = PositionOf(row);
    if (position == kNoPosition) return;
    OnShowRow(position, show);
    ResizeDockBar(show ? row->GetThickness() : -row->GetThickness(), adjustLayout);
}

// Swaps two rows that are visible neighbours, in either order; hidden rows may lie between them.
// Other pairs are left alone, as the rows between would need moving too.
void CKTDockBar::SwapRows(CKTDockBarRow* first, CKTDockBarRow* second)
{
    const size_t a = PositionOf(first);
    const size_t b = PositionOf(second);
    if (a == kNoPosition || b == kNoPosition) return;
    const bool secondAfter = NextVisibleRow(a) == second;
    const bool secondBefore = NextVisibleRow(b) == first;
    if (!secondAfter && !secondBefore) return;
    std::swap(m_rows[a], m_rows[b]);
    if (secondAfter) {
        // Each row moves by the other's thickness. If the first is 26 thick at 0 and the second 40
        // thick at 26, the second goes to 0 and the first to 40.
        second->Move(-first->GetThickness());
        first->Move(second->GetThickness());
    } else {
        second->Move(first->GetThickness());
        first->Move(-second->GetThickness());
    }
    UpdateVirtualRects();
}

// Null has two meanings, told apart by beforeAll: TRUE for a point above or left of the whole bar,
// FALSE for a miss elsewhere. DockControlBar puts a new row first or last accordingly.
CKTDockBarRow* CKTDockBar::RowFromPoint(CPoint screenPoint, BOOL& beforeAll) const
{
    beforeAll = FALSE;
    for (CKTDockBarRow* row : m_rows) {
        if (!row->IsVisible()) continue;
        CRect rect;
        row->GetWindowRect(rect);
        if (rect.PtInRect(screenPoint)) return row;
    }
    CRect window;
    GetWindowRect(window);
    beforeAll = IsHorizontal() ? screenPoint.y < window.top : screenPoint.x < window.left;
    return nullptr;
}

CKTDockBarRow* CKTDockBar::RowFromRect(CRect clientRect) const
{
    CPoint corner = clientRect.TopLeft();
    ClientToScreen(&corner);
    BOOL before = FALSE;
    // Only the top-left corner decides the row, and whether it lay before all rows is not passed
    // on.
    return RowFromPoint(corner, before);
}

CKTDockBarRow* CKTDockBar::FindRowOfBar(const CKTBaseControlBar* bar) const
{
    for (CKTDockBarRow* row : m_rows) {
        const auto& bars = row->Bars();
        if (std::find(bars.begin(), bars.end(), bar) != bars.end()) return row;
    }
    return nullptr;
}

// Compares control ids of bars that have a window; a match that is not a CKTControlBar gives null.
CKTControlBar* CKTDockBar::FindBarByID(UINT id) const
{
    for (CKTBaseControlBar* bar : m_bars)
        if (bar->GetSafeHwnd() != nullptr && static_cast<UINT>(bar->GetDlgCtrlID()) == id)
            return dynamic_cast<CKTControlBar*>(bar);
    return nullptr;
}

// ---- Bars ------------------------------------------------------------------------------------

BOOL CKTDockBar::IsAnyBarInDragMode() const
{
    return std::any_of(m_bars.begin(), m_bars.end(), [](CKTBaseControlBar* bar) {
        auto* dockable = dynamic_cast<CKTControlBar*>(bar);
        return dockable != nullptr && dockable->IsInDragMode();
    });
}

// Finds a row by the method, makes a new one when that row cannot take the bar, and then adds the
// bar to the row and to m_bars. A bar already listed is left alone, so it cannot be entered twice.
void CKTDockBar::DockControlBar(CKTControlBar* bar, int method, LPCRECT rect)
{
    if (bar == nullptr || std::find(m_bars.begin(), m_bars.end(), bar) != m_bars.end()) return;
    CRect target;
    if (rect != nullptr) target = *rect;
    // Measured before docking to size a new row; it is measured again once the bar is in its row,
    // where its layout may differ.
    const CSize size = bar->CalcFixedLayout(FALSE, IsHorizontal());
    const int newRowThickness = IsHorizontal() ? size.cy : size.cx;
    CKTDockBarRow* row = nullptr;
    BOOL before = FALSE;
    CKTRecentDockInfo& recent = bar->RecentDockInfo();
    auto rowAtRecentIndex = [&]() -> CKTDockBarRow* {
        const int index = recent.m_nRecentRowIndex;
        if (index < 0) return nullptr;
        // With three rows, a stored index of 1 gives the second row, while 7 adds a fourth one.
        // Restoring bars in turn thus builds up the rows as they are needed.
        if (static_cast<size_t>(index) < m_rows.size()) return m_rows[static_cast<size_t>(index)];
        // A stored index past the rows lands in a new last row.
        return AddRow(m_rows.size(), newRowThickness);
    };
    switch (method) {
    case kDockMouse: {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        row = RowFromPoint(cursor, before);
        break;
    }
    case kDockDoubleClick:
        // The remembered row may have been deleted since, so its pointer is only compared with the
        // rows held here until a match proves it valid.
        if (HoldsRow(recent.m_pRecentDockBarRow)) {
            row = recent.m_pRecentDockBarRow;
        } else if (KTDocking::Global().restoringLayout) {
            row = rowAtRecentIndex();
        } else if (recent.m_nRecentRowIndex >= 0 && static_cast<size_t>(recent.m_nRecentRowIndex) < m_rows.size()) {
            row = m_rows[static_cast<size_t>(recent.m_nRecentRowIndex)];
            // If a new row is needed, it goes in front of the row now at that index, which gives
            // the bar its old index back.
            before = TRUE;
        } else if (!recent.GetRecentRect(TRUE).IsRectEmpty()) {
            row = RowFromRect(recent.GetRecentRect(TRUE));
        }
        break;
    case kDockRect:
        if (KTDocking::Global().restoringLayout)
            row = rowAtRecentIndex();
        else if (rect != nullptr) {
            CRect client(*rect);
            ScreenToClient(client);
            row = RowFromRect(client);
        }
        break;
    default:
        break;
    }
    if (method == kDockDoubleClick || method == kDockRect) {
        // The recorded rectangle is in client coordinates and AddControlBar is given screen ones.
        // For kDockRect the caller's rectangle steps in only when nothing was recorded.
        target = recent.GetRecentRect(TRUE);
        ClientToScreen(target);
        if (method == kDockRect && rect != nullptr && recent.GetRecentRect(TRUE).IsRectEmpty()) target = *rect;
    }
    // An exclusive row takes no second bar, and a bar that allows no siblings can join only an
    // empty row.
    const bool needNewRow = row == nullptr || row->IsExclusiveRow() ||
                            (!row->IsEmpty() && !bar->DoesAllowSiblingBars());
    if (needNewRow) {
        // A new row goes last unless a row was found, which it then precedes or follows, or the
        // point lay before all rows.
        size_t position = m_rows.size();
        if (row != nullptr) {
            const size_t at = PositionOf(row);
            position = before ? at : at + 1;
        } else if (before) {
            position = 0;
        }
        row = AddRow(position, newRowThickness);
        if (row == nullptr) return;
    }
    row->AddControlBar(bar, method, target.IsRectEmpty() ? nullptr : &target, FALSE);
    const CSize after = bar->CalcFixedLayout(FALSE, IsHorizontal());
    // Joining the row may have changed the size the bar wants, so the row follows it.
    if (after != size) ResizeRow(row, IsHorizontal() ? after.cy : after.cx, TRUE);
    m_bars.push_back(bar);
    AdjustDockingLayout();
    ShowWindow(SW_SHOWNOACTIVATE);
}

// Puts the bar into the row of rightBar, directly before it; FALSE when rightBar is in no row
// here.
BOOL CKTDockBar::DockControlBarLeftOf(CKTControlBar* bar, CKTControlBar* rightBar)
{
    constexpr int kGap = 10;
    CKTDockBarRow* row = FindRowOfBar(rightBar);
    if (bar == nullptr || row == nullptr) return FALSE;
    CRect right;
    rightBar->GetWindowRect(right);
    ScreenToClient(right);
    const CSize size = bar->CalcFixedLayout(FALSE, IsHorizontal());
    // The target ends 10 pixels before the right bar: with that bar starting at 200 and this one
    // 80 wide, it runs from 110 to 190. In a vertical dock bar the same is done upwards.
    CRect target = IsHorizontal() ? CRect(right.left - size.cx - kGap, right.top, right.left - kGap, right.bottom)
                                  : CRect(right.left, right.top - size.cy - kGap, right.right, right.top - kGap);
    ClientToScreen(target);
    bar->AttachToDockBar(this, kDockRect);
    // Hidden bars are counted only while this bar is being added; the setting is switched off
    // again straight after.
    row->SetCountHidden(TRUE);
    row->AddControlBar(bar, kDockRect, target, FALSE);
    row->SetCountHidden(FALSE);
    // Listed before rightBar so that m_bars keeps the same order as the row.
    m_bars.insert(std::find(m_bars.begin(), m_bars.end(), rightBar), bar);
    AdjustDockingLayout();
    UpdateVirtualRects();
    return TRUE;
}

// Taken off m_bars first and out of its row second; a bar not listed here is ignored.
void CKTDockBar::RemoveControlBar(CKTBaseControlBar* bar)
{
    auto found = std::find(m_bars.begin(), m_bars.end(), bar);
    if (found == m_bars.end()) return;
    m_bars.erase(found);
    auto* dockable = dynamic_cast<CKTControlBar*>(bar);
    if (dockable != nullptr && bar->GetDockBarRow() != nullptr) bar->GetDockBarRow()->RemoveControlBar(dockable);
}

// Handles one step of a drag. TRUE means that the bar was torn off and now floats; FALSE means
// that it is still docked, whether it slid along its row, changed rows or stayed put.
BOOL CKTDockBar::MoveControlBar(CKTControlBar* bar, CPoint offset)
{
    CKTDockBarRow* row = bar->GetDockBarRow();
    if (row == nullptr) return FALSE;
    CRect trial;
    bar->GetDockedRectOnScreen(trial);
    trial.OffsetRect(offset);
    CKTDockBar* under = nullptr;
    if (bar->CanFloat() && bar->IsChangeState(CKTDockManager::GetDockSensitivity(), under)) {
        // Torn off: the bar floats where the drag took it, and its frame
        // goes on with the drag.
        bar->FloatBar(trial, kDockMouse, TRUE);
        return TRUE;
    }
    CRect rowRect;
    row->GetWindowRect(rowRect);
    const bool horizontal = IsHorizontal() != FALSE;
    const int h = horizontal ? trial.Height() : trial.Width();
    // The distances by which the bar's near and far sides have left its row, positive towards the
    // top or left. For a row from 100 to 126 and a bar of height 26 dragged up by 20, both are 20.
    const int d = horizontal ? rowRect.top - trial.top : rowRect.left - trial.left;
    const int e = horizontal ? rowRect.bottom - trial.bottom : rowRect.right - trial.right;
    const int m = std::min(d, e);
    BOOL before = FALSE;
    CKTDockBarRow* rowUnder = RowFromPoint(trial.CenterPoint(), before);
    // The bar must be more than two thirds of its thickness out before it leaves the row: for 26
    // the limit is 17, so 20 leaves and 15 only slides along. This keeps small sideways movement
    // from changing rows.
    if (std::abs(m) > 2 * h / 3) {
        // A bar sharing its row gets a new row of its own beside it; a bar alone there gains
        // nothing from that and goes on to the row under it.
        if (row->GetVisibleBarCount() > 1 && m < row->GetThickness()) {
            row->RemoveControlBar(bar);
            const size_t at = PositionOf(row);
            size_t position = at + 1;
            // Dragged towards the top or left, the new row takes the old row's index and pushes it
            // back; otherwise it follows it.
            if (m > 0) position = at;
            CKTDockBarRow* fresh = AddRow(position, h);
            if (fresh != nullptr) fresh->AddControlBarFromRow(bar, kDockNone);
            return FALSE;
        }
        if (rowUnder != nullptr && rowUnder != row) {
            SetRedraw(FALSE);
            // An exclusive row can neither give its place to a shared row nor take another bar in,
            // so the two rows change places as a whole.
            if (row->IsExclusiveRow())
                SwapRows(rowUnder, row);
            else if (rowUnder->IsExclusiveRow())
                SwapRows(row, rowUnder);
            else {
                row->RemoveControlBar(bar);
                rowUnder->AddControlBarFromRow(bar, kDockNone);
            }
            SetRedraw(TRUE);
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        }
        return FALSE;
    }
    // Still close enough to its row, the bar moves only along it, so just that part of the offset
    // is passed on.
    if (std::abs(m) < (horizontal ? rowRect.Height() : rowRect.Width()))
        row->MoveControlBar(bar, horizontal ? offset.x : offset.y, TRUE);
    return FALSE;
}

BOOL CKTDockBar::ShowControlBar(CKTBaseControlBar* bar, BOOL show, BOOL delay, BOOL)
{
    auto* dockable = dynamic_cast<CKTControlBar*>(bar);
    CKTDockBarRow* row = FindRowOfBar(bar);
    if (dockable == nullptr || row == nullptr) return FALSE;
    // The row carries out the change, since its other bars and its own visibility depend on it.
    return row->ShowControlBar(dockable, show, delay);
}

// The point is in screen coordinates; where bars overlap, the one earlier in m_bars wins.
CKTBaseControlBar* CKTDockBar::ControlBarFromPoint(CPoint screenPoint) const
{
    for (CKTBaseControlBar* bar : m_bars) {
        CRect rect;
        bar->GetWindowRect(rect);
        if (rect.PtInRect(screenPoint)) return bar;
    }
    return nullptr;
}

void CKTDockBar::OnBroadcast(UINT message, WPARAM wParam, LPARAM lParam)
{
    for (CKTBaseControlBar* bar : m_bars) bar->OnBroadcast(message, wParam, lParam);
}

// ---- Layout ----------------------------------------------------------------------------------

CSize CKTDockBar::CalcFixedLayout(BOOL stretch, BOOL horizontal)
{
    for (CKTDockBarRow* row : m_rows) {
        if (!row->IsVisible()) continue;
        const CSize wanted = row->CalcFixedLayout(stretch, horizontal);
        const int thickness = IsHorizontal() ? wanted.cy : wanted.cx;
        // The layout is not adjusted here because this call is itself part of working it out;
        // adjusting would start the layout over again.
        if (thickness > 0 && thickness != row->GetThickness()) ResizeRow(row, thickness, FALSE);
    }
    CRect window;
    // Read from the window after the loop, since the rows' resizing has already changed it.
    GetWindowRect(window);
    return window.Size();
}

void CKTDockBar::RepositionBars(CRect rect)
{
    CRect client;
    GetClientRect(client);
    // With an unchanged size the rows need no new layout, only their virtual rectangles put right.
    if (rect.Size() == client.Size()) {
        for (CKTDockBarRow* row : m_rows) row->FixupVirtualRects();
        return;
    }
    // Only the change in length matters to the rows: a horizontal bar going from 800 to 1000 wide
    // passes on 200. Thickness is handled by ResizeDockBar.
    const int change = IsHorizontal() ? rect.Width() - client.Width() : rect.Height() - client.Height();
    // The rows lay out for the size the dock bar is about to take.
    m_rectLayout = rect;
    for (CKTDockBarRow* row : m_rows) row->RepositionBars(change);
    // The coming size is valid only during the loop, so it is emptied before anyone can take it
    // for a current one.
    m_rectLayout.SetRectEmpty();
}

void CKTDockBar::UpdateVirtualRects()
{
    for (CKTDockBarRow* row : m_rows) row->UpdateVirtualRects(FALSE, nullptr);
}

// ---- Messages --------------------------------------------------------------------------------

BOOL CKTDockBar::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(client);
    CKTVisualManager::Current()->FillBarBackground(dc, this, client, client);
    // The whole client area has been filled, so Windows need not erase it again.
    return TRUE;
}

void CKTDockBar::OnPaint()
{
    // A dock bar draws nothing of its own: its bars paint themselves.
    CPaintDC dc(this);
}

// Drops the bar from both lists by pointer alone, without calling the bar itself, so that no list
// here keeps a pointer to it.
void CKTDockBar::ForgetBar(CKTBaseControlBar* bar)
{
    m_bars.erase(std::remove(m_bars.begin(), m_bars.end(), bar), m_bars.end());
    for (CKTDockBarRow* row : m_rows) row->ForgetBar(bar);
}

void CKTDockBar::OnDestroy()
{
    // Set before anything is taken apart, so that code reached from the steps below can tell that
    // the dock bar is going away.
    m_bDestroying = TRUE;
    RemoveBarFromFrame(this, FALSE, FALSE, FALSE, nullptr);
    CKTBaseControlBar::OnDestroy();
}

// Called after the window's last message, so a dock bar must be allocated with new and not touched
// once its window is destroyed.
void CKTDockBar::PostNcDestroy() { delete this; }
