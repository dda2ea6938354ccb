/*
 * Draws a chart's projected primitives through the graphics manager of the current paint, and
 * keeps the rectangle, clear colour and opacity between calls. CreateInstance picks and
 * initialises the engine. A paint then runs BeginDraw, the primitives and EndDraw; m_pGM is set
 * only in between, and the primitives test it. The manager's opacity is read at BeginDraw and put
 * back at EndDraw, whatever SetOpacity did meanwhile.
 */
#include "toolkit/charts/KTEngine3D.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "toolkit/charts/KTEngine3DOpenGL.h"
#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/core/KTPointsArray.h"

IMPLEMENT_DYNAMIC(CKTEngine3D, CObject)

namespace {

// Region coordinates stay well inside the range of an int.
constexpr double kMaxRegionCoordinate = 1 << 28;

// The nearest integer, halves upward (2.5 gives 3, -2.5 gives -2).
LONG RoundHalfUp(double v)
{
    // The clamp comes before the cast, since converting a double outside the range of LONG is
    // undefined.
    return static_cast<LONG>(std::floor(std::clamp(v, -kMaxRegionCoordinate, kMaxRegionCoordinate) + 0.5));
}

}  // namespace

CKTEngine3D::~CKTEngine3D()
{
    m_bInitialized = 0;
}

CKTEngine3D* CKTEngine3D::CreateInstance(int type, BOOL renderToWindow)
{
    CKTEngine3D* engine = type == kOpenGL ? new CKTEngine3DOpenGL : new CKTEngine3D;
    if (engine->Initialize(renderToWindow)) return engine;
    // OpenGL could not start here: the software engine always can.
    delete engine;
    engine = new CKTEngine3D;
    engine->Initialize(renderToWindow);
    return engine;
}

void CKTEngine3D::Shutdown()
{
    m_bInitialized = 0;
}

BOOL CKTEngine3D::Initialize(BOOL)
{
    m_bInitialized = 1;
    return TRUE;
}

void CKTEngine3D::SetRect(const CKTRect& rect, double, double)
{
    m_rect = rect;
}

void CKTEngine3D::SetClearColor(const CKTColor& color)
{
    m_clearColor = color;
}

void CKTEngine3D::BeginDraw(CKTGraphicsManager* gm)
{
    m_pGM = gm;
    if (gm == nullptr) return;
    m_dblFoundOpacity = gm->GetOpacity();
    if (m_dblOpacity >= 0.0) gm->SetOpacity(m_dblOpacity);
}

void CKTEngine3D::EndDraw(const CKTRect&, CKTGraphicsManager*)
{
    if (m_pGM != nullptr) m_pGM->SetOpacity(m_dblFoundOpacity);
    m_pGM = nullptr;
}

void CKTEngine3D::SetOpacity(double opacity)
{
    // NaN would fail the comparison below and pass for "no opacity", so it is ignored and the old
    // value stays.
    if (std::isnan(opacity)) return;
    m_dblOpacity = opacity;
    // During a paint the change takes effect at once; between paints it waits for BeginDraw.
    if (m_pGM != nullptr) m_pGM->SetOpacity(opacity >= 0.0 ? opacity : m_dblFoundOpacity);
}

BOOL CKTEngine3D::EnableAntialiasing(BOOL enable)
{
    if (m_pGM == nullptr) return FALSE;
    const BOOL previous = m_pGM->IsAntialiasingEnabled();
    m_pGM->EnableAntialiasing(enable);
    return previous;
}

void CKTEngine3D::DrawLine(const CKTPoint& from, const CKTPoint& to, const CKTBrush& brush, double width,
                           const CKTStrokeStyle* style)
{
    if (m_pGM != nullptr) m_pGM->DrawLine(from, to, brush, width, style);
}

void CKTEngine3D::DrawPolyline(const CKTPointsArray& points, const CKTBrush& brush, double width,
                               const CKTStrokeStyle* style)
{
    if (m_pGM != nullptr && points.GetSize() > 0) m_pGM->DrawLines(points, brush, width, style);
}

void CKTEngine3D::FillGeometry(const CKTGeometry& geometry, const CKTBrush& brush)
{
    if (m_pGM != nullptr) m_pGM->FillGeometry(geometry, brush);
}

void CKTEngine3D::FillPolygon(const CKTPointsArray& points, const CKTBrush& brush)
{
    if (m_pGM == nullptr || points.GetSize() == 0) return;
    if (m_pGM->GetBackEndType() == CKTGraphicsManager::kGdi) {
        CKTPolygonGeometry polygon;
        polygon.SetPoints(points, TRUE);
        m_pGM->FillGeometry(polygon, brush);
        return;
    }
    std::vector<POINT> corners;
    corners.reserve(static_cast<size_t>(points.GetSize()));
    for (INT_PTR i = 0; i < points.GetSize(); ++i) {
        const CKTPoint& p = points[i];
        // One NaN or infinite corner drops the whole polygon, before there is a region to free.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        corners.push_back({RoundHalfUp(p.x), RoundHalfUp(p.y)});
    }
    HRGN region = CreatePolygonRgn(corners.data(), static_cast<int>(corners.size()), ALTERNATE);
    if (region == nullptr) return;
    // The first call only asks for the size. A size too small for the header, such as 0 on
    // failure, leaves data empty and nothing is filled.
    const DWORD size = GetRegionData(region, 0, nullptr);
    std::vector<char> data(size >= offsetof(RGNDATA, Buffer) ? size : 0);
    auto* header = reinterpret_cast<RGNDATA*>(data.data());
    if (!data.empty() && GetRegionData(region, size, header) == size) {
        const DWORD room = static_cast<DWORD>((size - offsetof(RGNDATA, Buffer)) / sizeof(RECT));
        // The count is capped by the rectangles that fit the buffer, so the copy cannot run past
        // its end.
        const DWORD count = std::min(header->rdh.nCount, room);
        for (DWORD i = 0; i < count; ++i) {
            RECT r;
            // Copying the bytes avoids treating char storage as a RECT.
            std::memcpy(&r, data.data() + offsetof(RGNDATA, Buffer) + i * sizeof(RECT), sizeof(RECT));
            // Region rectangles exclude their right and bottom edges, so neighbours meet without
            // overlapping and a translucent brush does not cover a pixel twice.
            m_pGM->FillRectangle(CKTRect(r.left, r.right, r.top, r.bottom), brush);
        }
    }
    DeleteObject(region);
}

void CKTEngine3D::DrawPolygon(const CKTPointsArray& points, const CKTBrush& brush, double width)
{
    if (m_pGM != nullptr && points.GetSize() > 0) m_pGM->DrawLines(points, brush, width, nullptr);
}

void CKTEngine3D::DrawSide(const CKTPoint& p1, const CKTPoint& p2, const CKTPoint& p3, const CKTPoint& p4,
                           const CKTBrush& fill, const CKTBrush& line, double width, BOOL, BOOL)
{
    if (m_pGM != nullptr) m_pGM->DrawQuadrangle(p1, p2, p3, p4, fill, line, width);
}
