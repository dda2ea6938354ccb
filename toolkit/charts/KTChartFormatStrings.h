// Which number and date formats from the program or a description the
// axes and labels accept: literal text, "%%" and exactly one floating
// conversion (flags, a width and a precision of at most two digits each,
// an optional "l"); dates: literal text and known date directives only.
// Anything else ("%s", "%n", "%d %d") falls back to the automatic format.
#pragma once

#include <afx.h>

BOOL KTChartIsAcceptedNumberFormat(LPCSTR format);
BOOL KTChartIsAcceptedDateFormat(LPCSTR format);
