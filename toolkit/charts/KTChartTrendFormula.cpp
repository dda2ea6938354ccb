/*
 * Fits a trend curve to the points of an input series, then supplies its screen points and its
 * formula as text. Calculate drives the work: it refits the coefficients from the gathered
 * samples, settles the x range and evaluates the curve across it. The coefficients are the shared
 * state: the fits write them, while evaluation and text read them according to the trend type. An
 * empty coefficient list means no fit, and evaluation then gives an empty value unless the hook
 * answers.
 */
#include "toolkit/charts/KTChartTrendFormula.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartAxisPolarX.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTMatrix.h"

IMPLEMENT_DYNCREATE(CKTChartTrendFormula, CKTChartBaseFormula)

namespace {

constexpr int kMaxDegree = 6;
// A spread of x below this share of the x magnitudes counts as none.
constexpr double kRelativeSpread = 1e-12;

// Stands for v = slope * u + intercept, where u and v may be logarithms of the sample values.
struct Line {
    double slope;
    double intercept;
};

// The least-squares line through (u, v), on centred sums; none when the
// u values have no spread.
std::optional<Line> FitLine(const std::vector<double>& u, const std::vector<double>& v)
{
    const size_t n = u.size();
    if (n < 2) return std::nullopt;
    double mu = 0.0, mv = 0.0, magnitude = 0.0;
    for (size_t i = 0; i < n; ++i) {
        mu += u[i];
        mv += v[i];
        magnitude += u[i] * u[i];
    }
    mu /= n;
    mv /= n;
    double suu = 0.0, suv = 0.0;
    for (size_t i = 0; i < n; ++i) {
        suu += (u[i] - mu) * (u[i] - mu);
        suv += (u[i] - mu) * (v[i] - mv);
    }
    // The spread is compared with the sum of squares of u, so the test does not depend on the
    // units of x. The negated comparison also refuses NaN. For u = 1, 2, 3 and v = 2, 4, 6, suu is
    // 2 and suv is 4, giving slope 2 and intercept 0.
    if (!(suu > kRelativeSpread * magnitude) || !std::isfinite(suu) || !std::isfinite(suv)) return std::nullopt;
    const double slope = suv / suu;
    const double intercept = mv - slope * mu;
    if (!std::isfinite(slope) || !std::isfinite(intercept)) return std::nullopt;
    return Line{slope, intercept};
}

// Multiplies before dividing, so the intermediate results stay whole: for n = 4 and k = 2, r goes
// 1, 3, 6. With k = 0 the loop is skipped and the result is 1.
double Binomial(int n, int k)
{
    double r = 1.0;
    for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
    return r;
}

std::string Printf(const char* format, double a)
{
    char text[64];
    std::snprintf(text, sizeof text, format, a);
    return text;
}

std::string Printf(const char* format, double a, double b)
{
    char text[96];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// The format must take the double first and the int second, matching the argument order.
std::string Term(const char* format, double c, int power)
{
    char text[64];
    std::snprintf(text, sizeof text, format, c, power);
    return text;
}

}  // namespace

void CKTChartTrendFormula::CopyFrom(const CKTChartBaseFormula& source)
{
    // The type check comes before the base copy, so a source of another class leaves this object
    // wholly unchanged.
    const auto* other = dynamic_cast<const CKTChartTrendFormula*>(&source);
    if (other == nullptr) return;
    CKTChartBaseFormula::CopyFrom(source);
    m_nType = other->m_nType;
    m_dblRangeMin = other->m_dblRangeMin;
    m_dblRangeMax = other->m_dblRangeMax;
    m_nPolynomialOrder = other->m_nPolynomialOrder;
    m_arCoefficients = other->m_arCoefficients;
}

// Equal limits mean that no range is set; Calculate then takes the range from the axis or the
// input's point count.
void CKTChartTrendFormula::GetRange(double& minimum, double& maximum) const
{
    minimum = m_dblRangeMin;
    maximum = m_dblRangeMax;
}

// ---- Fits ----

BOOL CKTChartTrendFormula::GatherSamples(std::vector<Sample>& samples) const
{
    // FALSE means only that there is no input series. An input without usable points gives TRUE
    // and an empty list, a difference CalculateCoefficients depends on.
    samples.clear();
    const CKTChartSeries* input = GetInputSeries(0);
    if (input == nullptr) return FALSE;
    const BOOL hasX = input->HasXValues();
    const BOOL gaps = input->GetIgnoreEmptyValues() != 0;
    for (int i = 0; i < input->GetDataPointCount(); ++i) {
        if (!input->IsDataPointStored(i)) continue;
        const std::vector<CKTChartValue> values = input->GetDataPointValues(i);
        // A point with no values at all also counts as empty, since all_of is true for an empty
        // list. If empty values are not ignored, such a point goes on with y = 0.
        const bool empty = std::all_of(values.begin(), values.end(), [](const CKTChartValue& v) { return v.isEmpty; });
        if (empty && gaps) continue;
        // Without x values the position in the series counts, so skipped points leave a gap:
        // points 0, 1 and 3 get x = 1, 2 and 4.
        double x = i + 1.0;
        if (hasX) x = values.size() >= 2 && !values[CHART_VALUE_X].isEmpty ? values[CHART_VALUE_X].value : 0.0;
        const double y = !values.empty() && !values[CHART_VALUE_Y].isEmpty ? values[CHART_VALUE_Y].value : 0.0;
        // A value that is not a number cannot take part in a fit.
        if (!std::isfinite(x) || !std::isfinite(y)) continue;
        samples.push_back({x, y});
    }
    return TRUE;
}

void CKTChartTrendFormula::CalculateCoefficients()
{
    std::vector<Sample> samples;
    // Without an input series the existing coefficients are kept. Past this point they are cleared
    // first, so a fit that gives up leaves none rather than stale ones.
    if (!GatherSamples(samples)) return;
    m_arCoefficients.clear();
    switch (m_nType) {
    case kLinear: CalculateLinear(samples); break;
    case kExponential: CalculateExponential(samples); break;
    case kLogarithmic: CalculateLogarithmic(samples); break;
    case kPolynomial: CalculatePolynomial(samples); break;
    case kPower: CalculatePower(samples); break;
    default: break;
    }
}

void CKTChartTrendFormula::CalculateLinear(const std::vector<Sample>& samples)
{
    std::vector<double> u, v;
    for (const Sample& s : samples) {
        u.push_back(s.x);
        v.push_back(s.y);
    }
    if (const std::optional<Line> line = FitLine(u, v)) m_arCoefficients = {line->slope, line->intercept};
}

// Fits y = a ln(x) + b as a straight line in ln(x). Samples with x at or below 0 have no logarithm
// and are left out.
void CKTChartTrendFormula::CalculateLogarithmic(const std::vector<Sample>& samples)
{
    std::vector<double> u, v;
    for (const Sample& s : samples) {
        if (s.x <= 0.0) continue;
        u.push_back(std::log(s.x));
        v.push_back(s.y);
    }
    if (const std::optional<Line> line = FitLine(u, v)) m_arCoefficients = {line->slope, line->intercept};
}

// Fits y = a e^(bx) through ln(y) = ln(a) + bx, hence the exp on the intercept. The squared error
// is minimised for ln(y), not for y, and samples with y at or below 0 are left out.
void CKTChartTrendFormula::CalculateExponential(const std::vector<Sample>& samples)
{
    std::vector<double> u, v;
    for (const Sample& s : samples) {
        if (s.y <= 0.0) continue;
        u.push_back(s.x);
        v.push_back(std::log(s.y));
    }
    if (const std::optional<Line> line = FitLine(u, v)) m_arCoefficients = {std::exp(line->intercept), line->slope};
}

// Fits y = a x^b as a line in the logarithms of both values. Samples (1, 3) and (2, 12) give slope
// ln 4 / ln 2 = 2 and intercept ln 3, stored as {3, 2}.
void CKTChartTrendFormula::CalculatePower(const std::vector<Sample>& samples)
{
    std::vector<double> u, v;
    for (const Sample& s : samples) {
        if (s.x <= 0.0 || s.y <= 0.0) continue;
        u.push_back(std::log(s.x));
        v.push_back(std::log(s.y));
    }
    if (const std::optional<Line> line = FitLine(u, v)) m_arCoefficients = {std::exp(line->intercept), line->slope};
}

void CKTChartTrendFormula::CalculatePolynomial(const std::vector<Sample>& samples)
{
    const int n = static_cast<int>(samples.size());
    if (n < 2) return;
    // n samples determine at most degree n - 1: order 6 with 4 samples becomes 3. An order below 1
    // becomes 1, which the check for two samples above makes possible.
    const int degree = std::clamp(std::min(m_nPolynomialOrder, n - 1), 1, kMaxDegree);
    const int k = degree + 1;
    // The system is solved in t = (x - centre) / scale, which keeps the
    // powers of x far from 0 (say years) in a range the solve can handle.
    double centre = 0.0;
    for (const Sample& s : samples) centre += s.x;
    centre /= n;
    double scale = 0.0;
    for (const Sample& s : samples) scale = std::max(scale, std::fabs(s.x - centre));
    // Equal x values leave nothing to divide by, so there is no fit.
    if (!(scale > 0.0)) return;

    // Row r holds t^r for the samples, each row built from the one before; row 0 keeps its fill
    // value of 1.
    CKTMatrix powers(k, n, 1.0);
    for (int r = 1; r < k; ++r) {
        for (int c = 0; c < n; ++c) powers.At(r, c) = powers.At(r - 1, c) * (samples[c].x - centre) / scale;
    }
    // The normal equations of least squares: a holds the sums of t^(i+j) over the samples and b
    // the sums of y t^i.
    CKTMatrix a(k, k, 0.0);
    std::vector<double> b(k, 0.0);
    for (int i = 0; i < k; ++i) {
        for (int c = 0; c < n; ++c) b[i] += samples[c].y * powers.At(i, c);
        for (int j = 0; j < k; ++j) {
            double sum = 0.0;
            for (int c = 0; c < n; ++c) sum += powers.At(i, c) * powers.At(j, c);
            a.At(i, j) = sum;
        }
    }
    std::vector<double> t;
    if (!a.Solve(b, t)) return;
    // Back to powers of x: t^j = ((x - centre) / scale)^j expanded.
    std::vector<double> byPower(k, 0.0);
    // For x = 1, 2, 3 and y = 1, 4, 9, centre is 2, scale is 1 and t is {4, 4, 1}. The constant
    // adds up as 4 - 8 + 4 = 0, the x term as 4 - 4 = 0 and the square as 1, which gives back y =
    // x^2.
    for (int j = 0; j < k; ++j) {
        const double aj = t[j] / std::pow(scale, j);
        for (int p = 0; p <= j; ++p) byPower[p] += aj * Binomial(j, p) * std::pow(-centre, j - p);
    }
    if (!std::all_of(byPower.begin(), byPower.end(), [](double c) { return std::isfinite(c); })) return;
    // Reversed so that the highest power comes first, the order that evaluation and text expect:
    // {0, 0, 1} is stored as {1, 0, 0}.
    m_arCoefficients.assign(byPower.rbegin(), byPower.rend());
}

// ---- Evaluation ----

CKTChartValue CKTChartTrendFormula::CalculateYValue(double x) const
{
    CKTChartValue hooked;
    // The hook goes first, so it can supply a value even without a fit or for a type not handled
    // below.
    if (OnCalculateYValue(x, hooked)) return hooked;
    if (m_arCoefficients.empty() || !std::isfinite(x)) return CKTChartValue();
    const double a = m_arCoefficients[0];
    const double b = m_arCoefficients.size() > 1 ? m_arCoefficients[1] : 0.0;
    double y = NAN;
    switch (m_nType) {
    case kLinear: y = a * x + b; break;
    case kExponential: y = a * std::exp(b * x); break;
    case kLogarithmic:
        if (x <= 0.0) return CKTChartValue();
        y = a * std::log(x) + b;
        break;
    case kPolynomial: {
        y = 0.0;
        const int count = static_cast<int>(m_arCoefficients.size());
        // pow(x, 0) is 1 even at x = 0, so the constant term needs no special case.
        for (int i = 0; i < count; ++i) y += m_arCoefficients[i] * std::pow(x, count - 1 - i);
        break;
    }
    case kPower: y = a * std::pow(x, b); break;
    default: return CKTChartValue();
    }
    // Turns overflow and undefined powers into an empty value, such as a negative x raised to 0.5;
    // AppendCurvePoint then skips the point.
    return std::isfinite(y) ? CKTChartValue(y) : CKTChartValue();
}

void CKTChartTrendFormula::AppendCurvePoint(double x, const CKTChartValue& value)
{
    if (value.isEmpty) return;
    // The y range grows before the conversion to the screen, so a point that cannot be converted
    // still counts in it.
    m_pParentSeries->UpdateMinMaxValue(value, CHART_VALUE_Y, 0);
    const CKTChartSeries* through = GetInputSeries(0) != nullptr ? GetInputSeries(0) : m_pParentSeries;
    BOOL failed = FALSE;
    // Clamped first because converting a double outside the range of int is undefined.
    const int index = static_cast<int>(std::clamp(x, -1.0, 1e9));
    const CKTPoint p = through->ValuesToScreenPoint({value, CKTChartValue(x)}, index, &failed);
    if (!failed) m_arCurvePoints.Add(p);
}

// Rebuilds the curve from scratch. The old points go first, so an early return leaves an empty
// curve, and the parent's minimum and maximum are reset before the new points widen them again.
void CKTChartTrendFormula::Calculate()
{
    m_arCurvePoints.RemoveAll();
    if (m_pParentSeries == nullptr) return;
    m_pParentSeries->ResetMinMaxValues();
    const CKTChartAxis* xAxis = m_pParentSeries->GetAxis(0);
    const CKTChartAxis* yAxis = m_pParentSeries->GetAxis(1);
    if (xAxis == nullptr || yAxis == nullptr) return;
    CalculateCoefficients();

    // When data sits between tick marks the curve starts one major unit before the axis minimum.
    double start = xAxis->GetMinDisplayedValue() -
                   (xAxis->IsDisplayDataBetweenTickMarks() ? xAxis->GetMajorUnit() : 0.0);
    double end = xAxis->GetMaxDisplayedValue();
    double span = end - start;
    const double pixels = xAxis->GetAxisSize();
    const bool fullCircle = dynamic_cast<const CKTChartAxisPolarX*>(xAxis) != nullptr && !xAxis->IsValueAxis();
    if (fullCircle) span = 360.0;
    const bool ranged = m_dblRangeMin != m_dblRangeMax;
    if (ranged) {
        start = m_dblRangeMin;
        end = m_dblRangeMax;
    }
    const CKTChartSeries* input = GetInputSeries(0);
    // Only the ends change here; span stays that of the axis, or 360 on a full circle, so the step
    // still matches one pixel of the axis.
    if (input != nullptr && !ranged && !input->HasXValues()) {
        start = 1.0;
        end = input->GetDataPointCount();
    } else if (ranged && !fullCircle) {
        span = end - start;
    }
    if (!std::isfinite(start) || !std::isfinite(end) || !std::isfinite(span)) return;
    double step = pixels != 0.0 ? span / pixels : (end - start) / 10.0;
    // An explicit range counts in the parent's x limits even where the curve has no value.
    if (ranged) {
        m_pParentSeries->UpdateMinMaxValue(CKTChartValue(start), CHART_VALUE_X, 0);
        m_pParentSeries->UpdateMinMaxValue(CKTChartValue(end), CHART_VALUE_X, 0);
    }
    // On a logarithmic y axis a straight line appears bent, so it goes through the sampling below
    // instead.
    if (m_nType == kLinear && !yAxis->IsLogScale()) {
        // A straight line needs its two ends only; an end without a value is left out.
        AppendCurvePoint(start, CalculateYValue(start));
        AppendCurvePoint(end, CalculateYValue(end));
        return;
    }
    // The walk runs upwards only, so the sign of the step is dropped. A range whose start is not
    // below its end gives just the point at the end: 5 to 3 yields one point at 3.
    step = std::fabs(step);
    if (!(step > 0.0) || !std::isfinite(step)) return;
    if (!(start < end)) {
        AppendCurvePoint(end, CalculateYValue(end));
        return;
    }
    // Samples at start + k step, at most one per pixel, the last at the end.
    const double maxSteps = std::max(1.0, std::floor(std::fabs(pixels)));
    // With an axis of 0 to 10 over 200 pixels the step is 0.05; points 1 to 50 would then need 980
    // steps, so it becomes 49 / 200 = 0.245. An axis size of 0 allows one step, leaving just the
    // two ends.
    if ((end - start) / step > maxSteps) step = (end - start) / maxSteps;
    for (long k = 0;; ++k) {
        // Computed from k rather than by repeated addition, so rounding errors do not build up
        // along the curve.
        const double x = start + static_cast<double>(k) * step;
        if (!(x < end) || k >= static_cast<long>(maxSteps)) {
            AppendCurvePoint(end, CalculateYValue(end));
            break;
        }
        AppendCurvePoint(x, CalculateYValue(x));
    }
}

// ---- Text ----

CString CKTChartTrendFormula::GetFormulaText() const
{
    // Missing coefficients read as 0, so a linear trend without a fit is written as "y = 0".
    const double a = m_arCoefficients.empty() ? 0.0 : m_arCoefficients[0];
    const double b = m_arCoefficients.size() > 1 ? m_arCoefficients[1] : 0.0;
    const double ab = std::fabs(b);
    std::string text;
    switch (m_nType) {
    case kLinear:
        // The sign is part of the format and the size comes from ab: a = 2 and b = -3 give "y = 2
        // x - 3". A factor of 1 is dropped only when it is exactly 1.
        if (b > 0) text = a == 1 ? Printf("y = x + %G", b) : a == 0 ? Printf("y = %G", b) : Printf("y = %G x + %G", a, b);
        else if (b < 0) text = a == 1 ? Printf("y = x - %G", ab) : a == 0 ? Printf("y = %G", b) : Printf("y = %G x - %G", a, ab);
        else text = a == 0 ? std::string("y = 0") : Printf("y = %G x", a);
        break;
    case kExponential:
        // A negative b keeps its sign inside the exponent: a = 2 and b = -0.5 give "y = 2
        // e^-0.5x".
        text = b == 0 ? Printf("y = %G", a) : a == 1 ? Printf("y = e^%Gx", b) : Printf("y = %G e^%Gx", a, b);
        break;
    case kLogarithmic:
        if (b > 0) {
            text = a == 0 ? Printf("y = %G", b) : a == 1 ? Printf("y = ln(x) + %G", b) : Printf("y = %G ln(x) + %G", a, b);
        } else if (b < 0) {
            text = a == 0 ? Printf("y = -%G", ab) : a == 1 ? Printf("y = ln(x) - %G", ab)
                                                           : Printf("y = %G ln(x) - %G", a, ab);
        } else {
            text = a == 1 ? std::string("y = ln(x)") : Printf("y = %G ln(x)", a);
        }
        break;
    case kPower:
        if (a == 1) text = b == 1 ? std::string("y = x") : b == 0 ? std::string("y = 1") : Printf("y = x^%G", b);
        else text = b == 1 ? Printf("y = %G x", a) : b == 0 ? Printf("y = %G", a) : Printf("y = %G x^%G", a, b);
        break;
    case kPolynomial: {
        text = "y = ";
        const int count = static_cast<int>(m_arCoefficients.size());
        for (int i = 0; i < count; ++i) {
            const double c = m_arCoefficients[i];
            // Zero terms are left out, and the sign moves into the separator: {1, 0, -4} gives "y
            // = 1 x^2 - 4". The numbers are rounded to five significant digits, so the text is
            // less exact than the stored coefficients.
            if (c == 0) continue;
            const int p = count - 1 - i;
            const char* lead = c < 0 ? " - " : (i == 0 ? "" : " + ");
            const std::string body = p >= 2 ? Term("%.5G x^%d", std::fabs(c), p)
                                            : Printf(p == 1 ? "%.5G x" : "%.5G", std::fabs(c));
            text += lead + body;
        }
        break;
    }
    default: break;
    }
    return CString(text.c_str());
}
