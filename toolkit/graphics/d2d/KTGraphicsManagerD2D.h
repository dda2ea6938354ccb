// The Direct2D back end of the graphics manager. The libraries "D2D1.dll"
// and "DWrite.dll" are loaded when the first manager asks for them; a 9 x 9
// rendering self-test then decides between the default render targets,
// software ones, or none for the rest of the process.
//
// Coordinates are device pixels, as for the GDI and GDI+ back ends: the
// target's DPI is 96 whatever the desktop's, times the DPI scale when one
// is set. Each manager owns one DC render target, rebound for every paint; an
// off-screen manager draws into a render target compatible with its
// parent's and delivers the bitmap into its destination image at EndDraw.
// Native objects (brushes, stroke styles, text formats) are made on first
// use, registered with the top-most manager of the family and used only by
// that family; an off-screen manager makes none of its own. A render target
// lost at EndDraw drops every registered resource's native object, so each
// is made again on its next use.
//
// Shadow mode shifts every coordinate by the shadow offset (native
// geometries, kept unshifted, by a translation while drawn) and draws with
// the shadow brush; the manager opacity (0 or above) scales each brush's
// opacity for one operation.
// Thread contract: the painting thread only; the process-wide factories
// are made and released there.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/afxgdi/Dc.h"
#include "platform/d2d/D2D1.h"
#include "platform/d2d/DWrite.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTGraphicsManager.h"

class CKTComplexGeometry;
struct IWICBitmapDecoder;
struct IWICImagingFactory;

class CKTGraphicsManagerD2D : public CKTGraphicsManager {
    DECLARE_DYNCREATE(CKTGraphicsManagerD2D)

public:
    // Starts Direct2D (once per process), makes the DC render target from
    // the parameters, binds the DC and, with one, begins drawing.
    explicit CKTGraphicsManagerD2D(CDC* dc = nullptr, int flag = 1, const CKTGraphicsManagerParams* params = nullptr);
    // An off-screen manager drawing into image over rect; makes no target.
    CKTGraphicsManagerD2D(const CKTRect& rect, CKTImage* image);
    ~CKTGraphicsManagerD2D() override;

    // The process-wide start-up: COM, the two libraries, the desktop DPI,
    // the text and imaging factories and the self-test. A failed self-test
    // makes Direct2D unavailable for the rest of the process.
    static BOOL InitD2D(D2D1_FACTORY_TYPE type = D2D1_FACTORY_TYPE_SINGLE_THREADED,
                        DWRITE_FACTORY_TYPE writeType = DWRITE_FACTORY_TYPE_ISOLATED);
    // Releases what start-up made; the toolkit's clean-up at exit calls it.
    static void ReleaseFactories();
    static ID2D1Factory* GetFactory();
    static IDWriteFactory* GetWriteFactory();
    static IWICImagingFactory* GetImagingFactory();
    static BOOL IsInitialised();
    // Whether a pixel the self-test read back (blue, green, red, alpha) is
    // its test colour, each channel within 5 levels.
    static BOOL IsSelfTestPixel(const BYTE* pixel);
    static float GetDesktopDpiX();
    static float GetDesktopDpiY();

    // Process-wide switches.
    static int UseSoftwareRendering;
    static int SnapStraightLines;
    static int SnapRectangles;
    static int UseGdiFontFamily;
    static int MeasureTrailingWhitespace;

    CKTGraphicsManager* CreateOffscreenManager(const CKTRect& rect, CKTImage* image) override;
    BOOL IsAvailable() const override;
    void BindDC(CDC* dc, const CRect& target) override;
    // The rectangle is the printable area, or the client area of the DC's window.
    void BindDC(CDC* dc, BOOL flag = TRUE) override;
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

    // Replace pushes an axis-aligned clip; other modes combine as SetClipArea.
    void SetClipRect(const CKTRect& rect, int combineMode = kReplace) override;
    void SetClipArea(const CKTGeometry& geometry, int combineMode = kReplace) override;
    void ReleaseClipArea() override;
    void PushLayer(const CKTGeometry& mask, double opacity, const CKTTransformMatrix& transform) override;
    void PushLayer(const CKTGeometry& mask, const CKTBrush& opacityBrush, const CKTTransformMatrix& transform) override;
    void PopLayer() override;

    void CombineGeometry(CKTGeometry& result, const CKTGeometry& first, const CKTGeometry& second,
                         int combineMode) override;
    void GetGeometryBounds(const CKTGeometry& geometry, CKTRect& bounds) override;
    // The native geometry's filled area at flattening tolerance 0.25 (edges inside).
    BOOL IsPointInGeometry(const CKTGeometry& geometry, const CKTPoint& point) override;

    LPVOID CreateGeometry(CKTGeometry& geometry) override;
    void DestroyGeometry(CKTGeometry& geometry) override;
    LPVOID CreateTextFormat(CKTTextFormat& format) override;
    void DestroyTextFormat(CKTTextFormat& format) override;
    LPVOID CreateBrush(CKTBrush& brush) override;
    void DestroyBrush(CKTBrush& brush) override;
    BOOL SetBrushOpacity(CKTBrush& brush) override;
    LPVOID CreateImage(CKTImage& image) override;
    void DestroyImage(CKTImage& image) override;
    CKTSize GetImageSize(const CKTImage& image) override;
    BOOL CopyImage(const CKTImage& source, CKTImage& destination, const CKTRect& sourceRect) override;
    HBITMAP ExportImageToBitmap(const CKTImage& image) override;
    LPVOID CreateStrokeStyle(CKTStrokeStyle& style) override;
    void DestroyStrokeStyle(CKTStrokeStyle& style) override;

    void EnableAntialiasing(BOOL enable) override;
    BOOL IsAntialiasingEnabled() const override;
    BOOL IsBindFailed() const override { return m_bindFailed; }

    BOOL IsTransformSupported() const override { return TRUE; }
    void PushTransform() override;
    BOOL PopTransform() override;
    void ResetTransform() override;
    void Rotate(double angle, const CKTPoint& centre) override;
    void Scale(const CKTSize& scale, const CKTPoint& centre) override;
    void Translate(const CKTSize& offset) override;
    void MultiplyTransform(const CKTTransformMatrix& matrix) override;

    // ---- the Direct2D side, for the tests ----
    // The DC render target (null when none); resources are made on it.
    ID2D1DCRenderTarget* GetRenderTarget() const { return m_target; }
    // The target drawn on during a cycle; null outside one.
    ID2D1RenderTarget* GetCurrentTarget() const { return m_current; }
    // True when the resource belongs to no manager or to this family.
    BOOL IsSameRootManager(const CKTGraphicsManager* owner) const;
    // The brush realised and placed over the shape's bounds, or along a line.
    ID2D1Brush* PrepareBrush(CKTBrush& brush, const CKTRect& bounds, int type);
    ID2D1Brush* PrepareLineBrush(CKTBrush& brush, const CKTPoint& start, const CKTPoint& end, int type);
    void SetGradientGeometry(ID2D1Brush* native, const CKTRect& bounds, int type);
    void SetGradientLine(ID2D1Brush* native, const CKTPoint& start, const CKTPoint& end, int type);
    void SetStopsGradientGeometry(CKTBrush& brush, ID2D1Brush* native, const CKTRect& shape, const CKTRect& placement);
    // Null for no style and for the default one.
    ID2D1StrokeStyle* GetNativeStrokeStyle(const CKTStrokeStyle* style, double width);
    // The transform list's values (missing ones the identity's), with
    // translations of magnitude below 1 taken as fractions of the size.
    static D2D1_MATRIX_3X2_F ToNativeMatrix(const CKTTransformMatrix& transform,
                                            const CKTSize* referenceSize = nullptr);
    // The rotation by angle radians about the centre; quarter turns exact.
    static D2D1_MATRIX_3X2_F MakeRotationMatrix(float angle, D2D1_POINT_2F centre);
    // a x b in the row-vector convention: a acts first.
    static D2D1_MATRIX_3X2_F Multiply(const D2D1_MATRIX_3X2_F& a, const D2D1_MATRIX_3X2_F& b);
    // The text format of the family GDI picks for the LOGFONT; a positive
    // height is a cell height, turned into an em size by the font's metrics.
    IDWriteTextFormat* CreateTextFormatFromLogFont(const LOGFONT& logFont, const CString& locale);
    // A bitmap handle as a native bitmap (premultiplied, or alpha ignored).
    ID2D1Bitmap* CreateBitmapFromHBITMAP(HBITMAP bitmap, BOOL ignoreAlpha);
    // The accumulated clip area (no native object: no geometric clip).
    const CKTPolygonGeometry& GetClipGeometry() const { return m_clipGeometry; }

private:
    // The common frame of an operation with a brush: the manager opacity
    // (0 or above) applied to the brush for one call and put back afterwards.
    class OpacityScope {
    public:
        OpacityScope(const CKTGraphicsManager& manager, const CKTBrush& brush)
            : m_brush(const_cast<CKTBrush&>(brush)), m_saved(brush.GetOpacity()), m_applied(manager.GetOpacity() >= 0.0)
        {
            if (m_applied) m_brush.SetOpacity(m_saved * manager.GetOpacity());
        }
        ~OpacityScope()
        {
            if (m_applied) m_brush.SetOpacity(m_saved);
        }
        OpacityScope(const OpacityScope&) = delete;
        OpacityScope& operator=(const OpacityScope&) = delete;

    private:
        CKTBrush& m_brush;
        double m_saved;
        bool m_applied;
    };

    // Points converted without the shadow offset while a native geometry is built.
    class GeometrySpace {
    public:
        explicit GeometrySpace(int& depth) : m_depth(depth) { ++m_depth; }
        ~GeometrySpace() { --m_depth; }
        GeometrySpace(const GeometrySpace&) = delete;
        GeometrySpace& operator=(const GeometrySpace&) = delete;

    private:
        int& m_depth;
    };
    // In shadow mode, the shadow offset as a translation acting before the
    // target's transform, for one drawing of a native geometry.
    class ShadowShift {
    public:
        explicit ShadowShift(CKTGraphicsManagerD2D& manager);
        ~ShadowShift();
        ShadowShift(const ShadowShift&) = delete;
        ShadowShift& operator=(const ShadowShift&) = delete;

    private:
        ID2D1RenderTarget* m_target;
        D2D1_MATRIX_3X2_F m_saved{};
    };

    static IDWriteGdiInterop*& GdiInterop();
    static BOOL RunSelfTest();
    static BOOL DrawsTheTestColour();
    CKTGraphicsManagerD2D* ParentD2D() const;
    const CKTGraphicsManager* Root() const;
    HWND PaintingWindow() const;
    void OpenPrintBitmap(const CRect& target);
    void ClosePrintBitmap();
    void DeliverPrintBitmap();
    void DropNativeObjects();

    // Coordinate conversions: floats, snapped to pixel centres when asked,
    // shifted by the shadow offset in shadow mode.
    D2D1_POINT_2F ToPoint(const CKTPoint& point, bool snap = false) const;
    D2D1_RECT_F ToRect(const CKTRect& rect, bool snap = false) const;
    D2D1_ELLIPSE ToEllipse(const CKTEllipse& ellipse) const;
    D2D1_ROUNDED_RECT ToRoundedRect(const CKTRoundedRect& rect) const;
    CKTBrush& Shown(CKTBrush& brush);
    ID2D1Brush* CreateGradientBrush(CKTBrush& brush, const D2D1_BRUSH_PROPERTIES& properties);
    ID2D1Brush* CreateBevelBrush(CKTBrush& brush);
    ID2D1Geometry* CreatePathOf(const CKTGeometry& geometry);
    void AddPolygonFigure(ID2D1GeometrySink& sink, const CKTPolygonGeometry& polygon);
    void AddSplineFigure(ID2D1GeometrySink& sink, const CKTPointsArray& points);
    void AddComplexFigure(ID2D1GeometrySink& sink, const CKTComplexGeometry& complex);
    CKTRect GeometryPlacement(ID2D1Geometry* native, const CKTBrush& brush) const;
    void PopClipLayers(BOOL rectangleToo);
    void WithOpacityLayerLifted(const std::function<void()>& change);
    void PushOpacityLayer(ID2D1Geometry* mask, const CKTTransformMatrix& transform, float opacity,
                          ID2D1Brush* opacityBrush);
    ID2D1Bitmap* TakeExportedBitmap(HBITMAP exported);
    ID2D1Bitmap* CreateImageWithEffects(const CKTImage& image);
    IWICBitmapDecoder* OpenImageSource(const CKTImage& image, double& scale, ID2D1Bitmap*& direct);
    IWICBitmapDecoder* OpenResource(const CKTImage& image, double& scale, ID2D1Bitmap*& direct);
    ID2D1Bitmap* DecodeFrame(IWICBitmapDecoder* decoder, const CKTImage& image, double scale);
    static std::u16string WideText(const CString& text);
    void DrawArcPath(const D2D1_POINT_2F& from, const D2D1_POINT_2F& to, const CKTSize& radii, BOOL clockwise,
                     BOOL largeArc, const CKTBrush& brush, double width, const CKTStrokeStyle* style);

    CDC* m_boundDc = nullptr;                       // not owned
    ID2D1DCRenderTarget* m_target = nullptr;        // owned
    ID2D1BitmapRenderTarget* m_offscreen = nullptr;  // owned, only during an off-screen cycle
    ID2D1RenderTarget* m_current = nullptr;         // only during a cycle
    ID2D1Layer* m_clipLayer = nullptr;              // owned
    ID2D1Layer* m_opacityLayer = nullptr;           // owned
    BOOL m_axisAlignedClip = FALSE;
    CKTRect m_axisAlignedRect;                      // while the axis-aligned clip is pushed
    CKTPolygonGeometry m_clipGeometry;
    BOOL m_clipLayerPushed = FALSE;
    BOOL m_opacityPushed = FALSE;
    D2D1_LAYER_PARAMETERS m_opacityParameters{};
    std::unique_ptr<CKTBrush> m_layerBrush;         // the brush of the pushed brush layer
    BOOL m_bindFailed = FALSE;
    HBITMAP m_printBitmap = nullptr;
    CDC m_printDc;
    HGDIOBJ m_previousBitmap = nullptr;
    std::vector<D2D1_MATRIX_3X2_F> m_transformStack;
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
    int m_geometryDepth = 0;  // native geometries being built
};
