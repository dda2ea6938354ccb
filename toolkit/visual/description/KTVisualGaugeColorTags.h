// Readers and writers of the gauge colour records in visual descriptions.
// Writers put out every brush, empty ones too, in the record's item order;
// readers take each brush item found by name and leave a brush whose item
// is absent as it was. Readers always return TRUE.
#pragma once

#include <afx.h>

#include "toolkit/visual/KTSwitchColors.h"
#include "toolkit/gauges/KTCircularGaugeColors.h"
#include "toolkit/gauges/KTCircularProgressIndicatorColors.h"
#include "toolkit/gauges/KTNumericIndicatorColors.h"
#include "toolkit/gauges/KTGaugeColors.h"
#include "toolkit/gauges/KTLinearGaugeColors.h"
#include "toolkit/gauges/KTTextGaugeColors.h"

BOOL ReadCircularGaugeColors(const CString& text, CKTCircularGaugeColors& colors);
void WriteCircularGaugeColors(CString& text, const CKTCircularGaugeColors& colors);
BOOL ReadLinearGaugeColors(const CString& text, CKTLinearGaugeColors& colors);
void WriteLinearGaugeColors(CString& text, const CKTLinearGaugeColors& colors);
BOOL ReadGaugeScaleColors(const CString& text, CKTGaugeScaleColors& colors);
void WriteGaugeScaleColors(CString& text, const CKTGaugeScaleColors& colors);
BOOL ReadGaugeRangeColors(const CString& text, CKTGaugeRangeColors& colors);
void WriteGaugeRangeColors(CString& text, const CKTGaugeRangeColors& colors);
BOOL ReadGaugeLevelBarColors(const CString& text, CKTGaugeLevelBarColors& colors);
void WriteGaugeLevelBarColors(CString& text, const CKTGaugeLevelBarColors& colors);
BOOL ReadGaugeColors(const CString& text, CKTGaugeColors& colors);
void WriteGaugeColors(CString& text, const CKTGaugeColors& colors);
// A static indicator's back brush and outline ("BACK_BRUSH", "BACK_OUTLINE").
BOOL ReadStaticGaugeColors(const CString& text, CKTGaugeColors& colors);
void WriteStaticGaugeColors(CString& text, const CKTGaugeColors& colors);
BOOL ReadTextGaugeColors(const CString& text, CKTTextGaugeColors& colors);
void WriteTextGaugeColors(CString& text, const CKTTextGaugeColors& colors);
BOOL ReadSwitchColors(const CString& text, CKTSwitchColors& colors);
void WriteSwitchColors(CString& text, const CKTSwitchColors& colors);
// The separator brush is carried in the text style (0) only; in the segment
// style a read set takes a copy of its digit brush instead.
BOOL ReadNumericIndicatorColors(const CString& text, CKTNumericIndicatorColors& colors, int style);
void WriteNumericIndicatorColors(CString& text, const CKTNumericIndicatorColors& colors, int style);
BOOL ReadCircularProgressColors(const CString& text, CKTCircularProgressIndicatorColors& colors);
void WriteCircularProgressColors(CString& text, const CKTCircularProgressIndicatorColors& colors);
