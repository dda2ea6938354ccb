// Tab images from a resource: the toolbar image store reads the bitmap or
// PNG strip and hands its images over as an image list the tab window owns.
#include <cstdlib>
#include <memory>

#include "platform/afxgdi/CImageList.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/docking/KTBaseTabWnd.h"
#include "toolkit/graphics/KTToolBarImages.h"

BOOL CKTBaseTabWnd::SetImageListFromResource(UINT resourceId, int width, UINT)
{
    m_imageList = nullptr;
    m_ownImages.reset();
    m_imageSize = CSize(0, 0);
    CKTToolBarImages store;
    // The program's own resources first, then the toolkit's.
    BOOL loaded = width > 0 && (store.LoadById(resourceId) || store.LoadById(resourceId, KTGetResourceModule()));
    if (loaded) {
        BITMAP strip{};
        loaded = ::GetObject(store.GetImageWell(), sizeof strip, &strip) != 0 && strip.bmHeight > 0;
        if (loaded) store.SetImageSize(CSize(width, std::abs(strip.bmHeight)));
    }
    auto images = std::make_unique<CImageList>();
    if (!loaded || store.GetCount() <= 0 || !store.ExportToImageList(*images)) {
        if (GetSafeHwnd() != nullptr) CalcTabAreaHeight();
        return FALSE;
    }
    m_ownImages = std::move(images);
    m_imageList = m_ownImages->GetSafeHandle();
    m_imageSize = store.GetImageSize();
    if (GetSafeHwnd() != nullptr) CalcTabAreaHeight();
    return TRUE;
}
