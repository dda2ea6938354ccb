// Segment shapes that draw one character of a numeric indicator in a cell
// (the kinds: CKTDigitSegments7, CKTDigitSegments7D, CKTDigitSegments16).
// A digit object holds size variants of one segment layout in design units
// (vector variants drawn scaled, pixel variants drawn at their own size);
// for every cell it picks the largest variant that fits, and a character
// becomes lit and unlit segments through the kind's mask table. Unlit
// segments are drawn faintly only where the back end draws with opacity.
#pragma once

#include <afx.h>

#include <vector>

#include "toolkit/core/KTGeometryTypes.h"

class CKTBrush;
class CKTGraphicsManager;

class CKTDigit {
public:
    // One segment: a line (two points), a polygon, or a row of round dots
    // (every point the top-left corner of a dot of the dot size).
    struct XSegment {
        std::vector<CKTPoint> m_Points;
        std::vector<CKTPoint> m_ScaledPoints;
        double m_dblScale = 1.0;
        CKTSize m_sizeDot;

        BOOL HasDots() const { return m_sizeDot.cx != 0.0 && m_sizeDot.cy != 0.0; }
        CKTRect GetBounds() const;
        void SetScale(double scale);
        void Draw(CKTGraphicsManager& gm, const CKTBrush& brush, const CKTPoint& origin) const;
    };

    // One size variant.
    struct XDigit {
        std::vector<XSegment> m_arSegments;
        CKTRect m_rectDot;
        CKTRect m_rectBounds;
        double m_dblScale = 0.0;
        CKTSize m_sizeDot;

        CKTRect GetRect(BOOL withDot) const;
        void Prepare(double slant);
        void SetScale(double scale);
    };

    CKTDigit() = default;
    virtual ~CKTDigit() = default;
    CKTDigit(const CKTDigit&) = delete;
    CKTDigit& operator=(const CKTDigit&) = delete;

    // Fills both variant arrays, makes the first variant current and
    // prepares them with the slant.
    virtual void Build(double slant) = 0;
    // '1' lit, '0' unlit per segment; empty: nothing is drawn.
    virtual void GetSegmentMask(CString& mask, char c, double unlitOpacity) const = 0;
    // segments x pointsPerSegment points; points at (-1, -1) pad short segments.
    virtual void SetDigit(XDigit& digit, int segments, const CKTPoint* points, int pointsPerSegment,
                          const CKTRect& dot, const CKTSize& dotSize);
    virtual void Draw(CKTGraphicsManager& gm, const CKTBrush& brush, char c, const CKTRect& rect,
                      double unlitOpacity);
    virtual void DrawDecimalPoint(CKTGraphicsManager& gm, const CKTBrush& brush, const CKTRect& rect);

    // Picks the variant for the cell, scales it and gives its rectangle
    // centred in the cell. A cell without a size (empty, inverted or not a
    // number) scales a vector variant to nothing rather than mirroring it.
    CKTRect& Fit(CKTRect& out, CKTGraphicsManager& gm, const CKTRect& cell, BOOL withDot);
    CKTRect& GetDigitRect(CKTRect& out, BOOL withDot) const;
    double GetScale() const;
    CKTSize GetDefaultSize(CKTGraphicsManager& gm, BOOL withDot) const;
    void Prepare(double slant);

    int GetCurrent() const { return m_nCurrent; }
    const std::vector<XDigit>& GetVariants(BOOL pixel) const { return pixel ? m_arPixelDigits : m_arDigits; }

protected:
    // The pixel variants serve a manager that draws without antialiasing.
    std::vector<XDigit>& VariantsFor(CKTGraphicsManager& gm);
    static void BuildMask(CString& mask, int segments, const char* lit);
    // The mask of a character from the kinds' table (seven or sixteen
    // segments): a blank is all unlit with an unlit opacity and empty
    // without; a character the kind does not draw gives an empty mask.
    static void MaskFromTable(CString& mask, char c, double unlitOpacity, BOOL sixteen);

    std::vector<XDigit> m_arDigits;
    std::vector<XDigit> m_arPixelDigits;
    int m_nCurrent = 0;
};
