// A CImageList that shows a list the caller does not own: controls hand out
// their current image list through it and never destroy the list.
#pragma once

#include "platform/afxgdi/CImageList.h"

class CImageListView {
public:
    CImageListView() = default;
    ~CImageListView();
    CImageListView(const CImageListView&) = delete;
    CImageListView& operator=(const CImageListView&) = delete;

    // The list wrapped (valid until the next call), or null for a null handle.
    CImageList* Wrap(HIMAGELIST list);

private:
    CImageList m_list;
};
