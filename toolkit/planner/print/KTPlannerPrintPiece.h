// Helpers the print objects share for drawing appointment pieces.
#pragma once

#include "platform/mfc/CString.h"
#include "platform/mfc/COleDateTime.h"

class CDC;
class CKTAppointment;

// The height of the DC's font.
int KTPrintTextHeight(CDC* dc);
// Minutes since the day's midnight (seconds dropped).
int KTPrintMinutesOfDay(const COleDateTime& date);
// A start equal to the finish within half a second.
BOOL KTPrintIsZeroLength(const CKTAppointment& appointment);
