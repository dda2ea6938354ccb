// The skinned look's planner view colours: the view's colour or the
// style's work colour, and the pastel, deep and medium-deep shades made from
// a colour in HSV; the planner's parts drawn in them.
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTLookWindowKinds.h"
#include "toolkit/themes/KTVisualManager2007.h"

namespace {

// Compared with the look's stored view type in GetPlannerViewColorMixed, whereas the part-drawing
// methods ask the view window for its type.
constexpr int kDayViewType = 0;

// Keeps the hue and multiplies saturation and value, capping both at 1. A saturation of 0.6 with
// factor 1.88 would give 1.128 and is held at 1. A grey has no saturation to scale, so only its
// brightness changes, and white stays white when the value factor is above 1.
COLORREF ScaleSaturationAndValue(COLORREF color, double saturationFactor, double valueFactor)
{
    double hue = 0, saturation = 0, value = 0;
    CKTDrawManager::RgbToHsv(color, hue, saturation, value);
    return CKTDrawManager::HsvToRgb(hue, std::min(1.0, saturation * saturationFactor),
                                    std::min(1.0, value * valueFactor));
}

}  // namespace

// Soft is tested first and wins when both flags are set. From a saturation of 0.5, soft gives
// 0.385, light 0.1 and neither 0.17, so light is the palest of the three.
COLORREF CKTVisualManager2007::GetPastelColor(COLORREF color, BOOL light, BOOL soft)
{
    if (soft) return ScaleSaturationAndValue(color, 0.77, 1.03);
    if (light) return ScaleSaturationAndValue(color, 0.2, 1.14);
    return ScaleSaturationAndValue(color, 0.34, 1.12);
}

// Darker and stronger: saturation 0.5 and value 1 become 0.94 and 0.56. GetPlannerHourLineColor
// builds on it.
COLORREF CKTVisualManager2007::GetDeepColor(COLORREF color) { return ScaleSaturationAndValue(color, 1.88, 0.56); }

// Lies between the view colour and the deep shade: saturation 0.5 and value 1 become 0.8 and 0.85.
COLORREF CKTVisualManager2007::GetMediumDeepColor(COLORREF color)
{
    return ScaleSaturationAndValue(color, 1.6, 0.85);
}

// The style's work colour replaces only the default marker. A view with a colour of its own, or a
// style that gave no work colour, is answered by the parent look.
COLORREF CKTVisualManager2007::GetPlannerViewColor(COLORREF own)
{
    if (!CanDrawSkins() || own != kDefaultColor || m_clrPlannerWork == kNoColor)
        return CKTVisualManager2003::GetPlannerViewColor(own);
    return m_clrPlannerWork;
}

// With skins the answer is white whatever colour the view has.
COLORREF CKTVisualManager2007::GetPlannerViewColorUnchanged(COLORREF own)
{
    if (!CanDrawSkins()) return CKTVisualManager2003::GetPlannerViewColorUnchanged(own);
    return RGB(255, 255, 255);
}

COLORREF CKTVisualManager2007::GetPlannerViewColorMixed(COLORREF own)
{
    if (!CanDrawSkins()) return CKTVisualManager2003::GetPlannerViewColorMixed(own);
    const BOOL dayView = m_nPlannerViewType == kDayViewType;
    // The two flags are opposites, so the day view gets the light pastel and other views the soft
    // one; the middle shade does not occur here.
    return GetPastelColor(GetPlannerViewColor(own), dayView, !dayView);
}

// ---- planner parts ----
// Captions in the today colours or in shades of the view colour, the
// non-client bars in the PLANNER colours, and working areas and hour lines
// in the pastel, deep and medium-deep shades. The look tells the views apart
// by the planner's view type: the day view and the views built on it (work
// week, multi-resource, schedule, week days), the month view and the
// schedule view.

namespace {

// Flag bit that makes GetPlannerDarkColor compute a shade even when asked for the first colour.
constexpr DWORD kPlannerDarkOwnColor = 0x10;

bool IsPlannerDayKind(CWnd* view)
{
    switch (KTPlannerViewTypeOf(view)) {
    case CKTPlannerManagerCtrl::kDay:
    case CKTPlannerManagerCtrl::kWorkWeek:
    case CKTPlannerManagerCtrl::kMulti:
    case CKTPlannerManagerCtrl::kSchedule:
    case CKTPlannerManagerCtrl::kWeekDays:
        return true;
    default:
        return false;
    }
}

bool IsPlannerMonth(CWnd* view) { return KTPlannerViewTypeOf(view) == CKTPlannerManagerCtrl::kMonth; }

// Same calculation as ScaleSaturationAndValue above; both must change together if captions and
// working areas are to keep matching shades.
COLORREF PlannerShade(COLORREF color, double saturationFactor, double valueFactor)
{
    double hue = 0, saturation = 0, value = 0;
    CKTDrawManager::RgbToHsv(color, hue, saturation, value);
    return CKTDrawManager::HsvToRgb(hue, std::min(1.0, saturation * saturationFactor),
                                    std::min(1.0, value * valueFactor));
}

void FillPlannerSolid(CDC* dc, const CRect& rect, COLORREF color) { dc->FillSolidRect(rect, color); }

// A frame round the rectangle less its right column and top row as given,
// then one pixel larger to the left, right and bottom.
void FramePlannerTwice(CDC* dc, CRect rect, COLORREF color)
{
    dc->Draw3dRect(rect, color, color);
    // Grows left, right and bottom by one but leaves the top, so both frames share the top row. A
    // rectangle 10,10 to 50,30 becomes 9,10 to 51,31.
    rect.InflateRect(1, 0, 1, 1);
    dc->Draw3dRect(rect, color, color);
}

}  // namespace

void CKTVisualManager2007::PaintPlannerTodayHalves(CDC* dc, const CRect& rect, bool vertical, COLORREF start1,
                                                   COLORREF finish1, COLORREF start2, COLORREF finish2)
{
    CRect first = rect, second = rect;
    if (vertical) {
        // Both halves take the same middle, so they meet without a gap. With an odd size the
        // second half gets the extra pixel: a height of 21 splits into 10 and 11.
        first.bottom = second.top = rect.top + rect.Height() / 2;
        CKTDrawManager(*dc).PaintTwoPartGradient(first, start1, finish1, finish1, start1, FALSE, 50);
        CKTDrawManager(*dc).PaintTwoPartGradient(second, start2, finish2, finish2, start2, FALSE, 50);
    } else {
        first.right = second.left = rect.left + rect.Width() / 2;
        CKTDrawManager(*dc).PaintTwoPartGradient(first, finish1, start1, start1, finish1, TRUE, 50);
        CKTDrawManager(*dc).PaintTwoPartGradient(second, finish2, start2, start2, finish2, TRUE, 50);
    }
}

// Asks with the default marker, so the result is the style's work colour or else the parent's
// default; a view's own colour is not looked up.
COLORREF CKTVisualManager2007::PlannerViewColor() { return GetPlannerViewColor(kDefaultColor); }

// Paints a caption and returns the colour for its text. Today's captions take two gradient halves
// and a today border, the others one gradient in shades of the view colour.
COLORREF CKTVisualManager2007::FillPlannerCaption(CDC* dc, CWnd* view, CRect rect, BOOL today, BOOL selected,
                                                  BOOL noBorder, BOOL vertical)
{
    if (!CanDrawSkins() || dc == nullptr)
        return CKTVisualManager2003::FillPlannerCaption(dc, view, rect, today, selected, noBorder, vertical);
    const bool dayKind = IsPlannerDayKind(view), month = IsPlannerMonth(view);
    // In this state the month caption is not painted at all; only the text colour is answered.
    if (month && m_nPlannerViewFlag) return m_clrPlannerNcText;
    // Ordinary captions give up space at their edges, one pixel all round for day kinds and the
    // bottom row for the month, while today's captions keep the full rectangle.
    if (dayKind && !today) rect.DeflateRect(1, 1);
    if (month && !today) rect.bottom--;
    // Stays at this marker for a day-kind caption that is not today, which therefore gets no
    // frame.
    COLORREF border = kNoColor;
    if (today) {
        PaintPlannerTodayHalves(dc, rect, vertical != FALSE, m_clrPlannerTodayCaption1Start,
                                m_clrPlannerTodayCaption1Finish, m_clrPlannerTodayCaption2Start,
                                m_clrPlannerTodayCaption2Finish);
        border = m_clrPlannerTodayBorder;
    } else {
        const COLORREF color = PlannerViewColor();
        const COLORREF c48 = PlannerShade(color, 0.48, 1.08), c37 = PlannerShade(color, 0.37, 1.1);
        const COLORREF c20 = PlannerShade(color, 0.2, 1.12), c40 = PlannerShade(color, 0.4, 1.09);
        if (vertical)
            CKTDrawManager(*dc).PaintTwoPartGradient(rect, c40, c20, c37, c48, TRUE, 50);
        else
            CKTDrawManager(*dc).PaintTwoPartGradient(rect, c20, c40, c48, c37, FALSE, 50);
        if (!dayKind) border = color;
    }
    if (!noBorder && border != kNoColor) {
        // Outside the day kinds the frame reaches one pixel further on both sides than the fill. A
        // month caption 0,0 to 100,20 that is not today is filled down to 19 and framed from -1 to
        // 101.
        if (!dayKind) rect.InflateRect(1, 0);
        dc->Draw3dRect(rect, border, border);
    }
    return 0;
}

COLORREF CKTVisualManager2007::DrawPlannerAppointmentFrame(CDC* dc, CWnd* view, CRect& rect, BOOL selected, BOOL hot,
                                                           BOOL noLine, BOOL horizontal)
{
    if (!CanDrawSkins() || dc == nullptr)
        return CKTVisualManager2003::DrawPlannerAppointmentFrame(dc, view, rect, selected, hot, noLine, horizontal);
    // The hot state goes in as today, so a hot appointment takes the today gradients and border.
    // The rectangle is passed by value, which leaves the caller's unchanged.
    return FillPlannerCaption(dc, view, rect, hot, selected, noLine, horizontal);
}

void CKTVisualManager2007::DrawPlannerCaption(CDC* dc, CWnd* view, CRect rect, const CString& text,
                                              COLORREF textColor, int alignment, BOOL selected)
{
    if (!CanDrawSkins() || dc == nullptr) {
        // The fallback here is the root look CKTVisualManager, not CKTVisualManager2003.
        CKTVisualManager::DrawPlannerCaption(dc, view, rect, text, textColor, alignment, selected);
        return;
    }
    KTDrawPlannerCaptionText(dc, rect, text, textColor, alignment);
}

void CKTVisualManager2007::FillPlannerTimeBar(CWnd* view, CDC* dc, CRect rect, BOOL working, int plannerKind,
                                              COLORREF own)
{
    if (!CanDrawSkins() || dc == nullptr) {
        CKTVisualManager2003::FillPlannerTimeBar(view, dc, rect, working, plannerKind, own);
        return;
    }
    // The flag chooses a solid light pastel; otherwise the parent paints the bar, and the frame
    // below may still go on top.
    if (m_nPlannerViewFlag)
        FillPlannerSolid(dc, rect, GetPlannerWorkingColor(view, TRUE, FALSE));
    else
        CKTVisualManager2003::FillPlannerTimeBar(view, dc, rect, working, plannerKind, own);
    // The today frame needs the view mode to be set and is left off for day-kind views.
    if (!m_nPlannerViewMode || IsPlannerDayKind(view)) return;
    CRect frame = rect;
    // Taking off the right column first lets the second, larger frame end at the bar's real right
    // edge. A bar 0,0 to 60,20 gets frames 0,0 to 59,20 and -1,0 to 60,21.
    frame.right--;
    FramePlannerTwice(dc, frame, m_clrPlannerTodayBorder);
}

COLORREF CKTVisualManager2007::GetPlannerDarkColor(CWnd* view, BOOL first, DWORD flags, COLORREF defaultColor)
{
    if (!CanDrawSkins()) return CKTVisualManager2003::GetPlannerDarkColor(view, first, flags, defaultColor);
    // The caller's default survives only for the first colour without the flag. First with 0x10
    // set, or any request that is not first, gets the dark shade.
    if (first && (flags & kPlannerDarkOwnColor) == 0) return defaultColor;
    // The value factor 0.5 makes this a little darker than GetDeepColor, which uses 0.56 with the
    // same saturation factor.
    return PlannerShade(PlannerViewColor(), 1.88, 0.5);
}

COLORREF CKTVisualManager2007::GetPlannerWorkingColor(CWnd* planner, BOOL working, BOOL hourLine)
{
    if (!CanDrawSkins()) return CKTVisualManager2003::GetPlannerWorkingColor(planner, working, hourLine);
    // Working selects the light pastel and hourLine the soft one. GetPastelColor tests soft first,
    // so hourLine wins when both are set.
    return GetPastelColor(PlannerViewColor(), working, hourLine);
}

// Gives back two colours: the separator line through the reference parameter and the text colour
// as the result.
COLORREF CKTVisualManager2007::FillPlannerWeekBar(CDC* dc, CWnd* planner, CRect rect, COLORREF& line)
{
    if (!CanDrawSkins() || dc == nullptr) return CKTVisualManager2003::FillPlannerWeekBar(dc, planner, rect, line);
    FillPlannerSolid(dc, rect, m_clrPlannerNcArea);
    line = m_clrPlannerNcLine;
    return m_clrPlannerNcText;
}

void CKTVisualManager2007::FillPlannerDayCaption(CDC* dc, CWnd* view, CRect rect, BOOL scheduleView)
{
    if (!CanDrawSkins() || dc == nullptr) {
        CKTVisualManager2003::FillPlannerDayCaption(dc, view, rect, scheduleView);
        return;
    }
    // The caption colour and pen are the gradient look's.
    const COLORREF caption = CKTVisualManager2003::m_clrPlannerTodayFill;
    // The qualifier matters, since the unqualified name is the member the other planner methods
    // here use for their today frames.
    const COLORREF line = CKTVisualManager2003::m_clrPlannerTodayBorder;
    // The schedule view has its line along the right edge, other views along the bottom; the
    // gradient's two colours swap places with it.
    if (scheduleView) {
        CKTDrawManager(*dc).PaintLinearGradient(rect, caption, m_clrPlannerNcArea, FALSE);
        KTDrawLine(dc, CPoint(rect.right - 1, rect.top), CPoint(rect.right - 1, rect.bottom), m_penPlannerTodayBorder,
                   line);
    } else {
        CKTDrawManager(*dc).PaintLinearGradient(rect, m_clrPlannerNcArea, caption, TRUE);
        KTDrawLine(dc, CPoint(rect.left, rect.bottom - 1), CPoint(rect.right, rect.bottom - 1), m_penPlannerTodayBorder,
                   line);
    }
}

void CKTVisualManager2007::FillPlannerMonthCaption(CDC* dc, CWnd* planner, CRect rect)
{
    if (!CanDrawSkins() || dc == nullptr) {
        CKTVisualManager2003::FillPlannerMonthCaption(dc, planner, rect);
        return;
    }
    FillPlannerSolid(dc, rect, m_clrPlannerNcArea);
}

COLORREF CKTVisualManager2007::GetPlannerAccentColor()
{
    if (!CanDrawSkins()) return CKTVisualManager2003::GetPlannerAccentColor();
    // A fixed colour, which does not follow the loaded style.
    return RGB(31, 111, 0);
}

void CKTVisualManager2007::FillPlannerWeekDayCaption(CDC* dc, CWnd* view, CRect rect)
{
    if (!CanDrawSkins() || dc == nullptr) {
        CKTVisualManager2003::FillPlannerWeekDayCaption(dc, view, rect);
        return;
    }
    // The month's week-day row matches the bars around the view, while other views take the view
    // colour.
    FillPlannerSolid(dc, rect, IsPlannerMonth(view) ? m_clrPlannerNcArea : PlannerViewColor());
}

void CKTVisualManager2007::DrawPlannerWeekDayCaptionBorder(CDC* dc, CWnd* planner, CRect rect)
{
    if (!CanDrawSkins() || dc == nullptr) {
        CKTVisualManager2003::DrawPlannerWeekDayCaptionBorder(dc, planner, rect);
        return;
    }
    if (!IsPlannerMonth(planner)) return;
    // One column wide at the right edge, reaching two pixels beyond the caption at top and bottom:
    // a caption from 10 to 30 gets a line from 8 to 32.
    dc->FillSolidRect(rect.right - 1, rect.top - 2, 1, rect.Height() + 4, m_clrPlannerNcText);
}

void CKTVisualManager2007::FillPlannerWorkingArea(CDC* dc, CWnd* planner, CRect rect)
{
    if (!CanDrawSkins() || dc == nullptr) {
        CKTVisualManager2003::FillPlannerWorkingArea(dc, planner, rect);
        return;
    }
    // With hourLine set this is the soft pastel, the most saturated of the three pastel shades.
    FillPlannerSolid(dc, rect, GetPlannerWorkingColor(planner, FALSE, TRUE));
}

void CKTVisualManager2007::FillPlannerNonWorkingArea(CDC* dc, CWnd* view, CRect rect, BOOL framed, BOOL fill)
{
    if (!CanDrawSkins() || dc == nullptr) {
        CKTVisualManager2003::FillPlannerNonWorkingArea(dc, view, rect, framed, fill);
        return;
    }
    // Keeps the first column free, for the fill and as the starting point of the frame.
    rect.left++;
    // Fill wins over framed; with neither set nothing is painted.
    if (fill) {
        FillPlannerSolid(dc, rect, GetPlannerHourLineColor(view));
        return;
    }
    if (!framed) return;
    // The frame starts one row higher and ends one column earlier, and the second pass then widens
    // it. An area 0,0 to 60,20 gets frames 1,-1 to 59,20 and 0,-1 to 60,21, so the outer one
    // covers the column left free above.
    CRect frame = rect;
    frame.top--;
    frame.right--;
    FramePlannerTwice(dc, frame, m_clrPlannerTodayBorder);
}

// Also the fill colour of FillPlannerNonWorkingArea, so changing it affects more than the hour
// lines.
COLORREF CKTVisualManager2007::GetPlannerHourLineColor(CWnd* planner)
{
    if (!CanDrawSkins()) return CKTVisualManager2003::GetPlannerHourLineColor(planner);
    return GetDeepColor(PlannerViewColor());
}

// Uses the lighter medium-deep shade, so half-hour lines stand out less than the hour lines.
COLORREF CKTVisualManager2007::GetPlannerHalfHourLineColor(CWnd* planner)
{
    if (!CanDrawSkins()) return CKTVisualManager2003::GetPlannerHalfHourLineColor(planner);
    return GetMediumDeepColor(PlannerViewColor());
}
