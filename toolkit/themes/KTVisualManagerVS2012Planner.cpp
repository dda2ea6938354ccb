// The 2012 studio look's planner: captions and the time bar's strip in the
// accent, working areas in the bar face over non-working lines, selected
// cells in the accent and today's framed, and the planner colours the look
// answers. The look tells views apart by the planner's view type.
#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/KTPlannerView.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTLookWindowKinds.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace {

// The value marks a colour that was not set. Its high byte is not zero, so no colour built with
// RGB can equal it.
constexpr COLORREF kDefaultColor = 0xFF000000u;
constexpr DWORD kPlannerThemeCode = 0xCE76EB5Cu;
constexpr int kPlannerThemeLevel = 3;
// This is the line's distance from the edge, not its thickness. FillPlannerDayCaption draws a line
// one pixel thick and leaves one pixel of the highlight beyond it.
constexpr int kDayCaptionLine = 2;

bool IsMonthOrWeek(int type) { return type == CKTPlannerManagerCtrl::kMonth || type == CKTPlannerManagerCtrl::kWeek; }

// The views built on the day view: every kind but the week and month views.
bool IsDayKind(int type) { return type >= 0 && !IsMonthOrWeek(type); }

// Puts the DC's background colour back after FillSolidRect has changed it, so planner text drawn
// later is not affected.
void FillSolid(CDC* dc, const CRect& rect, COLORREF color)
{
    const COLORREF old = dc->GetBkColor();
    dc->FillSolidRect(rect, color);
    dc->SetBkColor(old);
}

COLORREF HalfAndHalf(COLORREF a, COLORREF b)
{
    // Takes half of each component and drops the fraction: 201 and 100 give 150.
    auto mix = [](int x, int y) { return (x * 50 + y * 50) / 100; };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

}  // namespace

COLORREF CKTVisualManagerVS2012::FillPlannerCaption(CDC* dc, CWnd* view, CRect rect, BOOL today, BOOL selected,
                                                    BOOL noBorder, BOOL vertical)
{
    if (dc == nullptr || !IsNormalColorMode())
        return CKTVisualManagerVS2010::FillPlannerCaption(dc, view, rect, today, selected, noBorder, vertical);
    const int type = KTPlannerViewTypeOf(view);
    // With plain captions, month and week views get only a text colour. Nothing is painted, not
    // even for today.
    if (IsMonthOrWeek(type) && m_bPlannerPlainCaptions) return globalData.clrBarText;
    if (today) {
        FillSolid(dc, rect, m_clrPlannerTodayFill);
        // A today border left at the default colour means no border, as does the caller's noBorder
        // flag.
        if (!noBorder && m_clrPlannerTodayBorder != kDefaultColor)
            dc->Draw3dRect(rect, m_clrPlannerTodayBorder, m_clrPlannerTodayBorder);
        return RGB(255, 255, 255);
    }
    // Each kind of view leaves a thin edge unpainted so that what lies beneath shows as a divider:
    // the bottom row in month and week views, the left column in the others, and the top row too
    // in the multi view.
    if (IsMonthOrWeek(type)) {
        rect.bottom--;
    } else {
        rect.left++;
        if (type == CKTPlannerManagerCtrl::kMulti) rect.top++;
    }
    ktlook::FillWithBrush(dc, rect, globalData.brBarFace);
    return globalData.clrBarText;
}

COLORREF CKTVisualManagerVS2012::DrawPlannerAppointmentFrame(CDC* dc, CWnd* view, CRect& rect, BOOL selected,
                                                             BOOL hot, BOOL noLine, BOOL horizontal)
{
    if (dc == nullptr || !IsNormalColorMode())
        return CKTVisualManagerVS2010::DrawPlannerAppointmentFrame(dc, view, rect, selected, hot, noLine, horizontal);
    // The hot flag is passed as today and noLine as noBorder, so a hot appointment looks like
    // today's caption. The callee takes its rectangle by value, so the caller's rect comes back
    // unchanged.
    return FillPlannerCaption(dc, view, rect, hot, selected, noLine, FALSE);
}

void CKTVisualManagerVS2012::DrawPlannerCaption(CDC* dc, CWnd* view, CRect rect, const CString& text,
                                                COLORREF textColor, int alignment, BOOL selected)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::DrawPlannerCaption(dc, view, rect, text, textColor, alignment, selected);
        return;
    }
    KTDrawPlannerCaptionText(dc, rect, text, textColor, alignment);
}

void CKTVisualManagerVS2012::FillPlannerTimeBar(CWnd* view, CDC* dc, CRect rect, BOOL working, int plannerKind,
                                                COLORREF own)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::FillPlannerTimeBar(view, dc, rect, working, plannerKind, own);
        return;
    }
    // The flag chooses between the accent and the 2003 look's own painting, and the working state
    // and own colour count only in the latter.
    if (m_bPlannerTodayFill)
        ktlook::FillWithBrush(dc, rect, m_brAccent);
    else
        CKTVisualManager2003::FillPlannerTimeBar(view, dc, rect, working, plannerKind, own);
    // The frame comes after either fill and is skipped for day kinds. The test uses the
    // plannerKind argument, not the type of the view.
    if (m_bPlannerTodayFrame && !IsDayKind(plannerKind))
        dc->Draw3dRect(rect, m_clrPlannerTodayBorder, m_clrPlannerTodayBorder);
}

COLORREF CKTVisualManagerVS2012::GetPlannerAppointmentColors(CWnd* view, BOOL dayView, BOOL selected,
                                                             BOOL secondFlag, DWORD flags, COLORREF& back,
                                                             COLORREF& outBack, COLORREF& frame,
                                                             COLORREF& secondFrame, COLORREF& text)
{
    // The base class runs first in every colour mode, because it is what fills in back, outBack
    // and text. This look then replaces only the two frame colours, and the return value is always
    // the second frame.
    const COLORREF answer = CKTVisualManagerVS2010::GetPlannerAppointmentColors(
        view, dayView, selected, secondFlag, flags, back, outBack, frame, secondFrame, text);
    if (!IsNormalColorMode()) return answer;
    frame = m_clrPlannerTodayFill;
    secondFrame = selected ? RGB(0, 0, 0) : m_clrPlannerTodayFill;
    return secondFrame;
}

COLORREF CKTVisualManagerVS2012::GetPlannerWorkingColor(CWnd* planner, BOOL working, BOOL selected)
{
    // The look's own shades apply only while the planner's default view colour is still
    // m_clrPlannerWork. If another colour is in effect, the 2003 look works out the shades
    // instead.
    if (!IsNormalColorMode() || GetPlannerViewColor(kDefaultColor) != m_clrPlannerWork)
        return CKTVisualManager2003::GetPlannerWorkingColor(planner, working, selected);
    if (selected) return m_clrPlannerNonWork;
    const COLORREF base =
        working ? GetPlannerViewColorUnchanged(kDefaultColor) : GetPlannerViewColorMixed(kDefaultColor);
    // Both working and non-working bases are pulled halfway towards the non-working colour: a
    // component of 240 against 200 becomes 220.
    return HalfAndHalf(base, m_clrPlannerNonWork);
}

COLORREF CKTVisualManagerVS2012::FillPlannerWeekBar(CDC* dc, CWnd* planner, CRect rect, COLORREF& line)
{
    if (dc == nullptr || !IsNormalColorMode()) return CKTVisualManagerVS2010::FillPlannerWeekBar(dc, planner, rect, line);
    ktlook::FillWithBrush(dc, rect, globalData.brBarFace);
    // The caller gets its line colour through this reference, so it has to be set on this path; on
    // the fallback path that is left to the base class.
    line = m_clrPlannerNonWork;
    return globalData.clrBarText;
}

void CKTVisualManagerVS2012::FillPlannerDayCaption(CDC* dc, CWnd* view, CRect rect, BOOL scheduleView)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::FillPlannerDayCaption(dc, view, rect, scheduleView);
        return;
    }
    ktlook::FillWithBrush(dc, rect, m_brAccentHilight);
    // The accent line stands near the right edge in a schedule view and near the bottom elsewhere.
    // For a caption from 0 to 20 down, it fills row 18, and row 19 keeps the highlight.
    if (scheduleView || KTPlannerViewTypeOf(view) == CKTPlannerManagerCtrl::kSchedule)
        FillSolid(dc, CRect(rect.right - kDayCaptionLine, rect.top, rect.right - kDayCaptionLine + 1, rect.bottom),
                  m_clrAccent);
    else
        FillSolid(dc, CRect(rect.left, rect.bottom - kDayCaptionLine, rect.right, rect.bottom - kDayCaptionLine + 1),
                  m_clrAccent);
}

void CKTVisualManagerVS2012::FillPlannerMonthCaption(CDC* dc, CWnd* planner, CRect rect)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::FillPlannerMonthCaption(dc, planner, rect);
        return;
    }
    ktlook::FillWithBrush(dc, rect, globalData.brBarFace);
}

// The theme level below uses the same test, so both are set together in normal colour mode and
// both are 0 outside it.
DWORD CKTVisualManagerVS2012::GetPlannerDrawFlags() { return IsNormalColorMode() ? kPlannerThemeCode : 0; }

int CKTVisualManagerVS2012::GetPlannerThemeLevel() { return IsNormalColorMode() ? kPlannerThemeLevel : 0; }

void CKTVisualManagerVS2012::FillPlannerWeekDayCaption(CDC* dc, CWnd* view, CRect rect)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::FillPlannerWeekDayCaption(dc, view, rect);
        return;
    }
    const int type = KTPlannerViewTypeOf(view);
    // Outside the month view, the caption shares the half-hour line colour, so changing
    // GetPlannerHalfHourLineColor recolours these captions too.
    FillSolid(dc, rect, type == CKTPlannerManagerCtrl::kMonth ? globalData.clrBarFace : GetPlannerHalfHourLineColor(view));
    // This must stay ahead of the cast below, which does no checking of its own. Week, month and
    // negative types leave here.
    if (!IsDayKind(type)) return;
    const CKTPlannerView* current = static_cast<CKTPlannerManagerCtrl*>(view)->GetCurrentView();
    // Only the caption that starts at the view's left edge, the first one, goes on to get the
    // strip below.
    if (current == nullptr || current->GetViewRect().left != rect.left) return;
    // The multi view starts one row lower, matching the top row that FillPlannerCaption leaves out
    // for the same type.
    const int top = rect.top + (type == CKTPlannerManagerCtrl::kMulti ? 1 : 0);
    ktlook::FillWithBrush(dc, CRect(rect.left, top, rect.left + 1, rect.bottom), globalData.brBarFace);
}

void CKTVisualManagerVS2012::DrawPlannerWeekDayCaptionBorder(CDC* dc, CWnd* planner, CRect rect)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::DrawPlannerWeekDayCaptionBorder(dc, planner, rect);
        return;
    }
    if (KTPlannerViewTypeOf(planner) != CKTPlannerManagerCtrl::kMonth) return;
    // The separator is one pixel wide on the caption's right edge and reaches two pixels above and
    // below it, so the caller's clipping must allow for that.
    const CRect line(rect.right - 1, rect.top - 2, rect.right, rect.bottom + 2);
    dc->Draw3dRect(line, m_clrPlannerNonWork, m_clrPlannerNonWork);
}

void CKTVisualManagerVS2012::FillPlannerWorkingArea(CDC* dc, CWnd* planner, CRect rect)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::FillPlannerWorkingArea(dc, planner, rect);
        return;
    }
    // The last row is kept out of the fill and used for the line: an area from 0 to 20 is filled
    // down to row 18, and row 19 takes the non-working colour.
    rect.bottom--;
    ktlook::FillWithBrush(dc, rect, globalData.brBarFace);
    FillSolid(dc, CRect(rect.left, rect.bottom, rect.right, rect.bottom + 1), m_clrPlannerNonWork);
}

void CKTVisualManagerVS2012::FillPlannerNonWorkingArea(CDC* dc, CWnd* view, CRect rect, BOOL framed, BOOL fill)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::FillPlannerNonWorkingArea(dc, view, rect, framed, fill);
        return;
    }
    rect.left++;
    // The fill is the hour line colour, which is the accent in this look. Changing
    // GetPlannerHourLineColor therefore also changes these cells.
    if (fill) FillSolid(dc, rect, GetPlannerHourLineColor(view));
    if (!framed) return;
    // Undoes the left shift above and adds a row at top and bottom, so the frame lies around the
    // fill. An area with left 10, top 20 and bottom 40 is filled from 11 and framed from 10, 19 to
    // 41.
    rect.InflateRect(1, 1, 0, 1);
    dc->Draw3dRect(rect, m_clrPlannerTodayBorder, m_clrPlannerTodayBorder);
}

// Answers the unset colour in every colour mode and ignores its arguments, with no call to the
// base class.
COLORREF CKTVisualManagerVS2012::GetPlannerDarkColor(CWnd*, BOOL, DWORD, COLORREF) { return kDefaultColor; }

COLORREF CKTVisualManagerVS2012::GetPlannerAppointmentTextColor(COLORREF ownText)
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2010::GetPlannerAppointmentTextColor(ownText);
    // An appointment's own text colour wins. Without one, the text takes the same colour that
    // GetPlannerAppointmentColors gives the frame.
    return ownText == kDefaultColor ? m_clrPlannerTodayFill : ownText;
}

COLORREF CKTVisualManagerVS2012::GetPlannerHourLineColor(CWnd* planner)
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2010::GetPlannerHourLineColor(planner);
    return m_clrAccent;
}

COLORREF CKTVisualManagerVS2012::GetPlannerHalfHourLineColor(CWnd* planner)
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2010::GetPlannerHalfHourLineColor(planner);
    return m_clrPlannerNonWork;
}
