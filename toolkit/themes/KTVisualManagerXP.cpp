// The flat look's palette, its brushes and pens, and the answers that only
// give a colour, a brush or a flag.
#include "toolkit/themes/KTVisualManagerXP.h"

#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/controls/KTCalendarColors.h"
#include "toolkit/visual/KTGridColorData.h"
#include "toolkit/themes/KTLookDrawing.h"

// Derives the flat look's palette from the system and bar colours in globalData and answers
// drawing code with the resulting colours, brushes and flags. UpdateColors drives it: the base
// refresh runs first, then the basic palette for low colour or high contrast or the mixed palette
// otherwise, and last the brushes and pens are rebuilt. The answers read those members directly,
// so they are as fresh as the last UpdateColors, which the constructor runs once. FillWith passes
// its brush to FillWithBrushColor, which paints differently on glass.
IMPLEMENT_DYNCREATE(CKTVisualManagerXP, CKTVisualManager)

namespace {

using ktlook::kNoColor;
constexpr UINT kStyleChecked = 0x10000, kStyleIndeterminate = 0x100000;
constexpr DWORD kReadOnlyStyle = 0x0800;  // ES_READONLY

// Per component (a x wa + b x wb) / divisor, truncating.
COLORREF MixComponents(COLORREF a, int weightA, COLORREF b, int weightB, int divisor)
{
    // Nothing is clamped, so the weights must not add up to more than the divisor, or a component
    // would spill into the next one. The calls here keep to that: 219 + 36, 215 + 40 and 178 + 77
    // are 255, and 1 + 5 is 6.
    auto mix = [&](int shift) {
        const int first = static_cast<int>((a >> shift) & 0xFF), second = static_cast<int>((b >> shift) & 0xFF);
        return static_cast<COLORREF>((first * weightA + second * weightB) / divisor) << shift;
    };
    return mix(0) | mix(8) | mix(16);
}

COLORREF Mix255(COLORREF a, int weightA, COLORREF b, int weightB) { return MixComponents(a, weightA, b, weightB, 255); }

// The bar face lightened half way to white, its saturation raised.
COLORREF TabAreaColor(COLORREF face)
{
    double hue = 0, saturation = 0, lightness = 0;
    CKTDrawManager::RgbToHls(face, hue, saturation, lightness);
    // A lightness of 0.8 becomes 0.9. A pure grey stays grey, since it has no meaningful hue to
    // strengthen; a weak saturation of 0.05 rises to 0.15, 0.3 doubles to 0.6, and 0.5 or more
    // ends at 1.
    lightness = std::min(1.0, lightness + (1.0 - lightness) * 0.5);
    if (saturation < 0.1) {
        saturation = saturation == 0.0 ? 0.0 : std::min(1.0, saturation + 0.1);
    } else {
        saturation = std::min(1.0, 2.0 * saturation);
    }
    return CKTDrawManager::HlsToRgb(hue, lightness, saturation);
}

// The old handle has to go before a new one is attached to the same object. Pointers to the CBrush
// stay valid across a colour change, but a raw HBRUSH taken from it earlier does not.
void Recreate(CBrush& brush, COLORREF color)
{
    brush.DeleteObject();
    brush.CreateSolidBrush(color);
}

void Recreate(CPen& pen, COLORREF color)
{
    pen.DeleteObject();
    pen.CreatePen(PS_SOLID, 1, color);
}

bool AnyComponentBelow(COLORREF color, int limit)
{
    return GetRValue(color) < limit || GetGValue(color) < limit || GetBValue(color) < limit;
}

}  // namespace

// Calls UpdateColors by its qualified name, and a virtual call would not reach a derived class
// during construction anyway, so a derived look has to compute its own palette in its own
// constructor.
CKTVisualManagerXP::CKTVisualManagerXP(BOOL secondary) : CKTVisualManager(secondary)
{
    m_bLook2000 = TRUE;
    m_nMenuShadowDepth = 4;
    m_bFlatLook = TRUE;
    m_bShadowHotImages = TRUE;
    m_bEmbossDisabledImages = FALSE;
    m_bFadeInactiveImages = TRUE;
    m_nTasksPaneVertMargin = 4;
    m_nTasksPaneHorzMargin = 4;
    m_nTasksPaneGroupVertOffset = 4;
    m_nTasksPaneGroupCaptionHeight = 0;
    m_nTasksPaneGroupCaptionHorzOffset = 0;
    m_nTasksPaneGroupCaptionVertOffset = 0;
    m_nTasksPaneIconVertOffset = 12;
    m_nTasksPaneTaskVertSpacing = 5;
    m_nTasksPaneGroupTaskSpacing = 4;
    m_bTasksPaneCaptionShaded = FALSE;
    m_bMenuJoinedToButton = TRUE;
    m_nMenuBorderSize = 1;
    // The base constructor refreshed the system colours already for a primary look.
    CKTVisualManagerXP::UpdateColors();
}

CKTVisualManagerXP::~CKTVisualManagerXP() = default;

bool CKTVisualManagerXP::IsBasicColorMode()
{
    return IsLowColor() || IsHighContrast();
}

// ---- palette ----

void CKTVisualManagerXP::UpdateColors()
{
    // The order matters: the palettes are computed from colours the base refreshes, and
    // RecreateGdiObjects copies the finished members into brushes and pens. A colour member
    // changed later does not reach its brush until the next call.
    CKTVisualManager::UpdateColors();
    if (IsBasicColorMode()) {
        ComputeBasicPalette();
    } else {
        ComputeTrueColorPalette();
    }
    m_clrPressedBorder = kNoColor;
    m_clrTaskText = globalData.clrHotLight;
    m_clrSeparatorLight = kNoColor;
    m_clrButtonFrame = globalData.clrBarShadow;
    RecreateGdiObjects();
}

void CKTVisualManagerXP::ComputeBasicPalette()
{
    m_clrMenuFace = globalData.clrWindow;
    m_clrToolbarFace = globalData.clrBtnFace;
    // High contrast uses the system highlight for all three states. Low colour has no mixed shades
    // to offer, so hot and pressed share the button face and just the checked state differs.
    if (IsHighContrast()) {
        m_clrHighlight = m_clrHighlightPressed = m_clrHighlightChecked = globalData.clrHilite;
        m_clrToolbarFaceDark = globalData.clrBtnFace;
    } else {
        m_clrHighlight = m_clrHighlightPressed = globalData.clrBtnFace;
        m_clrHighlightChecked = globalData.clrWindow;
        m_clrToolbarFaceDark = globalData.clrBarLight;
    }
    m_clrTabArea = globalData.clrBtnFace;
    m_clrInactiveTabText = globalData.clrBtnDkShadow;
    m_clrSeparator = m_clrBarGripper = m_clrPaneBorder = globalData.clrBtnShadow;
    m_clrMenuBorder = globalData.clrBtnDkShadow;
    m_clrFloatingFrame = globalData.clrBtnShadow;
    m_clrHighlightBorder = IsHighContrast() ? globalData.clrBtnDkShadow : globalData.clrHilite;
    m_clrDockScrollButtonFace = globalData.clrBarFace;
}

void CKTVisualManagerXP::ComputeTrueColorPalette()
{
    const COLORREF menuBase = GetMenuBaseColor();
    const COLORREF face = globalData.clrBarFace, shadow = globalData.clrBarShadow, hilite = globalData.clrHilite;
    // The menu and toolbar faces come first because later lines build on them. With a menu base
    // component of 255 and a face of 240, the menu face is (255 x 219 + 240 x 36) / 255 = 252 and
    // the toolbar face (240 x 215 + 255 x 40) / 255 = 242, both truncated.
    m_clrMenuFace = Mix255(menuBase, 219, face, 36);
    m_clrTabArea = TabAreaColor(face);
    m_clrToolbarFace = Mix255(face, 215, menuBase, 40);
    m_clrToolbarFaceDark = CKTDrawManager::ScaleColorPercent(m_clrToolbarFace, 94);
    m_clrInactiveTabText = CKTDrawManager::ScaleColorPercent(face, 55);

    double hue = 0, saturation = 0, lightness = 0;
    CKTDrawManager::RgbToHls(hilite, hue, saturation, lightness);
    const COLORREF tint = Mix255(m_clrMenuFace, 178, hilite, 77);
    // A very light system highlight would hardly show against the menu face, so its tint and
    // border are scaled down. A highlight of RGB(0, 120, 215) has a lightness of about 0.42 and
    // takes the other branch, where the border is the highlight itself.
    if (lightness > 0.8) {
        m_clrHighlight = CKTDrawManager::ScaleColorPercent(tint, 91);
        m_clrHighlightPressed = CKTDrawManager::ScaleColorPercent(tint, 98);
        m_clrHighlightBorder = CKTDrawManager::ScaleColorPercent(hilite, 84);
    } else {
        m_clrHighlight = CKTDrawManager::ScaleColorPercent(tint, 102);
        // Derived from m_clrHighlight, not from tint as in the branch above, so the line before
        // must have run.
        m_clrHighlightPressed = CKTDrawManager::ScaleColorPercent(m_clrHighlight, 87);
        m_clrHighlightBorder = hilite;
    }
    m_clrHighlightChecked = CKTDrawManager::ScaleColorPercent(MixComponents(hilite, 1, m_clrMenuFace, 5, 6), 100);

    m_clrSeparator = CKTDrawManager::ScaleColorComponents(face, 0.86, 0.86, 0.86);
    m_clrPaneBorder = shadow;
    m_clrMenuBorder = CKTDrawManager::ScaleColorPercent(face, 55);
    m_clrFloatingFrame = CKTDrawManager::ScaleColorComponents(shadow, 0.85, 0.85, 0.85);
    m_clrBarGripper = CKTDrawManager::ScaleColorPercent(shadow, 110);
    m_clrDockScrollButtonFace = CKTDrawManager::ScaleColorPercent(face, 91);
}

void CKTVisualManagerXP::RecreateGdiObjects()
{
    Recreate(m_brToolbarFace, m_clrToolbarFace);
    Recreate(m_brMenuConnector, m_clrToolbarFace);
    Recreate(m_brToolbarFaceDark, m_clrToolbarFaceDark);
    Recreate(m_brMenuFace, m_clrMenuFace);
    Recreate(m_brHighlight, m_clrHighlight);
    Recreate(m_brHighlightPressed, m_clrHighlightPressed);
    Recreate(m_brHighlightChecked, m_clrHighlightChecked);
    Recreate(m_brTabArea, m_clrTabArea);
    Recreate(m_penSeparator, m_clrSeparator);
    Recreate(m_brFloatingFrame, m_clrFloatingFrame);
    Recreate(m_penHighlightBorder, m_clrHighlightBorder);
    // Recoloured in place behind the pointer, so GetDialogControlColors hands out the new handle
    // from then on.
    Recreate(*m_pbrDialogControls, globalData.clrBarShadow);
}

void CKTVisualManagerXP::CreateGripperBrushes()
{
    // Created once and left out of RecreateGdiObjects: a one-bit pattern takes its two colours
    // from the DC when it is painted, so a palette change does not affect it. The horizontal brush
    // stands for both in this test.
    if (m_brStripesHorz.GetSafeHandle() != nullptr) return;
    // One bit per pixel, rows padded to 16 bits.
    const WORD lines[8] = {0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00};
    const WORD columns[8] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    CBitmap horizontal;
    // GDI keeps its own copy of the pattern, so the local bitmap may be destroyed on return. If
    // creation fails the brush stays empty and the next call tries again.
    if (horizontal.CreateBitmap(8, 8, 1, 1, lines)) m_brStripesHorz.CreatePatternBrush(&horizontal);
    CBitmap vertical;
    if (vertical.CreateBitmap(8, 8, 1, 1, columns)) m_brStripesVert.CreatePatternBrush(&vertical);
}

COLORREF CKTVisualManagerXP::GetMenuBaseColor() { return globalData.clrWindow; }

// ---- fills ----

void CKTVisualManagerXP::FillWithBrushColor(CDC* dc, CRect rect, CBrush* brush, void*)
{
    if (dc == nullptr) return;
    // Plain GDI fills leave no usable alpha on glass, so the brush's colour is read out and
    // painted through the draw manager. That suits solid brushes, as a pattern has no single
    // colour to read.
    if (CKTDrawOnGlass::IsDrawOnGlass()) {
        if (brush == nullptr || brush->GetSafeHandle() == nullptr) return;
        LOGBRUSH description{};
        brush->GetLogBrush(&description);
        CKTDrawManager draw(*dc);
        draw.PaintFrameRect(rect, description.lbColor, kNoColor);
        return;
    }
    const HBRUSH handle = brush != nullptr ? static_cast<HBRUSH>(brush->GetSafeHandle()) : nullptr;
    if (handle != nullptr) ::FillRect(dc->GetSafeHdc(), &rect, handle);
}

void CKTVisualManagerXP::FillWith(CDC* dc, const CRect& rect, CBrush& brush, void* button)
{
    FillWithBrushColor(dc, rect, &brush, button);
}

void CKTVisualManagerXP::FillFramedToolbarFace(CDC* dc, void*, CRect rect)
{
    if (dc == nullptr) return;
    FillWith(dc, rect, m_brToolbarFace);
    dc->Draw3dRect(rect, m_clrMenuBorder, m_clrMenuBorder);
}

// ---- answers ----

COLORREF CKTVisualManagerXP::GetBarShadowColor() { return m_clrSeparator; }
BOOL CKTVisualManagerXP::IsMenuImageMarginShown() { return TRUE; }
int CKTVisualManagerXP::GetMenuImageMargin() { return KTGetGlobalUtils().ScaleIntForWindow(3, KTPaintingWindow()); }
COLORREF CKTVisualManagerXP::GetMenuBackgroundColor() { return m_clrMenuFace; }
COLORREF CKTVisualManagerXP::GetFadedImageBaseColor() { return m_clrHighlight; }

COLORREF CKTVisualManagerXP::GetToolbarSliderColor(BOOL pressed)
{
    return pressed ? m_clrHighlightPressed : m_clrHighlight;
}

COLORREF CKTVisualManagerXP::GetTabFrameColor(CWnd* tabs)
{
    CWnd* parent = tabs != nullptr && tabs->GetSafeHwnd() != nullptr ? tabs->GetParent() : nullptr;
    // Looked up by name at run time, which spares this file the pane's header. If no such class is
    // registered the result is null and the separator colour is used.
    CRuntimeClass* pane = CRuntimeClass::FromName("CKTTasksPane");
    if (parent != nullptr && pane != nullptr && parent->IsKindOf(pane)) return globalData.clrBarDkShadow;
    return m_clrSeparator;
}

COLORREF CKTVisualManagerXP::GetMenuItemTextColor(BOOL disabled)
{
    if (disabled) return globalData.clrGrayText;
    return CKTDrawManager::ContrastGray(m_clrHighlight, kNoColor, 0);
}

BOOL CKTVisualManagerXP::IsButtonImageBackgroundDrawn(UINT style, int state)
{
    return (style & (kStyleChecked | kStyleIndeterminate)) == 0 && state != 1 && state != 2;
}

COLORREF CKTVisualManagerXP::GetItemBackgroundColor(void* item, BOOL selected)
{
    if (IsBasicColorMode()) return CKTVisualManager::GetItemBackgroundColor(item, selected);
    return selected ? m_clrHighlight : globalData.clrWindow;
}

COLORREF CKTVisualManagerXP::GetItemTextColor(void* item, BOOL selected)
{
    if (IsBasicColorMode()) return CKTVisualManager::GetItemTextColor(item, selected);
    return selected ? GetMenuItemTextColor(FALSE) : globalData.clrWindowText;
}

COLORREF CKTVisualManagerXP::GetGridLineColor(BOOL barColors)
{
    if (IsLowColor()) return barColors ? globalData.clrBarShadow : globalData.clrBtnShadow;
    return CKTDrawManager::ScaleColorPercent(barColors ? globalData.clrBarFace : globalData.clrBtnFace, 94);
}

COLORREF CKTVisualManagerXP::GetAutoHideButtonTextColor(CWnd*) { return globalData.clrBtnDkShadow; }

void CKTVisualManagerXP::GetCalendarColors(CWnd* calendar, CKTCalendarColors& colors)
{
    CKTVisualManager::GetCalendarColors(calendar, colors);
    if (!IsBasicColorMode()) colors.clrSelected = m_clrHighlight;
}

void CKTVisualManagerXP::GetSmartDockingCentralGroupColors(COLORREF& face, COLORREF& shadow)
{
    face = m_clrToolbarFace;
    shadow = m_clrMenuBorder;
}

COLORREF CKTVisualManagerXP::GetPopupWindowBorderColor(CWnd*)
{
    return IsBasicColorMode() ? globalData.clrBarDkShadow : m_clrMenuBorder;
}

CBrush& CKTVisualManagerXP::GetGridCaptionBrush(CWnd*) { return m_brToolbarFace; }

BOOL CKTVisualManagerXP::GetGridDefaultColors(CKTGridColorData& colors, CWnd* /*grid*/)
{
    // In this mode colors is left untouched though the answer is TRUE, so the caller's own values
    // stand.
    if (IsBasicColorMode()) return TRUE;
    colors.evenColors.fillColor = m_clrToolbarFace;
    colors.evenColors.textColor = globalData.clrBarText;
    colors.oddColors.fillColor = m_clrMenuFace;
    colors.oddColors.textColor = globalData.clrBarText;
    colors.groupColors.fillColor = GetGridLineColor(FALSE);
    colors.groupColors.textColor = globalData.clrBarText;
    colors.selColors.fillColor = m_clrHighlight;
    // White text as soon as one component is 100 or less: RGB(100, 200, 250) gets white, RGB(101,
    // 200, 250) black.
    colors.selColors.textColor = AnyComponentBelow(m_clrHighlight, 101) ? RGB(255, 255, 255) : RGB(0, 0, 0);
    colors.selColors.borderColor = m_clrHighlightBorder;
    return TRUE;
}

BOOL CKTVisualManagerXP::IsGridSortArrowFilled() { return TRUE; }

HBRUSH CKTVisualManagerXP::GetDialogControlColors(CWnd*, COLORREF& text)
{
    // UpdateColors sets this member to kNoColor, so the caller must be ready for no colour unless
    // a derived look has assigned one. The returned brush stays the manager's and must not be
    // deleted.
    text = m_clrSeparatorLight;
    return m_pbrDialogControls != nullptr ? static_cast<HBRUSH>(m_pbrDialogControls->GetSafeHandle()) : nullptr;
}

COLORREF CKTVisualManagerXP::GetRibbonEditBackColor(CWnd* window, BOOL, BOOL highlighted, BOOL disabled)
{
    const HWND handle = window != nullptr ? window->GetSafeHwnd() : nullptr;
    const bool readOnly = handle != nullptr && (::GetWindowLong(handle, GWL_STYLE) & kReadOnlyStyle) != 0;
    // Tested before highlighted, so a disabled or read-only edit does not light up under the
    // mouse.
    if (disabled || readOnly) return globalData.clrBarFace;
    return highlighted ? globalData.clrWindow : m_clrMenuFace;
}

BOOL CKTVisualManagerXP::IsButtonFocusDrawn() { return FALSE; }

COLORREF CKTVisualManagerXP::GetTabCtrlBackColor(CWnd*)
{
    return IsBasicColorMode() ? globalData.clrWindow : globalData.clrBarHilite;
}

int CKTVisualManagerXP::GetSeparatorWidth()
{
    return globalUtils.ScaleIntForWindow(3, KTPaintingWindow());
}

BOOL CKTVisualManagerXP::FillThemedRebarBackground(CDC* dc, CWnd* bar, CRect rect)
{
    if (!IsReBarBackgroundPlain(bar)) return CKTVisualManager::FillThemedRebarBackground(dc, bar, rect);
    return dc != nullptr && ::FillRect(dc->GetSafeHdc(), &rect, static_cast<HBRUSH>(globalData.brBarFace.GetSafeHandle()));
}

BOOL CKTVisualManagerXP::IsMenuShadowInside() { return FALSE; }
BOOL CKTVisualManagerXP::IsLook2000Allowed() { return FALSE; }
