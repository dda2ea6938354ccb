// The OpenGL 3-D engine: draws the chart's already projected primitives
// with a depth buffer into an off-screen surface (a hidden window's back
// buffer, or a 32-bit DIB section in a memory DC) and copies the finished
// image into the paint's graphics manager at EndDraw. "opengl32.dll" is
// loaded at run time and every entry point fetched by name, so charts keep
// drawing (through the software engine) where OpenGL is missing. Until it is
// initialised the engine behaves as the software engine.
#pragma once

#include "toolkit/charts/KTEngine3D.h"

class CWnd;

class CKTEngine3DOpenGL : public CKTEngine3D {
    DECLARE_DYNAMIC(CKTEngine3DOpenGL)

public:
    CKTEngine3DOpenGL() = default;
    ~CKTEngine3DOpenGL() override;

    void Shutdown() override;
    int GetEngineType() const override { return kOpenGL; }
    // The depth buffer resolves overlaps: no back-to-front order needed.
    BOOL IsDepthSortRequired() const override { return FALSE; }
    BOOL Initialize(BOOL renderToWindow) override;
    void SetRenderToWindow(BOOL renderToWindow) override;
    BOOL IsRenderToWindow() const override { return m_bRenderToWindow; }
    void SetRect(const CKTRect& rect, double minZ, double maxZ) override;
    // The surface is always cleared to an opaque colour.
    void SetClearColor(const CKTColor& color) override;
    void BeginDraw(CKTGraphicsManager* gm) override;
    void EndDraw(const CKTRect& rect, CKTGraphicsManager* gm) override;
    BOOL EnableAntialiasing(BOOL enable) override;
    void SetNormal(double x, double y, double z) override;
    void DrawLine(const CKTPoint& from, const CKTPoint& to, const CKTBrush& brush, double width = 1.0,
                  const CKTStrokeStyle* style = nullptr) override;
    void DrawPolyline(const CKTPointsArray& points, const CKTBrush& brush, double width = 1.0,
                      const CKTStrokeStyle* style = nullptr) override;
    // Only polygon geometries are drawn.
    void FillGeometry(const CKTGeometry& geometry, const CKTBrush& brush) override;
    // Without depth testing when the brush is translucent or the depth-test-off
    // flag is set, unless the keep-depth-test flag is set.
    void FillPolygon(const CKTPointsArray& points, const CKTBrush& brush) override;
    // A closed outline through the points.
    void DrawPolygon(const CKTPointsArray& points, const CKTBrush& brush, double width = 1.0) override;
    void DrawSide(const CKTPoint& p1, const CKTPoint& p2, const CKTPoint& p3, const CKTPoint& p4,
                  const CKTBrush& fill, const CKTBrush& line, double width, BOOL doFill, BOOL doOutline) override;

    virtual BOOL CreateDummyWindow();
    virtual BOOL CreateRenderContext(HDC dc);
    virtual void InitRenderState();
    virtual BOOL SetupPixelFormat(HDC dc, DWORD flags);
    virtual BOOL CreateRenderBitmap(int cx, int cy);

    // The library and its context calls, loaded once per process; FALSE for
    // the rest of the process once the library or its "wglGetProcAddress" is missing.
    static BOOL LoadOpenGLLibrary();
    // Every GL entry point the engine calls; FALSE when any one is missing.
    static BOOL LoadOpenGLFunctions();
    // Gives the library's reference back (registered to run at exit).
    static void FreeOpenGLLibrary();
    // Tests: forgets a failed load so that the next engine tries again.
    static void ResetOpenGLLoader();

    // The size of the surface the last SetRect made (at least 1 x 1).
    CSize GetSurfaceSize() const { return m_surfaceSize; }

private:
    // Shuts down what was made so far; FALSE.
    BOOL FailToInitialize();
    // The GL side is set up and the last rectangle gave a usable mapping.
    bool CanDraw() const;
    void Vertices(const CKTPointsArray& points) const;
    void Color(const CKTBrush& brush) const;
    void Outline(unsigned mode, const CKTPointsArray& points, const CKTBrush& brush, double width);
    void Fill(const CKTPointsArray& points, const CKTBrush& brush);
    bool NeedsNewBitmap(int cx, int cy) const;
    void ReleaseBitmap();
    void CopySurfaceInto(CKTGraphicsManager& gm, const CKTRect& rect);
    void DrawBitmapInto(CKTGraphicsManager& gm, HBITMAP bitmap, const CKTRect& rect);

    CWnd* m_pDummyWnd = nullptr;
    HGLRC m_hRC = nullptr;
    HDC m_hDC = nullptr;
    BOOL m_bRenderToWindow = 1;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hPrevBitmap = nullptr;
    double m_normal[3] = {0.0, 0.0, 1.0};

    CSize m_surfaceSize{0, 0};
    // An empty or inverted rectangle, or a depth span of nothing, maps no
    // point: such a paint draws nothing through GL.
    bool m_bMappable = false;
};
