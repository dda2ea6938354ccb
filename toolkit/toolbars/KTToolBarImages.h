// The toolkit's image list: a row of equally sized images in one bitmap
// (the strip). Strips are kept as 32-bit bottom-up DIB sections with
// premultiplied alpha, so any image draws blended at any opacity.
//
// This holds the operations the drawing back ends need: loading from
// resources and files, appending bitmaps and icons, copying, and drawing one
// image (or part of it) aligned or stretched into a rectangle.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxgdi/Geometry.h"

class CKTToolBarImages : public CObject {
public:
    enum Alignment { kNear = 0, kCentre = 1, kFar = 2, kStretch = 3 };

    CKTToolBarImages() = default;
    ~CKTToolBarImages() override;
    CKTToolBarImages(const CKTToolBarImages&) = delete;
    CKTToolBarImages& operator=(const CKTToolBarImages&) = delete;

    // A "PNG" resource of the name, else a bitmap resource; replaces the
    // images. Without a module, the current resource module.
    BOOL LoadResource(LPCSTR name, HINSTANCE module = nullptr);
    BOOL LoadById(UINT id, HINSTANCE module = nullptr);
    // ".png" through the PNG reader; any other extension as a bitmap file.
    BOOL LoadFromFile(LPCSTR path);
    // Appends a copy of the bitmap (the caller keeps its own) as images of
    // the list's image size; the index of the last image, or -1.
    int AddImage(HBITMAP bitmap);
    // The icon as one more image; an empty list takes the icon's size.
    int AddIcon(HICON icon, BOOL alpha = TRUE);
    // The whole strip becomes the one image.
    void UseWholeBitmapAsOneImage();
    void Clear();
    BOOL CopyTo(CKTToolBarImages& target) const;

    // Draws the part of image index given by source (coordinates within the
    // image; empty = the whole image) into destination: alignments near,
    // centre and far place it at its own size, clipped to the destination;
    // stretch fills the destination. FALSE when nothing could be drawn.
    BOOL DrawInRect(HDC dc, const CRect& destination, int index, int horizontal, int vertical,
                    const CRect& source = CRect(), BYTE alpha = 255) const;

    void SetImageSize(const CSize& size);
    CSize GetImageSize() const { return m_imageSize; }
    int GetCount() const { return m_count; }
    HBITMAP GetImageWell() const { return m_strip; }
    BOOL IsMapTo3DColors() const { return m_mapTo3DColors; }
    void SetMapTo3DColors(BOOL map) { m_mapTo3DColors = map; }

private:
    // Takes the 32-bit bitmap as the strip (or appends it to the strip).
    int AppendStrip(HBITMAP premultiplied);
    // Takes a loaded bitmap (and deletes it) as the only strip.
    BOOL ReplaceStrip(HBITMAP loaded);
    void Recount();

    CSize m_imageSize{16, 15};
    HBITMAP m_strip = nullptr;
    int m_count = 0;
    BOOL m_mapTo3DColors = TRUE;  // read by loaders of palette bitmaps
};

// A new 32-bit bottom-up DIB section with premultiplied alpha from any
// bitmap: 32-bit DIBs keep their alpha (all 0 counts as opaque, as GDI
// drawing leaves it), everything else is opaque. Null on failure.
HBITMAP DuplicateBitmapPremultiplied(HBITMAP bitmap);
// Multiplies the colours of a 32-bit DIB by their alpha.
BOOL PremultiplyBitmapAlpha(HBITMAP bitmap);
