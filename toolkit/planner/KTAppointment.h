// One planner event: start and finish, description, three colours, image
// indexes and the all-day flag. The same class is a plain appointment, the
// master of a recurring series (it owns a CKTRecurrence and the storage
// keeps it under its recurrence id) or an occurrence of a master for one
// date (a clone, made by CreateOccurrence and never stored as such).
// Times are wall-clock OLE dates without a zone.
#pragma once

#include "platform/mfc/Array.h"
#include "platform/mfc/COleDateTime.h"
#include "platform/mfc/CString.h"
#include "toolkit/planner/KTAppointmentDSMap.h"
#include "toolkit/planner/KTAppointmentPropertyImages.h"

class CDC;
class CWnd;
class CKTAppointment;
class CKTAppointmentEdit;
class CKTAppointmentPropertyList;
class CKTPlannerManagerCtrl;
class CKTPlannerPrint;
class CKTPlannerView;
class CKTRecurrence;

using CKTAppointmentArray = CArray<CKTAppointment*, CKTAppointment*>;

class CKTAppointment : public CObject {
    DECLARE_SERIAL(CKTAppointment)
public:
    // Property ids of GetProperties and SetProperties.
    enum : DWORD {
        kPropertyStart = 0,
        kPropertyFinish = 1,
        kPropertyDescription = 2,
        kPropertyBackground = 3,
        kPropertyDuration = 4,
        kPropertyText = 5,
        kPropertyImages = 6,
        kPropertyAllDay = 7
    };
    static constexpr COLORREF kDefaultColor = 0xFF000000u;
    static constexpr int kToolTipDescriptionLength = 256;

    CKTAppointment();
    CKTAppointment(const COleDateTime& start, const COleDateTime& finish, const CString& description,
                   COLORREF background = kDefaultColor, COLORREF duration = kDefaultColor,
                   COLORREF text = kDefaultColor);
    ~CKTAppointment() override;

    // ---- overridable behaviour ----
    virtual CString GetClipboardText() const { return m_strDescription; }
    virtual CString GetToolTipText() const;
    // Only appointments that answer TRUE are copied and dragged.
    virtual BOOL CanCopy() const { return TRUE; }
    // Ends the in-place edit: unless cancelled, a changed text becomes the
    // description (a changed occurrence becomes an exception). FALSE
    // without an edit, or while an earlier call is still ending it.
    virtual BOOL EndEdit(BOOL cancel);
    virtual void GetProperties(CKTAppointmentPropertyList& properties) const;
    // Skips a property whose value does not convert to its id's kind.
    virtual void SetProperties(const CKTAppointmentPropertyList& properties);
    // Hit codes: 0 outside, 1 inside, 2 on the leading bar, 3 top edge,
    // 4 bottom edge, 5 left edge, 6 right edge. Flags: 1 asks for the top
    // and bottom edges, 2 for the left and right ones.
    enum : int { kHitNowhere = 0, kHitInside, kHitLeadingBar, kHitTop, kHitBottom, kHitLeft, kHitRight };
    enum : DWORD { kHitVerticalEdges = 1, kHitHorizontalEdges = 2 };
    // Left and right edges for a long appointment, top and bottom otherwise.
    virtual int HitTest(CPoint point) const;
    virtual int HitTestEx(CPoint point, DWORD flags) const;
    // The visible piece of the date through the view (all of them for a
    // null date or while there are none).
    virtual void OnDrawDate(CDC* dc, CKTPlannerView* view, const COleDateTime& date);
    virtual void OnDraw(CDC* dc, CKTPlannerView* view);
    // Its visible print pieces through the print object set by SetPrinter.
    virtual void OnPrint(CDC* dc);
    // Only a selected appointment without an edit starts one.
    virtual BOOL BeginEdit(CWnd* parent);
    virtual CKTAppointmentEdit* CreateEdit(CWnd* parent);
    virtual void DestroyEdit();
    virtual CString GetAccessibleValue() const { return GetAccessibleDescription(); }
    virtual CString GetAccessibleDescription() const;
    virtual CString GetAccessibleName() const { return "Appointment"; }
    void Serialize(CArchive& archive) override;

    // ---- times ----
    const COleDateTime& GetStart() const { return m_dtStart; }
    const COleDateTime& GetFinish() const { return m_dtFinish; }
    // Nothing when both equal the current times; all-day cuts both to midnight.
    void SetInterval(const COleDateTime& start, const COleDateTime& finish);
    BOOL IsAllDay() const { return m_bAllDay; }
    void SetAllDay(BOOL allDay);
    // Finish - start, one day more when all-day.
    COleDateTimeSpan GetDuration() const;
    BOOL IsMultiDay(BOOL crossMidnight = FALSE) const;
    BOOL IsLong(BOOL crossMidnight = FALSE) const;

    // ---- texts and colours ----
    const CString& GetDescription() const { return m_strDescription; }
    void SetDescription(const CString& description);
    // The cached, lower-cased times without seconds ("9:05am").
    const CString& GetStartText() const { return m_strStart; }
    const CString& GetFinishText() const { return m_strFinish; }
    void UpdateTimeStrings();
    // time flags: 1 no minutes or seconds, 2 no seconds, 4 no marker, 8 24-hour.
    static CString FormatTime(const COleDateTime& date, DWORD flags, BOOL localeDefault, LCID locale);

    COLORREF GetBackgroundColor() const { return m_clrBackground; }
    void SetBackgroundColor(COLORREF color) { m_clrBackground = color; }
    COLORREF GetDurationColor() const { return m_clrDuration; }
    void SetDurationColor(COLORREF color) { m_clrDuration = color; }
    COLORREF GetTextColor() const { return m_clrText; }
    void SetTextColor(COLORREF color) { m_clrText = color; }
    BOOL IsSelected() const { return m_bSelected; }
    void SetSelected(BOOL selected) { m_bSelected = selected; }

    // ---- images ----
    const CKTAppointmentImageList& GetImages() const { return m_lstImages; }
    void SetImages(const CKTAppointmentImageList& images) { PlannerCopyImages(m_lstImages, images); }
    void AddImage(int index) { m_lstImages.AddTail(index); }
    // Removes every entry of the index; FALSE when there was none.
    BOOL RemoveImage(int index);
    INT_PTR GetImageCount() const { return m_lstImages.GetCount(); }

    // ---- recurrence ----
    BOOL IsRecurrence() const { return m_bRecurrence; }
    DWORD GetRecurrenceID() const { return m_RecurrenceID; }
    BOOL IsRecurrenceClone() const { return m_bRecurrenceClone; }
    const COleDateTime& GetRecurrenceDate() const { return m_dtRecurrenceClone; }
    BOOL IsRecurrenceException() const { return m_bRecurrenceException; }
    // A changed occurrence is an exception of its series.
    void SetRecurrenceException(BOOL exception) { m_bRecurrenceException = exception; }
    CKTRecurrence* GetRecurrence() const { return m_pRecurrence; }
    // Takes ownership; null makes the appointment plain.
    void SetRecurrence(CKTRecurrence* recurrence);
    void RemoveRecurrence();
    // A master's times from its rule.
    void UpdateFromRecurrence();
    // A new occurrence of master on date (caller owns it), or null.
    static CKTAppointment* CreateOccurrence(const CKTAppointment* master, const COleDateTime& date);

    UINT GetResourceID() const { return m_ResourceID; }
    void SetResourceID(UINT id) { m_ResourceID = id; }
    CKTPlannerPrint* GetPrinter() const { return m_pPrinter; }
    void SetPrinter(CKTPlannerPrint* printer) { m_pPrinter = printer; }

    // ---- drawing geometry: a piece per laid-out date, or the default
    // rectangle while there are none or for a null date ----
    void SetDrawRect(const CRect& rect, const COleDateTime& date);
    void SetPrintRect(const CRect& rect, const COleDateTime& date);
    CRect GetDrawRectForDate(const COleDateTime& date) const;
    CRect GetPrintRectForDate(const COleDateTime& date) const;
    CRect GetEditRectForDate(const COleDateTime& date) const;
    CRect GetTextRectForDate(const COleDateTime& date) const;
    BOOL IsToolTipNeeded(const COleDateTime& date) const;
    BOOL IsVisibleDraw(const COleDateTime& date) const;
    BOOL IsVisiblePrint(const COleDateTime& date) const;
    void SetVisibleDraw(BOOL visible, const COleDateTime& date);
    void SetVisiblePrint(BOOL visible, const COleDateTime& date);
    void ResetDraw();
    void ResetPrint();
    CRect GetBoundRect(BOOL first) const;
    BOOL PtInDrawRect(CPoint point) const;
    BOOL PtInTextRect(CPoint point) const;
    void SetEditRectFromPoint(CPoint point);
    void SetEditRectFromFirst();
    // Leaves the resizing edges out of a rectangle: left and right for a
    // long appointment, top and bottom for a short one drawn vertically.
    void DeflateEdges(CRect& rect, BOOL vertical, BOOL crossMidnight) const;
    // The width of a resizing edge (4 pixels at the system DPI).
    static int GetEdgeWidth();
    CKTAppointmentDSExMap& GetDrawMap() { return m_mapDraw; }
    CKTAppointmentDSMap& GetPrintMap() { return m_mapPrint; }
    CKTAppointmentEdit* GetEdit() const { return m_pWndInPlace; }
    void SetEditRect(const CRect& rect) { m_rectEdit = rect; }
    void SetTextRect(const CRect& rect) { m_rectText = rect; }
    void SetToolTipNeeded(BOOL needed) { m_bToolTipNeeded = needed; }

    // Sorts the first count elements in planner order. Mode 1 puts long
    // appointments first within a day; mode 2 orders by start alone.
    static void SortAppointments(CKTAppointmentArray& appointments, INT_PTR count, int mode, BOOL crossMidnight);

    void ResetState();

protected:
    COleDateTime m_dtStart;
    COleDateTime m_dtFinish;
    CString m_strDescription;
    CKTAppointmentImageList m_lstImages{10};
    COLORREF m_clrBackground = kDefaultColor;
    COLORREF m_clrDuration = kDefaultColor;
    COLORREF m_clrText = kDefaultColor;
    BOOL m_bSelected = FALSE;
    BOOL m_bAllDay = FALSE;
    BOOL m_bRecurrence = FALSE;
    DWORD m_RecurrenceID = 0;  // given by the storage
    BOOL m_bRecurrenceClone = FALSE;
    COleDateTime m_dtRecurrenceClone;
    BOOL m_bRecurrenceException = FALSE;
    CKTRecurrence* m_pRecurrence = nullptr;  // a master's series, owned
    CKTPlannerPrint* m_pPrinter = nullptr;   // not owned
    UINT m_ResourceID = 0;
    CString m_strStart;
    CString m_strFinish;
    // Drawing geometry of the views and of printing.
    CKTAppointmentDSExMap m_mapDraw;
    CKTAppointmentDSMap m_mapPrint;
    CRect m_rectDraw;
    CRect m_rectEdit;
    CRect m_rectText;
    BOOL m_bVisibleDraw = FALSE;
    BOOL m_bToolTipNeeded = FALSE;
    CRect m_rectPrint;
    BOOL m_bVisiblePrint = FALSE;
    CKTAppointmentEdit* m_pWndInPlace = nullptr;  // the in-place edit; it deletes itself when destroyed

private:
    friend class CKTAppointmentStorage;  // numbers the masters it stores
    friend class CKTAppointmentEdit;     // an edit destroyed with its parent lets go of the appointment

    void Store(CArchive& archive) const;
    void Load(CArchive& archive);
    void SetRecurrenceID(DWORD id) { m_RecurrenceID = id; }
    void ApplyTimeProperties(const CKTAppointmentPropertyList& properties);
    void ApplyOtherProperties(const CKTAppointmentPropertyList& properties);
    void CutToMidnight();
    void SetPieceRect(CKTAppointmentDSMap& map, CRect& single, const CRect& rect, const COleDateTime& date);
    int HitTestPiece(const CKTAppointmentDrawStruct& piece, CPoint point, DWORD flags) const;
    void DrawSingle(CDC* dc, CKTPlannerView* view);
    void FinishEdit(BOOL cancel, CKTPlannerManagerCtrl* planner);

    BOOL m_bEndingEdit = FALSE;  // an EndEdit is running
};
