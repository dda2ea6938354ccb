// The twelve brushes of one chart series: fill with its three face shades,
// line, the alternate pair, marker, and the data label's box and text.
// A series hands out pointers to its format's brushes in this order and
// completes the empty ones from a theme's set (FillMissing).
#pragma once

#include "toolkit/core/KTBrush.h"

struct DAVISeriesColors {
    static constexpr int kBrushCount = 12;

    CKTBrush m_brElementFillColor;
    CKTBrush m_brElementLineColor;
    CKTBrush m_brElementFillShade1;
    CKTBrush m_brElementFillShade2;
    CKTBrush m_brElementFillShade3;
    CKTBrush m_brElementAltFillColor;
    CKTBrush m_brElementAltLineColor;
    CKTBrush m_brMarkerFillColor;
    CKTBrush m_brMarkerLineColor;
    CKTBrush m_brDataLabelFillColor;
    CKTBrush m_brDataLabelLineColor;
    CKTBrush m_brDataLabelTextColor;

    // Brush by its place in the record (0..11).
    CKTBrush& Brush(int index);
    const CKTBrush& Brush(int index) const;

    void Empty();
    void CopyFrom(const DAVISeriesColors& source);

    // Derives every brush from a main colour; an empty gradient, text or
    // line colour is derived from the main one.
    void Init(const CKTColor& main, const CKTColor& gradient, const CKTColor& text, const CKTColor& line);
    // Init from the main colour alone; a non-empty alternate colour gives
    // the alternate fill and line.
    void InitFromColor(const CKTColor& main, const CKTColor& alternate);

    // Replaces every null pointer, or pointer to an empty brush, of a
    // twelve-pointer record by the matching brush of this set.
    void FillMissing(const CKTBrush* brushes[kBrushCount]) const;

    // s1 = source lighter 0.25, s2 darker 0.15, s3 darker 0.25.
    static void MakeFaceShades(const CKTBrush& source, CKTBrush& shade1, CKTBrush& shade2, CKTBrush& shade3);
};
