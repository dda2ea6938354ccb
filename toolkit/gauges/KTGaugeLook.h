// Where the gauge colour sets of style 5 come from: the current look fills
// them. Until a look registers its own fillers the base look's colours,
// built from the global system colours, are used. The switch's colours come
// from the look the same way; without a look they keep their defaults. The
// colour record of the charts that follow the look comes from it as well.
#pragma once

#include <afx.h>

class CKTCircularGaugeColors;
class CKTLinearGaugeColors;
class CKTNumericIndicatorColors;
struct CKTSwitchColors;
struct CKTGaugeColorRecord;

namespace KTGaugeLook {

using CircularFiller = void (*)(CKTCircularGaugeColors& colors);
using LinearFiller = void (*)(CKTLinearGaugeColors& colors);
using NumericFiller = void (*)(CKTNumericIndicatorColors& colors, int style);

// The base look's colours, built from the global system colours.
void FillCircularBase(CKTCircularGaugeColors& colors);
void FillLinearBase(CKTLinearGaugeColors& colors);

// Null restores the base look's filler.
void SetFillers(CircularFiller circular, LinearFiller linear);
void FillCircular(CKTCircularGaugeColors& colors);
void FillLinear(CKTLinearGaugeColors& colors);
// The base look keeps the built-in numeric colours of the style.
void SetNumericFiller(NumericFiller numeric);
void FillNumeric(CKTNumericIndicatorColors& colors, int style);
using SwitchFiller = void (*)(CKTSwitchColors& colors);
// Null leaves switch colour sets as they are made.
void SetSwitchFiller(SwitchFiller filler);
void FillSwitch(CKTSwitchColors& colors);
// The look's colour record for charts that follow it; the answer is the
// look's dark flag. Without a look: background and plot the window colour,
// line the window text colour, dark only in high contrast.
using RecordFiller = BOOL (*)(CKTGaugeColorRecord& record);
// Null restores the base filler.
void SetRecordFiller(RecordFiller filler);
BOOL FillRecord(CKTGaugeColorRecord& record);
// The base look's entries of the record (the other entries left as they are).
void FillRecordBase(CKTGaugeColorRecord& record);

}  // namespace KTGaugeLook
