// The themed list control's custom drawing (cell colours and fonts, the
// themed selection, the sorted-column band, item images drawn after the
// system) and its in-place tooltip.
#include "toolkit/controls/KTListCtrl.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTPopupMenu.h"

namespace {

constexpr COLORREF kListCellNoColor = COLORREF(-1);
constexpr DWORD kListGroupItem = 1;  // dwItemType of a group header
constexpr int kListLabelMargin = 5;
constexpr int kListIconMargin = 2;
constexpr int kListFirstColumnShift = 4;

}  // namespace

// The value returned at one stage decides which notifications follow. The list-wide pre-paint asks
// for item notifications; in the Details view an item then asks for one per cell, while in other
// views it is coloured at once as column 0. A post-paint arrives when OnItemPrePaint asked for it,
// and OnItemPostPaint then undoes what was done to the device context.
LRESULT CKTListCtrl::OnCustomDraw(NMLVCUSTOMDRAW* draw)
{
    EnsureCheckBoxImages();
    if (draw == nullptr) return CDRF_DODEFAULT;
    const DWORD stage = draw->nmcd.dwDrawStage;
    CDC* dc = CDC::FromHandle(draw->nmcd.hdc);
    if (stage == CDDS_PREPAINT) {
        // For a group header dwItemSpec carries the group's id, not an item index. A hook that
        // returns TRUE has drawn the header, so the system's drawing is skipped.
        if (draw->dwItemType == kListGroupItem &&
            DrawGroupHeader(dc, static_cast<int>(draw->nmcd.dwItemSpec), CRect(draw->rcText)))
            return CDRF_SKIPDEFAULT;
        return CDRF_NOTIFYITEMDRAW;
    }
    if (stage == CDDS_ITEMPREPAINT) {
        const int item = static_cast<int>(draw->nmcd.dwItemSpec);
        if (GetCurrentView() == LV_VIEW_DETAILS) return CDRF_NOTIFYSUBITEMDRAW;
        BOOL excluded = FALSE;
        if (HasCustomItemImage(item) || HasItemThumbnail(item)) {
            CRect icon;
            // With the icon cut out of the clip region, the system's icon leaves no pixels there.
            // The flag then forces a post-paint that lifts the clip and draws the image.
            if (GetItemRect(item, icon, LVIR_ICON)) dc->ExcludeClipRect(icon);
            excluded = TRUE;
        }
        return OnItemPrePaint(draw, excluded);
    }
    if (stage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM)) return OnItemPrePaint(draw, FALSE);
    if (stage == CDDS_ITEMPOSTPAINT || stage == (CDDS_ITEMPOSTPAINT | CDDS_SUBITEM)) return OnItemPostPaint(draw);
    return CDRF_DODEFAULT;
}

// The order of steps matters: the cell's own colours come first, the themed selection overrides
// them, and the band fills in last.
LRESULT CKTListCtrl::OnItemPrePaint(NMLVCUSTOMDRAW* draw, BOOL iconExcluded)
{
    const int item = static_cast<int>(draw->nmcd.dwItemSpec);
    const int subItem = (draw->nmcd.dwDrawStage & CDDS_SUBITEM) != 0 ? draw->iSubItem : 0;
    draw->clrTextBk = OnGetCellBkColor(item, subItem);
    draw->clrText = OnGetCellTextColor(item, subItem);
    ApplyThemedSelection(draw, subItem);
    // The band tints just those cells whose background still equals the list's own, so a colour
    // from the hook or the selection normally wins over it.
    if (subItem == m_nSortColumn && m_bMarkSortedColumn && draw->clrTextBk == GetBkColor())
        draw->clrTextBk = GetSortColor();
    const HFONT font = OnGetCellFont(item, subItem, draw->nmcd.lItemlParam);
    if (font != nullptr) {
        // One slot is enough because a cell's post-paint, requested here, restores the old font
        // before the next cell selects its own.
        m_hSavedFont = static_cast<HFONT>(::SelectObject(draw->nmcd.hdc, font));
        return CDRF_NEWFONT | CDRF_NOTIFYPOSTPAINT;
    }
    return iconExcluded ? CDRF_NOTIFYPOSTPAINT : CDRF_DODEFAULT;
}

// Replaces the system highlight with the look's colours. If the look gives no colour for either
// half of the pair, the system's selection is left as it is.
void CKTListCtrl::ApplyThemedSelection(NMLVCUSTOMDRAW* draw, int subItem)
{
    if (!m_bVisualManagerStyle || !m_bThemedSelection) return;
    const int item = static_cast<int>(draw->nmcd.dwItemSpec);
    if ((GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED) == 0) return;
    // Without the focus a list hides its selection unless LVS_SHOWSELALWAYS is set, and the themed
    // selection follows that rule.
    if (GetFocus() != this && (GetStyle() & LVS_SHOWSELALWAYS) == 0) return;
    CKTVisualManager* look = CKTVisualManager::Current();
    // the look's pair is named the other way round: "text" gives the background
    const COLORREF background = look->GetShellItemTextColor(this);
    const COLORREF text = look->GetShellItemBackColor(this);
    if (background == kListCellNoColor || text == kListCellNoColor) return;
    const BOOL wholeRow = (GetExtendedStyle() & LVS_EX_FULLROWSELECT) != 0;
    if (GetCurrentView() == LV_VIEW_DETAILS && subItem != 0 && !wholeRow) return;
    // While this flag is set the system paints its own highlight and ignores the two colours
    // below.
    draw->nmcd.uItemState &= ~CDIS_SELECTED;
    draw->clrTextBk = background;
    draw->clrText = text;
}

LRESULT CKTListCtrl::OnItemPostPaint(NMLVCUSTOMDRAW* draw)
{
    const int item = static_cast<int>(draw->nmcd.dwItemSpec);
    if ((draw->nmcd.dwDrawStage & CDDS_SUBITEM) == 0) {
        const BOOL custom = HasCustomItemImage(item);
        if (custom || HasItemThumbnail(item)) {
            CDC* dc = CDC::FromHandle(draw->nmcd.hdc);
            // Drops the whole clip region, including the exclusion made before painting; otherwise
            // the image would be clipped away in its own rectangle.
            dc->SelectClipRgn(nullptr);
            CRect icon;
            GetItemRect(item, icon, LVIR_ICON);
            if (custom) {
                DrawCustomItemImage(dc, item, icon);
            } else {
                DrawItemThumbnail(dc, item, icon);
            }
        }
    }
    if (m_hSavedFont != nullptr) {
        ::SelectObject(draw->nmcd.hdc, m_hSavedFont);
        m_hSavedFont = nullptr;
    }
    return CDRF_DODEFAULT;
}

// ---------------------------------------------------------------- in-place tooltip

BOOL CKTListCtrl::PreTranslateMessage(MSG* msg)
{
    // Messages are only watched here: whatever happens to the tooltip, they still go on to the
    // base class.
    if (msg != nullptr && m_ToolTip.GetSafeHwnd() != nullptr) {
        switch (msg->message) {
        case WM_CANCELMODE: m_ToolTip.Deactivate(); break;
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONUP:
        case WM_NCRBUTTONDOWN:
        case WM_NCRBUTTONUP:
        case WM_NCMBUTTONDOWN:
        case WM_NCMBUTTONUP:
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP: m_ToolTip.ShowWindow(SW_HIDE); break;
        case WM_MOUSEMOVE:
            if ((msg->wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0) {
                CPoint point(GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam));
                // The message may belong to a child such as the header, whose client coordinates
                // mean nothing to the list, so the cursor position is converted instead.
                if (msg->hwnd != GetSafeHwnd()) {
                    ::GetCursorPos(&point);
                    ScreenToClient(&point);
                }
                TrackInplaceToolTip(point);
            }
            break;
        default: break;
        }
    }
    return TKTInternalScrollBarWrapperWnd<CListCtrl>::PreTranslateMessage(msg);
}

void CKTListCtrl::TrackInplaceToolTip(CPoint point)
{
    if (GetCurrentView() == LV_VIEW_TILE || m_ToolTip.GetSafeHwnd() == nullptr) return;
    if ((GetExtendedStyle() & (LVS_EX_TRACKSELECT | LVS_EX_HIDELABELS)) != 0) return;
    // Small movements around the point where the last tip appeared are ignored, which keeps the
    // tip from flickering.
    if (!CKTGlobalUtils::IsDragDistanceExceeded(point, m_ptLastToolTip)) return;
    m_ptLastToolTip = CPoint(-1, -1);
    CKTPopupMenu* menu = CKTPopupMenu::GetActiveMenu();
    // While a popup menu is open, tips appear only for a list whose grandparent window is that
    // menu.
    if (menu != nullptr && menu->GetSafeHwnd() != nullptr) {
        CWnd* parent = GetParent();
        CWnd* grand = parent != nullptr ? parent->GetParent() : nullptr;
        if (grand == nullptr || grand->GetSafeHwnd() != menu->GetSafeHwnd()) return;
    }
    CPoint screen = point;
    ClientToScreen(&screen);
    CRect tip;
    if (m_ToolTip.IsWindowVisible()) m_ToolTip.GetWindowRect(tip);
    // A hidden tip leaves this rectangle empty, and an empty rectangle contains no point, so this
    // return applies to a visible tip under the pointer.
    if (tip.PtInRect(screen)) return;
    // Gives back the capture that ShowCellToolTip took; it is taken again if another tip shows.
    if (GetCapture() == this) ::ReleaseCapture();
    CRect client;
    GetClientRect(client);
    CWnd* under = CWnd::WindowFromPoint(screen);
    if (under != nullptr && under->GetSafeHwnd() != m_wndHeader.GetSafeHwnd() && client.PtInRect(point)) {
        LVHITTESTINFO hit{};
        hit.pt = point;
        SubItemHitTest(&hit);
        if (hit.iItem >= 0 && (hit.flags & LVHT_ONITEMLABEL) != 0) {
            CRect label;
            GetSubItemRect(hit.iItem, hit.iSubItem, LVIR_LABEL, label);
            ClientToScreen(label);
            if (label.TopLeft() == m_ToolTip.GetItemRect().TopLeft()) return;
            ShowCellToolTip(hit.iItem, hit.iSubItem, label, point);
            return;
        }
    }
    m_ToolTip.Deactivate();
}

void CKTListCtrl::ShowCellToolTip(int item, int subItem, CRect label, CPoint point)
{
    const CString text = GetItemText(item, subItem);
    if (text.IsEmpty()) {
        m_ToolTip.Deactivate();
        return;
    }
    const int view = GetCurrentView();
    const HWND window = GetSafeHwnd();
    // In these views a label takes one line; elsewhere icon labels may wrap, so the tip has to be
    // multi-line to cover them.
    if (view == LV_VIEW_DETAILS || view == LV_VIEW_LIST || (GetStyle() & LVS_NOLABELWRAP) != 0) {
        m_ToolTip.m_nMargin = globalUtils.ScaleIntForWindow(kListLabelMargin, window);
        m_ToolTip.m_bMultiLine = FALSE;
        if (subItem == 0) label.OffsetRect(-kListFirstColumnShift, 0);
    } else {
        m_ToolTip.m_nMargin = globalUtils.ScaleIntForWindow(kListIconMargin, window);
        m_ToolTip.m_bMultiLine = TRUE;
        label.OffsetRect(-3, 2);
    }
    m_ToolTip.SendMessage(WM_SETFONT, SendMessage(WM_GETFONT), FALSE);
    m_ToolTip.m_bUseLookColors = m_bVisualManagerStyle;
    if (m_ToolTip.ShowAt(label, text, TRUE)) {
        // With the capture held, the list also gets mouse moves from outside its area, so
        // TrackInplaceToolTip notices the pointer leaving and takes the tip down.
        SetCapture();
        m_ptLastToolTip = point;
    }
}
