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

#include <map>
#include <vector>

#include "platform/afxgdi/Geometry.h"

class CImageList;
class CKTSVGImage;
class CKTSVGImageList;

// The caller's record of one drawing pass: zeroed, with the last field set.
struct ImageDrawContext {
    HBITMAP maskBitmap = nullptr;
    HGDIOBJ previousMaskBitmap = nullptr;
    HGDIOBJ previousImageBitmap = nullptr;
    BOOL useFadedStrip = FALSE;  // draw inactive images from the faded strip
};

// What the current look decides about image drawing; the look sets these,
// the defaults are the base look's.
struct KTImageLookOptions {
    BOOL embossDisabled = TRUE;     // disabled palette images raised in highlight
    BOOL shadowHighlighted = FALSE;  // hot images get a shadow strip
    BOOL lightImages = FALSE;       // inactive palette images drawn lightened
    double fadeFactor = 1.0;        // greyness of the faded strip
    COLORREF shadowBase = COLORREF(-1);  // -1: the bar face
};

class CKTToolBarImages : public CObject {
public:
    enum Alignment { kNear = 0, kCentre = 1, kFar = 2, kStretch = 3 };
    enum DerivedKind { kLightStrip = 0, kShadowStrip = 1, kFadedStrip = 2 };
    static constexpr COLORREF kNoColor = static_cast<COLORREF>(-1);

    CKTToolBarImages() = default;
    ~CKTToolBarImages() override;
    CKTToolBarImages(const CKTToolBarImages&) = delete;
    CKTToolBarImages& operator=(const CKTToolBarImages&) = delete;

    // Replaces the images (or, appending, adds them unless the id was loaded
    // before) from a resource. The type "svg", "png" or "bitmap" (any case)
    // loads that kind only; any other tries SVG (no engine yet: never
    // found), then PNG, then bitmap. Without a module, the current resource
    // module. A shared list refuses.
    BOOL LoadResource(LPCSTR name, HINSTANCE module = nullptr, BOOL append = FALSE, LPCSTR type = nullptr);
    BOOL LoadById(UINT id, HINSTANCE module = nullptr, BOOL append = FALSE, LPCSTR type = nullptr);
    // ".png" through the PNG reader; any other extension as a bitmap file. A
    // bare name (no folder, no drive) is a file in the executable's folder.
    // A failed load leaves the images as they were.
    BOOL LoadFromFile(LPCSTR path);
    // Writes the strip (null: to the file it was loaded from): ".png" as PNG,
    // ".svg" only from SVG sources (none here: fails, writes nothing), any
    // other name as a Windows bitmap. Unmodified images to their own file
    // need no writing.
    BOOL SaveToFile(LPCSTR path = nullptr);
    // The target becomes a read-only view of this list's strip. This list
    // must outlive the target, which never deletes what it shows.
    void MakeSharedCopy(CKTToolBarImages& target) const;
    BOOL IsShared() const { return m_shared; }
    BOOL IsReadOnly() const { return m_readOnly; }
    BOOL IsModified() const { return m_modified; }
    const CString& GetFileName() const { return m_fileName; }
    // The images of an SVG list drawn at the list's image size, replacing
    // these; FALSE for an empty list.
    BOOL AttachSvgList(CKTSVGImageList& list) { return TakeSvgList(list, FALSE, 0, nullptr); }
    // The images of an SVG list appended at the list's image size; the index
    // of the first new image, or -1.
    int AddSVGList(CKTSVGImageList& list);
    int AddSVGImages(CKTSVGImageList& list) { return AddSVGList(list); }
    // Whether a list made only of SVG images may take new or edited images
    // (which come as SVG too); off at first.
    BOOL IsSvgEditingAllowed() const { return m_svgEditing; }
    void SetSvgEditingAllowed(BOOL allowed) { m_svgEditing = allowed; }
    // The index of the first image an appended resource added, or -1.
    int FirstImageOfResource(UINT id) const
    {
        const auto found = m_firstImageOfResource.find(id);
        return found != m_firstImageOfResource.end() ? found->second : -1;
    }
    // Maps the standard 3-D colours to the system's (swapped: the colours are
    // taken with red and blue exchanged), or only from -> to when from is given.
    BOOL MapToSysColors(BOOL swapped = FALSE, COLORREF from = kNoColor, COLORREF to = kNoColor);
    BOOL IsKeepColors() const { return m_keepColors; }
    void SetKeepColors(BOOL keep) { m_keepColors = keep; }
    // Appends a copy of the bitmap (the caller keeps its own) as images of
    // the list's image size, each mirrored while right-to-left is on; the
    // index of the last image, or -1.
    int AddImage(HBITMAP bitmap);
    // The icon as one more image (mirrored while right-to-left is on); an
    // empty list takes the icon's size.
    int AddIcon(HICON icon, BOOL alpha = TRUE);
    // The whole strip becomes the one image; the light and shadow strips
    // are built anew when asked.
    void UseWholeBitmapAsOneImage(BOOL rebuildDerived = FALSE);
    // Also returns a scaled list to its unscaled image size.
    void Clear();
    BOOL CopyTo(CKTToolBarImages& target) const;
    // An empty list takes the bitmap as its strip and owns it from then on
    // (a size other than 0 x 0 becomes the image size); FALSE for a null
    // bitmap or a list that has a strip (the caller keeps the bitmap then).
    BOOL AttachBitmap(HBITMAP bitmap, CSize size = CSize(0, 0));
    // The strip, which the caller owns from then on; the list is left empty.
    HBITMAP DetachBitmap();
    // The images of a Windows image list (replacing these); FALSE when it
    // holds none.
    BOOL LoadFromImageList(CImageList& imageList);
    // The list's depth rises to the bitmap's (a 32-bit bitmap converts the
    // list to 32 bits); FALSE unless the bitmap is deeper than the list.
    BOOL IncreaseColorDepth(HBITMAP bitmap);

    // Draws the part of image index given by source (coordinates within the
    // image; empty = the whole image) into destination: alignments near,
    // centre and far place it at its own size, clipped to the destination;
    // stretch fills the destination. A list scaled for the DPI (on a
    // per-monitor aware thread) draws at the image size for the system DPI
    // and takes the source in unscaled image coordinates. ignoreAlpha blends
    // with the constant alpha only; a list below 32 bits leaves the pixels
    // of its transparent colour undrawn. drawn, when given, receives the
    // part of the image that was drawn (image coordinates as drawn). FALSE
    // when nothing could be drawn.
    BOOL DrawInRect(HDC dc, const CRect& destination, int index, int horizontal, int vertical,
                    const CRect& source = CRect(), BYTE alpha = 255, BOOL ignoreAlpha = FALSE,
                    CRect* drawn = nullptr) const;

    // A drawing pass: BeginDraw, DrawAt for any images of this list, EndDraw
    // (also after a failed DrawAt; not after a failed BeginDraw). One pass
    // at a time in the process: the image and mask DCs are shared. The
    // destination size 0 x 0 draws at the image size (or, allowing DPI
    // scaling, at the size for the system DPI); more than 10 % larger than
    // the image draws from a resampled strip.
    BOOL BeginDraw(ImageDrawContext& context, CSize destination = CSize(0, 0), BOOL fadeInactive = FALSE,
                   BOOL allowDpiScaling = FALSE);
    BOOL DrawAt(HDC dc, int x, int y, int index, BOOL highlighted = FALSE, BOOL disabled = FALSE,
                BOOL indeterminate = FALSE, BOOL shadow = FALSE, BOOL inactive = FALSE, BYTE alpha = 255,
                BOOL ignoreAlpha = FALSE);
    void EndDraw(ImageDrawContext& context);
    BOOL IsDrawingResizedStrip() const { return m_drawingResized; }
    CSize GetDestinationSize() const { return m_destinationSize; }
    // The size an image is drawn at: the pass's destination, else the size
    // for the window when the list scales for DPI, else the image size.
    CSize ImageSize(BOOL destination = FALSE, HWND window = nullptr) const;
    // The whole list resampled to the size into the resized strip; FALSE when
    // within 10 % of the image size (stretching is enough then).
    BOOL PrepareResizedStrip(CSize size) const;
    // The images resampled to the size (lists of 24 bits and more).
    BOOL ResampleTo(CSize size);
    static KTImageLookOptions& LookOptions();
    // Drawing on a glass area (while a CKTDrawOnGlass scope lives).
    static BOOL IsOnGlass();
    static constexpr BYTE kDisabledAlpha = 127;
    static constexpr BYTE kFadedAlpha = 150;
    static constexpr BYTE kSvgDisabledAlpha = 100;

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
    // The light and shadow strips, built for another button face, built
    // again for this one.
    void TakeFaceColor(COLORREF face);
    COLORREF GetFaceColor() const { return m_derivedFace; }
    // Shifts colours near the base's hue towards the target's.
    void RecolorImages(COLORREF base, COLORREF target, BOOL keepLightness = FALSE);
    // Grey by the factor; remembered, a reload greys again.
    void MakeGrayscale(double factor = 1.0, BOOL remember = FALSE);
    // Grey at the lightness percentage (130 when not positive); a reload
    // applies it again.
    BOOL ConvertToGray(int percentage);
    void ScaleBrightness(double factor);
    void ScaleBrightnessPlusOne(double amount) { ScaleBrightness(1.0 + amount); }
    // The images again from the resources or the file they came from (after
    // a change of system colours), at scale 1.0 and with the greying that
    // was asked for; while right-to-left is on each image comes back
    // mirrored once, however often the list is reloaded.
    void ReloadFromSource();
    // Lists loaded from a file: the bitmap into cell index.
    BOOL ReplaceImage(int index, HBITMAP bitmap, BOOL centre = FALSE);
    // Image index of another list appended as it stands there (not mirrored
    // again); its index here, or -1.
    int AddImageFrom(const CKTToolBarImages& source, int index);
    // Inverts the colours of every pixel, keeping the alpha.
    BOOL InvertColors();
    // Every pixel of exactly the colour takes the other, keeping its alpha.
    BOOL ReplaceColor(COLORREF from, COLORREF to);
    // White silhouette: light pixels (lightness 0.87 and above) become
    // transparent, every other pixel white at its own alpha. Lists below 32
    // bits are left alone.
    BOOL AdjustLuminance32();
    // A new Windows image list with the images (an existing one is deleted
    // first): 32-bit lists unmasked, others masked by the transparent colour.
    BOOL ExportToImageList(CImageList& imageList, BOOL forceMask = FALSE) const;
    // The creation flags that export uses for a depth.
    static UINT ExportFlags(int bitsPerPixel, BOOL forceMask);
    // One image as an icon of its own (the caller destroys it); null for an
    // index outside the list.
    HICON ExtractIcon(int index) const;
    // The white silhouette of one image as an icon; null for an index
    // outside the list or a list below 32 bits.
    HICON ExtractIconAtSize(int index, CSize size = CSize(0, 0)) const;
    // The white silhouette of an icon, at 16 x 16 for the system DPI when
    // standardSize is set, else at the icon's size (the caller destroys it).
    static HICON IconToScaledBitmap(HICON icon, BOOL standardSize);
    // The image on the button face as a CF_BITMAP on the clipboard.
    BOOL CopyImageToClipboard(int index) const;
    BOOL MirrorAll();
    // Turns every image upside down (rows reversed within each image height).
    BOOL MirrorBitmaps();
    static void SetRightToLeft(BOOL rightToLeft) { s_rightToLeft = rightToLeft; }
    static BOOL IsRightToLeft() { return s_rightToLeft; }

    void SetImageSize(const CSize& size);
    // unscaled: the size before the first scaling.
    CSize GetImageSize(BOOL unscaled = FALSE) const;
    int GetCount() const { return m_count; }
    // Images that come from SVG sources.
    int GetFixedImageCount() const { return m_svgCount; }

    // ---- SVG sources: one entry per image, null where an image has none ----
    int GetSvgCount() const { return m_svgCount; }
    // Null beyond the entries.
    CKTSVGImage* GetSvgImage(int index) const;
    // The list owns the image from then on (null removes the source); FALSE
    // for an index beyond the entries.
    BOOL SetSvgImage(int index, CKTSVGImage* image);
    void ClearSvgImages();
    // Every image has an SVG source.
    BOOL IsAllSvg() const;
    // Every image with an SVG source is drawn afresh at the image size into
    // its cell of a 32-bit strip (other strips keep their pixels).
    void RebuildFromSVG();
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

    // The image DC, the mask DC and the blending entries bound from msimg32,
    // shared by every list; the first list sets them up, the toolkit's
    // clean-up at exit releases them.
    static void CleanUpStatics();
    // After the system resumed from suspend: when the blending entries were
    // bound, msimg32 is loaded again and both are bound again.
    static void RebindBlendFunctions();

private:
    // Takes the 32-bit bitmap as the strip (or appends it to the strip).
    int AppendStrip(HBITMAP premultiplied);
    // AddImage, its cells mirrored when asked (images of a right-to-left list).
    int AppendImage(HBITMAP bitmap, BOOL mirror);
    // The colour the shadow strip takes: the look's shadow base, the bar face
    // when the look names none.
    static COLORREF ShadowBaseColor();
    void RecountImages();
    void DeleteDerivedBitmaps();
    // Takes a loaded bitmap as the strip, or appends it under the resource id.
    BOOL TakeLoaded(HBITMAP loaded, BOOL append, UINT id, HINSTANCE module);
    void ForgetResources();
    // The images of the list become this list's sources, each drawn into its
    // cell at the list's image size; FALSE when the list is empty or no strip
    // can be made.
    BOOL TakeSvgList(CKTSVGImageList& list, BOOL append, UINT id, HINSTANCE module);
    // One entry per image.
    void PadSvgEntries();
    // The source at the index drawn into the rectangle; FALSE without one.
    BOOL DrawSvgSource(HDC dc, const CRect& rect, int index, BOOL disabled, BYTE alpha) const;
    // The icon taken with alpha into a list of the size, as its white
    // silhouette; a new icon, or null.
    static HICON IconSilhouette(HICON icon, CSize size);

    // A monochrome mask of the image in the mask DC: white where nothing is
    // drawn (and, with highlightWhite, where the image is highlight-white),
    // optionally ANDed with itself moved one pixel right and down.
    void CreateMonoMask(int index, BOOL highlightWhite, BOOL shadowOffset);
    // The colour that counts as background in masks and the shadow strip:
    // the list's transparent colour, the button face when it has none.
    COLORREF KeyColorOrFace() const;
    // The image blended (or copied through its alpha when AlphaBlend is not
    // bound) from the image DC.
    BOOL BlendFromImageDc(HDC dc, const CRect& target, const CRect& source, BYTE alpha, BOOL ignoreAlpha) const;
    void DrawThroughMask(HDC dc, int x, int y, int index, BOOL highlighted, BOOL disabled, BOOL indeterminate,
                         BOOL shadow);

    static BOOL s_rightToLeft;

    CSize m_imageSize{16, 15};
    CSize m_unscaledSize{0, 0};
    HBITMAP m_strip = nullptr;
    HBITMAP m_derived[3] = {nullptr, nullptr, nullptr};  // light, shadow, faded
    int m_count = 0;
    int m_bitsPerPixel = 0;
    COLORREF m_transparent = kNoColor;
    COLORREF m_savedTransparent = kNoColor;  // the colour scaling dropped
    COLORREF m_derivedFace = kNoColor;       // the button face the derived strips were built for
    COLORREF m_shadowBase = kNoColor;        // the colour the shadow strip was built from
    double m_scale = 1.0;
    BOOL m_mapTo3DColors = TRUE;  // read by loaders of palette bitmaps
    BOOL m_premultiplyCheck = FALSE;
    BOOL m_autoScale = FALSE;
    BOOL m_keepColors = FALSE;
    BOOL m_svgEditing = FALSE;
    BOOL m_grayscaleApplied = FALSE;
    double m_grayscaleFactor = 1.0;
    BOOL m_grayPending = FALSE;
    int m_grayPercent = 0;
    BOOL m_shared = FALSE;    // shows another list's strip without owning it
    BOOL m_readOnly = FALSE;  // SaveToFile refuses
    BOOL m_modified = FALSE;  // added or replaced since the last save
    BOOL m_loadedFromFile = FALSE;
    CString m_fileName;
    std::vector<UINT> m_resourceIds;  // appended resources, in load order
    std::vector<HINSTANCE> m_resourceModules;
    std::map<UINT, int> m_firstImageOfResource;
    mutable HBITMAP m_resized = nullptr;  // the strip resampled for a drawing size (a cache)
    CSize m_destinationSize{0, 0};
    BOOL m_drawingResized = FALSE;
    BOOL m_fadedInUse = FALSE;
    CRect m_lastDrawn;
    std::vector<CKTSVGImage*> m_svg;  // owned unless shared
    int m_svgCount = 0;               // the entries that are not null
};

// A new 32-bit bottom-up DIB section with premultiplied alpha from any
// bitmap: 32-bit DIBs keep their alpha (all 0 counts as opaque, as GDI
// drawing leaves it), everything else is opaque. Null on failure.
HBITMAP DuplicateBitmapPremultiplied(HBITMAP bitmap);
// Multiplies the colours of a 32-bit DIB by their alpha, rounding halves up.
// With check, a bitmap in which no colour exceeds its alpha counts as
// premultiplied already and is left as it is.
BOOL PremultiplyBitmapAlpha(HBITMAP bitmap, BOOL check = FALSE);
// The reverse for pixels of alpha 1 to 254 (0 and 255 stay).
BOOL UnpremultiplyBitmapAlpha(HBITMAP bitmap);

// The four standard 3-D colours (black, 0x808080, 0xC0C0C0, white) and the
// system colours they stand for (button text, shadow, face, highlight);
// swapped compares and answers with red and blue exchanged. Other colours
// come back unchanged.
COLORREF MapStandardToSysColor(COLORREF color, BOOL swapped = FALSE);
COLORREF MapSysColorToStandard(COLORREF color, BOOL swapped = FALSE);
// Near-grey colours (channels within 10 of each other) tinted like the bar face.
COLORREF TintNearGrayColor(COLORREF color);
// Every pixel mapped to the system colours (from = -1), or only pixels of
// from turned into to.
BOOL MapBitmapToSysColors(HBITMAP& bitmap, BOOL swapped, COLORREF from, COLORREF to);
// A copy in the bitmap's own format; null on failure.
HBITMAP DuplicateBitmap(HBITMAP bitmap);
// Reverses every cell of the width end for end; turns every band of the
// height upside down.
BOOL MirrorBitmapCells(HBITMAP bitmap, int cellWidth);
BOOL FlipBitmapCellsVertically(HBITMAP bitmap, int cellHeight);
// The bitmap's area (grown by extra) without its transparent pixels: alpha 0
// in 32-bit DIBs, else pixels of the colour. The caller deletes the region.
HRGN RegionFromBitmap(HBITMAP bitmap, COLORREF transparent, CSize extra = CSize(0, 0));
// A packed DIB (header, colour table, pixels) in a global memory block, the
// colour table mapped back to the standard colours; null on failure and for
// BI_BITFIELDS. WriteDibFile puts it behind a bitmap file header.
HGLOBAL BitmapToPackedDib(HBITMAP bitmap, DWORD compression = 0);
BOOL WriteDibFile(LPCSTR path, HGLOBAL packedDib);
