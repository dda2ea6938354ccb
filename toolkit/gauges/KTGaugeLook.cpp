/*
 * Routes each request to fill a gauge colour set or chart record through a replaceable function
 * pointer, one per kind. The pointers start at the base functions and a setter given null puts the
 * base function back, so they are never null and the Fill calls need no check. The base circular
 * and linear fillers build their brushes from globalData on each call and copy them into the
 * caller's object. Nothing is cached, so a change of the system colours reaches a colour set only
 * when it is filled again.
 */
#include "toolkit/gauges/KTGaugeLook.h"

#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/gauges/KTCircularGaugeColors.h"
#include "toolkit/gauges/KTGaugeColorRecord.h"
#include "toolkit/gauges/KTGaugeStyleTable.h"
#include "toolkit/gauges/KTLinearGaugeColors.h"

void KTApplyBrushSpec(CKTBrush& brush, const KTGaugeBrushSpec& spec)
{
    // Type 0 selects the single-colour form, in which color2 is not read; any other type is handed
    // on as the gradient type.
    if (spec.type == 0)
        brush.SetColor(CKTColor::FromColorRef(spec.color1), 1.0);
    else
        brush.SetColors(CKTColor::FromColorRef(spec.color1), CKTColor::FromColorRef(spec.color2), spec.type, 1.0);
}

namespace {

// The base look's brushes for both kinds: highlight pointers, bar-colour
// gradients for frame and face (plain bar colours in high contrast), tick
// marks and labels from the bar text and shadow colours.
struct BaseLookBrushes {
    CKTBrush pointer, outline, text, frame, frameOutline, fill, cap, tickMark, tickMarkOutline;
};

// frameGradient matters only outside high contrast, while faceFactor acts in both cases because
// the face colour is scaled before the branch.
BaseLookBrushes BaseLook(int frameGradient, double faceFactor)
{
    const KTGLOBAL_DATA& data = globalData;
    const bool highContrast = data.bIsBlackHighContrast || data.bIsWhiteHighContrast;
    const CKTColor hilite = CKTColor::FromColorRef(data.clrHilite);
    const CKTColor barHilite = CKTColor::FromColorRef(data.clrBarHilite);
    const CKTColor barShadow = CKTColor::FromColorRef(data.clrBarShadow);
    const CKTColor barText = CKTColor::FromColorRef(data.clrBarText);
    CKTColor barFace = CKTColor::FromColorRef(data.clrBarFace);
    // Scales the three channels and leaves opacity alone: with 0.97 a channel of 0.80 becomes
    // 0.776, and 1.0 changes nothing. The product is not clamped, so a factor above 1 could leave
    // the 0 to 1 range.
    barFace.r *= faceFactor;
    barFace.g *= faceFactor;
    barFace.b *= faceFactor;

    BaseLookBrushes brushes;
    brushes.pointer.SetColor(hilite);
    brushes.cap.SetColor(hilite);
    brushes.outline.SetColor(barShadow);
    brushes.frameOutline.SetColor(barShadow);
    // High contrast returns early with solid brushes, so the lightening and darkening below never
    // alter the user's contrast colours.
    if (highContrast) {
        brushes.frame.SetColor(barHilite);
        brushes.fill.SetColor(barFace);
        brushes.text.SetColor(barText);
        brushes.tickMark.SetColor(barText);
        brushes.tickMarkOutline.SetColor(barShadow);
        return brushes;
    }
    brushes.frame.SetColors(barHilite, barShadow, frameGradient);
    brushes.fill.SetColors(barHilite, barFace, 3);
    // The tick colour is lightened in a copy; the label colour, also a copy, serves both the text
    // and the tick outlines, so those two change together.
    CKTColor tick = barText;
    tick.MakeLighter(0.5);
    brushes.tickMark.SetColor(tick);
    CKTColor label = barShadow;
    label.MakeDarker(0.2);
    brushes.text.SetColor(label);
    brushes.tickMarkOutline.SetColor(label);
    return brushes;
}

// The brushes both gauge kinds share.
template <class Colors>
void AssignShared(Colors& colors, const BaseLookBrushes& brushes)
{
    // Any colour class with these member names can be used. The cap brushes are not set here,
    // because only the circular filler assigns them.
    colors.m_brPointerFill = brushes.pointer;
    colors.m_brPointerOutline = brushes.outline;
    colors.m_brText = brushes.text;
    colors.m_brFrame = brushes.frame;
    colors.m_brFrameOutline = brushes.frameOutline;
    colors.m_brFill = brushes.fill;
    colors.m_brTickMarkFill = brushes.tickMark;
    colors.m_brTickMarkOutline = brushes.tickMarkOutline;
}

void BaseCircular(CKTCircularGaugeColors& colors)
{
    const BaseLookBrushes brushes = BaseLook(7, 1.0);
    AssignShared(colors, brushes);
    colors.m_brCapFill = brushes.cap;
    colors.m_brCapOutline = brushes.outline;
}

void BaseLinear(CKTLinearGaugeColors& colors)
{
    // The linear face is a little darker than the circular one, and the cap brush that BaseLook
    // also builds is dropped.
    AssignShared(colors, BaseLook(3, 0.97));
}

// Leaves the set untouched, so the caller must have loaded the style's colours before asking for a
// fill.
void BaseNumeric(CKTNumericIndicatorColors& /*colors*/, int /*style*/) {}
void BaseSwitch(CKTSwitchColors& /*colors*/) {}

KTGaugeLook::CircularFiller s_circular = BaseCircular;
KTGaugeLook::NumericFiller s_numeric = BaseNumeric;
KTGaugeLook::LinearFiller s_linear = BaseLinear;
KTGaugeLook::SwitchFiller s_switch = BaseSwitch;

BOOL BaseRecord(CKTGaugeColorRecord& record)
{
    KTGaugeLook::FillRecordBase(record);
    return globalData.bIsBlackHighContrast || globalData.bIsWhiteHighContrast;
}

KTGaugeLook::RecordFiller s_record = BaseRecord;

}  // namespace

namespace KTGaugeLook {

// Goes to the base function directly and not through s_circular, so a registered filler can call
// it first and then change single brushes without calling itself.
void FillCircularBase(CKTCircularGaugeColors& colors) { BaseCircular(colors); }
void FillLinearBase(CKTLinearGaugeColors& colors) { BaseLinear(colors); }

void SetFillers(CircularFiller circular, LinearFiller linear)
{
    // Both pointers are replaced on each call. A look that changes just one kind must pass its
    // other filler again, or that kind falls back to the base.
    s_circular = circular != nullptr ? circular : BaseCircular;
    s_linear = linear != nullptr ? linear : BaseLinear;
}

void FillCircular(CKTCircularGaugeColors& colors)
{
    s_circular(colors);
}

void FillLinear(CKTLinearGaugeColors& colors)
{
    s_linear(colors);
}

}  // namespace KTGaugeLook

void KTGaugeLook::SetNumericFiller(NumericFiller numeric)
{
    s_numeric = numeric != nullptr ? numeric : BaseNumeric;
}

void KTGaugeLook::FillNumeric(CKTNumericIndicatorColors& colors, int style)
{
    s_numeric(colors, style);
}

void KTGaugeLook::SetSwitchFiller(SwitchFiller filler)
{
    s_switch = filler != nullptr ? filler : BaseSwitch;
}

void KTGaugeLook::FillSwitch(CKTSwitchColors& colors)
{
    s_switch(colors);
}

void KTGaugeLook::FillRecordBase(CKTGaugeColorRecord& record)
{
    record.m_clrBackground = CKTColor::FromColorRef(globalData.clrWindow);
    record.m_clrPlot = record.m_clrBackground;
    record.m_clrLine = CKTColor::FromColorRef(globalData.clrWindowText);
}

void KTGaugeLook::SetRecordFiller(RecordFiller filler)
{
    s_record = filler != nullptr ? filler : BaseRecord;
}

BOOL KTGaugeLook::FillRecord(CKTGaugeColorRecord& record)
{
    return s_record(record);
}
