// The diagram-item and gauge branches of the collector.
#include "toolkit/visualctrl/description/KTVisualCollector.h"

#include "toolkit/core/KTImage.h"
#include "toolkit/diagrams/KTDiagramConnector.h"
#include "toolkit/diagrams/KTDiagramElbowConnector.h"
#include "toolkit/diagrams/KTDiagramImageObject.h"
#include "toolkit/diagrams/KTDiagramShape.h"
#include "toolkit/diagrams/KTDiagramShelfConnector.h"
#include "toolkit/diagrams/KTDiagramTableShape.h"
#include "toolkit/diagrams/KTDiagramTextDataObject.h"
#include "toolkit/diagrams/KTDiagramVisualObject.h"
#include "toolkit/gauges/KTAnalogClock.h"
#include "toolkit/gauges/KTCircularGaugeImpl.h"
#include "toolkit/gauges/KTCircularGaugePointer.h"
#include "toolkit/gauges/KTCircularGaugeScale.h"
#include "toolkit/gauges/KTCircularProgressIndicatorImpl.h"
#include "toolkit/gauges/KTColorIndicatorImpl.h"
#include "toolkit/gauges/KTDigitalClock.h"
#include "toolkit/gauges/KTGaugeColoredRangeObject.h"
#include "toolkit/gauges/KTGaugeLevelBarObject.h"
#include "toolkit/gauges/KTImageGaugeImpl.h"
#include "toolkit/gauges/KTKnob.h"
#include "toolkit/gauges/KTKnobPointer.h"
#include "toolkit/gauges/KTLinearGaugeImpl.h"
#include "toolkit/gauges/KTLinearGaugePointer.h"
#include "toolkit/gauges/KTNumericDateTimeIndicatorImpl.h"
#include "toolkit/gauges/KTNumericIndicatorImpl.h"
#include "toolkit/gauges/KTStaticFrameImpl.h"
#include "toolkit/gauges/KTStaticGaugeImpl.h"
#include "toolkit/gauges/KTSwitchImpl.h"
#include "toolkit/gauges/KTTextGaugeImpl.h"
#include "toolkit/visual/description/KTVisualInfoDiagrams.h"
#include "toolkit/visual/description/KTVisualInfoGauges.h"
#include "toolkit/visual/description/KTVisualInfoIndicators.h"
#include "toolkit/visual/description/KTVisualInfoNumeric.h"

namespace {

// Used for both ends of a connector, with the caller choosing which arrow goes to which record.
void CollectArrow(const CKTDiagramArrow& arrow, CKTVisualInfo::XDiagramArrow& record)
{
    record.m_nShape = arrow.m_nType;
    record.m_dLength = arrow.m_dblLength;
    record.m_dWidth = arrow.m_dblWidth;
    record.m_brFill = arrow.m_brFill;
    record.m_brOutline = arrow.m_brOutline;
}

// Appends in index order and does not clear the list first. Theme n of the live object becomes
// entry n of the record only if the list was empty, so each list is filled by one call.
template <typename Colors, typename List>
void AppendThemes(const CKTGaugeColorThemes<Colors>& themes, List& list)
{
    for (int i = 0; i < themes.GetCount(); ++i) list.Add(themes.GetAt(i));
}

// The part common to linear and circular scales. The current colours and the list of themes are
// stored separately, so colours that match no theme are kept too.
void CollectScale(const CKTGaugeScaleObject& scale, CKTVisualInfo::XGaugeScale& record)
{
    record.m_dblStart = scale.m_dblStart;
    record.m_dblFinish = scale.m_dblFinish;
    record.m_dblStep = scale.m_dblStep;
    record.m_strLabelFormat = scale.m_strLabelFormat;
    record.m_dblMajorTickMarkStep = scale.m_dblMajorTickMarkStep;
    record.m_dblMinorTickMarkSize = scale.m_dblMinorTickMarkSize;
    record.m_dblMajorTickMarkSize = scale.m_dblMajorTickMarkSize;
    record.m_MinorTickMarkStyle = scale.m_nMinorTickMarkStyle;
    record.m_MajorTickMarkStyle = scale.m_nMajorTickMarkStyle;
    record.m_MinorTickMarkPosition = scale.m_nMinorTickMarkPosition;
    record.m_dblOffsetFromFrame = scale.m_dblOffsetFromFrame;
    record.m_Colors = scale.GetColors();
    AppendThemes(scale.GetColorThemes(), record.m_arColorThemes);
}

// The caller says which shape the gauge has, and that alone picks the record type; the scale's own
// kind is looked at later and just for the additional angles and options.
void CollectScales(const CKTGaugeImpl& gauge, CKTVisualInfo::XGaugeElement& record, BOOL circular)
{
    for (int i = 0; i < gauge.GetScalesCount(); ++i) {
        const CKTGaugeScaleObject* scale = gauge.GetScale(i);
        if (scale == nullptr) continue;
        if (!circular) {
            auto* made = new CKTVisualInfo::XLinearScale;
            CollectScale(*scale, *made);
            record.m_arScales.Add(made);
            continue;
        }
        auto* made = new CKTVisualInfo::XCircularScale;
        CollectScale(*scale, *made);
        // A scale of another kind in a circular gauge still gets a circular record; its angles and
        // options then keep their constructed values.
        if (const auto* round = dynamic_cast<const CKTCircularGaugeScale*>(scale)) {
            made->m_dblStartAngle = round->m_dblStartAngle;
            made->m_dblFinishAngle = round->m_dblFinishAngle;
            made->m_bRotateLabels = round->m_bRotateLabels;
            made->m_bEquidistantLabels = round->m_bEquidistantLabels;
            made->m_bIsClosed = round->m_bIsClosed;
            made->m_bDrawLastTickMark = round->m_bDrawLastTickMark;
            made->m_bAnimationThroughStart = round->m_bAnimationThroughStart;
        }
        record.m_arScales.Add(made);
    }
}

// Works on the part common to knob, circular and linear pointers; size, width and style are
// written by the caller. With withValue FALSE the record's value stays as constructed.
void CollectPointerBase(const CKTGaugeDataObject& pointer, CKTVisualInfo::XGaugeData& record, BOOL withValue)
{
    record.m_nScale = pointer.m_nScale;
    if (withValue) record.m_dblValue = pointer.GetValue();
    record.m_Colors = pointer.GetColors();
    AppendThemes(pointer.GetColorThemes(), record.m_arColorThemes);
}

// The shape of the gauge decides the type of a range record, while level bars use one record type
// for both shapes. Null entries are passed over in both loops.
void CollectRangesAndLevelBars(const CKTGaugeImpl& gauge, CKTVisualInfo::XGaugeElement& record, BOOL circular)
{
    for (int i = 0; i < gauge.GetColoredRangesCount(); ++i) {
        const CKTGaugeColoredRangeObject* range = gauge.GetColoredRange(i);
        if (range == nullptr) continue;
        // The cast gives both arms of the conditional the same type; pointers to two sibling
        // records have no common type the compiler would choose by itself.
        CKTVisualInfo::XGaugeColoredRange* made = circular
                                                      ? static_cast<CKTVisualInfo::XGaugeColoredRange*>(
                                                            new CKTVisualInfo::XCircularColoredRange)
                                                      : new CKTVisualInfo::XLinearColoredRange;
        made->m_nScale = range->m_nScale;
        made->m_dblStartValue = range->m_dblStartValue;
        made->m_dblFinishValue = range->m_dblFinishValue;
        made->m_dblStartWidth = range->m_dblStartWidth;
        made->m_dblFinishWidth = range->m_dblFinishWidth;
        made->m_dblOffsetFromFrame = range->m_dblOffsetFromFrame;
        made->m_Colors = range->GetColors();
        AppendThemes(range->GetColorThemes(), made->m_arColorThemes);
        record.m_arRanges.Add(made);
    }
    for (int i = 0; i < gauge.GetLevelBarsCount(); ++i) {
        const CKTGaugeLevelBarObject* bar = gauge.GetLevelBar(i);
        if (bar == nullptr) continue;
        auto* made = new CKTVisualInfo::XGaugeLevelBar;
        made->m_nScale = bar->m_nScale;
        made->m_dblValue = bar->m_dblValue;
        made->m_dblWidth = bar->m_dblWidth;
        made->m_dblOffsetFromFrame = bar->m_dblOffsetFromFrame;
        made->m_Style = bar->m_nStyle;
        made->m_Colors = bar->GetColors();
        AppendThemes(bar->GetColorThemes(), made->m_arColorThemes);
        record.m_arLevelBars.Add(made);
    }
}

// Copies how date and time are shown, not the moment itself. The value, or a clock's time offset,
// is left to CollectNumeric.
void CollectDateTime(const CKTNumericDateTimeIndicatorImpl& indicator, CKTVisualInfo::XElementNumericDateTime& record)
{
    record.m_DateTimeStyle = indicator.m_nDateTimeStyle;
    record.m_DateFormat = indicator.m_nDateFormat;
    record.m_DateParts = indicator.m_nDateParts;
    record.m_YearDigits = indicator.m_nYearDigits;
    record.m_MonthLeadingZeros = indicator.m_nMonthLeadingZeros;
    record.m_DayLeadingZeros = indicator.m_nDayLeadingZeros;
    record.m_DateSeparator = indicator.m_nDateSeparator;
    record.m_TimeFormat = indicator.m_nTimeFormat;
    record.m_TimeParts = indicator.m_nTimeParts;
    record.m_HourLeadingZeros = indicator.m_nHourLeadingZeros;
    record.m_TimeSeparator = indicator.m_nTimeSeparator;
    record.m_MarkerPosition = indicator.m_nMarkerPosition;
    record.m_MarkerCellType = indicator.m_nMarkerCellType;
    record.m_MarkerAlignVert = indicator.m_nMarkerAlignVert;
    record.m_MarkerSeparator = indicator.m_nMarkerSeparator;
}

}  // namespace

// ---- diagram items ----

CKTVisualInfo::XDiagramElement* CKTVisualCollector::CollectDiagramItem(CKTDiagramVisualObject& item)
{
    // Tests run from the special to the general and the first match wins. An object that is both a
    // table and a shape gets a table record; with the tests the other way round its caption would
    // be lost. Each branch sets made, so the result is not null, unlike that of CollectGauge.
    CKTVisualInfo::XDiagramElement* made = nullptr;
    if (auto* connector = dynamic_cast<CKTDiagramConnector*>(&item)) {
        CKTVisualInfo::XDiagramElementConnector* record = nullptr;
        // The shelf is tested before the elbow, so a connector that passes both tests keeps its
        // shelf offset. The special values are written while the pointer still has its exact type;
        // the steps after the branch work through the common connector record.
        if (auto* shelf = dynamic_cast<CKTDiagramShelfConnector*>(connector)) {
            auto* shelfRecord = new CKTVisualInfo::XElementDiagramConnectorShelf;
            shelfRecord->m_dShelfOffset = shelf->GetShelfOffset();
            record = shelfRecord;
        } else if (auto* elbow = dynamic_cast<CKTDiagramElbowConnector*>(connector)) {
            auto* elbowRecord = new CKTVisualInfo::XElementDiagramConnectorElbow;
            elbowRecord->m_Orientation = elbow->GetOrientationSetting();
            elbowRecord->m_ptResizeHandle = elbow->GetResizeHandle();
            record = elbowRecord;
        } else {
            record = new CKTVisualInfo::XElementDiagramConnector;
        }
        CollectDiagramBase(item, *record);
        record->m_curveType = connector->GetCurveType();
        CollectArrow(connector->GetBeginArrow(), record->m_arrowBegin);
        CollectArrow(connector->GetEndArrow(), record->m_arrowEnd);
        // The points are stored in their order along the connector. Each carries the ID of the
        // object it is attached to, as a number together with the connector flag, and the port on
        // it.
        for (const CKTDiagramAnchorPoint& anchor : connector->GetAnchorPoints()) {
            auto* point = new CKTVisualInfo::XDiagramAnchorPoint;
            point->m_idObject.m_nID = anchor.m_idObject.m_nId;
            point->m_idObject.m_bConnector = anchor.m_idObject.m_bConnector;
            point->m_nConnectionPort = static_cast<int>(anchor.m_nConnectionPort);
            // Coordinates lose their fraction toward zero: (12.7, -3.2) is stored as (12, -3).
            point->m_point = CPoint(static_cast<int>(anchor.m_point.x), static_cast<int>(anchor.m_point.y));
            record->m_arPoints.Add(point);
        }
        made = record;
    } else if (auto* table = dynamic_cast<CKTDiagramTableShape*>(&item)) {
        auto* record = new CKTVisualInfo::XElementDiagramTable;
        CollectDiagramBase(item, *record);
        record->m_shape = table->GetShapeType();
        record->m_bCaption = table->IsShowCaption();
        record->m_brCaptionFill = table->GetCaptionFill();
        // The caption is a member of the record, so its text, brush and format are copied into it.
        // It does not join the labels CollectDiagramBase adds to m_arDataObjects.
        CKTDiagramTextDataObject& caption = table->GetCaption();
        record->m_dataCaption.m_strText = caption.GetText();
        record->m_dataCaption.m_brText = caption.GetTextBrush();
        record->m_dataCaption.m_fmtText = caption.GetTextFormat();
        made = record;
    } else if (auto* shape = dynamic_cast<CKTDiagramShape*>(&item)) {
        auto* record = new CKTVisualInfo::XElementDiagramShape;
        CollectDiagramBase(item, *record);
        record->m_shape = shape->GetShapeType();
        made = record;
    } else if (auto* image = dynamic_cast<CKTDiagramImageObject*>(&item)) {
        auto* record = new CKTVisualInfo::XElementDiagramImage;
        CollectDiagramBase(item, *record);
        record->m_AlignHorz = image->GetHorzAlign();
        record->m_AlignVert = image->GetVertAlign();
        record->m_bLockAspectRatio = image->IsLockAspectRatio();
        record->m_dblOpacity = image->GetImageOpacity();
        CollectImage(image->GetImage(), record->m_Image);
        made = record;
    } else {
        // A diagram item of another kind is still described, by the common values and whatever
        // GetCustomProperties returns below.
        made = new CKTVisualInfo::XElementDiagramCustom;
        CollectDiagramBase(item, *made);
    }
    // Asked for every kind, not just the custom one, so a subclass of a known shape can carry its
    // own name and properties. It has to follow the branches, as made is null until one of them
    // has run.
    item.GetCustomProperties(made->m_strCustomName, made->m_strCustomProps);
    return made;
}

// Fills what connectors, tables, shapes, images and custom items share. Each branch calls it once;
// a second call would add the labels again, because they are appended.
void CKTVisualCollector::CollectDiagramBase(CKTDiagramVisualObject& item, CKTVisualInfo::XDiagramElement& record)
{
    CollectBaseElement(item, record);
    for (int i = 0; i < item.GetDataCount(); ++i) {
        // The cast gives null for a missing data object and for one that is not text, and both are
        // skipped. Data objects of the kinds text, other, text give two labels, the second with
        // index 1 instead of 2.
        const auto* label = dynamic_cast<const CKTDiagramTextDataObject*>(item.GetDataObject(i));
        if (label == nullptr) continue;
        auto* made = new CKTVisualInfo::XDiagramTextData;
        made->m_strText = label->GetText();
        made->m_brText = label->GetTextBrush();
        made->m_fmtText = label->GetTextFormat();
        record.m_arDataObjects.Add(made);
    }
    record.m_idItem.m_nID = item.GetItemID().m_nId;
    record.m_idItem.m_bConnector = item.GetItemID().m_bConnector;
    record.m_brFill = item.GetFillBrush();
    record.m_brOutline = item.GetOutlineBrush();
    record.m_brShadow = item.GetShadowBrush();
    record.m_dThickness = item.GetThickness();
    record.m_StrokeStyle = item.GetStrokeStyle();
}

// ---- gauges ----

void CKTVisualCollector::CollectGaugeBase(CKTGaugeImpl& gauge, CKTVisualInfo::XGaugeElement& record)
{
    // Common to all gauge branches, top-level gauges and sub-gauges alike; position and offset are
    // written for both. It calls CollectBaseElement itself, so a branch must not do so as well.
    CollectBaseElement(gauge, record);
    record.m_nFrameSize = gauge.m_nFrameSize;
    record.m_Pos = gauge.GetSubGaugePosition();
    record.m_bIsInteractive = gauge.m_bIsInteractive;
    record.m_strToolTip = gauge.GetToolTipText();
    record.m_strDescription = gauge.GetToolTipDescription();
    record.m_dblRadius = gauge.m_dblCornerRadius;
    // The offset is cut toward zero: 4.8 becomes 4 and -4.8 becomes -4.
    record.m_ptOffset = CPoint(static_cast<int>(gauge.GetSubGaugeOffset().x),
                               static_cast<int>(gauge.GetSubGaugeOffset().y));
}

// Chooses the branch for a gauge, both for CollectElement and for the sub-gauges of a circular
// gauge. Each branch uses static_cast on its argument, so the test here is its precondition. Null
// means that no branch fits; CollectCircular skips such a sub-gauge and CollectElement passes the
// null on.
CKTVisualInfo::XGaugeElement* CKTVisualCollector::CollectGauge(CKTGaugeImpl& gauge)
{
    // Tested before the circular gauge, so that an indicator which is also a circular gauge gets
    // its progress record and not a plain circular one.
    if (gauge.IsKindOf(RUNTIME_CLASS(CKTCircularProgressIndicatorImpl))) return CollectProgress(gauge);
    if (gauge.IsKindOf(RUNTIME_CLASS(CKTCircularGaugeImpl))) return CollectCircular(gauge);
    if (gauge.IsKindOf(RUNTIME_CLASS(CKTLinearGaugeImpl))) return CollectLinear(gauge);
    if (gauge.IsKindOf(RUNTIME_CLASS(CKTNumericIndicatorImpl))) return CollectNumeric(gauge);
    if (gauge.IsKindOf(RUNTIME_CLASS(CKTStaticGaugeImpl))) return CollectStatic(gauge);
    return nullptr;
}

// Describes the indicator by its options, colours and caption. CollectScales and the pointer loop
// are not used: range, step and value are fields of the record itself.
CKTVisualInfo::XGaugeElement* CKTVisualCollector::CollectProgress(CKTGaugeImpl& base)
{
    auto& indicator = static_cast<CKTCircularProgressIndicatorImpl&>(base);
    auto* record = new CKTVisualInfo::XElementCircularProgress;
    CollectGaugeBase(indicator, *record);
    record->m_ProgressColors = indicator.GetProgressColors();
    const CKTCircularProgressIndicatorOptions& options = indicator.GetOptions();
    record->m_bMarquee = options.m_bMarqueeStyle;
    record->m_dblWidth = options.m_dblProgressWidth;
    record->m_ShapeType = options.m_nShape;
    record->m_bFadeColor = options.m_bFadeColor;
    record->m_bFadeSize = options.m_bFadeSize;
    record->m_bClockwise = options.m_bClockwise;
    record->m_strValueFormat = options.m_strValueFormat;
    record->m_strTrailingSign = options.m_strLabel;
    record->m_dblTrailingSignRatio = options.m_dblLabelSizeRatio;
    // In marquee style there is no progress to describe, so range, step and value keep their
    // constructed values. In the other style GetRange writes both ends straight into the record.
    if (!options.m_bMarqueeStyle) {
        indicator.GetRange(record->m_dblStart, record->m_dblFinish);
        record->m_dblStep = indicator.GetStep(FALSE);
        record->m_dblValue = indicator.GetProgressValue();
    }
    record->m_strText = indicator.GetCaption();
    // The progress themes have a list of their own in the record, m_arProgressThemes, because they
    // come from m_states and not from a list of gauge themes.
    AppendThemes(indicator.m_states, record->m_arProgressThemes);
    return record;
}

// One function for knobs, analog clocks and plain circular gauges. It makes the exact record first
// and then fills it through the common XElementCircular pointer. The knob and clock variables are
// used again further down, for the pointers and the date display.
CKTVisualInfo::XGaugeElement* CKTVisualCollector::CollectCircular(CKTGaugeImpl& base)
{
    auto& gauge = static_cast<CKTCircularGaugeImpl&>(base);
    auto* clock = dynamic_cast<CKTAnalogClock*>(&gauge);
    const BOOL knob = gauge.IsKindOf(RUNTIME_CLASS(CKTKnob));
    CKTVisualInfo::XElementCircular* record = nullptr;
    if (knob) {
        record = new CKTVisualInfo::XElementKnob;
    } else if (clock != nullptr) {
        auto* clockRecord = new CKTVisualInfo::XElementAnalogClock;
        clockRecord->m_bSecondsSmoothMovement = clock->IsSecondHandAnimated();
        clockRecord->m_TimeOffset = clock->GetTimeOffset();
        record = clockRecord;
    } else {
        record = new CKTVisualInfo::XElementCircular;
        // Written for a plain gauge alone; the records of a knob and a clock keep the constructed
        // value.
        record->m_bShapeArea = gauge.IsShapeArea();
    }
    CollectGaugeBase(gauge, *record);
    record->m_Colors = gauge.GetColors();
    record->m_fmtText = gauge.GetTextFormat();
    record->m_dblCapSize = gauge.GetStoredCapSize();
    CollectScales(gauge, *record, TRUE);

    for (int i = 0; i < gauge.GetPointersCount(); ++i) {
        const CKTGaugeDataObject* pointer = gauge.GetPointer(i);
        if (pointer == nullptr) continue;
        // A knob takes knob pointers and the other gauges take circular ones. A pointer of the
        // wrong kind gives null from the cast and is left out before a record is made for it, so
        // nothing has to be freed.
        if (knob) {
            const auto* live = dynamic_cast<const CKTKnobPointer*>(pointer);
            if (live == nullptr) continue;
            auto* made = new CKTVisualInfo::XKnobPointer;
            made->m_dblOffsetFromCenter = live->m_dblOffsetFromCenter;
            made->m_dblWidth = live->m_dblWidth;
            made->m_Style = live->m_nStyle;
            CollectPointerBase(*live, *made, TRUE);
            record->m_arPointers.Add(made);
            continue;
        }
        const auto* live = dynamic_cast<const CKTCircularGaugePointer*>(pointer);
        if (live == nullptr) continue;
        auto* made = new CKTVisualInfo::XCircularPointer;
        made->m_dblSize = live->m_dblSize;
        made->m_dblWidth = live->m_dblWidth;
        made->m_bExtraLen = live->m_bExtraLen;
        made->m_Style = live->m_nStyle;
        // A clock's hands take their values from the time.
        CollectPointerBase(*live, *made, clock == nullptr);
        record->m_arPointers.Add(made);
    }
    CollectRangesAndLevelBars(gauge, *record, TRUE);

    // "DATE_INDEX" counts the records written, so that a sub-gauge of a kind
    // left out before the date display does not shift it.
    BOOL dateFound = FALSE;
    // CollectGauge leads back here for a circular sub-gauge, so nested gauges are described to
    // their full depth. Their rectangles are not shifted, because CollectContainer moves the
    // elements it adds itself.
    for (int i = 0; i < gauge.GetSubGaugesCount(); ++i) {
        CKTGaugeImpl* sub = gauge.GetSubGauge(i);
        if (sub == nullptr) continue;
        CKTVisualInfo::XGaugeElement* made = CollectGauge(*sub);
        if (made == nullptr) continue;
        // The index is taken before Add, when the array's size is the position the new record will
        // get. If the first sub-gauge is of an unknown kind and the second is the date display,
        // the size is still 0 and m_nDateIndex becomes 0, although the live index is 1. The cast
        // relies on the clock branch above, which made an XElementAnalogClock.
        if (clock != nullptr && !dateFound && sub == clock->GetDateIndicator()) {
            static_cast<CKTVisualInfo::XElementAnalogClock*>(record)->m_nDateIndex =
                static_cast<int>(record->m_arSubGauges.GetSize());
            dateFound = TRUE;
        }
        record->m_arSubGauges.Add(made);
    }
    for (int i = 0; i < gauge.m_arColorThemes.GetSize(); ++i) record->m_arColorThemes.Add(gauge.m_arColorThemes[i]);
    return record;
}

// Follows the order of the circular branch: base values, own values, scales, pointers, then ranges
// and level bars.
CKTVisualInfo::XGaugeElement* CKTVisualCollector::CollectLinear(CKTGaugeImpl& base)
{
    auto& gauge = static_cast<CKTLinearGaugeImpl&>(base);
    auto* record = new CKTVisualInfo::XElementLinear;
    CollectGaugeBase(gauge, *record);
    record->m_Colors = gauge.GetColors();
    record->m_fmtText = gauge.GetTextFormat();
    record->m_bIsVertical = gauge.IsVerticalGauge();
    // FALSE selects the linear scale records; the call for ranges and level bars below must pass
    // the same value, or the record would mix both shapes.
    CollectScales(gauge, *record, FALSE);
    for (int i = 0; i < gauge.GetPointersCount(); ++i) {
        // GetLinearPointer gives the pointer in its own type, so no cast is needed as it is for
        // circular gauges; null is passed over.
        const CKTLinearGaugePointer* live = gauge.GetLinearPointer(i);
        if (live == nullptr) continue;
        auto* made = new CKTVisualInfo::XLinearPointer;
        made->m_dblSize = live->m_dblSize;
        made->m_dblWidth = live->m_dblWidth;
        made->m_Style = live->m_nStyle;
        made->m_Position = live->m_nPosition;
        CollectPointerBase(*live, *made, TRUE);
        record->m_arPointers.Add(made);
    }
    CollectRangesAndLevelBars(gauge, *record, FALSE);
    AppendThemes(gauge.m_themes, record->m_arColorThemes);
    return record;
}

// Serves plain numbers, date and time displays and digital clocks. The record type is chosen
// first, and the last part then writes just the values that have a meaning for that kind.
CKTVisualInfo::XGaugeElement* CKTVisualCollector::CollectNumeric(CKTGaugeImpl& base)
{
    auto& indicator = static_cast<CKTNumericIndicatorImpl&>(base);
    auto* dateTime = dynamic_cast<CKTNumericDateTimeIndicatorImpl*>(&indicator);
    auto* clock = dynamic_cast<CKTDigitalClock*>(&indicator);
    CKTVisualInfo::XElementNumeric* record = nullptr;
    // The clock is tested before the date and time display, since an object can be both; the wrong
    // order would make a record without room for animation time and time offset.
    if (clock != nullptr) {
        record = new CKTVisualInfo::XElementDigitalClock;
    } else if (dateTime != nullptr) {
        record = new CKTVisualInfo::XElementNumericDateTime;
    } else {
        record = new CKTVisualInfo::XElementNumeric;
    }
    CollectGaugeBase(indicator, *record);
    record->m_Colors = indicator.GetColors();
    record->m_fmtText = indicator.GetTextFormat();
    record->m_bTextFormatAutoSize = indicator.m_bTextFormatAutoSize;
    // With automatic sizing the size in the live format is not the one to keep. The record's
    // format gets m_fTextFormatSize in its place, so this must come after the format is assigned.
    if (record->m_bTextFormatAutoSize) record->m_fmtText.SetFontSize(indicator.m_fTextFormatSize);
    record->m_Style = indicator.GetStyle();
    record->m_DigitType = indicator.GetDigitType();
    record->m_State = indicator.GetState();
    record->m_nSeparatorWidth = indicator.m_nSeparatorWidth;
    record->m_bInvisibleSegments = indicator.m_bInvisibleSegments;
    record->m_AlignHorz = indicator.m_nAlignHorz;
    record->m_AlignVert = indicator.m_nAlignVert;
    if (dateTime != nullptr) {
        // For a digital clock the record is an XElementDigitalClock, so this cast relies on that
        // type being derived from XElementNumericDateTime.
        auto& dateRecord = static_cast<CKTVisualInfo::XElementNumericDateTime&>(*record);
        CollectDateTime(*dateTime, dateRecord);
        // A clock takes its value from the time, so its offset and animation time are stored and
        // no value. A date and time display that is not a clock stores its value.
        if (clock != nullptr) {
            auto& clockRecord = static_cast<CKTVisualInfo::XElementDigitalClock&>(*record);
            clockRecord.m_nAnimationTime = clock->GetAnimationTime();
            clockRecord.m_TimeOffset = clock->GetTimeOffset();
        } else {
            record->m_dblValue = indicator.GetValue(0);
        }
    } else {
        // Cells, decimals, sign and zeros describe a plain number; for the date and time kinds
        // they keep their constructed values.
        record->m_Format = indicator.GetFormat();
        record->m_nCells = indicator.GetCells();
        record->m_nDecimals = indicator.m_nDecimals;
        record->m_bSign = indicator.m_bSign;
        record->m_bDecimalPoint = indicator.m_bDecimalPoint;
        record->m_bLeadingZeros = indicator.m_bLeadingZeros;
        record->m_dblValue = indicator.GetValue(0);
    }
    AppendThemes(indicator.m_themes, record->m_arColorThemes);
    return record;
}

// Each branch makes its exact record, fills the gauge base and adds its own values; the fill,
// outline, opacity, flags and base themes that all of them share follow at the end.
CKTVisualInfo::XGaugeElement* CKTVisualCollector::CollectStatic(CKTGaugeImpl& base)
{
    auto& gauge = static_cast<CKTStaticGaugeImpl&>(base);
    CKTVisualInfo::XStaticGaugeElement* record = nullptr;
    if (auto* lamp = dynamic_cast<CKTColorIndicatorImpl*>(&gauge)) {
        auto* made = new CKTVisualInfo::XElementColor;
        CollectGaugeBase(gauge, *made);
        made->m_Colors = lamp->GetLampColors();
        made->m_Style = lamp->GetStyle();
        made->m_bStretched = lamp->IsStretched();
        // Lamp, text and switch have two theme lists: their own states go to m_arColorThemesOwn,
        // and the base gauge's m_themes go to m_arColorThemes in the common part.
        AppendThemes(lamp->m_states, made->m_arColorThemesOwn);
        record = made;
    } else if (auto* text = dynamic_cast<CKTTextGaugeImpl*>(&gauge)) {
        auto* made = new CKTVisualInfo::XElementText;
        CollectGaugeBase(gauge, *made);
        // Of the colours a text gauge has just the text brush set; its fill and outline come from
        // the common part below.
        made->m_Colors.m_brText = text->GetTextBrush();
        made->m_fmtText = text->GetTextFormat();
        made->m_strText = text->GetText();
        AppendThemes(text->m_states, made->m_arColorThemesOwn);
        record = made;
    } else if (auto* image = dynamic_cast<CKTImageGaugeImpl*>(&gauge)) {
        auto* made = new CKTVisualInfo::XElementImage;
        CollectGaugeBase(gauge, *made);
        made->m_AlignHorz = image->m_nHorzAlign;
        made->m_AlignVert = image->m_nVertAlign;
        made->m_bLockAspectRatio = image->m_bLockAspectRatio;
        // Without kTreeMapChildrenAndImages this writes nothing, and the image gauge is described
        // by its alignment and aspect setting.
        CollectImage(image->GetImage(), made->m_Image);
        record = made;
    } else if (auto* toggle = dynamic_cast<CKTSwitchImpl*>(&gauge)) {
        auto* made = new CKTVisualInfo::XElementSwitch;
        CollectGaugeBase(gauge, *made);
        made->m_Colors = toggle->GetSwitchColors();
        made->m_Style = toggle->GetStyle();
        made->m_fmtLabel = toggle->GetTextFormat();
        made->m_strLabelOff = toggle->GetLabelOff();
        made->m_strLabelOn = toggle->GetLabelOn();
        made->m_bDrawTextLabels = toggle->m_drawLabels;
        made->m_bValue = toggle->GetState();
        made->m_nAnimationTime = toggle->GetAnimationTime();
        AppendThemes(toggle->m_colorStates, made->m_arColorThemesOwn);
        record = made;
    } else if (auto* frame = dynamic_cast<CKTStaticFrameImpl*>(&gauge)) {
        auto* made = new CKTVisualInfo::XElementFrame;
        CollectGaugeBase(gauge, *made);
        made->m_strokeStyle = frame->GetStrokeStyle();
        made->m_dblFrameSize = frame->GetFrameSizeDouble();
        // Replaces the frame size CollectGaugeBase has written, so it must stay after that call.
        // The exact size is kept beside it: 2.5 is stored as 2.5 and as 2.
        made->m_nFrameSize = static_cast<int>(made->m_dblFrameSize);
        record = made;
    } else {
        // No record has been made at this point, so returning null leaves nothing to free.
        return nullptr;
    }
    // Reached with a record in hand, because the branch for unknown kinds has returned. These
    // values are read through the base gauge and so are the same for all five kinds.
    record->m_brFill = gauge.GetFillBrush();
    record->m_brOutline = gauge.GetOutlineBrush();
    record->m_dblOpacity = gauge.GetOpacity();
    record->m_dwDrawFlags = gauge.GetDrawFlags();
    AppendThemes(gauge.m_themes, record->m_arColorThemes);
    return record;
}
