// The GDI+ back end of the graphics manager. A drawing cycle owns one GDI+
// graphics object on the current DC: the bound DC itself, a double buffer
// over a window's DC (never a printer's), or, for an off-screen manager, a
// 32-bit DIB that starts as a copy of the parent's pixels under the
// destination rectangle and becomes the destination image's bitmap at
// EndDraw. The world transform, the clip and the smoothing mode are the
// graphics object's own.
//
// Native objects: a brush is a GDI+ brush (the bevel type has three); a
// geometry a KTGdiPlusGeometry (a path, or a region after a combination); a
// text format a string format and a font; an image a GDI+ bitmap. Each is
// made on first use and registered with the top-most manager of the family,
// so an off-screen manager creates nothing of its own. Every GDI+ failure
// stays in the status of the wrapper object concerned; nothing throws.
//
// Shadow mode shifts every coordinate handed to GDI+ by the shadow offset
// and draws with the shadow brush; the manager opacity (0 or above) scales
// each brush's opacity for one operation and the images' opacity.
// Thread contract: the painting thread only; the GDI+ start count is the
// only shared state (GdiPlusRuntime).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/afxgdi/Dc.h"
#include "platform/gdiplus/GdiPlus.h"
#include "toolkit/core/KTGraphicsManager.h"

class CKTMemDC;
class CKTArcSegment;
class CKTComplexGeometry;

// The native object of a geometry: a path, or a region once combined.
struct KTGdiPlusGeometry {
    std::unique_ptr<Gdiplus::GraphicsPath> path;
    std::unique_ptr<Gdiplus::Region> region;
    int isRegion = 0;
};

// The native object of a text format's second handle.
struct KTGdiPlusFont {
    std::unique_ptr<Gdiplus::Font> font;
};

class CKTGraphicsManagerGdiPlus : public CKTGraphicsManager {
    DECLARE_DYNCREATE(CKTGraphicsManagerGdiPlus)

public:
    // Starts GDI+ (once per process), binds the DC and, with one, begins drawing.
    explicit CKTGraphicsManagerGdiPlus(CDC* dc = nullptr, BOOL doubleBuffering = TRUE);
    // An off-screen manager drawing into image over rect; starts nothing.
    CKTGraphicsManagerGdiPlus(const CKTRect& rect, CKTImage* image);
    ~CKTGraphicsManagerGdiPlus() override;

    // Shuts GDI+ down: the toolkit's clean-up at exit calls it.
    static void ShutdownGdiPlus();

    CKTGraphicsManager* CreateOffscreenManager(const CKTRect& rect, CKTImage* image) override;
    BOOL IsAvailable() const override;
    void BindDC(CDC* dc, const CRect& target) override;
    void BindDC(CDC* dc, BOOL doubleBuffering = TRUE) override;
    BOOL BeginDraw() override;
    void EndDraw() override;
    void Clear(const CKTColor& color = CKTColor()) override;

    using CKTGraphicsManager::DrawLine;
    void DrawLine(const CKTPoint& from, const CKTPoint& to, const CKTBrush& brush, double width = 1.0,
                  const CKTStrokeStyle* style = nullptr) override;
    void DrawLines(const CKTPointsArray& points, const CKTBrush& brush, double width = 1.0,
                   const CKTStrokeStyle* style = nullptr) override;
    void DrawCrossMarkers(const CKTPointsArray& points, const CKTBrush& brush, double halfSize) override;
    void DrawRectangle(const CKTRect& rect, const CKTBrush& brush, double width = 1.0,
                       const CKTStrokeStyle* style = nullptr) override;
    void FillRectangle(const CKTRect& rect, const CKTBrush& brush) override;
    void DrawRoundedRectangle(const CKTRoundedRect& rect, const CKTBrush& brush, double width = 1.0,
                              const CKTStrokeStyle* style = nullptr) override;
    void FillRoundedRectangle(const CKTRoundedRect& rect, const CKTBrush& brush) override;
    void DrawEllipse(const CKTEllipse& ellipse, const CKTBrush& brush, double width = 1.0,
                     const CKTStrokeStyle* style = nullptr) override;
    void FillEllipse(const CKTEllipse& ellipse, const CKTBrush& brush) override;
    void DrawArc(const CKTPoint& from, const CKTPoint& to, const CKTSize& radii, BOOL clockwise, BOOL largeArc,
                 const CKTBrush& brush, double width = 1.0, const CKTStrokeStyle* style = nullptr) override;
    void DrawArc(const CKTEllipse& ellipse, double startAngle, double finishAngle, BOOL clockwise,
                 const CKTBrush& brush, double width = 1.0, const CKTStrokeStyle* style = nullptr) override;
    void DrawGeometry(const CKTGeometry& geometry, const CKTBrush& brush, double width = 1.0,
                      const CKTStrokeStyle* style = nullptr) override;
    void FillGeometry(const CKTGeometry& geometry, const CKTBrush& brush) override;
    void DrawImage(const CKTImage& image, const CKTPoint& topLeft, const CKTSize& size = CKTSize(),
                   double opacity = 1.0, int interpolation = 0, const CKTRect& source = CKTRect()) override;
    void DrawText(const CString& text, const CKTRect& rect, const CKTTextFormat& format,
                  const CKTBrush& brush) override;
    CKTSize GetTextSize(const CString& text, const CKTTextFormat& format, double wrapWidth = 0.0,
                        BOOL ignoreRotation = FALSE) override;

    void SetClipArea(const CKTGeometry& geometry, int combineMode = kReplace) override;
    void ReleaseClipArea() override;
    void PushLayer(const CKTGeometry&, double, const CKTTransformMatrix&) override {}
    void PushLayer(const CKTGeometry&, const CKTBrush&, const CKTTransformMatrix&) override {}
    void PopLayer() override {}

    void CombineGeometry(CKTGeometry& result, const CKTGeometry& first, const CKTGeometry& second,
                         int combineMode) override;
    void GetGeometryBounds(const CKTGeometry& geometry, CKTRect& bounds) override;

    LPVOID CreateGeometry(CKTGeometry& geometry) override;
    void DestroyGeometry(CKTGeometry& geometry) override;
    LPVOID CreateTextFormat(CKTTextFormat& format) override;
    void DestroyTextFormat(CKTTextFormat& format) override;
    LPVOID CreateBrush(CKTBrush& brush) override;
    void DestroyBrush(CKTBrush& brush) override;
    // Makes the brush's native object again at its new opacity.
    BOOL SetBrushOpacity(CKTBrush& brush) override;
    LPVOID CreateImage(CKTImage& image) override;
    void DestroyImage(CKTImage& image) override;
    CKTSize GetImageSize(const CKTImage& image) override;
    // The part rectangle's edges are clipped to the image; no area copies nothing.
    BOOL CopyImage(const CKTImage& source, CKTImage& destination, const CKTRect& sourceRect) override;
    HBITMAP ExportImageToBitmap(const CKTImage&) override { return nullptr; }
    // Pens take the style's values when they are made: no native object.
    LPVOID CreateStrokeStyle(CKTStrokeStyle&) override { return nullptr; }
    void DestroyStrokeStyle(CKTStrokeStyle&) override {}

    void EnableAntialiasing(BOOL enable) override;
    BOOL IsAntialiasingEnabled() const override;

    BOOL IsTransformSupported() const override { return TRUE; }
    void PushTransform() override;
    BOOL PopTransform() override;
    void ResetTransform() override;
    void Rotate(double angle, const CKTPoint& centre) override;
    void Scale(const CKTSize& scale, const CKTPoint& centre) override;
    void Translate(const CKTSize& offset) override;
    void MultiplyTransform(const CKTTransformMatrix& matrix) override;

    // ---- the GDI+ side, for the SVG engine and the tests ----
    // Saves the graphics state (world transform and clip) and restores it.
    UINT SaveState();
    void RestoreState(UINT state);
    Gdiplus::Graphics* GetGraphics() const { return m_graphics.get(); }
    BOOL IsDrawing() const { return m_graphics != nullptr; }
    BOOL IsDoubleBuffered() const { return m_doubleBuffering; }
    CDC* GetCurrentDC() const { return m_currentDc; }

    // A·2^24 + R·2^16 + G·2^8 + B with alpha × opacity, each clamped to 0..255.
    static Gdiplus::ARGB ColorToArgb(const CKTColor& color, double opacity);
    // The GDI+ path of a geometry (a new object), shifted in shadow mode.
    Gdiplus::GraphicsPath* GeometryToPath(const CKTGeometry& geometry);
    // Six elements from the transform's values, missing ones the identity's;
    // translations of magnitude up to 1 are fractions of the reference size.
    static void TransformToMatrix(Gdiplus::Matrix& matrix, const CKTTransformMatrix& transform,
                                  const CKTSize& referenceSize = CKTSize());
    // Stretches a gradient or texture brush over the bounds (no accumulation:
    // callers keep the brush transform in a SavedBrushTransform).
    void MapBrushToBounds(const CKTBrush& brush, Gdiplus::Brush* native, const CKTRect& bounds);
    // A pen of the brush, the width and the style's settings.
    static std::unique_ptr<Gdiplus::Pen> CreatePen(const Gdiplus::Brush* brush, double width,
                                                   const CKTStrokeStyle* style);
    // Puts the format's wrap, clip and alignment on its string format.
    static void UpdateStringFormat(const CKTTextFormat& format);

    // Keeps a brush's transform for the life of one drawing call; with no
    // brush, the graphics object's world transform.
    class SavedBrushTransform {
    public:
        explicit SavedBrushTransform(Gdiplus::Brush* brush, Gdiplus::Graphics* graphics = nullptr);
        ~SavedBrushTransform();
        SavedBrushTransform(const SavedBrushTransform&) = delete;
        SavedBrushTransform& operator=(const SavedBrushTransform&) = delete;

    private:
        Gdiplus::Brush* m_brush;
        Gdiplus::Graphics* m_graphics;
        Gdiplus::Matrix m_matrix;
        bool m_saved = false;
    };

private:
    // The common frame of an operation with a brush: manager opacity,
    // realised and fitted brush, the opacity set back at the end.
    class BrushScope;

    CKTGraphicsManager& Root();
    CKTGraphicsManagerGdiPlus* ParentGdiPlus() const;
    // Whether a resource's native object may be used by this manager.
    bool SameFamily(const CKTGraphicsResource& resource);
    void OpenOffscreenCycle();
    void DeliverOffscreenPicture();
    HWND PaintingWindow() const;
    float ShiftX(double x) const;
    float ShiftY(double y) const;
    Gdiplus::Brush* RealiseBrush(CKTBrush& brush);
    Gdiplus::Brush* CreateGradientBrush(const CKTBrush& brush);
    void StrokeWith(const CKTBrush& brush, const CKTRect& bounds, double width, const CKTStrokeStyle* style,
                    const std::function<void(Gdiplus::Pen&)>& draw);
    void FillWith(const CKTBrush& brush, const CKTRect& bounds, const std::function<void(Gdiplus::Brush&)>& fill);
    void AddArcSegment(Gdiplus::GraphicsPath& figure, const CKTPoint& current, const CKTArcSegment& arc);
    void AddComplexPath(Gdiplus::GraphicsPath& path, const CKTComplexGeometry& geometry);
    Gdiplus::Bitmap* LoadResourceBitmap(const CKTImage& image, double& scale);
    Gdiplus::Bitmap* LoadSourceBitmap(const CKTImage& image, double& scale);
    Gdiplus::Bitmap* ResizeAndRecolour(Gdiplus::Bitmap* bitmap, const CKTImage& image, double scale);

    CDC* m_boundDc = nullptr;                     // not owned
    CDC* m_currentDc = nullptr;                   // not owned; only during a cycle
    std::unique_ptr<CKTMemDC> m_doubleBuffer;     // only during a double-buffered cycle
    BOOL m_doubleBuffering = FALSE;
    HBITMAP m_offscreenBitmap = nullptr;          // off-screen DIB during a cycle
    HGDIOBJ m_previousBitmap = nullptr;
    CDC m_memoryDc;                               // off-screen managers' DC
    std::unique_ptr<Gdiplus::Graphics> m_graphics;  // exists exactly while a cycle is open
    std::vector<std::unique_ptr<Gdiplus::Matrix>> m_transformStack;
};
