// The planner window: a child window that owns the appointment storage,
// one view object per view type (one of them current), the clock icons,
// the overflow icons, three scroll bars, a drop target and source, the
// shown (queried) appointments and the selected ones. It keeps the
// calendar settings every view reads, keeps a linked month calendar in
// step and tells its owner about every change through the registered
// messages of KTPlannerMessages.h (some answers refuse a step).
// Files: KTPlannerManagerCtrl.cpp (data, creation, views, images,
// options), KTPlannerManagerDates.cpp (view types, dates, hours,
// resources), KTPlannerManagerApps.cpp (appointments and selection),
// KTPlannerManagerNotify.cpp (notifications, change operations,
// calendar link).
// Occurrence copies of a query live until the outermost operation of the
// window returns, so a caller holding one (the in-place edit, a resize,
// a drop) may use it after asking for an update with a new query.
// Thread contract: user-interface thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/afxgdi/CImageList.h"
#include "platform/afxwin/CToolTipCtrl.h"
#include "toolkit/controls/KTScrollBar.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/planner/KTPlannerDropSource.h"
#include "toolkit/planner/KTPlannerDropTarget.h"
#include "toolkit/planner/KTPlannerView.h"

class CKTAppointmentBaseStorage;
class CKTCalendar;
class CKTPlannerClockIcons;
class CKTPlannerPrint;
struct CPrintInfo;
class CKTPlannerManagerCtrl;

class CKTPlannerManagerCtrl : public CKTWnd {
    DECLARE_DYNCREATE(CKTPlannerManagerCtrl)
public:
    enum Type : int { kDay = 0, kWorkWeek = 1, kWeek = 2, kMonth = 3, kMulti = 4, kSchedule = 5, kWeekDays = 6 };
    static constexpr int kViewCount = 7;
    enum ChangeOperation : int { kNoOperation = 0, kCut = 1, kPaste = 2, kDrag = 3, kDrop = 4 };
    static constexpr UINT kScrollVertId = 1;
    static constexpr UINT kScrollHeaderId = 3;
    static constexpr UINT kScrollHorzId = 4;
    static constexpr COLORREF kDefaultColor = 0xFF000000u;

    // The day, work-week, multi-resource, schedule and week-days views.
    static BOOL IsDayType(int type) { return type == 0 || type == 1 || type == 4 || type == 5 || type == 6; }

    explicit CKTPlannerManagerCtrl(CRuntimeClass* storageClass = nullptr, CRuntimeClass* clockIconsClass = nullptr);
    ~CKTPlannerManagerCtrl() override;

    // ---- creation, ownership and views (KTPlannerManagerCtrl.cpp) ----
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetStorageRTC(CRuntimeClass* storageClass, BOOL deleteOld = TRUE);
    void SetClockIconsRTC(CRuntimeClass* clockIconsClass, BOOL deleteOld = TRUE);
    CKTAppointmentBaseStorage* GetStorage() const { return m_pAppsStorage; }
    BOOL IsMultiResourceStorage() const { return m_bMultiResourceStorage; }
    CKTPlannerClockIcons* GetClockIcons() const { return m_pClockIcons; }
    virtual CKTPlannerView* CreateView(int type);
    CKTPlannerView* GetView(int type) const;
    CKTPlannerView* GetCurrentView() const { return m_pCurrentView; }
    virtual CScrollBar* GetHeaderScrollBarCtrl(BOOL vertical) const;
    // The views' question about a span of time (KTPlannerView.h): a hosting
    // manager view answers it; without one the window has no opinion (0)
    // and leaves the record as the view preset it.
    virtual int GetIntervalType(UINT resourceId, const COleDateTime& start, const COleDateTime& finish,
                                CKTPlannerTimeIntervalInfo& info);
    CScrollBar* GetScrollBarCtrl(int bar) const;
    // The overflow icons: 0 the toolkit's, else the owner's bitmap.
    BOOL SetImages(UINT resourceId, COLORREF transparent = 0xFF00FF, BOOL scale = TRUE);
    const CImageList& GetImages() const { return m_ImageList; }
    CSize GetImageSize() const { return m_szImage; }
    BOOL IsDefaultImages() const { return m_bDefaultImages; }
    HICON GetImageIcon(int index) const;
    // The shared appointment images (loaded on first use).
    static CImageList& GetAppointmentImages();
    static CSize GetAppointmentImageSize();
    static void DrawAppointmentImage(CDC* dc, CPoint point, int index);
    static CString GetMonthName(int month, BOOL abbreviated, LCID locale = LOCALE_USER_DEFAULT);
    // day 0 = Monday.
    static CString GetDayName(int day, BOOL abbreviated, LCID locale = LOCALE_USER_DEFAULT);
    // 0 = Sunday.
    static int GetFirstDayOfWeek();
    static BOOL Is24HourTime();

    // ---- view type and dates (KTPlannerManagerDates.cpp) ----
    void SetType(int type, BOOL redraw = TRUE);
    int GetType() const { return m_Type; }
    void SetDate(const COleDateTime& date, BOOL redraw = TRUE);
    COleDateTime GetDate() const;
    COleDateTime GetDateStart() const;
    COleDateTime GetDateEnd() const;
    void GetSelection(COleDateTime& start, COleDateTime& end) const;
    int GetViewDuration() const;
    void SetDateInterval(const COleDateTime& first, const COleDateTime& last, BOOL redraw = TRUE);
    virtual void OnDateChanged();
    int GetFirstWorkingHour(BOOL ignoreResource = FALSE) const;
    int GetFirstWorkingMinute(BOOL ignoreResource = FALSE) const;
    int GetLastWorkingHour(BOOL ignoreResource = FALSE) const;
    int GetLastWorkingMinute(BOOL ignoreResource = FALSE) const;
    // The working time as the view hours show it (the resource's unless ignored).
    int GetFirstVisibleWorkingHour(BOOL ignoreResource = FALSE) const;
    int GetFirstVisibleWorkingMinute(BOOL ignoreResource = FALSE) const;
    int GetLastVisibleWorkingHour(BOOL ignoreResource = FALSE) const;
    int GetLastVisibleWorkingMinute(BOOL ignoreResource = FALSE) const;
    int GetTimeDelta() const;
    BOOL IsCompressWeekend(int type = -1) const;
    DWORD GetDrawFlags() const;
    UINT GetCurrentResourceID() const;
    BOOL SetCurrentResourceID(UINT id, BOOL redraw = TRUE, BOOL notify = FALSE);
    // The zero-length selection at the first visible working time of a day.
    COleDateTime GetDefaultSelectionStart(const COleDateTime& date) const;

    // ---- options (KTPlannerManagerCtrl.cpp) ----
    // View and print hours: 0 <= first <= last <= 23; working hours
    // 0:00 <= start <= end <= 24:00; minutes below 60.
    void SetWorkingHourInterval(double first, double last, BOOL redraw = TRUE);
    double GetFirstWorkingHourValue() const { return m_dFirstWorkingHour; }
    double GetLastWorkingHourValue() const { return m_dLastWorkingHour; }
    void SetViewHourInterval(double first, double last, BOOL redraw = TRUE);
    double GetFirstViewHour() const { return m_dFirstViewHour; }
    double GetLastViewHour() const { return m_dLastViewHour; }
    void SetPrintHourInterval(double first, double last);
    double GetFirstPrintHour() const { return m_dFirstPrintHour; }
    double GetLastPrintHour() const { return m_dLastPrintHour; }
    void SetTimeDelta(int code, BOOL redraw = TRUE);
    void SetScheduleHourly(BOOL hourly, BOOL redraw = TRUE);
    BOOL IsScheduleHourly() const { return m_bScheduleHourly; }
    // 1..7 days.
    void SetWorkWeekDays(int days, BOOL redraw = TRUE);
    int GetWorkWeekDays() const { return m_nWorkWeekDays; }
    void SetReadOnly(BOOL readOnly = TRUE) { m_bReadOnly = readOnly; }
    BOOL IsReadOnly() const { return m_bReadOnly; }
    void SetNotifyParent(BOOL notify) { m_bNotifyParent = notify; }
    BOOL IsNotifyParent() const { return m_bNotifyParent; }
    void SetNotifyWnd(CWnd* window) { m_pWndNotify = window; }
    CWnd* GetNotifyWnd() const { return m_pWndNotify; }
    void SetToolTips(BOOL on, BOOL always = FALSE, BOOL wholeRect = FALSE);
    BOOL IsToolTips() const { return m_bToolTips; }
    BOOL IsToolTipsAlways() const { return m_bToolTipsAlways; }
    BOOL IsToolTipsWholeRect() const { return m_bToolTipsWholeRect; }
    // Own flags replace the look's until SetDefaultDrawFlags.
    void SetDrawFlags(DWORD flags, BOOL redraw = TRUE);
    void SetDefaultDrawFlags(BOOL redraw = TRUE);
    BOOL IsDefaultDrawFlags() const { return m_bDefaultDrawFlags; }
    void SetWeekIsWeekDays(BOOL weekDays) { m_bWeekIsWeekDays = weekDays; }
    BOOL IsWeekIsWeekDays() const { return m_bWeekIsWeekDays; }
    void SetDefaultMultiStorage(BOOL multi) { m_bDefaultMultiStorage = multi; }
    void SetDragScroll(BOOL on) { m_bDragScroll = on; }
    BOOL IsDragScroll() const { return m_bDragScroll; }
    void SetScrollBars(BOOL use, BOOL header, BOOL redraw = TRUE);
    BOOL IsUseScrollBars() const { return m_bUseScrollBars; }
    BOOL IsHeaderScrollBar() const { return m_bHeaderScrollBar; }
    void SetScrollBarBackgroundColor(COLORREF color, BOOL redraw = TRUE);
    COLORREF GetScrollBarBackgroundColor() const { return m_clrScrollBarBackground; }

    // ---- appointments and selection (KTPlannerManagerApps.cpp) ----
    BOOL AddAppointment(CKTAppointment* appointment, BOOL query = TRUE, BOOL redraw = TRUE);
    // oldStart: where the appointment started before the change (the zero
    // date when it did not move).
    BOOL UpdateAppointment(CKTAppointment* appointment, const COleDateTime& oldStart, BOOL query = TRUE,
                           BOOL redraw = TRUE);
    void RemoveSelectedAppointments(BOOL query = TRUE, BOOL redraw = TRUE);
    BOOL RemoveAllAppointments(BOOL redraw = TRUE);
    virtual void QueryAppointments();
    virtual void QueryAppointments(CKTAppointmentArray& appointments, const COleDateTime& from,
                                   const COleDateTime& to);
    // Ends a running capture and in-place edit, then frees the shown set.
    virtual void ClearQuery();
    INT_PTR GetQueryAppointmentsCount() const { return m_arQueryApps.GetSize(); }
    // index counts from 1; null outside 1..count and for a removed entry.
    CKTAppointment* GetQueryAppointment(INT_PTR index) const;
    const CKTAppointmentArray& GetQueryAppointments() const { return m_arQueryApps; }
    void SelectAppointment(CKTAppointment* appointment, BOOL select = TRUE, BOOL redraw = TRUE);
    void ClearAppointmentSelection(BOOL redraw = TRUE);
    void RestoreAppointmentSelection(const CKTAppointmentList& appointments, BOOL redraw = TRUE);
    POSITION GetFirstSelectedAppointment() const { return m_lsSelectedApps.GetHeadPosition(); }
    CKTAppointment* GetNextSelectedAppointment(POSITION& position) const;
    INT_PTR GetSelectedAppointmentsCount() const { return m_lsSelectedApps.GetCount(); }
    const CKTAppointmentList& GetSelectedAppointments() const { return m_lsSelectedApps; }
    BOOL EnsureVisible(const CKTAppointment* appointment, BOOL redraw = TRUE);
    // Sorts the shown appointments in the current view's order; the entries
    // of removed ones (null) go to the end.
    void SortShownAppointments();
    CKTAppointment* GetRecurrence(DWORD recurrenceID) const;
    // Moves every appointment by the span, forward with add.
    void OffsetAppointments(CKTAppointmentArray& appointments, const COleDateTimeSpan& span, BOOL add);
    virtual void AdjustLayout(BOOL redraw = TRUE);

    // ---- printing (KTPlannerManagerPrint.cpp): one print object per job,
    // of the class given or the one that suits the current view ----
    virtual void OnPrint(CDC* dc, CPrintInfo* info);
    virtual void CreatePrinter(CPrintInfo* info, CRuntimeClass* printClass);
    virtual void BeginPrinting(CDC* dc, CPrintInfo* info, CRuntimeClass* printClass);
    virtual void EndPrinting(CDC* dc, CPrintInfo* info);
    CKTPlannerPrint* GetPrinter() const { return m_pPrinter; }

    // Keeps occurrence copies and query results alive until the outermost
    // holder goes; every window operation holds one.
    class QueryHold {
    public:
        explicit QueryHold(CKTPlannerManagerCtrl& planner);
        ~QueryHold();
        QueryHold(const QueryHold&) = delete;
        QueryHold& operator=(const QueryHold&) = delete;

    private:
        CKTPlannerManagerCtrl& m_planner;
    };

    // ---- notifications, change operations, calendar link (KTPlannerManagerNotify.cpp) ----
    // Sent (or posted) to the notify window, else the parent; 0 without either.
    virtual LRESULT NotifyParent(UINT message, WPARAM wParam, LPARAM lParam, BOOL post = FALSE);
    // Begins (1..4) or ends (0) a change operation. Without notifications
    // an operation begins unasked.
    BOOL SetChangeOperation(int operation, BOOL result = FALSE);
    int GetChangeOperation() const { return m_ChangeOperation; }
    // Links the calendar both ways (null unlinks); either side's
    // destruction ends the link.
    void SetCalendar(CKTCalendar* calendar);
    CKTCalendar* GetCalendar() const { return m_pWndCalendar; }
    void UpdateCalendarsSelection(CKTCalendar* calendar = nullptr, BOOL redraw = TRUE);
    void UpdateCalendarsMarks(CKTCalendar* calendar = nullptr, BOOL redraw = TRUE);
    void UpdateCalendarsState(CKTCalendar* calendar = nullptr, BOOL redraw = TRUE);
    // The days from first to last on which the appointments fall (a finish
    // at 00:00 ends the day before, unless all-day), one entry per
    // appointment and day; days outside first..last are left out, however
    // long an appointment runs.
    static void CollectMarkedDates(const CKTAppointmentArray& appointments, const COleDateTime& first,
                                   const COleDateTime& last, std::vector<COleDateTime>& marks);
    // The selected days a calendar shows for the planner's range.
    void GetCalendarRange(COleDateTime& first, int& days) const;
    // Drops appointments on a date (a calendar day); FALSE when none moved.
    virtual BOOL DropToDate(COleDataObject* data, DROPEFFECT effect, const COleDateTime& date);
    // The span the mouse selected; a hosting manager view hears of it.
    virtual void OnSelectTimeInterval(const COleDateTime& start, const COleDateTime& end);

    // ---- clipboard and drag and drop (KTPlannerManagerClipboard.cpp, KTPlannerManagerDrop.cpp) ----
    virtual BOOL Cut();
    virtual BOOL IsCutEnabled() const;
    virtual BOOL Copy();
    virtual BOOL IsCopyEnabled() const;
    // The zero date pastes at the start of the selection.
    virtual BOOL Paste(const COleDateTime& date = COleDateTime(0.0));
    virtual BOOL IsPasteEnabled() const;
    // Whether a data object carries appointments.
    static BOOL IsDataAvailable(COleDataObject* data);
    // The selected appointments that may be copied; FALSE when none.
    BOOL WriteSelectedAppointments(CFile* file) const;
    // Reads a payload; a valid target other than the zero date moves the
    // earliest (aligned to the view type and scale code) onto it and the
    // others with it. FALSE, with nothing left behind, for a bad payload.
    BOOL ReadAppointments(CFile* file, CKTAppointmentArray& appointments, int type, const COleDateTime& target,
                          int scaleCode);
    BOOL PasteFromFile(CFile* file, const COleDateTime& target);
    // Reads the appointments a drag carries (for the view's feedback).
    BOOL ReadDragAppointments(COleDataObject* data, CKTAppointmentArray& appointments, const COleDateTime& target);
    // Drags the selected appointments; the drop effect, 0 when none.
    DROPEFFECT StartDragDrop();
    void StopDragDrop();
    virtual DROPEFFECT OnDragEnter(COleDataObject* data, DWORD keyState, CPoint point);
    virtual DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, CPoint point);
    virtual void OnDragLeave();
    virtual BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point);
    virtual DROPEFFECT OnDragScroll(DWORD keyState, CPoint point);
    void GetDragScrollRect(CRect& rect) const;
    // All 0 unless drag scrolling is on.
    void GetDragScrollInsets(CRect& insets) const;
    BOOL ScrollByCode(UINT code, BOOL doScroll);
    CKTPlannerDropSource& GetDropSource() { return m_DropSource; }
    // The last drop left out an appointment the storage or owner refused:
    // a move answers copy so that the source keeps its originals.
    BOOL IsDropIncomplete() const { return m_bDropIncomplete; }

    // ---- capture and drag state the views read ----
    BOOL IsCaptured() const { return m_bCaptured; }
    void SetCaptured(BOOL captured) { m_bCaptured = captured; }
    BOOL IsDragDrop() const { return m_bDragDrop; }
    DROPEFFECT GetDragEffect() const { return m_DragEffect; }
    const COleDateTime& GetDropDate() const { return m_dtDrop; }
    // ---- painting (KTPlannerManagerPaint.cpp) ----
    // Through a memory bitmap of the part left of and above the scroll bars.
    virtual void OnDraw(CDC* dc);
    // The current view into the part left of and above the scroll bars.
    virtual void DrawView(CDC* dc);
    CRect GetDrawRect() const;

    // ---- input (KTPlannerManagerInput.cpp) ----
    // The current view's hit tests of a point (0 without a view).
    virtual int HitTest(CPoint point) const;
    virtual int HitTestArea(CPoint point) const;
    virtual int HitTestAppointment(CPoint point) const;
    // The mouse capture of a click the view takes on; the view is told.
    void StartCapture();
    void StopCapture();
    // Captured, appointments selected and the mouse moved past the drag distance.
    BOOL IsDragStartPossible() const;
    // The point of the mouse message the window is handling, in client
    // coordinates; FALSE outside one (the cursor is all there is then).
    BOOL GetHandledMousePoint(CPoint& point) const;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* message) override;
    BOOL OnGesturePan(POINT from, POINT to, SIZE& overPan) override;
    // Appointments with a piece in sight, in the order of the shown list.
    void GetShownAppointments(CKTAppointmentArray& shown) const;
    static BOOL IsShownAppointment(const CKTAppointment* appointment);

    // ---- tooltips and accessibility (KTPlannerManagerTips.cpp) ----
    // Rebuilds the tooltip tools: the view's own, then the appointments'.
    virtual void UpdateToolTips();
    virtual void UpdateToolTipInfo(CKTAppointment* appointment);
    virtual void AddToolTipInfo(const CRect& rect);
    virtual void ClearToolTipInfo();
    CToolTipCtrl* GetToolTip() const { return m_pToolTip; }
    int GetToolTipCount() const { return m_nTipCount; }
    HRESULT get_accChildCount(long* count) override;
    HRESULT get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT get_accName(VARIANT child, BSTR* name) override;
    HRESULT get_accValue(VARIANT child, BSTR* value) override;
    HRESULT get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT get_accState(VARIANT child, VARIANT* state) override;
    HRESULT get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT accLocation(long* left, long* top, long* width, long* height, VARIANT child) override;
    HRESULT accHitTest(long left, long top, VARIANT* child) override;
    HRESULT accDoDefaultAction(VARIANT child) override;
    virtual void OnGetWeekBarText(CString&, const COleDateTime&, CWnd*) {}

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PostNcDestroy() override {}

    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    // The square between the two scroll bars when both show.
    void DrawScrollCorner(CDC* dc);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnVScroll(UINT code, UINT position, CScrollBar* scrollBar);
    void OnHScroll(UINT code, UINT position, CScrollBar* scrollBar);
    BOOL OnSetCursor(CWnd* window, UINT hit, UINT message);
    void OnCancelMode();
    // Only under a manager view: the menu goes to it, a keyboard's with the
    // point of the first selected appointment or of the selected span.
    void OnContextMenu(CWnd* window, CPoint point);
    CRect SelectedSpanRect() const;
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnTimer(UINT_PTR id);
    void OnSize(UINT type, int width, int height);
    void OnSettingChange(UINT flags, LPCSTR section);
    LRESULT OnTimeChange(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetPlannerFont(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetPlannerFont(WPARAM wParam, LPARAM lParam);
    // A week or month view's caption or week-bar click: the day view of
    // the date under the point, or the week of the row.
    void NavigateFromCaption(int hit, CPoint point);
    // The window procedure itself, after the point of a mouse message is noted.
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    BOOL TabToAppointment(BOOL backwards);
    // F2: only the first selected appointment stays selected and is edited.
    BOOL EditFirstSelected();
    void CreateToolTip();
    void DestroyToolTip();
    void RecreateToolTip(WPARAM types);
    BOOL AnswerToolTip(NMTTDISPINFOA* info);
    CKTAppointment* GetAccessibleAppointment(long child) const;
    static CRect AccessibleRect(const CKTAppointment& appointment);
    CToolTipCtrl* m_pToolTip = nullptr;
    int m_nTipCount = 0;
    LRESULT OnDpiChangedAfterParent(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    BOOL m_bReadOnly = FALSE;
    CKTScrollBar m_wndScrollHeader;
    CKTScrollBar m_wndScrollVert;
    CKTScrollBar m_wndScrollHorz;
    BOOL m_bUseScrollBars = TRUE;
    BOOL m_bHeaderScrollBar = TRUE;
    COLORREF m_clrScrollBarBackground = kDefaultColor;
    double m_dFirstWorkingHour = 9.0;
    double m_dLastWorkingHour = 18.0;
    double m_dFirstViewHour = 0.0;
    double m_dLastViewHour = 23.0;
    double m_dFirstPrintHour = 0.0;
    double m_dLastPrintHour = 23.0;
    int m_nWorkWeekDays = 5;
    int m_Type = kDay;
    int m_ChangeOperation = kNoOperation;
    CKTAppointmentArray m_arQueryApps;
    CKTAppointmentList m_lsSelectedApps{10};
    int m_TimeDelta = 0;
    BOOL m_bScheduleHourly = FALSE;
    CImageList m_ImageList;
    CSize m_szImage{0, 0};
    BOOL m_bDefaultImages = TRUE;
    CKTPlannerView* m_pViews[kViewCount] = {};
    CKTPlannerView* m_pCurrentView = nullptr;
    CKTPlannerDropTarget m_DropTarget;
    CKTPlannerDropSource m_DropSource;
    BOOL m_bCaptured = FALSE;
    CWnd* m_pWndPrevCapture = nullptr;
    CPoint m_ptCaptureStart{0, 0};
    CPoint m_ptCaptureCurrent{0, 0};
    BOOL m_bHandlingMouse = FALSE;
    CPoint m_ptHandledMouse{0, 0};
    BOOL m_bDragDrop = FALSE;
    DROPEFFECT m_DragEffect = DROPEFFECT_NONE;
    COleDateTime m_dtDrop{0.0};
    BOOL m_bDropRefused = FALSE;
    BOOL m_bDropIncomplete = FALSE;
    BOOL m_bNotifyParent = TRUE;
    CWnd* m_pWndNotify = nullptr;
    COleDateTime m_dtCalendarFirst{0.0};
    COleDateTime m_dtCalendarLast{0.0};
    CKTAppointmentBaseStorage* m_pAppsStorage = nullptr;
    BOOL m_bMultiResourceStorage = FALSE;
    CKTPlannerClockIcons* m_pClockIcons = nullptr;
    CKTPlannerPrint* m_pPrinter = nullptr;  // the running print job's, owned
    CKTCalendar* m_pWndCalendar = nullptr;
    BOOL m_bToolTips = TRUE;
    BOOL m_bToolTipsAlways = FALSE;
    BOOL m_bToolTipsWholeRect = FALSE;
    BOOL m_bDefaultDrawFlags = TRUE;
    DWORD m_dwDrawFlags = 0;
    BOOL m_bWeekIsWeekDays = FALSE;
    BOOL m_bDefaultMultiStorage = FALSE;
    BOOL m_bDragScroll = FALSE;

private:
    friend class QueryHold;

    // Switches redrawing off for a step and back on when it goes.
    class RedrawOff {
    public:
        RedrawOff(CKTPlannerManagerCtrl& planner, BOOL redraw);
        ~RedrawOff();
        RedrawOff(const RedrawOff&) = delete;
        RedrawOff& operator=(const RedrawOff&) = delete;
        void Restore();

    private:
        CKTPlannerManagerCtrl& m_planner;
        BOOL m_bRedraw;
        BOOL m_bOff = FALSE;
    };

    void DeleteViews();
    // The whole layout, or only the appointments' rectangles, then a repaint.
    void Relayout(BOOL complete, BOOL redraw);
    void RedrawNow();
    BOOL IsInAllDayArea(const CKTAppointment* appointment) const;
    BOOL IsAllDayType() const;
    BOOL IsCrossMidnight() const;
    void ForgetQueryEntry(const CKTAppointment* appointment);
    // Frees occurrence copies whose query ended, once no holder remains.
    void RetireClones(CKTAppointmentArray& appointments);
    void FreeRetired();
    void PlaceSelection(const COleDateTime& start, const COleDateTime& end);
    void RunSetDate(const COleDateTime& day);
    void UnlinkCalendar();
    // The drop's steps shared by a drop on the window and on a calendar day.
    BOOL BeginDrop(BOOL internal);
    void EndDrop(BOOL internal, BOOL result);
    // Adds dropped appointments (an internal move asks BEFORE_UPDATE and
    // tells UPDATE instead of ADD); the last added interval in start/finish.
    // FALSE when one was refused (and deleted) or the storage failed (the
    // rest deleted).
    BOOL AddDropped(CKTAppointmentArray& appointments, BOOL internalMove, BOOL copyMode, UINT resource,
                    COleDateTime& start, COleDateTime& finish, BOOL dayLike, BOOL inHeader);
    BOOL AddDroppedOne(CKTAppointment* appointment, BOOL internalMove, BOOL copyMode, UINT resource,
                       COleDateTime& start, COleDateTime& finish, BOOL dayLike, BOOL inHeader);
    void TakeDraggedOccurrencesOutOfSelection(UINT resource);
    static void DeleteAppointments(CKTAppointmentArray& appointments);

    CKTAppointmentArray m_arRetiredApps;
    int m_nQueryHolds = 0;
    // Appointments removed from the storage so far: a call that told the
    // owner first sees whether the appointment it holds may have gone.
    int m_nRemovals = 0;
};
