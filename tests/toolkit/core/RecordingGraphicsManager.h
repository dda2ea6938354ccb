// A graphics back end for tests: native objects are tokens, and every
// primitive is logged with its resolved arguments (shadow offset and brush,
// manager opacity) as one line of text. Like a real back end it draws
// nothing outside a pass and skips empty brushes.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "toolkit/core/KTGraphicsManager.h"

// Lets a test check drawing code by comparing lines of text instead of pixels. Code under test
// draws through the CKTGraphicsManager interface; a test binds a DC, begins a pass, runs the code
// and then reads what was logged. The private helpers turn brush, offset, stroke and shape into
// text, and m_log holds the finished lines. Plain flags for availability, binding, drawing,
// antialiasing and clipping take the place of device state.
class CKTGraphicsResource;

class RecordingGraphicsManager : public CKTGraphicsManager {
public:
    RecordingGraphicsManager() = default;
    RecordingGraphicsManager(const CKTRect& rect, CKTImage* image) : CKTGraphicsManager(rect, image) {}
    ~RecordingGraphicsManager() override;

    // Test controls.
    void SetAvailable(BOOL available) { m_available = available; }
    // Passed on to the base class, as are the capabilities and the parent link, whereas
    // availability is a field of this class that IsAvailable returns.
    void SetType(int type) { SetBackEndType(type); }
    void SetCaps(int capabilities) { SetCapabilities(capabilities); }
    void MakeChildOf(CKTGraphicsManager& parent) { InheritFrom(parent); }
    // Links a resource to a token native object as a back end does.
    void AttachNative(CKTGraphicsResource& resource);
    // Releases it as a back end's destroy operation does.
    void DestroyNative(CKTGraphicsResource& resource, const char* what);
    // The lines logged since the last call; and all of them.
    std::vector<std::string> TakeLog();
    // Gives a reference to the live log, so lines drawn later appear in it and it ends with the
    // manager; copy it to compare before and after. Reading it leaves the m_taken mark where it
    // is.
    const std::vector<std::string>& Log() const { return m_log; }
    int CountOf(const std::string& prefix) const;

    // Static and public, so a test can build the expected text without a manager.
    static std::string Describe(const CKTBrush& brush);
    static std::string Describe(const CKTPoint& point);
    static std::string Describe(const CKTRect& rect);

    CKTGraphicsManager* CreateOffscreenManager(const CKTRect& rect, CKTImage* image) override;
    BOOL IsAvailable() const override { return m_available; }
    void BindDC(CDC* dc, const CRect& target) override;
    // DrawingManager passes its own address as the DC, so an implementation may compare the
    // pointer with null but must not dereference it.
    void BindDC(CDC* dc, BOOL doubleBuffering = TRUE) override;
    BOOL BeginDraw() override;
    void EndDraw() override;
    void Clear(const CKTColor& color = CKTColor()) override;

    using CKTGraphicsManager::DrawLine;
    // Declaring DrawLine here would hide the base's other overloads of that name; the using
    // declaration keeps them callable on this type.
    void DrawLine(const CKTPoint& from, const CKTPoint& to, const CKTBrush& brush, double width = 1.0,
                  const CKTStrokeStyle* style = nullptr) override;
    void DrawLines(const CKTPointsArray& points, const CKTBrush& brush, double width = 1.0,
                   const CKTStrokeStyle* style = nullptr) override;
    void DrawCrossMarkers(const CKTPointsArray& points, const CKTBrush& brush, double halfSize) override;
    // Default arguments come from the static type of the object, not from the override that runs.
    // Keep them equal to the base's, or the same call would log different widths through a base
    // reference and through this class.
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
    void PushLayer(const CKTGeometry& mask, double opacity, const CKTTransformMatrix& transform) override;
    void PushLayer(const CKTGeometry& mask, const CKTBrush& opacityBrush, const CKTTransformMatrix& transform) override;
    void PopLayer() override;

    void CombineGeometry(CKTGeometry& result, const CKTGeometry& first, const CKTGeometry& second,
                         int combineMode) override;
    void GetGeometryBounds(const CKTGeometry& geometry, CKTRect& bounds) override;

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
    // A token has no pixels to export, so callers get a null handle.
    HBITMAP ExportImageToBitmap(const CKTImage&) override { return nullptr; }
    LPVOID CreateStrokeStyle(CKTStrokeStyle& style) override;
    void DestroyStrokeStyle(CKTStrokeStyle& style) override;

    // Just kept for IsAntialiasingEnabled to return; switching it adds no line to the log.
    void EnableAntialiasing(BOOL enable) override { m_antialiasing = enable; }
    BOOL IsAntialiasingEnabled() const override { return m_antialiasing; }

    BOOL IsDrawing() const { return m_drawing; }

private:
    LPVOID Native(CKTGraphicsResource& resource);
    // The brush a primitive paints with ("" = draws nothing) and the offset
    // of the shadow pass.
    bool Resolve(const CKTBrush& brush, std::string& description);
    // Returns a moved copy, so the caller's point stays as it was.
    CKTPoint Shift(const CKTPoint& point) const;
    CKTRect Shift(const CKTRect& rect) const;
    std::string Stroke(double width, const CKTStrokeStyle* style);
    std::string DescribeGeometry(const CKTGeometry& geometry);
    std::string DescribeRounded(const CKTRoundedRect& rect) const;
    std::string DescribeEllipse(const CKTEllipse& ellipse) const;
    // " in[...]" while the manager's fill bounds are set.
    std::string DescribeFillBounds() const;
    void Add(std::string line);

    std::vector<std::string> m_log;
    // Index of the first line TakeLog has not handed out yet. Taken lines stay in m_log: after
    // five lines with three taken, the next call returns the last two while Log still shows five.
    std::size_t m_taken = 0;
    // A list never moves its elements when it grows, so the address of one token stays good while
    // more are added; a vector could reallocate.
    std::list<int> m_natives;  // token native objects, alive as long as the manager
    BOOL m_available = TRUE;
    BOOL m_bound = FALSE;
    // Starts FALSE along with m_bound, so a new manager draws nothing until it has been bound and
    // a pass begun.
    BOOL m_drawing = FALSE;
    BOOL m_antialiasing = TRUE;
    BOOL m_clipped = FALSE;
};
