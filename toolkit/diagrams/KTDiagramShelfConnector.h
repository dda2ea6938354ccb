// A connector of exactly four points that leaves each end with a
// horizontal stub of a fixed length (scaled with the horizontal ratio),
// toward the other end, and joins the stubs with a straight segment.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/diagrams/KTDiagramConnector.h"

class CKTDiagramShelfConnector : public CKTDiagramConnector {
    DECLARE_DYNCREATE(CKTDiagramShelfConnector)

public:
    static constexpr double kDefaultOffset = 10.0;
    static constexpr int kRoutedPointCount = 4;

    explicit CKTDiagramShelfConnector(double offset = kDefaultOffset, CKTVisualContainer* container = nullptr);

    void CopyFrom(const CKTBaseVisualObject& source) override;
    void SetTrackingRect(const CKTRect& rect) override;
    int HitTestAnchor(const CKTPoint& point, int& index) const override;
    void RecalcPoints() override;

    void SetShelfOffset(double offset);
    double GetShelfOffset() const { return m_dblShelfOffset; }

protected:
    int GetMaxPointCount() const override { return kRoutedPointCount; }
    void RoutePoints(AnchorArray& points, BOOL tracking);

    double m_dblShelfOffset;
};
