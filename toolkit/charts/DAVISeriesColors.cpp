/*
 * Derives a series' full set of brushes from a main colour and a few optional ones, then lends
 * them out wherever a caller has no brush of its own. An empty input colour means "derive it from
 * the main colour". A table of member pointers gives each brush an index, and emptying, copying
 * and filling in gaps loop over it.
 */
#include "toolkit/charts/DAVISeriesColors.h"

namespace {

constexpr double kGradientLightening = 0.3;
constexpr double kLineDarkening = 0.1;
constexpr double kMarkerLightening = 0.15;
constexpr double kLabelFillLightness = 0.97;
constexpr double kAlternateDarkening = 0.2;
constexpr double kTextDarkening = 0.2;
constexpr double kAlternateGradientLightening = 0.5;
constexpr double kAlternateLineDarkening = 0.1;
constexpr int kSeriesGradient = -1;  // replaced by the series' own type when handed out
constexpr int kMarkerGradient = CKTBrush::kDiagonal;

using Member = CKTBrush DAVISeriesColors::*;
// The order here defines the index that Brush and FillMissing use, so arrays handed to FillMissing
// must follow it. The list must also match kBrushCount: with too few entries the rest would be
// null member pointers.
constexpr Member kMembers[DAVISeriesColors::kBrushCount] = {
    &DAVISeriesColors::m_brElementFillColor,   &DAVISeriesColors::m_brElementLineColor,
    &DAVISeriesColors::m_brElementFillShade1,  &DAVISeriesColors::m_brElementFillShade2,
    &DAVISeriesColors::m_brElementFillShade3,  &DAVISeriesColors::m_brElementAltFillColor,
    &DAVISeriesColors::m_brElementAltLineColor, &DAVISeriesColors::m_brMarkerFillColor,
    &DAVISeriesColors::m_brMarkerLineColor,    &DAVISeriesColors::m_brDataLabelFillColor,
    &DAVISeriesColors::m_brDataLabelLineColor, &DAVISeriesColors::m_brDataLabelTextColor,
};

// Takes the colour by value, so the caller's colour is unchanged; Darker does the same.
CKTColor Lighter(CKTColor color, double ratio)
{
    color.MakeLighter(ratio);
    return color;
}

CKTColor Darker(CKTColor color, double ratio)
{
    color.MakeDarker(ratio);
    return color;
}

}  // namespace

// The index is not checked and must lie in 0 to kBrushCount - 1.
CKTBrush& DAVISeriesColors::Brush(int index)
{
    return this->*kMembers[index];
}

const CKTBrush& DAVISeriesColors::Brush(int index) const
{
    return this->*kMembers[index];
}

void DAVISeriesColors::Empty()
{
    for (int i = 0; i < kBrushCount; ++i) Brush(i) = CKTBrush();
}

void DAVISeriesColors::CopyFrom(const DAVISeriesColors& source)
{
    for (int i = 0; i < kBrushCount; ++i) Brush(i).CopyFrom(source.Brush(i));
}

// Each shade starts again from the source, so the steps do not add up: the third is 0.25 darker
// than the source, not than the second. The source must not be one of the shade brushes, or later
// shades would start from an altered colour.
void DAVISeriesColors::MakeFaceShades(const CKTBrush& source, CKTBrush& shade1, CKTBrush& shade2, CKTBrush& shade3)
{
    shade1.CopyFrom(source);
    shade1.MakeLighter(0.25);
    shade2.CopyFrom(source);
    shade2.MakeDarker(0.15);
    shade3.CopyFrom(source);
    shade3.MakeDarker(0.25);
}

void DAVISeriesColors::Init(const CKTColor& main, const CKTColor& gradient, const CKTColor& text,
                            const CKTColor& line)
{
    const CKTColor second = gradient.IsEmpty() ? Lighter(main, kGradientLightening) : gradient;
    // Set first, because the face shades and the alternate fill are made from this brush.
    m_brElementFillColor.SetColors(main, second, kSeriesGradient, 1.0);
    MakeFaceShades(m_brElementFillColor, m_brElementFillShade1, m_brElementFillShade2, m_brElementFillShade3);

    const CKTColor lineColor = line.IsEmpty() ? Darker(main, kLineDarkening) : line;
    m_brElementLineColor.SetColor(lineColor, 1.0);

    m_brMarkerFillColor.SetColors(main, second, kMarkerGradient, 1.0);
    m_brMarkerFillColor.MakeLighter(kMarkerLightening);
    m_brMarkerLineColor.SetColor(lineColor, 1.0);
    m_brDataLabelLineColor.SetColor(lineColor, 1.0);

    m_brDataLabelFillColor.SetColor(main, 1.0);
    // Sets a fixed lightness rather than shifting it, so label boxes do not depend on how light
    // the main colour is.
    m_brDataLabelFillColor.SetLightness(kLabelFillLightness);

    m_brElementAltFillColor.CopyFrom(m_brElementFillColor);
    m_brElementAltFillColor.MakeDarker(kAlternateDarkening);
    m_brElementAltLineColor.CopyFrom(m_brElementLineColor);
    // Darkens the finished line brush, so a derived line is darkened twice, by 0.1 and then by
    // 0.2.
    m_brElementAltLineColor.MakeDarker(kAlternateDarkening);

    const CKTColor textColor = text.IsEmpty() ? Darker(main, kTextDarkening) : text;
    m_brDataLabelTextColor.SetColor(textColor, 1.0);
}

void DAVISeriesColors::InitFromColor(const CKTColor& main, const CKTColor& alternate)
{
    // Three empty colours make Init derive the gradient, text and line from the main colour. This
    // also sets the alternate brushes, which stay in use when no alternate colour is given.
    Init(main, CKTColor(), CKTColor(), CKTColor());
    if (alternate.IsEmpty()) return;
    m_brElementAltFillColor.SetColors(alternate, Lighter(alternate, kAlternateGradientLightening), kSeriesGradient,
                                      1.0);
    m_brElementAltLineColor.SetColor(Darker(alternate, kAlternateLineDarkening), 1.0);
}

// Replaces null or empty entries in the caller's array with pointers to this object's brushes and
// leaves the others alone. Nothing is copied, so this object must outlive the use of the array.
// The array must hold kBrushCount entries; the parameter is really a pointer, so the compiler does
// not check its length.
void DAVISeriesColors::FillMissing(const CKTBrush* brushes[kBrushCount]) const
{
    for (int i = 0; i < kBrushCount; ++i) {
        if (brushes[i] == nullptr || brushes[i]->IsEmpty()) brushes[i] = &Brush(i);
    }
}
