// The date-time control: construction, the state word, the parts built from
// the user locale, their texts, the layout and the message dispatch.
#include "toolkit/controls/datetime/KTDateTimeCtrl.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/afxwin/WindowDc.h"
#include "platform/base/Locale.h"
#include "platform/base/StringApi.h"
#include "toolkit/controls/KTSpinButtonCtrl.h"
#include "toolkit/controls/datetime/KTDateTimeValue.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTMemDC.h"
#include "toolkit/core/KTWindowText.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNAMIC(CKTDateTimeCtrl, CButton)

namespace {

// The sample date's texts give the parts their widths. As numbers its month and day are "09" and
// "20", two digits each.
constexpr int kCtrlSampleYear = 2000;
constexpr int kCtrlSampleDay = 20;
constexpr int kCtrlNumericSampleMonth = 9;
// COleDateTime begins at year 100; the last year allowed here is one short of its own last, 9999.
constexpr int kCtrlFirstYear = 100;
constexpr int kCtrlLastYear = 9998;

bool CtrlIsDateKind(int kind)
{
    return kind == CKTDateTimeCtrl::kPartDay || kind == CKTDateTimeCtrl::kPartMonth ||
           kind == CKTDateTimeCtrl::kPartYear;
}

bool CtrlIsTimeKind(int kind)
{
    return kind == CKTDateTimeCtrl::kPartHour || kind == CKTDateTimeCtrl::kPartMinute ||
           kind == CKTDateTimeCtrl::kPartSecond;
}

CString CtrlTwoDigits(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return CString(text);
}

CString CtrlYearText(const COleDateTime& date)
{
    char text[16];
    // An invalid date has no year to read, so -1 is formatted instead and comes out as "-001".
    std::snprintf(text, sizeof text, "%04d", date.GetStatus() == COleDateTime::valid ? date.GetYear() : -1);
    return CString(text);
}

// The 12-hour clock's hour: 12 for midnight and noon.
int CtrlTwelveHour(int hour)
{
    // A negative hour is handed back unchanged. Otherwise 0 and 12 both leave 0 and become 12,
    // while 15 becomes 3.
    if (hour < 0) return hour;
    const int half = hour % 12;
    return half == 0 ? 12 : half;
}

}  // namespace

CKTDateTimeCtrl::CKTDateTimeCtrl()
    : m_bVisualManagerStyle(CKTWnd::s_defaultVisualManagerMode),
      m_Date(COleDateTime::GetCurrentTime()),
      m_MinDate(kCtrlFirstYear, 1, 1, 0, 0, 0),
      m_MaxDate(kCtrlLastYear, 12, 31, 23, 59, 59)
{
    if (globalData.bAccessibility) EnableActiveAccessibility();
}

CKTDateTimeCtrl::~CKTDateTimeCtrl()
{
    // The spin belongs to this control. Its window is destroyed first, so that the object is not
    // deleted with a live window attached.
    if (m_pWndSpin != nullptr && m_pWndSpin->GetSafeHwnd() != nullptr) m_pWndSpin->DestroyWindow();
    delete m_pWndSpin;
}

// ---- creation ----

BOOL CKTDateTimeCtrl::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style = (cs.style & ~static_cast<DWORD>(BS_TYPEMASK)) | BS_OWNERDRAW;
    // This runs for a window made through Create but not for one subclassed from a dialog
    // template, which is how PreSubclassWindow tells the two apart.
    m_bCreatedBySelf = TRUE;
    return CButton::PreCreateWindow(cs);
}

void CKTDateTimeCtrl::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    CKTGlobalUtils::QueryWindowFont(GetSafeHwnd(), m_hFont, TRUE);
    // A control taken over from a template gets a border here; one created in code keeps the
    // border choice of its creator.
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW | (m_bCreatedBySelf ? 0 : WS_BORDER));
    CRect client;
    GetClientRect(client);
    client.right -= 4;
    client.bottom -= 4;
    // A subclassed control has missed WM_CREATE, so this layout is what first creates its spin,
    // through PlaceSpin.
    if (!client.IsRectEmpty()) AdjustControl(client);
}

int CKTDateTimeCtrl::OnCreate(LPCREATESTRUCT)
{
    if (Default() == -1) return -1;
    // The 1 by 1 rectangle is a placeholder; AdjustControl below gives the spin its real place.
    // Returning -1 makes the creation of the window fail.
    if (!CreateSpin(CRect(0, 0, 1, 1))) return -1;
    ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    CRect client;
    GetClientRect(client);
    AdjustControl(client);
    RedrawWindow();
    return 0;
}

BOOL CKTDateTimeCtrl::CreateSpin(const CRect& rect)
{
    if (m_pWndSpin == nullptr) m_pWndSpin = new CKTSpinButtonCtrl;
    // An existing window is kept, so OnCreate and each later layout can call this freely. After a
    // failed Create the object stays and the next call tries again.
    if (m_pWndSpin->GetSafeHwnd() != nullptr) return TRUE;
    if (!m_pWndSpin->Create(WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_AUTOBUDDY, rect, this, kSpinId)) {
        return FALSE;
    }
    // The setters pass these values on to a spin that exists already, so a new one has to be given
    // the current values here.
    m_pWndSpin->m_bVisualManagerStyle = m_bVisualManagerStyle;
    m_pWndSpin->m_clrBackground = m_clrBackground;
    return TRUE;
}

void CKTDateTimeCtrl::OnSize()
{
    // AdjustControl changes the window's size, and the WM_SIZE from that arrives here at depth 1
    // and lays out once more. At depth 2 it is ignored, which ends the recursion.
    if (m_nLayoutDepth > 1) return;
    CRect client;
    GetClientRect(client);
    AdjustControl(client);
    RedrawWindow();
}

// ---- state word and settings ----

int CKTDateTimeCtrl::GetState() const
{
    int state = 0;
    if (m_bSpinButton) state |= kShowSpin;
    if (m_bShowDate) state |= kShowDate;
    if (m_bShowTime) state |= kShowTime;
    if (m_bShowCheckBox) state |= kShowCheckBox;
    if (m_bShowDropButton) state |= kShowDropButton;
    if (m_b24HoursFormat) state |= kClock24;
    if (m_bChecked) state |= kChecked;
    if (m_b24HoursByLocale) state |= kClockFromLocale;
    if (m_bShowSeconds) state |= kShowSeconds;
    if (m_bDropDownList) state |= kDropDownList;
    return state;
}

void CKTDateTimeCtrl::SetState(int value, int mask)
{
    // A value with neither date nor time is read as both. The test looks at value and not at mask:
    // to hide the date with mask kShowDate, value must carry kShowTime.
    if ((value & (kShowDate | kShowTime)) == 0) value |= kShowDate | kShowTime;
    const auto take = [&](int bit, BOOL& member) {
        // A bit outside the mask leaves its member as it was.
        if ((mask & bit) != 0) member = (value & bit) != 0;
    };
    take(kShowSpin, m_bSpinButton);
    take(kShowDate, m_bShowDate);
    take(kShowTime, m_bShowTime);
    take(kShowCheckBox, m_bShowCheckBox);
    take(kShowDropButton, m_bShowDropButton);
    take(kClock24, m_b24HoursFormat);
    take(kChecked, m_bChecked);
    take(kClockFromLocale, m_b24HoursByLocale);
    take(kShowSeconds, m_bShowSeconds);
    take(kDropDownList, m_bDropDownList);
    // A drop-down list needs its button, so this follows the copying above and overrides a cleared
    // kShowDropButton. Turning the list off later leaves the button on.
    if ((mask & kDropDownList) != 0 && (value & kDropDownList) != 0) m_bShowDropButton = TRUE;
    if (GetSafeHwnd() != nullptr) RecalcLayout();
}

void CKTDateTimeCtrl::RecalcLayout()
{
    if (GetSafeHwnd() == nullptr) return;
    // The zero date marks the sample as not computed, so AdjustControl measures the month names
    // again.
    m_SampleDate = COleDateTime(0.0);
    CRect client;
    GetClientRect(client);
    AdjustControl(client);
}

void CKTDateTimeCtrl::SetAutoResize(BOOL on)
{
    m_bAutoResize = on;
    if (GetSafeHwnd() == nullptr) return;
    RecalcLayout();
    RedrawWindow();
}

void CKTDateTimeCtrl::SetBackgroundColor(COLORREF color, BOOL redraw)
{
    m_clrBackground = color;
    if (m_pWndSpin != nullptr) m_pWndSpin->m_clrBackground = color;
    if (redraw && GetSafeHwnd() != nullptr) RedrawWindow();
}

void CKTDateTimeCtrl::SetTextColor(COLORREF color, BOOL redraw)
{
    m_clrText = color;
    if (redraw && GetSafeHwnd() != nullptr) RedrawWindow();
}

void CKTDateTimeCtrl::SetUncheckedText(const CString& text, BOOL redraw)
{
    m_strUncheckedText = text;
    if (redraw && GetSafeHwnd() != nullptr) RedrawWindow();
}

void CKTDateTimeCtrl::SetVisualManagerStyle(BOOL on)
{
    m_bVisualManagerStyle = on;
    if (m_pWndSpin != nullptr) m_pWndSpin->m_bVisualManagerStyle = on;
    if (GetSafeHwnd() != nullptr) RedrawWindow();
}

void CKTDateTimeCtrl::SetReadOnly(BOOL on)
{
    m_bReadOnly = on;
    // Read-only takes the check box, the spin and the drop button out of the layout, so the parts
    // have to be built again.
    RecalcLayout();
}

void CKTDateTimeCtrl::SetLinkedCtrl(CKTDateTimeCtrl* linked, BOOL start)
{
    // The link is kept as a window handle, so GetLinkedCtrl can notice that the other control is
    // gone. A control without a window yet gives no link.
    m_hLinkedCtrl = linked != nullptr ? linked->GetSafeHwnd() : nullptr;
    m_bRangeStart = start;
}

CKTDateTimeCtrl* CKTDateTimeCtrl::GetLinkedCtrl()
{
    if (m_hLinkedCtrl == nullptr) return nullptr;
    if (!::IsWindow(m_hLinkedCtrl)) {
        m_hLinkedCtrl = nullptr;
        return nullptr;
    }
    // The permanent map yields the C++ object attached to the handle, or null. The cast also gives
    // null if the handle now belongs to a window of another class.
    return dynamic_cast<CKTDateTimeCtrl*>(CWnd::FromHandlePermanent(m_hLinkedCtrl));
}

HFONT CKTDateTimeCtrl::GetCtrlFont()
{
    // A missing or no longer valid font is replaced by the toolkit's regular one, so measuring has
    // a font in either case.
    if (m_hFont != nullptr && CKTGlobalUtils::ValidateFontHandle(m_hFont) && m_hFont != nullptr) return m_hFont;
    return static_cast<HFONT>(globalUtils.GetRegularFont(GetSafeHwnd()).GetSafeHandle());
}

// ---- parts ----

int CKTDateTimeCtrl::GetPartKind(int index) const
{
    return index >= 0 && index < m_nPartsCount ? m_arPartsOrder[index] : kPartNone;
}

CRect CKTDateTimeCtrl::GetPartRect(int index) const
{
    // Slots from m_nPartsCount up to kMaxParts are valid to ask for; CalcPartRects empties every
    // rectangle before it fills those in use.
    return index >= 0 && index < kMaxParts ? m_arPartRects[index] : CRect();
}

void CKTDateTimeCtrl::BuildParts()
{
    m_nPartsCount = 0;
    m_bCheckBoxIsAvailable = m_bShowCheckBox && !m_bReadOnly;
    // The check box, when present, has to be part 0: CalcPartRects looks for it there, and
    // AdjustControl starts the selection at part 1 because of it.
    if (m_bCheckBoxIsAvailable) m_arPartsOrder[m_nPartsCount++] = kPartCheck;
    m_strDateSeparator = KTUserLocaleText(LOCALE_SDATE);
    m_strTimeSeparator = KTUserLocaleText(LOCALE_STIME);
    if (m_bShowDate) {
        int order = m_nDateOrder;
        // An order of -1 asks the locale, whose digit is 0 for month first, 1 for day first and 2
        // for year first. An empty or other answer ends as month first.
        if (order == -1) {
            const CString idate = KTUserLocaleText(LOCALE_IDATE);
            order = idate.IsEmpty() ? 0 : idate[0] - '0';
        }
        static constexpr int kDayFirst[] = {kPartDay, kPartMonth, kPartYear};
        static constexpr int kYearFirst[] = {kPartYear, kPartMonth, kPartDay};
        static constexpr int kMonthFirst[] = {kPartMonth, kPartDay, kPartYear};
        const int* parts = order == 1 ? kDayFirst : order == 2 ? kYearFirst : kMonthFirst;
        for (int i = 0; i < 3; ++i) m_arPartsOrder[m_nPartsCount++] = parts[i];
    }
    if (m_bShowTime) {
        m_arPartsOrder[m_nPartsCount++] = kPartHour;
        m_arPartsOrder[m_nPartsCount++] = kPartMinute;
        if (m_bShowSeconds) m_arPartsOrder[m_nPartsCount++] = kPartSecond;
        // While the clock follows the locale, each build overwrites m_b24HoursFormat, so a
        // kClock24 given to SetState does not last. This has to be settled before the AM/PM part
        // is decided on.
        if (m_b24HoursByLocale) {
            const CString itime = KTUserLocaleText(LOCALE_ITIME);
            m_b24HoursFormat = !itime.IsEmpty() && itime[0] == '1';
        }
        if (!m_b24HoursFormat) m_arPartsOrder[m_nPartsCount++] = kPartAmPm;
    }
    m_strAM = KTLocaleDesignator(false);
    m_strPM = KTLocaleDesignator(true);
}

CString CKTDateTimeCtrl::GetPartText(const COleDateTime& date, int index) const
{
    const KTDateFields f = KTDateFieldsOf(date);
    switch (GetPartKind(index)) {
    case kPartDay: return CtrlTwoDigits(f.day);
    case kPartMonth:
        // Format 2 is digits, 1 the long month name and 0 the short one. A month below 1 has no
        // name and is written as a number.
        if (m_monthFormat == 2 || f.month < 1) return CtrlTwoDigits(f.month);
        return KTLocaleMonthName(f.month, m_monthFormat == 1, m_bKeepRuntimeLocale != FALSE);
    case kPartYear: return CtrlYearText(date);
    case kPartHour: return CtrlTwoDigits(m_b24HoursFormat ? f.hour : CtrlTwelveHour(f.hour));
    case kPartMinute: return CtrlTwoDigits(f.minute);
    case kPartSecond: return CtrlTwoDigits(f.second);
    case kPartAmPm: return f.hour >= 0 && f.hour < 12 ? m_strAM : m_strPM;
    default: return CString();
    }
}

CString CKTDateTimeCtrl::SeparatorAfter(int index) const
{
    if (index + 1 >= m_nPartsCount) return CString();
    const int kind = GetPartKind(index);
    const int next = GetPartKind(index + 1);
    if (CtrlIsDateKind(kind) && CtrlIsDateKind(next)) return m_strDateSeparator;
    if (CtrlIsTimeKind(kind) && CtrlIsTimeKind(next)) return m_strTimeSeparator;
    // Parts of different kinds are set apart by a space. With "/" and ":" as separators a full
    // text reads "09/20/2000 02:05 PM".
    return CString(" ");
}

CString CKTDateTimeCtrl::GetDisplayText() const
{
    CString text;
    for (int i = FirstValuePart(); i < m_nPartsCount; ++i) {
        text += GetPartText(m_Date, i);
        text += SeparatorAfter(i);
    }
    return text;
}

LRESULT CKTDateTimeCtrl::OnGetText(WPARAM size, LPARAM buffer)
{
    char* out = reinterpret_cast<char*>(buffer);
    if (out == nullptr || size == 0) return 0;
    return KTAnswerGetText(GetDisplayText(), size, out);
}

int CKTDateTimeCtrl::HitTestPart(CPoint point) const
{
    for (int i = 0; i < m_nPartsCount; ++i) {
        if (m_arPartRects[i].PtInRect(point)) return i;
    }
    // Points on a separator fall between the part rectangles and give -1 too.
    return -1;
}

// ---- layout ----

void CKTDateTimeCtrl::ResolveMonthFormatFromLocale()
{
    // Anything but -1 has been chosen or resolved already and is kept.
    if (m_monthFormat != -1) return;
    m_monthFormat = 2;
    CString format = KTUserLocaleText(LOCALE_SSHORTDATE);
    if (format.IsEmpty()) return;
    format.MakeUpper();
    // The longer pattern is tested first, because a search for "MMM" would also succeed in "MMMM".
    if (format.Find("MMMM") >= 0) m_monthFormat = 1;
    else if (format.Find("MMM") >= 0) m_monthFormat = 0;
}

void CKTDateTimeCtrl::ComputeSampleDate(CDC& dc)
{
    int widest = kCtrlNumericSampleMonth;
    // A month shown by name gets the width of the widest of the twelve, so the parts after it stay
    // in place when the month changes.
    if (m_monthFormat != 2) {
        int widestWidth = -1;
        for (int month = 1; month <= 12; ++month) {
            const CString name = KTLocaleMonthName(month, m_monthFormat == 1, m_bKeepRuntimeLocale != FALSE);
            const int width = dc.GetTextExtent(name).cx;
            if (width > widestWidth) {
                widestWidth = width;
                widest = month;
            }
        }
    }
    m_SampleDate = COleDateTime(kCtrlSampleYear, widest, kCtrlSampleDay, 0, 0, 0);
}

CString CKTDateTimeCtrl::PartTextForLayout(int index) const
{
    // The year is measured from the date shown; the other parts are measured from the sample date.
    if (GetPartKind(index) == kPartYear) return CtrlYearText(m_Date);
    return GetPartText(m_SampleDate, index);
}

void CKTDateTimeCtrl::CalcPartRects(CDC& dc)
{
    for (CRect& rect : m_arPartRects) rect.SetRectEmpty();
    int index = 0;
    // The check box takes the rectangle AdjustControl has worked out beforehand and uses none of
    // the text width.
    if (m_nPartsCount > 0 && m_arPartsOrder[0] == kPartCheck) m_arPartRects[index++] = m_rectCheck;
    int x = m_rectText.left;
    for (; index < m_nPartsCount; ++index) {
        const int width = dc.GetTextExtent(PartTextForLayout(index)).cx;
        m_arPartRects[index] = CRect(x, m_rectText.top, x + width, m_rectText.bottom);
        // The next part starts after the separator. With the text at 1, a part 14 wide and a
        // separator 4 wide, the first part spans 1 to 15 and the second starts at 19.
        x = m_arPartRects[index].right + dc.GetTextExtent(SeparatorAfter(index)).cx;
    }
}

void CKTDateTimeCtrl::NormalizeLimits()
{
    const COleDateTime first(kCtrlFirstYear, 1, 1, 0, 0, 0);
    const COleDateTime last(kCtrlLastYear, 12, 31, 23, 59, 59);
    // An invalid limit, or one beyond years 100 to 9998, is set back to that end of the range. An
    // empty maximum also becomes the last date.
    if (m_MinDate.GetStatus() != COleDateTime::valid || !KTDateLater(m_MinDate, first)) m_MinDate = first;
    if (m_MaxDate.GetStatus() != COleDateTime::valid || KTIsEmptyDate(m_MaxDate) || !KTDateEarlier(m_MaxDate, last)) {
        m_MaxDate = last;
    }
}

void CKTDateTimeCtrl::AdjustControl(CRect rect)
{
    ResolveMonthFormatFromLocale();
    if (GetSafeHwnd() == nullptr) return;
    // Counted up before the SetWindowPos below, whose WM_SIZE reaches OnSize while this call is
    // still running.
    ++m_nLayoutDepth;
    const CKTWindowDpiState dpiState(GetSafeHwnd());
    m_rectSpin.SetRectEmpty();
    CClientDC dc(this);
    // Text is measured from here on, so the DC must hold the control's own font first.
    HGDIOBJ oldFont = ::SelectObject(dc.GetSafeHdc(), GetCtrlFont());
    if (KTIsEmptyDate(m_SampleDate)) ComputeSampleDate(dc);

    BuildParts();
    // The parts may have changed in number or order, so an old index could mean another part. The
    // selection goes back to the first part after the check box.
    m_iPartNum = m_bCheckBoxIsAvailable ? 1 : 0;
    m_iPartType = GetPartKind(m_iPartNum);

    m_rectText = rect;
    m_rectText.DeflateRect(0, 2);
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    const int height = m_bAutoResize ? metrics.tmHeight + 6 : rect.Height();

    if (!m_bCheckBoxIsAvailable) {
        m_rectCheck.SetRectEmpty();
        m_rectText.left += globalUtils.ScaleIntForWindow(1, GetSafeHwnd());
    } else {
        CSize box;
        CKTVisualManager::Current()->GetCheckBoxSize(box);
        if (m_bCheckBoxFullHeight) box = CSize(rect.Height(), rect.Height());
        const int margin = globalUtils.ScaleIntForWindow(2, GetSafeHwnd());
        // Centres the box, rounding half a pixel up: a height of 20 and a box of 13 give 4. A box
        // taller than the control starts at the top edge.
        const int top = rect.top + std::max(0, static_cast<int>((rect.Height() - box.cy) * 0.5 + 0.5));
        m_rectCheck = CRect(CPoint(rect.left + margin, top), box);
        m_rectText.left = m_rectCheck.right + margin;
    }
    m_rectText.top = rect.top;
    m_rectText.bottom = rect.top + height;
    CalcPartRects(dc);

    const int lastRight = m_nPartsCount > 0 ? m_arPartRects[m_nPartsCount - 1].right : m_rectText.left;
    m_rectText.right = lastRight + 2;
    int width = lastRight + 4;
    const BOOL spinWanted = m_bSpinButton && !m_bReadOnly && !m_bDropDownOnly;
    if (spinWanted) width += height - 4;
    int contentHeight = height;
    // With a fixed size the width added up from the parts is dropped, and the buttons are placed
    // from the right edge of the given rectangle.
    if (!m_bAutoResize) {
        width = rect.Width();
        contentHeight = rect.bottom - rect.top;
    }
    if ((GetExStyle() & WS_EX_CLIENTEDGE) != 0) {
        width += 2;
        contentHeight += 2;
    }

    m_rectDropButton.SetRectEmpty();
    if (m_bShowDropButton && (m_bShowDate || m_bDropDownList) && !m_bReadOnly && !m_bDropDownOnly) {
        if (m_bAutoResize) width += height - 2;
        const int x0 = width - (height - 2) + rect.left;
        // The drop button stands to the left of the spin. Auto-resized, without a client edge,
        // with rect.left 0, height 22 and text ending at 100, width is 100 + 4 + 18 + 20 = 142 and
        // x0 is 122. The button spans 102 to 121, and PlaceSpin puts the spin at 122 to 140.
        int left = spinWanted ? x0 - 1 + (m_bAutoResize ? -1 : 1) - (height - 4) : (m_bAutoResize ? x0 - 1 : x0);
        m_rectDropButton = CRect(left, rect.top, left + height - 3, rect.bottom);
        m_rectText.right = m_rectDropButton.left - 1;
    }
    m_iControlWidth = width;
    m_iControlHeight = contentHeight;
    ::SelectObject(dc.GetSafeHdc(), oldFont);

    if (m_bAutoResize) {
        SetWindowPos(nullptr, 0, 0, width + 2, contentHeight + 2,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    } else {
        // Neither moves nor resizes; SWP_FRAMECHANGED alone makes Windows send WM_NCCALCSIZE, so
        // the frame is worked out again.
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    PlaceSpin(width, contentHeight, height, rect);
    NormalizeLimits();
    --m_nLayoutDepth;
}

void CKTDateTimeCtrl::PlaceSpin(int width, int contentHeight, int height, const CRect& layout)
{
    // Must stay the same test as spinWanted in AdjustControl, or the room reserved and the spin
    // shown would disagree.
    const BOOL wanted = m_bSpinButton && !m_bReadOnly && !m_bDropDownOnly;
    if (!wanted) {
        if (m_pWndSpin != nullptr && m_pWndSpin->GetSafeHwnd() != nullptr) {
            // The spin is shrunk and hidden but not destroyed, so that it can be shown again
            // later.
            m_pWndSpin->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
            m_pWndSpin->ShowWindow(SW_HIDE);
        }
        return;
    }
    if (!CreateSpin(CRect())) return;
    const int d = m_bAutoResize ? 2 : 0;
    m_rectSpin = CRect(CPoint(width - d - (height - 4) + layout.left, layout.top),
                       CSize(height - 4, contentHeight - d));
    m_pWndSpin->SetWindowPos(nullptr, m_rectSpin.left, m_rectSpin.top, m_rectSpin.Width(), m_rectSpin.Height(),
                             SWP_NOZORDER | SWP_NOACTIVATE);
    m_pWndSpin->ShowWindow(SW_SHOW);
    m_pWndSpin->EnableWindow(IsWindowEnabled() && m_bChecked && !m_bReadOnly);
}

// ---- messages ----

LRESULT CKTDateTimeCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A case that returns keeps the message from the code at the end; one that breaks goes on to
    // CButton.
    switch (message) {
    case WM_CREATE: return OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));
    case WM_SIZE:
    // A settings change can alter the locale's separators, date order or clock, which BuildParts
    // reads afresh in each layout.
    case WM_SETTINGCHANGE: {
        const LRESULT result = CButton::WindowProc(message, wParam, lParam);
        OnSize();
        return result;
    }
    case WM_SETFONT:
        m_hFont = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam) != 0) {
            Invalidate(TRUE);
            UpdateWindow();
        }
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(m_hFont);
    case WM_GETTEXT: return OnGetText(wParam, lParam);
    // Taken from the same text as WM_GETTEXT, so a caller that sizes its buffer by this length
    // gets the whole text.
    case WM_GETTEXTLENGTH: return GetDisplayText().GetLength();
    case WM_KEYDOWN: OnKeyDown(static_cast<UINT>(wParam)); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: OnLButtonDown(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))); return 0;
    case WM_LBUTTONUP: OnLButtonUp(); return 0;
    // Both are swallowed, so the default handling does not turn the button's release into a
    // WM_CONTEXTMENU.
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: return 0;
    case WM_MOUSEWHEEL: return OnMouseWheel(static_cast<short>(HIWORD(wParam)));
    case WM_MOUSEMOVE: {
        const LRESULT result = Default();
        OnMouseMove(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        return result;
    }
    case WM_MOUSELEAVE: OnMouseLeave(); return 0;
    case WM_CANCELMODE: OnCancelMode(); return 0;
    case WM_SETFOCUS: {
        const LRESULT result = CButton::WindowProc(message, wParam, lParam);
        OnSetFocus();
        return result;
    }
    case WM_KILLFOCUS:
        OnKillFocus();
        return CButton::WindowProc(message, wParam, lParam);
    case WM_ENABLE: {
        const LRESULT result = CButton::WindowProc(message, wParam, lParam);
        OnEnable(static_cast<BOOL>(wParam));
        return result;
    }
    case WM_SETCURSOR:
        if (OnSetCursor()) return TRUE;
        break;
    // Without these flags a dialog would use the arrow keys to move between controls, and they
    // would not reach OnKeyDown.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    // Reports the background as erased without drawing it, which avoids flicker but leaves the
    // painting code to cover the whole client area.
    case WM_ERASEBKGND: return TRUE;
    case WM_NCCALCSIZE:
        OnNcCalcSize(lParam);
        break;
    case WM_NCPAINT: OnNcPaint(); return 0;
    case WM_PRINT: {
        const LRESULT result = CButton::WindowProc(message, wParam, lParam);
        OnPrint(reinterpret_cast<HDC>(wParam), lParam);
        return result;
    }
    case WM_DESTROY:
        // The font is forgotten and not deleted, since WM_SETFONT leaves it with the sender. The
        // flag is set before CloseCalendar, so code run by the closing can see that the control is
        // going away.
        m_hFont = nullptr;
        m_bDestroying = TRUE;
        CloseCalendar(COleDateTime(0.0));
        break;
    default:
        if (message == VIVI_ROUNDED_CORNERS_ALLOWED) return OnRoundedCornersAllowed();
        if (message == VIVI_ONSETCONTROLVMMODE) {
            SetVisualManagerStyle(static_cast<BOOL>(wParam));
            return 0;
        }
        break;
    }
    return CButton::WindowProc(message, wParam, lParam);
}
