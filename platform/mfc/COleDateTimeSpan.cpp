/*
 * Computes with time spans held as a signed number of days, the time of day being the fraction.
 * Values set from a number or from parts, and sums and differences of valid spans, pass through
 * CheckRange, which marks a non-finite or too large result invalid. The getters do not look at the
 * status: they round the stored number to a total in one unit, and the parts are the remainders of
 * those totals. Sums and differences go through Combine, which settles the status of the result.
 */
#include "platform/mfc/COleDateTimeSpan.h"

#include <cmath>

namespace {

constexpr double kHalfSecondInDays = 1.0 / (2.0 * 24.0 * 60.0 * 60.0);

// Adds half a second away from zero before cutting, so that a binary fraction just short of a
// whole unit is not lost. Two hours held as 0.0833333 days would give 1.9999992 hours and be cut
// to 1; with the half second added it gives 2.
double RoundedTotal(double span, double unitsPerDay)
{
    const double rounded = (span + (span < 0 ? -kHalfSecondInDays : kHalfSecondInDays)) * unitsPerDay;
    return std::trunc(rounded);
}

// A whole count as a LONG: a valid span's counts always fit; an invalid
// span may hold NaN or a huge value, whose parts are 0 rather than a cast
// the type cannot hold.
LONG WholeCount(double count)
{
    return std::fabs(count) < 2147483648.0 ? static_cast<LONG>(count) : 0;
}

}  // namespace

COleDateTimeSpan::COleDateTimeSpan(double span) : m_span(span) { CheckRange(); }

COleDateTimeSpan::COleDateTimeSpan(LONG days, int hours, int minutes, int seconds)
{
    SetDateTimeSpan(days, hours, minutes, seconds);
}

void COleDateTimeSpan::SetDateTimeSpan(LONG days, int hours, int minutes, int seconds)
{
    // The parts need not lie in their usual ranges and may differ in sign: 36 hours give 1.5 days,
    // and 1 day with -6 hours gives 0.75.
    m_span = days + hours / 24.0 + minutes / (24.0 * 60.0) + seconds / (24.0 * 60.0 * 60.0);
    m_status = valid;
    CheckRange();
}

// Only ever sets invalid, so callers that reuse an object must set the status to valid first. The
// finite test is needed because NaN fails both comparisons.
void COleDateTimeSpan::CheckRange()
{
    if (!std::isfinite(m_span) || m_span < -kMaxDays || m_span > kMaxDays) m_status = invalid;
}

double COleDateTimeSpan::GetTotalDays() const { return RoundedTotal(m_span, 1.0); }
double COleDateTimeSpan::GetTotalHours() const { return RoundedTotal(m_span, 24.0); }
double COleDateTimeSpan::GetTotalMinutes() const { return RoundedTotal(m_span, 24.0 * 60.0); }
double COleDateTimeSpan::GetTotalSeconds() const { return RoundedTotal(m_span, 24.0 * 60.0 * 60.0); }
LONG COleDateTimeSpan::GetDays() const { return WholeCount(GetTotalDays()); }
LONG COleDateTimeSpan::GetHours() const { return WholeCount(std::fmod(GetTotalHours(), 24.0)); }
LONG COleDateTimeSpan::GetMinutes() const { return WholeCount(std::fmod(GetTotalMinutes(), 60.0)); }
LONG COleDateTimeSpan::GetSeconds() const { return WholeCount(std::fmod(GetTotalSeconds(), 60.0)); }

COleDateTimeSpan& COleDateTimeSpan::operator=(double span)
{
    m_span = span;
    m_status = valid;
    CheckRange();
    return *this;
}

COleDateTimeSpan COleDateTimeSpan::Combine(const COleDateTimeSpan& a, const COleDateTimeSpan& b, double span)
{
    COleDateTimeSpan result;
    if (a.m_status == valid && b.m_status == valid) {
        result.m_span = span;
        result.CheckRange();
    } else {
        // Here m_span stays 0.0, and the number the caller worked out is dropped.
        result.m_status = (a.m_status == null && b.m_status == null) ? null : invalid;
    }
    return result;
}

COleDateTimeSpan COleDateTimeSpan::operator+(const COleDateTimeSpan& other) const
{
    return Combine(*this, other, m_span + other.m_span);
}

COleDateTimeSpan COleDateTimeSpan::operator-(const COleDateTimeSpan& other) const
{
    return Combine(*this, other, m_span - other.m_span);
}

COleDateTimeSpan& COleDateTimeSpan::operator+=(const COleDateTimeSpan& other) { return *this = *this + other; }
COleDateTimeSpan& COleDateTimeSpan::operator-=(const COleDateTimeSpan& other) { return *this = *this - other; }

COleDateTimeSpan COleDateTimeSpan::operator-() const
{
    COleDateTimeSpan result(*this);
    // The limits are symmetric, so a negated span needs no new range check and keeps its status.
    result.m_span = -m_span;
    return result;
}

bool COleDateTimeSpan::operator==(const COleDateTimeSpan& other) const
{
    if (m_status != other.m_status) return false;
    // Two spans sharing a status other than valid are equal whatever their numbers, so <= and >=
    // hold for them while < and > do not.
    return m_status != valid || m_span == other.m_span;
}

bool COleDateTimeSpan::operator<(const COleDateTimeSpan& other) const
{
    return m_status == valid && other.m_status == valid && m_span < other.m_span;
}

bool COleDateTimeSpan::operator>(const COleDateTimeSpan& other) const
{
    return m_status == valid && other.m_status == valid && m_span > other.m_span;
}

bool COleDateTimeSpan::operator<=(const COleDateTimeSpan& other) const { return *this < other || *this == other; }
bool COleDateTimeSpan::operator>=(const COleDateTimeSpan& other) const { return *this > other || *this == other; }
