/*
 * Shows toolbar buttons as a scrolling grid of images in which one can be selected or dragged out.
 * RecalcLayout gives each button a rectangle in unscrolled coordinates, and ButtonRect subtracts
 * the scroll offset for painting, hit testing and invalidating. Mouse and keys lead to
 * SelectButton, which scrolls the button into view, repaints and notifies the parent. Scrolling
 * from the bar or the wheel goes through OnVScroll; it and SelectButton both move by way of
 * ScrollTo, which clamps the offset. The button pointers are borrowed, so their owner must keep
 * them alive until RemoveAllButtons.
 */
#include "toolkit/controls/customize/ButtonsList.h"

#include <algorithm>
#include <cstdlib>

#include "platform/afxole/COleDataSource.h"
#include "platform/afxwin/WindowDc.h"
#include "platform/user/SystemMetrics.h"
#include "toolkit/controls/KTControlMessages.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolbarButton.h"
#include "toolkit/toolbars/KTToolbarDropSource.h"

IMPLEMENT_DYNAMIC(CButtonsList, CButton)

namespace {

constexpr int kCellMargin = 8;

}  // namespace

void CButtonsList::SetImageList(CKTToolBarImages* images)
{
    m_pImages = images;
    const CSize image = images != nullptr ? images->GetImageSize(FALSE) : CSize(16, 16);
    // The margin is scaled for the window's DPI only once there is a window. Without a store, and
    // unscaled, a cell is 16 + 8 = 24 pixels each way.
    const int margin = GetSafeHwnd() != nullptr ? globalUtils.ScaleIntForWindow(kCellMargin, GetSafeHwnd()) : kCellMargin;
    m_sizeButton = CSize(image.cx + margin, image.cy + margin);
    // The present buttons were laid out for the old store and cell size, so the caller adds its
    // buttons after this call, not before it.
    RemoveAllButtons();
}

void CButtonsList::AddButton(CKTToolbarButton* button)
{
    if (button == nullptr) return;
    m_buttons.push_back(button);
    button->OnAttachToParent(this);
    // Does nothing while the list has no window; Paint then makes up for it through m_bInited.
    RecalcLayout();
    // A button with a window of its own is only on show here, so that window must not take input.
    if (button->GetHwnd() != nullptr) ::EnableWindow(button->GetHwnd(), FALSE);
}

void CButtonsList::RemoveAllButtons()
{
    // The selected and hot pointers go together with the buttons; left behind, they could point to
    // buttons their owner has since deleted.
    m_pSelButton = nullptr;
    m_pHotButton = nullptr;
    for (CKTToolbarButton* button : m_buttons) button->OnAttachToParent(nullptr);
    m_buttons.clear();
    m_iScrollOffset = m_iScrollTotal = m_iScrollPage = 0;
    // The bar has to be hidden here because RecalcLayout returns at once for an empty list. It is
    // kept for later use rather than destroyed.
    if (m_bScrollBar && m_wndScrollBar.GetSafeHwnd() != nullptr) {
        m_wndScrollBar.ShowWindow(SW_HIDE);
        m_wndScrollBar.SetScrollRange(0, 0, TRUE);
    }
    if (GetSafeHwnd() != nullptr) Invalidate();
}

CKTToolbarButton* CButtonsList::GetButton(int index) const
{
    return index >= 0 && index < GetCount() ? m_buttons[size_t(index)] : nullptr;
}

int CButtonsList::IndexOf(const CKTToolbarButton* button) const
{
    const auto found = std::find(m_buttons.begin(), m_buttons.end(), button);
    return found == m_buttons.end() ? -1 : int(found - m_buttons.begin());
}

// Both successful paths run through SelectButton and therefore notify the parent, the deselecting
// one included.
BOOL CButtonsList::SelectImageByIndex(int image)
{
    if (image < 0) {
        SelectButton(nullptr);
        return TRUE;
    }
    for (CKTToolbarButton* button : m_buttons)
        if (button->GetImage() == image) {
            SelectButton(button);
            return TRUE;
        }
    return FALSE;
}

// Fills rows from left to right, then decides whether a scroll bar is needed. Example with a
// client area of 200 x 100, a 17 pixel bar and cells of 24: the work area runs from 1 to 181, so 7
// cells fit in a row and 98 / 24 = 4 rows are visible. Thirty buttons need 5 rows, which leaves (5
// - 4) * 24 = 24 pixels to scroll.
void CButtonsList::RecalcLayout()
{
    if (GetSafeHwnd() == nullptr || m_buttons.empty() || m_sizeButton.cx <= 0 || m_sizeButton.cy <= 0) return;
    CRect client;
    GetClientRect(client);
    const int barWidth = ::GetSystemMetricsForDpi(SM_CXVSCROLL, GetDpiForWindow(GetSafeHwnd()));
    CRect work = client;
    // Room for the bar is set aside even while it is hidden, so showing it never changes the rows.
    work.right -= barWidth + 1;
    work.DeflateRect(1, 1);
    CClientDC dc(this);
    CPoint at = work.TopLeft();
    int inRow = 0;
    m_nButtonsPerRow = 0;
    for (CKTToolbarButton* button : m_buttons) {
        // A button may ask for a width other than the cell's; the height of a row is the same for
        // all.
        int width = button->CalcSize(&dc, m_sizeButton, TRUE).cx;
        if (at.x + width > work.right) {
            if (at.x == work.left) {
                width = work.Width();  // alone on its row, clipped to it
            } else {
                at = CPoint(work.left, at.y + m_sizeButton.cy);
                inRow = 0;
                width = std::min(width, int(work.Width()));
            }
        }
        button->SetRect(CRect(at, CSize(width, m_sizeButton.cy)));
        at.x += width;
        // Holds the count of the fullest row, which is the step OnKey uses for Up and Down.
        m_nButtonsPerRow = std::max(m_nButtonsPerRow, ++inRow);
    }
    const int rowsVisible = work.Height() / m_sizeButton.cy;
    // The last bottom edge includes the 1 pixel inset, which the integer division drops: 121 / 24
    // = 5 rows.
    const int rowsAll = m_buttons.back()->Rect().bottom / m_sizeButton.cy;
    CRect barRect = client;
    barRect.DeflateRect(2, 2);
    barRect.left = barRect.right - barWidth - 1;
    if (rowsAll > rowsVisible) {
        if (!m_bScrollBar)
            m_bScrollBar = m_wndScrollBar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, barRect, this, kScrollBarId);
        // The page is counted in rows but the total in pixels; OnVScroll multiplies the page by
        // the cell height.
        m_iScrollPage = rowsVisible;
        m_iScrollTotal = (rowsAll - rowsVisible) * m_sizeButton.cy;
        if (m_bScrollBar) m_wndScrollBar.ShowWindow(SW_SHOWNOACTIVATE);
    } else {
        m_iScrollTotal = 0;
        if (m_bScrollBar) m_wndScrollBar.ShowWindow(SW_HIDE);
    }
    // The content may have become shorter than the old offset; if everything fits, the total is 0
    // and the list returns to the top.
    m_iScrollOffset = std::min(m_iScrollOffset, m_iScrollTotal);
    if (m_bScrollBar) {
        m_wndScrollBar.SetWindowPos(nullptr, barRect.left, barRect.top, barRect.Width(), barRect.Height(),
                                    SWP_NOZORDER | SWP_NOACTIVATE);
        m_wndScrollBar.SetScrollRange(0, m_iScrollTotal, TRUE);
    }
    m_bInited = TRUE;
}

CRect CButtonsList::ButtonRect(int index) const
{
    const CKTToolbarButton* button = GetButton(index);
    if (button == nullptr) return CRect(0, 0, 0, 0);
    CRect rect = button->Rect();
    rect.OffsetRect(0, -m_iScrollOffset);
    return rect;
}

// Tests the scrolled rectangles, so the point is in client coordinates. Returns -1 between or
// beyond the buttons, which GetButton turns into null.
int CButtonsList::HitTest(CPoint point) const
{
    for (int index = 0; index < GetCount(); ++index)
        if (ButtonRect(index).PtInRect(point)) return index;
    return -1;
}

// Null or a button not in the list is ignored, so callers can pass a previous button that may not
// exist.
void CButtonsList::InvalidateButton(const CKTToolbarButton* button)
{
    const int index = IndexOf(button);
    if (index < 0 || GetSafeHwnd() == nullptr) return;
    CRect rect = ButtonRect(index);
    rect.InflateRect(2, 2);
    InvalidateRect(rect, TRUE);
}

void CButtonsList::SelectButton(CKTToolbarButton* button)
{
    // Selecting the same button again only repaints it; the parent is not notified a second time.
    if (button != nullptr && button == m_pSelButton && GetSafeHwnd() != nullptr) {
        InvalidateButton(button);
        UpdateWindow();
        return;
    }
    CKTToolbarButton* previous = m_pSelButton;
    m_pSelButton = button;
    BOOL scrolled = FALSE;
    if (button != nullptr && GetSafeHwnd() != nullptr && m_sizeButton.cy > 0) {
        CRect client;
        GetClientRect(client);
        client.DeflateRect(1, 1);
        // One row at a time until the button shows.
        while (button->Rect().top - m_iScrollOffset < client.top && m_iScrollOffset > 0)
            scrolled |= ScrollTo(m_iScrollOffset - m_sizeButton.cy);
        // Each step moves a row or stops at the limit, so the loop ends. With the bottom at 121, a
        // client bottom of 99 and an offset of 0, one step to 24 brings the edge to 97 and the
        // button is fully visible.
        while (button->Rect().bottom - m_iScrollOffset > client.bottom && m_iScrollOffset < m_iScrollTotal)
            scrolled |= ScrollTo(m_iScrollOffset + m_sizeButton.cy);
    }
    if (GetSafeHwnd() != nullptr) {
        // After scrolling every cell has moved, so the whole list is redrawn; otherwise the old
        // and the new selection are enough.
        if (scrolled) {
            RedrawWindow();
        } else {
            InvalidateButton(previous);
            InvalidateButton(button);
            UpdateWindow();
        }
    }
    // Sent last, so that the parent's handler finds the new selection both set and painted.
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), LPARAM(GetSafeHwnd()));
}

// Changes only the offset and the bar. Repainting is left to the caller, which can skip it on
// FALSE, when the clamped offset equals the old one.
BOOL CButtonsList::ScrollTo(int offset)
{
    offset = std::clamp(offset, 0, std::max(0, m_iScrollTotal));
    if (offset == m_iScrollOffset) return FALSE;
    m_iScrollOffset = offset;
    if (m_bScrollBar) m_wndScrollBar.SetScrollPos(offset, TRUE);
    return TRUE;
}

void CButtonsList::OnVScroll(UINT code, int position)
{
    int offset = m_iScrollOffset;
    switch (code) {
    case SB_LINEUP: offset -= m_sizeButton.cy; break;
    case SB_LINEDOWN: offset += m_sizeButton.cy; break;
    case SB_PAGEUP: offset -= m_iScrollPage * m_sizeButton.cy; break;
    case SB_PAGEDOWN: offset += m_iScrollPage * m_sizeButton.cy; break;
    // Snaps to the nearest row: with cells of 24, position 30 gives 42 / 24 = 1 row, so 24, and
    // position 40 gives 52 / 24 = 2 rows, so 48, before clamping.
    case SB_THUMBPOSITION: offset = m_sizeButton.cy > 0 ? (position + m_sizeButton.cy / 2) / m_sizeButton.cy * m_sizeButton.cy : 0; break;
    case SB_TOP: offset = 0; break;
    case SB_BOTTOM: offset = m_iScrollTotal; break;
    // Other codes, thumb tracking among them, are ignored, so the list moves only when the thumb
    // is released.
    default: return;
    }
    if (!ScrollTo(offset)) return;
    CRect rect;
    GetClientRect(rect);
    // Leaves the strip of the scroll bar and the frame out of the redraw.
    rect.right -= ::GetSystemMetricsForDpi(SM_CXVSCROLL, GetDpiForWindow(GetSafeHwnd())) + 2;
    rect.DeflateRect(1, 1);
    RedrawWindow(rect);
}

BOOL CButtonsList::OnKey(UINT key)
{
    // Navigation keys count as handled even in an empty list; other keys still go to the base
    // class.
    if (m_buttons.empty()) return key == VK_HOME || key == VK_END || key == VK_LEFT || key == VK_RIGHT ||
                                  key == VK_UP || key == VK_DOWN;
    const int last = GetCount() - 1;
    const int current = IndexOf(m_pSelButton);
    const int row = std::max(1, m_nButtonsPerRow);
    int next = current;
    switch (key) {
    case VK_HOME: next = 0; break;
    case VK_END: next = last; break;
    // With nothing selected, any arrow starts at the first button.
    case VK_LEFT: next = current < 0 ? 0 : current - 1; break;
    case VK_RIGHT: next = current < 0 ? 0 : current + 1; break;
    case VK_UP: next = current < 0 ? 0 : current - row; break;
    case VK_DOWN: next = current < 0 ? 0 : current + row; break;
    default: return FALSE;
    }
    // A step out of range is dropped, not clamped: with 10 buttons in rows of 7, Down goes from
    // index 2 to 9, but from 5 it would reach 12 and the selection stays.
    if (next >= 0 && next <= last && next != current) SelectButton(m_buttons[size_t(next)]);
    return TRUE;
}

void CButtonsList::StartDrag(CKTToolbarButton* button)
{
    COleDataSource source;
    // The mark is set only around the export, so the button does not carry it during the drag or
    // afterwards.
    button->m_bDragFromCollection = TRUE;
    const BOOL exported = button->ExportToOleData(source);
    button->m_bDragFromCollection = FALSE;
    if (!exported) return;
    // Runs until the drop or cancel, so the mouse-down handler returns only then. The drag source
    // is the one shared by the toolbars.
    source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, nullptr, &CKTToolBar::DropSource());
}

void CButtonsList::OnButtonDown(CPoint point)
{
    SetFocus();
    const int hit = HitTest(point);
    if (hit < 0) return;
    CKTToolbarButton* button = m_buttons[size_t(hit)];
    // Selecting comes before dragging, so the parent already knows the button when the drag
    // begins. A press beside the buttons takes the focus but keeps the selection.
    SelectButton(button);
    if (m_bEnableDragFromList) StartDrag(button);
}

void CButtonsList::OnMouseMove(CPoint point)
{
    // Windows sends WM_MOUSELEAVE once for each request, so tracking is asked for again after each
    // leave.
    if (!m_bTracked) {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, GetSafeHwnd(), 0};
        m_bTracked = ::TrackMouseEvent(&track);
    }
    CKTToolbarButton* hot = GetButton(HitTest(point));
    // Without this test every mouse movement inside one cell would repaint it.
    if (hot == m_pHotButton) return;
    CKTToolbarButton* previous = m_pHotButton;
    m_pHotButton = hot;
    InvalidateButton(previous);
    InvalidateButton(hot);
    UpdateWindow();
}

void CButtonsList::OnMouseLeave()
{
    m_bTracked = FALSE;
    CKTToolbarButton* previous = m_pHotButton;
    m_pHotButton = nullptr;
    InvalidateButton(previous);
    UpdateWindow();
}

void CButtonsList::OnWheel(short delta)
{
    if (::GetKeyState(VK_SHIFT) < 0 || ::GetKeyState(VK_CONTROL) < 0 || !m_bScrollBar) return;
    // A fine wheel's small delta still moves one row: 40 / 120 is 0 and is raised to 1, while 240
    // gives 2. Only the sign of the delta sets the direction.
    const int notches = std::max(1, std::abs(delta) / WHEEL_DELTA);
    for (int i = 0; i < notches; ++i) OnVScroll(delta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
}

void CButtonsList::EraseBackground(CDC& dc, const CRect& rect)
{
    if (KTGetGlobalData().bDialogsThemed)
        dc.FillRect(rect, &CKTVisualManager::Current()->GetDialogBackgroundBrush(GetParent()));
    else
        dc.FillSolidRect(rect, ::GetSysColor(IsWindowEnabled() ? COLOR_WINDOW : COLOR_BTNFACE));
}

// Paints background, buttons and frame in that order, so the frame covers whatever a cell draws on
// the edge. A missing store, or one that cannot start drawing, leaves just background and frame.
void CButtonsList::Paint(CDC& dc)
{
    // Catches up on a layout that could not be done while there was no window.
    if (!m_bInited) RecalcLayout();
    CRect client;
    GetClientRect(client);
    EraseBackground(dc, client);
    const BOOL enabled = IsWindowEnabled();
    const BOOL themed = KTGetGlobalData().bDialogsThemed;
    if (m_pImages != nullptr) {
        ImageDrawContext context;
        if (m_pImages->BeginDraw(context)) {
            for (int index = 0; index < GetCount(); ++index) {
                const CRect cell = ButtonRect(index);
                // Cells are stored row by row, so the first one below the client area ends the
                // loop, whereas those scrolled off the top are merely skipped.
                if (cell.top >= client.bottom) break;
                if (cell.bottom <= client.top) continue;
                CKTToolbarButton* button = m_buttons[size_t(index)];
                const UINT style = button->GetStyle();
                const BOOL image = button->m_bImage, text = button->m_bText;
                const BOOL highlighted = enabled && button == m_pHotButton && themed;
                // The button's own checked and disabled flags are masked out, so that the look
                // depends on the list's state alone. A highlighted button is not shown as checked,
                // even if it is the selected one.
                UINT shown = style & ~(CKTToolbarButton::kChecked | CKTToolbarButton::kDisabled);
                if (!highlighted && button == m_pSelButton) shown |= CKTToolbarButton::kChecked;
                if (!enabled) shown |= CKTToolbarButton::kDisabled;
                // Style, image and text flags belong to a button the list does not own. They are
                // changed just for this paint and must be put back right after it.
                button->SetStyle(shown);
                button->m_bImage = TRUE;
                button->m_bText = FALSE;
                button->Paint(&dc, cell, m_pImages, TRUE, FALSE, highlighted, TRUE);
                button->SetStyle(style);
                button->m_bImage = image;
                button->m_bText = text;
            }
            m_pImages->EndDraw(context);
        }
    }
    const COLORREF frame = themed ? KTGetGlobalData().clrBarShadow : ::GetSysColor(COLOR_BTNSHADOW);
    dc.Draw3dRect(client, frame, frame);
}

LRESULT CButtonsList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    switch (message) {
    // Paint fills the whole client area itself, so separate erasing would only cause flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        CPaintDC paint(this);
        Paint(paint);
        return 0;
    }
    case WM_PRINTCLIENT: Paint(*CDC::FromHandle(HDC(wParam))); return 0;
    case WM_LBUTTONDOWN:
    // A double click counts as another press; since the button is already selected, the parent
    // gets no second notification.
    case WM_LBUTTONDBLCLK: OnButtonDown(point); return 0;
    case WM_MOUSEMOVE: OnMouseMove(point); return 0;
    case WM_MOUSELEAVE: OnMouseLeave(); return 0;
    case WM_CANCELMODE:
        // A cancelled mouse operation also drops the hot button, as if the mouse had left.
        if (m_bTracked) OnMouseLeave();
        return CButton::WindowProc(message, wParam, lParam);
    case WM_MOUSEWHEEL: OnWheel(short(HIWORD(wParam))); return 0;
    case WM_VSCROLL: OnVScroll(LOWORD(wParam), short(HIWORD(wParam))); return 0;
    case WM_KEYDOWN:
        if (OnKey(UINT(wParam))) return 0;
        return CButton::WindowProc(message, wParam, lParam);
    // Makes a dialog pass the arrow keys to OnKey instead of moving the focus with them.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    // Kept from the system button, which would otherwise draw its own focus state over the list.
    case WM_KILLFOCUS: return 0;
    case WM_SIZE: {
        const LRESULT result = CButton::WindowProc(message, wParam, lParam);
        if (m_bScrollBar) m_wndScrollBar.SetScrollPos(0, TRUE);
        // A new width can change the number of buttons in a row, so the old offset would no longer
        // point at the same buttons; the list goes back to the top before the new layout.
        m_iScrollOffset = 0;
        RecalcLayout();
        return result;
    }
    case WM_ENABLE: {
        const LRESULT result = CButton::WindowProc(message, wParam, lParam);
        // Background colour and button styles depend on the enabled state, so everything is
        // redrawn.
        RedrawWindow();
        return result;
    }
    case WM_SYSCOLORCHANGE:
        // The images are reloaded before the redraw so that it already shows them in the new
        // system colours.
        if (m_pImages != nullptr) m_pImages->ReloadFromSource();
        RedrawWindow();
        return 0;
    default:
        // The area passed along is filled with the dialog background. The message counts as
        // handled even if it brings no drawing information.
        if (message == VIVI_ON_ERASE_COMPACT_SCROLLBAR) {
            const auto* info = reinterpret_cast<const DAVI_SCROLLBAR_DRAW_INFO*>(lParam);
            if (info != nullptr && info->pDC != nullptr)
                info->pDC->FillRect(&info->rect, &CKTVisualManager::Current()->GetDialogBackgroundBrush(GetParent()));
            return 1;
        }
        return CButton::WindowProc(message, wParam, lParam);
    }
}
