// A planner's printed page: the base of the print objects the planner
// window makes for one print job. It lays the page out once per job in
// printer units (a header band with the dates, a footer band with the
// print time and page number, and a body the derived classes fill with
// day rectangles, captions and appointments) and draws one appointment
// piece on paper (KTPlannerPrintAppointment.cpp).
// Files: KTPlannerPrint.cpp (job, units, fonts, bands, captions, the
// appointment pass), KTPlannerPrintAppointment.cpp (one piece on paper).
// Thread contract: user-interface thread only.
#pragma once

#include "platform/afxgdi/GdiObject.h"
#include "platform/afxgdi/Geometry.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/COleDateTime.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/Object.h"
#include "toolkit/planner/KTAppointment.h"

class CDC;
class CStringArray;
class CKTAppointmentDrawStruct;
class CKTPlannerManagerCtrl;
struct CPrintInfo;

class CKTPlannerPrint : public CObject {
    DECLARE_DYNCREATE(CKTPlannerPrint)
public:
    CKTPlannerPrint();
    ~CKTPlannerPrint() override;
    CKTPlannerPrint(const CKTPlannerPrint&) = delete;
    CKTPlannerPrint& operator=(const CKTPlannerPrint&) = delete;

    virtual void SetCompressWeekend(BOOL) {}
    virtual BOOL IsCompressWeekend() const { return FALSE; }
    virtual void SetDrawTimeFinish(BOOL) {}
    virtual BOOL IsDrawTimeFinish() const { return TRUE; }
    virtual void SetMultiDayAcrossMidnight(BOOL) {}
    virtual BOOL IsMultiDayAcrossMidnight() const { return FALSE; }
    virtual void SetWeekBarType(int) {}
    virtual int GetWeekBarType() const { return 0; }

    // One page per job: no selection, no page numbers in the dialog.
    virtual void OnPreparePrinting(CPrintInfo* info);
    // Takes the planner's flags, dates, hours, appointments and font.
    virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info, CKTPlannerManagerCtrl* planner);
    // Lays the page out on the first call of the job, then the bands.
    virtual void OnPrint(CDC* dc, CPrintInfo* info);

    virtual void SetDrawPageHeader(BOOL draw) { m_bDrawPageHeader = draw; }
    virtual void SetDrawPageFooter(BOOL draw) { m_bDrawPageFooter = draw; }
    BOOL IsDrawPageHeader() const { return m_bDrawPageHeader; }
    BOOL IsDrawPageFooter() const { return m_bDrawPageFooter; }

    // Paints one piece of an appointment (its print drawing calls this).
    virtual void DrawAppointment(CDC* dc, CKTAppointment* appointment, CKTAppointmentDrawStruct* piece);

    void GetAppointmentColors(const CKTAppointment* appointment, COLORREF& background, COLORREF& text,
                              COLORREF& duration, COLORREF& frame) const;
    // The planner's drawing flags less the bits that never act on paper.
    DWORD GetDrawFlags() const { return m_dwDrawFlags & ~DWORD(0x2 | 0x10000); }
    int GetCaptionHeight() const;
    BOOL IsLongAppointment(const CKTAppointment* appointment) const;
    // The date in a picture of the user's locale (upper-cased with 0x400000).
    void FormatDate(const COleDateTime& date, CString& text, const CString& picture) const;

    const CRect& GetPageRect() const { return m_rectPage; }
    const CRect& GetHeaderRect() const { return m_rectHeader; }
    const CRect& GetFooterRect() const { return m_rectFooter; }
    int GetRowHeight() const { return m_nRowHeight; }
    int GetUnitX() const { return m_nUnitX; }
    int GetUnitY() const { return m_nUnitY; }
    const CArray<CRect, CRect>& GetDayRects() const { return m_arDayRects; }
    const CKTAppointmentArray& GetAppointments() const { return m_arApps; }
    // The planner is about to delete a stored appointment (a series with
    // the occurrences printed of it) or, given null, every one: the job
    // lets go of it and lays its page out again before the next page.
    virtual void ForgetAppointment(const CKTAppointment* appointment);
    const COleDateTime& GetStart() const { return m_dtStart; }
    const COleDateTime& GetEnd() const { return m_dtEnd; }
    const CString& GetCaptionFormat() const { return m_strCaptionFormat; }
    // Days from the first to the last printed date.
    int GetDaysCount() const;

    // Which times appointments show: 0x1 within one day, 0x2 at the ends
    // of long appointments, 0x4 none that need no text.
    DWORD m_dwTimeFlags = 7;

protected:
    virtual void SetDates(const COleDateTime&) {}
    virtual void GetCaptionFormatStrings(CStringArray&) {}
    virtual CString GetPageHeaderText() { return CString(); }
    virtual void PrepareLayout(CDC* dc, CPrintInfo* info);
    virtual void AdjustLayout(CDC*, CRect&) {}
    virtual void AdjustRects() {}
    virtual void AdjustAppointments() {}
    virtual void CalculateHeaderRect(CDC* dc, CPrintInfo* info);
    virtual void CalculateFooterRect(CDC* dc);
    virtual void CalculateCaptionFormat(CDC* dc);
    virtual void CheckVisibleAppointments(const COleDateTime& date, const CRect& rect, BOOL full);
    virtual void DrawPageHeader(CDC* dc);
    virtual void DrawPageFooter(CDC* dc);
    virtual void DrawPageBody(CDC*) {}
    // Bit 1: a piece of the date was not visible; bit 2: it lay below rect's top.
    virtual BYTE DrawAppointments(CDC* dc, const CRect& rect, const COleDateTime& date);
    virtual void FillCaption(CDC* dc, const CRect& rect);
    virtual void DrawCaptionForDate(CDC* dc, const CRect& rect, const COleDateTime& date, BOOL center, BOOL line,
                                    CBrush* brush);
    virtual void DrawCaption(CDC* dc, const CRect& rect, const CString& text, BOOL center, BOOL line, CBrush* brush);

    // The base drawing of a piece; a long piece's finish time ends
    // finishInset units short of its right edge.
    void DrawAppointmentPiece(CDC* dc, CKTAppointment* appointment, CKTAppointmentDrawStruct* piece, int finishInset);
    // Releases the appointments: the query's occurrence copies are deleted,
    // the others lose their print pieces.
    void FreeAppointments();
    // A font made afresh from a LOGFONT.
    static void RemakeFont(CFont& font, const LOGFONT& logFont);
    static BOOL IsDateGiven(const COleDateTime& date);

    CKTAppointmentArray m_arApps;
    CRect m_rectPage;
    int m_nRowHeight = 0;
    COleDateTime m_dtDate;
    COleDateTime m_dtStart;
    COleDateTime m_dtEnd;
    CArray<CRect, CRect> m_arDayRects;
    CBrush m_brWhite;
    CBrush m_brGray;
    CBrush m_brSilver;
    CPen m_penFrame;
    COLORREF m_clrPen = 0;
    COLORREF m_clrText = 0;
    int m_nUnitX = 0;
    int m_nUnitY = 0;
    CRect m_rectHeader;
    CRect m_rectFooter;
    BOOL m_bDrawPageHeader = TRUE;
    BOOL m_bDrawPageFooter = TRUE;
    CFont m_Font;
    CFont m_FontBold;
    CFont m_FontVert;
    CFont m_FontHeader;
    CFont m_FontFooter;
    COleDateTime m_dtPrint;
    UINT m_nCurrPage = 0;
    CString m_strCaptionFormat;
    BOOL m_bRecalcLayout = TRUE;
    DWORD m_dwDrawFlags = 0;
    double m_dFirstHour = 0.0;
    double m_dLastHour = 23.0;
    int m_nFirstDayOfWeek = 1;  // the planner's, 0 = Sunday
};
