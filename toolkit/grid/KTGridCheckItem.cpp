/*
 * Implements a check box cell whose state lives in the item's value, as a boolean for two states
 * or an integer for three. Mouse presses, double clicks and the space key all end in Toggle, which
 * stores the next state and then reports the change. Drawing records the box position in
 * m_rectBox, and the click test reads it back. The archive methods write and read the item image,
 * the caption and the three-state flag in the same order.
 */
#include "toolkit/grid/KTGridCheckItem.h"

#include "platform/mfc/Archive.h"
#include "toolkit/grid/KTGridItemArchiveImage.h"

#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridRow.h"

IMPLEMENT_SERIAL(CKTGridCheckItem, CKTGridItem, VERSIONABLE_SCHEMA | 1)

namespace {

VARIANT GridBoolValue(BOOL on)
{
    VARIANT value;
    VariantInit(&value);
    VariantSetShort(&value, on ? VARIANT_TRUE : VARIANT_FALSE, VT_BOOL);
    return value;
}

}  // namespace

CKTGridCheckItem::CKTGridCheckItem() : CKTGridCheckItem(FALSE) {}

CKTGridCheckItem::CKTGridCheckItem(BOOL checked, DWORD_PTR data, BOOL threeState)
    : CKTGridItem(GridBoolValue(checked), data), m_bThreeState(threeState)
{
    // The base was given a boolean, so a three-state item replaces it with the integer form.
    if (threeState) {
        VARIANT value;
        VariantInit(&value);
        VariantSetLong(&value, checked ? 1 : 0, VT_I4);
        StoreValue(value);
    }
    m_bAllowEdit = TRUE;  // a check box is edited by toggling it
    // During construction this call runs this class's InitFlags, even when a derived class
    // overrides it.
    InitFlags();
}

void CKTGridCheckItem::InitFlags()
{
    CKTGridItem::InitFlags();
    m_dwFlags &= ~kFlagList;
}

CString CKTGridCheckItem::FormatItem()
{
    return m_strCaption;
}

void CKTGridCheckItem::SetCheckState(int state, BOOL redraw)
{
    VARIANT value;
    VariantInit(&value);
    // The two forms treat 2 differently: it is kept as indeterminate with three states but becomes
    // unchecked with two.
    if (IsThreeState())
        VariantSetLong(&value, state >= 0 && state <= 2 ? state : 0, VT_I4);
    else
        VariantSetShort(&value, state == 1 ? VARIANT_TRUE : VARIANT_FALSE, VT_BOOL);
    SetValue(value, redraw);
    OnItemChanged();
}

int CKTGridCheckItem::GetCheckState() const
{
    // The type of the stored value decides, not the three-state setting, and any other type reads
    // as unchecked.
    if (m_varValue.vt == VT_BOOL) return m_varValue.boolVal != VARIANT_FALSE ? 1 : 0;
    if (m_varValue.vt == VT_I4) return static_cast<int>(m_varValue.lVal);
    return 0;
}

BOOL CKTGridCheckItem::Toggle()
{
    if (!m_bEnabled || IsReadOnly() || m_bReadOnlyText) return FALSE;
    if (IsThreeState()) {
        // The cycle is 0, 1, 2 and back to 0.
        SetCheckState((GetCheckState() + 1) % 3, TRUE);
        return TRUE;
    }
    const VARIANT value = GridBoolValue(GetCheckState() == 0);
    SetValue(value, TRUE);
    OnItemChanged();
    return TRUE;
}

// ---- drawing and editing ----

int CKTGridCheckItem::GetButtonWidth() const
{
    CKTGridCtrl* grid = GetOwnerList();
    return grid != nullptr ? grid->GetCheckBoxWidth() : m_Rect.Height();
}

void CKTGridCheckItem::OnDrawValue(CDC* dc, CRect rect)
{
    CKTGridCtrl* grid = GetOwnerList();
    if (grid == nullptr) return;
    const COLORREF text = OnFillBackground(dc, rect);
    const int gap = grid->ScaleForWindow(4);
    const int width = GetButtonWidth();
    const int margin = grid->ScaleForWindow(grid->GetTextMargin());
    CRect box = rect;
    if (!m_strCaption.IsEmpty()) {
        box.right = box.left + width;
        // Only spare room moves the box, so a long caption leaves it at the left. In a 200 wide
        // cell with caption 80, gap 4, box 16 and margin 2, 98 is free: alignment 1 shifts the box
        // by 98 and alignment 2 by 49.
        const int free = rect.Width() - (dc->GetTextExtent(m_strCaption).cx + gap + width + margin);
        const int alignment = GetAlignment();
        if (free > 0 && alignment == 1) box.OffsetRect(free, 0);
        if (free > 0 && alignment == 2) box.OffsetRect(free / 2, 0);
    }
    const int vertical = (m_dwFlags & kFlagTop) ? 0 : (m_dwFlags & kFlagBottom) ? 1 : 2;
    m_rectBox = box;
    grid->DrawCheckBox(dc, box, GetCheckState(), FALSE, FALSE, m_bEnabled, m_strCaption.IsEmpty() ? 2 : 0, vertical);
    if (m_strCaption.IsEmpty()) return;
    const COLORREF old = dc->GetTextColor();
    // The disabled colour wins, then the colour from the background fill, then the one already in
    // the device context, which is restored at the end.
    dc->SetTextColor(!m_bEnabled ? grid->GetDisabledTextColor() : text != kNoColor ? text : old);
    CRect caption(m_rectBox.right, rect.top, rect.right, rect.bottom);
    OnDrawIcon(dc, caption);
    caption.DeflateRect(0, margin);
    const UINT placement = (m_dwFlags & kFlagTop) ? DT_TOP : (m_dwFlags & kFlagBottom) ? DT_BOTTOM : DT_VCENTER;
    // The result decides whether GetValueTooltip offers the caption.
    m_bValueIsTruncated = grid->DrawTextInRect(dc, m_strCaption, caption, DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX | placement);
    dc->SetTextColor(old);
}

CRect CKTGridCheckItem::GetValueRect()
{
    if (m_strCaption.IsEmpty()) return CKTGridItem::GetValueRect();
    CRect rect = m_Rect;
    rect.left += GetButtonWidth();
    return rect;
}

BOOL CKTGridCheckItem::OnClickValue(UINT message, CPoint point)
{
    CKTGridCtrl* grid = GetOwnerList();
    const BOOL press = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN;
    if (press && GetInPlaceWnd() == nullptr && grid != nullptr && grid->IsEditable() && !m_bReadOnlyText) {
        // Without a caption the whole value area acts as the box.
        if (m_strCaption.IsEmpty()) return Toggle();
        // Before the first drawing there is no recorded box, so a strip at the cell's left edge
        // stands in for it.
        CRect box = m_rectBox.IsRectEmpty() ? CRect(m_Rect.left, m_Rect.top, m_Rect.left + GetButtonWidth(), m_Rect.bottom)
                                           : m_rectBox;
        const int margin = grid->ScaleForWindow(grid->GetTextMargin());
        box.InflateRect(margin, margin);
        if (box.PtInRect(point)) return Toggle();
        return FALSE;
    }
    return CKTGridItem::OnClickValue(message, point);
}

BOOL CKTGridCheckItem::OnDblClk(CPoint point)
{
    // The second click of a fast pair counts as another press, so each click toggles.
    return OnClickValue(WM_LBUTTONDOWN, point);
}

BOOL CKTGridCheckItem::PushChar(UINT ch)
{
    return ch == ' ' && Toggle();
}

// ---- archive form ----

void CKTGridCheckItem::StoreToArchive(CArchive& archive) const
{
    CKTGridItemArchiveImage image;
    FillArchiveImage(image);
    // The image's own flags are overwritten here, so the item's alignment flags are not stored.
    image.flags = m_nCheckStyle;  // the layout's flag word carries the box style
    image.Write(archive);
    archive << m_strCaption << static_cast<LONG>(m_bThreeState);
}

BOOL CKTGridCheckItem::LoadFromArchive(CArchive& archive, BOOL testMode)
{
    CKTGridItemArchiveImage image;
    image.Read(archive);
    CString caption;
    LONG threeState = 0;
    archive >> caption >> threeState;
    // All fields are read before this return, so a test run leaves the archive past the item and
    // the item unchanged.
    if (testMode) return TRUE;
    AssignArchiveImage(image);
    m_nCheckStyle = image.flags;
    // The archived flag word held the box style, so the alignment flags start again from vertical
    // centring.
    m_dwFlags = kFlagVCenter;
    m_strCaption = caption;
    m_bThreeState = threeState != 0;
    return TRUE;
}
