#include "toolkit/grid/KTGridURLItem.h"

IMPLEMENT_SERIAL(CKTGridURLItem, CKTGridItem, VERSIONABLE_SCHEMA | 1)

CKTGridURLItem::CKTGridURLItem() : CKTGridURLItem("") {}

CKTGridURLItem::CKTGridURLItem(LPCSTR url, DWORD_PTR data)
{
    VARIANT value;
    VariantInit(&value);
    VariantSetUtf8(&value, url != nullptr ? url : "");
    StoreValue(value);
    m_dwData = data;
    m_bLinkFont = TRUE;
}
