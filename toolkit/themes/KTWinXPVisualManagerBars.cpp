// The native-theme look's bars, grippers, separators, captions, mini frames,
// status bar and common controls drawn with the styles; without a class each
// paints as the flat look (or the base look where the base drawing is the
// native one).
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTLookWindowKinds.h"
#include "toolkit/themes/KTNativeThemeParts.h"
#include "toolkit/themes/KTWinXPVisualManager.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/toolbars/KTToolbarEditBoxButton.h"

namespace {

using ktlook::kNoColor;
// Property numbers passed to the theme colour query. The constants below are part numbers, apart
// from the state row and the style and button bits at the end.
constexpr int kBorderColor = 3801, kBarTextColor = 3803;
// State numbers shared by several styles, so a name may not match its use: kBarPressed also serves
// as the edit border's focused state, and kHot as the state of a checked menu item's background.
constexpr int kNormal = 1, kHot = 2, kBarPressed = 3, kDisabled = 4;
constexpr int kToolbarButton = 1, kToolbarSeparator = 5, kToolbarSeparatorVert = 6;
constexpr int kRebarBackground = 0, kRebarGripper = 1, kRebarGripperVert = 2;
constexpr int kStatusBackground = 0, kStatusGripper = 3, kScrollSizeBox = 10;
constexpr int kMenuGutter = 13, kMenuSeparator = 15, kMenuCheckBackground = 12;
constexpr int kExplorerHeaderBackground = 1, kWindowSmallCaption = 2, kTooltipPart = 1;
// DrawControlBorder adds 1 to an edit part for a horizontal scroll bar, so 7 and 9 are in use too,
// though they have no name here.
constexpr int kComboBorder = 5, kEditBorderNoScroll = 6, kEditBorderVScroll = 8;
constexpr int kPushButton = 1;
constexpr int kGripperWidth = 6;
constexpr DWORD kStyleVScroll = 0x00200000, kStyleHScroll = 0x00100000;
// Bits of the BM_GETSTATE answer, read by GetThemedButtonRegion.
constexpr LRESULT kButtonPushed = 0x0004, kButtonHot = 0x0200;

bool IsPopupMenu(CWnd* bar) { return KTIsWindowOfClass(bar, "CKTPopupMenuBar"); }

// Null for a missing window as well as for one without a handle, so callers need only one test.
HWND HandleOf(CWnd* window) { return window != nullptr ? window->GetSafeHwnd() : nullptr; }

// A missing window reads as style 0, that is, without scroll bars.
DWORD StyleOf(CWnd* window)
{
    const HWND handle = HandleOf(window);
    return handle != nullptr ? static_cast<DWORD>(::GetWindowLong(handle, GWL_STYLE)) : 0;
}

void FrameIn(CDC* dc, const CRect& rect, COLORREF color, BOOL onGlass)
{
    // Glass is composed by alpha, which plain GDI drawing does not maintain, so there the draw
    // manager paints the frame instead of Draw3dRect.
    if (onGlass) CKTDrawManager(*dc).PaintFrameRect(rect, kNoColor, color);
    else dc->Draw3dRect(rect, color, color);
}

// Two one-pixel frames: bar face and dark shadow, then highlight and shadow one pixel inside.
void DrawDoubleFrame(CDC* dc, CRect rect)
{
    dc->Draw3dRect(rect, globalData.clrBarFace, globalData.clrBarDkShadow);
    rect.DeflateRect(1, 1);
    dc->Draw3dRect(rect, globalData.clrBarHilite, globalData.clrBarShadow);
}

// The combo box border colour of the visual style, when it gives one.
bool ComboBorderColor(const CKTWinXPVisualManager& look, COLORREF& color)
{
    COLORREF border = kNoColor;
    // The handle comes from the manager itself and not from a window's set; both callers have
    // checked it for null before they get here.
    if (look.pfnGetThemeColor == nullptr ||
        look.pfnGetThemeColor(look.hThemeComboBox, kComboBorder, 0, kBorderColor, &border) != S_OK) {
        return false;
    }
    // Written only on success: after a failed query the caller's own preset is still in place.
    color = border;
    return true;
}

}  // namespace

// ---- bars ----

void CKTWinXPVisualManager::FillBarBackground(CDC* dc, CWnd* bar, CRect client, CRect fill)
{
    if (dc == nullptr) return;
    // Black is what lets glass show through, since GDI writes it with zero alpha. This test comes
    // first so that no style paints over the glass.
    if (KTIsBarOnGlass(bar)) {
        dc->FillSolidRect(client, RGB(0, 0, 0));
        return;
    }
    CKTWinThemes* themes = Themes(bar);
    // Tested before the rebar style, so a status bar keeps its own style even when the rebar class
    // is missing. Without the status class it goes on like any other bar and ends up with the
    // rebar fill.
    if ((KTIsWindowOfClass(bar, "CKTStatusBar") || KTIsWindowOfClass(bar, "CKTRibbonStatusBar")) &&
        themes->hThemeStatus != nullptr) {
        DrawThemed(themes->hThemeStatus, dc, kStatusBackground, 0, client);
        return;
    }
    const bool rebar = pfnDrawThemeBackground != nullptr && themes->hThemeRebar != nullptr;
    // These kinds keep the flat look even under the styles. A missing rebar class also sends popup
    // menus there, whether or not the menu class is open.
    if (!rebar || KTIsDialogControlBar(bar) || KTIsWindowOfClass(bar, "CKTCalculator") || KTIsWindowOfClass(bar, "CKTColorBar") ||
        KTIsWindowOfClass(bar, "CKTCaptionBar") || (IsPopupMenu(bar) && m_bXPStyleMenus)) {
        CKTVisualManagerXP::FillBarBackground(dc, bar, client, fill);
        return;
    }
    // A drop-down toolbar gets a rebar background fitted to its own client area instead of going
    // through FillThemedRebarBackground.
    if (KTIsWindowOfClass(bar, "CKTDropDownToolBar")) {
        DrawThemed(themes->hThemeRebar, dc, kRebarBackground, 0, client);
        return;
    }
    // From here on only popup menus remain, and only while m_bXPStyleMenus is off.
    if (!IsPopupMenu(bar)) {
        FillThemedRebarBackground(dc, bar, client);
        return;
    }
    FillWithMenuSysBrush(dc, client);
    CRect column;
    bool fullHeight = false;
    // The column is filled in by KTPopupMenuGutter and may be used only when that answers true;
    // otherwise the menu keeps the plain fill made above.
    if (themes->hThemeMenu == nullptr || !KTPopupMenuGutter(bar, client, column, fullHeight)) return;
    // A gutter that does not run the full height is drawn 2 pixels wider: a column from 0 to 24 is
    // painted from 0 to 26.
    if (!fullHeight) column.right += 2;
    DrawThemed(themes->hThemeMenu, dc, kMenuGutter, 0, column);
}

void CKTWinXPVisualManager::DrawBarGripper(CDC* dc, CRect rect, BOOL horizontal, CWnd* bar)
{
    const HTHEME theme = Themes(bar)->hThemeRebar;
    if (theme == nullptr || bar == nullptr || dc == nullptr) {
        CKTVisualManagerXP::DrawBarGripper(dc, rect, horizontal, bar);
        return;
    }
    // For a docking control bar the flag has the opposite sense, so it is turned before it selects
    // the part and the shape.
    if (KTIsWindowOfClass(bar, "CKTDockingControlBar")) horizontal = !horizontal;
    // The colours are set only for the drawing call and put back below, so the caller's DC comes
    // back as it was.
    const COLORREF oldText = dc->SetTextColor(globalData.clrBtnShadow);
    const COLORREF oldBack = dc->SetBkColor(globalData.clrBtnFace);
    CRect gripper = rect;
    // The strip is 6 pixels thick, starts 2 pixels in and loses 2 pixels at both ends. A
    // horizontal bar with a rect of (0, 0, 10, 30) gets (2, 2, 8, 28); the rect's own thickness is
    // not used.
    if (horizontal) {
        gripper.DeflateRect(0, 2);
        gripper.left += 2;
        gripper.right = gripper.left + kGripperWidth;
    } else {
        gripper.DeflateRect(2, 0);
        gripper.top += 2;
        gripper.bottom = gripper.top + kGripperWidth;
    }
    DrawThemed(theme, dc, horizontal ? kRebarGripper : kRebarGripperVert, 0, gripper);
    dc->SetBkColor(oldBack);
    dc->SetTextColor(oldText);
}

void CKTWinXPVisualManager::DrawSeparator(CDC* dc, CWnd* bar, CRect rect, BOOL horizontal)
{
    CKTWinThemes* themes = Themes(bar);
    // The toolbar class decides for popup menus as well: without it their separators are flat even
    // if the menu class is open.
    if (themes->hThemeToolbar == nullptr || KTIsDialogControlBar(bar) || (IsPopupMenu(bar) && m_bXPStyleMenus)) {
        CKTVisualManagerXP::DrawSeparator(dc, bar, rect, horizontal);
        return;
    }
    // Ribbon panel menus are popup menus too but take the toolbar separator at the end, not the
    // menu style's.
    const bool panelMenu = KTIsWindowOfClass(bar, "CKTRibbonPanelMenuBar");
    if (IsPopupMenu(bar) && themes->hThemeMenu != nullptr && !panelMenu) {
        // Stands in when the bar has no window yet: the separator's own left and right edges then
        // serve as the menu's width.
        CRect client(rect.left, 0, rect.right, 0);
        if (HandleOf(bar) != nullptr) bar->GetClientRect(&client);
        CRect column;
        bool fullHeight = false;
        // The line starts where the gutter ends, or at the menu's left edge when there is no
        // gutter, and runs to the right edge of the client area.
        rect.left = KTPopupMenuGutter(bar, client, column, fullHeight) ? column.right : client.left;
        rect.right = client.right;
        rect.top = (rect.top + rect.bottom) / 2 - 3;
        rect.bottom = (rect.top + rect.bottom) / 2 + 3;
        DrawThemed(themes->hThemeMenu, dc, kMenuSeparator, 0, rect);
        return;
    }
    // On a ribbon status bar the separator spans the full client height, whatever height the
    // caller passed.
    if (KTIsWindowOfClass(bar, "CKTRibbonStatusBar") && HandleOf(bar) != nullptr) {
        CRect client;
        bar->GetClientRect(&client);
        rect.top = client.top;
        rect.bottom = client.bottom;
    }
    // A vertical separator narrower than 2 pixels grows by one to the right, so a rect 1 pixel
    // wide is drawn 2 wide.
    if (!horizontal && rect.Width() < 2) rect.right += 1;
    DrawThemed(themes->hThemeToolbar, dc, horizontal ? kToolbarSeparator : kToolbarSeparatorVert, 0, rect);
}

// ---- captions and mini frames ----

COLORREF CKTWinXPVisualManager::FillDockingCaption(CDC* dc, CWnd* pane, BOOL active, CRect rect)
{
    const HTHEME theme = Themes(pane)->hThemeExplorerBar;
    if (theme == nullptr || pfnGetThemeColor == nullptr) {
        return CKTVisualManagerXP::FillDockingCaption(dc, pane, active, rect);
    }
    // From Vista on the caption is a gradient of the system caption colours, and the explorer bar
    // style only decides whether this path is taken. Without a DC nothing is painted, but the text
    // colour is still answered.
    if (globalData.bIsWindowsVista) {
        if (dc != nullptr) {
            CKTDrawManager(*dc).PaintLinearGradient(
                rect, active ? globalData.clrActiveCaptionGradient : globalData.clrInactiveCaptionGradient,
                active ? globalData.clrActiveCaption : globalData.clrInactiveCaption, TRUE, 0, 0);
        }
        return active ? globalData.clrCaptionText : globalData.clrInactiveCaptionText;
    }
    DrawThemed(theme, dc, kExplorerHeaderBackground, 0, rect);
    // Text and background come from the same part, so they match; if the query fails, the inactive
    // caption's text colour is used.
    const COLORREF text = ThemeColor(theme, kExplorerHeaderBackground, 0, kBarTextColor, globalData.clrInactiveCaptionText);
    // Text counts as light only if all three channels exceed 100: white does, while (33, 93, 198)
    // fails on red and green.
    const bool light = GetRValue(text) > 100 && GetGValue(text) > 100 && GetBValue(text) > 100;
    // Only an active caption is adjusted, and only after the style has painted it, because the
    // call works on the pixels already there.
    if (active && dc != nullptr) CKTDrawManager(*dc).LightenRectPixels(rect, light ? 80 : 110);
    return text;
}

void CKTWinXPVisualManager::DrawCaptionButton(CDC* dc, const CKTLookCaptionButtonState& button, BOOL active,
                                              BOOL disabled, int glyph)
{
    // No window is passed in, so the manager's own toolbar handle is used rather than a window's
    // set.
    if (hThemeToolbar == nullptr || dc == nullptr) {
        CKTVisualManagerXP::DrawCaptionButton(dc, button, active, disabled, glyph);
        return;
    }
    // -1 asks for the button's own glyph. If that is -1 as well, the face is drawn and the method
    // stops before the glyph.
    if (glyph == -1) glyph = button.glyph;
    // Disabled wins over everything, and pushed counts only while the button is highlighted or
    // dropped: a pushed button that is neither is drawn in the normal state.
    const int state = disabled                                  ? kDisabled
                      : !(button.highlighted || button.dropped) ? kNormal
                      : button.pushed                           ? kBarPressed
                                                                : kHot;
    CRect rect = button.rect;
    // Negative amounts shrink the rect. Before Vista a 20 by 20 button is drawn 18 by 16, and the
    // glyph is centred in that smaller face.
    if (!globalData.bIsWindowsVista) rect.InflateRect(-1, -2);
    DrawThemed(hThemeToolbar, dc, kToolbarButton, state, rect);
    if (glyph == -1) return;
    const CSize size = CMenuGlyphs::GlyphSize();
    const CPoint point(rect.left + (rect.Width() - size.cx) / 2, rect.top + (rect.Height() - size.cy) / 2);
    DrawCaptionButtonFace(dc, button, glyph, active, disabled, point);
}

void CKTWinXPVisualManager::DrawCaptionButtonFace(CDC* dc, const CKTLookCaptionButtonState& button, int glyph,
                                                  BOOL active, BOOL disabled, CPoint point)
{
    // Over a highlighted or dropped face the glyph is black; in the other cases the flat look
    // picks its colour.
    if (hThemeButton != nullptr && (button.highlighted || button.dropped)) {
        if (dc != nullptr) CMenuGlyphs::DrawAt(dc, glyph, point, CMenuGlyphs::kBlack);
        return;
    }
    CKTVisualManagerXP::DrawCaptionButtonFace(dc, button, glyph, active, disabled, point);
}

CSize CKTWinXPVisualManager::GetCaptionButtonExtraSize()
{
    if (hThemeWindow == nullptr) return CSize(0, 0);
    return globalData.bIsWindows8 ? CSize(5, 5) : CSize(1, 1);
}

CSize CKTWinXPVisualManager::GetButtonExtraSize() { return hThemeWindow != nullptr ? CSize(2, 2) : CSize(0, 0); }

// Splits at Vista as FillDockingCaption does: the extra 3 pixels go with the explorer bar header
// drawn before it.
int CKTWinXPVisualManager::GetDockingCaptionExtraHeight() { return globalData.bIsWindowsVista ? 0 : 3; }

COLORREF CKTWinXPVisualManager::FillMiniFrameCaption(CDC* dc, CWnd* miniFrame, CRect rect, BOOL active,
                                                     BOOL holdsToolBar)
{
    // Paints nothing under the window style and only answers the text colour. The small caption
    // part is drawn by DrawMiniFrameBorder and DrawMiniFrameCaptionBorder.
    if (hThemeWindow != nullptr) return globalData.clrCaptionText;
    return CKTVisualManagerXP::FillMiniFrameCaption(dc, miniFrame, rect, active, holdsToolBar);
}

void CKTWinXPVisualManager::DrawMiniFrameBorder(CDC* dc, CWnd* miniFrame, CRect rect, CSize borderSize,
                                                int previewKind)
{
    const HTHEME theme = Themes(miniFrame)->hThemeWindow;
    if (theme == nullptr || dc == nullptr) {
        CKTVisualManagerXP::DrawMiniFrameBorder(dc, miniFrame, rect, borderSize, previewKind);
        return;
    }
    DrawThemed(theme, dc, kWindowSmallCaption, 0, rect);
    const HWND handle = HandleOf(miniFrame);
    // A maximised mini frame gets no double frame. Windows of other classes get it even when
    // zoomed.
    const bool maximised = KTIsWindowOfClass(miniFrame, "CKTMiniFrameWnd") && handle != nullptr && ::IsZoomed(handle);
    if (!maximised) DrawDoubleFrame(dc, rect);
}

void CKTWinXPVisualManager::DrawMiniFrameCaptionBorder(CDC* dc, CWnd* miniFrame, CRect rect)
{
    const HTHEME theme = Themes(miniFrame)->hThemeWindow;
    if (theme == nullptr || dc == nullptr) {
        CKTVisualManagerXP::DrawMiniFrameCaptionBorder(dc, miniFrame, rect);
        return;
    }
    DrawThemed(theme, dc, kWindowSmallCaption, 0, rect);
    DrawDoubleFrame(dc, rect);
}

void CKTWinXPVisualManager::DrawCaptionBarBorder(CDC* dc, CWnd* bar, CRect rect, COLORREF color, BOOL flat)
{
    const HTHEME theme = Themes()->hThemeRebar;
    // In high contrast the flat look paints the bar, even with the rebar style open.
    if (IsHighContrast() || theme == nullptr || dc == nullptr) {
        CKTVisualManagerXP::DrawCaptionBarBorder(dc, bar, rect, color, flat);
        return;
    }
    // kNoColor means that the caller chose no colour, so the bar looks like a rebar; a colour
    // given replaces the style's background altogether.
    if (color == kNoColor) {
        DrawThemed(theme, dc, kRebarBackground, 0, rect);
    } else {
        CBrush brush(color);
        ktlook::FillWithBrush(dc, rect, brush);
    }
    if (!flat) dc->Draw3dRect(rect, globalData.clrBarHilite, globalData.clrBarShadow);
}

COLORREF CKTWinXPVisualManager::GetCaptionBarTextColor(BOOL messageBar)
{
    // Message bars leave their text colour to the flat look. Other caption bars take the tooltip
    // style's, or the bar text colour when that query fails.
    if (IsHighContrast() || messageBar || hThemeToolTip == nullptr || pfnGetThemeColor == nullptr) {
        return CKTVisualManagerXP::GetCaptionBarTextColor(messageBar);
    }
    return ThemeColor(hThemeToolTip, kTooltipPart, 0, kBarTextColor, globalData.clrBarText);
}

// ---- status bar and common controls ----

void CKTWinXPVisualManager::DrawStatusBarSizeBox(CDC* dc, CWnd* bar, CRect rect)
{
    CKTWinThemes* themes = Themes(bar);
    // The status style's gripper comes first, then the scroll bar style's size box, whose state
    // depends on the reading direction, and last the flat look.
    if (themes->hThemeStatus != nullptr) {
        DrawThemed(themes->hThemeStatus, dc, kStatusGripper, 0, rect);
    } else if (themes->hThemeScrollBar != nullptr) {
        DrawThemed(themes->hThemeScrollBar, dc, kScrollSizeBox, globalData.bIsRTL ? 2 : 1, rect);
    } else {
        CKTVisualManagerXP::DrawStatusBarSizeBox(dc, bar, rect);
    }
}

void CKTWinXPVisualManager::DrawStatusBarProgress(CDC* dc, CWnd* bar, CRect rect, int total, int current,
                                                  COLORREF color, COLORREF endColor, COLORREF textColor,
                                                  BOOL showText)
{
    // This helper takes current before total, the reverse of this method's own order. When it has
    // drawn, the colours passed in go unused.
    if (DrawThemedProgressText(dc, bar, rect, current, total, showText)) return;
    CKTVisualManagerXP::DrawStatusBarProgress(dc, bar, rect, total, current, color, endColor, textColor, showText);
}

void CKTWinXPVisualManager::DrawProgressBarBackground(CDC* dc, CWnd* progress, CRect bar, CRect filled)
{
    if (ktnative::DrawProgressBar(*this, dc, progress, bar, filled)) return;
    CKTVisualManagerXP::DrawProgressBarBackground(dc, progress, bar, filled);
}

void CKTWinXPVisualManager::DrawEditBoxBorder(CDC* dc, CRect rect, BOOL disabled, BOOL highlighted)
{
    if (hThemeComboBox == nullptr || dc == nullptr) {
        CKTVisualManagerXP::DrawEditBoxBorder(dc, rect, disabled, highlighted);
        return;
    }
    // kNoColor here means no frame. A flat edit box before Windows 10 keeps it unless highlighted,
    // so nothing is drawn around it at rest.
    COLORREF color = kNoColor;
    if (!CKTToolbarEditBoxButton::s_bFlat) {
        // Toolbar edit boxes drawn raised: the style's combo border, or the flat look's.
        if (!ComboBorderColor(*this, color)) {
            CKTVisualManagerXP::DrawEditBoxBorder(dc, rect, disabled, highlighted);
            return;
        }
    } else if (globalData.bIsWindows10) {
        // Disabled is tested before highlighted, so a disabled box never shows the highlight
        // colour.
        color = disabled ? globalData.clrBarFace : highlighted ? globalData.clrHilite : globalData.clrBarShadow;
    } else if (highlighted) {
        color = globalData.clrBtnHilite;
    }
    if (color != kNoColor) FrameIn(dc, rect, color, ktlook::OnGlass());
}

void CKTWinXPVisualManager::DrawControlBorder(CDC* dc, CRect rect, CWnd* window, BOOL onGlass)
{
    if (hThemeComboBox == nullptr || dc == nullptr) {
        CKTVisualManagerXP::DrawControlBorder(dc, rect, window, onGlass);
        return;
    }
    const HTHEME edit = Themes(window)->hThemeEdit;
    if (edit != nullptr && (KTIsWindowOfClass(window, "CKTEdit") || KTIsWindowOfClass(window, "CKTIPAddressCtrl"))) {
        const HWND handle = HandleOf(window);
        const HWND focus = ::GetFocus();
        // The focus may sit in a child window: an IP address control holds its fields as child
        // edits, and its border must show focus while one of them is being typed in.
        const bool focused = handle != nullptr && focus != nullptr && (focus == handle || ::IsChild(handle, focus));
        const int state = handle != nullptr && !::IsWindowEnabled(handle) ? kDisabled : focused ? kBarPressed : kNormal;
        const DWORD style = StyleOf(window);
        // Without scroll bars this gives part 6, with a horizontal one 7, with a vertical one 8
        // and with both 9.
        const int part = ((style & kStyleVScroll) != 0 ? kEditBorderVScroll : kEditBorderNoScroll) +
                         ((style & kStyleHScroll) != 0 ? 1 : 0);
        // Only the border ring is painted, inside whatever clip the caller set.
        const int saved = dc->SaveDC();
        // The inside is cut out of the clip so that the control's content survives: for a 100 by
        // 20 rect the inner 96 by 16 stays untouched.
        CRect inner = rect;
        inner.DeflateRect(2, 2);
        dc->ExcludeClipRect(inner);
        // The parent's dialog background goes under the ring first, for borders that do not cover
        // it fully. On glass that would leave an opaque edge, so it is skipped.
        if (!onGlass) ktlook::FillWithBrush(dc, rect, GetDialogBackgroundBrush(KTParentOf(window)));
        const BOOL drawn = DrawThemed(edit, dc, part, state, rect);
        // Restored before the result is looked at: if the style did not draw, the code below
        // frames the control with the caller's clip back in force.
        dc->RestoreDC(saved);
        if (drawn) return;
    }
    COLORREF border = kNoColor;
    if (!ComboBorderColor(*this, border)) {
        CKTVisualManagerXP::DrawControlBorder(dc, rect, window, onGlass);
        return;
    }
    FrameIn(dc, rect, border, onGlass);
    // The space left by the border is filled with rings in the window colour. With a border size
    // of 2, the frame is followed by rings 1 and 2 pixels inside it; a size of 0 adds none.
    for (int ring = GetWindowBorderSize(window); ring > 0; --ring) {
        rect.DeflateRect(1, 1);
        FrameIn(dc, rect, globalData.clrWindow, onGlass);
    }
}

COLORREF CKTWinXPVisualManager::DrawListBoxItem(CDC* dc, CWnd* listBox, CRect rect, BOOL itemEnabled, BOOL focused,
                                                BOOL selected)
{
    if (hThemeMenu == nullptr || IsLowColor()) {
        return CKTVisualManagerXP::DrawListBoxItem(dc, listBox, rect, itemEnabled, focused, selected);
    }
    // An item neither selected nor focused is not painted here, only its text colour is answered;
    // DrawComboBoxItem, in contrast, fills such items with the window brush.
    if (!selected && !focused) return globalData.clrBarText;
    return DrawMenuHotItem(dc, rect, !itemEnabled);
}

COLORREF CKTWinXPVisualManager::DrawComboBoxItem(CDC* dc, CWnd* combo, int index, CRect rect, BOOL selected, BOOL focused)
{
    if (hThemeMenu == nullptr || IsLowColor()) return CKTVisualManagerXP::DrawComboBoxItem(dc, combo, index, rect, selected, focused);
    if (selected || focused) return DrawMenuHotItem(dc, rect, FALSE);
    if (dc != nullptr) ktlook::FillWithBrush(dc, rect, globalData.brWindow);
    return globalData.clrWindowText;
}

BOOL CKTWinXPVisualManager::IsThemedComboBoxEdit(CWnd*) { return hThemeComboBox != nullptr; }

void CKTWinXPVisualManager::DrawButtonBackground(CDC* dc, CRect rect, CWnd* button, COLORREF& text)
{
    // The text colour is set here only when the push button was drawn; otherwise the flat look
    // settles it.
    if (DrawThemedPushButton(dc, rect, button)) {
        text = globalData.clrBtnText;
        return;
    }
    CKTVisualManagerXP::DrawButtonBackground(dc, rect, button, text);
}

BOOL CKTWinXPVisualManager::IsButtonFocusDrawn() { return TRUE; }

HRGN CKTWinXPVisualManager::GetThemedButtonRegion(CDC* dc, CRect rect, CWnd* button)
{
    const HTHEME theme = Themes(button)->hThemeButton;
    // Null tells the caller that there is no themed shape. A region that is returned is a GDI
    // object passed to the caller, who has to delete it.
    if (theme == nullptr || pfnGetThemeBackgroundRegion == nullptr) return nullptr;
    const HWND handle = HandleOf(button);
    const LRESULT buttonState = handle != nullptr ? ::SendMessage(handle, BM_GETSTATE, 0, 0) : 0;
    const bool hot = (buttonState & kButtonHot) != 0;
    // Pressed needs the hot bit as well: a state of 0x0204 gives pressed, 0x0200 hot, and 0x0004
    // alone normal.
    const int state = handle != nullptr && !::IsWindowEnabled(handle)   ? kDisabled
                      : hot && (buttonState & kButtonPushed) != 0 ? kBarPressed
                      : hot                                        ? kHot
                                                                   : kNormal;
    HRGN region = nullptr;
    if (pfnGetThemeBackgroundRegion(theme, dc != nullptr ? dc->GetSafeHdc() : nullptr, kPushButton, state, &rect,
                                    &region) != S_OK) {
        return nullptr;
    }
    return region;
}

void CKTWinXPVisualManager::DrawMenuButtonBorder(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state)
{
    // Without the menu style, or with m_bXPStyleMenus on, a menu item is painted like a toolbar
    // button.
    if (hThemeMenu == nullptr || m_bXPStyleMenus) {
        FillButtonInterior(dc, button, rect, state);
        return;
    }
    // Only checked items get anything drawn here. The state passed in is ignored: the check
    // background is drawn with state number 2, which kHot supplies.
    if (button.IsChecked()) DrawThemed(hThemeMenu, dc, kMenuCheckBackground, kHot, rect);
}

void CKTWinXPVisualManager::DrawMenuButtonFrame(CDC* dc, CWnd* button, CRect rect)
{
    const HTHEME theme = Themes(button)->hThemeToolbar;
    if (theme == nullptr || pfnDrawThemeBackground == nullptr) {
        CKTVisualManagerXP::DrawMenuButtonFrame(dc, button, rect);
        return;
    }
    // The part is drawn one pixel beyond the rect at the top and bottom, so 20 pixels of height
    // become 22. The rect is a copy, so the caller's stays as it was.
    rect.InflateRect(0, 1);
    DrawThemed(theme, dc, kToolbarSeparator, 0, rect);
}
