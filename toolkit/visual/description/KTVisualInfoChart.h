// Description record of a chart: its category, type and colour theme, its
// current element colours and a list of colour themes. Series, axes and
// data are not described. Only the record is used here (no chart code), so
// the description stays below the chart library.
#pragma once

#include "toolkit/charts/KTChartThemeColors.h"
#include "toolkit/visual/description/KTVisualInfo.h"

class CKTVisualInfo::XElementChart : public CKTVisualInfo::XElement {
public:
    // The category codes, type variants and built-in theme numbers a chart
    // knows; other numbers read keep the defaults.
    static constexpr int kMaxCategory = 29;
    static constexpr int kMaxType = 4;
    static constexpr int kMaxTheme = 38;

    XElementChart() : XElement("Chart") {}

    BOOL FromTag(const CString& text) override;
    void ToTag(CString& text) const override;
    BOOL ColorsFromTag(const CString& text) override;
    void ColorsToTag(CString& text) const override;
    int GetColorThemeCount() const override;
    BOOL ColorThemeFromTag(const CString& text, int index) override;
    void ColorThemeToTag(CString& text, int index) const override;

    // The chart colour block: 22 of the record's brushes in nested blocks.
    static BOOL ReadChartColors(const CString& text, CKTChartThemeColors& colors);
    static void WriteChartColors(CString& text, const CKTChartThemeColors& colors);

    int m_Category = 1;  // 1..29
    int m_Type = 1;      // 1..4
    int m_Theme = 0;     // 0..38
    BOOL m_bIsThemeFromVisualManager = FALSE;
    CKTChartThemeColors m_Colors;
    CArray<CKTChartThemeColors, const CKTChartThemeColors&> m_arColorThemes;
};
