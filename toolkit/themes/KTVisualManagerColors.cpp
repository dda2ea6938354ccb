// The base look's answers that draw nothing: colours, brushes, sizes and
// options, from the system colours the global data keeps.
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CComboBox.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/afxwin/CWnd.h"
#include "platform/afxwin/WindowDc.h"

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/themes/KTLookDrawing.h"

namespace {

using ktlook::kNoColor;
// The high byte is set, which RGB() leaves at zero, so this marker cannot collide with a colour
// built from three components. The planner code and GetAccentHighlightColor below compare against
// it to see that no colour was given.
constexpr COLORREF kDefaultColor = 0xFF000000;
constexpr DWORD kReadOnlyStyle = 0x0800;  // ES_READONLY
constexpr int kPropTextColor = 3803;

// The caller must have checked that the control exists and has a window, as
// GetControlBackgroundBrush does before it gets here. The style is read from the live window, so a
// control switched to read-only later is answered correctly on the next call.
bool IsEnabledAndWritable(CWnd* control)
{
    const HWND handle = control->GetSafeHwnd();
    return ::IsWindowEnabled(handle) && (::GetWindowLong(handle, GWL_STYLE) & kReadOnlyStyle) == 0;
}

// Per component (a x p + b x (100 - p)) / 100, rounding down.
COLORREF MixPercent(COLORREF a, COLORREF b, int percent)
{
    // The shift picks one component and puts the result back in the same place. For first 200,
    // second 255 and 25 percent this gives (5000 + 19125) / 100 = 241. The percentage has to stay
    // within 0 to 100, or a result could leave its byte and spill into the neighbouring component.
    auto mix = [&](int shift) {
        const int first = static_cast<int>((a >> shift) & 0xFF), second = static_cast<int>((b >> shift) & 0xFF);
        return static_cast<COLORREF>((first * percent + second * (100 - percent)) / 100) << shift;
    };
    return mix(0) | mix(8) | mix(16);
}

// Gives the colour of a solid brush; for pattern or hatched brushes lbColor does not describe what
// is painted. The description starts zeroed, so a brush that cannot be queried yields 0, which is
// black, rather than stray memory.
COLORREF ColorOfBrush(CBrush& brush)
{
    LOGBRUSH description{};
    brush.GetLogBrush(&description);
    return description.lbColor;
}

}  // namespace

// Passes straight on to UpdateBaseColors, so at this level both calls do the same refresh.
void CKTVisualManager::UpdateColors()
{
    UpdateBaseColors();
}

// Copies colours out of the global data as they stand now, so the global data must be refreshed
// before this runs. It also makes the brush GetDialogControlColors hands out, so it has to run
// once before that method is used. Colours read directly from globalData by the getters below do
// not depend on it.
void CKTVisualManager::UpdateBaseColors()
{
    // The search glyph is drawn in the look's colours: built again on next use.
    globalData.ReleaseSearchIcons();
    m_clrControlBorder = globalData.clrBarShadow;
    m_clrPlannerBack = RGB(255, 255, 0);
    m_clrPlannerBack2 = RGB(128, 128, 128);
    m_nGridDataBarOption = int(globalData.clrHilite);  // the data bar colour
    UpdatePropertyListColors();
    // The CBrush object is made once and kept; later refreshes replace the GDI brush inside it.
    // The old GDI brush is deleted first because the object can hold one handle at a time. A
    // handle taken from GetDialogControlColors before this point is dead afterwards.
    if (m_pbrDialogControls == nullptr) m_pbrDialogControls = new CBrush;
    m_pbrDialogControls->DeleteObject();
    m_pbrDialogControls->CreateSolidBrush(globalData.clrBarShadow);
    m_clrSliderTick = globalData.clrBarShadow;
    m_clrSliderSelectionMark = globalData.clrBarText;
    // Everything drawn in the old colours goes; frames count as active until
    // they report their state again.
    ReleaseRibbonImages();
    m_mapFrameActive.clear();
    // Deleting a null pointer does nothing, so the first refresh passes here unharmed. Clearing
    // the pointer keeps a second refresh from deleting the same font again.
    delete m_pCaptionFont;
    m_pCaptionFont = nullptr;
}

// Group rows of property lists in the highlight; the second state a little
// lighter and more saturated where the display can show it.
void CKTVisualManager::UpdatePropertyListColors()
{
    // Both states get the same colours first, so the early return for low colour and high contrast
    // leaves a complete, usable set that sticks to the system colours.
    m_clrPropListGroupBack = m_clrPropListGroupBackCollapsed = globalData.clrHilite;
    m_clrPropListGroupText = m_clrPropListGroupTextCollapsed = globalData.clrTextHilite;
    if (IsLowColor() || IsHighContrast()) return;
    double hue = 0, saturation = 0, lightness = 0;
    CKTDrawManager::RgbToHls(globalData.clrHilite, hue, saturation, lightness);
    // Lightness and saturation are fractions capped at 1.0, since raising them by a tenth may
    // overshoot: 0.5 becomes 0.55, while 0.95 would become 1.045 and is held at 1.0. The hue is
    // left alone, so the two states stay recognisably related.
    m_clrPropListGroupBackCollapsed =
        CKTDrawManager::HlsToRgb(hue, std::min(1.0, lightness * 1.1), std::min(1.0, saturation * 1.1));
    m_clrPropListGroupTextCollapsed = CKTDrawManager::ScaleColorPercent(globalData.clrTextHilite, 110);
}

// ---- options and sizes ----

BOOL CKTVisualManager::IsWindowsThemeLook() { return FALSE; }
// Drops the cached images instead of rescaling them. The pointers are null afterwards, so code
// that uses them has to load them again.
void CKTVisualManager::OnDpiChanged() { ReleaseImages(); }
BOOL CKTVisualManager::IsDarkTheme() { return FALSE; }
BOOL CKTVisualManager::IsDefaultColorScheme() { return TRUE; }

BOOL CKTVisualManager::IsDwmCompositionUsed()
{
    return globalData.IsDwmCompositionEnabled();
}

BOOL CKTVisualManager::IsOwnerDrawnFrame() { return FALSE; }
CSize CKTVisualManager::GetOwnerDrawnFrameBorderSize(CWnd*) { return CSize(3, 3); }

// Every condition must hold, and the first two are the look's own switches. With the
// IsOwnerDrawnFrame of this class, which answers FALSE, the result is FALSE whatever the display
// can do. The limit of 9 bits per pixel shuts out displays with 8 bits or fewer.
BOOL CKTVisualManager::IsFrameShadowAllowed()
{
    return s_bFrameShadowsAllowed && IsOwnerDrawnFrame() && !globalData.bRemoteSession &&
           globalData.nBitsPerPixel >= 9 && !IsHighContrast();
}

CSize CKTVisualManager::GetFrameBorderExtra(CWnd*) { return CSize(0, 0); }
BOOL CKTVisualManager::IsMiniFrameCaptionBold(CWnd*) { return TRUE; }
CSize CKTVisualManager::GetCaptionButtonsOffset(CWnd*) { return CSize(0, 0); }
BOOL CKTVisualManager::IsRibbonCaptionOwnerDrawn() { return FALSE; }
BOOL CKTVisualManager::IsMenuFlatLook() { return FALSE; }
BOOL CKTVisualManager::IsMenuImageMarginShown() { return FALSE; }
int CKTVisualManager::GetMenuImageMargin() { return 2; }
BOOL CKTVisualManager::IsRibbonCaptionAlternateImageLook(CKTRibbonButton*) { return FALSE; }
BOOL CKTVisualManager::IsRibbonToolbarAlternateImageLook(CKTRibbonButton*) { return FALSE; }
BOOL CKTVisualManager::IsRibbonStatusBarAlternateImageLook(CKTRibbonButton*) { return FALSE; }
// Hands the caller's own wish back unchanged; the base look has no opinion here.
BOOL CKTVisualManager::IsMenuCheckFramed(BOOL framed) { return framed; }
BOOL CKTVisualManager::IsCheckedMenuImageFramed() { return FALSE; }
// kNoColor is a marker and not something to paint with, so callers must test for it before using
// the answer.
COLORREF CKTVisualManager::GetDisabledImageTintColor() { return kNoColor; }
COLORREF CKTVisualManager::GetToolTipBorderColor() { return kDefaultColor; }
BOOL CKTVisualManager::IsToolbarRounded(CWnd*) { return FALSE; }
BOOL CKTVisualManager::IsImageInversionMode() { return FALSE; }
double CKTVisualManager::GetImageSaturation() { return m_dblImageSaturation; }
int CKTVisualManager::GetDockingCaptionExtraHeight() { return 0; }
BOOL CKTVisualManager::IsLook2000Allowed() { return TRUE; }
BOOL CKTVisualManager::IsMenuJoinedToButton() { return m_bMenuJoinedToButton; }
int CKTVisualManager::GetMenuBorderSize() { return m_nMenuBorderSize; }
int CKTVisualManager::GetSeparatorWidth() { return 2; }
int CKTVisualManager::GetCustomizeMenuExtra() { return 0; }
BOOL CKTVisualManager::IsMenuShadowInside() { return TRUE; }
// The scale follows the given window. Without one it follows the window being painted, so a null
// argument is allowed.
int CKTVisualManager::GetCustomizeButtonMargin(CWnd* window)
{
    return globalUtils.ScaleIntForWindow(2, window != nullptr ? window->GetSafeHwnd() : KTPaintingWindow());
}
BOOL CKTVisualManager::IsButtonTextShadowed() { return TRUE; }
BOOL CKTVisualManager::IsButtonImageShadowed() { return TRUE; }

// Frees the general images and then the ribbon ones. A colour refresh calls just the ribbon half,
// so the images in m_pImages survive a colour change but not a DPI change. Calling this twice is
// harmless, because the pointers are nulled as they are freed.
void CKTVisualManager::ReleaseImages()
{
    // The loop variable is a reference to the array's pointer. With a plain copy the delete would
    // still happen, but the array would keep dangling pointers.
    for (CKTToolBarImages*& images : m_pImages) {
        delete images;
        images = nullptr;
    }
    ReleaseRibbonImages();
}

void CKTVisualManager::ReleaseRibbonImages()
{
    // The list holds the addresses of the members, so both the delete and the reset reach the
    // members themselves and not copies of the pointers.
    for (CKTToolBarImages** images : {&m_pRibbonGlyphs, &m_pRibbonGlyphsInverted, &m_pZoomButtonSprite}) {
        delete *images;
        *images = nullptr;
    }
}

// ---- colours of the base palette ----

COLORREF CKTVisualManager::GetBarShadowColor() { return globalData.clrBarShadow; }
COLORREF CKTVisualManager::GetTabFrameColor(CWnd*) { return globalData.clrBarShadow; }
COLORREF CKTVisualManager::GetAutoHideButtonBorderColor(CWnd*) { return globalData.clrBarShadow; }
COLORREF CKTVisualManager::GetRibbonMDITabsLineColor(CKTRibbonCaptionMDITabsButton*) { return globalData.clrBarShadow; }
COLORREF CKTVisualManager::GetAutoHideButtonTextColor(CWnd*) { return globalData.clrBarText; }
COLORREF CKTVisualManager::GetPopupWindowTextColor(CWnd*) { return globalData.clrBarText; }
COLORREF CKTVisualManager::GetGridHeaderTextColor(CWnd*) { return globalData.clrBarText; }
COLORREF CKTVisualManager::GetGridPaintTextColor(CWnd*) { return globalData.clrBarText; }
COLORREF CKTVisualManager::GetDialogTextColor(CWnd*) { return globalData.clrBarText; }
COLORREF CKTVisualManager::GetRibbonBackstageTextColor() { return globalData.clrBarText; }

BOOL CKTVisualManager::IsRibbonAccentDark() { return FALSE; }
COLORREF CKTVisualManager::GetWindowColor() { return globalData.clrWindow; }
COLORREF CKTVisualManager::GetListBoxBackColor(CWnd*) { return globalData.clrWindow; }
COLORREF CKTVisualManager::GetTabCtrlBackColor(CWnd*) { return globalData.clrWindow; }
COLORREF CKTVisualManager::GetWindowTextColor() { return globalData.clrWindowText; }
COLORREF CKTVisualManager::GetListTextColor(CWnd*) { return globalData.clrWindowText; }
COLORREF CKTVisualManager::GetEditTextColor(CWnd*) { return globalData.clrWindowText; }
COLORREF CKTVisualManager::GetCaptionTextColor(CWnd*) { return globalData.clrWindowText; }
COLORREF CKTVisualManager::GetMenuBackgroundColor() { return globalData.clrBarFace; }
COLORREF CKTVisualManager::GetFadedImageBaseColor() { return globalData.clrBarFace; }
COLORREF CKTVisualManager::GetControlBackColor(CWnd*) { return globalData.clrBarFace; }
COLORREF CKTVisualManager::GetGrayTextColor() { return globalData.clrGrayText; }
COLORREF CKTVisualManager::GetGridDisabledTextColor(CWnd*) { return globalData.clrGrayText; }
COLORREF CKTVisualManager::GetHyperlinkColor(CWnd*) { return globalData.clrHotLight; }
COLORREF CKTVisualManager::GetHotLinkColor(CWnd*) { return globalData.clrHotLight; }
COLORREF CKTVisualManager::GetPopupWindowBorderColor(CWnd*) { return globalData.clrBarDkShadow; }
COLORREF CKTVisualManager::GetGridHeaderLineColor(CWnd*) { return globalData.clrBarDkShadow; }
// The brush getters return references to brushes that belong to the global data. Callers may
// select or fill with them but must not delete them.
CBrush& CKTVisualManager::GetGridCaptionBrush(CWnd*) { return globalData.brBarFace; }
CBrush& CKTVisualManager::GetDialogBackgroundBrush(CWnd*) { return globalData.brBarFace; }
CBrush& CKTVisualManager::GetPrintPreviewBackgroundBrush(CWnd*) { return globalData.brBtnDkShadow; }
COLORREF CKTVisualManager::GetLightTextColor() { return globalData.clrLightText; }
COLORREF CKTVisualManager::GetPopupWindowCaptionTextColor(CWnd*, BOOL) { return globalData.clrCaptionText; }
COLORREF CKTVisualManager::GetSmartDockingHighlightColor() { return globalData.clrActiveCaption; }
COLORREF CKTVisualManager::GetPlannerHourLineColor(CWnd*) { return globalData.clrHilite; }
COLORREF CKTVisualManager::GetPlannerHalfHourLineColor(CWnd*) { return globalData.clrWindowFrame; }
COLORREF CKTVisualManager::GetGridGroupLineColor(CWnd*) { return globalData.clrBtnLight; }
CBrush& CKTVisualManager::GetListBackgroundBrush(CWnd*) { return globalData.brWindow; }

// Editable controls get the window brush; disabled or read-only ones blend into the dialog by
// taking the background brush of their parent. The handle is borrowed from its CBrush, so the
// caller must not delete it.
HBRUSH CKTVisualManager::GetControlBackgroundBrush(CWnd* control)
{
    // The order matters: the two null tests guard IsEnabledAndWritable, which uses the control and
    // its window without checking. A control without a window is treated like an editable one.
    if (control == nullptr || control->GetSafeHwnd() == nullptr || IsEnabledAndWritable(control)) {
        return static_cast<HBRUSH>(globalData.brWindow.GetSafeHandle());
    }
    return static_cast<HBRUSH>(GetDialogBackgroundBrush(control->GetParent()).GetSafeHandle());
}

// This brush and the text colour below come straight from the system and not from the global
// data's copies, so they do not wait for a colour refresh. The brush is owned by the system and
// must not be deleted.
HBRUSH CKTVisualManager::GetPropertyListBackBrush(CWnd*) { return ::GetSysColorBrush(COLOR_WINDOW); }
COLORREF CKTVisualManager::GetPropertyListTextColor(CWnd*) { return ::GetSysColor(COLOR_WINDOWTEXT); }
COLORREF CKTVisualManager::GetPropertyListGroupLineColor(CWnd*) { return RGB(0x80, 0x80, 0x80); }
COLORREF CKTVisualManager::GetProgressBarColor() { return RGB(0, 0x80, 0); }
// A COLORREF literal holds blue in the high byte of the three and red in the low one. 0xACFBFD is
// therefore red FD, green FB, blue AC, a pale yellow; 0x1E1E1E is a dark grey either way round.
COLORREF CKTVisualManager::GetCodeEditorColor(BOOL flag) { return flag ? 0xACFBFD : 0x1E1E1E; }

void CKTVisualManager::GetGridColorScale(COLORREF& low, COLORREF& middle, COLORREF& high)
{
    // Read as blue, green, red, the three literals give a soft red for low, a yellow for middle
    // and a green for high.
    low = 0x9695FA;
    middle = 0x84EBFF;
    high = 0x7BBE63;
}

// Has to be called with the same selected flag as GetItemTextColor, since the system colours are
// meant to be read in pairs: highlight with highlight text, window with window text. The item
// itself plays no part.
COLORREF CKTVisualManager::GetItemBackgroundColor(void*, BOOL selected)
{
    return ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
}

COLORREF CKTVisualManager::GetItemTextColor(void*, BOOL selected)
{
    return ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
}

COLORREF CKTVisualManager::GetComboBoxTextColor(CDC*, BOOL disabled)
{
    return disabled ? globalData.clrGrayText : globalData.clrWindowText;
}

// The background colour and the returned brush are the same window colour, so the area behind the
// text matches the rest of the control. The brush remains the global data's property.
HBRUSH CKTVisualManager::GetEditColors(CWnd*, COLORREF& text, COLORREF& back)
{
    text = globalData.clrWindowText;
    back = globalData.clrWindow;
    return static_cast<HBRUSH>(globalData.brWindow.GetSafeHandle());
}

// The light text colour is asked of the look currently in use, which need not be this object; the
// link colour comes from the global data directly.
void CKTVisualManager::GetEditColorsForward(COLORREF& lightText, COLORREF& link, BOOL)
{
    lightText = Current()->GetLightTextColor();
    link = globalData.clrHotLight;
}

// Highlight is decided first because it changes the background: disabled text on a highlight takes
// the button face colour, not the grey used on a plain menu.
COLORREF CKTVisualManager::GetMenuItemTextColorByState(CWnd*, BOOL highlighted, BOOL disabled)
{
    if (highlighted) return disabled ? globalData.clrBtnFace : globalData.clrTextHilite;
    return disabled ? globalData.clrGrayText : globalData.clrWindowText;
}

COLORREF CKTVisualManager::GetToolbarSliderColor(BOOL)
{
    return IsHighContrast() ? globalData.clrHilite : globalData.clrActiveCaptionGradient;
}

// Gives a real colour just for a pressed or hot item in high contrast, where the text must stand
// out from the highlight. In the other cases the answer is the kNoColor marker.
COLORREF CKTVisualManager::GetHeaderItemTextColor(CWnd*, BOOL pressed, BOOL hot)
{
    return IsHighContrast() && (pressed || hot) ? globalData.clrTextHilite : kNoColor;
}

// Starts from the brush that GetListBackgroundBrush returns for this list, so a change there
// carries over to the sorted column. The factor of 0.97 makes it slightly darker: a component of
// 255 comes to about 247. The brush needs to be a solid one for its colour to mean anything.
COLORREF CKTVisualManager::GetListSortColor(CWnd* list)
{
    return CKTDrawManager::ScaleColorComponents(ColorOfBrush(GetListBackgroundBrush(list)), 0.97, 0.97, 0.97);
}

// The tests run by priority: high contrast drops the colour coding, then memory keys are magenta
// whatever their command, then the two clear commands are blue. Command 11 without the memory flag
// gives blue, command 5 gives red.
COLORREF CKTVisualManager::GetCalculatorButtonTextColor(BOOL memoryKey, int command)
{
    constexpr int kClearCommand = 0, kClearEntryCommand = 11;
    if (IsHighContrast()) return globalData.clrBarText;
    if (memoryKey) return RGB(255, 0, 255);
    return command == kClearCommand || command == kClearEntryCommand ? RGB(0, 0, 255) : RGB(255, 0, 0);
}

COLORREF CKTVisualManager::GetSmartDockingMarkerColor(CWnd* marker, BOOL hot, BOOL pressed, BOOL enabled)
{
    if (marker == nullptr) return globalData.clrWindowText;
    if (IsHighContrast() && (hot || pressed)) return globalData.clrTextHilite;
    return enabled ? globalData.clrWindowText : globalData.clrGrayText;
}

void CKTVisualManager::GetSmartDockingCentralGroupColors(COLORREF& face, COLORREF& shadow)
{
    face = globalData.clrBarFace;
    shadow = globalData.clrBarShadow;
}

COLORREF CKTVisualManager::GetPopupWindowHyperlinkColor(CWnd*, BOOL hot)
{
    return hot ? globalData.clrHotLightDark : globalData.clrHotLight;
}

// A nonzero flag picks the plain highlight, zero the lightened variant prepared by
// UpdatePropertyListColors. The text getter below has to be given the same flag to get the
// matching colour.
COLORREF CKTVisualManager::GetPropertyListGroupBackColor(CWnd*, BOOL flag)
{
    return flag ? m_clrPropListGroupBack : m_clrPropListGroupBackCollapsed;
}

COLORREF CKTVisualManager::GetPropertyListGroupTextColor(CWnd*, BOOL flag)
{
    return flag ? m_clrPropListGroupText : m_clrPropListGroupTextCollapsed;
}

COLORREF CKTVisualManager::GetPlannerWorkingColor(CWnd*, BOOL, BOOL) { return m_clrPlannerBack2; }
COLORREF CKTVisualManager::GetPlannerBackColor(CWnd*) { return m_clrPlannerBack; }
COLORREF CKTVisualManager::GetGridLinkColor2(BOOL flag) { return flag ? globalData.clrHotLight : globalData.clrBarText; }

COLORREF CKTVisualManager::GetGridSelectionColor(CWnd*)
{
    return IsHighContrast() ? globalData.clrWindowText : globalData.clrBarShadow;
}

// The brush handle stays valid until the next colour refresh, which deletes and remakes it, so
// callers should fetch it for each use and not keep it.
HBRUSH CKTVisualManager::GetDialogControlColors(CWnd*, COLORREF& text)
{
    text = globalData.clrBarDkShadow;
    // Made by every colour refresh.
    return static_cast<HBRUSH>(m_pbrDialogControls->GetSafeHandle());
}

// The theme's colour counts only if the theme is open, the theme function was found and the call
// reports S_OK; otherwise the system highlight is the answer.
COLORREF CKTVisualManager::GetMessageBoxBackgroundColor()
{
    COLORREF color = 0;
    if (hThemeTaskDialog != nullptr && pfnGetThemeColor != nullptr &&
        pfnGetThemeColor(hThemeTaskDialog, 1, 1, kPropTextColor, &color) == S_OK) {
        return color;
    }
    return ::GetSysColor(COLOR_HIGHLIGHT);
}

// The white of an editable field appears only while the edit has the focus and is neither disabled
// nor read-only; otherwise it blends into the bar. A missing window counts as writable, so the
// flags alone decide then.
COLORREF CKTVisualManager::GetRibbonEditBackColor(CWnd* window, BOOL focused, BOOL, BOOL disabled)
{
    const bool readOnly = window != nullptr && window->GetSafeHwnd() != nullptr &&
                          (::GetWindowLong(window->GetSafeHwnd(), GWL_STYLE) & kReadOnlyStyle) != 0;
    return !focused || disabled || readOnly ? globalData.clrBarFace : globalData.clrWindow;
}

COLORREF CKTVisualManager::GetRibbonEditGrayTextColor(CWnd*, BOOL disabled)
{
    return disabled ? globalData.clrGrayText : kNoColor;
}

COLORREF CKTVisualManager::GetRibbonEditColorForward() { return GetLightTextColor(); }

// Disabled outranks highlighted. Plain text on glass gets the kNoColor marker in place of the
// window text colour.
COLORREF CKTVisualManager::GetRibbonComboTextColor(CWnd*, BOOL disabled, BOOL highlighted)
{
    if (disabled) return globalData.clrGrayText;
    if (highlighted) return GetLightTextColor();
    return CKTDrawOnGlass::IsDrawOnGlass() ? kNoColor : globalData.clrWindowText;
}

COLORREF CKTVisualManager::GetRibbonDisabledTextColor(BOOL disabled) { return disabled ? GetGrayTextColor() : kNoColor; }

COLORREF CKTVisualManager::GetRibbonStatusBarTextColor(CWnd*)
{
    return IsHighContrast() ? globalData.clrWindowText : globalData.clrBarText;
}

COLORREF CKTVisualManager::GetStaticTextColor(CWnd*) { return IsHighContrast() ? globalData.clrBarText : 0; }
COLORREF CKTVisualManager::GetLargeStaticTextColor() { return globalData.clrHotLight; }
COLORREF CKTVisualManager::GetDisabledTextColor() { return globalData.clrGrayText; }

COLORREF CKTVisualManager::GetPrintPreviewPageBorderColor(BOOL flag)
{
    return flag ? globalData.clrHilite : globalData.clrBarDkShadow;
}

BOOL CKTVisualManager::IsPrintPreviewPageShadowed() { return TRUE; }

// High contrast is tested before the light backstage, so the fixed white cannot override the
// user's own window colour.
void CKTVisualManager::FillPrintPreviewBackground(CDC* dc, CWnd*, CRect rect)
{
    if (dc == nullptr) return;
    if (IsHighContrast()) {
        dc->FillRect(rect, &globalData.brWindow);
    } else if (IsRibbonBackstageLight()) {
        dc->FillSolidRect(rect, RGB(255, 255, 255));
    } else {
        dc->FillRect(rect, &globalData.brBarFace);
    }
}

// Disabled wins over hot, and a null or windowless argument counts as enabled. GetURLLinkColor
// relies on this method and so follows the same order.
COLORREF CKTVisualManager::GetButtonTextColor(CWnd* window, BOOL hot)
{
    if (window != nullptr && window->GetSafeHwnd() != nullptr && !::IsWindowEnabled(window->GetSafeHwnd())) {
        return globalData.clrGrayText;
    }
    return hot ? globalData.clrHotLightDark : globalData.clrHotLight;
}

COLORREF CKTVisualManager::GetURLLinkColor(CWnd* window, BOOL hot) { return GetButtonTextColor(window, hot); }

// Hot and pressed channels share the toolbar slider's colour. In high contrast that colour is the
// highlight too, so there the channel looks the same whether touched or not.
COLORREF CKTVisualManager::GetSliderChannelColor(CWnd*, BOOL hot, BOOL pressed, BOOL disabled)
{
    if (disabled) return globalData.clrBarShadow;
    return hot || pressed ? GetToolbarSliderColor(pressed) : globalData.clrHilite;
}

COLORREF CKTVisualManager::GetSliderTickColor(CWnd*, BOOL hot, BOOL pressed, BOOL disabled)
{
    if (disabled) return globalData.clrBarShadow;
    return hot || pressed ? globalData.clrHilite : globalData.clrBarDkShadow;
}

COLORREF CKTVisualManager::GetTabCtrlBorderColor(CWnd*) { return GetBarShadowColor(); }
COLORREF CKTVisualManager::GetShadowColor() { return m_clrMenuShadow; }
COLORREF CKTVisualManager::GetFrameShadowColor(BOOL active)
{
    return active ? m_clrFrameShadowActive : m_clrFrameShadowInactive;
}

COLORREF CKTVisualManager::GetTreeLineColor(CWnd*, BOOL, BOOL, BOOL) { return kDefaultColor; }
COLORREF CKTVisualManager::GetPlannerAppointmentDurationColor(CWnd*) { return kDefaultColor; }
// The answers from here down to GetFrameCaptionColor are the kNoColor marker: the base look names
// no colour of its own for these parts.
COLORREF CKTVisualManager::GetTabTextColorOverride(CWnd*) { return kNoColor; }
COLORREF CKTVisualManager::GetActiveTabColorOverride(CWnd*) { return kNoColor; }
COLORREF CKTVisualManager::GetListBoxItemTextColor(CWnd*) { return kNoColor; }
COLORREF CKTVisualManager::GetGridTextColorOverride(CWnd*) { return kNoColor; }
COLORREF CKTVisualManager::GetCalculatorDisplayTextColor(CWnd*) { return kNoColor; }
COLORREF CKTVisualManager::GetPropertyListBackColor(CWnd*) { return kNoColor; }
COLORREF CKTVisualManager::GetPropertyListLineColor(CWnd*) { return kNoColor; }
COLORREF CKTVisualManager::GetPropertyListDisabledTextColor(CWnd*) { return kNoColor; }
COLORREF CKTVisualManager::GetPropertyListGroupColor() { return kNoColor; }
COLORREF CKTVisualManager::GetPropertyListDescriptionBackColor() { return kNoColor; }
COLORREF CKTVisualManager::GetPropertyListCommandTextColor() { return kNoColor; }
COLORREF CKTVisualManager::GetGridItemTextColorOverride(CWnd*) { return kNoColor; }
COLORREF CKTVisualManager::GetFrameCaptionColor(CWnd*) { return kNoColor; }

// Takes the desktop's colorization colour, or the highlight if there is none, and adjusts it to
// the background. A base that is too light is darkened first; on a dark background the result is
// then lightened. Both steps can therefore apply to the same colour.
COLORREF CKTVisualManager::GetAccentHighlightColor(COLORREF background)
{
    constexpr int kLightLuminance = 178, kDarkLuminance = 143;
    COLORREF base = globalData.clrDwmColorization == kNoColor ? globalData.clrHilite : globalData.clrDwmColorization;
    // Keeps the three colour bytes only. The comparison with kNoColor above is made on the full
    // value, before this cut.
    base &= 0x00FFFFFF;
    if (CKTDrawManager::ColorLuminance(base) > kLightLuminance) base = CKTDrawManager::DarkenColor(base, 0.5, FALSE);
    // With no background given, the theme's own darkness decides. IsDarkTheme of this class
    // answers FALSE, so the base is then returned without lightening.
    const bool darkBackground = background == kDefaultColor ? IsDarkTheme() != FALSE
                                                            : CKTDrawManager::ColorLuminance(background) < kDarkLuminance;
    return darkBackground ? CKTDrawManager::LightenColor(base, 0.5, FALSE) : base;
}

// The caller fills back and text beforehand: a real colour is kept unless selection replaces it,
// and kDefaultColor asks for a choice here. The frames and outBack are pure results, and the
// return value repeats secondFrame.
COLORREF CKTVisualManager::GetPlannerAppointmentColors(CWnd*, BOOL dayView, BOOL selected, BOOL secondFlag,
                                                       DWORD flags, COLORREF& back, COLORREF& outBack,
                                                       COLORREF& frame, COLORREF& secondFrame, COLORREF& text)
{
    constexpr DWORD kOwnColors = 0x1, kNoSelection = 0x4, kPlannerColor = 0x20000;
    const bool ownColors = (flags & kOwnColors) != 0 && !IsLowColor() && !IsHighContrast();
    // Selection overrides the colours the caller passed in. In the day view with secondFlag set
    // nothing is replaced, so the appointment keeps its colours although it is selected.
    if (selected && (flags & kNoSelection) == 0) {
        if (!dayView) {
            back = globalData.clrHilite;
            text = globalData.clrTextHilite;
        } else if (!secondFlag) {
            back = globalData.clrBtnFace;
            text = globalData.clrBtnText;
        }
    }
    bool plannerColorTaken = false;
    // Outside the day view with secondFlag set and neither colour flag in force, back leaves here
    // still as kDefaultColor. Callers must be ready to get the marker back, in outBack as well.
    if (back == kDefaultColor) {
        if (ownColors || (flags & kPlannerColor) != 0) {
            back = m_clrPlannerBack;
            plannerColorTaken = true;
        } else if (dayView || !secondFlag) {
            back = globalData.clrWindow;
        }
    }
    if (text == kDefaultColor) text = plannerColorTaken && !ownColors ? globalData.clrBarText : globalData.clrWindowText;
    frame = secondFrame = globalData.clrWindowFrame;
    outBack = back;
    if (ownColors && back != kDefaultColor) {
        // The outer background is a quarter of the colour and three quarters white, so a component
        // of 200 becomes 241. The planner's own yellow gets plain white instead. Selected
        // appointments keep outBack equal to back.
        if (!selected) outBack = plannerColorTaken ? RGB(255, 255, 255) : MixPercent(back, RGB(255, 255, 255), 25);
        // Three quarters of the colour make the frame: the planner's yellow, RGB(255, 255, 0),
        // gives RGB(191, 191, 0). When selected, the second frame stays in the window frame colour
        // set above.
        frame = MixPercent(back, RGB(0, 0, 0), 75);
        if (!selected) secondFrame = frame;
    }
    return secondFrame;
}

COLORREF CKTVisualManager::GetPlannerAppointmentTextColor(COLORREF ownText)
{
    return ownText == kDefaultColor ? globalData.clrWindow : ownText;
}
