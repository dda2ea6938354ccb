// Description records of the numeric indicators (number, date and time,
// digital clock) and of the circular progress indicator.
#pragma once

#include "toolkit/gauges/KTCircularProgressIndicatorColors.h"
#include "toolkit/gauges/KTNumericIndicatorColors.h"
#include "toolkit/visual/description/KTVisualInfoGauges.h"

// Holds the settings of number, date-time, clock and circular progress gauges in public members
// and declares how they pass to and from tag text. The number, date-time and clock records form
// one inheritance chain, with FromTag and ToTag overridden again at each level, while the progress
// record descends from the circular gauge. Colours travel apart from the other settings, through
// ColorsFromTag and ColorsToTag, and colour themes go one at a time by index. The member
// initialisers give the state of a record before any tag is read.
class CKTVisualInfo::XElementNumeric : public CKTVisualInfo::XGaugeElement {
public:
    static constexpr int kDefaultCells = 7;
    static constexpr int kMaxCells = 64;

    XElementNumeric();
    explicit XElementNumeric(LPCSTR elementName);

    BOOL FromTag(const CString& text) override;
    void ToTag(CString& text) const override;
    BOOL ColorsFromTag(const CString& text) override;
    void ColorsToTag(CString& text) const override;
    // XElement returns 0 here, and its WriteColorThemes takes the number of themes to write from
    // this call, so the themes in m_arColorThemes depend on this override to reach the text.
    int GetColorThemeCount() const override;
    // XElement::ReadColorThemes passes -1 as the index for each theme block, so an implementation
    // must not use it as an array position without a check.
    BOOL ColorThemeFromTag(const CString& text, int index) override;
    void ColorThemeToTag(CString& text, int index) const override;

    BOOL IsDateTime() const;
    BOOL IsClock() const;

    CKTNumericIndicatorColors m_Colors;
    CKTTextFormat m_fmtText;
    BOOL m_bTextFormatAutoSize = FALSE;
    int m_Style = 0;      // 0 text, 1 segments
    int m_DigitType = 0;  // 0..2
    int m_Format = 0;     // 0..3
    int m_State = 0;      // 0..3
    int m_nCells = kDefaultCells;  // 1..64
    // The upper bound moves with m_nCells: seven cells allow 0 to 6 and one cell allows only 0, so
    // lowering the cell count can leave this value out of range.
    int m_nDecimals = 1;           // 0..cells - 1
    int m_nSeparatorWidth = 1;
    BOOL m_bSign = FALSE;
    BOOL m_bDecimalPoint = FALSE;
    BOOL m_bLeadingZeros = TRUE;
    BOOL m_bInvisibleSegments = FALSE;
    int m_AlignHorz = 3;  // 0..3
    int m_AlignVert = 1;  // 0..2
    double m_dblValue = 0.0;
    // CArray has no copy constructor, so a record with this member cannot be copied implicitly.
    CArray<CKTNumericIndicatorColors, const CKTNumericIndicatorColors&> m_arColorThemes;

protected:
    int GetDefaultFrameSize() const override { return 1; }
};

class CKTVisualInfo::XElementNumericDateTime : public CKTVisualInfo::XElementNumeric {
public:
    XElementNumericDateTime();
    explicit XElementNumericDateTime(LPCSTR elementName);

    BOOL FromTag(const CString& text) override;
    void ToTag(CString& text) const override;

    int m_DateTimeStyle = 2;  // 0..3
    int m_DateFormat = -1;    // -1..2
    int m_DateParts = 0;      // 0..3
    int m_YearDigits = -1;    // -1..1
    int m_MonthLeadingZeros = -1;
    int m_DayLeadingZeros = -1;
    int m_DateSeparator = 2;  // 0..5
    int m_TimeFormat = -1;    // -1..1
    int m_TimeParts = 0;      // 0..3
    int m_HourLeadingZeros = -1;
    int m_TimeSeparator = 3;    // 0..5
    int m_MarkerPosition = -1;  // -1..2
    int m_MarkerCellType = 0;   // 0..2
    int m_MarkerAlignVert = 0;  // 0..2
    int m_MarkerSeparator = 1;  // 0..5
};

class CKTVisualInfo::XElementDigitalClock : public CKTVisualInfo::XElementNumericDateTime {
public:
    XElementDigitalClock();

    BOOL FromTag(const CString& text) override;
    void ToTag(CString& text) const override;

    int m_nAnimationTime = 0;
    COleDateTimeSpan m_TimeOffset;
};

class CKTVisualInfo::XElementCircularProgress : public CKTVisualInfo::XElementCircular {
public:
    // A printf format: precision 0 drops the decimals and the doubled percent sign prints a single
    // one, so 42.4 becomes 42%.
    static constexpr LPCSTR kDefaultValueFormat = "%1.0f%%";

    XElementCircularProgress();

    BOOL FromTag(const CString& text) override;
    void ToTag(CString& text) const override;
    BOOL ColorsFromTag(const CString& text) override;
    void ColorsToTag(CString& text) const override;
    int GetColorThemeCount() const override;
    BOOL ColorThemeFromTag(const CString& text, int index) override;
    void ColorThemeToTag(CString& text, int index) const override;

    CKTCircularProgressIndicatorColors m_ProgressColors;
    BOOL m_bMarquee = FALSE;
    double m_dblWidth = 0.0;
    int m_ShapeType = 0;  // 0..5
    BOOL m_bFadeColor = TRUE;
    BOOL m_bFadeSize = FALSE;
    BOOL m_bClockwise = TRUE;
    CString m_strValueFormat = kDefaultValueFormat;
    CString m_strTrailingSign;
    double m_dblTrailingSignRatio = 0.5;
    double m_dblStart = 0.0;
    double m_dblFinish = 100.0;
    double m_dblStep = 0.0;
    double m_dblValue = 0.0;
    CString m_strText;
    CArray<CKTCircularProgressIndicatorColors, const CKTCircularProgressIndicatorColors&> m_arProgressThemes;
};
