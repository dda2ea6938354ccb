/*
 * Decides whether rich drawing is possible and turns a bitmap into a clipboard picture or an image
 * file, with the extension choosing the format. Both picture functions own the bitmap from the
 * call on, so the early returns for a non-null bitmap must dispose of it too.
 */
#include "toolkit/visual/KTVisualHelpers.h"

#include <algorithm>

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/KTPngImage.h"
#include "toolkit/graphics/KTToolBarImages.h"

namespace {

// The extension after the last dot of the file name, upper-cased.
CString UpperExtension(const CString& path)
{
    // ReverseFind gives -1 when nothing is found, so "file" has no extension. In "a.b/file" the
    // dot at 1 lies before the slash at 3 and does not count either.
    const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    const int dot = path.ReverseFind('.');
    if (dot <= slash) return CString();
    CString extension = path.Mid(dot);
    extension.MakeUpper();
    return extension;
}

}  // namespace

bool KTVisualIsRichDrawingPossible()
{
    return globalData.bRichDrawing && globalData.nBitsPerPixel >= 16 && !globalData.bIsBlackHighContrast &&
           !globalData.bIsWhiteHighContrast;
}

bool KTVisualIsPictureFile(const CString& path)
{
    const CString extension = UpperExtension(path);
    return extension == ".PNG" || extension == ".BMP";
}

BOOL KTVisualPictureToClipboard(HBITMAP bitmap)
{
    if (bitmap == nullptr) return FALSE;
    BITMAP info{};
    ::GetObject(bitmap, sizeof info, &info);
    CKTToolBarImages images;
    // The image size is that of the whole bitmap, so the list holds it as a single image with
    // index 0.
    images.SetImageSize(CSize(info.bmWidth, info.bmHeight));
    const BOOL copied = images.AddImage(bitmap) >= 0 && images.CopyImageToClipboard(0);
    ::DeleteObject(bitmap);
    return copied;
}

BOOL KTVisualPictureToFile(HBITMAP bitmap, const CString& path)
{
    if (bitmap == nullptr) return FALSE;
    if (!KTVisualIsPictureFile(path)) {
        ::DeleteObject(bitmap);
        return FALSE;
    }
    if (UpperExtension(path) == ".PNG") {
        CKTPngImage png;
        // The PNG image takes over the bitmap, hence no DeleteObject on this path.
        png.Attach(bitmap);
        return png.SaveToFile(path);
    }
    BITMAP info{};
    ::GetObject(bitmap, sizeof info, &info);
    CKTToolBarImages images;
    images.SetImageSize(CSize(info.bmWidth, info.bmHeight));
    const BOOL written = images.AddImage(bitmap) >= 0 && images.SaveToFile(path);
    ::DeleteObject(bitmap);
    return written;
}
