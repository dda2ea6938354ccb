// A box (or a truncated pyramid when tapered) of eight vertices: 0-3 the
// front corners (top-left, bottom-left, bottom-right, top-right), 4-7 the
// same at the back. Its six sides are back, top, left, right, bottom, front.
#pragma once

#include "toolkit/charts/KTChartShape3D.h"

class CKTChartShape3DCube : public CKTChartShape3D {
    DECLARE_DYNCREATE(CKTChartShape3DCube)

public:
    enum Side { kBack = 0, kTop = 1, kLeft = 2, kRight = 3, kBottom = 4, kFront = 5 };

    CKTChartShape3DCube();
    CKTChartShape3DCube(const CKTPoint& topLeft, const CKTPoint& topRight, const CKTPoint& bottomLeft,
                        const CKTPoint& bottomRight, double zCenter, double depth);

    void CopyFrom(const CKTChartShape3D& source) override;
    const CArray<CKTChartEdge3D>& GetEdges() const override;
    const KTChartSideIndexes& GetSideIndexes() const override;
    int GetSideCount() const override { return 6; }
    // Sides facing away first, then those facing the viewer.
    void Draw(CKTEngine3D* engine) override;
    // The data point's colours with the face shades: top darker, right
    // (and left by default) a little darker, bottom lighter.
    void GetSideBrushes(int side, const CKTBrush*& fill, const CKTBrush*& line, const double*& width) override;

    // Only x and y of the corners count. A negative depth takes the width
    // of the top edge; the tapers (percent) narrow the first and the
    // opposite edge towards the centre line.
    void SetPoints(const CKTPoint& topLeft, const CKTPoint& topRight, const CKTPoint& bottomLeft,
                   const CKTPoint& bottomRight, double zCenter, double depth);
    // A bar of the given width along the segment.
    void SetLine(const CKTPoint& from, const CKTPoint& to, double width, double zCenter, double depth);
    void SetRect(const CKTRect& rect, double zCenter, double depth);

    BOOL m_bVerticalTaper = 1;
    double m_dblStartTaper = 0.0;
    double m_dblEndTaper = 0.0;
    BOOL m_bLeftSideDark = 0;
    BOOL m_bLeftSideLight = 0;

protected:
    void BuildSides();
};
