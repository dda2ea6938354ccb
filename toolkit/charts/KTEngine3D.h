// The 3-D engine of a chart's diagram: takes already projected points
// (x, y in plot pixels, z the depth) and draws them. This class is both the
// interface of every engine and the software engine: it has no depth
// buffer and forwards each primitive to the graphics manager of the
// current paint, so overlaps come from the order the renderers draw in.
// Primitives without an attached graphics manager are skipped.
#pragma once

#include <afx.h>

#include "toolkit/core/KTColor.h"
#include "toolkit/core/KTGeometryTypes.h"

class CKTBrush;
class CKTGeometry;
class CKTGraphicsManager;
class CKTPointsArray;
class CKTStrokeStyle;

class CKTEngine3D : public CObject {
    DECLARE_DYNAMIC(CKTEngine3D)

public:
    enum EngineType { kSoftware = 0, kOpenGL = 1 };

    CKTEngine3D() = default;
    ~CKTEngine3D() override;
    CKTEngine3D(const CKTEngine3D&) = delete;
    CKTEngine3D& operator=(const CKTEngine3D&) = delete;

    // A new engine of the kind, initialised; a kind that cannot start (or
    // does not exist here) gives a software engine. The caller owns it.
    static CKTEngine3D* CreateInstance(int type, BOOL renderToWindow);

    virtual void Shutdown();
    virtual int GetEngineType() const { return kSoftware; }
    // TRUE: the caller draws sides back to front.
    virtual BOOL IsDepthSortRequired() const { return TRUE; }
    virtual BOOL Initialize(BOOL renderToWindow);
    virtual void SetRenderToWindow(BOOL) {}
    virtual BOOL IsRenderToWindow() const { return FALSE; }
    virtual void SetRect(const CKTRect& rect, double minZ, double maxZ);
    virtual void SetClearColor(const CKTColor& color);
    // Attaches the paint's graphics manager and hands it the engine's
    // opacity when one is set (0 or more).
    virtual void BeginDraw(CKTGraphicsManager* gm);
    // Gives the graphics manager back the opacity it had at BeginDraw and detaches it.
    virtual void EndDraw(const CKTRect& rect, CKTGraphicsManager* gm);
    // The manager's previous state; FALSE without a manager.
    virtual BOOL EnableAntialiasing(BOOL enable);
    virtual void SetNormal(double, double, double) {}
    virtual void DrawLine(const CKTPoint& from, const CKTPoint& to, const CKTBrush& brush, double width = 1.0,
                          const CKTStrokeStyle* style = nullptr);
    virtual void DrawPolyline(const CKTPointsArray& points, const CKTBrush& brush, double width = 1.0,
                              const CKTStrokeStyle* style = nullptr);
    virtual void FillGeometry(const CKTGeometry& geometry, const CKTBrush& brush);
    // GDI back ends fill the polygon itself; other back ends fill the
    // rectangles of its GDI region (integer points, alternate mode).
    virtual void FillPolygon(const CKTPointsArray& points, const CKTBrush& brush);
    // An open outline through the points.
    virtual void DrawPolygon(const CKTPointsArray& points, const CKTBrush& brush, double width = 1.0);
    // Filled when the fill brush is not empty, outlined when the line
    // brush is not empty; the two flags are for engines with a depth buffer.
    virtual void DrawSide(const CKTPoint& p1, const CKTPoint& p2, const CKTPoint& p3, const CKTPoint& p4,
                          const CKTBrush& fill, const CKTBrush& line, double width, BOOL doFill, BOOL doOutline);

    // The opacity of what follows (0 to 1); a negative value means none:
    // the graphics manager gets back the opacity it had at BeginDraw.
    void SetOpacity(double opacity);
    double GetOpacity() const { return m_dblOpacity; }
    BOOL IsInitialized() const { return m_bInitialized; }
    const CKTRect& GetRect() const { return m_rect; }
    const CKTColor& GetClearColor() const { return m_clearColor; }
    CKTGraphicsManager* GetGraphicsManager() const { return m_pGM; }

    // Fills without depth testing while set (engines with a depth buffer).
    BOOL m_bDepthTestOff = 0;
    // Never switches depth testing off while set (engines with a depth buffer).
    BOOL m_bKeepDepthTest = 0;

protected:
    BOOL m_bInitialized = 0;
    CKTRect m_rect;
    CKTColor m_clearColor;
    double m_dblOpacity = -1.0;
    CKTGraphicsManager* m_pGM = nullptr;  // the paint's, between BeginDraw and EndDraw; not owned
    double m_dblFoundOpacity = -1.0;      // the manager's opacity at BeginDraw
};
