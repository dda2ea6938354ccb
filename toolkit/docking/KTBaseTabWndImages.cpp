// Tab images from a resource: the toolbar image store reads the bitmap or
// PNG strip and hands its images over as an image list the tab window owns.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/afxgdi/CImageList.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/docking/KTBaseTabWnd.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/themes/KTVisualManager.h"

// Replaces the images with a strip from a resource. The old images are dropped first, so a failed
// load, or a width of 0 or less, leaves the tab window with no images and a size of 0 by 0.
BOOL CKTBaseTabWnd::SetImageListFromResource(UINT resourceId, int width, UINT)
{
    // The handle may point into m_ownImages, so it is cleared before its owner is released.
    m_imageList = nullptr;
    m_ownImages.reset();
    m_imageSize = CSize(0, 0);
    CKTToolBarImages store;
    // The program's own resources first, then the toolkit's.
    BOOL loaded = width > 0 && (store.LoadById(resourceId) || store.LoadById(resourceId, KTGetResourceModule()));
    if (loaded) {
        BITMAP strip{};
        // The caller gives only the width of one image, and the height is that of the strip: width
        // 24 and a strip 16 high give images of 24 by 16.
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

// Gives the list to draw with, scaled for the window's DPI where wanted. The scaled copy is kept
// and rebuilt when the source handle or the DPI differs from the one it was made for. At 144 DPI
// the factor is 144 / 96 = 1.5.
HIMAGELIST CKTBaseTabWnd::GetImageList() const
{
    const int dpi = GetSafeHwnd() != nullptr ? KTGetGlobalUtils().GetWindowDpi(GetSafeHwnd()) : 96;
    if (m_imageList == nullptr || dpi == 96 || !CKTVisualManager::Current()->IsHiDpiImagesWanted())
        return m_imageList;
    if (m_scaledImages == nullptr || m_scaledFrom != m_imageList || m_scaledDpi != dpi) {
        m_scaledImages.reset();
        m_scaledFrom = m_imageList;
        m_scaledDpi = dpi;
        CImageList source;
        // The wrapper only borrows the handle. Without the Detach below its destructor would
        // destroy the list that m_imageList still names.
        source.Attach(m_imageList);
        CKTToolBarImages store;
        const BOOL loaded = store.LoadFromImageList(source);
        source.Detach();
        auto scaled = std::make_unique<CImageList>();
        if (loaded && store.ScaleBy(dpi / 96.0) && store.ExportToImageList(*scaled)) m_scaledImages = std::move(scaled);
    }
    // A list that cannot be scaled is drawn as it is.
    return m_scaledImages != nullptr ? m_scaledImages->GetSafeHandle() : m_imageList;
}

// With an unscaled list this is the set size. Otherwise each side is the larger of the set and the
// scaled one: 16 by 16 with a scaled 24 by 24 gives 24 by 24.
CSize CKTBaseTabWnd::GetImageSize() const
{
    const HIMAGELIST list = GetImageList();
    int cx = 0, cy = 0;
    if (list == m_imageList || !::ImageList_GetIconSize(list, &cx, &cy)) return m_imageSize;
    return CSize(std::max(static_cast<int>(m_imageSize.cx), cx), std::max(static_cast<int>(m_imageSize.cy), cy));
}
