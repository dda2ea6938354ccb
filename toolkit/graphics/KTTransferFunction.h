// Piecewise-linear transfer curves over a stepped input range, and a set of
// red, green and blue curves that becomes a palette. The gradient bitmaps
// of the GDI back end are coloured through them.
#pragma once

#include <vector>

#include <windows.h>

class CKTTransferFunction {
public:
    struct XPoint {
        double x = 0.0;
        double y = 0.0;
    };

    // Removes all points too.
    void SetInput(double minimum, double maximum, double step);
    void SetOutput(double minimum, double maximum);
    // Keeps the points sorted by x; a point with an x already there replaces it.
    void AddPoint(double x, double y);
    // One value per input step (n + 1 entries): constant beyond the end
    // points, linear between neighbours (limited to the output range).
    // Empty without points or with fewer than two steps of input. A point
    // outside the input range counts at the nearer end of the table.
    void Calculate(std::vector<double>& output) const;

    const std::vector<XPoint>& GetPoints() const { return m_points; }

private:
    int EntryCount() const;
    int IndexOf(double x, int last) const;

    double m_inputMinimum = 0.0;
    double m_inputMaximum = 255.0;
    double m_inputStep = 1.0;
    double m_outputMinimum = 0.0;
    double m_outputMaximum = 255.0;
    std::vector<XPoint> m_points;
};

class CKTColorTransferFunctions {
public:
    static constexpr int kMaxCount = 256;

    // The count is limited to 0..256; each curve takes inputs 0..count - 1.
    explicit CKTColorTransferFunctions(int count);

    CKTTransferFunction& Red() { return m_red; }
    CKTTransferFunction& Green() { return m_green; }
    CKTTransferFunction& Blue() { return m_blue; }

    // A palette of count entries (blue, green, red, 0); none when a curve
    // yields fewer entries (no points, or a count of 1).
    void BuildPalette();
    int GetCount() const { return m_count; }
    // Null until a palette was built.
    const RGBQUAD* GetPalette() const { return m_palette.empty() ? nullptr : m_palette.data(); }

private:
    int m_count;
    CKTTransferFunction m_red;
    CKTTransferFunction m_green;
    CKTTransferFunction m_blue;
    std::vector<RGBQUAD> m_palette;
};
