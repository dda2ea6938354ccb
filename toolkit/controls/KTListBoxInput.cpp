// How the themed list box answers the mouse and the keys: hot tracking,
// pins, check-box hits, mouse ranges of extended-selection lists, caption
// skipping, and its window messages.
#include <algorithm>

#include "platform/afxwin/CWeakWnd.h"
#include "toolkit/controls/KTControlMessages.h"
#include "toolkit/controls/KTListBox.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTMemDC.h"
#include "toolkit/core/KTToolkitMessages.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/dialogs/KTTooltipManager.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// Handles the list's window messages: WindowProc dispatches them, and the mouse and key handlers
// keep the hot row, the pressed row, the pin focus and the dragged range, where an index of -1
// means none. HitTest turns a point into a regular entry for the mouse handlers. Handlers mostly
// let the base class act first and then correct or repaint the result. That base call can notify
// the parent, whose code may destroy the list, so the button and key handlers hold a CWeakWnd and
// stop touching members once it is gone.
constexpr UINT kRedraw = RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE;

bool KeyDown(int key) { return (::GetKeyState(key) & 0x8000) != 0; }

}  // namespace

BOOL CKTListBox::IsSingleSelection() const { return !(GetStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)); }

// Returns the regular entry under the point, or -1 for captions, separators, empty space and lists
// with LBS_NOSEL. A disabled entry is still returned, but its pin and check box are not reported
// as hit.
int CKTListBox::HitTest(CPoint point, BOOL* onPin, BOOL* onCheck) const
{
    if (onPin != nullptr) *onPin = FALSE;
    if (onCheck != nullptr) *onCheck = FALSE;
    if (GetSafeHwnd() == nullptr || (GetStyle() & LBS_NOSEL)) return -1;
    CRect client;
    GetClientRect(client);
    const int count = GetCount();
    int hit = -1;
    CRect rect;
    for (int i = std::max(GetTopIndex() - 1, 0); i < count; ++i) {
        if (GetItemRect(i, rect) == LB_ERR) break;
        // Rows below the client area end the search, except in multi-column lists, where a later
        // row can start again at the top of the next column.
        if (rect.top >= client.bottom && !m_bMultiColumn) break;
        if (rect.PtInRect(point)) {
            hit = i;
            break;
        }
    }
    if (hit < 0 || IsCaptionItem(hit)) return -1;
    const bool enabled = IsItemEnabled(hit) != FALSE;
    if (onPin != nullptr && m_bPinsEnabled && enabled) {
        // The scroll position is added to compare the point with the row in the list's scrolled
        // width.
        const int x = point.x + ((GetStyle() & WS_HSCROLL) ? ::GetScrollPos(GetSafeHwnd(), SB_HORZ) : 0);
        *onPin = x > rect.right - PinAreaWidth();
    }
    if (onCheck != nullptr && m_bCheckBoxes && enabled && IsCheckEnabled(hit)) {
        CRect box = rect;
        // The check box comes after the marker strip and the indent; right-aligned lists take the
        // same offset from the right edge.
        const int offset = (m_bMarkersEnabled ? GetMarkerWidth() : 0) + GetItemIndent(hit);
        CSize check;
        CKTVisualManager::Current()->GetCheckBoxSize(check);
        if (GetExStyle() & WS_EX_RIGHT) {
            box.right -= offset;
            box.left = box.right - rect.Height();
        } else {
            box.left += offset;
            box.right = box.left + rect.Height();
        }
        // The square is centred in the row's height. With a row 20 high, a 13 by 13 check and a
        // spacing of 8, it starts 4 from the left and 3 from the top, and the next line trims it
        // to 11 by 11.
        CRect square(CPoint(box.left + GetItemSpacing() / 2, box.top + (box.Height() - check.cy) / 2), check);
        square.DeflateRect(1, 1);
        *onCheck = box.PtInRect(point) && square.PtInRect(point);
    }
    return hit;
}

// ---------------------------------------------------------------- mouse

LRESULT CKTListBox::OnMouseMove(WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = Base::WindowProc(WM_MOUSEMOVE, wParam, lParam);
    if (GetSafeHwnd() == nullptr || (GetStyle() & LBS_NOSEL) || GetDragInsertIndex() >= 0) return result;
    bool started = false;
    // Windows ends leave tracking once WM_MOUSELEAVE is sent, so it is requested again on the
    // first move after each leave; OnMouseLeave clears the flag.
    if (!m_bMouseTracked) {
        CKTGlobalUtils::TrackMouseEventForWindow(GetSafeHwnd(), TME_LEAVE, 0, FALSE);
        m_bMouseTracked = TRUE;
        started = true;
    }
    BOOL pin = FALSE, check = FALSE;
    const int hit = HitTest(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), &pin, &check);
    // The pin and check flags count as well, so moving from the text to the pin of the same entry
    // also repaints it.
    if (hit != m_nHotItem || pin != m_bPinHot || check != m_bCheckHot) {
        const bool shown = m_bThemedLook && m_bVisualManagerStyle && GetDragInsertIndex() < 0;
        const int previous = m_nHotItem;
        m_nHotItem = hit;
        m_bPinHot = pin;
        m_bCheckHot = check;
        if (shown || (wParam & MK_LBUTTON)) {
            if (previous >= 0) RedrawItem(previous);
            if (hit >= 0 && hit != previous) RedrawItem(hit);
        }
        UpdateWindow();
    }
    // Sent only on the move that starts tracking, so once per visit of the mouse and not for every
    // move.
    if (started && IsNavigationBackstage()) {
        if (CWnd* top = GetTopLevelParent()) top->SendMessage(VIVI_ON_CHANGE_BACKSTAGE_PROP_HIGHLIGHTING);
    }
    // Extends the dragged range to the entry under the mouse. The anchor is set only by a press in
    // an extended-selection list; with Ctrl or Shift down, or off any entry, the range end stays
    // where it was.
    if (!KeyDown(VK_CONTROL) && !KeyDown(VK_SHIFT) && m_nRangeAnchor >= 0 && hit >= 0 && hit != m_nRangeEnd) {
        m_nRangeEnd = hit;
        RedrawWindow(nullptr, nullptr, kRedraw);
    }
    return result;
}

LRESULT CKTListBox::OnMouseLeave()
{
    m_bMouseTracked = FALSE;
    m_bPinHot = FALSE;
    m_bCheckHot = FALSE;
    if (m_nHotItem >= 0) {
        const int previous = m_nHotItem;
        // Cleared before the repaint, so that the row is drawn without its hot look.
        m_nHotItem = -1;
        if (m_bThemedLook && m_bVisualManagerStyle) RedrawItem(previous);
    }
    return Base::WindowProc(WM_MOUSELEAVE, 0, 0);
}

LRESULT CKTListBox::OnLButtonDown(WPARAM wParam, LPARAM lParam)
{
    if (GetStyle() & LBS_NOSEL) return Base::WindowProc(WM_LBUTTONDOWN, wParam, lParam);
    m_bPinFocused = FALSE;
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    const int hit = HitTest(point);
    // HitTest gives -1 for captions, so in a list that has them such a press is swallowed before
    // the native list box can select one. Presses on empty space are dropped there too.
    if (m_nCaptionCount > 0 && hit < 0) return 0;
    const CWeakWnd self(this);
    const LRESULT result = Base::WindowProc(WM_LBUTTONDOWN, wParam, lParam);
    if (!self) return result;
    m_nPressedItem = hit;
    // A press on no entry stores -1 in both, which means no range, and OnMouseMove then leaves it
    // alone.
    if (GetStyle() & LBS_EXTENDEDSEL) m_nRangeAnchor = m_nRangeEnd = m_nPressedItem;
    if (GetDragInsertIndex() < 0 || !m_bThemedLook) RedrawWindow(nullptr, nullptr, kRedraw);
    return result;
}

LRESULT CKTListBox::OnLButtonUp(WPARAM wParam, LPARAM lParam)
{
    if (GetStyle() & LBS_NOSEL) return Base::WindowProc(WM_LBUTTONUP, wParam, lParam);
    m_nRangeAnchor = m_nRangeEnd = -1;
    const CWeakWnd self(this);
    const LRESULT result = Base::WindowProc(WM_LBUTTONUP, wParam, lParam);
    if (!self) return result;
    // Read after the base call, so a WM_CANCELMODE that arrives during it cancels the click. It is
    // cleared before the virtual handlers below run.
    const int pressed = m_nPressedItem;
    m_nPressedItem = -1;
    if (pressed < 0) return result;
    RedrawWindow(nullptr, nullptr, kRedraw);
    if (IsCaptionItem(pressed)) return result;
    BOOL pin = FALSE;
    const int hit = HitTest(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), &pin);
    // A click counts only when press and release are on the same entry; dragging off it before
    // release does nothing.
    if (hit != pressed) return result;
    if (pin) OnClickPin(hit);
    else OnActivateItem(hit);
    return result;
}

// ---------------------------------------------------------------- keys

int CKTListBox::NextRegular(int from, int step) const
{
    for (int i = from; i >= 0 && i < GetCount(); i += step) {
        if (!IsCaptionItem(i)) return i;
    }
    return -1;
}

// The native list box sends no LBN_SELCHANGE for a selection set by message, so the parent is told
// here.
void CKTListBox::NotifySelChange()
{
    if (CWnd* parent = GetParent()) {
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), LBN_SELCHANGE), LPARAM(GetSafeHwnd()));
    }
}

// In single-selection lists with pins and no check boxes, Right moves the focus to the selected
// entry's pin, Left moves it back and Space clicks it. TRUE means the key is used up and the
// native list box must not see it.
BOOL CKTListBox::HandlePinKey(UINT key)
{
    if (m_bCheckBoxes || !IsSingleSelection() || !m_bPinsEnabled) return FALSE;
    const int selected = GetCurSel();
    if (selected < 0 || !IsItemEnabled(selected) || IsCaptionItem(selected)) return FALSE;
    if (m_bPinFocused && key == VK_LEFT) m_bPinFocused = FALSE;
    else if (m_bPinFocused && key == VK_SPACE) OnClickPin(selected);
    else if (!m_bPinFocused && key == VK_RIGHT) m_bPinFocused = TRUE;
    else return FALSE;
    // OnClickPin is overridable and may have destroyed the window.
    if (::IsWindow(m_hWnd)) RedrawItem(selected);
    return TRUE;
}

LRESULT CKTListBox::OnKeyDown(WPARAM wParam, LPARAM lParam)
{
    const UINT key = UINT(wParam);
    if (HandlePinKey(key)) return 0;
    const int before = GetCurSel();
    const CWeakWnd self(this);
    const LRESULT result = Base::WindowProc(WM_KEYDOWN, wParam, lParam);
    if (!self || (GetStyle() & LBS_NOSEL)) return result;
    int now = GetCurSel();
    // Pin focus belongs to the entry that was selected, so it does not follow the selection to
    // another one.
    if (now != before && m_bPinFocused) {
        m_bPinFocused = FALSE;
        RedrawWindow(nullptr, nullptr, kRedraw);
    }
    if (m_nCaptionCount == 0 || now == before || now < 0 || !IsCaptionItem(now)) return result;
    // The search goes on in the direction of the key. Down from 2 onto a caption at 3 selects 4;
    // Up from 4 onto it selects 2. Home searches forward from the top, and End falls to the
    // backward case.
    const bool forward = key == VK_NEXT || key == VK_HOME || key == VK_RIGHT || key == VK_DOWN;
    int target = NextRegular(now, forward ? 1 : -1);
    // With no regular entry that way the old selection returns: Up from 1 onto a caption at 0 ends
    // at 1 again, and no change is reported.
    if (target < 0) target = before;
    // Sent straight to the base, which avoids the LB_SETCURSEL case in WindowProc and its extra
    // repaint.
    Base::WindowProc(LB_SETCURSEL, WPARAM(target), 0);
    if (target >= 0) SetCaretIndex(target, TRUE);
    RedrawWindow(nullptr, nullptr, kRedraw);
    if (target != before) NotifySelChange();
    return result;
}

BOOL CKTListBox::PreTranslateMessage(MSG* msg)
{
    if (msg == nullptr) return FALSE;
    switch (msg->message) {
    case WM_NCLBUTTONDOWN: case WM_NCLBUTTONUP: case WM_NCRBUTTONDOWN: case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN: case WM_NCMBUTTONUP: case WM_KEYDOWN: case WM_SYSKEYDOWN: case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        // The tooltip sees the list's mouse messages only if they are relayed to it.
        if (m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr) m_pToolTip->RelayEvent(msg);
        break;
    default: break;
    }
    // Enter is consumed only when the list itself has the focus and HandleEnterKey accepts it;
    // otherwise it goes on to normal processing, such as a dialog's default button.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && ::GetFocus() == GetSafeHwnd() && HandleEnterKey()) {
        return TRUE;
    }
    return Base::PreTranslateMessage(msg);
}

// ---------------------------------------------------------------- the window procedure

LRESULT CKTListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        const LRESULT result = Base::WindowProc(message, wParam, lParam);
        // Runs after the base has handled creation, and not at all when that failed with -1.
        if (result != -1) OnAttached();
        return result;
    }
    case WM_NCDESTROY: {
        const CWeakWnd self(this);
        const LRESULT result = Base::WindowProc(message, wParam, lParam);
        // The base call may delete the object itself, so the records are touched only if it
        // survived.
        if (self.IsObjectAlive()) FreeAllRecords();  // an auto-deleting object freed them as it went
        return result;
    }
    case WM_DESTROY:
        m_fontBold.DeleteObject();
        m_fontCaption.DeleteObject();
        if (m_pToolTip != nullptr) CKTTooltipManager::DeleteTooltip(m_pToolTip);
        break;
    case WM_SETFONT: {
        const LRESULT result = Base::WindowProc(message, wParam, lParam);
        SetListFont(reinterpret_cast<HFONT>(wParam));
        return result;
    }
    case WM_PAINT:
        if (IsOwnerDrawn()) {
            CKTPaintDC paint(this);
            CRect client;
            GetClientRect(client);
            paint.IntersectClipRect(client);
            // The rows are painted into a memory picture first, which avoids flicker. The native
            // list box does not paint at all in this mode.
            CKTMemDC memory(paint, client, 0, 1.0);
            PaintItems(&memory.GetDC());
            return 0;
        }
        break;
    case WM_PRINTCLIENT:
        if ((lParam & PRF_CLIENT) && IsOwnerDrawn()) {
            PaintItems(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
            return 0;
        }
        break;
    case WM_ERASEBKGND:
        // Returning 1 tells Windows the background is done, as PaintItems covers it. A list
        // scrolled sideways still takes the normal erase.
        if (IsOwnerDrawn() && !(GetStyle() & WS_HSCROLL && ::GetScrollPos(GetSafeHwnd(), SB_HORZ) > 0)) return 1;
        break;
    case LB_ADDSTRING:
    case LB_INSERTSTRING: return OnInsert(message, wParam, lParam);
    case LB_DELETESTRING: return OnDeleteString(wParam, lParam);
    case LB_RESETCONTENT: {
        const LRESULT result = Base::WindowProc(message, wParam, lParam);
        FreeAllRecords();
        // The old indices would point at nothing, or at new entries added later.
        m_nHotItem = m_nPressedItem = -1;
        m_bTooltipsDirty = TRUE;
        return result;
    }
    case LB_GETITEMDATA:
        if (IsOwnerDrawn()) {
            // Owner-drawn entries keep a record behind the native item data, so the caller must be
            // given userData and not the record's pointer. Bad indices are refused before any
            // record is looked up.
            if (int(wParam) < 0 || int(wParam) >= GetCount()) return LB_ERR;
            const CKTListBoxItemData* record = RecordAt(int(wParam));
            if (record != nullptr) return LRESULT(record->userData);
            // An entry without a record has had no data set, which reads as 0. In a list without
            // strings the native data is the entry itself, so the base returns it.
            return (GetStyle() & LBS_HASSTRINGS) ? 0 : Base::WindowProc(message, wParam, lParam);
        }
        break;
    case LB_SETITEMDATA:
        if (IsOwnerDrawn()) {
            if (int(wParam) < 0 || int(wParam) >= GetCount()) return LB_ERR;
            // The record is created on first use, because the caller's value has nowhere else to
            // live.
            QueryItemData(int(wParam), TRUE)->userData = LONGLONG(lParam);
            return 0;
        }
        break;
    case LB_SETCURSEL: {
        const LRESULT result = Base::WindowProc(message, wParam, lParam);
        m_bPinFocused = FALSE;
        RedrawWindow(nullptr, nullptr, kRedraw);
        return result;
    }
    case LB_SETTABSTOPS:
        m_tabStops.clear();
        m_bDefaultTabStops = TRUE;
        if (m_bMultiColumn) return 0;
        if (int(wParam) > 0 && lParam != 0) {
            const auto* stops = reinterpret_cast<const int*>(lParam);
            // Copied, as the caller's array need only last for the call. A count of 0 or a null
            // array leaves the default stops on.
            m_tabStops.assign(stops, stops + int(wParam));
            m_bDefaultTabStops = FALSE;
        }
        break;
    case WM_MOUSEMOVE: return OnMouseMove(wParam, lParam);
    case WM_MOUSELEAVE: return OnMouseLeave();
    case WM_LBUTTONDOWN: return OnLButtonDown(wParam, lParam);
    case WM_LBUTTONUP: return OnLButtonUp(wParam, lParam);
    case WM_KEYDOWN: return OnKeyDown(wParam, lParam);
    case WM_CANCELMODE: {
        const LRESULT result = Base::WindowProc(message, wParam, lParam);
        // Another window or a mode change has interrupted the mouse, so the pending click and
        // range are dropped and the next release activates nothing.
        m_nPressedItem = -1;
        if (m_nRangeAnchor >= 0) {
            m_nRangeAnchor = m_nRangeEnd = -1;
            RedrawWindow(nullptr, nullptr, kRedraw);
        }
        return result;
    }
    case WM_VSCROLL: {
        // The entry under the mouse is about to move away, so its tooltip is hidden before the
        // scroll.
        if (m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr) m_pToolTip->SendMessage(TTM_POP);
        const LRESULT result = Base::WindowProc(message, wParam, lParam);
        RedrawWindow(nullptr, nullptr, kRedraw);
        return result;
    }
    case WM_HSCROLL: {
        const LRESULT result = Base::WindowProc(message, wParam, lParam);
        // Only in multi-column lists does sideways scrolling change which entries are in view, so
        // only there are the tools rebuilt.
        if (m_bMultiColumn && m_pToolTip != nullptr) UpdateTooltips();
        RedrawWindow(nullptr, nullptr, kRedraw);
        return result;
    }
    case WM_MOUSEWHEEL: {
        const LRESULT result = Base::WindowProc(message, wParam, lParam);
        if (result != 0) {
            RedrawWindow(nullptr, nullptr, kRedraw);
            return 1;
        }
        return result;
    }
    case WM_SIZE: {
        const LRESULT result = Base::WindowProc(message, wParam, lParam);
        // The tools depend on the client area, so they are only marked as stale here and not
        // rebuilt at every step of a resize.
        m_bTooltipsDirty = TRUE;
        return result;
    }
    case WM_NCPAINT: {
        const LRESULT result = Base::WindowProc(message, wParam, lParam);
        // The look's frame goes over the native border, so it must be drawn after the base call.
        if (CKTGlobalUtils::GetWindowBorderKind(GetSafeHwnd()) > 0 && (m_bVisualManagerStyle || m_bOnGlass)) {
            CKTDrawOnGlass glass(m_bOnGlass);
            CKTVisualManager::Current()->DrawControlFrameNC(this);
        }
        return result;
    }
    case WM_DPICHANGED_AFTERPARENT: {
        const LRESULT result = Base::WindowProc(message, wParam, lParam);
        RemeasureForDpi();
        return result;
    }
    case WM_PRINT: {
        const LRESULT result = Base::WindowProc(message, wParam, lParam);
        if (lParam & PRF_NONCLIENT) PrintBorder(reinterpret_cast<HDC>(wParam));
        return result;
    }
    case WM_NOTIFY:
        // Answers the callback tools of UpdateTooltips. When there is no text the message goes on
        // to the base.
        if (lParam != 0 && reinterpret_cast<NMHDR*>(lParam)->code == TTN_GETDISPINFOA && AnswerTooltip(lParam)) return TRUE;
        break;
    default:
        if (message == VIVI_ONSETCONTROLVMMODE) {
            m_bVisualManagerStyle = wParam != 0;
            return 0;
        }
        if (message == VIVI_ONSETCONTROLAERO) {
            m_bOnGlass = wParam != 0;
            return 0;
        }
        if (message == VIVI_ONSETCONTROBACKSTAGEMMODE) {
            m_bBackstageMode = wParam != 0;
            return 0;
        }
        if (message == VIVI_UPDATETOOLTIPS) {
            // wParam is a mask of tooltip types; lists that have no tooltip yet do not get one
            // from this message.
            if (m_pToolTip != nullptr && (wParam & kTooltipType)) UpdateTooltips();
            return 0;
        }
        if (message == VIVI_CHANGEVISUALMANAGER) {
            if (m_bVisualManagerStyle && (GetStyle() & LBS_OWNERDRAWFIXED)) {
                const int oldExtra = m_nVisualManagerExtraHeight;
                const int extra = CKTVisualManager::Current()->GetListBoxItemExtraHeight(this);
                if (extra != oldExtra) {
                    // Swaps the old look's extra height for the new one and keeps the rest: 20
                    // with an extra of 2 becomes 24 when the new extra is 6, and never less than
                    // 1. Index 0 sets the height of every entry in a fixed-height list.
                    CListBox::SetItemHeight(0, UINT(std::max(CListBox::GetItemHeight(0) + extra - oldExtra, 1)));
                    // Stored so that the next change of look subtracts exactly what was added
                    // here.
                    m_nVisualManagerExtraHeight = extra;
                }
            }
            return 0;
        }
        break;
    }
    return Base::WindowProc(message, wParam, lParam);
}
