// The toolkit's image list: a row of equally sized images in one bitmap
// (the strip). This first form holds bitmap strips loaded from resources,
// with what descriptions need of it: loading by id or name, the whole
// bitmap as one image, conversion to 32 bits, scaling, recolouring,
// mirroring and the derived highlight strips. Drawing, SVG and PNG sources,
// files and the rest come with the toolbars.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

class CKTToolBarImages : public CObject {
public:
    static constexpr COLORREF kNoColor = static_cast<COLORREF>(-1);
    enum DerivedKind { kLightStrip = 0, kShadowStrip = 1, kFadedStrip = 2 };

    CKTToolBarImages();
    ~CKTToolBarImages() override;

    // Replaces what the list held with a bitmap resource; a numeric name
    // (below 0x10000) is a resource id. No module: the current resource module.
    BOOL LoadResource(LPCSTR name, HINSTANCE module = nullptr);
    BOOL LoadById(UINT id, HINSTANCE module = nullptr);
    void Clear();
    // The strip's size becomes the image size and the count 1.
    void UseWholeBitmapAsOneImage(BOOL rebuildDerived = TRUE);
    // Pixels of the colour (-1: the list's transparent colour) become
    // transparent; the list then has no transparent colour.
    BOOL ConvertTo32Bit(COLORREF transparent = kNoColor);
    // 24- and 32-bit strips only; the images become 32-bit at the new size.
    BOOL ScaleBy(double factor);
    BOOL BuildDerivedBitmap(int kind);
    void RecolorImages(COLORREF base, COLORREF target, BOOL keepLightness = FALSE);
    BOOL MirrorAll();

    static void SetRightToLeft(BOOL rightToLeft) { s_rightToLeft = rightToLeft; }
    static BOOL IsRightToLeft() { return s_rightToLeft; }

    BOOL IsValid() const { return m_strip != nullptr; }
    HBITMAP GetImageWell() const { return m_strip; }
    int GetCount() const { return m_count; }
    // Images made from SVG sources; this form has none.
    int GetFixedImageCount() const { return 0; }
    SIZE GetImageSize(BOOL unscaled = FALSE) const;
    void SetImageSize(SIZE size);
    int GetBitsPerPixel() const { return m_bitsPerPixel; }
    double GetScale() const { return m_scale; }
    COLORREF GetTransparentColor() const { return m_transparent; }
    // Drops the derived strips, which were built for the old colour.
    void SetTransparentColor(COLORREF color);
    BOOL GetPreMultiplyAutoCheck() const { return m_premultiplyCheck; }
    void SetPreMultiplyAutoCheck(BOOL check) { m_premultiplyCheck = check; }
    BOOL GetMapTo3DColors() const { return m_mapTo3D; }
    void SetMapTo3DColors(BOOL map) { m_mapTo3D = map; }
    BOOL IsAutoScale() const { return m_autoScale; }
    void SetAutoScale(BOOL autoScale) { m_autoScale = autoScale; }
    HBITMAP GetDerivedBitmap(int kind) const;

private:
    void SetStrip(HBITMAP strip, int bitsPerPixel);
    void DeleteDerivedBitmaps();
    void RecountImages();

    static BOOL s_rightToLeft;

    SIZE m_imageSize{16, 15};
    SIZE m_unscaledSize{0, 0};
    HBITMAP m_strip = nullptr;
    HBITMAP m_derived[3] = {nullptr, nullptr, nullptr};  // light, shadow, faded
    int m_count = 0;
    int m_bitsPerPixel = 0;
    COLORREF m_transparent = kNoColor;
    COLORREF m_savedTransparent = kNoColor;  // the colour scaling dropped
    BOOL m_premultiplyCheck = FALSE;
    BOOL m_mapTo3D = TRUE;
    BOOL m_autoScale = FALSE;                // scales to the DPI of per-monitor aware windows
    double m_scale = 1.0;
};
