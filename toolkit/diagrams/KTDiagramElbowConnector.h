// A connector of exactly four points whose two inner points are routed at
// right angles through a middle segment: horizontal ends with a vertical
// middle (orientation 1), vertical ends with a horizontal middle (2), or
// whichever the ends' spread suggests (0). The middle segment lies at a
// ratio between the ends and can be dragged sideways in edit mode.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/diagrams/KTDiagramConnector.h"

class CKTDiagramElbowConnector : public CKTDiagramConnector {
    DECLARE_DYNCREATE(CKTDiagramElbowConnector)

public:
    enum Orientation { kAutomatic = 0, kHorizontalEnds = 1, kVerticalEnds = 2 };
    // Handle codes of the middle segment: dragged across x, across y, and its square.
    enum MiddleCode { kMiddleAcrossX = 10, kMiddleAcrossY = 12, kMiddleHandle = 23 };
    static constexpr int kRoutedPointCount = 4;

    explicit CKTDiagramElbowConnector(int orientation = kAutomatic, CKTVisualContainer* container = nullptr);

    void SetSelected(BOOL selected = TRUE) override;
    void CopyFrom(const CKTBaseVisualObject& source) override;
    BOOL SetCursorForHit(const CKTPoint& point) override;
    void SetTrackingRect(const CKTRect& rect) override;
    BOOL IsEditingMiddleSegment() const override { return m_nEditedPoint == 1 || m_nEditedPoint == 2; }
    BOOL MoveMiddleSegment(const CKTPoint& point) override;
    int HitTestAnchor(const CKTPoint& point, int& index) const override;
    void BeginEditPoint(const CKTDiagramAnchorPoint& anchor, int index = -1) override;
    void EndEditPoint(BOOL apply) override;
    void RecalcPoints() override;
    void ApplyTrackPoints(BOOL apply) override;

    void SetOrientation(int orientation);
    int GetOrientationSetting() const { return m_nOrientation; }
    // Places the middle segment through a point; (0, 0, 0) puts it half-way.
    void SetResizeHandle(const CKTPoint& point);
    const CKTPoint& GetResizeHandle() const { return m_ptResizeHandle; }
    double GetMiddleRatio() const { return m_dblMiddleRatio; }
    double GetTrackMiddleRatio() const { return m_dblTrackMiddleRatio; }

    // The orientation between two ends: the setting, else 2 when the ends
    // spread more vertically than horizontally, else 1.
    int GetOrientation(const CKTPoint& start, const CKTPoint& end) const;
    CKTPoint CalcMiddlePoint(const CKTPoint& start, const CKTPoint& end, double ratio) const;
    // Where a point lies between the ends along the moving axis (not clamped);
    // 0.5 when the ends share that coordinate, and, when zeroNotGiven, when
    // the point's coordinate is exactly 0.
    double CalcRatio(const CKTPoint& start, const CKTPoint& end, const CKTPoint& point, BOOL zeroNotGiven) const;

protected:
    int GetMaxPointCount() const override { return kRoutedPointCount; }
    void RoutePoints(AnchorArray& points, CKTPoint& handle, double ratio, BOOL tracking);

    int m_nOrientation;
    double m_dblMiddleRatio = 0.5;
    double m_dblTrackMiddleRatio = 0.5;
    CKTPoint m_ptResizeHandle;
    CKTPoint m_ptTrackResizeHandle;
};
