// strftime into a CString, shared by the date and time classes.
#pragma once

#include <ctime>

#include "platform/mfc/CString.h"

// Results longer than a first buffer are grown into, up to 64 KiB.
CString FormatBrokenDownTime(const struct tm& parts, LPCSTR format);
