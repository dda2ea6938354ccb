// The appointment's time texts, tooltip and accessible description.
#include <cctype>

#include "platform/base/Locale.h"
#include "toolkit/planner/KTAppointment.h"
#include "toolkit/planner/KTPlannerView.h"

namespace {

constexpr int kTimeTextSize = 260;
// The size includes the terminating null, so a setting may have at most nine characters.
constexpr int kLocaleTextSize = 10;

CString LocaleText(LCID locale, DWORD type)
{
    char buffer[kLocaleTextSize] = {};
    // A setting that is missing or does not fit the buffer makes the call return 0 and comes back
    // as an empty text, which the callers treat like any other value.
    if (GetLocaleInfoA(locale, type, buffer, kLocaleTextSize) <= 0) return CString();
    buffer[kLocaleTextSize - 1] = '\0';
    return CString(buffer);
}

// Quotes make the time picture take the text literally; unquoted, letters such as h, m, s or t in
// a separator or marker would be read as format codes.
CString Quoted(const CString& text) { return "'" + text + "'"; }

// The first count characters of a UTF-8 text (a character is never cut).
CString FirstCharacters(const CString& text, int count)
{
    int end = 0;
    for (int characters = 0; end < text.GetLength(); ++end) {
        // Bytes of the form 10xxxxxx continue a character and are not counted. With count 2 and
        // the bytes 61 C3 A9 62, the loop counts 61 and C3, passes over A9 and stops at 62, so
        // three bytes are kept.
        const bool continuation = (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80;
        if (!continuation && characters++ == count) break;
    }
    return text.Left(end);
}

// The picture of FormatTime built from the locale's settings.
CString BuildTimePicture(const COleDateTime& date, DWORD flags, LCID locale)
{
    const bool hours24 = (flags & TIME_FORCE24HOURFORMAT) != 0 || LocaleText(locale, LOCALE_ITIME) == "1";
    CString picture = hours24 ? "H" : "h";
    if (LocaleText(locale, LOCALE_ITLZERO) == "1") picture += picture;
    const CString separator = Quoted(LocaleText(locale, LOCALE_STIME));
    // Each part brings its own separator, so a part left out leaves none behind: 24 hours with a
    // leading zero, ":" and TIME_NOSECONDS give HH':'mm.
    if ((flags & TIME_NOMINUTESORSECONDS) == 0) {
        picture += separator + "mm";
        if ((flags & TIME_NOSECONDS) == 0) picture += separator + "ss";
    }
    if (hours24 || (flags & TIME_NOTIMEMARKER) != 0) return picture;
    // The marker goes into the picture as fixed text chosen by the hour of this date, so a picture
    // must not be reused for another time.
    const CString marker = LocaleText(locale, date.GetHour() <= 11 ? LOCALE_S1159 : LOCALE_S2359);
    if (marker.IsEmpty()) return picture;
    const CString position = LocaleText(locale, LOCALE_ITIMEMARKPOSN);
    if (position == "0") return picture + Quoted(marker);
    if (position == "1") return Quoted(marker) + picture;
    return picture;
}

}  // namespace

CString CKTAppointment::FormatTime(const COleDateTime& date, DWORD flags, BOOL localeDefault, LCID locale)
{
    SYSTEMTIME time{};
    if (!date.GetAsSystemTime(time)) return CString();
    // A null picture lets the system use the locale's own time format; the built one follows the
    // same user settings piece by piece.
    const CString picture = localeDefault ? CString() : BuildTimePicture(date, flags, locale);
    char buffer[kTimeTextSize] = {};
    const int written =
        GetTimeFormatA(locale, flags, &time, localeDefault ? nullptr : picture.GetString(), buffer, kTimeTextSize);
    if (written <= 0) return CString();
    buffer[kTimeTextSize - 1] = '\0';
    return CString(buffer);
}

// Has to run again after the start or finish changes, because the tooltip reads these stored texts
// and not the dates.
void CKTAppointment::UpdateTimeStrings()
{
    m_strStart = FormatTime(m_dtStart, TIME_NOSECONDS, FALSE, LOCALE_USER_DEFAULT);
    m_strStart.MakeLower();
    m_strFinish = FormatTime(m_dtFinish, TIME_NOSECONDS, FALSE, LOCALE_USER_DEFAULT);
    m_strFinish.MakeLower();
}

CString CKTAppointment::GetToolTipText() const
{
    CString text;
    if (!m_bAllDay) {
        text = m_strStart;
        // An appointment that ends when it starts shows a single time, not a range.
        if (m_dtStart != m_dtFinish) text += "-" + m_strFinish;
    }
    if (!m_strDescription.IsEmpty()) {
        // An all-day appointment has no time text, so its description must not begin with an empty
        // line.
        if (!text.IsEmpty()) text += "\r\n";
        text += FirstCharacters(m_strDescription, kToolTipDescriptionLength);
    }
    return text;
}

CString CKTAppointment::GetAccessibleDescription() const
{
    CString text = CKTPlannerView::FormatTimeRange(m_dtStart, m_dtFinish) + ".";
    if (!m_strDescription.IsEmpty()) text += " Subject " + m_strDescription + ".";
    if (m_bRecurrenceClone) {
        text += " Recurring appointment.";
        if (m_bRecurrenceException) text += " Exception to recurring event.";
    }
    return text;
}
