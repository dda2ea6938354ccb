// The base of every planner view. A view is not a window: the planner
// window owns one per view type and hands it painting, input and layout.
// This part holds the static date, time and locale operations that views,
// the planner window and the print objects share; they read the user
// default locale unless given one and depend on no view's state.
#pragma once

#include "platform/base/Locale.h"
#include "platform/mfc/COleDateTime.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/Object.h"

class CDC;
class CKTAppointment;
class CKTAppointmentDrawStruct;

class CKTPlannerView : public CObject {
    DECLARE_DYNAMIC(CKTPlannerView)
public:
    // The date written with a date picture ("dddd d MMMM yyyy"); years
    // before 1601 and invalid dates are written field by field here.
    static void FormatDate(CString& text, const COleDateTime& date, const CString& picture,
                           LCID locale = LOCALE_USER_DEFAULT);
    // "dd MMM   hh:mm - hh:mm", the finish's date in front of its time when
    // the range lasts a day or more.
    static CString FormatTimeRange(const COleDateTime& start, const COleDateTime& finish);
    // Minutes of one time-scale step (codes 0..10, 60 for any other).
    static int GetTimeDeltaInMinutes(int code);

    static BOOL Is24Hours();
    static BOOL IsDayFirst();
    static BOOL IsDayLeadingZero();
    static CString GetDateSeparator();
    static CString GetTimeSeparator();
    static CString GetTimeDesignator(BOOL am);

    // firstDayOfWeek counts 1 = Sunday .. 7 = Saturday.
    static COleDateTime GetWeekStart(const COleDateTime& date, int firstDayOfWeek);
    static int GetWeekNumber(const COleDateTime& date, int firstDayOfWeek, int rule);
    // Same year and day of the year (two invalid dates are the same day).
    static BOOL IsSameDay(const COleDateTime& date1, const COleDateTime& date2);
    // Whether a view shows the appointment on the date's day.
    static BOOL IsAppointmentInDate(const CKTAppointment& appointment, const COleDateTime& date);

    // Draws one piece of an appointment; a view fills in the piece's text
    // and edit rectangles and whether its text had to be clipped. The base
    // draws nothing.
    virtual void DrawAppointment(CDC* dc, CKTAppointment* appointment, CKTAppointmentDrawStruct* piece);

protected:
    CKTPlannerView() = default;
};
