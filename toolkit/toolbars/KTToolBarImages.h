// The toolkit's image list: a row of equally sized images in one bitmap
// (the strip). Strips are kept as 32-bit bottom-up DIB sections with
// premultiplied alpha, so any image draws blended at any opacity.
//
// This holds the operations the drawing back ends need: loading from
// resources and files, appending bitmaps and icons, copying, and drawing one
// image (or part of it) aligned or stretched into a rectangle; and what
// descriptions and style descriptions need: the loaded bitmap's depth, a
// transparent colour, conversion to 32 bits, scaling, recolouring,
// mirroring and the derived highlight strips.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxgdi/Geometry.h"

class CKTToolBarImages : public CObject {
public:
    enum Alignment { kNear = 0, kCentre = 1, kFar = 2, kStretch = 3 };
    enum DerivedKind { kLightStrip = 0, kShadowStrip = 1, kFadedStrip = 2 };
    static constexpr COLORREF kNoColor = static_cast<COLORREF>(-1);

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
    // The whole strip becomes the one image; the light and shadow strips
    // are built anew when asked.
    void UseWholeBitmapAsOneImage(BOOL rebuildDerived = FALSE);
    // Also returns a scaled list to its unscaled image size.
    void Clear();
    BOOL CopyTo(CKTToolBarImages& target) const;

    // Draws the part of image index given by source (coordinates within the
    // image; empty = the whole image) into destination: alignments near,
    // centre and far place it at its own size, clipped to the destination;
    // stretch fills the destination. FALSE when nothing could be drawn.
    BOOL DrawInRect(HDC dc, const CRect& destination, int index, int horizontal, int vertical,
                    const CRect& source = CRect(), BYTE alpha = 255) const;

    // The loaded bitmap below 32 bits: pixels of the colour (-1: the list's
    // transparent colour) become transparent, and the list counts as 32-bit
    // with no transparent colour.
    BOOL ConvertTo32Bit(COLORREF transparent = kNoColor);
    // Lists of 24 bits and more: the images resampled to the size times the
    // factor (kept as the list's scale); the transparent colour is dropped.
    BOOL ScaleBy(double factor);
    // Light (0), shadow (1) or faded (2) copy of the strip, for drawing.
    BOOL BuildDerivedBitmap(int kind);
    HBITMAP GetDerivedBitmap(int kind) const;
    // Shifts colours near the base's hue towards the target's.
    void RecolorImages(COLORREF base, COLORREF target, BOOL keepLightness = FALSE);
    // Inverts the colours of every pixel, keeping the alpha.
    BOOL InvertColors();
    // Every pixel of exactly the colour takes the other, keeping its alpha.
    BOOL ReplaceColor(COLORREF from, COLORREF to);
    BOOL MirrorAll();
    // Turns every image upside down (rows reversed within each image height).
    BOOL MirrorBitmaps();
    static void SetRightToLeft(BOOL rightToLeft) { s_rightToLeft = rightToLeft; }
    static BOOL IsRightToLeft() { return s_rightToLeft; }

    void SetImageSize(const CSize& size);
    // unscaled: the size before the first scaling.
    CSize GetImageSize(BOOL unscaled = FALSE) const;
    int GetCount() const { return m_count; }
    // Images that come from SVG sources; none are loaded here yet.
    int GetFixedImageCount() const { return 0; }
    HBITMAP GetImageWell() const { return m_strip; }
    BOOL IsValid() const { return m_strip != nullptr; }
    // The depth of the loaded bitmap (the strip itself is always 32-bit).
    int GetBitsPerPixel() const { return m_bitsPerPixel; }
    double GetScale() const { return m_scale; }
    COLORREF GetTransparentColor() const { return m_transparent; }
    // Drops the derived strips, which were built for the old colour.
    void SetTransparentColor(COLORREF color);
    BOOL IsMapTo3DColors() const { return m_mapTo3DColors; }
    void SetMapTo3DColors(BOOL map) { m_mapTo3DColors = map; }
    BOOL GetPreMultiplyAutoCheck() const { return m_premultiplyCheck; }
    void SetPreMultiplyAutoCheck(BOOL check) { m_premultiplyCheck = check; }
    // Scales to the DPI of per-monitor aware windows when drawing.
    BOOL IsAutoScale() const { return m_autoScale; }
    void SetAutoScale(BOOL autoScale) { m_autoScale = autoScale; }

private:
    // Takes the 32-bit bitmap as the strip (or appends it to the strip).
    int AppendStrip(HBITMAP premultiplied);
    // Takes a loaded bitmap (and deletes it) as the only strip.
    BOOL ReplaceStrip(HBITMAP loaded);
    void Recount();
    void DeleteDerivedBitmaps();

    static BOOL s_rightToLeft;

    CSize m_imageSize{16, 15};
    CSize m_unscaledSize{0, 0};
    HBITMAP m_strip = nullptr;
    HBITMAP m_derived[3] = {nullptr, nullptr, nullptr};  // light, shadow, faded
    int m_count = 0;
    int m_bitsPerPixel = 0;
    COLORREF m_transparent = kNoColor;
    COLORREF m_savedTransparent = kNoColor;  // the colour scaling dropped
    double m_scale = 1.0;
    BOOL m_mapTo3DColors = TRUE;  // read by loaders of palette bitmaps
    BOOL m_premultiplyCheck = FALSE;
    BOOL m_autoScale = FALSE;
};

// A new 32-bit bottom-up DIB section with premultiplied alpha from any
// bitmap: 32-bit DIBs keep their alpha (all 0 counts as opaque, as GDI
// drawing leaves it), everything else is opaque. Null on failure.
HBITMAP DuplicateBitmapPremultiplied(HBITMAP bitmap);
// Multiplies the colours of a 32-bit DIB by their alpha.
BOOL PremultiplyBitmapAlpha(HBITMAP bitmap);
