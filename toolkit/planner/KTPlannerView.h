// The base of every planner view. A view is not a window: the planner
// window owns one per view type, makes one current and hands it painting,
// input and layout. The view keeps what depends on its kind: the shown
// dates, the current date and the date selection, the layout (view
// rectangle, row height, one rectangle per shown day, scroll states), its
// fonts and the state of a mouse capture, of drag feedback and of a
// pending in-place edit.
// Files: KTPlannerView.cpp (data, activation, dates, owner accessors),
// KTPlannerViewLayout.cpp (fonts, layout, scrolling),
// KTPlannerViewInput.cpp (hit tests, selection, mouse, capture, editing),
// KTPlannerViewDates.cpp (the static date, time and locale operations),
// KTPlannerViewPaint.cpp (the appointment pass, one appointment piece, the
// overflow icons and the captions every view paints).
// Thread contract: user-interface thread only.
#pragma once

#include "platform/afxgdi/GdiObject.h"
#include "platform/afxole/COleDataObject.h"
#include "platform/base/Locale.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/COleDateTime.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/List.h"
#include "platform/mfc/Object.h"
#include "toolkit/planner/KTAppointment.h"
#include "toolkit/planner/KTAppointmentPropertyList.h"

class CDC;
class CScrollBar;
class CWnd;
class CKTAppointmentDrawStruct;
class CKTAppointmentStorage;
class CKTPlannerManagerCtrl;
struct CKTPlannerTimeIntervalInfo;

using CKTAppointmentList = CList<CKTAppointment*, CKTAppointment*>;

class CKTPlannerView : public CObject {
    DECLARE_DYNAMIC(CKTPlannerView)
public:
    // Hit codes shared by the window and every view.
    enum : int {
        kHitNowhere = 0,
        kHitTimeBar = 2,
        kHitClient = 6,
        kHitUpIcon = 9,
        kHitDownIcon = 10,
        kHitAppointment = 11,
        kHitAppointmentMove = 12,
        kHitAppointmentTop = 13,
        kHitAppointmentBottom = 14,
        kHitAppointmentLeft = 15,
        kHitAppointmentRight = 16,
    };
    // Drawing flags the base reads.
    static constexpr DWORD kFlagBoldCaptions = 0x400;
    static constexpr DWORD kFlagWideCaptions = 0x800;
    static constexpr DWORD kFlagNoOverflowIcons = 0x1000;
    static constexpr DWORD kFlagTallCaptions = 0x200000;
    static constexpr UINT_PTR kEditTimerId = 2005;

    ~CKTPlannerView() override;

    // ---- overridable behaviour, in slot order ----
    virtual UINT GetCurrentResourceID() const { return 0; }
    virtual BOOL SetCurrentResourceID(UINT id, BOOL redraw, BOOL notify);
    virtual BOOL UpdateResources() { return FALSE; }
    // The first shown date of the range that shows the date.
    virtual COleDateTime CalculateDateStart(const COleDateTime& date) const = 0;
    virtual BOOL IsDateInSelection(const COleDateTime& date) const;
    // Clamps both ends into the shown range.
    virtual void SetSelection(const COleDateTime& start, const COleDateTime& end, BOOL redraw = TRUE);
    virtual COleDateTime GetDateFromPoint(CPoint point) const;
    virtual int GetWeekFromPoint(CPoint) const { return -1; }
    virtual UINT GetResourceIDFromPoint(CPoint point) const;
    virtual CKTAppointment* GetAppointmentFromPoint(CPoint point) const;
    virtual CRect GetDayRect(const COleDateTime& date) const;
    virtual void SetDate(const COleDateTime& date);
    virtual void SetDateInterval(const COleDateTime&, const COleDateTime&) {}
    virtual void SetCompressWeekend(BOOL) {}
    virtual BOOL IsCompressWeekend() const { return FALSE; }
    virtual void SetDrawTimeFinish(BOOL) {}
    virtual BOOL IsDrawTimeFinish() const { return FALSE; }
    virtual void SetDrawTimeAsIcons(BOOL) {}
    virtual BOOL IsDrawTimeAsIcons() const { return FALSE; }
    virtual BOOL CanDrawShadow() const { return FALSE; }
    virtual void SetWeekBarType(int) {}
    virtual int GetWeekBarType() const { return 0; }
    virtual void SetMultiDayAcrossMidnight(BOOL) {}
    virtual BOOL IsMultiDayAcrossMidnight() const { return FALSE; }
    // Commits open in-place edits, then the owner queries the shown range.
    virtual void QueryAppointments();
    // The kind of a span of time for a resource: 0 no opinion (working
    // hours on Monday to Friday), 1 non-working, 2 working, 3 working hours
    // on any weekday. Resets the record's two cell colours first; the owner
    // answers (0 without one).
    virtual int GetIntervalType(UINT resourceId, const COleDateTime& start, const COleDateTime& finish,
                                CKTPlannerTimeIntervalInfo& info);
    // The candidate day-caption pictures, longest first.
    virtual void GetCaptionFormatStrings(CStringArray& pictures) = 0;
    virtual void AdjustLayout(BOOL redraw = TRUE);
    virtual void AdjustLayout(CDC* dc, const CRect& client) = 0;
    // One rectangle per shown day into m_ViewRects.
    virtual void AdjustRects() = 0;
    // Drawing rectangles of the shown appointments; sets m_bUpdateToolTips.
    virtual void AdjustAppointments() = 0;
    virtual void CalculateCaptionFormat(CDC* dc);
    virtual void AdjustScrollSizes();
    virtual void EraseScrollBarBackground(CDC* dc, const CRect& rect);
    virtual int HitTest(CPoint point) const;
    virtual int HitTestArea(CPoint point) const;
    virtual int HitTestAppointment(CPoint point) const;
    virtual DROPEFFECT GetDropEffectAt(DWORD keyState, CPoint point) const;
    virtual DROPEFFECT GetDropEffect(DWORD keyState, CPoint point) const;
    // Marks which shown appointments (of the date, or all) are visible in rect.
    virtual void CheckVisibleAppointments(const COleDateTime& date, const CRect& rect, BOOL full);
    virtual void ClearOverflowIcons();
    virtual void AdjustOverflowIcons(BOOL allBelow);
    virtual void OnPaint(CDC* dc, const CRect& client) = 0;
    virtual void OnDrawClient(CDC* dc, const CRect& client) = 0;
    // Draws one piece of an appointment and fills in the piece's text and
    // edit rectangles and whether its text had to be clipped.
    virtual void DrawAppointment(CDC* dc, CKTAppointment* appointment, CKTAppointmentDrawStruct* piece);
    // The appointments of a date (all with the null date) that show in
    // rect; bit 1 when one of the date is hidden above rect, bit 2 below.
    virtual BYTE DrawAppointments(CDC* dc, const CRect& rect, const COleDateTime& date);
    virtual void DrawOverflowIcons(CDC* dc);
    // The band of week-day captions with a border every step pixels; the
    // right edge left for the text.
    virtual int DrawWeekDayCaption(CDC* dc, const CRect& rect, int step);
    // align: 0 left, 1 centre, 2 right.
    virtual void DrawCaption(CDC* dc, const CRect& rect, const CString& text, COLORREF textColor, int align,
                             BOOL highlight);
    virtual void DrawCaptionForDate(CDC* dc, const CRect& rect, const COleDateTime& date, COLORREF textColor,
                                    int align, BOOL highlight);
    virtual BOOL OnMouseWheel(UINT flags, short delta);
    virtual BOOL OnMouseMove(UINT flags, CPoint point);
    virtual BOOL OnSetCursor();
    virtual BOOL OnVScroll(UINT code, UINT position, CScrollBar* scrollBar);
    virtual BOOL OnHScroll(UINT code, UINT position, CScrollBar* scrollBar);
    virtual BOOL OnLButtonDown(UINT flags, CPoint point);
    virtual BOOL OnLButtonUp(UINT flags, CPoint point);
    virtual BOOL OnRButtonDown(UINT flags, CPoint point);
    virtual BOOL OnLButtonDblClk(UINT flags, CPoint point);
    virtual BOOL OnKeyDown(UINT key, UINT repeat, UINT flags) = 0;
    virtual BOOL OnTimer(UINT_PTR id);
    // Low byte: horizontal scroll code, high byte: vertical; 0xFF none.
    virtual BOOL OnScroll(UINT code, UINT position, BOOL doScroll = TRUE);
    virtual void GetDragScrollArea(CRect& rect) const { rect = m_rectView; }
    virtual int GetDragScrollInset(CRect& inset) const;
    virtual DROPEFFECT OnDragScroll(DWORD, CPoint) { return DROPEFFECT_NONE; }
    virtual DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, CPoint point);
    virtual BOOL OnGesturePan(CPoint from, CPoint to);
    virtual BOOL IsScrollBarVisible(BOOL vertical) const { return vertical; }
    // The previous regular font, detached and handed to the caller.
    virtual HFONT SetFont(HFONT font);
    virtual void OnActivate(CKTPlannerManagerCtrl* planner, const CKTPlannerView* oldView);
    virtual void OnDeactivate(CKTPlannerManagerCtrl* planner);
    virtual BOOL CanStartDragDrop() const;
    virtual BOOL CanResizeAppointment(int hit) const;
    // Length of the smallest selectable cell.
    virtual COleDateTimeSpan GetMinimumSpan() const { return COleDateTimeSpan(1, 0, 0, 0); }
    virtual UINT StartCapture();
    virtual void StopCapture();
    virtual void RestoreCapturedAppointment();
    virtual BOOL IsCaptureMatched() const;
    virtual void EditAppointment(CKTAppointment* appointment);
    virtual void EndEditing();
    virtual COLORREF GetWorkingColor(BOOL working, BOOL hourLine);
    virtual void FillTimeBar(CDC* dc, const CRect& rect, BOOL working);
    virtual COLORREF DrawCaptionFrame(CDC* dc, CRect& rect, BOOL selected, BOOL hot, BOOL noLine);
    virtual void AddOverflowIcons(BYTE, const CRect&) {}
    virtual void AddToolTips() {}
    virtual CString GetToolTipText(CPoint point) const;
    virtual BOOL EnsureVisible(const CKTAppointment*, BOOL) { return FALSE; }
    virtual BOOL EnsureVisibleTime(int, BOOL) { return FALSE; }
    virtual BOOL EnsureVisible(const COleDateTime&, BOOL) { return FALSE; }
    virtual BOOL IsHeaderScrollBarVisible() const { return FALSE; }
    virtual void OnGetWeekBarText(CString& text, const COleDateTime& date, CWnd* window);
    virtual int GetAppointmentSortMode() const { return 1; }
    virtual CString GetAccessibleName() const { return CString(); }
    virtual CString GetAccessibleValue() const;
    virtual CString GetAccessibleDescription() const { return CString(); }

    // ---- the owner ----
    CKTPlannerManagerCtrl* GetPlanner() const { return m_pPlanner; }
    BOOL IsActive() const { return m_bActive; }
    DWORD GetDrawFlags() const;
    // The colour of an appointment's duration strips and bars: its own, else
    // the look's default (0xFF000000 when the look has none either).
    COLORREF GetPlannerDurationColor(const CKTAppointment& appointment) const;
    // The same rule with the medium's own default (paper prints white).
    static COLORREF GetPlannerDurationColor(const CKTAppointment& appointment, COLORREF defaultColor);
    BOOL IsReadOnly() const;
    BOOL IsCaptured() const;
    BOOL IsDragDrop() const;
    DROPEFFECT GetDragDropEffect() const;
    // Empty sets without an owner.
    const CKTAppointmentArray& GetQueryAppointments() const;
    const CKTAppointmentList& GetSelectedAppointments() const;
    void ClearAppointmentSelection(BOOL redraw);
    void SelectAppointment(CKTAppointment* appointment, BOOL select, BOOL redraw);
    void ScreenToClient(CPoint& point) const;

    // ---- dates and selection ----
    const COleDateTime& GetDate() const { return m_Date; }
    // Moves only the current date (no new range, query or layout).
    void SetCurrentDate(const COleDateTime& date);
    const COleDateTime& GetDateStart() const { return m_DateStart; }
    const COleDateTime& GetDateEnd() const { return m_DateEnd; }
    const COleDateTime& GetSelectionStart() const { return m_SelStart; }
    const COleDateTime& GetSelectionEnd() const { return m_SelEnd; }
    // Days shown: whole days from the first to the last shown moment, plus one.
    int GetViewDuration() const;

    // ---- layout and fonts ----
    const CRect& GetViewRect() const { return m_rectView; }
    int GetRowHeight() const { return m_nRowHeight; }
    int GetCaptionHeight() const;
    const CArray<CRect, CRect>& GetViewRects() const { return m_ViewRects; }
    const CArray<CRect, CRect>& GetUpRects() const { return m_UpRects; }
    const CArray<CRect, CRect>& GetDownRects() const { return m_DownRects; }
    const CString& GetCaptionFormat() const { return m_strCaptionFormat; }
    int GetScrollPos() const { return m_nScrollPos; }
    int GetHScrollPos() const { return m_nHScrollPos; }
    int GetHeaderScrollPos() const { return m_nHeaderScrollPos; }
    const CSize& GetPanStep() const { return m_szPanStep; }
    HFONT GetFont(BOOL bold = FALSE, BOOL large = FALSE) const;
    HFONT SelectFont(CDC* dc, BOOL bold = FALSE, BOOL large = FALSE) const;
    HFONT GetVerticalFont() const;
    CSize GetClockIconSize() const;
    void DrawClockIcon(CDC* dc, CPoint point, const COleDateTime& time) const;
    BOOL IsAppointmentLong(const CKTAppointment* appointment) const;
    void FormatCaptionText(const COleDateTime& date, CString& text, const CString& picture) const;
    void UpdateToolTips();
    void AddToolTipRect(const CRect& rect);

    // ---- capture, drag feedback and editing ----
    CKTAppointment* GetCapturedAppointment() const { return m_pCapturedApp; }
    const COleDateTime& GetCaptureStart() const { return m_dtCaptureStart; }
    const COleDateTime& GetCaptureCurrent() const { return m_dtCaptureCurrent; }
    // What the last drag-over step changed: nothing, the appointments'
    // places (the window re-adjusts them) or the layout (a full one).
    enum DragFeedback : int { kFeedbackNone = 0, kFeedbackAdjust = 1, kFeedbackLayout = 2 };
    int GetDragFeedback() const { return m_nDragFeedback; }
    BOOL IsDragFeedbackChanged() const { return m_nDragFeedback != kFeedbackNone; }
    // Shown while drag copies exist, except over the start cell of a move.
    BOOL IsDragFeedbackShown() const;
    // Marks whether the appointment's piece of date is visible in rect:
    // whole and above its bottom (full) or at least two pixels high.
    static void CheckVisibleAppointment(CKTAppointment& appointment, const COleDateTime& date, const CRect& rect,
                                        BOOL full);
    // The more-appointments icons an appointment on date asks of its cell day:
    // 1 above, 2 below (every hidden one counts as below with allBelow), 0 none.
    BYTE GetOverflowBits(const CKTAppointment& appointment, const COleDateTime& date, const CRect& day, BOOL own,
                         BOOL allBelow) const;
    const CKTAppointmentArray& GetDragAppointments() const { return m_arDragApps; }
    void ClearDragFeedback();
    // Forgets a capture without committing it (the captured appointment
    // gets its saved times back); the window calls it before the shown
    // appointments go.
    void CancelCapture();
    void StartEditTimer();
    void StopEditTimer();
    BOOL IsEditTimerRunning() const { return m_nEditTimer != 0; }

    // Which times appointments show: 0x1 within one day, 0x2 at the ends
    // of long appointments, 0x4 not a long appointment's midnight.
    DWORD m_dwTimeFlags = 7;

    // ---- static date, time and locale operations (KTPlannerViewDates.cpp) ----
    // The date written with a date picture ("dddd d MMMM yyyy"); years
    // before 1601 and invalid dates are written field by field here.
    static void FormatDate(CString& text, const COleDateTime& date, const CString& picture,
                           LCID locale = LOCALE_USER_DEFAULT);
    // "dd MMM   hh:mm - hh:mm", the finish's date in front of its time when
    // the range lasts a day or more.
    static CString FormatTimeRange(const COleDateTime& start, const COleDateTime& finish);
    // Minutes of one time-scale step (codes 0..10, 60 for any other).
    static int GetTimeDeltaInMinutes(int code);
    // The width of the widest time text ("23:59", with the designator where
    // the locale counts 12 hours) in the current font.
    static int GetTimeTextWidth(CDC* dc);
    // The width a caption of the text width needs in the drawing flags'
    // caption form (tall captions 5/4, two-part captions 10/6), views and
    // paper alike; the margin is the caller's.
    static int GetCaptionTextRoom(int textWidth, DWORD flags);
    // The start and finish texts of a piece: a short appointment across
    // midnight ends its first piece and begins its last at the 00:00 of
    // its finish day (views and paper alike).
    static void GetPieceTimeTexts(const CKTAppointment& appointment, BOOL holdsStart, BOOL holdsEnd, CString& start,
                                  CString& finish);

    static BOOL Is24Hours();
    static BOOL IsDayFirst();
    static BOOL IsDayLeadingZero();
    static CString GetDateSeparator();
    static CString GetTimeSeparator();
    static CString GetTimeDesignator(BOOL am);

    // firstDayOfWeek counts 1 = Sunday .. 7 = Saturday.
    static COleDateTime GetWeekStart(const COleDateTime& date, int firstDayOfWeek);
    static int GetWeekNumber(const COleDateTime& date, int firstDayOfWeek, int rule);
    // Same year and day of the year (two invalid dates are the same day).
    static BOOL IsSameDay(const COleDateTime& date1, const COleDateTime& date2);
    // All-day for the time-row views: flagged so or lasting a day or more.
    static BOOL IsAllDayAppointment(const CKTAppointment& appointment);
    // Whether a view shows the appointment on the date's day.
    static BOOL IsAppointmentInDate(const CKTAppointment& appointment, const COleDateTime& date);

protected:
    CKTPlannerView();

    // Home or End within the row of days whose end is `target`: moves there,
    // or with Shift stretches the selection to it from its other end.
    void SelectToRowEnd(const COleDateTime& target, BOOL home, BOOL shift);

    // How a selected appointment of the owner's list shows while this
    // window drags appointments: kDrawAsIs, kDrawUnselected (a copy, or
    // back where it started) or kDrawNot (it is being moved).
    enum DragDraw : int { kDrawAsIs = 0, kDrawUnselected = 1, kDrawNot = 2 };
    DragDraw GetDragDraw(const CKTAppointment& appointment) const;
    // Draws an appointment's piece of a date, as unselected when asked.
    void DrawAppointmentOn(CDC* dc, CKTAppointment& appointment, const COleDateTime& date, BOOL unselected);
    // Draws the recurrence mark and the appointment's images from
    // room.left (which moves past them) at y; FALSE when one did not fit.
    BOOL DrawAppointmentImages(CDC* dc, const CKTAppointment& appointment, CRect& room, int y) const;
    // The owner's overflow image at the top-left corner of every rectangle.
    void DrawIconsAt(CDC* dc, int image, const CArray<CRect, CRect>& rects) const;
    // The owner's window, null while inactive or before it exists.
    CWnd* GetPlannerWnd() const;
    void RedrawPlanner() const;
    // Commits a resize through the owner; FALSE when it was refused.
    BOOL CommitCapturedAppointment(CKTAppointment* appointment, const COleDateTime& formerStart);
    // The start, finish and all-day flag saved when the capture began.
    void ApplySavedTimes(CKTAppointment* appointment) const;
    BOOL HasSavedTimes(const CKTAppointment* appointment) const;
    // Moves the grabbed edge of the captured appointment to date; a view
    // with its own edges (the timeline's left and right) overrides it.
    virtual void ResizeCaptured(const COleDateTime& date);

    CRect m_rectView;
    int m_nRowHeight = 0;
    int m_nHeaderScrollPos = 0, m_nHeaderScrollTotal = 0, m_nHeaderScrollPage = 0;
    int m_nScrollPos = 0, m_nScrollTotal = 0, m_nScrollPage = 0;
    int m_nHScrollPos = 0, m_nHScrollTotal = 0, m_nHScrollPage = 0;
    COleDateTime m_Date{0.0};
    COleDateTime m_DateStart{0.0};
    COleDateTime m_DateEnd{0.0};
    COleDateTime m_SelStart{0.0};
    COleDateTime m_SelEnd{0.0};
    CArray<CRect, CRect> m_ViewRects;
    CArray<CRect, CRect> m_UpRects;
    CArray<CRect, CRect> m_DownRects;
    COleDateTime m_dtCaptureStart{0.0};
    COleDateTime m_dtCaptureCurrent{0.0};
    int m_nDragFeedback = kFeedbackNone;
    CKTPlannerManagerCtrl* m_pPlanner = nullptr;
    CString m_strCaptionFormat;
    CFont m_Font;
    CFont m_FontBold;
    CFont m_FontVert;
    CFont m_FontLarge;
    CFont m_FontLargeBold;
    BOOL m_bActive = FALSE;
    CKTAppointmentStorage* m_pDragStorage = nullptr;
    CKTAppointmentArray m_arDragApps;
    UINT_PTR m_nEditTimer = 0;
    HCURSOR m_hCursorSizeWE = nullptr;
    HCURSOR m_hCursorSizeNS = nullptr;
    CKTAppointment* m_pCapturedApp = nullptr;
    int m_nCapturedHit = 0;
    COleDateTime m_dtCapturedStart{0.0};
    BOOL m_bCapturedChanged = FALSE;
    CKTAppointmentPropertyList m_CapturedProps;
    int m_nCaptureStartArea = 0, m_nCaptureArea = 0;
    UINT m_CaptureStartResource = 0, m_CaptureResource = 0;
    BOOL m_bUpdateToolTips = FALSE;
    CSize m_szPanStep{4, 4};

private:
    void PlaceScrollBars(const CRect& client);
    // Moves the drag copies with the content after a vertical scroll.
    void FollowScrollWithDragCopies();
    // The font the view made for itself from the regular one.
    void MakeDerivedFonts(HFONT font);
};
