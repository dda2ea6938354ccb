// The combo box's list part: items drawn by the combo, an empty owner-drawn
// list painted as one blank item, its border and background through the look.
// A list that is not owner-drawn paints its items through the combo too
// while the look asks for it (the dark styles), so it is not left white.
#include "toolkit/controls/KTComboBox.h"

#include <algorithm>

#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTMemDC.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNAMIC(CKTDropDownListBox, CListBox)

namespace {

constexpr UINT kPostedRepaint = CKTComboBox::kRepaintMessage;

}  // namespace

bool CKTDropDownListBox::IsOwnerDrawn() const
{
    return (GetStyle() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
}

bool CKTDropDownListBox::ComboInLookMode() const
{
    return m_pOwnerCombo != nullptr && m_pOwnerCombo->m_bVisualManagerStyle;
}

BOOL CKTDropDownListBox::IsThemedScrollBarsEnabled() const
{
    return m_pOwnerCombo != nullptr && m_pOwnerCombo->WantsThemedListScrollBars();
}

int* CKTDropDownListBox::GetFirstClickFlag()
{
    // The combo kind is a number in the low two bits, not a set of flags: CBS_DROPDOWNLIST is 3
    // and contains the bit of CBS_SIMPLE, which is 1, so the masked value must be compared.
    const bool simple = m_pOwnerCombo != nullptr && m_pOwnerCombo->GetSafeHwnd() != nullptr &&
                        (m_pOwnerCombo->GetStyle() & 3) == CBS_SIMPLE;
    // A list without a combo window also gets the flag; only a simple combo gets null.
    return simple ? nullptr : &m_nFirstClick;
}

void CKTDropDownListBox::DrawItem(LPDRAWITEMSTRUCT drawItem)
{
    if (drawItem == nullptr || m_pOwnerCombo == nullptr || m_pOwnerCombo->GetSafeHwnd() == nullptr) return;
    // The combo's own handler receives this record, so it is relabelled as a combo item, in the
    // caller's structure.
    drawItem->CtlType = ODT_COMBOBOX;
    // The earlier value is saved and put back instead of FALSE, so a nested call does not clear
    // the flag for the outer one.
    const BOOL saved = m_pOwnerCombo->m_bDrawingListItem;
    m_pOwnerCombo->m_bDrawingListItem = TRUE;
    m_pOwnerCombo->DrawItem(drawItem);
    m_pOwnerCombo->m_bDrawingListItem = saved;
}

void CKTDropDownListBox::MeasureItem(LPMEASUREITEMSTRUCT measureItem)
{
    if (measureItem == nullptr || m_pOwnerCombo == nullptr || m_pOwnerCombo->GetSafeHwnd() == nullptr) return;
    measureItem->CtlType = ODT_COMBOBOX;
    m_pOwnerCombo->MeasureItem(measureItem);
}

HRESULT CKTDropDownListBox::get_accRole(VARIANT child, VARIANT* role)
{
    // Child ids above 0 are items; 0 is the list itself and keeps the role the base class reports.
    if (role != nullptr && child.vt == VT_I4 && child.lVal > 0) {
        role->vt = VT_I4;
        role->lVal = ROLE_SYSTEM_LISTITEM;
        return S_OK;
    }
    return TKTInternalScrollBarWrapperWnd<CListBox>::get_accRole(child, role);
}

HRESULT CKTDropDownListBox::get_accState(VARIANT child, VARIANT* state)
{
    const HRESULT result = TKTInternalScrollBarWrapperWnd<CListBox>::get_accState(child, state);
    if (SUCCEEDED(result) && state != nullptr && state->vt == VT_I4 && child.vt == VT_I4 && child.lVal > 0) {
        // Drops only the checked bit from the base class's answer, so items keep their selected
        // and focused states.
        state->lVal &= ~STATE_SYSTEM_CHECKED;
    }
    return result;
}

void CKTDropDownListBox::FillEmpty(CDC* dc, const CRect& rect, COLORREF* text)
{
    const bool glass = m_pOwnerCombo != nullptr && m_pOwnerCombo->m_bOnGlass;
    if (ComboInLookMode() || glass) {
        // Item -1 asks for the background without an item. Both conditions above need a combo, so
        // the pointer is not null here.
        CKTVisualManager::Current()->DrawComboBoxItem(dc, m_pOwnerCombo, -1, rect, FALSE, FALSE);
        return;
    }
    dc->FillRect(rect, &globalData.brWindow);
    // Only this plain path writes the colour; when the look paints, the caller's value stays as it
    // was.
    if (text != nullptr) *text = globalData.clrWindowText;
}

bool CKTDropDownListBox::PaintsPlainItems() const
{
    // ComboInLookMode() has to come before the window test, because it rules out a null combo
    // pointer.
    return !IsOwnerDrawn() && ComboInLookMode() && m_pOwnerCombo->GetSafeHwnd() != nullptr &&
           CKTVisualManager::Current()->IsComboBoxDarkDropList();
}

// The background of the empty list, then each item in view as the combo
// draws the items of its list: the look's colours for the normal and the
// selected item, the grey text of a disabled combo.
void CKTDropDownListBox::PaintPlainItems(CDC& target)
{
    CRect client;
    GetClientRect(client);
    CKTMemDC memory(target, client);
    CDC& dc = memory.GetDC();
    CFont* font = GetFont();
    CGdiObject* oldFont = font != nullptr ? dc.SelectObject(font) : nullptr;
    FillEmpty(&dc, client);
    const int count = GetCount();
    const int selection = GetCurSel();
    const UINT disabled = IsWindowEnabled() ? 0u : UINT(ODS_DISABLED);
    // Starts at the first item scrolled into view; the lower limit of 0 guards against a negative
    // index.
    for (int index = std::max(GetTopIndex(), 0); index < count; ++index) {
        CRect item;
        // Stops at the first item that begins below the client area: with rows of 18 in a height
        // of 100, the item at 90 is still drawn and the one at 108 ends the loop.
        if (GetItemRect(index, item) == LB_ERR || item.top >= client.bottom) break;
        DRAWITEMSTRUCT draw{};
        draw.CtlType = ODT_LISTBOX;
        draw.CtlID = UINT(GetDlgCtrlID());
        draw.itemID = UINT(index);
        draw.itemAction = ODA_DRAWENTIRE;
        // Without a selection GetCurSel returns -1, which equals no index, so no item is marked.
        draw.itemState = (index == selection ? UINT(ODS_SELECTED) : 0u) | disabled;
        draw.hwndItem = GetSafeHwnd();
        draw.hDC = dc.GetSafeHdc();
        draw.rcItem = item;
        draw.itemData = GetItemData(index);
        // Goes through the same override as system-drawn items, so the combo sees its list-item
        // flag set and the type changed to ODT_COMBOBOX.
        DrawItem(&draw);
    }
    // The old font goes back before the memory context is destroyed at the end of the function.
    if (oldFont != nullptr) dc.SelectObject(oldFont);
}

BOOL CKTDropDownListBox::EraseCompactScrollBarBackground(CDC* dc, CRect rect, BOOL, COLORREF& thumb)
{
    if ((!IsOwnerDrawn() && !PaintsPlainItems()) || dc == nullptr) return FALSE;
    FillEmpty(dc, rect, &thumb);
    return TRUE;
}

LRESULT CKTDropDownListBox::OnNcPaint()
{
    // The base class paints first, so the look's border ends up on top; a wParam of 1 asks for the
    // whole frame instead of a region.
    const LRESULT result = TKTInternalScrollBarWrapperWnd<CListBox>::WindowProc(WM_NCPAINT, 1, 0);
    const bool glass = m_pOwnerCombo != nullptr && m_pOwnerCombo->m_bOnGlass;
    if (!(GetStyle() & WS_BORDER) || (!ComboInLookMode() && !glass)) return result;
    CKTWindowDC dc(this);
    CRect window;
    GetWindowRect(window);
    window.OffsetRect(-window.TopLeft());
    if ((m_pOwnerCombo->GetStyle() & 3) != CBS_SIMPLE) {
        CRect inner = window;
        inner.DeflateRect(1, 1);
        // Leaves only the one-pixel frame open to drawing: in a window of 100 by 60, the area (1,
        // 1, 99, 59) is shut out, so the border call cannot cover the items. A simple combo's list
        // is not clipped this way.
        dc.ExcludeClipRect(inner);
    }
    CKTVisualManager::Current()->DrawControlBorder(&dc, window, this, glass);
    return result;
}

LRESULT CKTDropDownListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    using Base = TKTInternalScrollBarWrapperWnd<CListBox>;
    switch (message) {
    case WM_PAINT:
        // This test comes first and covers an empty plain list as well. The second branch is for
        // an owner-drawn list without items, for which no DrawItem call would fill the area.
        if (PaintsPlainItems()) {
            CKTPaintDC dc(this);
            PaintPlainItems(dc);
            return 0;
        }
        if (GetCount() == 0 && ComboInLookMode() && IsOwnerDrawn()) {
            CKTPaintDC dc(this);
            CRect client;
            GetClientRect(client);
            FillEmpty(&dc, client);
            return 0;
        }
        break;
    case WM_PRINTCLIENT:
        if ((lParam & PRF_CLIENT) && PaintsPlainItems()) {
            // Same drawing as for WM_PAINT, but into the context supplied by the sender.
            PaintPlainItems(*CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
            return 0;
        }
        if ((lParam & PRF_ERASEBKGND) && GetCount() == 0 && ComboInLookMode()) {
            CRect client;
            GetClientRect(client);
            FillEmpty(CDC::FromHandle(reinterpret_cast<HDC>(wParam)), client);
            return 0;
        }
        break;
    case WM_ERASEBKGND:
        if (IsOwnerDrawn()) {
            CRect client;
            GetClientRect(client);
            FillEmpty(CDC::FromHandle(reinterpret_cast<HDC>(wParam)), client);
            // Non-zero tells Windows that the background is done, so the class brush does not
            // paint over it.
            return 1;
        }
        break;
    case WM_NCPAINT: return OnNcPaint();
    case WM_VSCROLL:
    case WM_MOUSEWHEEL:
        if (m_pOwnerCombo != nullptr && m_pOwnerCombo->GetSafeHwnd() != nullptr &&
            (m_pOwnerCombo->GetStyle() & 3) == CBS_SIMPLE && IsDrawingScrollBars()) {
            // Stops the list from painting during the scroll that the base class carries out
            // below. The repaint request is posted, not sent, so the combo does not handle it
            // inside this call.
            SetRedraw(FALSE);
            m_pOwnerCombo->PostMessage(kPostedRepaint, 2, 0);
        }
        break;
    default: break;
    }
    return Base::WindowProc(message, wParam, lParam);
}
