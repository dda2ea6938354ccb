// How the date-time list popup is set up: its mode, month format, date
// order, clock, first page, single columns, year range, button captions and
// fonts.
// Thread contract: a plain record.
#pragma once

#include "platform/mfc/CString.h"

struct CKTDateTimeListOptions {
    int m_bVisualManagerStyle = 1;  // the list draws through the current look
    int m_bLargeFont = 1;           // the toolkit's large font
    int m_nMode = 3;                // the list's mode
    int m_nMonthFormat = 0;         // -1 locale, 0 abbreviated, 1 full, 2 number
    int m_nDateOrder = -1;          // -1 locale, 0 month-day-year, 1 day-month-year, 2 year-month-day
    int m_n12HourClock = -1;        // -1 locale, 1 12-hour, 0 24-hour
    int m_bTimePage = 0;            // start on the time page
    int m_bSingleDateColumn = 0;
    int m_bSingleTimeColumn = 0;
    int m_nFirstYear = -1;  // -1 = 100
    int m_nLastYear = -1;   // -1 = 9998
    CString m_strOk{"OK"};
    CString m_strCancel{"Cancel"};
    CString m_strToday{"Today"};
    int m_bCaptureMouse = 0;  // the popup captures the mouse once created
    int m_bOwnerFont = 1;     // without the large font, the owner's font
    int m_bTodayButton = 0;
};
