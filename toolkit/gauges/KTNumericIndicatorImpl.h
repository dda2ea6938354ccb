// An indicator that shows one number in a row of equal cells, like the
// display of a meter: drawn as text (style 0) or with segment digits
// (style 1, unlit segments optionally faint). The number is formatted as
// fixed-point, exponential or hexadecimal text sized to the cells; a value
// that does not fit, or that a hexadecimal format cannot hold (not finite,
// outside the integer range), shows "Error". Display states: normal,
// error, off, not ready. A value change may animate: changing cells roll
// (text) or cross-fade (segments) until the value is in place.
//
// Formats are built only from counts within 0..64 cells and 0..15
// decimals, whatever a program stored.
// Thread contract: user-interface thread only.
#pragma once

#include <memory>

#include "platform/mfc/Array.h"
#include "toolkit/core/KTTextFormat.h"
#include "toolkit/gauges/KTDigit.h"
#include "toolkit/gauges/KTGaugeImpl.h"
#include "toolkit/gauges/KTNumericIndicatorColors.h"

class CKTNumericIndicatorImpl : public CKTGaugeImpl {
    DECLARE_DYNCREATE(CKTNumericIndicatorImpl)
    // The description's collector and constructor read and set the stored values.
    friend class CKTVisualCollector;
    friend class CKTVisualConstructor;

public:
    enum Style { kTextStyle = 0, kSegmentStyle = 1 };
    enum DigitType { kSegments7 = 0, kSegments7Dots = 1, kSegments16 = 2 };
    enum ValueFormat { kFixedPoint = 0, kExponential = 1, kHex32 = 2, kHex64 = 3 };
    enum State { kNormal = 0, kError = 1, kOff = 2, kNotReady = 3 };
    enum AlignHorz { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2, kAlignPerCell = 3 };
    enum AlignVert { kAlignTop = 0, kAlignMiddle = 1, kAlignBottom = 2 };
    enum CellType { kCellDigit = 0, kCellDecimal = 1, kCellPoint = 2, kCellSign = 3, kCellError = 4 };
    // The counts a format is built from are kept within these.
    static constexpr int kMaxCells = 64;
    static constexpr int kMaxDecimals = 15;

    explicit CKTNumericIndicatorImpl(int style = kTextStyle);
    ~CKTNumericIndicatorImpl() override;

    // ---- overrides ----
    HRESULT get_accValue(VARIANT child, BSTR* value) override;
    HRESULT get_accRole(VARIANT child, VARIANT* role) override;
    void SetDirty(BOOL dirty = TRUE, BOOL redraw = FALSE) override;
    BOOL SelectColorTheme(int index, BOOL redraw = FALSE) override;
    int AddColorTheme(int baseTheme) override;
    BOOL RemoveColorTheme(int index) override;
    void UpdateColorTheme() override;
    void SetColorThemeCount(int count) override;
    void OnDraw(CKTGraphicsManager* gm, const CKTRect& clip, DWORD flags) override;
    void CopyFrom(const CKTBaseVisualObject& source) override;
    BOOL OnMouseDown(int button, const CKTPoint& point) override;
    void OnMouseUp(int button, const CKTPoint& point) override;
    void OnMouseMove(const CKTPoint& point) override;
    BOOL SetCursorForHit(const CKTPoint& point) override;
    void OnCancelMode() override;
    void OnScaleRatioChanged(const CKTSize& oldRatio) override;
    void OnChangeVisualManager() override;
    void OnDpiChanged(UINT dpi) override;
    void OnSettingChange(UINT flags, LPCTSTR section) override;
    void OnAnimationValueChanged(CKTVisualDataObject* data) override;
    void OnAnimationFinished(CKTVisualDataObject* data) override;
    void OnRectChanged(const CKTRect& old, BOOL redraw) override;
    CKTSize GetDefaultSize() override;
    int GetColorThemesCount() const override { return m_themes.GetCount(); }
    CString GetClassDisplayName() const override { return "NumericIndicator"; }

    // ---- what the date-time kinds change ----
    virtual BOOL SetIndicatorValue(double value, BOOL redraw = FALSE, UINT animationTime = 0, int transition = 1);
    virtual void SetStyle(int style, BOOL useVisualManager = FALSE);
    virtual void SetState(int state);
    virtual void DrawFrame(CKTGraphicsManager* gm, const CKTRect& rect);
    virtual void DrawSeparator(CKTGraphicsManager* gm, const CKTRect& rect);
    virtual void DrawChar(CKTGraphicsManager* gm, const CKTTextFormat& format, const CKTRect& rect, char c, int cell,
                          int cellType);
    virtual BOOL IsOverflow(const CString& text) const;
    virtual void FormatValue(double value, CString& text) const;
    virtual CKTDigit* CreateDigit() const;
    virtual BOOL IsDigitChar(char c) const;
    virtual void SetErrorText(CString& text) const;
    virtual void RecalcCells() {}
    virtual CKTRect GetContentRect() const { return m_rect; }
    virtual void Update(BOOL redraw);
    virtual void OnValueChanging(double, double) {}

    // ---- properties ----
    void SetDigitType(int type);
    void SetFormat(int format);
    void SetCells(int count) { m_nCells = count; }
    void SetAlignHorz(int align);
    void SetAlignVert(int align);
    void SetDecimals(int decimals);
    void SetSeparatorWidth(int width);
    void SetSign(BOOL on);
    void SetDecimalPoint(BOOL on);
    void SetLeadingZeros(BOOL on);
    void SetInvisibleSegments(BOOL on);
    void SetTextFormat(const CKTTextFormat& format);
    void SetTextFormatAutoSize(BOOL on);
    int GetSeparatorWidth() const;
    float CalcAutoFontSize();
    int GetStyle() const { return m_nStyle; }
    int GetState() const { return m_nState; }
    int GetFormat() const { return m_nFormat; }
    int GetCells() const { return m_nCells; }
    int GetDigitType() const { return m_nDigitType; }
    CKTDigit* GetDigit() const { return m_pDigit.get(); }
    CKTNumericIndicatorColors& GetColors() { return m_Colors; }
    const CKTTextFormat& GetTextFormat() const { return m_textFormat; }
    double GetPendingValue() const { return m_dblPendingValue; }
    double GetAnimationProgress() const { return m_dblAnimationProgress; }

    int m_nCells = 7;
    int m_nDecimals = 1;
    int m_nSeparatorWidth = 1;
    BOOL m_bSegmentGaps = TRUE;
    BOOL m_bSign = FALSE;
    BOOL m_bDecimalPoint = FALSE;
    BOOL m_bLeadingZeros = TRUE;
    double m_dblUnlitOpacity = 0.15;
    BOOL m_bInvisibleSegments = FALSE;

protected:
    void RecreateDigit();
    // Cells and decimals as a format may use them.
    int FormatCells() const;
    int FormatDecimals() const;
    BOOL FormatHex(double value, CString& text) const;
    void FormatDecimal(double value, CString& text) const;
    // The text with its points removed when the point is hidden; p and e as the layout needs them.
    void PrepareText(CString& text, int& p, int& e) const;
    const CKTBrush& BrushForCell(int cellType) const;
    // The cells of OnDraw, inside its background and frame.
    virtual void DrawCells(CKTGraphicsManager* gm, const CKTRect& clip);
    void DrawTransition(CKTGraphicsManager* gm, const CKTRect& rect, char now, char next, int cell, int type);
    double MeanScale() const;

    CKTNumericIndicatorColors m_Colors;
    int m_nStyle = kTextStyle;
    int m_nDigitType = kSegments7;
    int m_nFormat = kFixedPoint;
    CKTTextFormat m_textFormat;
    BOOL m_bTextFormatAutoSize = FALSE;
    float m_fTextFormatSize = 0.0f;
    std::unique_ptr<CKTDigit> m_pDigit;
    double m_dblMarginX = 0.0;
    double m_dblMarginY = 0.0;
    double m_dblPendingValue = 0.0;
    double m_dblAnimationProgress = 0.0;
    double m_dblOpacityFactor = 1.0;
    BOOL m_bPressed = FALSE;
    int m_nState = kNormal;
    int m_nAlignHorz = kAlignPerCell;
    int m_nAlignVert = kAlignMiddle;
    CKTGaugeColorThemes<CKTNumericIndicatorColors> m_themes;
};
