/*
 * Turns header-control operations into window messages, so items, their order and the image list
 * live in the control and nothing is cached here. Item structures pass through untouched: the
 * caller fills in the mask first and reads results from the same structure. Image list handles are
 * handed out as objects through m_imageList, which the getter and the setter share.
 */
#include "platform/afxwin/CHeaderCtrl.h"

IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)

BOOL CHeaderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(WC_HEADERA, nullptr, style, rect, parent, id);
}

int CHeaderCtrl::GetItemCount() const
{
    return int(SendMessage(HDM_GETITEMCOUNT));
}

BOOL CHeaderCtrl::GetItem(int index, HDITEMA* item) const
{
    return BOOL(SendMessage(HDM_GETITEMA, WPARAM(index), reinterpret_cast<LPARAM>(item)));
}

BOOL CHeaderCtrl::SetItem(int index, HDITEMA* item)
{
    return BOOL(SendMessage(HDM_SETITEMA, WPARAM(index), reinterpret_cast<LPARAM>(item)));
}

int CHeaderCtrl::InsertItem(int index, HDITEMA* item)
{
    return int(SendMessage(HDM_INSERTITEMA, WPARAM(index), reinterpret_cast<LPARAM>(item)));
}

BOOL CHeaderCtrl::DeleteItem(int index)
{
    return BOOL(SendMessage(HDM_DELETEITEM, WPARAM(index)));
}

BOOL CHeaderCtrl::GetItemRect(int index, LPRECT rect) const
{
    return BOOL(SendMessage(HDM_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(rect)));
}

BOOL CHeaderCtrl::Layout(HDLAYOUT* layout)
{
    return BOOL(SendMessage(HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(layout)));
}

int CHeaderCtrl::HitTest(LPHDHITTESTINFO info)
{
    return int(SendMessage(HDM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
}

CImageList* CHeaderCtrl::GetImageList() const
{
    return m_imageList.Wrap(reinterpret_cast<HIMAGELIST>(SendMessage(HDM_GETIMAGELIST)));
}

CImageList* CHeaderCtrl::SetImageList(CImageList* imageList)
{
    // The control answers with the list it used until now; a null imageList sends a null handle,
    // which leaves the header without one.
    const LRESULT previous =
        SendMessage(HDM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(imageList ? imageList->GetSafeHandle() : nullptr));
    return m_imageList.Wrap(reinterpret_cast<HIMAGELIST>(previous));
}

BOOL CHeaderCtrl::GetOrderArray(LPINT order, int count)
{
    // A negative count becomes the item count, so with three items `order` must have room for
    // three ints.
    if (count < 0)
        count = GetItemCount();
    return BOOL(SendMessage(HDM_GETORDERARRAY, WPARAM(count), reinterpret_cast<LPARAM>(order)));
}

BOOL CHeaderCtrl::SetOrderArray(int count, LPINT order)
{
    return BOOL(SendMessage(HDM_SETORDERARRAY, WPARAM(count), reinterpret_cast<LPARAM>(order)));
}

int CHeaderCtrl::OrderToIndex(int order) const
{
    // Maps a left-to-right position to an item index: with the order array {2, 0, 1}, position 0
    // gives item 2.
    return int(SendMessage(HDM_ORDERTOINDEX, WPARAM(order)));
}
