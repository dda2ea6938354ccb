#include "toolkit/grid/KTGridDateTimeItem.h"

IMPLEMENT_DYNCREATE(CKTGridDateTimeItem, CKTGridItem)

CKTGridDateTimeItem::CKTGridDateTimeItem() : CKTGridDateTimeItem(0) {}

CKTGridDateTimeItem::CKTGridDateTimeItem(DATE date, DWORD_PTR data, DWORD options) : m_dwOptions(options)
{
    VARIANT value;
    VariantInit(&value);
    VariantSetDouble(&value, date, VT_DATE);
    StoreValue(value);
    m_dwData = data;
}

DWORD CKTGridDateTimeItem::GetControlState() const
{
    DWORD options = m_dwOptions;
    if ((options & (0x2 | 0x4)) == 0) options |= 0x2 | 0x4;
    DWORD state = 0;
    if (options & 0x2) state |= 0x10 | 0x2;
    if (options & 0x4) {
        state |= 0x80 | 0x4;
        if (options & 0x100) state |= 0x100;
    }
    if (options & 0x200) state |= 0x200;
    if (options & 0x8) state |= 0x8;
    return state;
}
