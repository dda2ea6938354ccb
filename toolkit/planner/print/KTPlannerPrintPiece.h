// Helpers the print objects share for drawing appointment pieces.
#pragma once

#include "platform/mfc/CString.h"
#include "platform/mfc/COleDateTime.h"

class CDC;
class CKTAppointment;

// The width of the widest time text ("23:59", with the designator on a
// 12-hour clock, lower-cased as the appointments keep their times) in the
// DC's font.
int KTPrintTimeSampleWidth(CDC* dc);
// The start and finish texts of a piece: a short appointment across
// midnight shows 00:00 of its finish day at the end of its first piece and
// at the start of its last.
void KTPrintPieceTimes(const CKTAppointment& appointment, int borders, CString& start, CString& finish);
// The height of the DC's font.
int KTPrintTextHeight(CDC* dc);
// Minutes since the day's midnight (seconds dropped).
int KTPrintMinutesOfDay(const COleDateTime& date);
// A start equal to the finish within half a second.
BOOL KTPrintIsZeroLength(const CKTAppointment& appointment);
