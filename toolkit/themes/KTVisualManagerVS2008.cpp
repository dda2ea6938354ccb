// The 2008 studio look's colour model and its bars, captions and menus.
#include "toolkit/themes/KTVisualManagerVS2008.h"

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/controls/KTPopupWindow.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTLookWindowKinds.h"
#include "toolkit/visual/KTGridColorData.h"

// Creating the look from its runtime class needs a constructor that can be called without
// arguments.
IMPLEMENT_DYNCREATE(CKTVisualManagerVS2008, CKTVisualManagerVS2005)

namespace {

constexpr int k2008SchemeBlue = 1;
constexpr int kGradientColor1 = 3805, kGradientColor2 = 3811;
constexpr int kSysMenu = 4, k2008SysGradientActiveCaption = 27, kSysGradientInactiveCaption = 28;
// The state value that marks a popup item as highlighted. The interior and border methods must
// test the same value, since one leaves the frame to the other.
constexpr int kButtonHighlighted = 2;
constexpr COLORREF kLightMenuColumn = RGB(0xF1, 0xF1, 0xF1);
constexpr COLORREF kMenuColumn = RGB(0xE1, 0xE1, 0xE1);

COLORREF Mix2008(COLORREF a, COLORREF b, double factor, int weightA, int weightB)
{
    return CKTDrawManager::MixColorsHsv(a, b, factor, weightA, weightB);
}

COLORREF Scale2008(COLORREF color, int percent) { return CKTDrawManager::ScaleColorPercent(color, percent); }

void Recreate2008(CBrush& brush, COLORREF color)
{
    // The wrapper holds one handle at a time, so the old brush is released before a new one is
    // attached. The brush must not be selected into a dc at that moment.
    brush.DeleteObject();
    brush.CreateSolidBrush(color);
}

void Recreate2008(CPen& pen, COLORREF color)
{
    pen.DeleteObject();
    pen.CreatePen(PS_SOLID, 1, color);
}

// Scales for the window being painted at the time of the call, so the result can differ from one
// window to the next.
int Scaled(int value) { return globalUtils.ScaleIntForWindow(value, KTPaintingWindow()); }

}  // namespace

CKTVisualManagerVS2008::CKTVisualManagerVS2008(BOOL secondary) : CKTVisualManagerVS2005(secondary)
{
    m_bConnectMenuToButton = FALSE;
    m_bShadowDroppedButton = FALSE;
    m_bVistaThemeColors = FALSE;
    // The class is named because a virtual call in a constructor does not reach a further derived
    // look; such a look has to run its own update.
    CKTVisualManagerVS2008::UpdateColors();
}

CKTVisualManagerVS2008::~CKTVisualManagerVS2008() = default;

void CKTVisualManagerVS2008::UpdateColors()
{
    // Themes are reopened first, since the next line decides from the explorer bar's theme handle
    // whether its colours can be used.
    ReopenThemes();
    m_bVistaThemeColors = globalData.bIsWindowsVista && hThemeExplorerBar != nullptr && CanDrawGradients();
    // The base palette is computed in full before the theme's colours replace part of it. The
    // other way round, the base update could overwrite them.
    CKTVisualManagerVS2005::UpdateColors();
    if (!m_bVistaThemeColors || pfnGetThemeColor == nullptr) return;
    UpdateExplorerBarColors();
}

void CKTVisualManagerVS2008::UpdateExplorerBarColors()
{
    // Brushes and pens keep the colour they were created with, so each change to a colour member
    // here is followed by rebuilding the object that paints with it.
    m_clrMenuFace = ::GetSysColor(kSysMenu);
    Recreate2008(m_brMenuFace, m_clrMenuFace);
    // The two gradient ends are read first because nearly all the colours below are derived from
    // them.
    QueryThemeColor(hThemeExplorerBar, 0, 0, kGradientColor1, m_clrToolbarGradientLight);
    QueryThemeColor(hThemeExplorerBar, 0, 0, kGradientColor2, m_clrToolbarGradientDark);
    const COLORREF dark = m_clrToolbarGradientDark, light = m_clrToolbarGradientLight;
    m_clrDockAreaDark = Mix2008(dark, light, 1.0, 2, 1);
    m_clrDockAreaLight = light;
    m_clrToolbarGradientVertLight = light;
    m_clrToolbarGradientVertDark = Scale2008(dark, 98);
    m_clrCustomizeButtonDark = m_clrDockAreaDark;
    m_clrCustomizeButtonLight = dark;
    // Must be set before the three pens at the end, which are made from this colour: the line
    // itself, a 210 percent version and a 75 percent version.
    m_clrToolbarBottomLine = Scale2008(dark, 85);
    Recreate2008(m_brTabArea, light);
    Recreate2008(m_brToolbarGradientLight, light);
    m_clrDisabledImageTint = Mix2008(dark, light, 0.92, 1, 1);
    Recreate2008(m_penToolbarBottomLine, m_clrToolbarBottomLine);
    Recreate2008(m_penExpandBoxLight, Scale2008(m_clrToolbarBottomLine, 210));
    Recreate2008(m_penExpandBoxDark, Scale2008(m_clrToolbarBottomLine, 75));
}

// ---- bars and captions ----

void CKTVisualManagerVS2008::FillBarBackground(CDC* dc, CWnd* bar, CRect client, CRect fill)
{
    if (dc == nullptr) return;
    if (KTIsBarOnGlass(bar)) {
        // On glass, black painted with GDI lets the desktop's glass show through, so this is no
        // visible black fill.
        dc->FillSolidRect(client, RGB(0, 0, 0));
        return;
    }
    // A rebar and the bars directly inside it share the themed rebar background, so a bar does not
    // stand out from the band that holds it.
    if (KTIsWindowOfClass(bar, "CKTReBar") || KTIsWindowOfClass(KTParentOf(bar), "CKTReBar")) {
        CKTWinXPThemeManager::FillThemedRebarBackground(dc, bar, client);
        return;
    }
    const bool palette = KTIsWindowOfClass(bar, "CKTColorBar") || KTIsWindowOfClass(bar, "CKTCalculator") ||
                         KTIsWindowOfClass(bar, "CKTCalendarBar");
    // Only ordinary popup menus in the blue scheme, without the theme's colours, are painted
    // below. Colour palettes, the calculator and the calendar are sent to the base look even if
    // they count as popup menu bars.
    if (!KTIsWindowOfClass(bar, "CKTPopupMenuBar") || palette || !CanDrawGradients() ||
        m_nWinXPColorScheme != k2008SchemeBlue || m_bVistaThemeColors) {
        CKTVisualManagerVS2005::FillBarBackground(dc, bar, client, fill);
        return;
    }
    // An empty fill rectangle means the whole client area.
    ktlook::FillWithBrush(dc, fill.IsRectEmpty() ? client : fill, m_brMenuFace);
    CRect column;
    bool fullHeight = false;
    // Without an image gutter the plain menu face is the finished background. Otherwise the column
    // and its dividing line go on top of it, so the face must be painted first.
    if (!KTPopupMenuGutter(bar, client, column, fullHeight)) return;
    dc->FillSolidRect(column, kLightMenuColumn);
    KTDrawLine(dc, CPoint(column.right, column.top), CPoint(column.right, column.bottom), m_penSeparator,
               Scale2008(globalData.clrBarFace, 84));
}

COLORREF CKTVisualManagerVS2008::FillDockingCaption(CDC* dc, CWnd* pane, BOOL active, CRect rect)
{
    // The theme's captions run from a theme system colour to the matching caption colour. A null
    // dc still returns the text colour.
    if (!m_bVistaThemeColors) return CKTVisualManagerVS2005::FillDockingCaption(dc, pane, active, rect);
    rect.bottom += 1;
    const COLORREF start = GetThemeSysColor(active ? k2008SysGradientActiveCaption : kSysGradientInactiveCaption);
    const COLORREF finish = active ? globalData.clrActiveCaption : globalData.clrInactiveCaption;
    if (dc != nullptr) {
        CKTDrawManager draw(*dc);
        draw.PaintLinearGradient(rect, start, finish, TRUE);
    }
    return active ? globalData.clrCaptionText : globalData.clrInactiveCaptionText;
}

// ---- menu buttons and popup items ----

void CKTVisualManagerVS2008::FillButtonInterior(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state)
{
    // Handles the highlighted popup item completely, rounded frame included, which is why
    // DrawButtonBorder returns at once for the same case.
    if (button.kind == CKTLookButtonState::kMenuItem && state == kButtonHighlighted && CanDrawGradients()) {
        if (dc != nullptr) PaintMenuHighlight(dc, rect, true);
        return;
    }
    if (button.kind != CKTLookButtonState::kToolbarMenuButton || !KTIsWindowOfClass(button.bar, "CKTMenuBar")) {
        CKTVisualManagerVS2005::FillButtonInterior(dc, button, rect, state);
        return;
    }
    // Menu bar buttons are painted two pixels short at the bottom, so one 22 high is filled for
    // 20. Working on a copy leaves the caller's rectangle as it was, and DrawButtonBorder shortens
    // by the same amount to match.
    CRect shortened = rect;
    shortened.bottom -= 2;
    if (!button.IsDroppedMenuButton()) {
        CKTVisualManagerVS2005::FillButtonInterior(dc, button, shortened, state);
        return;
    }
    if (dc == nullptr) return;
    if (m_bVistaThemeColors) {
        CKTDrawManager draw(*dc);
        draw.PaintLinearGradient(shortened, Scale2008(m_clrHighlight, 85), RGB(255, 255, 255), TRUE);
    } else {
        // Goes through the shared fill so that the blue and olive schemes put in their
        // dropped-down brush; the toolbar face is used where no such special case applies. The
        // cast is needed only because the parameter is an untyped, non-const pointer.
        FillWithBrushColor(dc, shortened, &m_brToolbarFace, const_cast<CKTLookButtonState*>(&button));
    }
}

void CKTVisualManagerVS2008::DrawButtonBorder(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state)
{
    // The same test as in FillButtonInterior, which has already drawn the frame. Changing one
    // without the other would give two frames or none.
    if (button.kind == CKTLookButtonState::kMenuItem && state == kButtonHighlighted && CanDrawGradients()) return;
    if (button.kind != CKTLookButtonState::kToolbarMenuButton || !KTIsWindowOfClass(button.bar, "CKTMenuBar")) {
        CKTVisualManagerVS2005::DrawButtonBorder(dc, button, rect, state);
        return;
    }
    CRect shortened = rect;
    shortened.bottom -= 2;
    if (!button.IsDroppedMenuButton()) {
        CKTVisualManagerVS2005::DrawButtonBorder(dc, button, shortened, state);
        return;
    }
    // A dropped-down button gets a plain frame on the shortened rectangle, so it meets the edge of
    // the fill.
    if (dc != nullptr) KTFrameRect(dc, shortened, m_clrHighlightBorder);
}

void CKTVisualManagerVS2008::FillMenuButtonInterior(CDC* dc, CRect rect, BOOL disabled)
{
    if (!CanDrawGradients()) {
        CKTVisualManagerVS2005::FillMenuButtonInterior(dc, rect, disabled);
        return;
    }
    // No inset here: the highlight covers the full rectangle, and the disabled flag makes no
    // difference to it.
    if (dc != nullptr) PaintMenuHighlight(dc, rect, false);
}

void CKTVisualManagerVS2008::GetMenuHighlightColors(COLORREF& start, COLORREF& finish, COLORREF& frame) const
{
    // The order matters: the theme's colours win even when the desktop scheme is blue, and the
    // stored highlight gradient serves the remaining schemes.
    if (m_bVistaThemeColors) {
        start = m_clrHighlight, finish = RGB(255, 255, 255), frame = m_clrHighlightPressed;
    } else if (m_nWinXPColorScheme == k2008SchemeBlue) {
        start = RGB(0xC1, 0xD2, 0xEE), finish = RGB(0xEF, 0xF3, 0xFA), frame = RGB(0x98, 0xB5, 0xE2);
    } else {
        start = m_clrHighlightGradientDark, finish = m_clrHighlightGradientLight, frame = m_clrHighlightGradientDark;
    }
}

void CKTVisualManagerVS2008::PaintMenuHighlight(CDC* dc, CRect rect, bool inset)
{
    COLORREF start = 0, finish = 0, frame = 0;
    GetMenuHighlightColors(start, finish, frame);
    // Takes two pixels off the left and right only, so an item 100 wide has a highlight 96 wide at
    // full height.
    if (inset) rect.DeflateRect(2, 0);
    // The state is saved so that the rounded clip can be dropped before the frame is drawn;
    // otherwise the clip could cut into the outline. RGN_AND keeps any clipping the caller had
    // set.
    const int saved = dc->SaveDC();
    CRgn rounded;
    rounded.CreateRoundRectRgn(rect.left, rect.top, rect.right, rect.bottom, 3, 3);
    dc->SelectClipRgn(&rounded, RGN_AND);
    CKTDrawManager draw(*dc);
    draw.PaintLinearGradient(rect, start, finish, TRUE);
    dc->RestoreDC(saved);
    CPen pen(PS_SOLID, 1, frame);
    CPen* oldPen = dc->SelectObject(&pen);
    // With the empty brush RoundRect draws only its outline; a solid brush would cover the
    // gradient just painted.
    const HGDIOBJ oldBrush = dc->SelectObject(::GetStockObject(NULL_BRUSH));
    dc->RoundRect(rect.left, rect.top, rect.right, rect.bottom, 5, 5);
    // Both old objects go back before the local pen is destroyed.
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

void CKTVisualManagerVS2008::FillMenuImageColumn(CDC* dc, CRect& rect)
{
    if (!CanDrawGradients() || m_nWinXPColorScheme != k2008SchemeBlue) {
        CKTVisualManagerVS2005::FillMenuImageColumn(dc, rect);
        return;
    }
    // The rectangle is a reference, so the caller gets the new column even when the dc is null.
    // With left 3, margin 2 and image width 16, left becomes 2 and right 2 + 4 + 16 + 2 = 24.
    rect.left -= 1;
    rect.right = rect.left + 2 * GetMenuImageMargin() + KTMenuImageWidth() + 2;
    if (dc != nullptr) dc->FillSolidRect(rect, kMenuColumn);
}

COLORREF CKTVisualManagerVS2008::FillCustomizeListItem(CDC* dc, CRect rect, BOOL selected)
{
    if (!CanDrawGradients() || !globalData.bDialogsThemed) {
        return CKTVisualManagerVS2005::FillCustomizeListItem(dc, rect, selected);
    }
    // Rows are painted from the window's left edge, whatever indent the caller passed.
    rect.left = 0;
    const bool light = m_nWinXPColorScheme == k2008SchemeBlue || m_bVistaThemeColors;
    if (selected) {
        COLORREF start = 0, finish = 0, frame = 0;
        GetMenuHighlightColors(start, finish, frame);
        if (dc != nullptr) {
            CKTDrawManager draw(*dc);
            draw.PaintLinearGradient(rect, start, finish, TRUE);
            KTFrameRect(dc, rect, frame);
        }
        // Selected rows return here, so the image column below is painted for unselected rows
        // only.
        return CKTVisualManagerXP::GetMenuItemTextColor(FALSE);
    }
    if (dc == nullptr) return globalData.clrBarText;
    ktlook::FillWithBrush(dc, rect, m_brMenuFace);
    CRect column = rect;
    // Counts the image margin once, where FillMenuImageColumn counts it twice: margin 2 and image
    // width 16 give a column 20 wide.
    column.right = column.left + GetMenuImageMargin() + KTMenuImageWidth() + 2;
    if (light) {
        dc->FillSolidRect(column, kLightMenuColumn);
        KTDrawLine(dc, CPoint(column.right, column.top), CPoint(column.right, column.bottom), m_penSeparator,
                   Scale2008(globalData.clrBarFace, 84));
    } else {
        CKTDrawManager draw(*dc);
        draw.PaintLinearGradient(column, m_clrToolbarGradientLight, m_clrToolbarGradientDark, FALSE);
    }
    return globalData.clrBarText;
}

void CKTVisualManagerVS2008::GetMenuImageAreaMargins(CRect& margins)
{
    // The right margin stays zero; the other three are scaled for the window being painted.
    margins = CRect(Scaled(4), Scaled(2), 0, Scaled(2));
}

// ---- notification popups ----

COLORREF CKTVisualManagerVS2008::DrawPopupWindowLink(CDC* dc, CRect& rect, CWnd* popup)
{
    auto* window = dynamic_cast<CKTPopupWindow*>(popup);
    // A popup that is not a CKTPopupWindow is still painted here, just without the beak
    // adjustment. One with a small caption goes to the base look.
    if (!CanDrawGradients() || (window != nullptr && window->m_bSmallCaption))
        return CKTVisualManagerVS2005::DrawPopupWindowLink(dc, rect, popup);
    // Widens the area over the beak on the left or top side. The rectangle is a reference, so the
    // caller sees the larger area afterwards.
    if (window != nullptr && window->IsBeakAtLeft()) rect.left -= window->m_nBeakSize;
    if (window != nullptr && window->IsBeakAtTop()) rect.top -= window->m_nBeakSize;
    if (dc != nullptr) {
        CKTDrawManager draw(*dc);
        draw.PaintLinearGradient(rect, m_clrHighlightDnGradientDark, m_clrHighlightDnGradientLight, TRUE);
    }
    return globalData.clrBarText;
}

// ---- grid ----

BOOL CKTVisualManagerVS2008::GetGridDefaultColors(CKTGridColorData& colors, CWnd* /*grid*/)
{
    if (!CanDrawGradients()) return CKTVisualManagerXP::GetGridDefaultColors(colors);
    colors.evenColors.fillColor = globalData.clrWindow;
    colors.evenColors.textColor = globalData.clrWindowText;
    colors.oddColors.fillColor = m_clrMenuFace;
    colors.oddColors.textColor = globalData.clrBarText;
    // One colour serves the group rows and both sets of grid lines, so group rows merge with the
    // lines around them.
    const COLORREF line = GetGridLineColor(FALSE);
    colors.groupColors.fillColor = line;
    colors.horzLineColor = line;
    colors.vertLineColor = line;
    colors.groupColors.textColor = globalData.clrBarText;
    colors.selColors.fillColor = m_clrHighlight;
    colors.selColors.borderColor = m_clrHighlightBorder;
    // One channel at 100 or below is enough to count as dark. A highlight of RGB(49, 106, 197)
    // gets white text because of its red, RGB(193, 210, 238) gets black, and a strong yellow such
    // as RGB(255, 255, 0) also gets white.
    const bool dark = GetRValue(m_clrHighlight) <= 100 || GetGValue(m_clrHighlight) <= 100 ||
                      GetBValue(m_clrHighlight) <= 100;
    colors.selColors.textColor = dark ? RGB(255, 255, 255) : RGB(0, 0, 0);
    return TRUE;
}

int CKTVisualManagerVS2008::GetMDITabsStyle() { return 4; }
BOOL CKTVisualManagerVS2008::IsTabsAreaBorderDrawn(CWnd*) { return FALSE; }
BOOL CKTVisualManagerVS2008::IsTabHotTrackingWanted() { return TRUE; }
