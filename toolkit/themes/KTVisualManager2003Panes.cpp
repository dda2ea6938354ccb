// The gradient look's task panes, Outlook bar, header controls, notification
// popups, calendar, grid and planner. Outside the basic colour modes they take
// the scheme's gradients; the pieces the native-theme look draws with the
// visual styles are drawn here the same way (KTNativeThemeParts.h).
#include <algorithm>
#include <cmath>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"

#include "toolkit/controls/KTCalendarColors.h"
#include "toolkit/controls/KTPopupWindow.h"
#include "toolkit/controls/KTPropertyListCtrl.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/diagrams/KTTilesColors.h"
#include "toolkit/panes/KTTasksPaneGroup.h"
#include "toolkit/visual/KTGridColorData.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTNativeThemeParts.h"
#include "toolkit/themes/KTVisualManager2003.h"
#include "toolkit/graphics/MenuGlyphs.h"

namespace {

using ktlook::kNoColor;
// Marks "no colour given" for the planner and the grid's alternate rows. Its high byte is set, so
// no value built with RGB() can equal it, not even black. It is a different marker from kNoColor,
// which is why some methods below test for both or turn one into the other.
constexpr COLORREF kPaneDefaultColor = 0xFF000000;
constexpr int kMaxPageButtonDots = 10;
constexpr int kGlyphSortDown = 13, kGlyphSortUp = 24;
constexpr DWORD kHeaderFlat = 0x0200;
constexpr int kHeaderItem = 1, kHeaderNormal = 1, kHeaderHot = 2, kHeaderPressed = 3;
constexpr int kComboBorder = 5, kBorderColorProperty = 3801;
constexpr COLORREF kSchemeCalendarSelection = RGB(251, 230, 148);
constexpr COLORREF kCalendarToday = RGB(187, 85, 3);

// Scales a pixel length for the given window. Without one, the window reported by
// KTPaintingWindow() is used, so drawing code that has just a device context can still call it.
int PaneScaled(int value, CWnd* window = nullptr)
{
    return globalUtils.ScaleIntForWindow(value, window != nullptr ? window->GetSafeHwnd() : KTPaintingWindow());
}

void Frame(CDC* dc, const CRect& rect, COLORREF color) { dc->Draw3dRect(rect, color, color); }

// A null header or one without a window handle counts as flat. Callers that paint without a real
// header control therefore take the scheme's flat drawing instead of the base class's.
bool IsFlatHeader(CWnd* header)
{
    const HWND handle = header != nullptr ? header->GetSafeHwnd() : nullptr;
    return handle == nullptr || (::GetWindowLong(handle, GWL_STYLE) & kHeaderFlat) != 0;
}

// The cast gives null for a null pointer and for a window of another class, so both answer false
// and the caller falls back to the base look.
bool GridInBarMode(CWnd* grid)
{
    const CKTGridCtrl* queries = dynamic_cast<const CKTGridCtrl*>(grid);
    return queries != nullptr && queries->IsBarMode();
}

bool GridInFlatGroupMode(CWnd* grid)
{
    const CKTGridCtrl* queries = dynamic_cast<const CKTGridCtrl*>(grid);
    return queries != nullptr && queries->IsFlatGroupMode();
}

// One low component is enough: with a limit of 100, RGB(200, 90, 210) passes because of its green
// of 90. GetGridDefaultColors uses this to choose between white and black text.
bool AnyComponentAtMost(COLORREF color, int limit)
{
    return GetRValue(color) <= limit || GetGValue(color) <= limit || GetBValue(color) <= limit;
}

}  // namespace

// kNoColor in the accent field means that no accent is set, and the plain highlight colour stands
// in. Fills should go through here rather than read the accent field, or they could paint with the
// marker value.
COLORREF CKTVisualManager2003::AccentOrHighlight() const
{
    return m_clrHighlightAccent != kNoColor ? m_clrHighlightAccent : m_clrHighlight;
}

BOOL CKTVisualManager2003::IsWindowsThemeLook() { return hThemeWindow != nullptr; }

COLORREF CKTVisualManager2003::GetToolbarSliderColor(BOOL pressed)
{
    if (IsBasicColorMode()) return CKTVisualManagerXP::GetToolbarSliderColor(pressed);
    return pressed ? m_clrHighlightDnGradientLight : m_clrHighlightGradientLight;
}

BOOL CKTVisualManager2003::IsTabHighlightOnStyleChange() { return TRUE; }
BOOL CKTVisualManager2003::IsSlantedTabHotTracked() { return TRUE; }
BOOL CKTVisualManager2003::IsTabBorderDrawn(CWnd*) { return FALSE; }
BOOL CKTVisualManager2003::IsButtonTextShadowed() { return FALSE; }
int CKTVisualManager2003::GetCustomizeButtonMargin(CWnd* window) { return PaneScaled(1, window); }

// ---- Outlook bar ----

COLORREF CKTVisualManager2003::FillOutlookScrollButton(CDC* dc, CRect rect, BOOL hot, BOOL pressed)
{
    if (IsBasicColorMode()) return CKTVisualManagerXP::FillOutlookScrollButton(dc, rect, hot, pressed);
    if (dc != nullptr) {
        // Pressed together with hot runs the pressed gradient from light to dark, while pressed
        // alone swaps the two ends, so the button changes when the pointer slides off it during a
        // press. The text colour is returned even when there is no device context.
        if (pressed && hot) PaintGradient(dc, rect, m_clrHighlightDnGradientLight, m_clrHighlightDnGradientDark, TRUE);
        else if (pressed) PaintGradient(dc, rect, m_clrHighlightDnGradientDark, m_clrHighlightDnGradientLight, TRUE);
        else if (hot) PaintGradient(dc, rect, m_clrHighlightGradientLight, m_clrHighlightGradientDark, TRUE);
        else PaintGradient(dc, rect, m_clrDockAreaDark, m_clrDockAreaLight, TRUE);
    }
    return globalData.clrBtnText;
}

COLORREF CKTVisualManager2003::DrawOutlookCaptionButton(CDC* dc, CRect rect, BOOL highlighted, BOOL pressed,
                                                        BOOL darkCaption)
{
    // The base class does all the drawing and supplies the text colour. The result is replaced
    // just for an idle button on a dark caption, outside the basic colour modes.
    const COLORREF text = CKTVisualManagerXP::DrawOutlookCaptionButton(dc, rect, highlighted, pressed, darkCaption);
    if (IsBasicColorMode() || !darkCaption || highlighted || pressed) return text;
    return globalData.clrBarHilite;
}

void CKTVisualManager2003::DrawOutlookScrollButtonBorder(CDC* dc, CRect& rect, BOOL hot, BOOL pressed)
{
    if (IsBasicColorMode()) {
        CKTVisualManagerXP::DrawOutlookScrollButtonBorder(dc, rect, hot, pressed);
        return;
    }
    if (dc != nullptr) dc->Draw3dRect(rect, globalData.clrBtnHilite, m_clrGripper);
}

void CKTVisualManager2003::FillOutlookPageButton(CDC* dc, CRect rect)
{
    if (IsBasicColorMode()) {
        CKTVisualManagerXP::FillOutlookPageButton(dc, rect);
        return;
    }
    if (dc == nullptr) return;
    PaintGradient(dc, rect, m_clrOutlookGradientDark, m_clrOutlookGradientLight, TRUE);
    // A dot's side is half of the height that remains after a scaled margin, rounded to the
    // nearest pixel. With the margin at 3, a height of 12 gives 4.5 and so 5, while a height of 11
    // gives 4.
    const int size = static_cast<int>(std::floor((rect.Height() - PaneScaled(3)) * 0.5 + 0.5));
    // A button no taller than the margin has no room for dots and keeps just its gradient. From
    // here on the size is positive, so the loop's step of two sizes moves to the right.
    if (size <= 0) return;
    // Centres the dot vertically in whole pixels. A size of 5 puts its top 3 pixels above the
    // middle, since 5 / 2 is 2 and 2 - 5 is -3.
    const int y = (rect.top + rect.bottom) / 2 + size / 2 - size;
    // Ten dots with gaps of their own size take about twenty sizes, so the row starts ten sizes
    // left of the middle. In a button from 0 to 60 with size 4, x starts at -10; the dots at -10
    // and -2 are skipped, those from 6 to 46 are drawn, and 54 ends the loop.
    int x = (rect.left + rect.right) / 2 - 10 * size;
    for (int dot = 0; dot < kMaxPageButtonDots && x <= rect.right - dot; ++dot, x += 2 * size) {
        // Skipped dots still count and still move x on, so a narrow button shows the middle of the
        // row rather than a row that begins at its left edge.
        if (x <= rect.left) continue;
        // The light square goes first, one pixel right and down. The dark square then covers most
        // of it and leaves a light edge along two sides; in the reverse order the light square
        // would hide the dot.
        dc->FillSolidRect(x + 1, y + 1, size, size, globalData.clrBtnHilite);
        dc->FillSolidRect(x, y, size, size, m_clrGripper);
    }
}

COLORREF CKTVisualManager2003::FillOutlookPageButtonInterior(CDC* dc, CRect rect, COLORREF& text)
{
    if (IsBasicColorMode()) return CKTVisualManagerXP::FillOutlookPageButtonInterior(dc, rect, text);
    // Uses the same gradient as FillOutlookPageButton, so the interior blends with the button
    // around it. The text colour is handed back twice, through the reference and as the result.
    if (dc != nullptr) PaintGradient(dc, rect, m_clrOutlookGradientDark, m_clrOutlookGradientLight, TRUE);
    text = globalData.clrBarHilite;
    return text;
}

// ---- headers ----

void CKTVisualManager2003::DrawHeaderItem(CWnd* header, CDC* dc, CRect& rect, BOOL pressed, BOOL hot,
                                          BOOL buttonColors)
{
    // The themed part is tried first, and a true result means the item is finished. Pressed takes
    // precedence over hot here. If the part cannot be drawn, control goes on to the base class or
    // to the flat drawing below.
    if (ktnative::DrawPart(*this, ktnative::HeaderTheme(*this, header), dc, kHeaderItem,
                           pressed ? kHeaderPressed : hot ? kHeaderHot : kHeaderNormal, rect)) {
        return;
    }
    if (IsBasicColorMode() || !IsFlatHeader(header) || dc == nullptr) {
        CKTVisualManagerXP::DrawHeaderItem(header, dc, rect, pressed, hot, buttonColors);
        return;
    }
    // In the flat drawing a press shows only while the item is also hot. A pressed item that the
    // pointer has left gets the normal face, unlike in the themed branch above.
    if (hot) {
        FillWithBrushColor(dc, rect, pressed ? &m_brHighlightPressed : &m_brHighlight, nullptr);
        Frame(dc, rect, m_clrHighlightBorder);
    } else {
        ktlook::FillWithBrush(dc, rect, m_brToolbarFace);
        Frame(dc, rect, globalData.clrBarShadow);
    }
}

void CKTVisualManager2003::DrawSortGlyph(CDC* dc, const CRect& rect, BOOL ascending)
{
    if (dc == nullptr) return;
    // The glyph's shade follows the text colour currently selected in the device context, so the
    // caller must set that colour before asking for the arrow. Light text gets the light grey
    // glyph and other text the dark grey one.
    const int variant = CKTDrawManager::IsLightColor(dc->GetTextColor()) ? CMenuGlyphs::kLightGray
                                                                          : CMenuGlyphs::kDarkGray;
    CMenuGlyphs::DrawCentered(dc, ascending ? kGlyphSortUp : kGlyphSortDown, rect, variant);
}

void CKTVisualManager2003::DrawHeaderSortArrow(CWnd* header, CDC* dc, CRect rect, BOOL descending)
{
    if (!IsFlatHeader(header)) {
        CKTVisualManagerXP::DrawHeaderSortArrow(header, dc, rect, descending);
        return;
    }
    // The flag is turned round because callers pass "descending" while DrawSortGlyph expects
    // "ascending".
    DrawSortGlyph(dc, rect, !descending);
}

// ---- task panes ----

void CKTVisualManager2003::FillWithWindowBrush(CDC* dc, CRect rect)
{
    if (dc == nullptr) return;
    if (IsBasicColorMode()) ktlook::FillWithBrush(dc, rect, globalData.brWindow);
    else PaintGradient(dc, rect, m_clrTaskPaneGradientDark, m_clrTaskPaneGradientLight, TRUE);
}

void CKTVisualManager2003::DrawTasksPaneSeparator(CDC* dc, CRect rect, BOOL special)
{
    if (IsBasicColorMode() || dc == nullptr) {
        CKTVisualManagerXP::DrawTasksPaneSeparator(dc, rect, special);
        return;
    }
    // A special group's separator continues its caption's colours.
    if (special) PaintGradient(dc, rect, m_clrTaskPaneGroupCaptionSpecDark, m_clrTaskPaneGroupCaptionSpecLight, TRUE);
    else PaintGradient(dc, rect, m_clrTaskPaneSeparatorDark, m_clrTaskPaneSeparatorLight, TRUE);
}

void CKTVisualManager2003::DrawTasksPaneTask(CDC* dc, CKTTasksPaneTask* task, CImageList* icons, BOOL hot,
                                             BOOL selected)
{
    // Just separators are drawn here, as a line through the middle of the task's rectangle.
    // Ordinary tasks go to the base class in every colour mode, and so does a null task, before
    // its fields are read.
    if (IsBasicColorMode() || dc == nullptr || task == nullptr || !task->m_bIsSeparator) {
        CKTVisualManagerXP::DrawTasksPaneTask(dc, task, icons, hot, selected);
        return;
    }
    const int y = task->m_rect.CenterPoint().y;
    KTDrawLine(dc, CPoint(task->m_rect.left, y), CPoint(task->m_rect.right, y), m_penSeparator, m_clrSeparator);
}

void CKTVisualManager2003::DrawTasksPaneGroupFrame(CDC* dc, CRect rect, BOOL expanded, BOOL closedTop)
{
    if (IsBasicColorMode() || dc == nullptr) {
        CKTVisualManagerXP::DrawTasksPaneGroupFrame(dc, rect, expanded, closedTop);
        return;
    }
    // The right and bottom edges of a rectangle lie just outside it, hence the - 1 in the corners.
    // LineTo leaves out its end pixel, and each next line starts there, so the corners are filled.
    // The pen belongs to the manager, so the previous one is put back at the end.
    CPen* old = dc->SelectObject(&m_penTaskPaneGroupBorder);
    dc->MoveTo(rect.left, rect.top);
    dc->LineTo(rect.right - 1, rect.top);
    dc->LineTo(rect.right - 1, rect.bottom - 1);
    dc->LineTo(rect.left, rect.bottom - 1);
    dc->LineTo(rect.left, rect.top);
    dc->SelectObject(old);
}

void CKTVisualManager2003::DrawTasksPaneScrollButton(CDC* dc, CRect rect, int extension, int glyph, BOOL hot)
{
    if (dc == nullptr) return;
    // Fills the strip directly above the button. With a top of 50 and an extension of 6 it covers
    // 44 to 50, and with an extension of 0 it is empty.
    ktlook::FillWithBrush(dc, CRect(rect.left, rect.top - extension, rect.right, rect.top), globalData.brBarFace);
    if (hot) {
        dc->FillSolidRect(rect, IsBasicColorMode() ? globalData.clrWindow : AccentOrHighlight());
        Frame(dc, rect, m_clrHighlightBorder);
    } else {
        Frame(dc, rect, globalData.clrBarShadow);
    }
    CMenuGlyphs::DrawCentered(dc, glyph, rect, CMenuGlyphs::kBlack);
}

// ---- shared with the native-theme look ----

void CKTVisualManager2003::DrawExpandBox(CDC* dc, CRect rect, BOOL expanded, COLORREF color)
{
    ktnative::DrawExpandBox(*this, dc, rect, expanded, color);
}

void CKTVisualManager2003::DrawCheckBox(CDC* dc, CRect rect, int state, BOOL focused, BOOL highlighted, BOOL enabled)
{
    ktnative::DrawCheckBox(*this, dc, rect, state, focused, highlighted, enabled);
}

void CKTVisualManager2003::DrawRadioButton(CDC* dc, CRect rect, BOOL checked, BOOL hot, BOOL pressed, BOOL enabled)
{
    ktnative::DrawRadioButton(*this, dc, rect, checked, hot, pressed, enabled);
}

void CKTVisualManager2003::FillGridRowHeader(CDC* dc, CWnd* grid, CRect rect)
{
    ktnative::FillGridHeader(*this, dc, grid, rect, false);
}

BOOL CKTVisualManager2003::DrawGridRowHeaderBorder(CDC* dc, CWnd* grid, CRect rect, BOOL)
{
    return ktnative::DrawGridHeaderBorder(*this, dc, grid, rect, false);
}

// The corner cell takes the row header's face and border whatever its pressed state. A press shows
// in the triangle's colour instead, see DrawGridSelectAllTriangle.
void CKTVisualManager2003::FillGridSelectAllArea(CDC* dc, CWnd* grid, CRect rect, BOOL /*pressed*/) { FillGridRowHeader(dc, grid, rect); }

BOOL CKTVisualManager2003::DrawGridSelectAllBorder(CDC* dc, CWnd* grid, CRect rect, BOOL /*pressed*/)
{
    return DrawGridRowHeaderBorder(dc, grid, rect, FALSE);
}

void CKTVisualManager2003::FillGridFilterRow(CWnd* grid, CDC* dc, CRect rect)
{
    ktnative::FillGridFilterRow(*this, grid, dc, rect);
}

void CKTVisualManager2003::FillGridCellAccent(CDC* dc, CRect rect, COLORREF color)
{
    ktnative::FillGridCellAccent(*this, dc, rect, color, 1.0);
}

// ---- colour records ----

void CKTVisualManager2003::GetCalendarColors(CWnd* calendar, CKTCalendarColors& colors)
{
    // The base class fills the whole record first, so fields that are not assigned below keep its
    // values. Calling it later would overwrite the scheme's colours.
    CKTVisualManagerXP::GetCalendarColors(calendar, colors);
    if (IsBasicColorMode()) return;
    colors.clrBackground = m_clrDockAreaDark;
    colors.clrText = globalData.clrBarText;
    colors.clrSelected = m_bStandardColorScheme ? kSchemeCalendarSelection : AccentOrHighlight();
    colors.clrSelectedText = globalData.clrBarText;
    colors.clrTodayBorder = kCalendarToday;
    colors.clrCaption = globalData.clrBarFace;
    colors.clrCaptionText = globalData.clrBarText;
    colors.clrSeparator = m_clrSeparator;
    // Comes last so that the disabled colours replace the ones just set. A null calendar, or one
    // whose window does not exist yet, counts as enabled.
    if (calendar != nullptr && calendar->GetSafeHwnd() != nullptr && !calendar->IsWindowEnabled()) {
        colors.clrText = colors.clrSelectedText = colors.clrCaptionText = globalData.clrGrayText;
        colors.clrSeparator = globalData.clrBtnLight;
    }
}

void CKTVisualManager2003::GetControlBorderColors(CWnd* window, COLORREF& outerTopLeft, COLORREF& outerBottomRight,
                                                  COLORREF& inner)
{
    CKTVisualManagerXP::GetControlBorderColors(window, outerTopLeft, outerBottomRight, inner);
    COLORREF border = 0;
    // The base colours already stand in the output parameters, so every failure can simply return.
    // Both the theme handle and the function pointer may be null, and the call runs only after
    // both tests pass. On success the two outer colours become equal.
    if (hThemeComboBox == nullptr || pfnGetThemeColor == nullptr ||
        pfnGetThemeColor(hThemeComboBox, kComboBorder, 0, kBorderColorProperty, &border) != S_OK) {
        return;
    }
    outerTopLeft = outerBottomRight = border;
    inner = globalData.clrWindow;
}

// ---- notification popups ----

void CKTVisualManager2003::FillPopupWindow(CDC* dc, CWnd* popup, CRect rect)
{
    if (IsBasicColorMode() || dc == nullptr) {
        CKTVisualManagerXP::FillPopupWindow(dc, popup, rect);
        return;
    }
    PaintGradient(dc, rect, m_clrDockAreaDark, m_clrDockAreaLight, TRUE);
}

void CKTVisualManager2003::DrawPopupWindowBorder(CDC* dc, CWnd*, CRect rect)
{
    if (dc != nullptr) Frame(dc, rect, m_clrHighlightBorder);
}

COLORREF CKTVisualManager2003::GetPopupWindowBorderColor(CWnd*) { return m_clrHighlightBorder; }

void CKTVisualManager2003::DrawPopupWindowCaption(CDC* dc, CRect& rect, int corner)
{
    if (dc == nullptr) return;
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, m_clrHighlightBorder);
    CPen* oldPen = dc->SelectObject(&pen);
    // The null brush makes RoundRect draw an outline and nothing else, so what is already painted
    // inside the caption stays visible.
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    dc->RoundRect(rect, CPoint(corner + 1, corner + 1));
    dc->SelectObject(oldBrush);
    // The local pen must leave the device context before it is destroyed at the end of the method,
    // since GDI does not delete an object that is still selected.
    dc->SelectObject(oldPen);
}

COLORREF CKTVisualManager2003::GetPopupWindowCaptionTextColor(CWnd*, BOOL) { return globalData.clrBarText; }

COLORREF CKTVisualManager2003::GetGridItemBorderColor(CWnd* grid, BOOL ownColors)
{
    // Names CKTVisualManager directly and so passes over any version in CKTVisualManagerXP. The
    // left border below does the same, which keeps the two consistent.
    return CKTVisualManager::GetGridItemBorderColor(grid, ownColors);
}

COLORREF CKTVisualManager2003::GetGridLeftItemBorderColor(CWnd* grid, BOOL ownColors)
{
    return CKTVisualManager::GetGridLeftItemBorderColor(grid, ownColors);
}

void CKTVisualManager2003::DrawPopupWindowButtonBorder(CDC* dc, CRect& rect, CWnd*, BOOL pushed,
                                                       BOOL highlighted, BOOL focused)
{
    if (dc != nullptr && (pushed || highlighted || focused)) Frame(dc, rect, m_clrHighlightBorder);
}

void CKTVisualManager2003::DrawPopupWindowButtonBackground(CDC* dc, CRect rect, CWnd* popup, CWnd* button,
                                                           BOOL pushed, BOOL highlighted)
{
    // Idle buttons and the basic modes belong to the base class. Below this test at least one of
    // the two flags is set: both together give the pressed colour, and either one alone gives the
    // accent.
    if (IsBasicColorMode() || !(pushed || highlighted)) {
        CKTVisualManagerXP::DrawPopupWindowButtonBackground(dc, rect, popup, button, pushed, highlighted);
        return;
    }
    if (dc == nullptr) return;
    if (pushed && highlighted) {
        // The dark pressed colour may be the kNoColor marker, in which case the plain pressed
        // highlight is used.
        dc->FillSolidRect(rect, m_clrHighlightDnGradientDark != kNoColor ? m_clrHighlightDnGradientDark
                                                                         : m_clrHighlightPressed);
    } else {
        dc->FillSolidRect(rect, AccentOrHighlight());
    }
}

// ---- planner ----

COLORREF CKTVisualManager2003::DrawPlannerAppointmentFrame(CDC* dc, CWnd* view, CRect& rect, BOOL selected, BOOL hot,
                                                           BOOL noLine, BOOL horizontal)
{
    if (!selected || IsBasicColorMode() || dc == nullptr) {
        return CKTVisualManagerXP::DrawPlannerAppointmentFrame(dc, view, rect, selected, hot, noLine, horizontal);
    }
    // The rectangle is passed by reference, so the caller also sees it one pixel smaller on each
    // side and can lay out the appointment's contents inside the frame. An appointment that is not
    // selected never gets here.
    rect.DeflateRect(1, 1);
    PaintGradient(dc, rect, m_clrPlannerTodayFill, globalData.clrBtnFace, TRUE);
    KTDrawLine(dc, CPoint(rect.left, rect.bottom - 1), CPoint(rect.right, rect.bottom - 1), m_penPlannerTodayBorder,
               m_clrPlannerTodayBorder);
    return globalData.clrBtnText;
}

void CKTVisualManager2003::FillPlannerTimeBar(CWnd* view, CDC* dc, CRect rect, BOOL working, int plannerKind,
                                              COLORREF own)
{
    if (IsBasicColorMode() || dc == nullptr) {
        CKTVisualManagerXP::FillPlannerTimeBar(view, dc, rect, working, plannerKind, own);
        return;
    }
    // Both markers are brought to one value first, because the test two lines down recognises just
    // kPaneDefaultColor as "still undecided". A leftover kNoColor could slip through and be
    // painted.
    if (own == kNoColor) own = kPaneDefaultColor;
    COLORREF color = working ? GetPlannerViewColorUnchanged(own) : GetPlannerViewColorMixed(own);
    // If the working or non-working lookup hands back the marker, neither gave a real colour, and
    // the general planner colour is asked for.
    if (color == kPaneDefaultColor) color = GetPlannerViewColor(own);
    dc->FillSolidRect(rect, color);
}

COLORREF CKTVisualManager2003::GetPlannerWorkingColor(CWnd* planner, BOOL working, BOOL hourLine)
{
    if (IsBasicColorMode()) return CKTVisualManagerXP::GetPlannerWorkingColor(planner, working, hourLine);
    // Follows the same lookup as FillPlannerTimeBar, but with no colour of the planner's own, then
    // scales the result: 85 for working time and 95 for the rest. A change to the lookup order
    // belongs in both methods.
    COLORREF color = working ? GetPlannerViewColorUnchanged(kPaneDefaultColor) : GetPlannerViewColorMixed(kPaneDefaultColor);
    if (color == kPaneDefaultColor) color = GetPlannerViewColor(kPaneDefaultColor);
    return CKTDrawManager::ScaleColorPercent(color, working ? 85 : 95);
}

void CKTVisualManager2003::FillPlannerDayCaption(CDC* dc, CWnd* view, CRect rect, BOOL scheduleView)
{
    if (IsBasicColorMode() || dc == nullptr) {
        CKTVisualManagerXP::FillPlannerDayCaption(dc, view, rect, scheduleView);
        return;
    }
    // A schedule view has its border line down the right side, other views along the bottom, and
    // the gradient's direction flag and colour order change with it. The - 1 keeps the line inside
    // the rectangle.
    if (scheduleView) {
        PaintGradient(dc, rect, globalData.clrBtnFace, m_clrPlannerTodayFill, FALSE);
        KTDrawLine(dc, CPoint(rect.right - 1, rect.top), CPoint(rect.right - 1, rect.bottom), m_penPlannerTodayBorder,
                   m_clrPlannerTodayBorder);
    } else {
        PaintGradient(dc, rect, m_clrPlannerTodayFill, globalData.clrBtnFace, TRUE);
        KTDrawLine(dc, CPoint(rect.left, rect.bottom - 1), CPoint(rect.right, rect.bottom - 1),
                   m_penPlannerTodayBorder, m_clrPlannerTodayBorder);
    }
}

// ---- grid ----

COLORREF CKTVisualManager2003::FillGridSelection(CDC* dc, CWnd* grid, CRect rect, BOOL selected, BOOL disabledItem)
{
    // Just a CKTGridCtrl in bar mode is painted here; other windows and grids go to the base
    // class. The result is the text colour for the row, where grey for a disabled item takes
    // precedence over the selected and normal colours.
    if (IsBasicColorMode() || !GridInBarMode(grid) || dc == nullptr) {
        return CKTVisualManagerXP::FillGridSelection(dc, grid, rect, selected, disabledItem);
    }
    if (selected) {
        FillWithBrushColor(dc, rect, &m_brHighlight, nullptr);
        return disabledItem ? globalData.clrGrayText : GetMenuItemTextColor(FALSE);
    }
    ktlook::FillWithBrush(dc, rect, globalData.brBarFace);
    return disabledItem ? globalData.clrGrayText : globalData.clrBarText;
}

void CKTVisualManager2003::DrawGridExpandBox(CDC* dc, CRect rect, BOOL expanded, COLORREF color)
{
    if (IsBasicColorMode() || dc == nullptr) {
        // The qualified call goes to the root manager's box. A plain DrawExpandBox would reach
        // this class's override, which draws through the native-theme helper.
        CKTVisualManager::DrawExpandBox(dc, rect, expanded, color);
        return;
    }
    CRect box(rect.left + 1, rect.top + 1, rect.right, rect.bottom);
    // Both sides are made even so that the sign can be centred in whole pixels. A rectangle from 0
    // to 10 gives a box from 1 to 10, 9 wide, which is widened to 11; a box from 1 to 9 is already
    // even and stays.
    if (box.Width() % 2 != 0) box.right += 1;
    if (box.Height() % 2 != 0) box.bottom += 1;
    CKTDrawManager(*dc).PaintAngledGradient(box, RGB(255, 255, 255), m_clrToolbarGradientDark, 45);
    CPen* old = dc->SelectObject(&m_penExpandBoxLight);
    // The edges stop short of the corners, which leaves the four corner pixels to the gradient and
    // makes the box look rounded. The light pen draws the top and left, the dark pen the bottom
    // and right.
    dc->MoveTo(box.left + 1, box.top);
    dc->LineTo(box.right - 1, box.top);
    dc->MoveTo(box.left, box.top + 1);
    dc->LineTo(box.left, box.bottom - 1);
    dc->SelectObject(&m_penExpandBoxDark);
    dc->MoveTo(box.left + 1, box.bottom - 1);
    dc->LineTo(box.right - 1, box.bottom - 1);
    dc->MoveTo(box.right - 1, box.top + 1);
    dc->LineTo(box.right - 1, box.bottom - 1);
    const CPoint centre = box.CenterPoint();
    // The 3 keeps the sign clear of the border. A box 10 wide gives a half width of 2, and with
    // its centre at 6 the stroke covers pixels 4 to 8; the + 1 below is needed because LineTo
    // leaves out its end pixel.
    const int halfWidth = box.Width() / 2 - 3, halfHeight = box.Height() / 2 - 3;
    dc->MoveTo(centre.x - halfWidth, centre.y);
    dc->LineTo(centre.x + halfWidth + 1, centre.y);
    // The horizontal stroke alone is a minus for an expanded row. A collapsed one gets the
    // vertical stroke as well, which makes a plus. The dark pen is still selected for both.
    if (!expanded) {
        dc->MoveTo(centre.x, centre.y - halfHeight);
        dc->LineTo(centre.x, centre.y + halfHeight + 1);
    }
    // Restores the pen saved at the first SelectObject. The second selection's result is ignored
    // on purpose, as it was just the light pen.
    dc->SelectObject(old);
}

BOOL CKTVisualManager2003::DrawGridColumnHeaderBorder(CDC* dc, CWnd*, CRect rect, BOOL /*pressed*/)
{
    if (dc == nullptr) return TRUE;
    CPen* old = dc->SelectObject(&globalData.penBarShadow);
    // One path up the left side, along the top and down the right side. The bottom is left open,
    // so nothing separates the header from what lies below it.
    dc->MoveTo(rect.left, rect.bottom);
    dc->LineTo(rect.left, rect.top);
    dc->LineTo(rect.right - 1, rect.top);
    dc->LineTo(rect.right - 1, rect.bottom);
    dc->SelectObject(old);
    return TRUE;
}

void CKTVisualManager2003::DrawGridSelectAllTriangle(CDC* dc, CWnd*, CRect rect, BOOL pressed)
{
    if (dc == nullptr) return;
    // The helper saves the device context's state and narrows its clipping to the triangle, so
    // filling the whole rectangle colours just that shape. RestoreDC must follow with the same
    // value, or later drawing would stay clipped.
    const int saved = ClipToSelectAllTriangle(dc, rect);
    dc->FillSolidRect(rect, pressed ? m_clrGridSelectAllMarkPressed : m_clrSeparator);
    dc->RestoreDC(saved);
}

void CKTVisualManager2003::DrawGridSortArrow(CWnd*, CDC* dc, CRect rect, BOOL descending)
{
    DrawSortGlyph(dc, rect, !descending);
}

void CKTVisualManager2003::FillGridGroupRowBackground(CWnd* grid, CDC* dc, CRect rect)
{
    if (!GridInFlatGroupMode(grid) || dc == nullptr) {
        CKTVisualManagerXP::FillGridGroupRowBackground(grid, dc, rect);
        return;
    }
    // FillSolidRect changes the device context's background colour as a side effect. It is saved
    // and put back so that text drawn on the row afterwards keeps the colour the caller had set.
    const COLORREF oldBack = dc->GetBkColor();
    dc->FillSolidRect(rect, m_clrToolbarBottomLine);
    dc->SetBkColor(oldBack);
}

COLORREF CKTVisualManager2003::GetGridHeaderColors(CWnd* grid)
{
    if (IsBasicColorMode()) return CKTVisualManagerXP::GetGridHeaderColors(grid);
    return GridInFlatGroupMode(grid) ? globalData.clrBarShadow : globalData.clrBtnShadow;
}

void CKTVisualManager2003::DrawGridFilterBox(CWnd*, CDC* dc, CRect rect)
{
    if (dc == nullptr) return;
    // Two nested frames, each one pixel wide, make a border two pixels thick. The rectangle is a
    // copy, so shrinking it does not affect the caller.
    Frame(dc, rect, m_clrHighlightGradientLight);
    rect.DeflateRect(1, 1);
    Frame(dc, rect, m_clrHighlightGradientLight);
}

CBrush& CKTVisualManager2003::GetGridCaptionBrush(CWnd*)
{
    // A brush that was never created has no handle, and the toolbar face brush then takes its
    // place. The result refers to a member of this manager, so callers must not delete it.
    return m_brToolbarGradientLight.GetSafeHandle() != nullptr ? m_brToolbarGradientLight : m_brToolbarFace;
}

COLORREF CKTVisualManager2003::GetGridSelectionColor(CWnd* grid)
{
    if (IsBasicColorMode()) return CKTVisualManagerXP::GetGridSelectionColor(grid);
    return m_clrSeparator;
}

COLORREF CKTVisualManager2003::GetGridGroupLineColor(CWnd* grid)
{
    if (IsBasicColorMode()) return CKTVisualManagerXP::GetGridGroupLineColor(grid);
    return AccentOrHighlight();
}

BOOL CKTVisualManager2003::GetGridDefaultColors(CKTGridColorData& colors, CWnd* /*grid*/)
{
    // Besides the colour mode, the header theme must be open; without it the base class's colours
    // are used as a whole, not mixed with those below.
    if (IsBasicColorMode() || hThemeHeader == nullptr) return CKTVisualManagerXP::GetGridDefaultColors(colors);
    const COLORREF text = globalData.clrBarText;
    colors.evenColors.fillColor = m_clrToolbarGradientLight;
    colors.evenColors.textColor = text;
    colors.oddColors.fillColor = CKTDrawManager::MixColorsHsv(m_clrToolbarGradientDark, m_clrToolbarGradientLight,
                                                              1.0, 1, 1);
    colors.oddColors.textColor = text;
    colors.groupColors.fillColor = m_clrToolbarGradientDark;
    colors.groupColors.gradientColor = m_clrToolbarGradientLight;
    colors.groupColors.textColor = text;
    colors.groupSelColors.fillColor = m_clrHighlightGradientLight;
    colors.groupSelColors.gradientColor = m_clrHighlightGradientDark;
    colors.groupSelColors.textColor = text;
    const COLORREF selection = AccentOrHighlight();
    colors.selColors.fillColor = selection;
    // A selection of RGB(49, 106, 197) has a red of 49, at most 100, so its text is white.
    // RGB(255, 238, 194) has no component that low and gets black.
    colors.selColors.textColor = AnyComponentAtMost(selection, 100) ? RGB(255, 255, 255) : RGB(0, 0, 0);
    colors.leftOffsetColors.fillColor = GetGridLineColor(FALSE);
    colors.leftOffsetColors.borderColor = m_clrToolbarGradientDark;
    colors.horzLineColor = colors.vertLineColor = m_clrToolbarGradientDark;
    return TRUE;
}

void CKTVisualManager2003::GetGridAlternateColors(CWnd* grid, CKTGridColorSet& colors, COLORREF color)
{
    CKTVisualManagerXP::GetGridAlternateColors(grid, colors, color);
    if (IsBasicColorMode()) return;
    // Either marker means that the grid has no colour of its own, and the window colour is the
    // base. Scaling a marker instead would give a meaningless row colour. Even rows then use 85
    // and odd rows 95.
    const COLORREF base = color == kPaneDefaultColor || color == kNoColor ? globalData.clrWindow : color;
    colors.evenRowColor = CKTDrawManager::ScaleColorPercent(base, 85);
    colors.oddRowColor = CKTDrawManager::ScaleColorPercent(base, 95);
    colors.selColor = globalData.clrHilite;
    colors.selBorderColor = globalData.clrHilite;
    colors.selTextColor = globalData.clrWindowFrame;
}

void CKTVisualManager2003::GetTilesColors(CKTTilesColors& colors)
{
    CKTVisualManagerXP::GetTilesColors(colors);
    if (IsBasicColorMode()) return;
    // Tiles need a colour rather than a brush, so the colour is read out of the dialog background
    // brush. The structure starts as zeros, which leaves a defined value if the brush cannot be
    // read.
    LOGBRUSH dialog{};
    GetDialogBackgroundBrush(nullptr).GetLogBrush(&dialog);
    colors.m_brBackground.SetColor(CKTColor::FromColorRef(dialog.lbColor));
    colors.m_brBorder.SetColor(CKTColor::FromColorRef(globalData.clrBarShadow));
    colors.m_brTileFace.SetColor(CKTColor::FromColorRef(globalData.clrBarFace));
    colors.m_clrText = CKTColor::FromColorRef(globalData.clrBarText);
    colors.m_clrBorder = CKTColor::FromColorRef(globalData.clrBarShadow);
    colors.m_clrFocus = CKTColor::FromColorRef(m_clrHighlightBorder);
    // All three focus colours are the same, so an inner and an outer focus line do not differ in
    // shade.
    colors.m_clrFocusInner = colors.m_clrFocus;
    colors.m_clrFocusOuter = colors.m_clrFocus;
    colors.m_brHighlight.SetColors(CKTColor::FromColorRef(m_clrHighlightGradientLight),
                                   CKTColor::FromColorRef(m_clrHighlightGradientDark), CKTBrush::kTopToBottom);
    colors.m_clrLink = CKTColor::FromColorRef(GetHotLinkColor(nullptr));
}

void CKTVisualManager2003::DrawPropertyListExpandBox(CDC* dc, CWnd* list, CRect rect, BOOL state)
{
    auto* propertyList = dynamic_cast<CKTPropertyListCtrl*>(list);
    // The base class serves any window that is not a CKTPropertyListCtrl. For a property list the
    // control paints its own box background.
    if (propertyList == nullptr || IsBasicColorMode()) {
        CKTVisualManagerXP::DrawPropertyListExpandBox(dc, list, rect, state);
        return;
    }
    propertyList->DrawExpandBoxBackground(dc, rect, TRUE);
}

COLORREF CKTVisualManager2003::DrawPopupWindowLink(CDC* dc, CRect& rect, CWnd* popup)
{
    if (IsBasicColorMode()) return CKTVisualManagerXP::DrawPopupWindowLink(dc, rect, popup);
    auto* window = dynamic_cast<CKTPopupWindow*>(popup);
    // Stretches the area over the popup's beak, so the background reaches the window's edge: a
    // left of 12 with a beak of 10 becomes 2. The caller's rectangle changes too, even without a
    // device context, as these lines come before that test.
    if (window != nullptr && window->IsBeakAtLeft()) rect.left -= window->m_nBeakSize;
    if (window != nullptr && window->IsBeakAtTop()) rect.top -= window->m_nBeakSize;
    if (dc == nullptr) return globalData.clrBarText;
    // A window that is not a CKTPopupWindow is treated like one with a normal caption and gets the
    // toolbar gradient. The null test must stay first, because the branches after it read the
    // window's fields.
    if (window == nullptr || !window->m_bSmallCaption) {
        PaintGradient(dc, rect, m_clrToolbarGradientDark, m_clrToolbarGradientLight, TRUE);
    } else if (window->m_bCaptionGripper) {
        PaintGradient(dc, rect, m_clrOutlookGradientDark, m_clrOutlookGradientLight, TRUE);
        const CPoint centre = rect.CenterPoint();
        // The gripper's box is 40 wide and 6 high, and sits slightly above the middle. Around a
        // centre of (100, 10) it runs from 80 to 120 across and from 6 to 12 down.
        constexpr int kHalfWidth = 20, kAbove = 4, kBelow = 2;
        // A row of dots: the gripper of a bar laid out across.
        DrawBarGripper(dc, CRect(centre.x - kHalfWidth, centre.y - kAbove, centre.x + kHalfWidth, centre.y + kBelow),
                       FALSE, popup);
    } else {
        dc->FillSolidRect(rect, m_clrDockAreaLight);
    }
    return globalData.clrBarText;
}
