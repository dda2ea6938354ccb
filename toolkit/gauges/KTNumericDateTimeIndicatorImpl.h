// A numeric indicator whose value, an OLE date, shows as a date, a time or
// both. Pictures for the system's date and time formatting are built from
// the properties and the user's locale (a property at -1 takes the
// locale's setting); separator characters sit in the picture as quoted
// literals and are marked in a mask so the layout can draw them narrow.
// The number of cells follows the text.
//
// Separator indexes: 0 none, 1 blank, 2 '.', 3 ':', 4 '-', 5 '/'; a
// setter given any other index keeps the current one.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/gauges/KTNumericIndicatorImpl.h"

class CKTNumericDateTimeIndicatorImpl : public CKTNumericIndicatorImpl {
    DECLARE_DYNCREATE(CKTNumericDateTimeIndicatorImpl)

public:
    enum DateTimeStyle { kDate = 0, kTime = 1, kDateThenTime = 2, kTimeThenDate = 3 };
    enum MarkerCellType { kMarkerText = 0, kMarkerLetter = 1, kMarkerTwoLetters = 2 };

    explicit CKTNumericDateTimeIndicatorImpl(int style = kSegmentStyle);

    // ---- overrides ----
    void SetDirty(BOOL dirty = TRUE, BOOL redraw = FALSE) override;
    void CopyFrom(const CKTBaseVisualObject& source) override;
    void OnSettingChange(UINT flags, LPCTSTR section) override;
    CString GetClassDisplayName() const override { return "NumericDateTimeIndicator"; }
    void SetState(int state) override;
    BOOL IsOverflow(const CString&) const override { return FALSE; }
    void FormatValue(double value, CString& text) const override;
    BOOL IsDigitChar(char c) const override;
    void SetErrorText(CString& text) const override;
    void RecalcCells() override;
    void OnValueChanging(double, double) override { ClearPictures(); }
    void DrawChar(CKTGraphicsManager* gm, const CKTTextFormat& format, const CKTRect& rect, char c, int cell,
                  int cellType) override;

    // A separator character: small dots and bars with segment digits, the
    // character itself as text.
    virtual void DrawSeparatorChar(CKTGraphicsManager* gm, const CKTTextFormat& format, const CKTRect& rect, char c);

    // ---- properties (each setter redraws when asked) ----
    void SetDateTimeStyle(int style, BOOL redraw = FALSE);
    void SetDateFormat(int order, BOOL redraw = FALSE);
    void SetDateParts(int parts, BOOL redraw = FALSE);
    void SetYearDigits(int digits, BOOL redraw = FALSE);
    void SetMonthLeadingZeros(int on, BOOL redraw = FALSE);
    void SetDayLeadingZeros(int on, BOOL redraw = FALSE);
    void SetDateSeparator(int index, BOOL redraw = FALSE);
    void SetTimeFormat(int format, BOOL redraw = FALSE);
    void SetTimeParts(int parts, BOOL redraw = FALSE);
    void SetHourLeadingZeros(int on, BOOL redraw = FALSE);
    void SetTimeSeparator(int index, BOOL redraw = FALSE);
    void SetMarkerPosition(int position, BOOL redraw = FALSE);
    void SetMarkerCellType(int type, BOOL redraw = FALSE);
    void SetMarkerSeparator(int index, BOOL redraw = FALSE);
    void SetMarkerAlignVert(int align, BOOL redraw = FALSE);

    BOOL IsSeparatorPos(int index) const;
    int GetSeparatorCells() const { return m_nSeparatorCells; }
    int GetSplitPos() const { return m_nSplitPos; }
    const CString& GetSeparatorMask() const { return m_strSeparatorMask; }
    const CString& GetDatePicture() const { return m_strDateFormat; }
    const CString& GetTimePicture() const { return m_strTimeFormat; }

    int m_nDateTimeStyle = kTime;
    int m_nDateFormat = -1;
    int m_nDateParts = 0;
    int m_nYearDigits = -1;
    int m_nMonthLeadingZeros = -1;
    int m_nDayLeadingZeros = -1;
    int m_nDateSeparator = 2;
    int m_nTimeFormat = -1;
    int m_nTimeParts = 0;
    int m_nHourLeadingZeros = -1;
    int m_nTimeSeparator = 3;
    int m_nMarkerPosition = -1;
    int m_nMarkerCellType = kMarkerText;
    int m_nMarkerAlignVert = 0;
    int m_nMarkerSeparator = 0;

protected:
    void DrawCells(CKTGraphicsManager* gm, const CKTRect& clip) override;
    // The text to show and, during a value animation, the text it becomes.
    void CellTexts(CString& text, CString& next) const;
    // Derives the marker's font for a cell when it has none.
    void PrepareMarkerFormat(CKTGraphicsManager* gm, const CKTRect& cell);
    void ClearPictures() const;
    void BuildDatePicture(double value) const;
    void BuildTimePicture(double value) const;
    // The date or time text of a value with the cached picture.
    CString FormatDate(double value) const;
    CString FormatTime(double value) const;
    // Stores a property and forgets the date or time picture when it changed.
    void SetDateProperty(int& field, int value, BOOL redraw);
    void SetTimeProperty(int& field, int value, BOOL redraw);

    int m_nSeparatorCells = 0;
    mutable CString m_strSeparatorMask;
    mutable int m_nSplitPos = -1;
    mutable CString m_strDateFormat;
    mutable CString m_strDateMask;
    mutable CString m_strTimeFormat;
    mutable CString m_strTimeMask;
    CKTTextFormat m_textFormatMarker;
};
