// The 2012 studio look's ribbon drawing: flat tabs outlined on three sides
// with separators by the bar's opacity, the category page in the bar colour
// open under its tab, panel separators, buttons filled in the highlight
// colours (the accent on the bar itself), the flat application button, the
// status bar's panes and progress in the accent, context captions, marks,
// glyphs and link colours. Outside normal colour mode every operation is
// the 2010 look's.
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/ribbon/KTBaseRibbonElement.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonContextCaption.h"
#include "toolkit/ribbon/KTRibbonDefaultPanelButton.h"
#include "toolkit/ribbon/KTRibbonMinimizeButton.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonProgressBar.h"
#include "toolkit/ribbon/KTRibbonStatusBar.h"
#include "toolkit/ribbon/KTRibbonTab.h"
#include "toolkit/ribbon/elements/KTRibbonEdit.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTRibbonGlyphs.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace {

// Not a real colour. Passed to PaintFrameRect it leaves out the fill or the frame; returned as a
// text colour it tells the caller to keep its own.
constexpr COLORREF kRibNone = COLORREF(-1);
constexpr COLORREF kRibWhite = RGB(255, 255, 255), kRibNearBlack = RGB(10, 10, 10);
constexpr int kRibTabTopInset = 3, kRibTabRightInset = 2;
constexpr int kRibMaxSeparatorPercent = 150, kRibMinSeparatorPercent = 10;
constexpr int kRibContextStrip = 4;
constexpr COLORREF kRibBoxHot = RGB(242, 148, 54), kRibBoxPressed = RGB(239, 72, 16), kRibBoxInner = RGB(255, 226, 148);
constexpr double kRibDarkAccentLightness = 0.7;

COLORREF RibDarken(COLORREF color, double ratio) { return CKTDrawManager::DarkenColor(color, ratio, FALSE); }
COLORREF RibLighten(COLORREF color, double ratio) { return CKTDrawManager::LightenColor(color, ratio, FALSE); }

// The HLS lightness of a colour, 0 to 1.
double RibLightness(COLORREF color)
{
    // The initializer-list forms compare the three channels at once. RGB(0, 122, 204) gives (204 +
    // 0) / 510 = 0.4, white gives 1 and black 0.
    const int high = std::max({GetRValue(color), GetGValue(color), GetBValue(color)});
    const int low = std::min({GetRValue(color), GetGValue(color), GetBValue(color)});
    return (high + low) / 510.0;
}

void RibFill(CDC* dc, const CRect& rect, COLORREF color)
{
    // Plain GDI fills do not maintain an alpha channel, so on glass the draw manager paints the
    // rect instead. The drawing code below uses these helpers to stay independent of the surface.
    if (ktlook::OnGlass()) CKTDrawManager(*dc).PaintFrameRect(rect, color, kRibNone);
    else dc->FillSolidRect(rect, color);
}

void RibFill(CDC* dc, const CRect& rect, CBrush& brush)
{
    LOGBRUSH info{};
    // Only the brush's colour is carried over to glass, which suits solid brushes; a pattern would
    // be lost. If GetLogBrush fails, the ordinary brush fill is used.
    if (ktlook::OnGlass() && brush.GetLogBrush(&info)) CKTDrawManager(*dc).PaintFrameRect(rect, info.lbColor, kRibNone);
    else ktlook::FillWithBrush(dc, rect, brush);
}

void RibFrame(CDC* dc, const CRect& rect, COLORREF color)
{
    if (ktlook::OnGlass()) CKTDrawManager(*dc).PaintFrameRect(rect, kRibNone, color);
    else dc->Draw3dRect(rect, color, color);
}

// A vertical line at the rect's horizontal middle, one DPI step wide.
void RibVerticalLine(CDC* dc, const CRect& rect, int bottom, COLORREF color)
{
    // The bottom is a separate parameter so that a caller can end the line short of the rect. For
    // a rect from 10 to 20 across and a width of 1, the line covers 15 to 16. On glass a wider
    // line is built from one-pixel lines side by side.
    const int width = globalUtils.ScaleIntForWindow(1, KTPaintingWindow());
    const int x = rect.left + rect.Width() / 2;
    if (ktlook::OnGlass()) {
        CKTDrawManager draw(*dc);
        for (int i = 0; i < width; ++i) draw.PaintLine(x + i, rect.top, x + i, bottom, color);
        return;
    }
    dc->FillSolidRect(CRect(x, rect.top, x + width, bottom), color);
}

bool RibHot(const CKTBaseRibbonElement& element)
{
    // Being disabled cancels the highlight and the open menu but not the focus, so a focused
    // disabled element still counts as hot.
    return ((element.IsHighlighted() || element.IsDroppedDown()) && !element.IsDisabled()) || element.IsFocused();
}

}  // namespace

// ---- queries ----

BOOL CKTVisualManagerVS2012::IsRibbonBackstageTextLight()
{
    // Outside normal colour mode the answer is FALSE; the 2010 look is not asked.
    return IsNormalColorMode() && CKTDrawManager::IsLightColor(GetRibbonBackstageTextColor());
}

COLORREF CKTVisualManagerVS2012::GetLinkAccentColor()
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2010::GetLinkAccentColor();
    // A light accent on a theme that is not dark is replaced by the accent text colour; in the
    // other cases the accent itself serves for links.
    return IsDarkTheme() || !m_bLightAccent ? m_clrAccent : m_clrAccentText;
}

void CKTVisualManagerVS2012::DrawRibbonButtonsGroupSeparator(CDC* dc, CRect rect)
{
    // Outside normal colour mode no separator is drawn, and the call is not handed to the 2010
    // look.
    if (dc == nullptr || !IsNormalColorMode()) return;
    RibVerticalLine(dc, rect, rect.bottom, m_clrSeparatorDark);
}

BOOL CKTVisualManagerVS2012::IsRibbonAccentDark()
{
    if (!IsNormalColorMode()) return FALSE;
    // Without a second accent the light-accent flag alone decides; with one, its lightness does.
    // RGB(200, 160, 40) gives 240 / 510 = 0.47 and is dark, RGB(255, 220, 150) gives 405 / 510 =
    // 0.79 and is not.
    if (!HasSecondAccent()) return !m_bLightAccent;
    if (m_clrAccent2 == 0) return TRUE;
    return RibLightness(m_clrAccent2) < kRibDarkAccentLightness;
}

int CKTVisualManagerVS2012::GetRibbonButtonExtra5(CKTBaseRibbonElement* element)
{
    return IsNormalColorMode() ? IsRibbonAccentDark() : CKTVisualManagerVS2010::GetRibbonButtonExtra5(element);
}

COLORREF CKTVisualManagerVS2012::GetRibbonBackstageTextColor()
{
    // This has to stay paired with FillRibbonBackstageArea, which paints the accent brush and
    // returns this colour for the text on top.
    return IsNormalColorMode() ? TextOnAccent() : CKTVisualManagerVS2010::GetRibbonBackstageTextColor();
}

COLORREF CKTVisualManagerVS2012::GetStaticTextColor(CWnd* control)
{
    return IsNormalColorMode() ? globalData.clrBarText : CKTVisualManagerVS2010::GetStaticTextColor(control);
}

COLORREF CKTVisualManagerVS2012::GetRibbonButtonTextColor(BOOL disabled, CKTBaseRibbonElement* element)
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2010::GetRibbonButtonTextColor(disabled, element);
    return disabled ? m_clrTextDisabled : globalData.clrBarText;
}

// ---- caption, application button, category and tabs ----

COLORREF CKTVisualManagerVS2012::DrawRibbonCaptionBorder(CDC* dc, CKTRibbonBar* bar, CRect rect)
{
    // In normal colour mode nothing is painted here; the caller just receives the border colour.
    return IsNormalColorMode() ? m_clrRibbonCaptionBorder : CKTVisualManagerVS2010::DrawRibbonCaptionBorder(dc, bar, rect);
}

void CKTVisualManagerVS2012::DrawRibbonMainButtonBackground(CDC* dc, CKTRibbonButton* button)
{
    if (dc == nullptr || button == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::DrawRibbonMainButtonBackground(dc, button);
        return;
    }
    const bool hot = button->IsHighlighted() || button->IsFocused();
    const bool dropped = button->IsDroppedDown() != FALSE;
    CRect rect = button->GetRect();
    rect.right -= 2;
    rect.top += 2;
    // A disabled button is done after its grey fill and gets no focus frame, even when it has the
    // focus.
    if (button->IsDisabled()) {
        RibFill(dc, rect, globalData.clrBarShadow);
        return;
    }
    // IsRibbonMainButtonFlat() answers TRUE in this class, so an idle button is filled too, with
    // the plain accent. Hot or dropped, a light accent turns darker while a dark one takes the
    // lighter brush.
    if (dropped || hot || IsRibbonMainButtonFlat()) {
        if (m_bLightAccent) RibFill(dc, rect, dropped || hot ? RibDarken(m_clrAccent, 0.1) : m_clrAccent);
        else RibFill(dc, rect, dropped || hot ? m_brAccentLight : m_brAccent);
    }
    if (!button->IsFocused()) return;
    rect.DeflateRect(1, 1);
    const CKTRibbonBar* bar = dynamic_cast<const CKTRibbonBar*>(button->GetOwnerWindow());
    // The frame's bottom edge moves back down by the pixel just taken off, but only above an open
    // ribbon page. A button of 0,0,56,24 becomes 0,2,54,24, then 1,3,53,23 for the frame, and ends
    // at 24 instead of 23. If the owner window is not a ribbon bar, the frame stays deflated.
    if (bar != nullptr && !bar->IsMinimized() && !bar->IsTooSmall()) rect.bottom += 1;
    DrawDpiFrame(dc, rect, m_clrAccentHilight, kRibNone, button->GetParentWnd());
}

void CKTVisualManagerVS2012::FillRibbonCategoryBackground(CDC* dc, CKTRibbonCategory* category, CRect& rect)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::FillRibbonCategoryBackground(dc, category, rect);
        return;
    }
    RibFill(dc, rect, m_brRibbonBkgnd);
    const int width = m_bScaleRibbonBorders ? globalUtils.ScaleIntForWindow(1, KTPaintingWindow()) : 1;
    const COLORREF pen = m_clrSeparatorDark;
    // A missing category gives an empty tab rect, and the top line is then drawn without a gap.
    const CRect tab = category != nullptr ? category->GetTabRect() : CRect();
    const int right = rect.right - 1, bottom = rect.bottom - 1;
    if (tab.IsRectEmpty()) {
        ktlook::Line(dc, rect.left, rect.top, right, rect.top, pen, width);
    } else {
        // The top line is interrupted under the tab so that page and tab read as one surface. The
        // 2 matches kRibTabRightInset, by which DrawRibbonTab narrows the tab. For a page from 0
        // to 500 and a tab from 100 to 160 the pieces run from 0 to 100 and from 158 to 499.
        // Changing one inset without the other would open or cover the joint.
        ktlook::Line(dc, rect.left, rect.top, tab.left, rect.top, pen, width);
        ktlook::Line(dc, tab.right - 2, rect.top, right, rect.top, pen, width);
    }
    ktlook::Line(dc, right, rect.top, right, bottom, pen, width);
    ktlook::Line(dc, right, bottom, rect.left, bottom, pen, width);
    ktlook::Line(dc, rect.left, bottom, rect.left, rect.top, pen, width);
}

COLORREF CKTVisualManagerVS2012::DrawRibbonTab(CDC* dc, CKTRibbonTab* tab, BOOL activeFlag)
{
    if (dc == nullptr || tab == nullptr || !IsNormalColorMode())
        return CKTVisualManagerVS2010::DrawRibbonTab(dc, tab, activeFlag);
    const CKTRibbonBar* bar = tab->GetTabBar();
    const bool minimized = bar != nullptr && bar->IsMinimized();
    const bool dropped = tab->IsDroppedDown() != FALSE;
    // On a minimized bar the current tab looks active only while its page is dropped down. Focus
    // counts as hot only on a minimized bar, and a dropped tab is never hot.
    const bool active = activeFlag && (!minimized || dropped);
    const bool hot = (tab->IsHighlighted() || (tab->IsFocused() && minimized)) && !dropped;
    const CRect rect = tab->GetRect();
    const int opacity = bar != nullptr ? bar->GetTabSeparatorStrength() : 0;
    // The separator is drawn before the early return below, so inactive tabs get one as well. It
    // sits in the last pixel column, which the tab body leaves free through its right inset.
    if (opacity > 0) {
        const COLORREF separator =
            IsDark() ? CKTDrawManager::ScaleColorPercent(globalData.clrBarText,
                                                         std::min(opacity / 2 + 50, kRibMaxSeparatorPercent))
                     : CKTDrawManager::ScaleColorPercent(globalData.clrBarFace,
                                                         std::max(100 - opacity / 2, kRibMinSeparatorPercent));
        dc->FillSolidRect(CRect(rect.right - 1, rect.top + kRibTabTopInset, rect.right, rect.bottom), separator);
    }
    const bool focused = tab->IsFocused() != FALSE;
    // A tab that is neither active nor focused has no fill and no outline; being hot changes only
    // its text colour.
    if (!active && !focused) return hot ? m_clrAccentText : globalData.clrBarText;
    CRect work = rect;
    work.top += kRibTabTopInset;
    work.right -= kRibTabRightInset;
    const int width = m_bScaleRibbonBorders ? globalUtils.ScaleIntForWindow(1, KTPaintingWindow()) : 1;
    COLORREF pen = m_clrSeparatorDark, result = m_clrAccentText;
    const CKTRibbonCategory* category = tab->GetCategory();
    // A category colour of 0 means the tab belongs to no context, and the plain accent colours
    // apply.
    const COLORREF context = category != nullptr && category->GetContextColor() != 0
                                 ? GetRibbonContextCategoryColor(category->GetContextColor())
                                 : kRibNone;
    if (context != kRibNone) result = RibDarken(context, 0.4);
    if (focused) {
        CRect fill = work;
        // The focus fill reaches one pixel below the tab, while the unfocused fill stops at the
        // tab's bottom.
        fill.bottom += 1;
        if (context == kRibNone) RibFill(dc, fill, m_brHighlight);
        else RibFill(dc, fill, CKTDrawManager::ColorWithLightness(context, 0.9));
        pen = context == kRibNone ? m_clrHighlightPressed : result;
    } else {
        // The same brush fills the category page, so an active tab merges with the page below it.
        RibFill(dc, work, m_brRibbonBkgnd);
    }
    // The bottom is not reduced by one as the right edge is: the two side lines run down to the
    // page, and no line closes the tab below.
    const int right = work.right - 1, bottom = work.bottom;
    ktlook::Line(dc, work.left, bottom, work.left, work.top, pen, width);
    ktlook::Line(dc, work.left, work.top, right, work.top, pen, width);
    ktlook::Line(dc, right, work.top, right, bottom, pen, width);
    return result;
}

COLORREF CKTVisualManagerVS2012::DrawRibbonContextCaption(CDC* dc, CKTRibbonContextCaption* caption)
{
    if (dc == nullptr || caption == nullptr || !IsNormalColorMode())
        return CKTVisualManagerVS2010::DrawRibbonContextCaption(dc, caption);
    CRect rect = caption->GetRect();
    const CKTRibbonBar* bar = caption->GetOwnerRibbonBar();
    // With this flag set the caption also covers the height of the tab row below it.
    if (m_bExtendContextCaption && bar != nullptr) rect.bottom += bar->GetTabsHeight();
    const COLORREF color = caption->GetColor() != 0 ? GetRibbonContextCategoryColor(caption->GetColor()) : kRibNone;
    COLORREF fill = 0, text = 0, strip = 0;
    // Without a colour of its own the caption is built from the default context colour: lightened
    // by half in the dark variant, otherwise darkened slightly. The text is then chosen for
    // contrast with that result.
    if (color == kRibNone) {
        const COLORREF base = GetRibbonContextDefaultColor();
        fill = IsDark() ? RibLighten(base, 0.5) : RibDarken(base, 0.05);
        text = CKTDrawManager::ContrastGray(fill, kRibNone, 0.0);
        strip = RibDarken(fill, 0.1);
    } else {
        strip = IsDarkTheme() ? RibDarken(color, 0.1) : RibLighten(color, 0.1);
        // The light variant keeps the hue and raises it almost to white, while the others blend
        // the colour with the bar face. The darkened text colour is the same for both.
        fill = IsLight() ? CKTDrawManager::ColorWithLightness(color, 0.97)
                         : CKTDrawManager::MixColorsHsv(color, globalData.clrBarFace, 1.0, 3, 1);
        text = RibDarken(color, 0.4);
    }
    RibFill(dc, rect, fill);
    CRect top = rect;
    top.bottom = top.top + globalUtils.ScaleIntForWindow(kRibContextStrip, KTPaintingWindow());
    // The strip has to follow the main fill, which would otherwise cover it. It takes the top four
    // scaled pixels.
    RibFill(dc, top, strip);
    return text;
}

// ---- panels, backstage, panel menus ----

COLORREF CKTVisualManagerVS2012::FillRibbonBackstageArea(CDC* dc, CRect rect)
{
    if (dc == nullptr || !IsNormalColorMode()) return CKTVisualManagerVS2010::FillRibbonBackstageArea(dc, rect);
    RibFill(dc, rect, m_brAccent);
    return GetRibbonBackstageTextColor();
}

COLORREF CKTVisualManagerVS2012::DrawRibbonPanel(CDC* dc, CKTRibbonPanel* panel, CRect& rect)
{
    if (dc == nullptr || panel == nullptr || !IsNormalColorMode())
        return CKTVisualManagerVS2010::DrawRibbonPanel(dc, panel, rect);
    // In the backstage view the panel's menu-mode frame is filled, not the rect passed in, and no
    // separator is drawn.
    if (panel->IsBackstageView()) return FillRibbonBackstageArea(dc, panel->GetMenuModeFrameRect());
    // One line a pixel inside the panel's far edge: under a panel stacked
    // above others, else at its right.
    const int width = globalUtils.ScaleIntForWindow(1, KTPaintingWindow());
    const CRect line = panel->IsStacked() ? CRect(rect.left, rect.bottom - 1 - width, rect.right, rect.bottom - 1)
                                          : CRect(rect.right - 1 - width, rect.top, rect.right - 1, rect.bottom);
    dc->FillSolidRect(line, m_clrSeparatorDark);
    return globalData.clrBarText;
}

COLORREF CKTVisualManagerVS2012::FillRibbonPanelCaption(CDC* dc, CKTRibbonPanel* panel, CRect rect)
{
    return IsNormalColorMode() ? globalData.clrBarText : CKTVisualManagerVS2010::FillRibbonPanelCaption(dc, panel, rect);
}

void CKTVisualManagerVS2012::FillRibbonPanelMenuBackground(CDC* dc, CKTRibbonPanelMenuBar* bar, CRect rect)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::FillRibbonPanelMenuBackground(dc, bar, rect);
        return;
    }
    RibFill(dc, rect, m_brControlBkgnd);
}

void CKTVisualManagerVS2012::DrawRibbonLaunchButton(CDC* dc, CKTRibbonButton* launch, CKTRibbonPanel* panel)
{
    if (dc == nullptr || launch == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::DrawRibbonLaunchButton(dc, launch, panel);
        return;
    }
    // The order matters: the fill comes first, then the glyph on top of it, then the border.
    FillRibbonButton(dc, launch);
    int variant = CMenuGlyphs::kBlack;
    if (launch->IsDisabled()) variant = IsDarkTheme() ? CMenuGlyphs::kDarkGray : CMenuGlyphs::kLightGray;
    else if ((launch->IsHighlighted() && launch->IsPressed()) || launch->IsDroppedDown())
        variant = CMenuGlyphs::VariantForBackground(m_clrHighlightPressed, TRUE);
    else if (launch->IsHighlighted()) variant = CMenuGlyphs::kRecolored;
    CMenuGlyphs::DrawCentered(dc, ktribbonlook::kGlyphLauncher, launch->GetRect(), variant);
    DrawRibbonButtonBorder(dc, launch);
}

// ---- buttons ----

COLORREF CKTVisualManagerVS2012::FillRibbonButton(CDC* dc, CKTRibbonButton* button)
{
    if (dc == nullptr || button == nullptr || !IsNormalColorMode())
        return CKTVisualManagerVS2010::FillRibbonButton(dc, button);
    // A collapsed panel's button in the ribbon draws itself through DrawRibbonDefaultPanelButton.
    if (auto* panelButton = dynamic_cast<CKTRibbonDefaultPanelButton*>(button))
        if (!panelButton->IsOnQAT() && !panelButton->IsListMode()) return kRibNone;
    const bool disabled = button->IsDisabled() != FALSE;
    const bool menuMode = button->IsOnMenuModePanel() != FALSE;
    // On a menu-mode panel the checked state is left out of the fill altogether.
    const bool checked = button->IsChecked() && !menuMode;
    const bool hot = RibHot(*button);
    const bool pressed = button->IsPressed() || button->IsDroppedDown();
    const CRect rect = button->GetRect();
    // Edit boxes leave here before the hot and pressed tests, so their face depends only on being
    // disabled or read-only. DrawRibbonButtonBorder shows highlight and focus on them instead.
    // Disabled wins over the read-only look.
    if (auto* edit = dynamic_cast<CKTRibbonEdit*>(button)) {
        const COLORREF fill = disabled ? m_clrEditBkgndDisabled : edit->IsReadOnlyLook() ? m_clrRibbonBkgnd
                                                                                        : m_clrEditBkgnd;
        if (ktlook::OnGlass()) {
            CKTDrawManager(*dc).PaintFrameRect(rect, fill, globalData.clrBarShadow);
        } else {
            dc->FillSolidRect(rect, fill);
            dc->Draw3dRect(rect, globalData.clrBarShadow, globalData.clrBarShadow);
        }
        return globalData.clrBarText;
    }
    // The command column of the backstage view: flat accent shades.
    if (button->IsInBackstageView() && !button->IsOnQAT()) {
        // Hot is tested before checked, so a checked command under the pointer shows the hot
        // shade. The text colour is returned even when nothing was filled.
        if (hot) {
            const COLORREF fill = IsDarkTheme() ? RibDarken(m_clrAccentLight, 0.1)
                                                : m_bLightAccent ? m_clrAccentLight : m_clrAccentText;
            RibFill(dc, rect, fill);
        } else if (checked && !disabled) {
            RibFill(dc, rect, m_clrAccentLight);
        }
        return GetRibbonAccentButtonColor(button);
    }
    const bool onBar = dynamic_cast<CKTRibbonBar*>(button->GetParentWnd()) != nullptr;
    // White reads only where the bar's face behind the element is dark; on a
    // light face the element keeps the caller's bar text colour.
    if (!checked && !hot) {
        if (IsRibbonElementOnAccent(button)) return kRibWhite;
        return !onBar && button->IsAccentText() ? TextOnAccent() : kRibNone;
    }
    if (onBar) return FillRibbonAccentButton(dc, button);
    const CRect menu = button->GetMenuRect();
    // A hot split button shows its two parts separately: the part under the pointer is filled and
    // the other one is framed.
    if (!menu.IsRectEmpty() && hot) {
        CRect command = button->GetCommandRect();
        CRect menuPart = menu;
        // Inside a buttons group the parts keep clear of the group's outer edges.
        if (button->m_nGroupPosition != 0 && !button->m_bSimplifiedMode) {
            // The edge where the two parts meet gets an inset of 0, so they still touch each
            // other.
            command.DeflateRect(1, 1, 0, 1);
            menuPart.DeflateRect(0, 1, 1, 1);
        }
        if (button->IsCommandPartHighlighted()) {
            RibFill(dc, command, pressed ? m_brHighlightPressed : m_brHighlight);
            // When the button is checked, the part away from the pointer is filled in the pressed
            // colour before it is framed, so the checked state stays visible.
            if (checked) RibFill(dc, menuPart, m_brHighlightPressed);
            DrawDpiFrame(dc, menuPart, m_clrHighlightPressed, kRibNone, button->GetParentWnd());
            return checked && m_clrAccentHilight != 0 ? m_clrHighlightText : kRibNone;
        }
        // Pressed with the pointer off the command part, the button is filled as a whole instead
        // of in two parts.
        if (pressed) {
            RibFill(dc, rect, m_brHighlightPressed);
            return m_clrHighlightText;
        }
        if (checked) RibFill(dc, command, m_brHighlightPressed);
        RibFill(dc, menuPart, m_brHighlight);
        DrawDpiFrame(dc, command, m_clrHighlightPressed, kRibNone, button->GetParentWnd());
        return kRibNone;
    }
    // A disabled button shows its check as a frame without a fill.
    if (disabled && checked) {
        DrawDpiFrame(dc, rect, m_clrHighlightPressed, kRibNone, button->GetParentWnd());
        return kRibNone;
    }
    // Past the early return for idle buttons, the button is checked or hot, so one brush always
    // applies. The checked state overrides the pressed choice and uses its own brush while hot.
    CBrush* brush = pressed && !menuMode ? &m_brHighlightPressed : &m_brHighlight;
    COLORREF text = kRibNone;
    if (checked) {
        brush = hot ? &m_brHighlightChecked : &m_brHighlightPressed;
        // The contrasting text goes with the pressed brush and is dropped while hot or when the
        // button has a command part. A light accent brings it back for the latter as long as the
        // button is not hot.
        text = hot || !button->GetCommandRect().IsRectEmpty() ? kRibNone : m_clrHighlightText;
        if (m_bLightAccent && !hot) text = m_clrHighlightText;
    }
    RibFill(dc, rect, *brush);
    if (pressed && !checked && !menuMode) return m_clrHighlightText;
    return text;
}

void CKTVisualManagerVS2012::DrawRibbonButtonBorder(CDC* dc, CKTRibbonButton* button)
{
    if (dc == nullptr || button == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::DrawRibbonButtonBorder(dc, button);
        return;
    }
    if (auto* edit = dynamic_cast<CKTRibbonEdit*>(button)) {
        CRect part = edit->GetEditRect();
        // An edit without a separate input area gets its border round the whole element.
        if (part.IsRectEmpty()) part = edit->GetRect();
        COLORREF color = m_clrEditBorder;
        if (edit->IsDisabled()) color = m_clrTextDisabled;
        else if (edit->IsHighlighted() || edit->IsDroppedDown() || edit->IsFocused()) color = m_clrAccentBorder;
        RibFrame(dc, part, color);
        return;
    }
    // Other buttons get a border only when checked and enabled. Without m_bRibbonButtonBorders the
    // highlight is needed as well.
    if (!button->IsChecked() || button->IsDisabled()) return;
    if (!m_bRibbonButtonBorders && !button->IsHighlighted()) return;
    DrawDpiFrame(dc, button->GetRect(), button->IsHighlighted() ? m_clrHighlightPressed : m_clrAccent, kRibNone,
                 button->GetParentWnd());
}

COLORREF CKTVisualManagerVS2012::DrawRibbonButtonsGroup(CDC* dc, CKTRibbonButtonsGroup* group, CRect rect)
{
    return IsNormalColorMode() ? kRibNone : CKTVisualManagerVS2010::DrawRibbonButtonsGroup(dc, group, rect);
}

// ---- status bar, progress, separators, marks, links ----

COLORREF CKTVisualManagerVS2012::DrawRibbonStatusBarPane(CDC* dc, CKTRibbonStatusBar* bar, CKTRibbonButton* pane)
{
    // A disabled pane is left to the 2010 look even in normal colour mode. A null dc is accepted
    // below and merely skips the fill.
    if (pane == nullptr || !IsNormalColorMode() || pane->IsDisabled())
        return CKTVisualManagerVS2010::DrawRibbonStatusBarPane(dc, bar, pane);
    const bool hot = pane->IsHighlighted() != FALSE;
    if (!hot && !pane->IsChecked()) return IsRibbonAccentDark() ? kRibWhite : kRibNearBlack;
    // This first shade is for a checked pane or one pressed under the pointer; a hot pane that is
    // not pressed takes the lighter shade instead.
    COLORREF fill = HasSecondAccent() ? RibDarken(m_clrAccent2, 0.1) : m_bLightAccent ? m_clrAccentHilight
                                                                                       : m_clrAccentText;
    if (hot && !pane->IsPressed()) fill = HasSecondAccent() ? RibLighten(m_clrAccent2, 0.2) : m_clrAccentLight;
    if (dc != nullptr) RibFill(dc, pane->GetRect(), fill);
    return CKTDrawManager::ContrastGray(fill, kRibNone, 0.0);
}

void CKTVisualManagerVS2012::DrawRibbonProgressBar(CDC* dc, CKTRibbonProgressBar* progress, CRect bar, CRect filled,
                                                   BOOL vertical)
{
    if (dc == nullptr || progress == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::DrawRibbonProgressBar(dc, progress, bar, filled, vertical);
        return;
    }
    // The flag is a member that holds only for the duration of DrawThemedProgressBar, so the
    // earlier value is put back and other progress bars are not affected. The direction is read
    // from the element; the vertical argument serves only the 2010 path.
    const BOOL saved = m_bDrawingProgressText;
    m_bDrawingProgressText = dynamic_cast<CKTRibbonStatusBar*>(progress->GetParentWnd()) != nullptr;
    DrawThemedProgressBar(dc, bar, filled, progress->IsVertical(), progress->IsInfiniteMode(), progress->GetPos(),
                          progress->GetRangeMin(), progress->GetRangeMax());
    m_bDrawingProgressText = saved;
}

void CKTVisualManagerVS2012::DrawRibbonSeparator(CDC* dc, CKTBaseRibbonElement* separator, CRect rect)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::DrawRibbonSeparator(dc, separator, rect);
        return;
    }
    // The line ends one pixel above the rect's bottom, unlike the group separator, which runs the
    // full height.
    RibVerticalLine(dc, rect, rect.bottom - 1, m_clrSeparatorDark);
}

void CKTVisualManagerVS2012::DrawRibbonCheckMark(CDC* dc, CKTBaseRibbonElement* element, CRect rect)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::DrawRibbonCheckMark(dc, element, rect);
        return;
    }
    CMenuGlyphs::DrawCentered(dc, ktribbonlook::kGlyphCheckMark, rect, CMenuGlyphs::kBlack);
}

void CKTVisualManagerVS2012::DrawRibbonRadioMark(CDC* dc, CKTBaseRibbonElement* element, CRect rect)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::DrawRibbonRadioMark(dc, element, rect);
        return;
    }
    CMenuGlyphs::DrawCentered(dc, ktribbonlook::kGlyphDot, rect, CMenuGlyphs::kBlack);
}

COLORREF CKTVisualManagerVS2012::GetRibbonHyperlinkColor(CKTBaseRibbonElement* element)
{
    if (element == nullptr || !IsNormalColorMode() || element->IsDisabled() ||
        (!IsRibbonAccentDark() && !m_bLightAccent))
        return CKTVisualManagerVS2010::GetRibbonHyperlinkColor(element);
    const bool hot = element->IsHighlighted() != FALSE;
    if (dynamic_cast<CKTRibbonStatusBar*>(element->GetParentWnd()) != nullptr) {
        if (HasSecondAccent()) {
            // On a status bar with a second accent the link is that accent raised almost to white,
            // and it darkens slightly under the pointer.
            const COLORREF pale = CKTDrawManager::ColorWithLightness(m_clrAccent2, 0.97);
            return hot ? RibDarken(pale, 0.1) : pale;
        }
        if (IsDark()) return hot ? m_clrHighlight : m_clrAccentText;
        if (!IsRibbonAccentDark()) return hot ? m_clrAccentText : RibDarken(m_clrAccentText, 0.1);
        return hot ? m_clrAccentHilight : m_clrHighlight;
    }
    if (IsDark()) return hot ? m_clrAccent : m_clrAccentText;
    return hot ? m_clrAccentText : m_clrAccentLight;
}

void CKTVisualManagerVS2012::DrawRibbonColorBoxBorder(CDC* dc, CKTBaseRibbonElement* element, CRect rect, BOOL hot,
                                                      BOOL pressed)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::DrawRibbonColorBoxBorder(dc, element, rect, hot, pressed);
        return;
    }
    if (!hot && !pressed) return;
    // When the box is both hot and pressed, the hot colour wins. These are fixed colours that do
    // not follow the theme or the accent.
    RibFrame(dc, rect, hot ? kRibBoxHot : kRibBoxPressed);
    rect.DeflateRect(1, 1);
    RibFrame(dc, rect, kRibBoxInner);
}

void CKTVisualManagerVS2012::DrawRibbonMinimizeButton(CDC* dc, CKTRibbonMinimizeButton* button, BOOL minimized)
{
    if (dc == nullptr || button == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::DrawRibbonMinimizeButton(dc, button, minimized);
        return;
    }
    int glyph = ktribbonlook::kGlyphChevronUp;
    // The pin can appear only on a minimized ribbon; while the ribbon is open, the second mode
    // makes no difference.
    if (minimized) glyph = button->IsSecondMode() ? ktribbonlook::kGlyphPin : ktribbonlook::kGlyphChevronDown;
    int variant = CMenuGlyphs::kBlack;
    // Pressed or dropped is tested before disabled here, the reverse of the launch button's order.
    if ((button->IsHighlighted() && button->IsPressed()) || button->IsDroppedDown())
        variant = CMenuGlyphs::VariantForBackground(m_clrHighlightPressed, TRUE);
    else if (button->IsDisabled()) variant = CMenuGlyphs::kLightGray;
    else if (button->IsHighlighted()) variant = CMenuGlyphs::kRecolored;
    CMenuGlyphs::DrawCentered(dc, glyph, button->GetRect(), variant);
}
