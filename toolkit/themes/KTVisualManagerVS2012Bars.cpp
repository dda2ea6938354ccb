// The 2012 studio look's bars, menus, grippers and separators, docking pane
// captions and their buttons, and the status bar's pane texts.
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTBaseControlBar.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/themes/KTCaptionBarLookQueries.h"
#include "toolkit/themes/KTFrameCaptionLookQueries.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTLookWindowKinds.h"
#include "toolkit/themes/KTPopupMenuLookQueries.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace {

// Outside normal colour mode the drawing calls here go to the 2010 look; inside it they paint from
// the manager's own brushes and colours. A bar background runs down a cascade of glass, status
// bars, bars with a fill of their own and blue auto-hide bars, and the first match ends it; what
// is left gets the plain fill, then a menu bar line or a toolbar border. Some calls talk to shared
// drawing code through members: the caption text swaps the gripper colours around one call and the
// menu border does so with the connect flag, so each must restore what it changed.
constexpr UINT kVs12PaneDisabledStyle = 0x4000000;
// Trimming and the brush origin both work modulo this value, so it has to match the period of the
// gripper brushes' pattern.
constexpr int kVs12GripperPattern = 4;
// The least free space beside a docking caption's title that shows gripper dots.
constexpr int kVs12MinGripperRoom = 11;

bool Vs12IsAnyOf(CWnd* bar, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(), [bar](const char* name) { return KTIsWindowOfClass(bar, name); });
}

// Trims one span of a strip to whole 4-pixel cells of the pattern.
void Vs12TrimToPattern(LONG& start, LONG& end)
{
    // The result is one pixel more than a multiple of 4, so the strip ends on the same pattern
    // column it starts with. A length of 13 has remainder 1 and stays; 12 loses 3 and becomes 9;
    // 14 loses 1 and 15 loses 2, both becoming 13.
    const int r = static_cast<int>((end - start) % kVs12GripperPattern);
    if (r == 1) return;
    // The second modulo keeps k between 0 and 3 when the span is negative, as when a very short
    // toolbar gripper has been deflated. Such a span stays empty and the caller drops it.
    const int k = ((r + 3) % kVs12GripperPattern + kVs12GripperPattern) % kVs12GripperPattern;
    // The loss is shared between both ends to keep the strip centred; an odd pixel comes off the
    // end, so k = 3 moves the start by 1 and the end by 2.
    start += k / 2;
    end -= k - k / 2;
}

}  // namespace

// ---- bar backgrounds ----

void CKTVisualManagerVS2012::FillBarBackground(CDC* dc, CWnd* bar, CRect client, CRect fill)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::FillBarBackground(dc, bar, client, fill);
        return;
    }
    // Glass is handled before any class test, so every kind of bar on it gets the same black fill
    // without a frame.
    if (KTIsBarOnGlass(bar)) {
        CKTDrawManager(*dc).PaintFrameRect(client, RGB(0, 0, 0), COLORREF(-1));
        return;
    }
    // Status bars paint the whole client and ignore the fill rectangle, so they can be settled
    // before it gets its default.
    if (FillStatusBarKinds(dc, bar, client)) return;
    // An empty fill rectangle stands for the whole client, which also lets the comparison further
    // down succeed for such callers.
    if (fill.IsRectEmpty()) fill = client;
    if (FillSpecialBars(dc, bar, client, fill)) return;
    if (IsBlue() && Vs12IsAnyOf(bar, {"CKTAutoHideDockBar", "CKTAutoHideToolBar"})) {
        CKTVisualManagerVS2010::FillBarBackground(dc, bar, client, fill);
        return;
    }
    // This takes the client even when a smaller fill was asked for. Such a partial call ends right
    // after it, without the line or border.
    FillPlainBar(dc, bar, client);
    // The non-client parts are drawn with the whole client filled.
    if (fill != client) return;
    DrawMenuBarTopLine(dc, bar, client);
    DrawToolBarBorder(dc, bar, client);
}

// TRUE means the background is finished and the caller must stop; FALSE means nothing was painted.
BOOL CKTVisualManagerVS2012::FillStatusBarKinds(CDC* dc, CWnd* bar, CRect client)
{
    if (!Vs12IsAnyOf(bar, {"CKTStatusBar", "CKTRibbonStatusBar"})) return FALSE;
    ktlook::FillWithBrush(dc, client, m_brFrameBkgnd);
    return TRUE;
}

// The bars with a fill of their own kind: ribbon caption areas, rebars,
// colour bars and calculators, calendars, popup menus, caption bars, tool
// boxes, Outlook panes and bars placed in dialogs.
BOOL CKTVisualManagerVS2012::FillSpecialBars(CDC* dc, CWnd* bar, CRect client, CRect fill)
{
    // The tests run from specific to general, and each painted case returns TRUE. A ribbon whose
    // caption height is 0 falls through to the tests below.
    if (auto* ribbon = dynamic_cast<CKTRibbonBar*>(bar); ribbon != nullptr && ribbon->GetRibbonCaptionHeight() > 0) {
        ktlook::FillWithBrush(dc, client, m_brDialogBkgnd);
        return TRUE;
    }
    // The parent is tested too, so a toolbar sitting inside a rebar gets the same background as
    // the rebar around it.
    if (KTIsWindowOfClass(bar, "CKTReBar") || KTIsWindowOfClass(KTParentOf(bar), "CKTReBar")) {
        CKTVisualManagerVS2010::FillBarBackground(dc, bar, client, fill);
        return TRUE;
    }
    if (Vs12IsAnyOf(bar, {"CKTColorBar", "CKTCalculator"})) {
        CWnd* parent = KTParentOf(bar);
        // Dialog placement is decided before the theme: button face for a control in a dialog,
        // then the parent dialog's own brush, then the blue theme's brush. In the other themes a
        // colour bar outside dialogs matches none of these and ends up with the plain fill.
        if (KTIsDialogControlOutsideDialogBar(bar)) {
            ktlook::FillWithBrush(dc, client, globalData.brBtnFace);
            return TRUE;
        }
        if (parent != nullptr && parent->IsKindOf(RUNTIME_CLASS(CDialog))) {
            ktlook::FillWithBrush(dc, client, GetDialogBackgroundBrush(parent));
            return TRUE;
        }
        if (IsBlue()) {
            ktlook::FillWithBrush(dc, client, m_brDialogBkgnd);
            return TRUE;
        }
    }
    if (IsBlue() && KTIsWindowOfClass(bar, "CKTCalendarBar")) {
        ktlook::FillWithBrush(dc, client, m_brDialogBkgnd);
        return TRUE;
    }
    // Popup menus and caption bars share the blue branch; in the other themes a menu fills the
    // client, while a caption bar fills just the requested part.
    if (KTIsWindowOfClass(bar, "CKTPopupMenuBar") || KTIsWindowOfClass(bar, "CKTCaptionBar")) {
        if (IsBlue()) CKTVisualManagerVS2010::FillBarBackground(dc, bar, client, fill);
        else if (KTIsWindowOfClass(bar, "CKTPopupMenuBar")) ktlook::FillWithBrush(dc, client, m_brMenuFace);
        else FillCaptionBarFace(dc, bar, fill);
        return TRUE;
    }
    if (Vs12IsAnyOf(bar, {"CKTToolBoxPage", "CKTToolBox", "CKTToolBoxEx"})) {
        ktlook::FillWithBrush(dc, fill, m_brControlBkgnd);
        return TRUE;
    }
    if (KTIsWindowOfClass(bar, "CKTOutlookBarPane")) {
        dc->FillSolidRect(fill, globalData.clrBarLight);
        return TRUE;
    }
    // This general dialog case has to come after the named classes, or it would take toolboxes and
    // Outlook panes placed in dialogs. Outlook bars are left to the plain fill.
    if (KTIsDialogControlOutsideDialogBar(bar) && !KTIsWindowOfClass(bar, "CKTOutlookBar")) {
        ktlook::FillWithBrush(dc, client, globalData.brBtnFace);
        return TRUE;
    }
    return FALSE;
}

// A caption bar shows its own background colour unless it is a message bar.
void CKTVisualManagerVS2012::FillCaptionBarFace(CDC* dc, CWnd* bar, CRect fill)
{
    const CKTCaptionBarLookQueries* caption = CKTCaptionBarLookQueries::Of(bar);
    // A bar without the caption queries is treated as one with no colour of its own.
    const COLORREF own = caption != nullptr ? caption->GetBackgroundColor() : COLORREF(-1);
    // The order of the two tests matters: a null caption has given own the value -1, so the
    // pointer is not followed in that case.
    if (own == COLORREF(-1) || caption->IsMessageBarMode()) ktlook::FillWithBrush(dc, fill, globalData.brBarFace);
    else dc->FillSolidRect(fill, own);
}

void CKTVisualManagerVS2012::FillPlainBar(CDC* dc, CWnd* bar, CRect client)
{
    // A toolbar gets its own colour where the theme sets one that differs from the bar face; menu
    // bars are excluded and keep the bar face.
    if (KTIsWindowOfClass(bar, "CKTToolBar") && !KTIsWindowOfClass(bar, "CKTMenuBar") &&
        m_clrToolbarGradientLight != globalData.clrBarFace) {
        dc->FillSolidRect(client, m_clrToolbarGradientLight);
        return;
    }
    ktlook::FillWithBrush(dc, client, globalData.brBarFace);
}

void CKTVisualManagerVS2012::DrawMenuBarTopLine(CDC* dc, CWnd* bar, CRect client)
{
    auto* menuBar = dynamic_cast<CKTBaseControlBar*>(bar);
    if (menuBar == nullptr || !KTIsWindowOfClass(bar, "CKTMenuBar")) return;
    // The line belongs to a menu bar docked at the top under a themed frame caption; any other
    // alignment leaves it out.
    if ((menuBar->GetCurrentAlignment() & kBarAlignTop) == 0 || !IsFrameCaptionThemed() || !HasMenuBarTopLine())
        return;
    if (menuBar->IsFloating() || menuBar->GetParentDockBar() == nullptr) return;
    CFrameWnd* site = menuBar->GetDockSite();
    // A dock site that is null or does not offer the caption queries gives null here, and the line
    // is drawn without the ribbon test.
    const auto* queries = dynamic_cast<const CKTFrameCaptionLookQueries*>(site);
    if (queries != nullptr) {
        CKTRibbonBar* ribbon = queries->GetCaptionState().ribbonBar;
        // With a ribbon that draws the caption, the menu bar does not sit directly below a caption
        // of the frame's own, so the line is dropped.
        if (ribbon != nullptr && ribbon->GetRibbonCaptionHeight() > 0) return;
    }
    dc->FillSolidRect(client.left, client.top, client.Width(), 1, globalData.clrBarShadow);
}

void CKTVisualManagerVS2012::DrawToolBarBorder(CDC* dc, CWnd* bar, CRect client)
{
    // A border colour of -1 means that the theme has no toolbar border. Floating and undocked
    // toolbars get none either.
    if (m_clrBarBorderLight == COLORREF(-1) || KTIsWindowOfClass(bar, "CKTMenuBar")) return;
    auto* toolBar = dynamic_cast<CKTBaseControlBar*>(bar);
    if (toolBar == nullptr || !KTIsWindowOfClass(bar, "CKTToolBar") || toolBar->GetSafeHwnd() == nullptr) return;
    if (toolBar->IsFloating() || toolBar->GetParentDockBar() == nullptr) return;
    CRect frame = client;
    // The frame is pulled in one pixel at the left and right, so neighbouring toolbars in a row
    // keep a gap between their borders.
    frame.DeflateRect(1, 0);
    dc->Draw3dRect(frame, m_clrBarBorderLight, m_clrBarBorderLight);
}

BOOL CKTVisualManagerVS2012::HasMenuBarTopLine() { return TRUE; }

void CKTVisualManagerVS2012::DrawMenuBorder(CDC* dc, CWnd* menu, CRect rect)
{
    if (!IsNormalColorMode()) {
        CKTVisualManagerVS2010::DrawMenuBorder(dc, menu, rect);
        return;
    }
    // Only a menu opened from a menu bar or another popup menu joins its button.
    const BOOL connect = m_bConnectMenuToButton;
    const CKTPopupMenuLookQueries* queries = CKTPopupMenuLookQueries::Of(menu);
    // The flag is a member, so it is changed for the one call below and then put back; left
    // cleared, it would affect every later menu. A menu without the queries keeps the current
    // setting.
    if (queries != nullptr && (queries->IsTornOff() || !queries->IsOpenedFromMenuBar())) m_bConnectMenuToButton = FALSE;
    CKTVisualManagerXP::DrawMenuBorder(dc, menu, rect);
    m_bConnectMenuToButton = connect;
}

void CKTVisualManagerVS2012::DrawBarGripper(CDC* dc, CRect rect, BOOL horizontal, CWnd* bar)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::DrawBarGripper(dc, rect, horizontal, bar);
        return;
    }
    if (rect.Width() < 2 || rect.Height() < 2) return;
    CRect strip = rect;
    if (KTIsWindowOfClass(bar, "CKTToolBar")) {
        if (horizontal) {
            // The strip is 5 pixels across, one more than the pattern, which is the same remainder
            // that trimming leaves lengthwise. A centre of 10 gives 9 to 14. It runs down the
            // toolbar, 2 pixels short of each end.
            const int centre = rect.CenterPoint().x;
            strip.left = centre - 1;
            strip.right = centre + 4;
            strip.DeflateRect(0, 2);
        } else {
            const int centre = rect.CenterPoint().y;
            strip.top = centre - 1;
            strip.bottom = centre + 4;
            strip.DeflateRect(2, 0);
        }
    } else {
        // Bars other than toolbars, docking captions among them, get a 5-pixel band lying along x
        // at mid-height, whatever the horizontal flag says. The flag still picks the brush.
        const int centre = rect.CenterPoint().y;
        strip.top = centre - 2;
        strip.bottom = centre + 3;
    }
    const bool alongY = KTIsWindowOfClass(bar, "CKTToolBar") && horizontal;
    if (alongY) Vs12TrimToPattern(strip.top, strip.bottom);
    else Vs12TrimToPattern(strip.left, strip.right);
    if (strip.IsRectEmpty()) return;
    // GDI paints a monochrome pattern brush in the device context's text and background colours,
    // so the gripper colours are handed over that way. All three settings are restored for the
    // caller.
    const COLORREF oldText = dc->SetTextColor(m_clrGripper);
    const COLORREF oldBack = dc->SetBkColor(m_clrGripperFill);
    // Ties the pattern to the strip's corner, so the dots look the same wherever the bar lies;
    // with left at 13 the origin is 1. Without it the pattern would shift as the bar moves.
    const CPoint oldOrigin = dc->SetBrushOrg(strip.left % kVs12GripperPattern, strip.top % kVs12GripperPattern);
    CBrush& brush = horizontal ? m_brGripperHorz : m_brGripperVert;
    dc->FillRect(strip, &brush);
    dc->SetBrushOrg(oldOrigin.x, oldOrigin.y);
    dc->SetBkColor(oldBack);
    dc->SetTextColor(oldText);
}

void CKTVisualManagerVS2012::DrawSeparator(CDC* dc, CWnd* bar, CRect rect, BOOL horizontal)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::DrawSeparator(dc, bar, rect, horizontal);
        return;
    }
    if (KTIsWindowOfClass(bar, "CKTRibbonStatusBar")) return;
    if (KTIsWindowOfClass(bar, "CKTRibbonBackstageView")) {
        // The backstage line crosses at the middle of the rectangle's height for either direction.
        // A light accent takes the accent's text colour, a dark one a slightly lightened accent.
        const COLORREF line = m_bLightAccent ? m_clrAccentText : CKTDrawManager::LightenColor(m_clrAccent, 0.2, FALSE);
        const int y = rect.CenterPoint().y;
        CKTDrawManager(*dc).PaintLine(rect.left, y, rect.right, y, line);
        return;
    }
    CKTVisualManagerXP::DrawSeparator(dc, bar, rect, horizontal);
}

void CKTVisualManagerVS2012::FillEnvironmentBackground(CDC* dc, CRect rect, CWnd* window)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::FillEnvironmentBackground(dc, rect, window);
        return;
    }
    ktlook::FillWithBrush(dc, rect, m_brEnvironment);
}

void CKTVisualManagerVS2012::FillWithBrushColor(CDC* dc, CRect rect, CBrush* brush, void* button)
{
    // The cast is unchecked: a non-null pointer must really be a CKTLookButtonState.
    const auto* state = static_cast<const CKTLookButtonState*>(button);
    if (dc == nullptr || !IsNormalColorMode() || IsBlue() || state == nullptr) {
        CKTVisualManagerVS2010::FillWithBrushColor(dc, rect, brush, button);
        return;
    }
    CKTDrawManager draw(*dc);
    // Brushes are recognised by address, not by colour. On this path a brush other than these two
    // members paints nothing.
    if (brush == &m_brHighlight) {
        const bool onPopup = KTIsWindowOfClass(state->bar, "CKTPopupMenuBar");
        draw.PaintFrameRect(rect, onPopup ? m_clrHighlightGradientDark : m_clrHighlight, COLORREF(-1));
    } else if (brush == &m_brHighlightPressed) {
        draw.PaintFrameRect(rect, (state->style & 0x10000) != 0 ? m_clrHighlight : m_clrHighlightPressed,
                            COLORREF(-1));
    }
}

COLORREF CKTVisualManagerVS2012::GetPropSheetPaneBorderColor() { return globalData.clrBarShadow; }

// ---- docking captions ----

COLORREF CKTVisualManagerVS2012::FillDockingCaption(CDC* dc, CWnd* pane, BOOL active, CRect rect)
{
    if (!IsNormalColorMode() || IsBlue()) return CKTVisualManagerVS2010::FillDockingCaption(dc, pane, active, rect);
    // rect is a local copy, so the extra pixel row at the bottom does not reach the caller.
    rect.bottom += 1;
    // The return value is the title's text colour, so a call with a null dc can be used just to
    // ask for it.
    if (dc != nullptr) ktlook::FillWithBrush(dc, rect, active ? m_brAccent : globalData.brBarFace);
    if (!active) return globalData.clrBarText;
    return m_bLightAccent ? RGB(10, 10, 10) : RGB(255, 255, 255);
}

void CKTVisualManagerVS2012::DrawDockingCaptionText(CDC* dc, CWnd* pane, const CString& text, CRect rect)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::DrawDockingCaptionText(dc, pane, text, rect);
        return;
    }
    CRect textRect = rect;
    dc->DrawText(text, &textRect, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    const CSize extent = dc->GetTextExtent(text);
    // The gripper starts half a text height after the title. In a caption from 0 to 100, a title
    // 60 wide and 16 high gives an area from 68, 32 wide, which gets dots; one 85 wide leaves 7,
    // under the minimum of 11. The extent is that of the full text, so a title cut by the ellipsis
    // leaves no room.
    CRect area(rect.left + extent.cx + extent.cy / 2, rect.top, rect.right, rect.bottom);
    if (area.Width() < kVs12MinGripperRoom || IsBlue()) return;
    const auto* docking = dynamic_cast<const CKTDockingControlBar*>(pane);
    // A pane that is not a docking control bar counts as inactive and keeps the normal gripper
    // colours.
    const BOOL active = docking != nullptr && docking->IsActive();
    const COLORREF dots = m_clrGripper, fill = m_clrGripperFill;
    // The gripper drawing reads its colours from members, so an active caption lends it accent
    // colours for one call. No return may be added before the restore below.
    if (active) {
        m_clrGripper = IsDark() || m_bLightAccent ? m_clrAccentText : m_clrAccentHilight;
        m_clrGripperFill = m_clrAccent;
    }
    DrawBarGripper(dc, area, TRUE, pane);
    m_clrGripper = dots;
    m_clrGripperFill = fill;
}

void CKTVisualManagerVS2012::DrawCaptionButton(CDC* dc, const CKTLookCaptionButtonState& button, BOOL active,
                                               BOOL disabled, int glyph)
{
    if (dc == nullptr || !IsNormalColorMode() || IsBlue()) {
        // The blue theme goes back to the 2005 buttons, but just with a dc and in normal mode; the
        // remaining cases take the 2010 path.
        if (IsBlue() && dc != nullptr && IsNormalColorMode())
            CKTVisualManagerVS2005::DrawCaptionButton(dc, button, active, disabled, glyph);
        else
            CKTVisualManagerVS2010::DrawCaptionButton(dc, button, active, disabled, glyph);
        return;
    }
    const bool lit = !disabled && (button.highlighted || button.dropped);
    CRect rect = button.rect;
    // Pushed and lit together give the strongest face, either one alone the weaker face, and
    // neither leaves the caption showing. On an active caption the dark theme swaps the two accent
    // colours.
    if (button.pushed && lit) {
        if (active) dc->FillSolidRect(rect, IsDark() ? m_clrAccentHilight : m_clrAccentText);
        else ktlook::FillWithBrush(dc, rect, m_brAccent);
    } else if (button.pushed || lit) {
        if (active) dc->FillSolidRect(rect, IsDark() ? m_clrAccentText : m_clrAccentHilight);
        else ktlook::FillWithBrush(dc, rect, m_brHighlight);
    }
    // A glyph of -1 means the button's own; if that is negative too, the button shows its face
    // alone.
    const int image = glyph != -1 ? glyph : button.glyph;
    if (image < 0) return;
    CMenuGlyphs::DrawCentered(dc, image, rect, GetCaptionButtonFaceVariant(button, active, disabled));
}

int CKTVisualManagerVS2012::GetCaptionButtonFaceVariant(const CKTLookCaptionButtonState& button, BOOL active,
                                                        BOOL disabled)
{
    // Unlike the lit flag of the face, this ignores the disabled state, which is tested separately
    // below.
    const bool hot = button.highlighted || button.dropped;
    // This comes before the disabled test, so on a light accent in the dark theme even a disabled
    // button of an active caption is black, not grey.
    if (active && IsDark() && m_bLightAccent && (!hot || button.pushed)) return CMenuGlyphs::kBlack;
    if (disabled) return CMenuGlyphs::kGray;
    // An inactive caption's button that is pushed and hot outside the dark theme is let through,
    // because its face is the accent and needs the white glyph below.
    if (!active && !(button.pushed && hot && !IsDark()))
        return IsDark() ? CMenuGlyphs::kLightGray : CMenuGlyphs::kBlack;
    return m_bLightAccent && !button.pushed ? CMenuGlyphs::kRecolored : CMenuGlyphs::kWhite;
}

// ---- status bar ----

void CKTVisualManagerVS2012::DrawStatusBarPaneBorder(CDC* dc, CWnd* bar, CRect rect, UINT id, UINT style)
{
    // In normal colour mode the panes are left without borders.
    if (!IsNormalColorMode()) CKTVisualManagerVS2010::DrawStatusBarPaneBorder(dc, bar, rect, id, style);
}

COLORREF CKTVisualManagerVS2012::GetStatusBarPaneTextColor(UINT style, COLORREF text, COLORREF disabledText)
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2010::GetStatusBarPaneTextColor(style, text, disabledText);
    const bool disabled = (style & kVs12PaneDisabledStyle) != 0;
    const COLORREF own = disabled ? disabledText : text;
    // A colour set on the pane wins over the accent rule; -1 means that none was given.
    if (own != COLORREF(-1)) return own;
    const COLORREF accent = GetAccentColor2();
    // The weights add up to 1, so the result runs from 0 to 255. RGB(0, 122, 204) gives about 95,
    // below 165, and takes white text; RGB(200, 200, 200) gives 200 and takes black.
    const double luminance = 0.299 * GetRValue(accent) + 0.587 * GetGValue(accent) + 0.114 * GetBValue(accent);
    if (luminance < 165) {
        if (!disabled) return RGB(255, 255, 255);
        // Disabled text is a strong tint of the accent. If that comes out nearly white it could
        // pass for enabled text, so a weaker tint replaces it.
        const COLORREF light = CKTDrawManager::LightenColor(accent, 0.8, FALSE);
        return CKTDrawManager::IsVeryLightColor(light) ? CKTDrawManager::LightenColor(accent, 0.2, FALSE) : light;
    }
    return disabled ? m_clrTextDisabled : RGB(0, 0, 0);
}
