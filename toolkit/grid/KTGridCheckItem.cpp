#include "toolkit/grid/KTGridCheckItem.h"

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
    if (threeState) {
        VARIANT value;
        VariantInit(&value);
        VariantSetLong(&value, checked ? 1 : 0, VT_I4);
        StoreValue(value);
    }
    m_bAllowEdit = TRUE;  // a check box is edited by toggling it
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
    if (IsThreeState())
        VariantSetLong(&value, state >= 0 && state <= 2 ? state : 0, VT_I4);
    else
        VariantSetShort(&value, state == 1 ? VARIANT_TRUE : VARIANT_FALSE, VT_BOOL);
    SetValue(value, redraw);
    OnItemChanged();
}

int CKTGridCheckItem::GetCheckState() const
{
    if (m_varValue.vt == VT_BOOL) return m_varValue.boolVal != VARIANT_FALSE ? 1 : 0;
    if (m_varValue.vt == VT_I4) return static_cast<int>(m_varValue.lVal);
    return 0;
}

BOOL CKTGridCheckItem::Toggle()
{
    if (!m_bEnabled || IsReadOnly()) return FALSE;
    if (IsThreeState()) {
        SetCheckState((GetCheckState() + 1) % 3, TRUE);
        return TRUE;
    }
    const VARIANT value = GridBoolValue(GetCheckState() == 0);
    SetValue(value, TRUE);
    OnItemChanged();
    return TRUE;
}
