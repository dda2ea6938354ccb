// The plain-GDI back end of the graphics manager. Every operation is carried
// out on a device context; what GDI cannot do (alpha, anti-aliasing,
// gradients) is approximated with the draw manager's routines and with
// pre-rendered gradient bitmaps that are stretched over the area.
//
// Native objects: a brush becomes a solid GDI brush or a pen (the pen's width
// and style cached in the brush's two pen parameters) plus its gradient
// image list; a text format a font; an image an image list holding one
// image; a geometry a region. Resources made by another kind of manager are
// refused.
//
// Frames: bound (a target DC) -> drawing (a draw manager exists, between
// BeginDraw and EndDraw) -> bound again. The drawing DC is the target DC, a
// double buffer over it, or the off-screen DC of an off-screen manager, which
// delivers its picture into its target image at EndDraw. The clip the
// drawing DC had when the frame began is restored by ReleaseClipArea and
// EndDraw.
// Thread contract: user-interface thread only. An off-screen manager's
// parent outlives it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/graphics/gdi/GdiTransform.h"

class CKTDrawManager;
class CKTMemDC;
class CKTToolBarImages;

class CKTGraphicsManagerGDI : public CKTGraphicsManager {
    DECLARE_DYNCREATE(CKTGraphicsManagerGDI)

public:
    explicit CKTGraphicsManagerGDI(CDC* dc = nullptr, BOOL doubleBuffering = TRUE);
    // An off-screen manager drawing into image over rect (no DC yet).
    CKTGraphicsManagerGDI(const CKTRect& rect, CKTImage* image);
    ~CKTGraphicsManagerGDI() override;

    CKTGraphicsManager* CreateOffscreenManager(const CKTRect& rect, CKTImage* image) override;
    BOOL IsAvailable() const override { return TRUE; }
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
    // Pens and solid brushes carry no opacity: nothing to bring in line.
    BOOL SetBrushOpacity(CKTBrush&) override { return TRUE; }
    LPVOID CreateImage(CKTImage& image) override;
    void DestroyImage(CKTImage& image) override;
    CKTSize GetImageSize(const CKTImage& image) override;
    BOOL CopyImage(const CKTImage& source, CKTImage& destination, const CKTRect& sourceRect) override;
    HBITMAP ExportImageToBitmap(const CKTImage&) override { return nullptr; }
    LPVOID CreateStrokeStyle(CKTStrokeStyle&) override { return nullptr; }
    void DestroyStrokeStyle(CKTStrokeStyle& style) override;

    // ---- world transform: kept here, applied to coordinates before GDI ----
    BOOL IsTransformSupported() const override { return TRUE; }
    void PushTransform() override;
    BOOL PopTransform() override;
    void ResetTransform() override;
    void Rotate(double angle, const CKTPoint& centre) override;
    void Scale(const CKTSize& scale, const CKTPoint& centre) override;
    void Translate(const CKTSize& offset) override;
    void MultiplyTransform(const CKTTransformMatrix& matrix) override;
    // From the caller's coordinates to the drawing DC's.
    const KTGdiMatrix& GetTransform() const { return m_transform; }

    void EnableAntialiasing(BOOL enable) override { m_antialiasing = enable; }
    BOOL IsAntialiasingEnabled() const override { return m_antialiasing; }

    // ---- the GDI side, for the looks and the tests ----
    // The pen of the brush at the width (rounded) and the stroke style's
    // dash; made again only when the width or the style changes.
    HPEN PenFromBrush(CKTBrush& brush, const CKTStrokeStyle* style, double width);
    static int PenStyleFromStrokeStyle(const CKTStrokeStyle* style);
    // Set while chart objects draw: fills whose opacity or colour alpha is
    // below 1 then take the alpha-blended route.
    static void SetGdiDrawFlag(BOOL on);
    static BOOL GetGdiDrawFlag();
    // The core of every fill: image tiles, the alpha route, the direct
    // gradient routines or a solid brush.
    void FillRectWithBrush(const CRect& rect, const CKTBrush& brush);
    // The brush's gradient bitmap stretched over rect at its opacity.
    BOOL FillRectAlphaBlended(const CRect& rect, const CKTBrush& brush);
    // Renders the brush's gradient (at most 256 x 256, premultiplied alpha)
    // into the brush's image list; the list stays empty for types without one.
    static void BuildGradientBitmap(CKTGraphicsManager& manager, CKTBrush& brush);

    // The DC all primitives draw on (null outside a frame).
    HDC GetDrawingDC() const { return m_drawingDc.GetSafeHdc(); }
    CDC* GetTargetDC() const { return m_targetDc; }
    BOOL IsDoubleBuffered() const { return m_doubleBuffer; }
    BOOL IsDrawing() const { return m_drawManager != nullptr; }

private:
    // While one is alive the primitives take their arguments as device
    // coordinates: an argument mapped once is not mapped again by the
    // primitives it is handed to.
    class MappedScope {
    public:
        explicit MappedScope(CKTGraphicsManagerGDI& manager) : m_manager(manager) { ++m_manager.m_mappedDepth; }
        ~MappedScope() { --m_manager.m_mappedDepth; }
        MappedScope(const MappedScope&) = delete;
        MappedScope& operator=(const MappedScope&) = delete;

    private:
        CKTGraphicsManagerGDI& m_manager;
    };
    // Whether the arguments of a primitive go through the matrix now.
    bool IsMapping() const { return m_mappedDepth == 0 && !m_transform.IsIdentity(); }
    // The transform applied before the present one (to the caller's coordinates).
    void Prepend(const KTGdiMatrix& matrix);
    void DrawArcMapped(const CKTEllipse& ellipse, double startAngle, double finishAngle, BOOL clockwise,
                       const CKTBrush& brush, double width, const CKTStrokeStyle* style);

    // The manager a resource's native object belongs to: the parent for an
    // off-screen manager, so its resources outlive it.
    CKTGraphicsManager& Owner();
    // Null when the resource's native object was made by a non-GDI manager.
    static bool MadeByOtherKind(const CKTGraphicsResource& resource);
    HBRUSH SolidBrushOf(const CKTBrush& brush);
    void StrokeWithPen(const CKTBrush& brush, const CKTStrokeStyle* style, double width,
                       const std::function<void(HDC)>& draw);
    void OpenOffscreenFrame();
    void DeliverOffscreenPicture();
    void SaveCallersClip();
    void FillDirectGradient(const CRect& rect, const CKTBrush& brush);
    void FillRectWithImage(const CRect& rect, const CKTBrush& brush);
    void FillShapeClipped(const CKTGeometry& shape, const CRect& bounds, const CKTBrush& brush);
    void FillBevelShape(const CKTRoundedRect* rounded, const CKTEllipse* ellipse, const CKTBrush& brush);
    void DrawBezierChain(const CKTPointsArray& points, BOOL closed, const CKTBrush& brush, double width,
                         const CKTStrokeStyle* style);
    void DrawComplexPath(const class CKTComplexGeometry& path, const CKTBrush& brush, double width,
                         const CKTStrokeStyle* style);
    void DrawRotatedLine(const CString& text, const CRect& rect, const CKTTextFormat& format, int descent);
    HDC MeasuringDC() const;
    // The window of the target DC, null without one.
    HWND TargetWindow() const;

    std::unique_ptr<CKTMemDC> m_buffer;             // the double buffer of an open frame
    std::unique_ptr<CKTDrawManager> m_drawManager;  // exists exactly while a frame is open
    BOOL m_doubleBuffer = FALSE;
    HBITMAP m_offscreenBitmap = nullptr;  // 32-bit DIB of an off-screen manager
    HGDIOBJ m_offscreenPrevious = nullptr;
    HDC m_offscreenDc = nullptr;
    BOOL m_antialiasing = TRUE;
    BOOL m_exactLines = FALSE;  // while set only slanted thin lines take the anti-aliased route
    CDC* m_targetDc = nullptr;
    CDC m_drawingDc;               // attached to the drawing DC of the open frame
    HRGN m_callersClip = nullptr;  // the drawing DC's clip when the frame began; null = none
    int m_liveOffscreenManagers = 0;
    CKTGraphicsManagerGDI* m_offscreenParent = nullptr;
    KTGdiMatrix m_transform;
    std::vector<KTGdiMatrix> m_savedTransforms;
    int m_mappedDepth = 0;
};
