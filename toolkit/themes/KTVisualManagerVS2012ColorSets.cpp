// The 2012 studio look's colour sets for other controls: the calendar in
// the accent, the gauges' brushes in the bar colours, the switch's on fill
// in the accent, the info pane's colours, the edits' forwarded colours and
// the tooltip fill. Outside normal colour mode the earlier looks answer.
#include "platform/afxwin/CWnd.h"
#include "toolkit/controls/KTCalendarColors.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/gauges/KTCircularGaugeColors.h"
#include "toolkit/gauges/KTGaugeColorRecord.h"
#include "toolkit/gauges/KTLinearGaugeColors.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"
#include "toolkit/visual/KTSwitchColors.h"
#include "toolkit/visual/KTToolTipParams.h"

namespace {

// The high byte is set, which RGB() never produces, so a real black of 0 is not mistaken for an
// unset entry.
constexpr COLORREF kSetsUnset = 0xFF000000;
constexpr COLORREF kSetsInfoBack = RGB(252, 245, 195), kSetsInfoBorder = RGB(220, 220, 220);
// The gauges' face-to-highlight gradient (the brush's gradient kind 3).
constexpr int kSetsGaugeGradient = 3;

CKTColor SetsColor(COLORREF color) { return CKTColor::FromColorRef(color); }

COLORREF SetsBrushColor(CBrush& brush)
{
    // A brush without a handle, or one whose description cannot be read, yields black instead of
    // an error. The gauges and the switch use this to turn m_brControlBkgnd back into a colour.
    LOGBRUSH info{};
    return brush.GetSafeHandle() != nullptr && brush.GetLogBrush(&info) ? info.lbColor : COLORREF(0);
}

void SetsFill(COLORREF& entry, COLORREF color)
{
    // A colour the caller has already chosen is kept; only an entry still holding the marker is
    // replaced.
    if (entry == kSetsUnset) entry = color;
}

// Black on a light selection, white once any component is at most 128.
COLORREF SetsTextOn(COLORREF back)
{
    // The limit is inclusive: RGB(129, 129, 129) gets black text, but RGB(255, 128, 255) gets
    // white because of its green alone.
    return GetRValue(back) <= 128 || GetGValue(back) <= 128 || GetBValue(back) <= 128 ? RGB(255, 255, 255)
                                                                                       : RGB(0, 0, 0);
}

bool SetsLookStyled(CWnd* window)
{
    // A null window or one of another class fails the cast and counts as not styled, so callers
    // need no test of their own.
    const auto* own = dynamic_cast<const CKTWnd*>(window);
    return own != nullptr && own->IsVisualManagerStyle();
}

// The brushes the circular and linear gauges share: fill, text, pointer,
// outlines and the face-to-highlight gradient of frame and tick marks.
template <class Set>
void SetsFillGauge(Set& colors, COLORREF control, COLORREF pointer, COLORREF pointerOutline, bool darkStyle)
{
    // The set is a template parameter, so both gauge colour classes must keep the brush members
    // named below under the same names. Brushes not named here keep what the caller's earlier base
    // call gave them.
    const COLORREF text = globalData.clrBarText;
    colors.m_brFill.SetColor(SetsColor(control));
    // The dark style tones the text down by the same 0.4 step that GetGaugeColors uses for charts,
    // so gauge and chart text match.
    colors.m_brText.SetColor(SetsColor(darkStyle ? CKTDrawManager::DarkenColor(text, 0.4, FALSE) : text));
    colors.m_brPointerOutline.SetColor(SetsColor(pointerOutline));
    colors.m_brPointerFill.SetColor(SetsColor(pointer));
    for (CKTBrush* dark : {&colors.m_brFrameOutline, &colors.m_brTickMarkOutline})
        dark->SetColor(SetsColor(globalData.clrBarDkShadow));
    // Frame and tick marks get two colours, running between the bar face and the highlight, unlike
    // the single-colour brushes above.
    for (CKTBrush* face : {&colors.m_brFrame, &colors.m_brTickMarkFill})
        face->SetColors(SetsColor(globalData.clrBarFace), SetsColor(globalData.clrBarHilite), kSetsGaugeGradient, 1.0);
}

}  // namespace

void CKTVisualManagerVS2012::GetCalendarColors(CWnd* calendar, CKTCalendarColors& colors)
{
    // Blue and the other colour modes go straight to the 2003 look, passing over the 2010 one.
    if (!IsNormalColorMode() || IsBlue()) {
        CKTVisualManager2003::GetCalendarColors(calendar, colors);
        return;
    }
    colors.clrBackground = globalData.clrBarFace;
    colors.clrText = globalData.clrBarText;
    colors.clrSelected = m_clrAccentHilight;
    // The text is derived from the selection colour itself, so it stays readable when the accent
    // changes.
    colors.clrSelectedText = SetsTextOn(m_clrAccentHilight);
    colors.clrTodayBorder = m_clrAccentText;
    // Caption and secondary text colours are written only for a calendar that follows the look.
    // For others these entries keep what the caller passed in.
    if (SetsLookStyled(calendar)) {
        colors.clrCaption = m_clrControlBkgnd;
        colors.clrCaptionText = globalData.clrBarText;
        colors.clrSecondaryText = m_clrSeparatorDark;
    }
    // This step must come last, since it overwrites text colours set above. A calendar without a
    // window counts as enabled. The greying also reaches the caption text of a calendar that does
    // not follow the look, while the backgrounds stay.
    if (calendar != nullptr && calendar->GetSafeHwnd() != nullptr && !calendar->IsWindowEnabled()) {
        colors.clrText = colors.clrSelectedText = colors.clrCaptionText = globalData.clrGrayText;
        colors.clrSecondaryText = globalData.clrBarShadow;
    }
}

// Charts that follow the look: bar text on the highlight face with a faint
// interlace in the light styles; in the dark style a greyed text on the face,
// a darker plot and a light-to-highlight gradient pair.
void CKTVisualManagerVS2012::GetGaugeColors(CKTGaugeColorRecord& colors)
{
    if (!IsNormalColorMode()) {
        CKTVisualManager::GetGaugeColors(colors);
        return;
    }
    // Every style that is not dark, Blue included, takes this branch. It does not write the two
    // gradient colours, so the record keeps its earlier values for them.
    if (!IsDark()) {
        colors.m_clrText = SetsColor(globalData.clrBarText);
        colors.m_clrBackground = SetsColor(globalData.clrBarHilite);
        colors.m_clrLine = SetsColor(globalData.clrBarDkShadow);
        colors.m_clrPlot = colors.m_clrBackground;
        colors.m_dblValue = 0.08;
        return;
    }
    colors.m_clrText = SetsColor(CKTDrawManager::DarkenColor(globalData.clrBarText, 0.4, FALSE));
    colors.m_clrBackground = SetsColor(globalData.clrBarFace);
    // Lines reuse the toned-down text colour, so m_clrText has to be set first.
    colors.m_clrLine = colors.m_clrText;
    colors.m_clrPlot = SetsColor(CKTDrawManager::DarkenColor(globalData.clrBarLight, 0.2, FALSE));
    colors.m_clrGradient1 = SetsColor(globalData.clrBarLight);
    colors.m_clrGradient2 = SetsColor(globalData.clrBarHilite);
    colors.m_dblValue = 0.2;
}

void CKTVisualManagerVS2012::GetCircularGaugeColors(CKTCircularGaugeColors& colors)
{
    // The 2010 look fills the whole set first and the lines below overwrite part of it. With the
    // order reversed, the 2012 colours would be lost. Outside normal mode the 2010 result stands
    // as it is.
    CKTVisualManagerVS2010::GetCircularGaugeColors(colors);
    if (!IsNormalColorMode()) return;
    SetsFillGauge(colors, SetsBrushColor(m_brControlBkgnd), m_clrAccent, m_clrAccentText, IsDark());
    // The cap brushes are set here and not in SetsFillGauge because the helper covers only what
    // circular and linear gauges share.
    colors.m_brCapOutline.SetColor(SetsColor(globalData.clrBarDkShadow));
    colors.m_brCapFill.SetColor(SetsColor(globalData.clrBarLight));
}

void CKTVisualManagerVS2012::GetLinearGaugeColors(CKTLinearGaugeColors& colors)
{
    CKTVisualManagerVS2010::GetLinearGaugeColors(colors);
    // As with the circular gauge, the shared brushes go on top of the finished 2010 set, so the
    // base call must stay first.
    if (IsNormalColorMode()) SetsFillGauge(colors, SetsBrushColor(m_brControlBkgnd), m_clrAccent, m_clrAccentText, IsDark());
}

void CKTVisualManagerVS2012::GetSwitchColors(CKTSwitchColors& colors)
{
    CKTVisualManagerVS2010::GetSwitchColors(colors);
    // Blue keeps the 2010 colours only for a non-zero highlightStyle; with style 0 it goes on and
    // takes the accent like the other styles.
    if (!IsNormalColorMode() || (IsBlue() && colors.highlightStyle != 0)) return;
    // With a light accent the accent's text colour takes its place as the on fill. The same value
    // feeds the label below, so the two change together.
    const COLORREF on = m_bLightAccent ? m_clrAccentText : m_clrAccent;
    colors.fillOnBrush.SetColor(SetsColor(on));
    // A non-zero style recolours the off fill and the outline and stops here. Style 0 instead
    // changes the background and the on label, leaving the off fill and outline from the 2010
    // look.
    if (colors.highlightStyle != 0) {
        colors.fillOffBrush.SetColor(SetsColor(m_clrControlBkgnd));
        colors.outlineBrush.SetColor(SetsColor(globalData.clrBarDkShadow));
        return;
    }
    colors.backgroundBrush.SetColor(SetsColor(SetsBrushColor(m_brControlBkgnd)));
    // The label's grey is computed from the on fill, not from the bar text, so it follows
    // whichever accent colour was picked above.
    colors.labelOnBrush.SetColor(SetsColor(CKTDrawManager::ContrastGray(on, COLORREF(-1), 0.0)));
}

void CKTVisualManagerVS2012::GetDockingPaneCaptionColors(CWnd* pane, COLORREF& back, COLORREF& text,
                                                         COLORREF& border, COLORREF& link)
{
    if (!IsNormalColorMode()) {
        CKTVisualManagerVS2010::GetDockingPaneCaptionColors(pane, back, text, border, link);
        return;
    }
    // SetsFill touches only entries the caller left at kSetsUnset. With back preset and the other
    // three unset, the pane keeps its own background and gets the look's border, text and link.
    SetsFill(back, IsDark() ? m_clrControlBkgnd : kSetsInfoBack);
    SetsFill(border, IsDark() ? m_clrSeparatorDark : kSetsInfoBorder);
    SetsFill(text, globalData.clrBarText);
    SetsFill(link, IsDark() ? m_clrAccentText : globalData.clrHotLight);
}

void CKTVisualManagerVS2012::GetEditColorsForward(COLORREF& lightText, COLORREF& link, BOOL flag)
{
    // The base call supplies lightText, which is not changed afterwards; only the link colour is
    // replaced, so the call has to come first.
    CKTVisualManagerVS2010::GetEditColorsForward(lightText, link, flag);
    if (!IsNormalColorMode() || IsBlue()) return;
    link = m_bLightAccent ? m_clrAccentText : m_clrAccentLight;
}

BOOL CKTVisualManagerVS2012::GetTooltipParams(CKTToolTipParams& params, UINT type)
{
    // The 2003 look fills the parameters and decides whether there are any. On FALSE nothing here
    // is written, and on TRUE only the two fill colours are replaced.
    if (!CKTVisualManager2003::GetTooltipParams(params, type)) return FALSE;
    if (!IsNormalColorMode()) return TRUE;
    // The fill is the bar face lightened by 0.4 and the gradient's other colour is the face
    // itself, so the tooltip shades gently within one hue.
    params.fillColor = CKTDrawManager::LightenColor(globalData.clrBarFace, 0.4, FALSE);
    params.fillGradientColor = globalData.clrBarFace;
    return TRUE;
}
