/*
 * Keeps the pointer to the user images and a scaled copy of them, and picks which of the two is
 * drawn. Changing the store empties the copy without refilling it, so the new store is drawn
 * unscaled until KTScaleUserImages runs.
 */
#include "toolkit/toolbars/KTUserImages.h"

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/KTToolBarImages.h"

namespace {

CKTToolBarImages* g_userImages = nullptr;

}  // namespace

CKTToolBarImages* KTGetUserImages() { return g_userImages; }

void KTSetUserImages(CKTToolBarImages* images)
{
    // A copy of another store is no picture of this one.
    if (images != g_userImages) KTScaledUserImages().Clear();
    g_userImages = images;
}

CKTToolBarImages& KTScaledUserImages()
{
    static CKTToolBarImages scaled;
    return scaled;
}

CKTToolBarImages* KTUserImagesToDraw()
{
    if (g_userImages == nullptr) return nullptr;
    CKTToolBarImages& scaled = KTScaledUserImages();
    return scaled.GetCount() > 0 ? &scaled : g_userImages;
}

void KTScaleUserImages(SIZE imageSize)
{
    CKTToolBarImages& scaled = KTScaledUserImages();
    scaled.Clear();
    if (g_userImages == nullptr) return;
    // The store gets its size even when no copy follows, and before CopyTo.
    g_userImages->SetImageSize(imageSize);
    KTGLOBAL_DATA& data = KTGetGlobalData();
    // At 144 DPI the scale is 1.5, so a 16 pixel image becomes 24.
    const double scale = data.GetDpiScale(nullptr);
    if (scale == 1.0 || data.IsPerMonitorDpiAware()) return;
    if (g_userImages->CopyTo(scaled)) scaled.ScaleBy(scale);
}
