// A diagram item that links other items: a line through anchor points,
// each attached to a connection port of another item (connectors included)
// or free, with an optional arrow at each end. Attached points follow their
// items; free points move and scale with the connector's rectangle while no
// point is attached. A selected connector works on a copy of its points
// (the tracking points) until the container applies or drops them; one
// point at a time can be dragged onto another port. Its own ports are 13
// (first point) and 17 (last point).
// Thread contract: user-interface thread only.
#pragma once

#include <climits>
#include <memory>
#include <vector>

#include "toolkit/core/KTPointsArray.h"
#include "toolkit/diagrams/KTDiagramArrow.h"
#include "toolkit/diagrams/KTDiagramVisualObject.h"

class CKTGeometry;

class CKTDiagramConnector : public CKTDiagramVisualObject {
    DECLARE_DYNCREATE(CKTDiagramConnector)

public:
    using AnchorArray = std::vector<CKTDiagramAnchorPoint>;
    // Handle codes of the points: first, last, and 32 + i for inner point i.
    enum PointCode { kFirstPointCode = 13, kLastPointCode = 17, kInnerPointCode = 32 };
    static constexpr double kHitTolerance = 8.0;
    static constexpr int kArrowPointCount = 10;

    explicit CKTDiagramConnector(CKTVisualContainer* container = nullptr);
    ~CKTDiagramConnector() override;

    // ---- base and item operations ----
    void SetRect(const CKTRect& rect, BOOL redraw = FALSE) override;
    void SetSelected(BOOL selected = TRUE) override;
    void OnDraw(CKTGraphicsManager* gm, const CKTRect& clip, DWORD flags) override;
    void CopyFrom(const CKTBaseVisualObject& source) override;
    BOOL SetCursorForHit(const CKTPoint& point) override;
    int HitTest(const CKTPoint& point) const override;
    double GetHitTestMargin() const override { return kHitTolerance; }
    void DrawSelection(CKTGraphicsManager* gm, const CKTBrush& outline, const CKTBrush& fill) override;
    void OnScaleRatioChanged(const CKTSize& oldRatio) override;
    void OnDpiChanged(UINT dpi) override;
    BOOL IsDiagramConnector() const override { return TRUE; }
    BOOL CanSnapToGrid(const CKTRect&) const override { return FALSE; }
    void SetTrackingRect(const CKTRect& rect) override;
    void UpdateConnectionPorts() override;
    UINT HitTestConnectionPort(const CKTPoint& point) override;
    void ConnectAnchors(CKTDiagramVisualContainer* container) override;
    void DisconnectAll(CKTDiagramVisualContainer* container) override;

    // ---- connector operations, in slot order ----
    // The handle code under a window point, its point's index in index.
    virtual int HitTestAnchor(const CKTPoint& point, int& index) const;
    // The point at index when it equals the anchor, else the first equal one.
    virtual void BeginEditPoint(const CKTDiagramAnchorPoint& anchor, int index = -1);
    virtual void EndEditPoint(BOOL apply);
    virtual void DrawLine(CKTGraphicsManager* gm, const CKTBrush& brush);
    virtual void DrawBeginArrow(CKTGraphicsManager* gm, const CKTBrush& outline, const CKTBrush& fill);
    virtual void DrawEndArrow(CKTGraphicsManager* gm, const CKTBrush& outline, const CKTBrush& fill);
    virtual void RecalcPoints();
    virtual void ApplyTrackPoints(BOOL apply);

    // ---- points ----
    int GetPoints(CKTPointsArray& points) const;
    int GetTrackPoints(CKTPointsArray& points) const;
    CKTRect GetPointsBounds() const;
    // A free point at index (0..count); FALSE outside, or beyond the kind's point limit.
    BOOL InsertPoint(int index, const CKTPoint& point);
    // Appends an anchor as it stands (attached or free); FALSE beyond the kind's point limit.
    BOOL AddAnchorPoint(const CKTDiagramAnchorPoint& anchor);
    // Turns every point attached to the item into a free point where it is.
    void FreePointsAttachedTo(const CKTDiagramItemID& item);
    BOOL IsAttached() const;
    BOOL IsAttachedToSelected() const;
    void Scale(double kx, double ky);
    // FALSE when nothing moved or no point is being dragged.
    BOOL MoveEditedPoint(const CKTDiagramAnchorPoint& anchor);
    CKTDiagramAnchorPoint GetEditedPoint() const;
    int GetEditedPointIndex() const { return m_nEditedPoint; }
    const AnchorArray& GetAnchorPoints() const { return m_arPoints; }
    const AnchorArray& GetTrackAnchorPoints() const { return m_arTrackPoints; }
    // The position of one anchor (through the container when there is one).
    CKTPoint ResolvePoint(const CKTDiagramAnchorPoint& point, BOOL tracking) const;

    // ---- arrows and look ----
    BOOL CalcArrowPoints(const CKTPoint& tip, const CKTPoint& neighbour, const CKTDiagramArrow& arrow,
                         CKTPointsArray& points) const;
    std::unique_ptr<CKTGeometry> CreateArrowGeometry(const CKTDiagramArrow& arrow, const CKTPointsArray& points,
                                                     CKTPoint& offset) const;
    void SetCurveType(int type);
    int GetCurveType() const { return m_nCurveType; }
    void SetBeginArrow(int kind, double length, double width);
    void SetEndArrow(int kind, double length, double width);
    void SetBeginArrowBrushes(const CKTBrush& fill, const CKTBrush& outline);
    void SetEndArrowBrushes(const CKTBrush& fill, const CKTBrush& outline);
    const CKTDiagramArrow& GetBeginArrow() const { return m_arrowBegin; }
    const CKTDiagramArrow& GetEndArrow() const { return m_arrowEnd; }
    BOOL IsIgnoreDpiChange() const { return m_bIgnoreDpiChange; }
    void SetIgnoreDpiChange(BOOL on) { m_bIgnoreDpiChange = on; }

protected:
    // Most points a kind routes through (the routed kinds: four).
    virtual int GetMaxPointCount() const { return INT_MAX; }
    // Free points of source into destination, mapped from the old rectangle to the new one.
    void RescaleFreePoints(AnchorArray& destination, const AnchorArray& source, const CKTRect& newRect,
                           const CKTRect& oldRect, BOOL moveOnly) const;
    // The points the line and arrows are drawn through, in window coordinates.
    void GetDrawnPoints(CKTPointsArray& points) const;
    void DrawArrow(CKTGraphicsManager* gm, CKTDiagramArrow& arrow, const CKTPoint& tip, const CKTPoint& neighbour,
                   const CKTBrush& outline, const CKTBrush& fill);
    // Drops the codes of inner points (routed kinds).
    static int WithoutInnerPoints(int code, int& index);
    // Ends a drag without keeping it: the tracking points are the points again.
    void DropTrackPoints();
    void RemoveInnerPointHandles();

    AnchorArray m_arPoints;
    int m_nEditedPoint = -1;
    AnchorArray m_arTrackPoints;
    int m_nCurveType = 1;
    CKTDiagramArrow m_arrowBegin;
    CKTDiagramArrow m_arrowEnd;
    BOOL m_bIgnoreDpiChange = FALSE;

private:
    BOOL m_bScaling = FALSE;  // Scale has already placed the free points
};
