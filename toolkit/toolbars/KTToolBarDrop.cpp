// The bar as the target of a dragged toolbar button while the bars are
// customised: where the button would go, the marker that shows it, and
// what a drop does (insert, move, or a group separator before the button
// when it lands next to its own place).
#include <algorithm>
#include <vector>

#include "platform/afxole/COleDataObject.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolbarButton.h"
#include "toolkit/toolbars/KTToolbarDropSource.h"

namespace {

// The marker is a strip this wide across the insertion edge.
constexpr int kDropMarkerHalf = 3;
// A button moved by less than this along the bar stays as it is.
constexpr int kGroupMoveThreshold = 6;

// The index is kept because skipped buttons make the place in the list differ from the place in
// the bar.
struct DropPlacedButton {
    int index;
    CRect rect;
};

CRect DropMarkerAt(int edge, int low, int high, BOOL horizontal, const CRect& client)
{
    CRect marker = horizontal ? CRect(edge - kDropMarkerHalf, low, edge + kDropMarkerHalf, high)
                              : CRect(low, edge - kDropMarkerHalf, high, edge + kDropMarkerHalf);
    marker.IntersectRect(marker, client);
    return marker;
}

// Where a point inserts along one button: before it when the point lies
// before the button or in its first half (ties go before), after it in the
// second half; false when the point lies past it.
bool InsertAlongButton(int position, int start, int end, int index, int& found, int& edge)
{
    if (position >= end) return false;
    // With start 100 and end 120, a point at 110 goes before, one at 111 goes after with the edge
    // at 120, and one at 120 is left to the next button. A point in the gap before 100 also counts
    // as before.
    const bool after = position > start && end - position < position - start;
    found = after ? index + 1 : index;
    edge = after ? end : start;
    return true;
}

}  // namespace

// Returns the index a dropped button would take and sets the marker that shows it. A result of -1
// means there is no place at this point, which OnDragOver reports as no drop.
int CKTToolBar::FindDropIndex(CPoint point, CRect& marker) const
{
    marker.SetRectEmpty();
    CRect client;
    GetClientRect(&client);
    std::vector<DropPlacedButton> placed;
    for (int index = 0; index < GetCount(); ++index) {
        const CKTToolbarButton* button = GetButton(index);
        if (button == m_pCustomizeButton || button->m_bHiddenByLayout || !button->m_bVisible) continue;
        if (!button->Rect().IsRectEmpty()) placed.push_back({index, button->Rect()});
    }
    // A bar with no button to aim at takes the drop at the front and marks its whole client area.
    if (placed.empty()) {
        marker = client;
        return 0;
    }
    const BOOL horizontal = IsHorizontal();
    int found = -1;
    if (!horizontal) {
        for (const DropPlacedButton& button : placed) {
            int edge = 0;
            if (InsertAlongButton(point.y, button.rect.top, button.rect.bottom, button.index, found, edge)) {
                marker = DropMarkerAt(edge, client.left, client.right, FALSE, client);
                break;
            }
        }
    } else {
        std::vector<int> rowTops;
        for (const DropPlacedButton& button : placed)
            if (std::find(rowTops.begin(), rowTops.end(), button.rect.top) == rowTops.end())
                rowTops.push_back(button.rect.top);
        std::sort(rowTops.begin(), rowTops.end());
        const int height = ButtonHeight();
        // A single row counts as two button heights, so a point a little below it still hits. With
        // row tops at 2 and 26 the pitch is 24: y 30 gives row 1, while y 50 gives row 2, which
        // does not exist, so the result is -1.
        const int pitch = rowTops.size() > 1 ? rowTops[1] - rowTops[0] : 2 * height;
        const int row = std::max(point.y, 0) / std::max(pitch, 1);
        if (row >= int(rowTops.size())) return -1;
        const DropPlacedButton* last = nullptr;
        for (const DropPlacedButton& button : placed) {
            if (button.rect.top != rowTops[row]) continue;
            int edge = 0;
            if (InsertAlongButton(point.x, button.rect.left, button.rect.right, button.index, found, edge)) {
                marker = DropMarkerAt(edge, button.rect.top, button.rect.bottom, TRUE, client);
                break;
            }
            last = &button;
        }
        if (found < 0 && last != nullptr) {
            marker = DropMarkerAt(last->rect.right, last->rect.top, last->rect.bottom, TRUE, client);
            found = last->index + 1;
        }
    }
    if (m_pCustomizeButton != nullptr && found == GetCount()) found = GetCount() - 1;
    return found;
}

DROPEFFECT CKTToolBar::OnDragEnter(COleDataObject* data, DWORD keyState, CPoint point)
{
    if (m_bRefusesDrops) return DROPEFFECT_NONE;
    m_iDragIndex = -1;
    DropSource().m_bLeftEveryToolbar = FALSE;
    return OnDragOver(data, keyState, point);
}

DROPEFFECT CKTToolBar::OnDragOver(COleDataObject* data, DWORD keyState, CPoint point)
{
    if (IsLocked() || m_bRefusesDrops || data == nullptr) return DROPEFFECT_NONE;
    // CanBeDroppedOn needs a button object, so one is built from the data for the question and
    // deleted right after.
    CKTToolbarButton* trial = CKTToolbarButton::CreateFromOleData(*data);
    const BOOL accepted = trial != nullptr && trial->CanBeDroppedOn(this);
    delete trial;
    if (!accepted) return DROPEFFECT_NONE;
    m_bCopyDrag = (keyState & MK_CONTROL) != 0;
    // A null m_pDragButton means the drag did not start on this bar, so the bar's own selection is
    // cleared.
    if (m_pDragButton == nullptr && m_iSelected >= 0) {
        const int old = m_iSelected;
        m_iSelected = -1;
        InvalidateButton(old);
    }
    CRect marker;
    const int index = FindDropIndex(point, marker);
    if (marker != m_rectDrag) {
        m_iDragIndex = index;
        // The first call repaints the place of the old marker and the second that of the new one,
        // so m_rectDrag must change between them.
        InvalidateMarker();
        m_rectDrag = marker;
        InvalidateMarker();
        UpdateWindow();
    }
    const int hit = HitTestButton(point);
    if (hit != m_iHighlighted) {
        InvalidateButton(m_iHighlighted);
        m_iHighlighted = hit;
        InvalidateButton(hit);
    }
    if (index < 0) return DROPEFFECT_NONE;
    return m_bCopyDrag ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

void CKTToolBar::InvalidateMarker()
{
    if (m_rectDrag.IsRectEmpty() || GetSafeHwnd() == nullptr) return;
    CRect area = m_rectDrag;
    area.InflateRect(2, 2);
    InvalidateRect(area);
}

void CKTToolBar::OnDragLeave()
{
    if (m_bRefusesDrops) return;
    m_iDragIndex = -1;
    // InvalidateMarker works from m_rectDrag, so the rectangle is emptied after it.
    InvalidateMarker();
    if (GetSafeHwnd() != nullptr) UpdateWindow();
    m_rectDrag.SetRectEmpty();
    DropSource().m_bLeftEveryToolbar = TRUE;
}

BOOL CKTToolBar::OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point)
{
    if (m_bRefusesDrops || m_iDragIndex < 0 || data == nullptr) return FALSE;
    // The index is copied because OnDragLeave resets it. Setting m_pDragButton to null tells
    // DragSelectedButton, once its drag returns, that this bar has dealt with the button and that
    // it must not be removed there.
    int index = m_iDragIndex;
    CKTToolbarButton* dragged = m_pDragButton;
    m_pDragButton = nullptr;
    OnDragLeave();
    const int own = ButtonToIndex(dragged);
    if (own >= 0 && HitTestButton(point) == own) return FALSE;
    CKTToolbarButton* button = CreateDroppedButton(*data);
    if (button == nullptr) return FALSE;
    if (!button->OnBeforeDrop(this)) {
        delete button;
        return TRUE;
    }
    button->m_bDragFromCollection = FALSE;
    if (own >= 0 && effect != DROPEFFECT_COPY) {
        // Before itself and right after itself are the same place, so nothing moves;
        // DragButtonWidth takes the short drag as a request to add or remove a separator.
        if (index == own || index == own + 1) {
            DragButtonWidth(dragged, m_dragStartPoint, point);
            delete button;
            return TRUE;
        }
        const int before = GetCount();
        RemoveButtonAt(own);
        // Entries behind the removed one move up by as many places as were removed. With the
        // button at 1, a drop at index 4 and one entry gone, the insertion index becomes 3.
        if (index > own) index -= before - GetCount();
        index = std::min(index, m_pCustomizeButton != nullptr ? GetCount() - 1 : GetCount());
    }
    // Until the insertion succeeds the new button belongs to this function, which must delete it
    // on failure.
    if (InsertButtonObject(button, index) < 0) {
        delete button;
        return FALSE;
    }
    RecalcLayout();
    RefreshTabOwner();
    m_iSelected = -1;
    Invalidate();
    if (auto* popup = dynamic_cast<CKTPopupMenu*>(GetParent())) popup->Invalidate();
    return TRUE;
}

// The caller owns the result. Null means the data gave no button or the appearance dialog was not
// confirmed.
CKTToolbarButton* CKTToolBar::CreateDroppedButton(COleDataObject& data)
{
    CKTToolbarButton* button = CKTToolbarButton::CreateFromOleData(data);
    if (button == nullptr) return nullptr;
    // The text is cut at the first tab: "Save\tCtrl+S" becomes "Save".
    const int tab = button->m_strText.Find('\t');
    if (tab >= 0) button->m_strText = button->m_strText.Left(tab);
    if (button->m_bDragFromCollection) {
        button->m_bText = FALSE;
        button->m_bImage = TRUE;
        if (button->GetImage() < 0 && button->m_strText.IsEmpty() && !EditButtonAppearance(*button)) {
            delete button;
            return nullptr;
        }
    }
    if (button->GetImage() < 0) {
        button->m_bText = TRUE;
        button->m_bImage = FALSE;
    }
    return button;
}

// Changes no width: it works on the separator before the button. Where 6 stays unscaled, a move of
// 4 does nothing, 10 forwards inserts a separator unless one is there, and 10 backwards removes a
// visible one. The first button has nothing before it and is left alone.
void CKTToolBar::DragButtonWidth(CKTToolbarButton* button, CPoint start, CPoint end)
{
    const int index = ButtonToIndex(button);
    if (index <= 0) return;
    const int move = IsHorizontal() ? end.x - start.x : end.y - start.y;
    if (std::abs(move) < ScaleIntForDpi(kGroupMoveThreshold)) return;
    const CKTToolbarButton* before = GetButton(index - 1);
    if (move < 0) {
        if (before->IsSeparator() && before->m_bVisible) RemoveButtonAt(index - 1);
    } else if (!before->IsSeparator()) {
        InsertSeparatorAt(index);
    }
    RecalcLayout();
    m_iSelected = -1;
    Invalidate();
}
