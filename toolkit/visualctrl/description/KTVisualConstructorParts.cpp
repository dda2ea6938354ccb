// The gauge, diagram-item and hosted-control branches of the constructor.
#include "toolkit/visualctrl/description/KTVisualConstructor.h"

#include <vector>

#include "platform/afxwin/CWnd.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/diagrams/KTDiagramConnector.h"
#include "toolkit/diagrams/KTDiagramElbowConnector.h"
#include "toolkit/diagrams/KTDiagramImageObject.h"
#include "toolkit/diagrams/KTDiagramShape.h"
#include "toolkit/diagrams/KTDiagramShelfConnector.h"
#include "toolkit/diagrams/KTDiagramTableShape.h"
#include "toolkit/diagrams/KTDiagramTextDataObject.h"
#include "toolkit/diagrams/KTDiagramVisualContainer.h"
#include "toolkit/gauges/KTAnalogClock.h"
#include "toolkit/gauges/KTCircularGaugeImpl.h"
#include "toolkit/gauges/KTCircularProgressIndicatorImpl.h"
#include "toolkit/gauges/KTColorIndicatorImpl.h"
#include "toolkit/gauges/KTDigitalClock.h"
#include "toolkit/gauges/KTImageGaugeImpl.h"
#include "toolkit/gauges/KTKnob.h"
#include "toolkit/gauges/KTLinearGaugeImpl.h"
#include "toolkit/gauges/KTNumericDateTimeIndicatorImpl.h"
#include "toolkit/gauges/KTNumericIndicatorImpl.h"
#include "toolkit/gauges/KTStaticFrameImpl.h"
#include "toolkit/gauges/KTStaticGaugeImpl.h"
#include "toolkit/gauges/KTSwitchImpl.h"
#include "toolkit/gauges/KTTextGaugeImpl.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/visual/KTVisualContainer.h"
#include "toolkit/visual/description/KTVisualInfoDiagrams.h"
#include "toolkit/visual/description/KTVisualInfoGauges.h"
#include "toolkit/visual/description/KTVisualInfoIndicators.h"
#include "toolkit/visual/description/KTVisualInfoNumeric.h"
#include "toolkit/visualctrl/KTEditVisualObject.h"
#include "toolkit/visualctrl/KTGridVisualObject.h"
#include "toolkit/visualctrl/KTWndHostVisualObject.h"

namespace {

// Matches the kind by exact, case-sensitive name and hands back a new gauge that the caller owns;
// an unlisted name gives null, which CreateGauge passes on. The objects still have their
// constructor defaults here. Settings from the record follow in ApplyGauge, which finds the
// matching branch by casting gauge and record, not by this name, so a new kind needs a line here
// and, for settings of its own, a branch in ApplyGaugeKind.
CKTGaugeImpl* NewGauge(const CString& kind)
{
    if (kind == "CircularGauge") return new CKTCircularGaugeImpl;
    if (kind == "Knob") return new CKTKnob;
    if (kind == "AnalogClock") return new CKTAnalogClock;
    if (kind == "CircularProgressIndicator") return new CKTCircularProgressIndicatorImpl;
    if (kind == "LinearGauge") return new CKTLinearGaugeImpl;
    if (kind == "NumericIndicator") return new CKTNumericIndicatorImpl(0);
    if (kind == "NumericDateTimeIndicator") return new CKTNumericDateTimeIndicatorImpl(1);
    if (kind == "ColorIndicator") return new CKTColorIndicatorImpl;
    if (kind == "TextIndicator") return new CKTTextGaugeImpl("", CKTBrush(CKTColor(0.0, 0.0, 0.0, 1.0)));
    if (kind == "Image") return new CKTImageGaugeImpl;
    if (kind == "Switch") return new CKTSwitchImpl;
    if (kind == "Frame") return new CKTStaticFrameImpl;
    if (kind == "DigitalClock") return new CKTDigitalClock(1);
    return nullptr;
}

// The diagram counterpart of NewGauge: the caller owns the result and null means an unlisted name.
// The arguments given to the shelf and elbow connectors are starting values, replaced in
// ApplyConnector by the record's shelf offset or orientation.
CKTDiagramVisualObject* NewDiagramItem(const CString& kind)
{
    if (kind == "DiagramConnector") return new CKTDiagramConnector;
    if (kind == "DiagramConnectorShelf") return new CKTDiagramShelfConnector(10.0);
    if (kind == "DiagramConnectorElbow") return new CKTDiagramElbowConnector(0);
    if (kind == "DiagramShape") return new CKTDiagramShape;
    if (kind == "DiagramTable") return new CKTDiagramTableShape;
    if (kind == "DiagramImage") return new CKTDiagramImageObject;
    return nullptr;
}

// Tells whether a record carries a usable text format: a family name and a size other than zero. A
// family with size 0 fails, and so does size 12 without a family. Callers then leave the gauge's
// existing format in place instead of overwriting it with a blank one.
bool HasTextFormat(const CKTTextFormat& format)
{
    return !format.GetFamily().IsEmpty() && format.GetSize() != 0.0f;
}


// The circular gauge's pointers: a plain gauge restyles its built-in pointer
// with the first record, a clock its hands with the first two or three (and
// shows the second hand only for exactly three), further records are added.
void ApplyCircularPointers(CKTCircularGaugeImpl& gauge, const CKTVisualInfo::XElementCircular& record)
{
    const auto* clock = dynamic_cast<CKTAnalogClock*>(&gauge);
    const int count = static_cast<int>(record.m_arPointers.GetSize());
    int restyled = 1;
    // The second hand is switched before the loop, so with three records it is already on when the
    // loop reaches record 2. For a clock restyled becomes the full count, so its records all go
    // through ModifyPointer and none adds a pointer.
    if (auto* live = dynamic_cast<CKTAnalogClock*>(&gauge)) {
        const auto& clockRecord = static_cast<const CKTVisualInfo::XElementAnalogClock&>(record);
        live->EnableSecondHand(count == 3, clockRecord.m_bSecondsSmoothMovement, FALSE);
        restyled = count;
    }
    for (int i = 0; i < count; ++i) {
        // A record of another pointer type is skipped but still uses up its position. In a plain
        // gauge whose record 0 is skipped, the built-in pointer keeps its look and record 1 is
        // added as a new pointer.
        const auto* pointer = dynamic_cast<const CKTVisualInfo::XCircularPointer*>(record.m_arPointers[i]);
        if (pointer == nullptr) continue;
        CKTCircularGaugePointer temporary(pointer->m_Style, pointer->m_dblSize, pointer->m_dblWidth,
                                          pointer->m_bExtraLen);
        temporary.m_brFill = pointer->m_Colors.m_brFill;
        temporary.m_brOutline = pointer->m_Colors.m_brOutline;
        int index = i;
        // For a plain gauge with three records, record 0 restyles pointer 0 and records 1 and 2
        // are added. The value must go to the index AddPointer returns, which can differ from i
        // when an earlier record was skipped or refused. A failed change or addition skips the
        // value as well.
        if (i < restyled) {
            if (!gauge.ModifyPointer(i, temporary, FALSE)) continue;
        } else {
            index = gauge.AddPointer(temporary, pointer->m_nScale, FALSE);
            if (index < 0) continue;
        }
        // A clock's hands do not take the values in their records; for other circular gauges the
        // value goes to the pointer just styled or added.
        if (clock == nullptr) gauge.SetValue(pointer->m_dblValue, index, 0, FALSE);
    }
}

// Unlike the circular version, this adds a pointer for each usable record, the first included, and
// restyles none. The scales named by m_nScale have to exist already, so ApplyLinearScales runs
// earlier. A negative index from AddPointer means there is no pointer to give a value to.
void ApplyLinearPointers(CKTLinearGaugeImpl& gauge, const CKTVisualInfo::XElementLinear& record)
{
    for (int i = 0; i < record.m_arPointers.GetSize(); ++i) {
        const auto* pointer = dynamic_cast<const CKTVisualInfo::XLinearPointer*>(record.m_arPointers[i]);
        if (pointer == nullptr) continue;
        CKTLinearGaugePointer temporary(pointer->m_Style, pointer->m_dblSize, pointer->m_dblWidth,
                                        pointer->m_Position);
        temporary.m_brFill = pointer->m_Colors.m_brFill;
        temporary.m_brOutline = pointer->m_Colors.m_brOutline;
        const int index = gauge.AddPointer(temporary, pointer->m_nScale, FALSE);
        if (index >= 0) gauge.SetValue(pointer->m_dblValue, index, 0, FALSE);
    }
}

// A knob has a single pointer, so record 0 is the one used and further records are ignored. With
// no records, or a first record of another type, the knob keeps the pointer and value it had.
void ApplyKnobPointer(CKTKnob& knob, const CKTVisualInfo::XElementCircular& record)
{
    if (record.m_arPointers.GetSize() == 0) return;
    const auto* pointer = dynamic_cast<const CKTVisualInfo::XKnobPointer*>(record.m_arPointers[0]);
    if (pointer == nullptr) return;
    CKTKnobPointer temporary(pointer->m_Style, pointer->m_dblOffsetFromCenter, pointer->m_dblWidth);
    temporary.m_brFill = pointer->m_Colors.m_brFill;
    temporary.m_brOutline = pointer->m_Colors.m_brOutline;
    knob.SetPointer(temporary, FALSE);
    knob.SetValue(pointer->m_dblValue, 0, 0, FALSE);
}

void ApplyProgress(CKTCircularProgressIndicatorImpl& indicator, const CKTVisualInfo::XElementCircularProgress& record)
{
    indicator.ApplyColors(record.m_ProgressColors);
    // Works on a copy of the current options, so fields the record does not cover keep their
    // present values; nothing in the copy takes effect until SetOptions is called.
    CKTCircularProgressIndicatorOptions options = indicator.GetOptions();
    options.m_bMarqueeStyle = record.m_bMarquee;
    options.m_dblProgressWidth = record.m_dblWidth;
    options.m_nShape = record.m_ShapeType;
    options.m_bFadeColor = record.m_bFadeColor;
    options.m_bFadeSize = record.m_bFadeSize;
    options.m_bClockwise = record.m_bClockwise;
    options.m_strValueFormat = record.m_strValueFormat;
    options.m_strLabel = record.m_strTrailingSign;
    options.m_dblLabelSizeRatio = record.m_dblTrailingSignRatio;
    indicator.SetOptions(options);
    // Range, step and value apply when the indicator is not in marquee style. The test reads the
    // style back from the indicator, so it follows what SetOptions left in force rather than what
    // the record asked for. The range comes before the step and the value that belong to it.
    if (!indicator.GetOptions().m_bMarqueeStyle) {
        indicator.SetRange(record.m_dblStart, record.m_dblFinish);
        indicator.SetStep(record.m_dblStep);
        indicator.SetProgressValue(record.m_dblValue);
    }
    indicator.SetCaption(record.m_strText);
}

// Settings shared by gauges built on CKTStaticGaugeImpl. ApplyGaugeKind calls this before the
// branch for the exact kind, so where both set the same thing, the kind's own setting wins.
void ApplyStaticBase(CKTStaticGaugeImpl& gauge, const CKTVisualInfo::XStaticGaugeElement& record)
{
    gauge.SetFillBrush(record.m_brFill, TRUE);
    gauge.SetOutlineBrush(record.m_brOutline);
    gauge.SetOpacity(record.m_dblOpacity, FALSE);
    gauge.SetDrawFlags(record.m_dwDrawFlags, FALSE);
}

// Both label texts are handed over even when m_bDrawTextLabels is off, so the flag alone decides
// whether they show and turning it on later needs no new texts. The label format is passed on as
// recorded, without the HasTextFormat test that text and numeric gauges use.
void ApplySwitch(CKTSwitchImpl& toggle, const CKTVisualInfo::XElementSwitch& record)
{
    toggle.SetSwitchColors(record.m_Colors, FALSE);
    toggle.SetStyle(record.m_Style, FALSE);
    toggle.SetTextFormat(record.m_fmtLabel, FALSE);
    toggle.SetLabels(record.m_strLabelOff, record.m_strLabelOn, FALSE);
    toggle.SetDrawLabels(record.m_bDrawTextLabels, FALSE);
    toggle.SetState(record.m_bValue, FALSE, FALSE);
    toggle.SetAnimationTime(record.m_nAnimationTime);
}

// The date and time settings, then the value (a clock takes its time
// instead, with its animation and offset).
void ApplyDateTime(CKTNumericDateTimeIndicatorImpl& indicator, const CKTVisualInfo::XElementNumericDateTime& record)
{
    indicator.SetDateTimeStyle(record.m_DateTimeStyle);
    indicator.SetDateFormat(record.m_DateFormat);
    indicator.SetDateParts(record.m_DateParts);
    indicator.SetYearDigits(record.m_YearDigits);
    indicator.SetMonthLeadingZeros(record.m_MonthLeadingZeros);
    indicator.SetDayLeadingZeros(record.m_DayLeadingZeros);
    indicator.SetDateSeparator(record.m_DateSeparator);
    indicator.SetTimeFormat(record.m_TimeFormat);
    indicator.SetTimeParts(record.m_TimeParts);
    indicator.SetHourLeadingZeros(record.m_HourLeadingZeros);
    indicator.SetTimeSeparator(record.m_TimeSeparator);
    indicator.SetMarkerPosition(record.m_MarkerPosition);
    indicator.SetMarkerCellType(record.m_MarkerCellType);
    indicator.SetMarkerAlignVert(record.m_MarkerAlignVert);
    indicator.SetMarkerSeparator(record.m_MarkerSeparator);
    // A digital clock leaves here, so m_dblValue of its record is not used. The date and time
    // layout set above still applies to it.
    if (auto* clock = dynamic_cast<CKTDigitalClock*>(&indicator)) {
        const auto& clockRecord = static_cast<const CKTVisualInfo::XElementDigitalClock&>(record);
        clock->SetAnimationTime(clockRecord.m_nAnimationTime);
        // An offset whose status is null or invalid is left out, and the clock keeps the offset it
        // already has.
        if (clockRecord.m_TimeOffset.GetStatus() == COleDateTimeSpan::valid) clock->SetTimeOffset(clockRecord.m_TimeOffset);
        return;
    }
    indicator.SetIndicatorValue(record.m_dblValue, FALSE, 0);
}

// Sets the look shared by plain numbers and date-time indicators, then splits. A date-time record
// goes to ApplyDateTime and skips the number settings at the end; a plain record goes on to cells,
// decimals, sign and value. The value comes last on both paths, after the settings that decide how
// it is shown.
void ApplyNumeric(CKTNumericIndicatorImpl& indicator, const CKTVisualInfo::XElementNumeric& record)
{
    indicator.SetStyle(record.m_Style);
    indicator.SetDigitType(record.m_DigitType);
    indicator.SetState(record.m_State);
    // GetColors gives access to the indicator's own colour set, so this assignment replaces all of
    // it in place.
    indicator.GetColors() = record.m_Colors;
    // The auto-size flag belongs to the format. Without a usable format both are skipped, and the
    // indicator keeps its own pair.
    if (HasTextFormat(record.m_fmtText)) {
        indicator.SetTextFormat(record.m_fmtText);
        indicator.SetTextFormatAutoSize(record.m_bTextFormatAutoSize);
    }
    indicator.SetSeparatorWidth(record.m_nSeparatorWidth);
    indicator.SetInvisibleSegments(record.m_bInvisibleSegments);
    indicator.SetAlignHorz(record.m_AlignHorz);
    indicator.SetAlignVert(record.m_AlignVert);
    // The return stands outside the cast, so a date-time record applied to an indicator of another
    // type stops here too, with the shared look set but no format, cells or value.
    if (record.IsDateTime()) {
        if (auto* dateTime = dynamic_cast<CKTNumericDateTimeIndicatorImpl*>(&indicator)) {
            ApplyDateTime(*dateTime, static_cast<const CKTVisualInfo::XElementNumericDateTime&>(record));
        }
        return;
    }
    indicator.SetFormat(record.m_Format);
    indicator.SetCells(record.m_nCells);
    indicator.SetDecimals(record.m_nDecimals);
    indicator.SetSign(record.m_bSign);
    indicator.SetDecimalPoint(record.m_bDecimalPoint);
    indicator.SetLeadingZeros(record.m_bLeadingZeros);
    indicator.SetIndicatorValue(record.m_dblValue, FALSE, 0);
}

// Scale 0 for the first record, a new scale for every further one; the
// index of the scale to set, or -1 when the gauge makes none.
template <typename Gauge>
int ScaleFor(Gauge& gauge, int record)
{
    // Relies on the gauge already having scale 0, which the first record restyles. With three
    // records on a new gauge, record 0 sets that scale and records 1 and 2 each call AddScale. The
    // argument is the record's position, not a count of scales made so far.
    return record == 0 ? 0 : gauge.AddScale();
}

// Carries over what linear and circular scales have in common; range and angles are left to the
// callers, which set them first. The index goes with each call, because the gauge may have several
// scales. In the tick mark calls FALSE selects the minor marks and TRUE the major ones, so the
// flag has to agree with the field beside it.
void ApplyScaleCommon(CKTGaugeImpl& gauge, const CKTVisualInfo::XGaugeScale& scale, int index)
{
    gauge.SetStep(scale.m_dblStep, index);
    gauge.SetTextLabelFormat(scale.m_strLabelFormat, index);
    gauge.SetTickMarkStyle(scale.m_MinorTickMarkStyle, FALSE, scale.m_dblMinorTickMarkSize, index);
    gauge.SetTickMarkStyle(scale.m_MajorTickMarkStyle, TRUE, scale.m_dblMajorTickMarkSize, index);
    gauge.SetMinorTickMarkPosition(scale.m_MinorTickMarkPosition, index);
    gauge.SetMajorTickMarkStep(scale.m_dblMajorTickMarkStep, index);
    gauge.SetScaleFillBrush(scale.m_Colors.m_brFill, index);
    gauge.SetScaleOutlineBrush(scale.m_Colors.m_brOutline, index);
    gauge.SetScaleTextBrush(scale.m_Colors.m_brText, index);
    gauge.SetScaleTickMarkBrush(scale.m_Colors.m_brTickMarkMinor, FALSE, index);
    gauge.SetScaleTickMarkOutlineBrush(scale.m_Colors.m_brTickMarkMinorOutline, FALSE, index);
    gauge.SetScaleTickMarkBrush(scale.m_Colors.m_brTickMarkMajor, TRUE, index);
    gauge.SetScaleTickMarkOutlineBrush(scale.m_Colors.m_brTickMarkMajorOutline, TRUE, index);
    gauge.SetScaleOffsetFromFrame(scale.m_dblOffsetFromFrame, index);
}

// The scales come first in a linear gauge, since pointers, coloured ranges and level bars refer to
// them by number. A pointer with m_nScale 1 needs the second scale record to have been applied. If
// AddScale refuses, that record is dropped and the loop goes on.
void ApplyLinearScales(CKTLinearGaugeImpl& gauge, const CKTVisualInfo::XGaugeElement& record)
{
    for (int i = 0; i < record.m_arScales.GetSize(); ++i) {
        const CKTVisualInfo::XGaugeScale& scale = *record.m_arScales[i];
        const int index = ScaleFor(gauge, i);
        if (index < 0) continue;
        gauge.SetRange(scale.m_dblStart, scale.m_dblFinish, index);
        ApplyScaleCommon(gauge, scale, index);
    }
}

void ApplyCircularScales(CKTCircularGaugeImpl& gauge, const CKTVisualInfo::XGaugeElement& record)
{
    for (int i = 0; i < record.m_arScales.GetSize(); ++i) {
        const auto* scale = dynamic_cast<const CKTVisualInfo::XCircularScale*>(record.m_arScales[i]);
        // The type test comes before ScaleFor, so a record of another type adds no scale. If that
        // is record 0, scale 0 keeps its defaults and record 1 still makes a new scale.
        if (scale == nullptr) continue;
        const int index = ScaleFor(gauge, i);
        if (index < 0) continue;
        // A closed scale takes its range and start angle in one call and has no use for
        // m_dblFinishAngle. An open scale needs the range and both angles, for example values 0 to
        // 100 running between the recorded start and finish angles.
        if (scale->m_bIsClosed) {
            gauge.SetClosedScale(scale->m_dblStart, scale->m_dblFinish, scale->m_dblStartAngle,
                                 scale->m_bDrawLastTickMark, scale->m_bAnimationThroughStart, index);
        } else {
            gauge.SetRange(scale->m_dblStart, scale->m_dblFinish, index);
            gauge.SetScaleAngles(scale->m_dblStartAngle, scale->m_dblFinishAngle, index);
        }
        ApplyScaleCommon(gauge, *scale, index);
        gauge.SetLabelsRotated(scale->m_bRotateLabels, index);
        gauge.SetLabelsEquidistant(scale->m_bEquidistantLabels, index);
    }
}

// Shared by linear and circular gauges and run after their scales, because ranges and bars name a
// scale by number. Both lists are added to what the gauge already has; nothing is cleared first.
void ApplyRangesAndLevelBars(CKTGaugeImpl& gauge, const CKTVisualInfo::XGaugeElement& record)
{
    for (int i = 0; i < record.m_arRanges.GetSize(); ++i) {
        const CKTVisualInfo::XGaugeColoredRange& range = *record.m_arRanges[i];
        const CKTGaugeRangeColors& colors = range.m_Colors;
        // Mind the order of the brushes. The range itself takes fill and then outline, while the
        // tick marks at the end take outline and then fill. The brush arguments look alike in the
        // call, so a swap is easy to miss.
        gauge.AddColoredRange(range.m_dblStartValue, range.m_dblFinishValue, colors.m_brFill, colors.m_brOutline,
                              range.m_nScale, range.m_dblStartWidth, range.m_dblFinishWidth,
                              range.m_dblOffsetFromFrame, colors.m_brText, colors.m_brTickMarkOutline,
                              colors.m_brTickMarkFill, FALSE);
    }
    for (int i = 0; i < record.m_arLevelBars.GetSize(); ++i) {
        const CKTVisualInfo::XGaugeLevelBar& bar = *record.m_arLevelBars[i];
        const int index = gauge.AddLevelBar(bar.m_Colors.m_brFill, bar.m_Colors.m_brOutline, bar.m_Colors.m_brValue,
                                            bar.m_nScale, bar.m_dblWidth, bar.m_dblOffsetFromFrame, bar.m_Style,
                                            FALSE);
        // The bar's value is set through the index AddLevelBar returned. A negative index means no
        // bar was made, and the value is dropped with it.
        if (index >= 0) gauge.SetLevelBarValue(bar.m_dblValue, index, 0, FALSE);
    }
}

}  // namespace

// Makes the gauge by name and configures it; the caller owns the result. The DPI is set before
// ApplyGauge, so the settings land on a gauge that already has the container's scale. Without a
// container the DPI is left to the caller, as ApplyCircular does for sub-gauges.
CKTBaseVisualObject* CKTVisualConstructor::CreateGauge(const CKTVisualInfo::XElement& record,
                                                       CKTVisualContainer* container) const
{
    CKTGaugeImpl* gauge = NewGauge(record.GetElementName());
    if (gauge == nullptr) return nullptr;
    if (container != nullptr) gauge->SetDPI(container->GetDPI());
    ApplyGauge(*gauge, record);
    return gauge;
}

// Applies the settings in three layers: those of any visual object, those of the gauge kind, then
// the colours. A record that is not a gauge record stops after the first. Colours come last, so
// ApplyGaugeColors sees the gauge as the kind's own setters left it.
void CKTVisualConstructor::ApplyGauge(CKTGaugeImpl& gauge, const CKTVisualInfo::XElement& base) const
{
    ApplyElementBase(gauge, base);
    const auto* record = dynamic_cast<const CKTVisualInfo::XGaugeElement*>(&base);
    if (record == nullptr) return;
    ApplyGaugeKind(gauge, *record);
    ApplyGaugeColors(gauge, *record);
}

// Sets what all gauges share, then picks one branch by the type of the record. Within a branch the
// live gauge is cast as well, so a record that does not fit the gauge changes nothing beyond the
// shared part. The virtual call lets a derived constructor add kinds while keeping these.
void CKTVisualConstructor::ApplyGaugeKind(CKTGaugeImpl& gauge, const CKTVisualInfo::XGaugeElement& given) const
{
    const auto* record = &given;
    gauge.SetInteractive(record->m_bIsInteractive);
    gauge.SetToolTip(record->m_strToolTip, record->m_strDescription);
    gauge.SetFrameSize(record->m_nFrameSize);
    gauge.SetCornerRadius(record->m_dblRadius, TRUE);
    // This is a separate test and not part of the chain below, so a record that derives from the
    // static one gets the base settings here and then its own kind's settings as well.
    if (const auto* base = dynamic_cast<const CKTVisualInfo::XStaticGaugeElement*>(record)) {
        if (auto* live = dynamic_cast<CKTStaticGaugeImpl*>(&gauge)) ApplyStaticBase(*live, *base);
    }
    if (const auto* toggle = dynamic_cast<const CKTVisualInfo::XElementSwitch*>(record)) {
        if (auto* live = dynamic_cast<CKTSwitchImpl*>(&gauge)) ApplySwitch(*live, *toggle);
    } else if (const auto* colour = dynamic_cast<const CKTVisualInfo::XElementColor*>(record)) {
        if (auto* live = dynamic_cast<CKTColorIndicatorImpl*>(&gauge)) {
            // The lamp colours are written straight into the gauge's own set. UpdateBlinkColors
            // has to follow, so that the blink colours are brought in line with the new ones.
            live->GetLampColors() = colour->m_Colors;
            live->UpdateBlinkColors();
            live->SetStyle(colour->m_Style);
            live->SetStretched(colour->m_bStretched);
        }
    } else if (const auto* numeric = dynamic_cast<const CKTVisualInfo::XElementNumeric*>(record)) {
        if (auto* live = dynamic_cast<CKTNumericIndicatorImpl*>(&gauge)) ApplyNumeric(*live, *numeric);
    } else if (const auto* text = dynamic_cast<const CKTVisualInfo::XElementText*>(record)) {
        auto* indicator = dynamic_cast<CKTTextGaugeImpl*>(&gauge);
        if (indicator == nullptr) return;
        if (HasTextFormat(text->m_fmtText)) indicator->SetTextFormat(text->m_fmtText);
        indicator->SetText(text->m_strText, text->m_Colors.m_brText, FALSE);
    } else if (const auto* frame = dynamic_cast<const CKTVisualInfo::XElementFrame*>(record)) {
        if (auto* live = dynamic_cast<CKTStaticFrameImpl*>(&gauge)) {
            live->SetStrokeStyle(frame->m_strokeStyle, FALSE);
            live->SetFrameSize(frame->m_dblFrameSize, FALSE);
        }
    } else if (const auto* progress = dynamic_cast<const CKTVisualInfo::XElementCircularProgress*>(record)) {
        if (auto* live = dynamic_cast<CKTCircularProgressIndicatorImpl*>(&gauge)) ApplyProgress(*live, *progress);
    } else if (const auto* circular = dynamic_cast<const CKTVisualInfo::XElementCircular*>(record)) {
        if (auto* live = dynamic_cast<CKTCircularGaugeImpl*>(&gauge)) ApplyCircular(*live, *circular);
    } else if (const auto* linear = dynamic_cast<const CKTVisualInfo::XElementLinear*>(record)) {
        if (auto* live = dynamic_cast<CKTLinearGaugeImpl*>(&gauge)) {
            if (HasTextFormat(linear->m_fmtText)) live->SetTextFormat(linear->m_fmtText);
            live->SetVerticalGauge(linear->m_bIsVertical);
            // Order matters: scales first, then the pointers, ranges and level bars that refer to
            // them by number.
            ApplyLinearScales(*live, *linear);
            ApplyLinearPointers(*live, *linear);
            ApplyRangesAndLevelBars(*live, *linear);
        }
    } else if (const auto* image = dynamic_cast<const CKTVisualInfo::XElementImage*>(record)) {
        if (auto* live = dynamic_cast<CKTImageGaugeImpl*>(&gauge)) {
            live->SetImageAlign(image->m_AlignHorz, image->m_AlignVert, image->m_bLockAspectRatio, FALSE);
            // The picture is a local that ApplyImage fills and SetImage hands to the gauge; it
            // ends with this block. The diagram image branch in ApplyDiagramKind works the same
            // way.
            CKTImage picture;
            ApplyImage(picture, image->m_Image);
            live->SetImage(picture, FALSE);
        }
    }
}

// Configures plain circular gauges, knobs and analog clocks in one sequence: text and cap, scales,
// pointers, ranges and level bars, and sub-gauges last. Scales must precede whatever names them by
// number. A clock gets a time offset, a plain gauge the shape-area setting and a knob neither of
// the two.
void CKTVisualConstructor::ApplyCircular(CKTCircularGaugeImpl& gauge,
                                         const CKTVisualInfo::XElementCircular& record) const
{
    if (HasTextFormat(record.m_fmtText)) gauge.SetTextFormat(record.m_fmtText);
    gauge.SetCapSize(record.m_dblCapSize);
    auto* clock = dynamic_cast<CKTAnalogClock*>(&gauge);
    if (clock != nullptr) {
        clock->SetTimeOffset(static_cast<const CKTVisualInfo::XElementAnalogClock&>(record).m_TimeOffset, FALSE);
    } else if (dynamic_cast<CKTKnob*>(&gauge) == nullptr) {
        gauge.SetShapeArea(record.m_bShapeArea);
    }
    ApplyCircularScales(gauge, record);
    if (auto* knob = dynamic_cast<CKTKnob*>(&gauge)) {
        ApplyKnobPointer(*knob, record);
    } else {
        ApplyCircularPointers(gauge, record);
    }
    ApplyRangesAndLevelBars(gauge, record);
    // For gauges other than clocks the index is -1, which no loop position equals, so no sub-gauge
    // of theirs is taken for a date indicator.
    const int dateIndex =
        clock != nullptr ? static_cast<const CKTVisualInfo::XElementAnalogClock&>(record).m_nDateIndex : -1;
    for (int i = 0; i < record.m_arSubGauges.GetSize(); ++i) {
        const CKTVisualInfo::XGaugeElement& subRecord = *record.m_arSubGauges[i];
        // Goes back through the virtual CreateGauge, so a sub-gauge is configured like a top-level
        // one, and a circular sub-gauge brings in its own sub-gauges in turn. There is no
        // container to pass, hence the DPI is copied from the parent gauge afterwards.
        CKTBaseVisualObject* made = CreateGauge(subRecord, nullptr);
        auto* sub = dynamic_cast<CKTGaugeImpl*>(made);
        // Covers both an unknown kind, where made is null and the delete does nothing, and an
        // object that is not a gauge, which would otherwise leak because nobody else holds it.
        if (sub == nullptr) {
            delete made;
            continue;
        }
        sub->SetDPI(gauge.GetDPI());
        const CRect& rect = subRecord.m_rect;
        // The rectangle of the record gives the size alone; placement comes from m_Pos and
        // m_ptOffset. A rectangle from (10, 10) to (60, 40) makes a sub-gauge of 50 by 30, and its
        // left and top play no part in this call. After the call this method no longer frees the
        // sub-gauge.
        gauge.AddSubGauge(sub, subRecord.m_Pos, CKTSize(rect.Width(), rect.Height()),
                          CKTPoint(subRecord.m_ptOffset.x, subRecord.m_ptOffset.y), TRUE);
        // The date index counts records, not the sub-gauges that were made. With m_nDateIndex 1
        // and record 0 of unknown kind, record 1 is still the match. A clock that already has a
        // date indicator keeps it, and a sub-gauge that is not numeric stays an ordinary one.
        if (clock != nullptr && i == dateIndex && clock->GetDateIndicator() == nullptr) {
            if (auto* date = dynamic_cast<CKTNumericIndicatorImpl*>(sub)) clock->SetDateIndicator(date);
        }
    }
}

// Returns an item the caller owns, not yet in the diagram, or null when the record is no diagram
// record or its kind cannot be made. As with gauges, the DPI is set before the settings are
// applied.
CKTBaseVisualObject* CKTVisualConstructor::CreateDiagramItem(const CKTVisualInfo::XElement& base,
                                                             CKTVisualContainer* container) const
{
    const auto* record = dynamic_cast<const CKTVisualInfo::XDiagramElement*>(&base);
    if (record == nullptr) return nullptr;
    CKTDiagramVisualObject* item = nullptr;
    // A custom name takes precedence over the element name: a "DiagramShape" record with a custom
    // name is made by the diagram, not by NewDiagramItem. Custom items need a diagram container;
    // with another container, or none, the result is null.
    if (record->GetElementName() == "DiagramCustom" || !record->m_strCustomName.IsEmpty()) {
        auto* diagram = dynamic_cast<CKTDiagramVisualContainer*>(container);
        if (diagram != nullptr) item = diagram->CreateCustomItem(record->m_strCustomName);
    } else {
        item = NewDiagramItem(record->GetElementName());
    }
    if (item == nullptr) return nullptr;
    if (container != nullptr) item->SetDPI(container->GetDPI());
    ApplyDiagramItem(*item, *record);
    return item;
}

// Applies the common look and the labels, then the settings of the kind, then the custom
// properties. Labels are added to those the item already has. A record that is not a diagram
// record gets the basic element settings and nothing more.
void CKTVisualConstructor::ApplyDiagramItem(CKTDiagramVisualObject& item, const CKTVisualInfo::XElement& base) const
{
    ApplyElementBase(item, base);
    const auto* record = dynamic_cast<const CKTVisualInfo::XDiagramElement*>(&base);
    if (record == nullptr) return;
    // The id goes in exactly as recorded. Should the container issue another because this one is
    // taken, m_mapItemIds holds the change, and ApplyConnector uses it to redirect anchors.
    item.SetItemID(CKTDiagramItemID(record->m_idItem.m_nID, record->m_idItem.m_bConnector));
    item.SetItemFillBrush(record->m_brFill);
    item.SetOutlineBrush(record->m_brOutline);
    item.SetShadowBrush(record->m_brShadow);
    item.SetThickness(record->m_dThickness);
    item.SetStrokeStyle(record->m_StrokeStyle);
    for (int i = 0; i < record->m_arDataObjects.GetSize(); ++i) {
        const auto* label = dynamic_cast<const CKTVisualInfo::XDiagramTextData*>(record->m_arDataObjects[i]);
        if (label == nullptr) continue;
        // The label is allocated here and handed to the item, and this method does not free it.
        // Records that are not text data were skipped before the allocation.
        auto* data = new CKTDiagramTextDataObject(label->m_strText, label->m_brText);
        data->SetTextFormat(label->m_fmtText);
        item.AddData(data);
    }
    ApplyDiagramKind(item, *record);
    // Custom properties come after the settings of the kind, so the item is otherwise configured
    // when it receives them. An empty text is not passed on, which leaves any present properties
    // alone.
    if (!record->m_strCustomProps.IsEmpty()) item.SetCustomProperties(record->m_strCustomProps);
}

// Chooses by the type of the live item and then checks that the record fits; a mismatch leaves the
// item with its common settings. The table is tested before the shape, so an item that is both is
// treated as a table and gets its caption settings.
void CKTVisualConstructor::ApplyDiagramKind(CKTDiagramVisualObject& item, const CKTVisualInfo::XElement& base) const
{
    if (auto* connector = dynamic_cast<CKTDiagramConnector*>(&item)) {
        ApplyConnector(*connector, base);
    } else if (auto* table = dynamic_cast<CKTDiagramTableShape*>(&item)) {
        const auto* record = dynamic_cast<const CKTVisualInfo::XElementDiagramTable*>(&base);
        if (record == nullptr) return;
        table->SetShapeType(record->m_shape);
        table->SetShowCaption(record->m_bCaption);
        table->SetCaptionFill(record->m_brCaptionFill);
        table->GetCaption().SetTextData(record->m_dataCaption.m_strText, record->m_dataCaption.m_brText, FALSE);
        table->GetCaption().SetTextFormat(record->m_dataCaption.m_fmtText);
    } else if (auto* shape = dynamic_cast<CKTDiagramShape*>(&item)) {
        if (const auto* record = dynamic_cast<const CKTVisualInfo::XElementDiagramShape*>(&base)) {
            shape->SetShapeType(record->m_shape);
        }
    } else if (auto* image = dynamic_cast<CKTDiagramImageObject*>(&item)) {
        const auto* record = dynamic_cast<const CKTVisualInfo::XElementDiagramImage*>(&base);
        if (record == nullptr) return;
        image->SetImageAlign(record->m_AlignHorz, record->m_AlignVert, record->m_bLockAspectRatio, FALSE);
        image->SetImageOpacity(record->m_dblOpacity, FALSE);
        CKTImage picture;
        ApplyImage(picture, record->m_Image);
        image->SetImage(picture, FALSE);
    }
}

// Sets curve and arrows, turns the recorded points into anchors, and finishes with the shelf or
// elbow settings. Anchors are resolved against the diagram in m_pDiagram, so the items a connector
// attaches to must already be there; that is why a diagram's connectors are built after its other
// items.
void CKTVisualConstructor::ApplyConnector(CKTDiagramConnector& connector, const CKTVisualInfo::XElement& base) const
{
    const auto* record = dynamic_cast<const CKTVisualInfo::XDiagramElementConnector*>(&base);
    if (record == nullptr) return;
    connector.SetCurveType(record->m_curveType);
    const CKTVisualInfo::XDiagramArrow& begin = record->m_arrowBegin;
    connector.SetBeginArrow(begin.m_nShape, begin.m_dLength, begin.m_dWidth);
    connector.SetBeginArrowBrushes(begin.m_brFill, begin.m_brOutline);
    const CKTVisualInfo::XDiagramArrow& end = record->m_arrowEnd;
    connector.SetEndArrow(end.m_nShape, end.m_dLength, end.m_dWidth);
    connector.SetEndArrowBrushes(end.m_brFill, end.m_brOutline);

    std::vector<CKTDiagramAnchorPoint> anchors;
    for (int i = 0; i < record->m_arPoints.GetSize(); ++i) {
        const CKTVisualInfo::XDiagramAnchorPoint& point = *record->m_arPoints[i];
        CKTDiagramItemID id(point.m_idObject.m_nID, point.m_idObject.m_bConnector);
        const CKTPoint at(point.m_point.x, point.m_point.y);
        // Anchors name items by the id in the description, which the container may have replaced.
        // If item 5 was issued as 12, an anchor recorded on 5 is redirected to 12 here. Ids of
        // connectors are not translated.
        if (!id.m_bConnector) {
            const auto renamed = m_mapItemIds.find(id.m_nId);
            if (renamed != m_mapItemIds.end()) id.m_nId = renamed->second;
        }
        // An anchor naming no item of the diagram stays where it is, free.
        const bool known = id.m_nId == -1 || (m_pDiagram != nullptr && m_pDiagram->FindItem(id) != nullptr);
        anchors.push_back(known ? CKTDiagramAnchorPoint::Attached(id, static_cast<UINT>(point.m_nConnectionPort), at)
                                : CKTDiagramAnchorPoint::Free(at));
    }
    // Routed connectors run through four points: the ends of the record, and
    // two inner points the route computes.
    const bool routed = dynamic_cast<CKTDiagramShelfConnector*>(&connector) != nullptr ||
                        dynamic_cast<CKTDiagramElbowConnector*>(&connector) != nullptr;
    // Replaces the recorded list by exactly four anchors. Points A, B, C, D and E become A, a free
    // point at A, a free point at E, and E; the inner points start on the ends until the route
    // moves them. With fewer than two points there are no two ends to use, and the list stays as
    // it is.
    if (routed && anchors.size() >= 2) {
        // The ends are copied, not referenced, because the assignment below replaces the contents
        // of the vector they come from.
        const CKTDiagramAnchorPoint first = anchors.front();
        const CKTDiagramAnchorPoint last = anchors.back();
        anchors = {first, CKTDiagramAnchorPoint::Free(first.m_point), CKTDiagramAnchorPoint::Free(last.m_point), last};
    }
    for (const CKTDiagramAnchorPoint& anchor : anchors) connector.AddAnchorPoint(anchor);
    if (auto* shelf = dynamic_cast<CKTDiagramShelfConnector*>(&connector)) {
        // The shelf offset, like the elbow's orientation and resize handle below, is set after the
        // anchors have been added, when the connector already has its points.
        shelf->SetShelfOffset(static_cast<const CKTVisualInfo::XElementDiagramConnectorShelf&>(*record).m_dShelfOffset);
    } else if (auto* elbow = dynamic_cast<CKTDiagramElbowConnector*>(&connector)) {
        const auto& elbowRecord = static_cast<const CKTVisualInfo::XElementDiagramConnectorElbow&>(*record);
        elbow->SetOrientation(elbowRecord.m_Orientation);
        elbow->SetResizeHandle(elbowRecord.m_ptResizeHandle);
    }
}

// Makes the host object for one of three control kinds; the caller owns it. The class named by the
// record must derive from the base given to FindClass, such as CKTEdit for an edit host. If it
// does not, FindClass answers null and the host object is still made, with a null class.
CKTBaseVisualObject* CKTVisualConstructor::CreateHostedControl(const CKTVisualInfo::XElement& base,
                                                               CKTVisualContainer* container) const
{
    const auto* record = dynamic_cast<const CKTVisualInfo::XControlElement*>(&base);
    if (record == nullptr) return nullptr;
    const CString& kind = record->GetElementName();
    CKTWndHostVisualObject* object = nullptr;
    if (kind == "ControlHost") {
        object = new CKTWndHostVisualObject(nullptr, FindClass(record->m_strRTCName, RUNTIME_CLASS(CWnd)));
    } else if (kind == "ControlEdit") {
        object = new CKTEditVisualObject(nullptr, FindClass(record->m_strRTCName, RUNTIME_CLASS(CKTEdit)));
    } else if (kind == "ControlGrid") {
        object = new CKTGridVisualObject(nullptr, FindClass(record->m_strRTCName, RUNTIME_CLASS(CKTGridCtrl)));
    } else {
        return nullptr;
    }
    if (container != nullptr) object->SetDPI(container->GetDPI());
    ApplyHostedControl(*object, *record);
    return object;
}

// Sets the element base and text format, then the theme list and colours for the type of the
// record. As with gauges, the record and the live object must both fit the edit or grid branch for
// it to act. The text format is passed on as recorded, without a HasTextFormat test.
void CKTVisualConstructor::ApplyHostedControl(CKTWndHostVisualObject& object,
                                              const CKTVisualInfo::XElement& base) const
{
    ApplyElementBase(object, base);
    const auto* record = dynamic_cast<const CKTVisualInfo::XControlElement*>(&base);
    if (record == nullptr) return;
    object.SetTextFormat(record->m_fmtText);
    if (const auto* edit = dynamic_cast<const CKTVisualInfo::XElementControlEdit*>(record)) {
        if (auto* live = dynamic_cast<CKTEditVisualObject*>(&object)) {
            // The record's themes replace the object's, so that applying a
            // record twice leaves one copy of each.
            live->m_editThemes.Clear();
            for (int i = 0; i < edit->m_arColorThemes.GetSize(); ++i) live->m_editThemes.Append(edit->m_arColorThemes[i]);
            live->SetColors(edit->m_Colors);
            live->SetText(edit->m_strText);
            live->SetPrompt(edit->m_strPrompt);
        }
    } else if (const auto* grid = dynamic_cast<const CKTVisualInfo::XElementControlGrid*>(record)) {
        if (auto* live = dynamic_cast<CKTGridVisualObject*>(&object)) {
            // A grid keeps its present themes when the record has none. Edit and host records
            // differ: their lists are cleared in any case, so an empty list there removes the
            // themes.
            if (grid->m_arColorThemes.GetSize() > 0) {
                live->m_gridThemes.Clear();
                for (int i = 0; i < grid->m_arColorThemes.GetSize(); ++i) live->m_gridThemes.Append(grid->m_arColorThemes[i]);
            }
            live->SetColors(grid->m_Colors);
        }
    } else if (const auto* host = dynamic_cast<const CKTVisualInfo::XElementControlHost*>(record)) {
        // The themes of a plain host live in the base object, so no further cast is needed.
        // Clearing before appending keeps repeated use from piling up copies.
        object.m_themes.Clear();
        for (int i = 0; i < host->m_arColorThemes.GetSize(); ++i) object.m_themes.Append(host->m_arColorThemes[i]);
        object.SetColors(host->m_Colors);
    }
}
