// Path geometries and the sink that writes them once: filled or hollow
// figures of lines, cubic and quadratic Béziers and elliptic arcs, open or
// closed. Misuse of the sink (a figure begun twice, a segment outside a
// figure, closing with a figure open, anything after closing) is reported
// by Close as D2DERR_WRONG_STATE and leaves the path unusable.
#include <utility>

#include "platform/d2d/D2DGeometry.h"

namespace marlevo::d2d {

namespace {

// Records a path once through a sink and then serves it as a geometry. Open moves the state from
// New to Open and hands out the one GeometrySink the path ever gives. The sink writes straight
// into the path's outline and counters and keeps two paths in step, one with every figure and one
// with the filled figures. Its drawing methods return nothing, so misuse just sets a flag, which
// Close turns into the state Failed and an error code. Without misuse Close sets Closed, the one
// state in which Ready and the counts succeed.
class PathGeometry final : public Geometry<ID2D1PathGeometry> {
public:
    explicit PathGeometry(ID2D1Factory* factory) : Geometry(factory) {}

    STDMETHODIMP Open(ID2D1GeometrySink** sink) override;
    STDMETHODIMP GetSegmentCount(UINT32* count) const override
    {
        if (count == nullptr) return E_INVALIDARG;
        // The counter already runs while the sink writes, so without this check a caller could
        // read a half-built number.
        if (m_state != State::Closed) return D2DERR_WRONG_STATE;
        *count = m_segments;
        return S_OK;
    }
    STDMETHODIMP GetFigureCount(UINT32* count) const override
    {
        if (count == nullptr) return E_INVALIDARG;
        if (m_state != State::Closed) return D2DERR_WRONG_STATE;
        *count = m_figures;
        return S_OK;
    }
    // Returns a copy without asking the state: empty before the first figure and after a failed
    // Close, and whatever has been written so far while the sink is open.
    Outline Shape() const override { return m_outline; }

    // New becomes Open in Open, and Open becomes Closed or Failed in the sink's Close. No step
    // leads back, so a path is written at most once.
    enum class State { New, Open, Closed, Failed };
    // These fields are public because GeometrySink writes them directly.
    State m_state = State::New;
    Outline m_outline;
    // One for each line, Bézier or arc passed in. The closing edge is not counted: a triangle made
    // of a start point, two lines and a closed end gives 2.
    UINT32 m_segments = 0;
    UINT32 m_figures = 0;

private:
    HRESULT Ready() const override { return m_state == State::Closed ? S_OK : D2DERR_WRONG_STATE; }
    std::vector<const IID*> Ids() const override
    {
        return {&IID_ID2D1Resource, &IID_ID2D1Geometry, &IID_ID2D1PathGeometry};
    }
};

class GeometrySink final : public Object<ID2D1GeometrySink> {
public:
    // The reference keeps the path alive while the sink writes to it, even when the caller has
    // already released the geometry.
    explicit GeometrySink(PathGeometry* path) : m_path(path) { m_path->AddRef(); }
    ~GeometrySink() override { m_path->Release(); }

    STDMETHODIMP_(void) SetFillMode(D2D1_FILL_MODE mode) override
    {
        // One rule serves the whole path, so it may not change inside a figure. A call between
        // figures also changes how the earlier ones are filled.
        if (!Usable() || m_inFigure) return Fail();
        const vector::FillRule rule =
            mode == D2D1_FILL_MODE_WINDING ? vector::FillRule::Winding : vector::FillRule::Alternate;
        m_path->m_outline.filled.fillRule = rule;
        m_path->m_outline.stroked.fillRule = rule;
    }
    STDMETHODIMP_(void) SetSegmentFlags(D2D1_PATH_SEGMENT) override
    {
        // The flags are not kept and change nothing in the outline.
        if (!Usable()) Fail();
    }
    STDMETHODIMP_(void) BeginFigure(D2D1_POINT_2F start, D2D1_FIGURE_BEGIN begin) override
    {
        if (!Usable() || m_inFigure) return Fail();
        m_inFigure = true;
        // Must be set before Each runs, which reads it to decide whether the filled path gets this
        // figure.
        m_filled = begin == D2D1_FIGURE_BEGIN_FILLED;
        Each([&](vector::Path& p) {
            p.StartFigure();
            p.MoveTo(ToPoint(start));
        });
        ++m_path->m_figures;
    }
    STDMETHODIMP_(void) AddLines(const D2D1_POINT_2F* points, UINT32 count) override
    {
        // A null array is accepted with a count of 0 and adds nothing. Outside a figure even an
        // empty call is misuse.
        if (!InFigure() || (points == nullptr && count > 0)) return Fail();
        for (UINT32 i = 0; i < count; ++i) Each([&](vector::Path& p) { p.LineTo(ToPoint(points[i])); });
        m_path->m_segments += count;
    }
    STDMETHODIMP_(void) AddBeziers(const D2D1_BEZIER_SEGMENT* beziers, UINT32 count) override
    {
        if (!InFigure() || (beziers == nullptr && count > 0)) return Fail();
        for (UINT32 i = 0; i < count; ++i) {
            const D2D1_BEZIER_SEGMENT& b = beziers[i];
            Each([&](vector::Path& p) { p.CubicTo(ToPoint(b.point1), ToPoint(b.point2), ToPoint(b.point3)); });
        }
        m_path->m_segments += count;
    }
    STDMETHODIMP_(void) AddLine(D2D1_POINT_2F point) override { AddLines(&point, 1); }
    // Null turns into a count of 0, so inside a figure it adds nothing and is not misuse. AddArc,
    // by contrast, fails on null.
    STDMETHODIMP_(void) AddBezier(const D2D1_BEZIER_SEGMENT* bezier) override { AddBeziers(bezier, bezier ? 1 : 0); }
    STDMETHODIMP_(void) AddQuadraticBezier(const D2D1_QUADRATIC_BEZIER_SEGMENT* bezier) override
    {
        AddQuadraticBeziers(bezier, bezier ? 1 : 0);
    }
    STDMETHODIMP_(void) AddQuadraticBeziers(const D2D1_QUADRATIC_BEZIER_SEGMENT* beziers, UINT32 count) override
    {
        if (!InFigure() || (beziers == nullptr && count > 0)) return Fail();
        for (UINT32 i = 0; i < count; ++i) {
            // The cubic with control points two thirds of the way to the quadratic's.
            const vector::PointD from = m_path->m_outline.stroked.CurrentPoint();
            const vector::PointD control = ToPoint(beziers[i].point1);
            const vector::PointD to = ToPoint(beziers[i].point2);
            // This gives exactly the same curve. From (0,0) over control (3,3) to (6,0), c1 is
            // (2,2) and c2 is (4,2).
            const vector::PointD c1{from.x + 2.0 / 3 * (control.x - from.x), from.y + 2.0 / 3 * (control.y - from.y)};
            const vector::PointD c2{to.x + 2.0 / 3 * (control.x - to.x), to.y + 2.0 / 3 * (control.y - to.y)};
            Each([&](vector::Path& p) { p.CubicTo(c1, c2, to); });
        }
        m_path->m_segments += count;
    }
    STDMETHODIMP_(void) AddArc(const D2D1_ARC_SEGMENT* arc) override
    {
        if (!InFigure() || arc == nullptr) return Fail();
        // Radii too small for the chord are scaled up to reach it.
        Each([&](vector::Path& p) {
            p.ArcTo(arc->size.width, arc->size.height, arc->rotationAngle, arc->arcSize == D2D1_ARC_SIZE_LARGE,
                    arc->sweepDirection == D2D1_SWEEP_DIRECTION_CLOCKWISE, ToPoint(arc->point));
        });
        ++m_path->m_segments;
    }
    STDMETHODIMP_(void) EndFigure(D2D1_FIGURE_END end) override
    {
        if (!InFigure()) return Fail();
        // m_filled keeps its value here, so the end reaches the same paths as the figure's
        // segments did.
        m_inFigure = false;
        Each([&](vector::Path& p) {
            if (end == D2D1_FIGURE_END_CLOSED) p.CloseFigure();
            else p.StartFigure();
        });
    }
    STDMETHODIMP Close() override
    {
        // A second Close reports an error but leaves the path in the state the first one gave it.
        if (m_closed) return D2DERR_WRONG_STATE;
        m_closed = true;
        if (m_failed || m_inFigure) {
            m_path->m_state = PathGeometry::State::Failed;
            // Drops the partial outline, so that code which calls Shape without asking Ready gets
            // empty paths.
            m_path->m_outline = Outline();
            return D2DERR_WRONG_STATE;
        }
        m_path->m_state = PathGeometry::State::Closed;
        return S_OK;
    }

private:
    std::vector<const IID*> Ids() const override { return {&IID_ID2D1SimplifiedGeometrySink, &IID_ID2D1GeometrySink}; }
    bool Usable() const { return !m_closed && !m_failed; }
    bool InFigure() const { return Usable() && m_inFigure; }
    void Fail() { m_failed = true; }
    // Hollow figures are stroked only.
    template <class Step>
    void Each(Step step)
    {
        step(m_path->m_outline.stroked);
        if (m_filled) step(m_path->m_outline.filled);
    }

    PathGeometry* m_path;
    bool m_inFigure = false;
    bool m_filled = true;
    bool m_failed = false;
    bool m_closed = false;
};

STDMETHODIMP PathGeometry::Open(ID2D1GeometrySink** sink)
{
    if (sink == nullptr) return E_POINTER;
    *sink = nullptr;
    // The state does not return to New, so a second call fails even when the first sink was
    // released without being closed.
    if (m_state != State::New) return D2DERR_WRONG_STATE;
    m_state = State::Open;
    *sink = new GeometrySink(this);
    return S_OK;
}

}  // namespace

HRESULT MakePathGeometry(ID2D1Factory* factory, ID2D1PathGeometry** geometry)
{
    if (geometry == nullptr) return E_POINTER;
    *geometry = new PathGeometry(factory);
    return S_OK;
}

}  // namespace marlevo::d2d
