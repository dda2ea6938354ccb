/*
 * Lends out a borrowed image list, detaching its handle before reuse and destruction.
 */
#include "platform/afxwin/ImageListView.h"

CImageListView::~CImageListView()
{
    m_list.Detach();
}

CImageList* CImageListView::Wrap(HIMAGELIST list)
{
    m_list.Detach();
    if (!list)
        return nullptr;
    m_list.Attach(list);
    return &m_list;
}
