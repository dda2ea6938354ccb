// The base look's colour sets of other controls: docking-pane info colours,
// tab colours, calendar colours, and the brushes of gauges, switches and knobs.
#include "platform/afxgdi/GdiObject.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/controls/KTCalendarColors.h"
#include "toolkit/controls/KTSwitchColors.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/gauges/KTCircularGaugeColors.h"
#include "toolkit/gauges/KTGaugeColors.h"
#include "toolkit/gauges/KTGaugeLook.h"
#include "toolkit/gauges/KTKnobColors.h"
#include "toolkit/gauges/KTLinearGaugeColors.h"
#include "toolkit/themes/KTTabLookQueries.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

constexpr COLORREF kDefault = 0xFF000000;
constexpr COLORREF kNoColor = COLORREF(-1);
constexpr COLORREF kInfoBack = 0xB6F7FC, kInfoBorder = 0xDCDCDC;
constexpr COLORREF kTodayBorder = 0x0355BB;

void FillDefault(COLORREF& value, COLORREF color)
{
    if (value == kDefault) value = color;
}

CKTColor ColorOf(COLORREF color) { return CKTColor::FromColorRef(color); }

}  // namespace

void CKTVisualManager::GetDockingPaneCaptionColors(CWnd*, COLORREF& back, COLORREF& text, COLORREF& border,
                                                   COLORREF& link)
{
    const bool highContrast = IsHighContrast();
    FillDefault(back, highContrast ? ::GetSysColor(COLOR_INFOBK) : kInfoBack);
    FillDefault(border, highContrast ? globalData.clrBarShadow : kInfoBorder);
    FillDefault(text, highContrast ? ::GetSysColor(COLOR_INFOTEXT) : RGB(0, 0, 0));
    FillDefault(link, globalData.clrHotLight);
}

void CKTVisualManager::GetTabColors(CWnd* tabs, BOOL barColors, COLORREF& face, COLORREF& dark, COLORREF& text,
                                    COLORREF& highlight, COLORREF& darkShadow, COLORREF& light, CBrush*& faceBrush,
                                    CBrush*& darkShadowBrush)
{
    CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    const COLORREF own = q != nullptr ? q->GetTabBkColor(q->GetActiveTab()) : kNoColor;
    const bool coloured = own != kNoColor;
    face = coloured ? own : barColors ? globalData.clrBarFace : globalData.clrBtnFace;
    if (barColors) {
        dark = globalData.clrBarShadow;
        text = globalData.clrBarText;
        highlight = coloured ? globalData.clrBarShadow : globalData.clrBarHilite;
        darkShadow = globalData.clrBarDkShadow;
        light = globalData.clrBarLight;
        faceBrush = &globalData.brBarFace;
    } else {
        dark = globalData.clrBtnShadow;
        text = globalData.clrBtnText;
        highlight = coloured ? globalData.clrBtnShadow : globalData.clrBtnHilite;
        darkShadow = globalData.clrBtnDkShadow;
        light = globalData.clrBtnLight;
        faceBrush = &globalData.brBtnFace;
    }
    darkShadowBrush = &globalData.brBtnDkShadow;
}

void CKTVisualManager::GetCalendarColors(CWnd* calendar, CKTCalendarColors& colors)
{
    colors.clrBackground = globalData.clrBtnFace;
    colors.clrText = globalData.clrBtnText;
    colors.clrTodayBorder = kTodayBorder;
    if (IsHighContrast()) {
        colors.clrSelected = globalData.clrBtnText;
        colors.clrSelectedText = globalData.clrBtnFace;
    }
    const bool disabled = calendar != nullptr && calendar->GetSafeHwnd() != nullptr && !calendar->IsWindowEnabled();
    if (disabled) {
        colors.clrText = colors.clrSelectedText = colors.clrCaptionText = globalData.clrGrayText;
        colors.clrSelected = globalData.clrBtnLight;
    }
}

void CKTVisualManager::GetGaugeColors(CKTGaugeColors& colors)
{
    colors.m_brFill.SetColor(ColorOf(globalData.clrWindow));
    colors.m_brOutline.SetColor(ColorOf(globalData.clrWindowText));
}

void CKTVisualManager::GetCircularGaugeColors(CKTCircularGaugeColors& colors) { KTGaugeLook::FillCircularBase(colors); }

void CKTVisualManager::GetLinearGaugeColors(CKTLinearGaugeColors& colors) { KTGaugeLook::FillLinearBase(colors); }

void CKTVisualManager::GetSwitchColors(CKTSwitchColors& colors)
{
    const bool highContrast = IsHighContrast();
    colors.fromVisualManager = 1;
    if (colors.highlightStyle != 0) {
        CKTColor on = ColorOf(::GetSysColor(COLOR_HIGHLIGHT));
        if (on.IsLight()) on.MakeLighter(0.5);
        else on.MakeDarker(0.5);
        CKTColor back = ColorOf(highContrast ? globalData.clrWindow : globalData.clrBarHilite);
        CKTColor frame = ColorOf(highContrast ? globalData.clrWindowText : globalData.clrBarDkShadow);
        if (globalData.bIsWindows8 && !globalData.bIsWindows10 && !highContrast) {
            frame = ColorOf(RGB(151, 179, 203));
            on = ColorOf(RGB(66, 172, 255));
            back = ColorOf(RGB(255, 255, 255));
        }
        colors.outlineBrush.SetColor(frame);
        colors.thumbOutlineBrush.SetColor(frame);
        colors.backgroundBrush.SetColor(back);
        colors.thumbFillBrush.SetColor(back);
        colors.fillOnBrush.SetColor(on);
        colors.fillOffBrush.SetColor(back);
        colors.labelOnBrush.SetColor(back);
        colors.labelOffBrush.SetColor(frame);
        colors.focusBrush.SetColor(frame);
        return;
    }
    const COLORREF on = globalData.clrHilite, off = globalData.clrBarFace;
    colors.outlineBrush.SetColor(ColorOf(globalData.clrBarShadow));
    colors.thumbOutlineBrush.SetColor(ColorOf(globalData.clrBarDkShadow));
    colors.backgroundBrush.SetColor(ColorOf(off));
    colors.thumbFillBrush.SetColor(ColorOf(globalData.clrBarLight));
    colors.fillOnBrush.SetColor(ColorOf(on));
    colors.fillOffBrush.SetColor(ColorOf(off));
    colors.labelOnBrush.SetColor(ColorOf(CKTDrawManager::ContrastGray(on, kNoColor, 0.0)));
    colors.labelOffBrush.SetColor(ColorOf(CKTDrawManager::ContrastGray(off, kNoColor, 0.0)));
    colors.focusBrush.SetColor(ColorOf(globalData.clrBarDkShadow));
}

void CKTVisualManager::GetKnobColors(CKTKnobColors& colors, int style)
{
    CKTColor pointer = ColorOf(globalData.clrBarText);
    if (pointer.IsDark()) pointer.MakeLighter(0.3);
    else pointer.MakeDarker(0.3);
    colors.m_brPointer.SetColor(pointer);
    const CKTColor face = ColorOf(globalData.clrBarFace);
    CKTColor variant = face;
    if (face.IsLight()) variant.MakeDarker(0.2);
    else variant.MakeLighter(0.2);
    colors.m_brFace.SetColors(face, variant, style == 1 ? 3 : 5);
    const bool lightFace = face.IsLight() != FALSE;
    const COLORREF mark = style == 1 ? (lightFace ? 0xED9564 : 0xB48246) : (lightFace ? 0x5C5CCD : 0x00008B);
    colors.m_brMark.SetColor(ColorOf(mark));
}
