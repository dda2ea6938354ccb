// The date and time picker: an owner-drawn button that shows one date-time
// value as a row of separately editable parts (day, month, year, hour,
// minute, second, AM/PM) in the order and with the names and separators of
// the user's locale, optionally after a check box and before a spin control
// and a drop-down button that opens the month calendar or the list popup.
// Names are read from the locale tables; the process-wide C locale is never
// switched, so other threads formatting numbers meanwhile see no change.
// Every change the user makes reaches the parent as WM_COMMAND (code 0).
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxwin/CButton.h"
#include "platform/mfc/COleDateTime.h"
#include "platform/mfc/CString.h"
#include "toolkit/core/KTGlobalUtils.h"

class CKTCalendar;
class CKTSpinButtonCtrl;
struct CKTDateTimeListOptions;

class CKTDateTimeCtrl : public CButton {
    DECLARE_DYNAMIC(CKTDateTimeCtrl)

public:
    // Kinds of the parts, in the order of the part-kind table.
    enum PartKind {
        kPartNone = 0,
        kPartCheck = 1,
        kPartDay = 2,
        kPartMonth = 3,
        kPartYear = 4,
        kPartHour = 5,
        kPartMinute = 6,
        kPartAmPm = 7,
        kPartSecond = 8,
    };
    // Bits of the state word.
    enum StateBit {
        kShowSpin = 1,
        kShowDate = 2,
        kShowTime = 4,
        kShowCheckBox = 8,
        kShowDropButton = 16,
        kClock24 = 32,
        kChecked = 64,
        kClockFromLocale = 128,
        kShowSeconds = 256,
        kDropDownList = 512,
    };
    static constexpr int kMaxParts = 8;
    static constexpr UINT kSpinId = 1;

    CKTDateTimeCtrl();
    ~CKTDateTimeCtrl() override;

    // ---- overridable behaviour, in slot order ----
    virtual CString GetDisplayText() const;
    virtual void ReleaseDropDownButton();
    virtual void DropDownCalendar();
    // May change the options or refuse (FALSE) before the list popup opens at (x, y).
    virtual BOOL CanDropDownList(int x, int y, CKTDateTimeListOptions& options);
    // Runs the list popup and applies the value it returns.
    virtual void DropDownList(BOOL timePage);
    virtual BOOL OnDropDownButton(BOOL pressed);
    virtual LRESULT NotifyChanged();
    // Called by the drop-down calendar with the picked date, the empty date
    // when nothing is to be applied.
    virtual void CloseCalendar(const COleDateTime& date);
    virtual void BuildParts();

    void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // ---- state and settings ----
    int GetState() const;
    void SetState(int value, int mask);
    void RecalcLayout();
    void SetAutoResize(BOOL on);
    void SetBackgroundColor(COLORREF color, BOOL redraw = TRUE);
    // -1: none of its own.
    COLORREF GetBackgroundColor() const { return m_clrBackground; }
    // The looks leave the resting drop button unfilled: the control's
    // background shows through it.
    void SetDropButtonUnfilled(BOOL unfilled) { m_bDropButtonUnfilled = unfilled; }
    BOOL IsDropButtonUnfilled() const { return m_bDropButtonUnfilled; }
    void SetTextColor(COLORREF color, BOOL redraw = TRUE);
    void SetUncheckedText(const CString& text, BOOL redraw = TRUE);
    const CString& GetUncheckedText() const { return m_strUncheckedText; }
    void SetDropDownOffset(CPoint offset) { m_ptDropDownOffset = offset; }
    CPoint GetDropDownOffset() const { return m_ptDropDownOffset; }
    void SetVisualManagerStyle(BOOL on);
    void SetReadOnly(BOOL on);
    void SetMinDate(const COleDateTime& date) { m_MinDate = date; }
    void SetMaxDate(const COleDateTime& date) { m_MaxDate = date; }
    const COleDateTime& GetMinDate() const { return m_MinDate; }
    const COleDateTime& GetMaxDate() const { return m_MaxDate; }
    // The partner of a date range; `start`: this control holds its start.
    void SetLinkedCtrl(CKTDateTimeCtrl* linked, BOOL start);
    CKTDateTimeCtrl* GetLinkedCtrl();

    // ---- the value ----
    void SetDate(const COleDateTime& date);
    void SetDateValue(DATE date);
    COleDateTime GetDate() const;
    const COleDateTime& GetValue() const { return m_Date; }
    BOOL IsDateInRange(const COleDateTime& date) const;
    BOOL IsChecked() const { return m_bChecked; }
    // Only the flag: no layout, redraw or notification (a grid cell reads
    // the value of an unchecked editor this way).
    void SetChecked(BOOL checked) { m_bChecked = checked; }

    // ---- parts ----
    CString GetPartText(const COleDateTime& date, int index) const;
    int HitTestPart(CPoint point) const;
    HFONT GetCtrlFont();
    int GetPartCount() const { return m_nPartsCount; }
    int GetPartKind(int index) const;
    CRect GetPartRect(int index) const;
    int GetCurrentPart() const { return m_iPartNum; }
    int GetCurrentPartKind() const { return m_iPartType; }
    void SelectPart(int index);
    BOOL HasCheckBoxPart() const { return m_bCheckBoxIsAvailable; }
    const CRect& GetCheckBoxRect() const { return m_rectCheck; }
    const CRect& GetDropButtonRect() const { return m_rectDropButton; }
    const CRect& GetPartsRect() const { return m_rectText; }
    const CRect& GetSpinRect() const { return m_rectSpin; }
    CKTSpinButtonCtrl* GetSpin() const { return m_pWndSpin; }
    CKTCalendar* GetOpenCalendar() const { return m_pPopupCalendar; }
    HWND GetOpenListPopup() const { return m_hListPopup; }
    void SetOpenListPopup(HWND popup) { m_hListPopup = popup; }
    const CString& GetAmDesignator() const { return m_strAM; }
    const CString& GetPmDesignator() const { return m_strPM; }
    const COleDateTime& GetSampleDate() const { return m_SampleDate; }
    CSize GetContentSize() const { return CSize(m_iControlWidth, m_iControlHeight); }

    // ---- editing operations ----
    void OnDigit(int digit);
    void OnMonthLetter(UINT key);
    void OnAmPmLetter(UINT key);
    void SpinPart(int step);
    void SetPartToLimit(BOOL first);
    void SelectNextPart();
    void SelectPrevPart();
    void ToggleCheck();

    // ---- plain settings (read at the next layout, paint or drop-down) ----
    BOOL m_bPlainPainting = FALSE;
    BOOL m_bCheckBoxFullHeight = FALSE;
    int m_monthFormat = 0;  // -1 locale; 0 abbreviated name; 1 full name; 2 number
    int m_nDateOrder = -1;  // -1 locale; else a LOCALE_IDATE digit
    BOOL m_b2DigitsInYear = TRUE;
    int m_maxYear2Digits = 2090;
    BOOL m_bShowCheckBox = TRUE;
    BOOL m_bShowDropButton = TRUE;
    BOOL m_bDropDownList = FALSE;
    BOOL m_bShowDate = TRUE;
    BOOL m_bShowTime = TRUE;
    BOOL m_bSpinButton = TRUE;
    BOOL m_bAutoResize = TRUE;
    BOOL m_bVisualManagerStyle;
    BOOL m_bDropDownOnly = FALSE;
    BOOL m_bReadOnly = FALSE;
    BOOL m_b24HoursByLocale = TRUE;
    BOOL m_b24HoursFormat = FALSE;
    BOOL m_bShowSeconds = FALSE;
    int m_nCalendarFirstDayOfWeek = 0;  // the calendar gets this minus one
    int m_nCalendarDayNameLength = 2;
    BOOL m_bDropDownTodayButton = TRUE;
    BOOL m_bNoFocusAfterCalendar = FALSE;
    BOOL m_bKeepRuntimeLocale = FALSE;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PreSubclassWindow() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    HRESULT get_accName(VARIANT child, BSTR* name) override;
    HRESULT get_accValue(VARIANT child, BSTR* value) override;
    HRESULT get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT get_accState(VARIANT child, VARIANT* state) override;

    // ---- layout (KTDateTimeCtrl.cpp) ----
    void AdjustControl(CRect rect);
    void CalcPartRects(CDC& dc);
    void ComputeSampleDate(CDC& dc);
    void ResolveMonthFormatFromLocale();
    void NormalizeLimits();
    void PlaceSpin(int width, int contentHeight, int height, const CRect& layout);
    BOOL CreateSpin(const CRect& rect);
    CString PartTextForLayout(int index) const;
    CString SeparatorAfter(int index) const;
    int FirstValuePart() const { return m_bCheckBoxIsAvailable ? 1 : 0; }
    int OnCreate(LPCREATESTRUCT cs);
    void OnSize();
    LRESULT OnGetText(WPARAM size, LPARAM buffer);

    // ---- editing (KTDateTimeCtrlEdit.cpp) ----
    void OnKeyDown(UINT key);
    BOOL OnLetterKey(UINT key);
    void OnLButtonDown(CPoint point);
    BOOL OnMouseWheel(short delta);
    void OnSetFocus();
    void OnKillFocus();
    void OnEnable(BOOL enable);
    BOOL OnSetCursor();
    // Stores a changed value, redraws the parts and notifies the parent.
    void ApplyValue(const COleDateTime& date);
    void RedrawParts();
    void RedrawPart(int index);
    void MakeCurrentPart(int index);
    void EnableSpinForCheck();
    int YearFromTwoDigits(int typed, int currentYear) const;

    // ---- painting (KTDateTimeCtrlPaint.cpp) ----
    void DrawContent(CDC& dc, const CRect& rect, UINT itemState);
    void DrawCheckBox(CDC* dc, UINT itemState);
    void DrawDropDownButton(CDC* dc, UINT itemState);
    void DrawParts(CDC& dc, COLORREF textColor, BOOL plain);
    void DrawUncheckedText(CDC& dc);
    void DrawFocusHighlight(CDC& dc, const CRect& part, const CString& text, COLORREF& textColor);
    void OnMouseMove(CPoint point);
    void OnMouseLeave();
    void OnLButtonUp();
    void OnCancelMode();
    void OnNcCalcSize(LPARAM lParam);
    void OnNcPaint();
    void OnPrint(HDC dc, LPARAM flags);
    LRESULT OnRoundedCornersAllowed();

    // ---- drop-downs (KTDateTimeCtrlDrop.cpp) ----
    void SelectCalendarRange(CKTCalendar& calendar);

    // The value and its limits.
    COleDateTime m_Date;
    COleDateTime m_MinDate;
    COleDateTime m_MaxDate;
    COleDateTime m_SampleDate{0.0};

    // Parts.
    int m_iPartType = 0;
    int m_iPartNum = 0;
    BOOL m_bCheckBoxIsAvailable = FALSE;
    BOOL m_bChecked = TRUE;
    int m_arPartsOrder[kMaxParts] = {};
    CRect m_arPartRects[kMaxParts];
    int m_nPartsCount = 0;
    BOOL m_bIsFocused = FALSE;
    CString m_strDateSeparator;
    CString m_strTimeSeparator;
    CString m_strAM;
    CString m_strPM;
    int m_iPrevDigit = -1;
    CKTWheelAccumulator m_wheel;  // fine wheel steps add up to whole steps of the part
    int m_nYearDigitsTyped = 0;

    // Geometry.
    CRect m_rectCheck;
    CRect m_rectDropButton;
    CRect m_rectText;
    CRect m_rectSpin;
    int m_iControlWidth = 0;
    int m_iControlHeight = 0;
    int m_nLayoutDepth = 0;  // a resize inside the layout lays out once more

    // Windows and drop-downs.
    HFONT m_hFont = nullptr;
    HWND m_hListPopup = nullptr;
    CKTSpinButtonCtrl* m_pWndSpin = nullptr;
    CKTCalendar* m_pPopupCalendar = nullptr;
    BOOL m_bCalendarRange = FALSE;
    HWND m_hLinkedCtrl = nullptr;
    BOOL m_bRangeStart = FALSE;
    CPoint m_ptDropDownOffset{0, 0};
    BOOL m_bIgnoreNextClick = FALSE;
    BOOL m_bDestroying = FALSE;

    // Drawing state.
    BOOL m_bDropButtonPressed = FALSE;
    BOOL m_bDropButtonHot = FALSE;
    BOOL m_bCheckBoxHot = FALSE;
    BOOL m_bTracked = FALSE;
    BOOL m_bCreatedBySelf = FALSE;
    COLORREF m_clrText = COLORREF(-1);
    COLORREF m_clrBackground = COLORREF(-1);
    BOOL m_bDropButtonUnfilled = FALSE;
    CString m_strUncheckedText;
};
