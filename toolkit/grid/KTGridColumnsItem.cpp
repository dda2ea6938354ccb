/*
 * Builds one grid column from a caption or string resource and, at its end, tears down the filter
 * edit window it owns.
 */
#include "toolkit/grid/KTGridColumnsItem.h"

#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTToolkitString.h"

IMPLEMENT_DYNAMIC(CKTGridColumnsItem, CObject)

CKTGridColumnsItem::CKTGridColumnsItem(LPCSTR name, int width, int image, BOOL imageOnly)
    : m_nDefaultSize(width), m_iImage(image)
{
    const auto value = reinterpret_cast<uintptr_t>(name);
    if (name != nullptr && value < 0x10000)
        m_strName = KTLoadToolkitString(static_cast<UINT>(value));
    else
        m_strName = name;
    m_bImageOnly = imageOnly && image != -1;
}

CKTGridColumnsItem::~CKTGridColumnsItem()
{
    // An edit whose window was never created has no handle and is simply deleted.
    if (m_pFilterWnd != nullptr && m_pFilterWnd->GetSafeHwnd() != nullptr) m_pFilterWnd->DestroyWindow();
    delete m_pFilterWnd;
}
