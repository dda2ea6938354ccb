// Device-independent 2-D drawing interface. Painting code asks
// CreateInstance for a manager, binds it to a DC, brackets its drawing with
// BeginDraw/EndDraw and draws with resources (brushes, stroke styles, text
// formats, images, geometries). The back ends supply the primitives and make
// each resource's native object lazily; the base holds what all back ends
// share: the registry of resources, shadow and opacity state, the factory
// and the operations built from primitives.
//
// The manager never owns resources. It tracks every resource that remembers
// it (linked or released) so that its destruction can make them forget it.
// Coordinates are doubles in device pixels, y down; angles in degrees,
// counter-clockwise on the screen.
// Thread contract: user-interface thread only; nothing here is locked.
#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include <afx.h>

#include "toolkit/core/KTColor.h"
#include "toolkit/core/KTGeometryTypes.h"

class CDC;
class CRect;
class CKTGraphicsResource;
class CKTBrush;
class CKTGeometry;
class CKTImage;
class CKTPointsArray;
class CKTStrokeStyle;
class CKTTextFormat;
class CKTTransformMatrix;
struct CKTEllipse;
struct CKTRoundedRect;

// Read by the Direct2D back end only; callers pass none or all four.
struct CKTGraphicsManagerParams {
    int softwareRendering = 0;
    int premultipliedAlpha = 0;
    float dpiX = 0.0f;  // 0 = the default
    float dpiY = 0.0f;
};

// Faces of a 3-D sector (Draw3DDoughnut) and of a ring sector (DrawTorus:
// either wall bit draws the tube body).
enum KTSectorFace {
    kFaceTop = 0x01,
    kFaceOuterWallStart = 0x02,  // the whole front wall when one piece covers it
    kFaceOuterWallFinish = 0x04,
    kFaceCutStart = 0x08,
    kFaceCutFinish = 0x10,
    kFaceInnerWall = 0x20,
};

class CKTGraphicsManager : public CObject {
    DECLARE_DYNAMIC(CKTGraphicsManager)

public:
    enum BackEnd { kDefaultBackEnd = 0, kGdi = 1, kDirect2D = 2, kGdiPlus = 3 };
    enum Capability { kCapDiagramShapes = 0x01, kCapSegmentedTorus = 0x08, kCapDpiScale = 0x20 };
    enum CombineMode { kIntersect = 1, kUnion = 2, kXor = 3, kExclude = 4, kReplace = 5 };

    // Makes one back end in place of the real one: tests install stand-ins.
    using BackEndMaker = CKTGraphicsManager* (*)(const CKTGraphicsManagerParams* params);
    using FactoryHook = CKTGraphicsManager* (*)(int type, BOOL fallback, const CKTGraphicsManagerParams* params);

    // Type 0 is the default type; with fallback the order is Direct2D,
    // GDI+, GDI. Null when the wanted back end is unavailable without
    // fallback and for a type outside 0..3. The back ends are made
    // directly; a maker set for a type (tests' stand-ins) replaces its back end.
    static CKTGraphicsManager* CreateInstance(int type = kDefaultBackEnd, BOOL fallback = TRUE,
                                              const CKTGraphicsManagerParams* params = nullptr);
    static void SetBackEndMaker(int type, BackEndMaker maker);
    static void SetFactoryHook(FactoryHook hook);
    static void SetDefaultType(int type);
    static int GetDefaultType();

    CKTGraphicsManager();
    CKTGraphicsManager(const CKTRect& offscreenRect, CKTImage* offscreenImage);
    // Makes every resource that still remembers this manager forget it. The
    // back ends release their native objects first (ReleaseResources in
    // their own destructors: the destroy operations are theirs).
    ~CKTGraphicsManager() override;

    // ---- target and pass ----
    // Null when the rectangle has no area or this manager has no DC.
    virtual CKTGraphicsManager* CreateOffscreenManager(const CKTRect& rect, CKTImage* image) = 0;
    virtual BOOL IsAvailable() const = 0;
    virtual void BindDC(CDC* dc, const CRect& target) = 0;
    virtual void BindDC(CDC* dc, BOOL doubleBuffering = TRUE) = 0;
    virtual BOOL BeginDraw() = 0;
    // Releases the clip first.
    virtual void EndDraw() = 0;
    // The empty colour stands for the global window colour.
    virtual void Clear(const CKTColor& color = CKTColor()) = 0;

    // ---- primitives; outside a pass and with empty brushes they draw nothing ----
    virtual void DrawLine(double x1, double y1, double x2, double y2, const CKTBrush& brush, double width = 1.0,
                          const CKTStrokeStyle* style = nullptr);
    virtual void DrawLine(const CKTPoint& from, const CKTPoint& to, const CKTBrush& brush, double width = 1.0,
                          const CKTStrokeStyle* style = nullptr) = 0;
    // Open polyline; nothing for fewer than 2 points.
    virtual void DrawLines(const CKTPointsArray& points, const CKTBrush& brush, double width = 1.0,
                           const CKTStrokeStyle* style = nullptr) = 0;
    virtual void DrawCrossMarkers(const CKTPointsArray& points, const CKTBrush& brush, double halfSize) = 0;
    virtual void DrawRectangle(const CKTRect& rect, const CKTBrush& brush, double width = 1.0,
                               const CKTStrokeStyle* style = nullptr) = 0;
    virtual void FillRectangle(const CKTRect& rect, const CKTBrush& brush) = 0;
    virtual void DrawRoundedRectangle(const CKTRoundedRect& rect, const CKTBrush& brush, double width = 1.0,
                                      const CKTStrokeStyle* style = nullptr) = 0;
    virtual void FillRoundedRectangle(const CKTRoundedRect& rect, const CKTBrush& brush) = 0;
    virtual void DrawEllipse(const CKTEllipse& ellipse, const CKTBrush& brush, double width = 1.0,
                             const CKTStrokeStyle* style = nullptr) = 0;
    virtual void FillEllipse(const CKTEllipse& ellipse, const CKTBrush& brush) = 0;
    virtual void DrawArc(const CKTPoint& from, const CKTPoint& to, const CKTSize& radii, BOOL clockwise,
                         BOOL largeArc, const CKTBrush& brush, double width = 1.0,
                         const CKTStrokeStyle* style = nullptr) = 0;
    virtual void DrawArc(const CKTEllipse& ellipse, double startAngle, double finishAngle, BOOL clockwise,
                         const CKTBrush& brush, double width = 1.0, const CKTStrokeStyle* style = nullptr) = 0;
    virtual void DrawGeometry(const CKTGeometry& geometry, const CKTBrush& brush, double width = 1.0,
                              const CKTStrokeStyle* style = nullptr) = 0;
    virtual void FillGeometry(const CKTGeometry& geometry, const CKTBrush& brush) = 0;
    // A zero width or height is the image's own size; an empty source is the whole image.
    virtual void DrawImage(const CKTImage& image, const CKTPoint& topLeft, const CKTSize& size = CKTSize(),
                           double opacity = 1.0, int interpolation = 0, const CKTRect& source = CKTRect()) = 0;
    virtual void DrawText(const CString& text, const CKTRect& rect, const CKTTextFormat& format,
                          const CKTBrush& brush) = 0;
    // (0, 0) when the format wraps words and the width is 0; the size of the
    // text turned by the format's angle unless ignoreRotation.
    virtual CKTSize GetTextSize(const CString& text, const CKTTextFormat& format, double wrapWidth = 0.0,
                                BOOL ignoreRotation = FALSE) = 0;

    // A closed path through the points filled, then each edge outlined;
    // nothing for fewer than 3 points.
    virtual void DrawPolygon(const CKTPointsArray& points, const CKTBrush& fill, const CKTBrush& outline);
    virtual void DrawPolygon(const CKTPointsArray& points, const CKTBrush& fill, const CKTBrush& outline,
                             double width, const CKTStrokeStyle* style);

    // ---- compound operations built from the primitives ----
    // Filled rectangle with a raised bevel of n one-pixel steps; a negative
    // bevel size picks n from the rectangle (3..10).
    virtual void DrawBeveledRectangle(const CKTRect& rect, const CKTBrush& brush, int bevelSize, BOOL framed);
    // Sectors of an ellipse; a span of 359.9 degrees or more is the whole
    // ellipse. The offset moves the sector out along its middle angle.
    virtual void DrawPie(const CKTEllipse& ellipse, double start, double finish, const CKTBrush& fill,
                         const CKTBrush& outline, double offset);
    virtual void DrawPie(const CKTEllipse& ellipse, double start, double finish, const CKTBrush& fill,
                         const CKTBrush& outline, double offset, double width, const CKTStrokeStyle* style);
    virtual void DrawDoughnut(const CKTEllipse& ellipse, double hole, double start, double finish,
                              const CKTBrush& fill, const CKTBrush& outline, double offset);
    virtual void DrawDoughnut(const CKTEllipse& ellipse, double hole, double start, double finish,
                              const CKTBrush& fill, const CKTBrush& outline, double offset, double width,
                              const CKTStrokeStyle* style);
    // Face flags: see KTSectorFace.
    virtual void Draw3DPie(const CKTEllipse& ellipse, double height, double start, double finish,
                           const CKTBrush& top, const CKTBrush& side, const CKTBrush& outline, double offset,
                           int faces);
    virtual void Draw3DPie(const CKTEllipse& ellipse, double height, double start, double finish,
                           const CKTBrush& top, const CKTBrush& side, const CKTBrush& outline, double offset,
                           int faces, double width, const CKTStrokeStyle* style);
    virtual void Draw3DDoughnut(const CKTEllipse& ellipse, double hole, double height, double start, double finish,
                                const CKTBrush& top, const CKTBrush& side, const CKTBrush& outline, double offset,
                                int faces);
    virtual void Draw3DDoughnut(const CKTEllipse& ellipse, double hole, double height, double start, double finish,
                                const CKTBrush& top, const CKTBrush& side, const CKTBrush& outline, double offset,
                                int faces, double width, const CKTStrokeStyle* style);
    // A ring (torus) sector; lines are one pixel wide.
    virtual void DrawTorus(const CKTEllipse& ellipse, double thickness, double start, double finish,
                           const CKTBrush& fill, const CKTBrush& side, const CKTBrush& outline, double offset,
                           int faces);
    // One horizontal section (levels from the figure's top) of a funnel or
    // pyramid that fills the rectangle.
    virtual void DrawFunnel(const CKTRect& rect, double neckHeight, double neckWidth, const CKTBrush& fill,
                            const CKTBrush& outline, double topLevel, double bottomLevel);
    virtual void DrawFunnel(const CKTRect& rect, double neckHeight, double neckWidth, const CKTBrush& fill,
                            const CKTBrush& outline, double topLevel, double bottomLevel, double width,
                            const CKTStrokeStyle* style);
    virtual void Draw3DFunnel(const CKTRect& rect, double depth, double neckHeight, double neckWidth,
                              const CKTBrush& fill, const CKTBrush& outline, double topLevel, double bottomLevel,
                              int flag, const CKTBrush& top);
    virtual void Draw3DFunnel(const CKTRect& rect, double depth, double neckHeight, double neckWidth,
                              const CKTBrush& fill, const CKTBrush& outline, double topLevel, double bottomLevel,
                              int flag, const CKTBrush& top, double width, const CKTStrokeStyle* style);
    virtual void DrawPyramid(const CKTRect& rect, const CKTBrush& fill, const CKTBrush& outline, double topLevel,
                             double bottomLevel);
    virtual void DrawPyramid(const CKTRect& rect, const CKTBrush& fill, const CKTBrush& outline, double topLevel,
                             double bottomLevel, double width, const CKTStrokeStyle* style);
    virtual void Draw3DPyramid(const CKTRect& rect, double depth, const CKTBrush& front, const CKTBrush& side,
                               const CKTBrush& outline, double apexShift, double topLevel, double bottomLevel,
                               BOOL circular, const CKTBrush& base);
    virtual void Draw3DPyramid(const CKTRect& rect, double depth, const CKTBrush& front, const CKTBrush& side,
                               const CKTBrush& outline, double apexShift, double topLevel, double bottomLevel,
                               BOOL circular, const CKTBrush& base, double width, const CKTStrokeStyle* style);
    // Placement 1 moves the tip half the size past the end point, 2 the
    // whole size; the angle (degrees, above 90) opens the cap.
    virtual void DrawArrowCap(const CKTPoint& from, const CKTPoint& to, double size, const CKTBrush& fill,
                              const CKTBrush& outline, double angle, int placement);
    virtual void DrawArrowCap(const CKTPoint& from, const CKTPoint& to, double size, const CKTBrush& fill,
                              const CKTBrush& outline, double angle, int placement, double width,
                              const CKTStrokeStyle* style);
    virtual void DrawNotchedArrowCap(const CKTPoint& from, const CKTPoint& to, double size, const CKTBrush& fill,
                                     const CKTBrush& outline, double angle, int placement);
    virtual void DrawNotchedArrowCap(const CKTPoint& from, const CKTPoint& to, double size, const CKTBrush& fill,
                                     const CKTBrush& outline, double angle, int placement, double width,
                                     const CKTStrokeStyle* style);
    virtual void DrawQuadrangle(const CKTPoint& p1, const CKTPoint& p2, const CKTPoint& p3, const CKTPoint& p4,
                                const CKTBrush& fill, const CKTBrush& outline, double width);
    // Check state 1 draws the tick; other states only the box.
    virtual void DrawCheckBox(const CKTRect& rect, int checkState, const CKTColor& markColor,
                              const CKTBrush& background);
    virtual void DrawRadioButton(const CKTRect& rect, BOOL checked, const CKTColor& markColor,
                                 const CKTBrush& background);

    // ---- clip and layers ----
    virtual void SetClipRect(const CKTRect& rect, int combineMode = kReplace);
    virtual void SetClipEllipse(const CKTEllipse& ellipse, int combineMode = kReplace);
    virtual void SetClipRoundedRect(const CKTRoundedRect& rect, int combineMode = kReplace);
    // Mode 5 replaces the clip; 1..4 combine as CombineGeometry does.
    virtual void SetClipArea(const CKTGeometry& geometry, int combineMode = kReplace) = 0;
    virtual void ReleaseClipArea() = 0;
    virtual void PushLayer(const CKTGeometry& mask, double opacity, const CKTTransformMatrix& transform) = 0;
    virtual void PushLayer(const CKTGeometry& mask, const CKTBrush& opacityBrush,
                           const CKTTransformMatrix& transform) = 0;
    virtual void PopLayer() = 0;

    // ---- geometry services ----
    // 1 intersection, 2 union, 3 exclusive or, 4 first minus second.
    virtual void CombineGeometry(CKTGeometry& result, const CKTGeometry& first, const CKTGeometry& second,
                                 int combineMode) = 0;
    virtual void GetGeometryBounds(const CKTGeometry& geometry, CKTRect& bounds) = 0;
    // Hit test on the flattened outline: each figure of three or more
    // points counts, open ones included; crossing parity over the figures.
    virtual BOOL IsPointInGeometry(const CKTGeometry& geometry, const CKTPoint& point);

    // ---- native objects of resources (made once, then reused) ----
    virtual LPVOID CreateGeometry(CKTGeometry& geometry) = 0;
    // Release the native objects of a resource and detach it
    // (CKTGraphicsResource::AttachToManager with no manager).
    virtual void DestroyGeometry(CKTGeometry& geometry) = 0;
    virtual LPVOID CreateTextFormat(CKTTextFormat& format) = 0;
    virtual void DestroyTextFormat(CKTTextFormat& format) = 0;
    // In shadow mode the shadow brush's object stands in.
    virtual LPVOID CreateBrush(CKTBrush& brush) = 0;
    virtual void DestroyBrush(CKTBrush& brush) = 0;
    // Brings an existing native brush in line with a changed opacity.
    virtual BOOL SetBrushOpacity(CKTBrush& brush) = 0;
    virtual LPVOID CreateImage(CKTImage& image) = 0;
    virtual void DestroyImage(CKTImage& image) = 0;
    virtual CKTSize GetImageSize(const CKTImage& image) = 0;
    // An empty source rectangle copies the whole image.
    virtual BOOL CopyImage(const CKTImage& source, CKTImage& destination, const CKTRect& sourceRect) = 0;
    virtual HBITMAP ExportImageToBitmap(const CKTImage& image) = 0;
    virtual LPVOID CreateStrokeStyle(CKTStrokeStyle& style) = 0;
    virtual void DestroyStrokeStyle(CKTStrokeStyle& style) = 0;

    virtual void EnableAntialiasing(BOOL enable) = 0;
    virtual BOOL IsAntialiasingEnabled() const = 0;
    virtual BOOL IsBindFailed() const { return FALSE; }

    // ---- world transform: nothing in the base ----
    virtual BOOL IsTransformSupported() const { return FALSE; }
    virtual void PushTransform() {}
    // FALSE when no transform is saved.
    virtual BOOL PopTransform() { return FALSE; }
    virtual void ResetTransform() {}
    // A centre coordinate equal to the largest double counts as 0.
    virtual void Rotate(double, const CKTPoint&) {}
    // A centre of (-1, -1) scales about the origin.
    virtual void Scale(const CKTSize&, const CKTPoint&) {}
    virtual void Translate(const CKTSize&) {}
    virtual void MultiplyTransform(const CKTTransformMatrix&) {}

    // Applies an image's colourise colour (towards its colour at alpha x 100 %
    // strength) and brightness effect to the bitmap a back end made for it.
    // Whether anything was applied; FALSE for an empty image or no bitmap.
    static BOOL ImageFromBitmap(const CKTImage& image, HBITMAP bitmap);

    // Outer geometry with a diagonal dark-to-pale gradient, inner one with a
    // vertical colour-to-pale gradient, from the bevel brush's first colour.
    virtual void FillBeveledGeometry(const CKTBrush& brush, const CKTGeometry& outer, const CKTGeometry& inner);

    // ---- registry ----
    // Nothing for an unmanaged resource or one not listed.
    void UnregisterResource(CKTGraphicsResource* resource);
    // Destroys every listed resource. Works from a detached copy of the list,
    // so resources that unregister themselves or others meanwhile are safe;
    // a resource deleted during the walk is skipped.
    void ReleaseResources(BOOL detach);
    BOOL IsRegistered(const CKTGraphicsResource* resource) const;
    std::size_t GetResourceCount() const { return m_resources.size(); }

    // ---- shared state ----
    // Colour at opacity (100 - transparency) %, offset by angle and distance.
    void SetShadow(BOOL on, const CKTColor& color, int transparencyPercent = 0, int angleDeg = 0,
                   int distance = 0);
    // An empty shadow brush becomes 30 % dark grey.
    void SetShadowOffset(BOOL on, const CKTPoint& offset);
    BOOL IsShadowMode() const { return m_shadowMode; }
    const CKTPoint& GetShadowOffset() const { return m_shadowOffset; }
    const CKTBrush& GetShadowBrush() const { return *m_shadowBrush; }

    CKTGraphicsManager* GetParentManager() const { return m_parent; }
    // Drawing-order flags of the caller: 1 asks for a container's rubber
    // band after its objects instead of before them.
    DWORD GetDrawFlags() const { return m_drawFlags; }
    void SetDrawFlags(DWORD flags) { m_drawFlags = flags; }
    int GetCapabilities() const { return m_capabilities; }
    int GetBackEndType() const { return m_backEndType; }
    const CKTRect& GetFillBounds() const { return m_fillBounds; }
    void SetFillBounds(const CKTRect& bounds) { m_fillBounds = bounds; }
    CKTImage* GetOffscreenImage() const { return m_offscreenImage; }
    const CKTRect& GetOffscreenRect() const { return m_offscreenRect; }
    BOOL UsesBitmapGradients() const { return m_bitmapGradients; }
    void SetBitmapGradients(BOOL on) { m_bitmapGradients = on; }
    double GetDpiScale() const { return m_dpiScale; }
    void SetDpiScale(double scale) { m_dpiScale = scale; }
    LPVOID GetPrintInfo() const { return m_printInfo; }
    void SetPrintInfo(LPVOID printInfo) { m_printInfo = printInfo; }
    // -1 = none; else each brush's opacity is multiplied by it for one primitive.
    double GetOpacity() const { return m_opacity; }
    void SetOpacity(double opacity) { m_opacity = opacity; }

protected:
    void SetCapabilities(int capabilities) { m_capabilities = capabilities; }
    void SetBackEndType(int type) { m_backEndType = type; }
    // Resources made through an off-screen manager register with the parent.
    void SetParentManager(CKTGraphicsManager* parent) { m_parent = parent; }
    // What an off-screen manager takes over from the one that made it.
    void InheritFrom(CKTGraphicsManager& parent);
    // The colour Clear paints: the empty colour means the window colour.
    static CKTColor ResolveClearColor(const CKTColor& color);

private:
    friend class CKTGraphicsResource;
    void RegisterResource(CKTGraphicsResource* resource);
    void AddRememberer(CKTGraphicsResource* resource);
    void RemoveRememberer(CKTGraphicsResource* resource);

    std::list<CKTGraphicsResource*> m_resources;
    // Where each listed resource stands in m_resources: registering, finding
    // and removing one cost the same however many a scene holds.
    std::unordered_map<const CKTGraphicsResource*, std::list<CKTGraphicsResource*>::iterator> m_resourceIndex;
    std::unordered_set<CKTGraphicsResource*> m_rememberers;
    int m_capabilities = 0;
    DWORD m_drawFlags = 0;
    int m_backEndType = -1;
    CKTRect m_fillBounds;
    CKTImage* m_offscreenImage = nullptr;
    CKTRect m_offscreenRect;
    CKTGraphicsManager* m_parent = nullptr;
    BOOL m_bitmapGradients = TRUE;
    double m_dpiScale = 0.0;
    LPVOID m_printInfo = nullptr;
    BOOL m_shadowMode = FALSE;
    CKTPoint m_shadowOffset{2.0, 2.0, 0.0};
    std::unique_ptr<CKTBrush> m_shadowBrush;
    double m_opacity = -1.0;
};
