/*
 * Draws a list box whose entries are toolbar buttons and starts an OLE drag when one of them is
 * pulled away. The item data of an entry holds the button pointer, which ButtonAt hands to both
 * drawing and dragging. Item height comes from m_sizeButton, which UpdateItemSize fills when the
 * window is attached, measured or moved to another DPI. A drag takes two steps through WindowProc:
 * the press stores m_ptDragStart, and a later move past the drag distance exports the button and
 * runs the drop with the toolbars' drop source.
 */
#include "toolkit/controls/customize/ButtonsTextList.h"

#include <algorithm>

#include "platform/afxole/COleDataSource.h"
#include "platform/afxwin/WindowDc.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTLocalResource.h"
#include "toolkit/core/KTMemDC.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolbarButton.h"
#include "toolkit/toolbars/KTToolbarDropSource.h"

IMPLEMENT_DYNAMIC(CButtonsTextList, CListBox)

namespace {

constexpr int kItemMargin = 6;

// The shared drag cursor, loaded once and kept for the program's life: the
// toolbars' drop source shows it too.
HCURSOR SharedDragCursor()
{
    static HCURSOR cursor = [] {
        CKTLocalResource scope;
        return ::LoadCursor(KTGetResourceModule(), MAKEINTRESOURCE(CButtonsTextList::kDragCursor));
    }();
    return cursor;
}

}  // namespace

// An index outside the list, such as the -1 that GetCurSel gives with nothing selected, yields
// null, so callers can test the pointer alone. The item data has to be a button pointer or zero,
// since it is cast straight back.
CKTToolbarButton* CButtonsTextList::ButtonAt(int index) const
{
    if (index < 0 || index >= GetCount()) return nullptr;
    return reinterpret_cast<CKTToolbarButton*>(GetItemData(index));
}

// The margin is added after scaling and so stays 6 at each DPI: a 16 pixel image scaled to 24
// gives 24 + 6 = 30. The height is then raised to the text height if that is larger, so a tall
// font still fits.
void CButtonsTextList::UpdateItemSize()
{
    const HWND window = GetSafeHwnd();
    const CSize image = CKTToolBar::MenuImageSize();
    m_sizeButton = CSize(globalUtils.ScaleIntForWindow(image.cx, window) + kItemMargin,
                         globalUtils.ScaleIntForWindow(image.cy, window) + kItemMargin);
    m_sizeButton.cy = std::max(int(m_sizeButton.cy), globalUtils.GetTextHeight(window));
}

void CButtonsTextList::PreSubclassWindow()
{
    Base::PreSubclassWindow();
    UpdateItemSize();
    // A list made from a template was measured before it became this one.
    if ((GetStyle() & LBS_OWNERDRAWFIXED) != 0 && GetItemHeight(0) < m_sizeButton.cy)
        SetItemHeight(0, UINT(m_sizeButton.cy));
}

void CButtonsTextList::MeasureItem(LPMEASUREITEMSTRUCT measureItem)
{
    if (m_sizeButton.cy <= 0) UpdateItemSize();
    measureItem->itemHeight = std::max(UINT(m_sizeButton.cy), measureItem->itemHeight);
}

void CButtonsTextList::DrawItem(LPDRAWITEMSTRUCT drawItem)
{
    CDC* dc = CDC::FromHandle(drawItem->hDC);
    const CRect rect(drawItem->rcItem);
    // An empty list box with the focus is drawn with itemID UINT(-1), which turns negative here
    // and ends the drawing.
    CKTToolbarButton* button = int(drawItem->itemID) >= 0 ? ButtonAt(int(drawItem->itemID)) : nullptr;
    if (button == nullptr) return;
    CKTWindowDpiState dpiScope(GetSafeHwnd());
    // PaintInList takes no text argument, so the entry's text is lent to the button for the call
    // and its own text put back afterwards. A return between the two would leave the list's text
    // in a button the list doesn't own.
    const CString own = button->m_strText;
    GetText(int(drawItem->itemID), button->m_strText);
    CKTVisualManager::Current()->FillCustomizeListItem(dc, rect, FALSE);
    const UINT both = ODS_SELECTED | ODS_FOCUS;
    // Both bits must be set: a selected entry in a list without the focus has ODS_SELECTED alone,
    // which differs from the pair, and is painted as not selected.
    button->PaintInList(dc, rect, (drawItem->itemState & both) == both);
    button->m_strText = own;
}

BOOL CButtonsTextList::IsThemedScrollBarsEnabled() const
{
    return (KTGetGlobalData().nThemedScrollBarMask & 0x08) != 0 && KTGetGlobalData().bDialogsThemed;
}

BOOL CButtonsTextList::EraseCompactScrollBarBackground(CDC* dc, CRect rect, BOOL, COLORREF& color)
{
    color = CKTVisualManager::Current()->FillCustomizeListItem(dc, rect, FALSE);
    return TRUE;
}

void CButtonsTextList::OnButtonDown(WPARAM flags, CPoint point)
{
    const int selected = GetCurSel();
    if (selected < 0) return;
    CRect item;
    GetItemRect(selected, item);
    if (!item.PtInRect(point)) return;
    // The list box's own tracking ends here; a move now drags the button.
    SendMessage(WM_LBUTTONUP, flags, MAKELPARAM(point.x, point.y));
    m_ptDragStart = point;
}

BOOL CButtonsTextList::DragSelectedButton(CPoint point)
{
    if (m_ptDragStart.x < 0 || ::GetKeyState(VK_LBUTTON) >= 0 ||
        !CKTGlobalUtils::IsDragDistanceExceeded(point, m_ptDragStart))
        return FALSE;
    // Cleared before the remaining checks, so an attempt that fails below is not repeated on the
    // next move; it takes a new press to arm the drag again.
    m_ptDragStart = CPoint(-1, -1);
    const int selected = GetCurSel();
    CKTToolbarButton* button = ButtonAt(selected);
    if (button == nullptr) return FALSE;
    CRect item;
    GetItemRect(selected, item);
    if (!item.PtInRect(point)) return FALSE;
    COleDataSource source;
    button->m_bDragFromCollection = TRUE;
    const BOOL exported = button->ExportToOleData(source);
    button->m_bDragFromCollection = FALSE;
    if (!exported) return FALSE;
    ::SetCursor(SharedDragCursor());
    // DoDragDrop expects its start rectangle in screen coordinates, while GetItemRect answered in
    // client ones.
    ClientToScreen(item);
    source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE, &item, &CKTToolBar::DropSource());
    return TRUE;
}

LRESULT CButtonsTextList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    switch (message) {
    case WM_LBUTTONDOWN: {
        // The list box handles the press first, so that GetCurSel in OnButtonDown already names
        // the entry under the mouse.
        const LRESULT result = Base::WindowProc(message, wParam, lParam);
        OnButtonDown(wParam, point);
        return result;
    }
    case WM_MOUSEMOVE:
        if (DragSelectedButton(point)) return 0;
        return Base::WindowProc(message, wParam, lParam);
    case WM_ERASEBKGND: {
        CRect client;
        GetClientRect(client);
        CKTVisualManager::Current()->FillCustomizeListItem(CDC::FromHandle(HDC(wParam)), client, FALSE);
        return 1;
    }
    case WM_NCPAINT: {
        const LRESULT result = Base::WindowProc(message, wParam, lParam);
        if (CKTGlobalUtils::GetWindowBorderKind(GetSafeHwnd()) != 0 && KTGetGlobalData().bDialogsThemed) {
            CWindowDC dc(this);
            CRect rect;
            GetWindowRect(rect);
            // A window DC has its origin at the window's corner, so the screen rectangle is moved
            // there: (300, 200)-(500, 400) becomes (0, 0)-(200, 200).
            rect.OffsetRect(-rect.TopLeft());
            CKTVisualManager::Current()->DrawControlBorder(&dc, rect, this, FALSE);
        }
        return result;
    }
    case WM_DPICHANGED_AFTERPARENT: {
        const LRESULT result = Base::WindowProc(message, wParam, lParam);
        UpdateItemSize();
        for (int index = 0; index < GetCount(); ++index) SetItemHeight(index, UINT(m_sizeButton.cy));
        RedrawWindow();
        return result;
    }
    default: return Base::WindowProc(message, wParam, lParam);
    }
}
