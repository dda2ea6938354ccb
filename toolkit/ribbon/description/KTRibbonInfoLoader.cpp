/*
 * Reads a description text and then fills the image lists of its records from the module's
 * resources. LoadFromBuffer drives it: the text must pass the checked read first, then the records
 * from GetImages go one by one through LoadAndScaleImage, which calls LoadImage and adapts the
 * result to the display. The main button's two images are loaded as single pictures and may be
 * redrawn at the description's size.
 */
#include "toolkit/ribbon/description/KTRibbonInfoLoader.h"

#include "toolkit/core/KTGlobalData.h"

namespace {

// A record without name and id is valid and counts as loaded, so callers must not take success as
// proof that the list holds a bitmap.
bool HasNothingToLoad(const CKTBaseInfo::XImage& image)
{
    return image.m_ID.m_Name.IsEmpty() && image.m_ID.m_Value == 0;
}

}  // namespace

CKTRibbonInfoLoader::CKTRibbonInfoLoader(CKTRibbonInfo& info, DWORD flags)
    : CKTBaseInfoLoader(info, kResourceType, flags), m_RibbonInfo(info)
{
}

// The result tells of the text only: an image that cannot be loaded leaves its list without a
// bitmap and the rest are still tried.
BOOL CKTRibbonInfoLoader::LoadFromBuffer(LPCSTR text)
{
    if (!ReadChecked(text))
        return FALSE;
    std::vector<CKTBaseInfo::XImage*> images;
    m_RibbonInfo.GetImages(images);
    const auto* mainButton = m_RibbonInfo.m_RibbonBar.m_btnMain.get();
    for (CKTBaseInfo::XImage* image : images) {
        // GetImages returns bare record pointers, so the main button's images are told apart by
        // address.
        const bool isMainImage = mainButton != nullptr && image == &mainButton->m_Image;
        const bool isScenicImage = mainButton != nullptr && image == &mainButton->m_ImageScenic;
        if (!isMainImage && !isScenicImage) {
            LoadAndScaleImage(*image, FALSE);
            continue;
        }
        LoadAndScaleImage(*image, TRUE);
        CKTToolBarImages& list = image->m_Image;
        // Images from SVG sources keep their count and take the description's size.
        // The drawings are redrawn at that size: only setting the size would
        // count the strip drawn at the list's first size again and find no image.
        if (list.IsValid() && list.GetCount() > 0 && list.GetCount() == list.GetFixedImageCount()) {
            const CSize size = isMainImage ? m_RibbonInfo.m_sizeImageMainButton : m_RibbonInfo.m_sizeImageSmall;
            if (!list.ResampleTo(size) || list.GetImageSize() != size) list.SetImageSize(size);
        }
    }
    return TRUE;
}

// The id is tried first; the name is used only when the id is zero or gave no valid bitmap.
BOOL CKTRibbonInfoLoader::LoadImage(CKTBaseInfo::XImage& image, CKTToolBarImages& list, BOOL single)
{
    if (HasNothingToLoad(image))
        return TRUE;
    if (image.m_ID.m_Value != 0)
        list.LoadById(static_cast<UINT>(image.m_ID.m_Value), GetModule());
    if (!list.IsValid()) {
        if (!image.m_ID.m_Name.IsEmpty())
            list.LoadResource(image.m_ID.m_Name, GetModule());
        if (!list.IsValid())
            return FALSE;
    }
    // A list whose images all count as fixed ones keeps its division; another bitmap is joined
    // into one image.
    if (single && (list.GetCount() <= 0 || list.GetCount() != list.GetFixedImageCount()))
        list.UseWholeBitmapAsOneImage();
    return TRUE;
}

BOOL CKTRibbonInfoLoader::LoadAndScaleImage(CKTBaseInfo::XImage& image, BOOL single)
{
    CKTToolBarImages& list = image.m_Image;
    // Emptied before the test below, so a record that names nothing also loses images from an
    // earlier load.
    list.Clear();
    if (HasNothingToLoad(image))
        return TRUE;
    // A per-monitor aware process gets a factor of 1.0, and since only factors above 1.0 scale,
    // its images keep their loaded size here.
    const double scale = globalData.IsPerMonitorDpiAware() ? 1.0 : globalData.GetDpiScale(KTPaintingWindow());
    LoadImage(image, list, single);
    if (!image.m_bDontScale && list.IsValid() && scale > 1.0) {
        const COLORREF face = globalData.clrBtnFace;
        if (list.GetBitsPerPixel() < 32)
            list.ConvertTo32Bit(face);
        // The light and shadow strips are derived from the bitmap, so they are rebuilt once its
        // transparent colour changes, before the scaling.
        if (list.GetTransparentColor() != face) {
            list.SetTransparentColor(face);
            list.BuildDerivedBitmap(CKTToolBarImages::kLightStrip);
            list.BuildDerivedBitmap(CKTToolBarImages::kShadowStrip);
        }
        list.ScaleBy(scale);
    }
    return list.IsValid();
}
