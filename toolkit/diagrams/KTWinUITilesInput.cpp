// The tile board's answers to the mouse and the keyboard: hit tests,
// hover, clicks, dragging tiles to another place or group, tooltips, and
// moving the selection.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTDockingQueries.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalDataDpi.h"
#include "toolkit/diagrams/KTDiagramMessages.h"
#include "toolkit/diagrams/KTWinUITiles.h"
#include "toolkit/visual/KTVisualHelpers.h"

namespace {

constexpr int kDragRedrawMargin = 5;
// RDW_UPDATENOW makes the host paint before RedrawWindow returns, so every state change that
// should show must be made before a redraw is requested.
constexpr UINT kRedrawNow = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;

// GetKeyState reports a held key in the high bit; the low bit is only the toggle state.
bool IsShiftDown()
{
    return (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

}  // namespace

BOOL CKTWinUITiles::IsPopupMenuOpen() const
{
    // The query pointer may be null, in which case no menu counts as open.
    const KTActivePopupMenuQuery query = KTGetActivePopupMenuQuery();
    return query != nullptr && query() != nullptr;
}

// ---- hit tests ----

CKTWinUIBaseObject* CKTWinUITiles::HitTestObject(const CKTPoint& point) const
{
    // Tests follow the painting order from the front: scroll bar, caption buttons, caption bar,
    // group captions, tiles. A null answer can therefore mean that something in front blocks the
    // point, not only that the place is empty.
    if (KTVisualHasArea(m_ScrollBar.GetRect()) && m_ScrollBar.GetRect().PtInRect(point)) return nullptr;
    for (POSITION position = m_lstCaptionButtons.GetHeadPosition(); position != nullptr;) {
        CKTWinUITilesCaptionButton* button = m_lstCaptionButtons.GetNext(position);
        if (button->m_rect.PtInRect(point) && !button->m_rect.IsNull()) return button;
    }
    // The rest of the caption bar swallows the point; otherwise a tile scrolled beneath it could
    // be hovered or clicked through it.
    if (!m_rectCaption.IsNull() && m_rectCaption.PtInRect(point)) return nullptr;
    for (POSITION position = m_lstGroupCaptions.GetHeadPosition(); position != nullptr;) {
        CKTWinUITilesGroupCaption* caption = m_lstGroupCaptions.GetNext(position);
        // A caption that isn't clickable still ends the search, so nothing below it is hit.
        if (!caption->m_rect.IsNull() && caption->m_rect.PtInRect(point))
            return caption->m_bIsClickable ? caption : nullptr;
    }
    return HitTestTile(point);
}

// The first visible tile in board order that contains the point wins. Captions and the scroll bar
// are not considered, which is what the arrow key search relies on.
CKTWinUITile* CKTWinUITiles::HitTestTile(const CKTPoint& point) const
{
    for (POSITION position = m_lstTilesOrdered.GetHeadPosition(); position != nullptr;) {
        CKTWinUITile* tile = m_lstTilesOrdered.GetNext(position);
        if (tile->m_bIsVisible && !tile->m_rect.IsNull() && tile->m_rect.PtInRect(point)) return tile;
    }
    return nullptr;
}

// Visibility alone is not enough: a tile with an empty rectangle has no place on the board and
// can't take the selection.
CKTWinUITile* CKTWinUITiles::GetFirstVisibleTile() const
{
    for (POSITION position = m_lstTilesOrdered.GetHeadPosition(); position != nullptr;) {
        CKTWinUITile* tile = m_lstTilesOrdered.GetNext(position);
        if (tile->m_bIsVisible && !tile->m_rect.IsEmpty()) return tile;
    }
    return nullptr;
}

CKTWinUITile* CKTWinUITiles::GetLastVisibleTile() const
{
    for (POSITION position = m_lstTilesOrdered.GetTailPosition(); position != nullptr;) {
        CKTWinUITile* tile = m_lstTilesOrdered.GetPrev(position);
        if (tile->m_bIsVisible && !tile->m_rect.IsEmpty()) return tile;
    }
    return nullptr;
}

// ---- redraws and selection ----

void CKTWinUITiles::RedrawHostRect(const CKTRect& rect)
{
    const HWND host = GetOwnerHwnd();
    if (host == nullptr) return;
    const RECT area = KTVisualTruncatedRect(rect);
    ::RedrawWindow(host, &area, nullptr, kRedrawNow);
}

void CKTWinUITiles::RedrawObject(const CKTWinUIBaseObject* item)
{
    const HWND host = GetOwnerHwnd();
    if (item == nullptr || host == nullptr) return;
    CRect area = KTVisualTruncatedRect(item->m_rect);
    // One spare pixel on each side covers the fractions of the edges that are lost in the integer
    // rectangle.
    area.InflateRect(1, 1);
    ::RedrawWindow(host, &area, nullptr, kRedrawNow);
}

// Passing nullptr clears the selection. The new pointer is stored before the redraws, which paint
// at once, so the old object is painted without its focus mark and the new one with it.
void CKTWinUITiles::SelectObject(CKTWinUIBaseObject* item)
{
    if (item == m_pSelected) return;
    CKTWinUIBaseObject* old = m_pSelected;
    m_pSelected = item;
    RedrawObject(old);
    RedrawObject(item);
    NotifyAccFocus(item);
}

void CKTWinUITiles::NotifyAccFocus(CKTWinUIBaseObject* item)
{
    const HWND host = GetOwnerHwnd();
    if (item == nullptr || host == nullptr || !globalData.bAccessibility) return;
    // The event carries the item's current child id, so a client that asks back reaches the same
    // item through GetAccChildObject as long as the list and the view stay unchanged.
    globalData.NotifyWinEvent(EVENT_OBJECT_FOCUS, host, OBJID_CLIENT, GetAccChildID(item));
}

// ---- mouse ----

BOOL CKTWinUITiles::SetCursorForHit(const CKTPoint& point)
{
    if (!IsPopupMenuOpen() && HitTestObject(point) != nullptr) {
        ::SetCursor(GetHandCursor(globalData));
        return TRUE;
    }
    return CKTBaseVisualObject::SetCursorForHit(point);
}

// TRUE is returned only when the scroll bar takes the press or a tile becomes ready to drag. Other
// presses return FALSE, yet m_pPressed is already recorded for OnMouseUp.
BOOL CKTWinUITiles::OnMouseDown(int button, const CKTPoint& point)
{
    if (button != 0 || IsPopupMenuOpen()) return FALSE;
    if (m_ScrollBar.OnMouseDown(point)) {
        m_pPressed = nullptr;
        return TRUE;
    }
    m_pPressed = HitTestObject(point);
    // A press may arrive without an earlier move. OnMouseUp counts a click only if the highlighted
    // and pressed objects are the same, so without this the click would be lost.
    if (m_pHighlighted == nullptr && m_pPressed != nullptr) {
        m_pHighlighted = m_pPressed;
        RedrawObject(m_pHighlighted);
    }
    m_bDragMoved = FALSE;
    auto* tile = dynamic_cast<CKTWinUITile*>(m_pPressed);
    if (!m_bTilesDragAndDrop || tile == nullptr) return FALSE;
    m_ptDragTile = CKTPoint(tile->m_rect.left, tile->m_rect.top);
    // Keeps the grabbed spot under the pointer. For a tile at (100, 50) pressed at (120, 65) the
    // offset is (20, 15), so a move to (220, 165) puts the tile at (200, 150).
    m_ptDragOffset = CKTPoint(point.x - m_ptDragTile.x, point.y - m_ptDragTile.y, point.z - m_ptDragTile.z);
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
}

// The scroll bar has first claim on a move, then a running drag, and only then does hovering
// change the highlight.
void CKTWinUITiles::OnMouseMove(const CKTPoint& point)
{
    if (IsPopupMenuOpen()) return;
    if (m_ScrollBar.OnDragThumb(point)) {
        Redraw();
        return;
    }
    if (m_ScrollBar.OnMouseMove(point)) return;
    if (IsDragging()) {
        // With a scroll bar present, each move outside the board scrolls one line, so scrolling
        // goes on only while the pointer keeps moving.
        if (KTVisualHasArea(m_ScrollBar.GetRect()) && !m_rect.PtInRect(point)) {
            const BOOL beyond = m_bIsHorizontalLayout ? point.x > m_rect.right : point.y > m_rect.bottom;
            ScrollLine(beyond);
        }
        const CKTRect& own = m_pPressed->m_rect;
        // The lambda reads m_ptDragTile at the time of the call, so it gives the old area before
        // the position changes and the new one afterwards. Both need repainting, or the tile would
        // leave a trail.
        const auto dragArea = [&]() {
            CKTRect area(m_ptDragTile.x, m_ptDragTile.x + own.Width(), m_ptDragTile.y, m_ptDragTile.y + own.Height());
            area.Inflate(kDragRedrawMargin, kDragRedrawMargin);
            return area;
        };
        const CKTRect before = dragArea();
        m_ptDragTile = CKTPoint(point.x - m_ptDragOffset.x, point.y - m_ptDragOffset.y);
        RedrawHostRect(before);
        RedrawHostRect(dragArea());
        // The flag stays set once the pointer has left the tile's layout place, even if it comes
        // back. Until then the gesture still counts as a click.
        if (!own.PtInRect(point)) m_bDragMoved = TRUE;
        if (const HWND host = GetOwnerHwnd()) ::UpdateWindow(host);
        return;
    }
    CKTWinUIBaseObject* hit = HitTestObject(point);
    if (hit == m_pHighlighted) return;
    CKTWinUIBaseObject* old = m_pHighlighted;
    m_pHighlighted = hit;
    RedrawObject(old);
    RedrawObject(hit);
}

void CKTWinUITiles::OnMouseUp(int button, const CKTPoint& point)
{
    if (button != 0) return;
    // Copied first because EndDrag clears m_bDragMoved, and the click test below still needs it.
    const BOOL moved = m_bDragMoved;
    // With drag and drop on, even a plain click on a tile begins as a drag. An unmoved one is
    // cancelled here, which leaves m_pPressed in place so that the click can follow.
    if (IsDragging()) EndDrag(moved);
    CKTWinUIBaseObject* clicked =
        m_pHighlighted != nullptr && m_pHighlighted == m_pPressed && !moved ? m_pHighlighted : nullptr;
    // Cleared before the redraw and the click handler, so the object is painted in its normal
    // state and the handler finds no press still pending.
    m_pHighlighted = m_pPressed = nullptr;
    m_ScrollBar.SetMouseUpPoint(point);
    m_ScrollBar.OnMouseUp();
    if (clicked == nullptr) return;
    RedrawObject(clicked);
    OnClickObject(clicked);
}

void CKTWinUITiles::OnMouseLeave()
{
    m_ScrollBar.OnMouseLeave();
    // A drag goes on outside the host, and its state must survive until the button is released or
    // the drag is cancelled.
    if (IsDragging()) return;
    CKTWinUIBaseObject* highlighted = m_pHighlighted;
    CKTWinUIBaseObject* pressed = m_pPressed;
    m_pHighlighted = m_pPressed = nullptr;
    RedrawObject(highlighted);
    if (pressed != highlighted) RedrawObject(pressed);
}

void CKTWinUITiles::OnCancelMode()
{
    // Must come before m_pPressed is cleared, because EndDrag reads the tile's rectangle through
    // it.
    EndDrag(FALSE);
    CKTWinUIBaseObject* highlighted = m_pHighlighted;
    CKTWinUIBaseObject* pressed = m_pPressed;
    m_pHighlighted = m_pPressed = nullptr;
    if (m_ScrollBar.IsPressed()) m_ScrollBar.OnMouseUp();
    RedrawObject(highlighted);
    if (pressed != highlighted) RedrawObject(pressed);
}

BOOL CKTWinUITiles::GetToolTip(const CKTPoint& point, CString& text, CString& description)
{
    text.Empty();
    description.Empty();
    if (IsPopupMenuOpen() || IsDragging()) return FALSE;
    const CKTWinUIBaseObject* item = HitTestObject(point);
    if (item == nullptr) return FALSE;
    // An item's own tooltip text comes first. Without one, its name serves as the title, but only
    // if there is a description to show under it; an item with neither gets no tooltip.
    if (!item->m_strToolTip.IsEmpty())
        text = item->m_strToolTip;
    else if (!item->m_strDescription.IsEmpty())
        text = item->m_strName;
    else
        return FALSE;
    description = item->m_strDescription;
    return TRUE;
}

// ---- dragging ----

void CKTWinUITiles::EndDrag(BOOL drop)
{
    if (!IsDragging()) return;
    // A drop needs both the caller's wish and real movement; otherwise the tile goes back to its
    // layout place.
    if (drop && m_bDragMoved) {
        DropDraggedTile();
        return;
    }
    const CKTRect own = m_pPressed->m_rect;
    // The last drag area is worked out before the position is reset, and the reset comes before
    // the redraws, which paint at once and would otherwise show the tile at the pointer again.
    const CKTRect last(m_ptDragTile.x, m_ptDragTile.x + own.Width(), m_ptDragTile.y, m_ptDragTile.y + own.Height());
    m_ptDragTile = CKTPoint(-1.0, -1.0);
    m_bDragMoved = FALSE;
    RedrawHostRect(last);
    RedrawObject(m_pPressed);
}

// Puts the dragged tile next to the tile whose top left corner is nearest to its own, and in that
// tile's group. The static_cast holds because OnMouseDown starts drags only for tiles.
void CKTWinUITiles::DropDraggedTile()
{
    auto* dragged = static_cast<CKTWinUITile*>(m_pPressed);
    const CKTSize size(dragged->m_rect.Width(), dragged->m_rect.Height());
    // Taken out before the search, so that the tile can't be found as its own nearest neighbour.
    if (POSITION at = m_lstTilesOrdered.Find(dragged)) m_lstTilesOrdered.RemoveAt(at);
    InvalidateOrderIndex();  // the drop may leave the order unsorted
    POSITION nearest = nullptr;
    double best = std::numeric_limits<double>::infinity();
    for (POSITION position = m_lstTilesOrdered.GetHeadPosition(); position != nullptr;) {
        // GetNext moves the position on, so the current one is kept for the later insertion.
        const POSITION at = position;
        const CKTWinUITile* tile = m_lstTilesOrdered.GetNext(position);
        const double distance = std::hypot(tile->m_rect.left - m_ptDragTile.x, tile->m_rect.top - m_ptDragTile.y);
        if (distance < best) {
            best = distance;
            nearest = at;
        }
    }
    if (nearest != nullptr) {
        const CKTWinUITile* target = m_lstTilesOrdered.GetAt(nearest);
        const int group = target->m_nGroup;
        // Compares centres along the scrolling direction. In a horizontal layout, a target from
        // 200 to 300 has its centre at 250; a tile 100 wide dropped at x = 180 has its centre at
        // 230 and so goes before it.
        const BOOL after = m_bIsHorizontalLayout
                               ? m_ptDragTile.x + size.cx / 2.0 > (target->m_rect.left + target->m_rect.right) / 2.0
                               : m_ptDragTile.y + size.cy / 2.0 > (target->m_rect.top + target->m_rect.bottom) / 2.0;
        if (after)
            m_lstTilesOrdered.InsertAfter(nearest, dragged);
        else
            m_lstTilesOrdered.InsertBefore(nearest, dragged);
        // Joined once it is back in the order, so the repaint lays out every tile.
        dragged->SetGroup(group, TRUE);
    } else {
        // No other tile is left in the order, so there is no neighbour to take a group from and
        // the tile keeps its own.
        m_lstTilesOrdered.AddTail(dragged);
    }
    m_ptDragTile = CKTPoint(-1.0, -1.0);
    m_bDragMoved = FALSE;
    // These are cleared before the board is marked dirty, so that a repaint no longer treats the
    // tile as pressed or highlighted.
    m_pPressed = m_pHighlighted = nullptr;
    SetDirty(TRUE, TRUE);
    EnsureVisible(dragged);
}

// ---- clicks ----

BOOL CKTWinUITiles::OnClickObject(CKTWinUIBaseObject* item)
{
    // Shared by the mouse, the keyboard and accDoDefaultAction. TRUE means that the kind of object
    // was recognised, even if its handler then did nothing for want of a report window.
    if (auto* tile = dynamic_cast<CKTWinUITile*>(item)) {
        OnClickTile(tile);
        return TRUE;
    }
    if (auto* caption = dynamic_cast<CKTWinUITilesGroupCaption*>(item)) {
        OnClickGroupCaption(caption);
        return TRUE;
    }
    if (auto* button = dynamic_cast<CKTWinUITilesCaptionButton*>(item)) {
        OnClickCaptionButton(button);
        return TRUE;
    }
    return FALSE;
}

void CKTWinUITiles::OnClickTile(CKTWinUITile* tile)
{
    // Without a report window the click does nothing at all, not even open the tile's view.
    if (tile == nullptr || GetReportWindow() == nullptr) return;
    // A click moves an existing selection but doesn't start one, so no focus mark appears until
    // the keyboard or an assistive client has selected something.
    if (m_pSelected != nullptr && m_pSelected != tile) SelectObject(tile);
    if (tile->m_pRTIView != nullptr)
        OpenView(tile);
    else
        PostReport(VIVI_ON_CLICK_WINUI_UI_TILE, reinterpret_cast<LPARAM>(tile));
}

void CKTWinUITiles::OnClickGroupCaption(CKTWinUITilesGroupCaption* caption)
{
    if (caption == nullptr || GetReportWindow() == nullptr) return;
    // The message carries the bare pointer, so the caption must still exist when the receiver
    // handles it.
    PostReport(VIVI_ON_CLICK_WINUI_GROUP_CAPTION, reinterpret_cast<LPARAM>(caption));
}

void CKTWinUITiles::OnClickCaptionButton(CKTWinUITilesCaptionButton* button)
{
    if (button == nullptr || GetReportWindow() == nullptr) return;
    // The back button is itself a kind of caption button, so it has to be tested first. It closes
    // an open view and reports to the application only when there is none.
    if (button->IsKindOf(RUNTIME_CLASS(CKTWinUITilesNavigationButton))) {
        if (m_pWndView != nullptr)
            CloseView();
        else
            PostReport(VIVI_ON_CLICK_WINUI_NAV_BACK_BUTTON, 0);
        return;
    }
    if (button->m_pRTIView != nullptr)
        OpenView(button);
    else
        PostReport(VIVI_ON_CLICK_WINUI_CAPTION_BUTTON, reinterpret_cast<LPARAM>(button));
}

// ---- keyboard ----

BOOL CKTWinUITiles::OnKeyboardDown(UINT key, UINT, UINT)
{
    // During a drag only Escape has an effect. The other keys are ignored, since moving the
    // selection or clicking would interfere with the pressed tile.
    if (IsDragging()) {
        if (key == VK_ESCAPE) {
            OnCancelMode();
            Redraw();
        }
        return FALSE;
    }
    CKTWinUIBaseObject* before = m_pSelected;
    switch (key) {
    case VK_TAB:
        MoveSelectionByTab();
        break;
    case VK_RETURN:
    case VK_SPACE:
        // The selected object may have been hidden or lost its place in the layout since it was
        // selected, and then it must not be activated.
        if (m_pSelected == nullptr || !m_pSelected->m_bIsVisible || m_pSelected->m_rect.IsEmpty()) return FALSE;
        return OnClickObject(m_pSelected);
    case VK_ESCAPE:
        return FALSE;
    case VK_HOME:
    case VK_END: {
        CKTWinUITile* tile = key == VK_HOME ? GetFirstVisibleTile() : GetLastVisibleTile();
        SelectObject(tile);
        EnsureVisible(tile);
        break;
    }
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        if (m_pSelected == nullptr)
            SelectObject(GetFirstVisibleTile());
        else
            MoveSelectionByArrow(key);
        break;
    default:
        return FALSE;
    }
    // The key counts as handled only if it left a different object selected; an arrow key that
    // merely scrolled returns FALSE.
    return m_pSelected != nullptr && m_pSelected != before;
}

// Tab goes from a tile to the next group's caption, from a caption to the first tile of its group,
// and, where there is no clickable caption, to the caption buttons. From a tile in group 0 it
// reaches caption 1, then the first tile of group 1. Shift turns the direction round: a tile leads
// to its own group's caption, and a caption to the group before.
BOOL CKTWinUITiles::MoveSelectionByTab()
{
    const BOOL shift = IsShiftDown();
    CKTWinUIBaseObject* selected = m_pSelected;
    if (selected == nullptr) {
        SelectObject(GetFirstVisibleTile());
        return TRUE;
    }
    const auto firstTileOf = [this](int group) -> CKTWinUITile* {
        for (POSITION position = m_lstTilesOrdered.GetHeadPosition(); position != nullptr;) {
            CKTWinUITile* tile = m_lstTilesOrdered.GetNext(position);
            if (tile->m_nGroup == group && tile->m_bIsVisible && !tile->m_rect.IsEmpty()) return tile;
        }
        return nullptr;
    };
    const auto selectAndShow = [this](CKTWinUIBaseObject* item) {
        if (item == nullptr) return;
        SelectObject(item);
        EnsureVisible(item);
    };
    if (auto* tile = dynamic_cast<CKTWinUITile*>(selected)) {
        CKTWinUITilesGroupCaption* caption = FindGroupCaption(shift ? tile->m_nGroup : tile->m_nGroup + 1);
        if (caption != nullptr && caption->m_bIsClickable) {
            selectAndShow(caption);
        } else if (!m_lstCaptionButtons.IsEmpty()) {
            SelectObject(shift ? m_lstCaptionButtons.GetHead() : m_lstCaptionButtons.GetTail());
        }
    } else if (auto* caption = dynamic_cast<CKTWinUITilesGroupCaption*>(selected)) {
        // If the wanted group has no tile that can be shown, the result is nullptr and the
        // selection stays where it is.
        selectAndShow(firstTileOf(shift ? caption->m_nGroup - 1 : caption->m_nGroup));
    } else if (POSITION at = m_lstCaptionButtons.Find(static_cast<CKTWinUITilesCaptionButton*>(selected))) {
        // Tab enters the button list at its tail and walks towards the head; Shift+Tab enters at
        // the head and walks towards the tail.
        POSITION next = at;
        if (shift)
            m_lstCaptionButtons.GetNext(next);
        else
            m_lstCaptionButtons.GetPrev(next);
        if (next != nullptr) {
            SelectObject(m_lstCaptionButtons.GetAt(next));
        } else {
            // Past either end of the buttons the selection returns to the start of the board: the
            // first group caption if it is clickable, otherwise the first visible tile.
            CKTWinUITilesGroupCaption* first = m_lstGroupCaptions.IsEmpty() ? nullptr : m_lstGroupCaptions.GetHead();
            if (first != nullptr && first->m_bIsClickable)
                selectAndShow(first);
            else
                selectAndShow(GetFirstVisibleTile());
        }
    }
    return TRUE;
}

// Sends a probe point out from the selected object in the key's direction and selects the first
// other tile it meets. Needs a selection; OnKeyboardDown selects the first visible tile instead
// when there is none.
BOOL CKTWinUITiles::MoveSelectionByArrow(UINT key)
{
    const CKTRect r = m_pSelected->m_rect;
    const CKTSize square = m_sizeSquare;
    if (m_bIsHorizontalLayout) {
        // If the selection lies within one square of the edge it is heading for, the board scrolls
        // a line first, so that the next tile can come within reach of the probe.
        if (key == VK_LEFT && m_rectTiles.left + square.cx >= r.left) ScrollLine(FALSE);
        if (key == VK_RIGHT && m_rectTiles.right - square.cx <= r.right) ScrollLine(TRUE);
    } else {
        if (key == VK_UP && m_rectTiles.top + square.cy >= r.top) ScrollLine(FALSE);
        if (key == VK_DOWN && m_rectTiles.bottom - square.cy <= r.bottom) ScrollLine(TRUE);
    }
    const CKTRect now = m_pSelected->m_rect;  // scrolling moved it
    double centreY = (now.top + now.bottom) / 2.0;
    // The centre of a large item lies between two rows, where the probe could slip through the
    // gap. With squares 100 high and an item from 0 to 200, the probe moves from 100 up to 50, the
    // middle of the upper row.
    if (m_bIsHorizontalLayout && m_pSelected->IsLarge() && (key == VK_LEFT || key == VK_RIGHT))
        centreY -= square.cy / 2.0;
    CKTPoint probe;
    double dx = 0.0, dy = 0.0;
    // The probe advances by at least one unit, so a degenerate square cannot stall it.
    const double stepX = std::max(1.0, square.cx / 4.0), stepY = std::max(1.0, square.cy / 4.0);
    switch (key) {
    case VK_LEFT: probe = CKTPoint(now.left - 1.0, centreY); dx = -stepX; break;
    case VK_RIGHT: probe = CKTPoint(now.right + 1.0, centreY); dx = stepX; break;
    // Vertical probes start in the middle of the item's first square column rather than at its
    // centre, so a wide item leads to the tile above or below its left part.
    case VK_UP: probe = CKTPoint(now.left + square.cx / 2.0, now.top - 1.0); dy = -stepY; break;
    default: probe = CKTPoint(now.left + square.cx / 2.0, now.bottom + 1.0); dy = stepY; break;
    }
    // Quarter-square steps carry the probe across gaps and group captions without jumping over a
    // square. It stops at the board's edge, and the selection is then left unchanged.
    for (; m_rect.PtInRect(probe); probe.x += dx, probe.y += dy) {
        CKTWinUITile* tile = HitTestTile(probe);
        if (tile != nullptr && tile != m_pSelected) {
            SelectObject(tile);
            return TRUE;
        }
    }
    return FALSE;
}
