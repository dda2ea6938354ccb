// The user's locale: a deterministic English (United States) locale whose
// values can be changed per process (SetLocaleInfo, tests), answered for
// every locale id. Dates and times are formatted from the documented
// pictures ("M/d/yyyy", "dddd, MMMM d, yyyy", "h:mm:ss tt", quoted text).
#pragma once

#include "platform/base/Types.h"

#define LOCALE_USER_DEFAULT 0x0400u
#define LOCALE_SYSTEM_DEFAULT 0x0800u
#define LOCALE_INVARIANT 0x007Fu
#define LOCALE_NOUSEROVERRIDE 0x80000000u
#define LOCALE_RETURN_NUMBER 0x20000000u

#define LOCALE_ILANGUAGE 0x0001u
#define LOCALE_SLANGUAGE 0x0002u
#define LOCALE_SABBREVLANGNAME 0x0003u
#define LOCALE_ICOUNTRY 0x0005u
#define LOCALE_SCOUNTRY 0x0006u
#define LOCALE_SLIST 0x000Cu
#define LOCALE_IMEASURE 0x000Du
#define LOCALE_SDECIMAL 0x000Eu
#define LOCALE_STHOUSAND 0x000Fu
#define LOCALE_SGROUPING 0x0010u
#define LOCALE_IDIGITS 0x0011u
#define LOCALE_ILZERO 0x0012u
#define LOCALE_SCURRENCY 0x0014u
#define LOCALE_SDATE 0x001Du
#define LOCALE_STIME 0x001Eu
#define LOCALE_SSHORTDATE 0x001Fu
#define LOCALE_SLONGDATE 0x0020u
#define LOCALE_IDATE 0x0021u
#define LOCALE_ILDATE 0x0022u
#define LOCALE_ITIME 0x0023u
#define LOCALE_ICENTURY 0x0024u
#define LOCALE_ITLZERO 0x0025u
#define LOCALE_IDAYLZERO 0x0026u
#define LOCALE_IMONLZERO 0x0027u
#define LOCALE_S1159 0x0028u
#define LOCALE_S2359 0x0029u
#define LOCALE_SDAYNAME1 0x002Au        // Monday; ...7 is Sunday
#define LOCALE_SABBREVDAYNAME1 0x0031u  // Mon
#define LOCALE_SMONTHNAME1 0x0038u      // January
#define LOCALE_SABBREVMONTHNAME1 0x0044u
#define LOCALE_SNAME 0x005Cu
#define LOCALE_SSHORTESTDAYNAME1 0x0060u
#define LOCALE_SMONTHDAY 0x0078u
#define LOCALE_SENGLANGUAGE 0x1001u
#define LOCALE_SENGCOUNTRY 0x1002u
#define LOCALE_STIMEFORMAT 0x1003u
#define LOCALE_ITIMEMARKPOSN 0x1005u
#define LOCALE_SYEARMONTH 0x1006u
#define LOCALE_ICALENDARTYPE 0x1009u
#define LOCALE_IFIRSTDAYOFWEEK 0x100Cu  // 0 Monday ... 6 Sunday
#define LOCALE_IFIRSTWEEKOFYEAR 0x100Du
#define LOCALE_INEGNUMBER 0x1010u
#define LOCALE_SSHORTTIME 0x0079u

#define DATE_SHORTDATE 0x00000001u
#define DATE_LONGDATE 0x00000002u
#define DATE_YEARMONTH 0x00000008u
#define TIME_NOMINUTESORSECONDS 0x00000001u
#define TIME_NOSECONDS 0x00000002u
#define TIME_NOTIMEMARKER 0x00000004u
#define TIME_FORCE24HOURFORMAT 0x00000008u

#ifndef ERROR_INVALID_FLAGS
#define ERROR_INVALID_FLAGS 1004u
#endif

LCID GetUserDefaultLCID();
LCID GetSystemDefaultLCID();
LCID GetThreadLocale();
UINT GetUserDefaultLangID();

// Characters written with the terminator; with size 0 the size needed.
// LOCALE_RETURN_NUMBER writes a DWORD for the numeric values.
int GetLocaleInfoA(LCID locale, DWORD type, LPSTR data, int size);
// Changes a value for this process (the profile's reset restores them).
BOOL SetLocaleInfoA(LCID locale, DWORD type, LPCSTR data);
// A null time is now (local); a null picture is the locale's (flags pick
// short, long or year-month dates). ERROR_INVALID_PARAMETER for an
// impossible date.
int GetDateFormatA(LCID locale, DWORD flags, const SYSTEMTIME* date, LPCSTR format, LPSTR out, int size);
int GetTimeFormatA(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCSTR format, LPSTR out, int size);

// A number's picture in place of the locale's (GetNumberFormatA).
typedef struct _numberfmtA {
    UINT NumDigits;
    UINT LeadingZero;
    UINT Grouping;  // 3 groups by threes; 32 by three then by twos
    LPSTR lpDecimalSep;
    LPSTR lpThousandSep;
    UINT NegativeOrder;  // 0 "(1.1)", 1 "-1.1", 2 "- 1.1", 3 "1.1-", 4 "1.1 -"
} NUMBERFMTA;
// The value ("-1234.5": an optional minus, digits, an optional point and
// digits) in the locale's number picture (or the given one): its decimals
// rounded half up, groups, separators and negative form.
// ERROR_INVALID_PARAMETER for any other text.
int GetNumberFormatA(LCID locale, DWORD flags, LPCSTR value, const NUMBERFMTA* format, LPSTR out, int size);

// Drops every SetLocaleInfo change (part of the system profile's reset).
void ResetLocaleOverrides();

#define GetLocaleInfo GetLocaleInfoA
#define SetLocaleInfo SetLocaleInfoA
#define GetDateFormat GetDateFormatA
#define GetTimeFormat GetTimeFormatA
#define GetNumberFormat GetNumberFormatA
#define NUMBERFMT NUMBERFMTA
