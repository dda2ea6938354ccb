// The print job of a planner page: units, fonts, bands, captions and the
// appointment pass.
#include "toolkit/planner/print/KTPlannerPrint.h"

#include <cmath>

#include "platform/afxframe/CPrintDialog.h"
#include "platform/afxframe/CPrintInfo.h"
#include "platform/afxgdi/Dc.h"
#include "platform/base/Locale.h"
#include "platform/base/Kernel.h"
#include "toolkit/planner/KTAppointmentDrawStruct.h"
#include "toolkit/planner/KTPlannerDayMath.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/KTPlannerView.h"
#include "toolkit/planner/print/KTPlannerPrintPiece.h"

// Run-time class creation needs a default constructor, so a job's settings arrive through the
// setters and OnBeginPrinting.
IMPLEMENT_DYNCREATE(CKTPlannerPrint, CObject)

namespace {

// Halves go upward: 6.25 gives 6, 2.5 gives 3 and -2.5 gives -2.
int PrintRoundHalfUp(double value)
{
    return static_cast<int>(std::floor(value + 0.5));
}


}  // namespace

// The brushes do not depend on the printer and last as long as the object. The pen and fonts wait
// for OnBeginPrinting, which knows the resolution.
CKTPlannerPrint::CKTPlannerPrint()
{
    m_brWhite.CreateSolidBrush(RGB(255, 255, 255));
    m_brGray.CreateSolidBrush(RGB(0xE4, 0xE4, 0xE4));
    m_brSilver.CreateSolidBrush(RGB(0xC0, 0xC0, 0xC0));
}

CKTPlannerPrint::~CKTPlannerPrint()
{
    FreeAppointments();
}

// Runs before each new query and again on destruction. ResetPrint is called on appointments the
// job does not own, so they must still exist here; ForgetAppointment drops those that are about to
// go.
void CKTPlannerPrint::FreeAppointments()
{
    for (INT_PTR i = 0; i < m_arApps.GetSize(); ++i) {
        CKTAppointment* appointment = m_arApps[i];
        if (appointment == nullptr) continue;
        if (appointment->IsRecurrenceClone()) {
            delete appointment;
        } else {
            appointment->ResetPrint();
        }
    }
    m_arApps.RemoveAll();
}

// Matches in one of four ways: null takes everything, the same pointer takes that entry, a series
// takes the job's copies with its recurrence ID, and a single occurrence takes the copy with the
// same ID and day.
void CKTPlannerPrint::ForgetAppointment(const CKTAppointment* appointment)
{
    const BOOL series = appointment != nullptr && appointment->IsRecurrence() && !appointment->IsRecurrenceClone();
    const BOOL occurrence = appointment != nullptr && appointment->IsRecurrenceClone();
    // Running backwards keeps the remaining indexes right after RemoveAt.
    for (INT_PTR i = m_arApps.GetSize() - 1; i >= 0; --i) {
        CKTAppointment* held = m_arApps[i];
        if (held == nullptr) continue;
        // The occurrence copies are the job's own; the others the storage's.
        const BOOL ownCopy = held->IsRecurrenceClone();
        const BOOL sameSeries = ownCopy && appointment != nullptr &&
                                held->GetRecurrenceID() == appointment->GetRecurrenceID();
        // An occurrence removed from its series: the job's copy of that date goes.
        const BOOL sameOccurrence = occurrence && sameSeries &&
                                    PlannerDayNumber(held->GetRecurrenceDate()) ==
                                        PlannerDayNumber(appointment->GetRecurrenceDate());
        const BOOL gone = appointment == nullptr || held == appointment || (series && sameSeries) || sameOccurrence;
        if (!gone) continue;
        m_arApps.RemoveAt(i);
        // Only the job's own copies are deleted. A stored appointment is just dropped from the
        // array, since its deletion belongs to the caller's side.
        if (ownCopy) delete held;
    }
    // The next OnPrint then runs PrepareLayout again, so no rectangle or visibility result from
    // the old set is used.
    m_bRecalcLayout = TRUE;
}

// A valid date with a value of about zero, as a default-constructed COleDateTime holds, stands for
// "no date". An invalid date still counts as given.
BOOL CKTPlannerPrint::IsDateGiven(const COleDateTime& date)
{
    return date.GetStatus() != COleDateTime::valid || std::fabs(date.m_dt) > kPlannerHalfSecond;
}

int CKTPlannerPrint::GetDaysCount() const
{
    // Both end dates count, so dates four days apart give 5 and a single day gives 1.
    return static_cast<int>(PlannerWholeDays(PlannerLinearDays(m_dtEnd) - PlannerLinearDays(m_dtStart))) + 1;
}

int CKTPlannerPrint::GetCaptionHeight() const
{
    // Multiplying before dividing keeps the precision: a row of 50 gives 250 / 4 = 62. The height
    // is zero until PrepareLayout has measured the row.
    return (GetDrawFlags() & 0x200000) != 0 ? m_nRowHeight * 5 / 4 : m_nRowHeight;
}

BOOL CKTPlannerPrint::IsLongAppointment(const CKTAppointment* appointment) const
{
    return appointment != nullptr && appointment->IsLong(IsMultiDayAcrossMidnight());
}

void CKTPlannerPrint::FormatDate(const COleDateTime& date, CString& text, const CString& picture) const
{
    CKTPlannerView::FormatDate(text, date, picture, LOCALE_USER_DEFAULT);
    if ((GetDrawFlags() & 0x400000) != 0) text.MakeUpper();
}

void CKTPlannerPrint::RemakeFont(CFont& font, const LOGFONT& logFont)
{
    // GDI does not delete a font that is still selected into a DC, so the methods that select one
    // of these fonts put the previous one back before returning.
    if (font.GetSafeHandle() != nullptr) font.DeleteObject();
    font.CreateFontIndirect(&logFont);
}

// ---- the job ----

void CKTPlannerPrint::OnPreparePrinting(CPrintInfo* info)
{
    if (info == nullptr) return;
    info->SetMinPage(1);
    info->SetMaxPage(1);
    if (info->m_pPD != nullptr) info->m_pPD->m_pd.Flags |= PD_NOSELECTION | PD_NOPAGENUMS;
}

void CKTPlannerPrint::OnBeginPrinting(CDC* dc, CPrintInfo* info, CKTPlannerManagerCtrl* planner)
{
    if (planner == nullptr || planner->GetSafeHwnd() == nullptr || info == nullptr || dc == nullptr ||
        dc->GetSafeHdc() == nullptr) {
        return;
    }
    // These values are copied so that the layout and drawing code work from the job's own state
    // and need not ask the planner again.
    m_dwDrawFlags = planner->GetDrawFlags();
    m_bRecalcLayout = TRUE;
    m_dtDate = planner->GetDate();
    m_dtStart = planner->GetDateStart();
    m_dtEnd = planner->GetDateEnd();
    m_dFirstHour = std::floor(planner->GetFirstPrintHour());
    m_dLastHour = std::floor(planner->GetLastPrintHour());
    m_nFirstDayOfWeek = CKTPlannerManagerCtrl::GetFirstDayOfWeek();
    // Comes after the dates and first weekday are set and before the query, so an override can
    // build on them and change the printed range that the query uses.
    SetDates(m_dtDate);

    FreeAppointments();
    planner->QueryAppointments(m_arApps, m_dtStart, m_dtEnd);

    LOGFONT logFont{};
    HFONT planned = reinterpret_cast<HFONT>(planner->SendMessage(WM_GETFONT));
    // WM_GETFONT returns null when the window uses the system font; the default GUI font then
    // stands in.
    if (planned == nullptr || ::GetObject(planned, sizeof(logFont), &logFont) == 0) {
        ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof(logFont), &logFont);
    }
    // In print preview the output handle is the screen while the attribute handle is still the
    // printer, so resolution is read from the attribute handle.
    HDC attrib = dc->m_hAttribDC != nullptr ? dc->m_hAttribDC : dc->GetSafeHdc();
    const int printerX = ::GetDeviceCaps(attrib, LOGPIXELSX);
    const int printerY = ::GetDeviceCaps(attrib, LOGPIXELSY);
    HDC screen = ::GetDC(nullptr);
    const int screenX = std::max(1, ::GetDeviceCaps(screen, LOGPIXELSX));
    const int screenY = std::max(1, ::GetDeviceCaps(screen, LOGPIXELSY));
    ::ReleaseDC(nullptr, screen);
    // Scales the screen font to the same physical size on paper: a height of -12 at 96 dpi becomes
    // -75 at 600 dpi.
    logFont.lfHeight = ::MulDiv(logFont.lfHeight, printerY, screenY);
    logFont.lfWidth = ::MulDiv(logFont.lfWidth, printerX, screenX);
    // A unit is about one screen pixel in printer dots: 600 / 96 = 6.25 gives 6. The minimum of 1
    // keeps lines and margins from vanishing at low resolutions.
    m_nUnitX = std::max(1, PrintRoundHalfUp(double(printerX) / screenX));
    m_nUnitY = std::max(1, PrintRoundHalfUp(double(printerY) / screenY));

    if (m_penFrame.GetSafeHandle() != nullptr) m_penFrame.DeleteObject();
    m_penFrame.CreatePen(PS_SOLID | PS_ENDCAP_FLAT, m_nUnitX, m_clrPen);
    RemakeFont(m_Font, logFont);
    LOGFONT bold = logFont;
    bold.lfWeight = FW_BOLD;
    RemakeFont(m_FontBold, bold);
    LOGFONT vertical = logFont;
    // Angles are in tenths of a degree, so 900 turns the text by 90 degrees to read upward.
    vertical.lfEscapement = 900;
    vertical.lfOrientation = 900;
    RemakeFont(m_FontVert, vertical);

    // An empty band rectangle means the band is not drawn, so a band that is switched off stays
    // empty after this.
    m_rectPage.SetRectEmpty();
    m_rectHeader.SetRectEmpty();
    m_rectFooter.SetRectEmpty();
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    m_dtPrint = COleDateTime(now);
    SYSTEMTIME back{};
    // The time is converted back and compared. If minute or second did not survive, the value is
    // marked invalid and the footer leaves the time out.
    if (!m_dtPrint.GetAsSystemTime(back) || back.wSecond != now.wSecond || back.wMinute != now.wMinute) {
        m_dtPrint.SetStatus(COleDateTime::invalid);
    }
    m_nCurrPage = 0;
}

void CKTPlannerPrint::OnPrint(CDC* dc, CPrintInfo* info)
{
    if (dc == nullptr || dc->GetSafeHdc() == nullptr || info == nullptr) return;
    // Layout must come before the bands, which draw into the rectangles it computes.
    // OnBeginPrinting and ForgetAppointment set the flag.
    if (m_bRecalcLayout) {
        PrepareLayout(dc, info);
        m_bRecalcLayout = FALSE;
    }
    m_nCurrPage = info->m_nCurPage;
    DrawPageHeader(dc);
    DrawPageFooter(dc);
}

void CKTPlannerPrint::PrepareLayout(CDC* dc, CPrintInfo* info)
{
    // The band calculations start from m_rectPage, so it is reset first. The header then takes its
    // share from the top and the footer from the bottom, each leaving a gap of six units to the
    // body.
    m_rectPage = info->m_rectDraw;
    if (m_bDrawPageHeader) {
        CalculateHeaderRect(dc, info);
        if (!m_rectHeader.IsRectEmpty()) m_rectPage.top = m_rectHeader.bottom + 6 * m_nUnitY;
    }
    if (m_bDrawPageFooter) {
        CalculateFooterRect(dc);
        if (!m_rectFooter.IsRectEmpty()) m_rectPage.bottom = m_rectFooter.top - 6 * m_nUnitY;
    }
    // The bold font stays selected through the calls below, because CalculateCaptionFormat
    // measures its text with whatever font the DC holds.
    CFont* previous = dc->SelectObject(&m_FontBold);
    // Leaves four units for padding: a text height of 100 with a unit of 6 gives a row of 124.
    m_nRowHeight = KTPrintTextHeight(dc) + 4 * m_nUnitY;
    m_rectPage.DeflateRect(m_nUnitX, m_nUnitY);
    AdjustLayout(dc, m_rectPage);
    m_arDayRects.RemoveAll();
    // An override fills m_arDayRects here, so this must follow RemoveAll and precede
    // CalculateCaptionFormat, which reads them.
    AdjustRects();
    CalculateCaptionFormat(dc);
    AdjustAppointments();
    dc->SelectObject(previous);
}

void CKTPlannerPrint::CalculateHeaderRect(CDC* dc, CPrintInfo*)
{
    LOGFONT logFont{};
    m_Font.GetLogFont(&logFont);
    logFont.lfWeight = FW_BOLD;
    // Multiplying keeps the sign, so a negative character height stays one.
    logFont.lfHeight *= 3;
    RemakeFont(m_FontHeader, logFont);
    CFont* previous = dc->SelectObject(&m_FontHeader);
    m_rectHeader = m_rectPage;
    // Room for two lines, each with two units of padding: a text height of 300 and a unit of 6
    // give 2 * (300 + 12) = 624.
    m_rectHeader.bottom = m_rectHeader.top + 2 * (KTPrintTextHeight(dc) + 2 * m_nUnitY);
    dc->SelectObject(previous);
}

void CKTPlannerPrint::CalculateFooterRect(CDC* dc)
{
    LOGFONT logFont{};
    m_Font.GetLogFont(&logFont);
    RemakeFont(m_FontFooter, logFont);
    CFont* previous = dc->SelectObject(&m_FontFooter);
    m_rectFooter = m_rectPage;
    // One line measured up from the bottom of the page area, with four units of padding.
    m_rectFooter.top = m_rectFooter.bottom - KTPrintTextHeight(dc) - 4 * m_nUnitY;
    dc->SelectObject(previous);
}

void CKTPlannerPrint::CalculateCaptionFormat(CDC* dc)
{
    CStringArray pictures;
    GetCaptionFormatStrings(pictures);
    m_strCaptionFormat.Empty();
    const DWORD flags = GetDrawFlags();
    const INT_PTR count = pictures.GetSize();
    for (INT_PTR i = 0; i < count; ++i) {
        // Pictures are tried in order and the first that fits every day wins. The last is taken
        // without measuring, so a caption always has a format unless the list is empty.
        if (i == count - 1) {
            m_strCaptionFormat = pictures[i];
            break;
        }
        BOOL fits = TRUE;
        COleDateTime day = PlannerMidnightOf(m_dtStart);
        // Entry d of the day rectangles is taken as the day d after the first printed date; an
        // override of AdjustRects must keep that order.
        for (INT_PTR d = 0; d < m_arDayRects.GetSize() && fits; ++d, day += COleDateTimeSpan(1, 0, 0, 0)) {
            CString text;
            FormatDate(day, text, pictures[i]);
            const int room = CKTPlannerView::GetCaptionTextRoom(dc->GetTextExtent(text).cx, flags);
            // Six units are kept spare: with a unit of 6, a text room of 300 needs a rectangle at
            // least 336 wide.
            if (m_arDayRects[d].Width() < room + 6 * m_nUnitX) fits = FALSE;
        }
        if (fits) {
            m_strCaptionFormat = pictures[i];
            break;
        }
    }
}

// Records for each appointment whether its piece for the date shows in rect; DrawAppointments
// later reads the result through IsVisiblePrint.
void CKTPlannerPrint::CheckVisibleAppointments(const COleDateTime& date, const CRect& rect, BOOL full)
{
    const BOOL given = IsDateGiven(date);
    for (INT_PTR i = 0; i < m_arApps.GetSize(); ++i) {
        CKTAppointment* appointment = m_arApps[i];
        if (appointment == nullptr) continue;
        if (given && !CKTPlannerView::IsAppointmentInDate(*appointment, date)) continue;
        const CRect piece = appointment->GetPrintRectForDate(date);
        CRect common;
        common.IntersectRect(&piece, &rect);
        BOOL visible = FALSE;
        if (full) {
            // The piece must fit vertically and end strictly above the rectangle's bottom: with a
            // bottom of 1000, a piece ending at 999 passes and one ending at 1000 does not.
            visible = !piece.IsRectEmpty() && common.Height() == piece.Height() && piece.bottom < rect.bottom;
        } else {
            // A partial piece counts once more than one device unit of its height overlaps.
            visible = common.Height() > 1;
        }
        appointment->SetVisiblePrint(visible, date);
    }
}

// ---- bands ----

void CKTPlannerPrint::DrawPageHeader(CDC* dc)
{
    if (m_rectHeader.IsRectEmpty()) return;
    CPen* oldPen = dc->SelectObject(&m_penFrame);
    CBrush* oldBrush = dc->SelectObject(&m_brGray);
    dc->Rectangle(&m_rectHeader);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
    const CString text = GetPageHeaderText();
    if (!text.IsEmpty()) {
        CFont* oldFont = dc->SelectObject(&m_FontHeader);
        const int oldMode = dc->SetBkMode(TRANSPARENT);
        const COLORREF oldColor = dc->SetTextColor(m_clrText);
        CRect box = m_rectHeader;
        box.DeflateRect(4 * m_nUnitX, m_nUnitY);
        // Format 0 means top-left text that honours line breaks, which suits a band two lines
        // high.
        dc->DrawText(text, &box, 0);
        dc->SetTextColor(oldColor);
        dc->SetBkMode(oldMode);
        dc->SelectObject(oldFont);
    }
    dc->Draw3dRect(&m_rectHeader, m_clrPen, m_clrPen);
}

void CKTPlannerPrint::DrawPageFooter(CDC* dc)
{
    if (m_rectFooter.IsRectEmpty()) return;
    CFont* oldFont = dc->SelectObject(&m_FontFooter);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc->SetTextColor(m_clrText);
    CRect box = m_rectFooter;
    box.DeflateRect(0, m_nUnitY);
    // Without a valid print time the footer still shows the page number.
    if (m_dtPrint.GetStatus() == COleDateTime::valid) {
        char picture[80] = {};
        ::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, picture, sizeof(picture));
        CString when;
        CKTPlannerView::FormatDate(when, m_dtPrint, CString(picture), LOCALE_USER_DEFAULT);
        when += " ";
        when += CKTAppointment::FormatTime(m_dtPrint, TIME_NOSECONDS, FALSE, LOCALE_USER_DEFAULT);
        dc->DrawText(when, &box, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    }
    CString page;
    page.Format("%d", m_nCurrPage);
    dc->DrawText(page, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->SetTextColor(oldColor);
    dc->SetBkMode(oldMode);
    dc->SelectObject(oldFont);
}

// ---- captions ----

void CKTPlannerPrint::FillCaption(CDC* dc, const CRect& rect)
{
    dc->FillRect(&rect, &m_brGray);
}

void CKTPlannerPrint::DrawCaptionForDate(CDC* dc, const CRect& rect, const COleDateTime& date, BOOL center, BOOL line,
                                         CBrush* brush)
{
    CString text;
    FormatDate(date, text, m_strCaptionFormat);
    DrawCaption(dc, rect, text, center, line, brush);
}

void CKTPlannerPrint::DrawCaption(CDC* dc, const CRect& rect, const CString& text, BOOL center, BOOL line,
                                  CBrush* brush)
{
    if (brush != nullptr) dc->FillRect(&rect, brush);
    CRect box = rect;
    box.DeflateRect(2 * m_nUnitX, 0);
    const COLORREF oldColor = dc->SetTextColor(m_clrText);
    // With this flag, text holding a line feed is split into two parts on the same line:
    // "5\nMonday" puts 5 at the left and Monday in the centre. Without the flag, text that is not
    // centred goes to the right.
    if ((GetDrawFlags() & 0x800) != 0) {
        const int feed = text.Find('\n');
        if (feed >= 0) {
            dc->DrawText(text.Left(feed), &box, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
            dc->DrawText(text.Mid(feed + 1), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        } else {
            dc->DrawText(text, &box, (center ? DT_CENTER : DT_LEFT) | DT_VCENTER | DT_SINGLELINE);
        }
    } else {
        dc->DrawText(text, &box, (center ? DT_CENTER : DT_RIGHT) | DT_VCENTER | DT_SINGLELINE);
    }
    dc->SetTextColor(oldColor);
    if (line) {
        CPen* oldPen = dc->SelectObject(&m_penFrame);
        // One unit above the bottom edge, so that the line lies within the rectangle instead of on
        // the row below it.
        dc->MoveTo(rect.left, rect.bottom - m_nUnitY);
        dc->LineTo(rect.right, rect.bottom - m_nUnitY);
        dc->SelectObject(oldPen);
    }
}

// ---- appointments ----

BYTE CKTPlannerPrint::DrawAppointments(CDC* dc, const CRect& rect, const COleDateTime& date)
{
    const BOOL given = IsDateGiven(date);
    BYTE result = 0;
    for (INT_PTR i = 0; i < m_arApps.GetSize(); ++i) {
        CKTAppointment* appointment = m_arApps[i];
        if (appointment == nullptr) continue;
        if (given && !CKTPlannerView::IsAppointmentInDate(*appointment, date)) continue;
        // Visibility is tested just for a given date; with no date every held appointment is
        // drawn.
        if (given && !appointment->IsVisiblePrint(date)) {
            result |= 1;
            const CRect piece = appointment->GetPrintRectForDate(date);
            // Bit 2 is set only along with bit 1, so the result is 0, 1 or 3. With rect.top at
            // 200, a hidden piece ending at 180 gives 1 and one ending at 260 gives 3.
            if (!rect.IsRectEmpty() && rect.top < piece.bottom) result |= 2;
            continue;
        }
        // The printer is set just for the call, so a stored appointment that outlives the job
        // keeps no pointer to it.
        appointment->SetPrinter(this);
        appointment->OnPrint(dc);
        appointment->SetPrinter(nullptr);
    }
    return result;
}

void CKTPlannerPrint::GetAppointmentColors(const CKTAppointment* appointment, COLORREF& background, COLORREF& text,
                                           COLORREF& duration, COLORREF& frame) const
{
    // Defaults come first, so a null appointment still gets usable colours: white areas with the
    // job's text and pen colours.
    background = RGB(255, 255, 255);
    text = m_clrText;
    duration = RGB(255, 255, 255);
    frame = m_clrPen;
    if (appointment == nullptr) return;
    // kDefaultColor marks a colour the appointment does not set itself, which leaves the paper
    // default in place.
    if (appointment->GetBackgroundColor() != CKTAppointment::kDefaultColor) background = appointment->GetBackgroundColor();
    if (appointment->GetTextColor() != CKTAppointment::kDefaultColor) text = appointment->GetTextColor();
    duration = CKTPlannerView::GetPlannerDurationColor(*appointment, duration);
}
