/*
 * Expands a theme number into the brushes of a chart and the colours of its series. SetTheme takes
 * one row of the kThemes table and passes its few colours through SetThemeColors to
 * ApplyThemeColors, which derives the fills, lines, grids, texts, legend, selection and gradients
 * held in m_colors. It then loads the row's base series sets and builds the series colour cache
 * from them, which GetSeriesColors and SetOpacity work on afterwards. When m_bVisualManagerColors
 * is set, the colours of the current look replace those of the row, but the series sets still come
 * from the table.
 */
#include "toolkit/charts/KTChartTheme.h"

#include "toolkit/gauges/KTGaugeColorRecord.h"
#include "toolkit/gauges/KTGaugeLook.h"

namespace {

// The value lies outside the 24-bit colours, so it cannot be mistaken for white, 0xFFFFFF, or for
// black, 0.
constexpr DWORD kNone = 0xFFFFFFFFu;  // the empty colour in the table

// fullInit decides which fields count: when it is set, FillBaseSeriesSets reads main, gradient,
// text and line and ignores alternate; otherwise it reads only main and alternate.
struct SeriesSetInputs {
    DWORD main;
    DWORD alternate;
    DWORD gradient;
    DWORD text;
    DWORD line;
    bool fullInit;  // built by Init with all four colours rather than from the main one
};

// Colours may be left as kNone where ApplyThemeColors has a fallback: text and selection then come
// from the line colour, and the plot fill comes from the interlace colour.
struct ThemeInputs {
    DWORD background;
    DWORD line;
    DWORD text;
    DWORD selection;
    DWORD plot;
    double value;  // interlace opacity (light) or lightening (dark)
    BOOL dark;
    // A row may list fewer sets than the array holds. The language fills the rest with zeros,
    // which would read as black rather than as kNone, so loops have to stop at this count.
    int seriesSetCount;
    SeriesSetInputs seriesSets[CKTChartSeriesColorsCache::kBaseSetCount];
};

// The theme number is the index, so the order of the rows is fixed and new themes go at the end,
// together with a higher kThemeTypeCount. Raising the count without adding a row still compiles:
// the missing row is filled with zeros, which means black colours and no series sets.
const ThemeInputs kThemes[CKTChartTheme::kThemeTypeCount] = {
    {0xFFFFFF, 0x000000, kNone, 0xADD8E6, kNone, 0.04, FALSE, 5, {{0x4169E1, 0x87CEFA, kNone, kNone, kNone, false}, {0xCD5C5C, kNone, kNone, kNone, kNone, false}, {0x556B2F, kNone, kNone, kNone, kNone, false}, {0x8A2BE2, kNone, kNone, kNone, kNone, false}, {0xDAA520, kNone, kNone, kNone, kNone, false}}},  // 0
    {0xFFFFFF, 0xBDB76B, 0x483D8B, kNone, kNone, 0.06, FALSE, 5, {{0x5F9EA0, 0x00CED1, kNone, kNone, kNone, false}, {0xBC8F8F, kNone, kNone, kNone, kNone, false}, {0x8FBC8F, kNone, kNone, kNone, kNone, false}, {0x6A5ACD, kNone, kNone, kNone, kNone, false}, {0xCD853F, kNone, kNone, kNone, kNone, false}}},  // 1
    {0xFFFFFF, 0x2F4F4F, 0x000000, kNone, kNone, 0.04, FALSE, 5, {{0x708090, 0xB0E0E6, kNone, kNone, kNone, false}, {0x5F9EA0, kNone, kNone, kNone, kNone, false}, {0xDAA520, kNone, kNone, kNone, kNone, false}, {0x8FBC8F, kNone, kNone, kNone, kNone, false}, {0x1E90FF, kNone, kNone, kNone, kNone, false}}},  // 2
    {0xFFFFFF, 0x556B2F, kNone, kNone, kNone, 0.04, FALSE, 5, {{0x006400, 0x3CB371, kNone, kNone, kNone, false}, {0x556B2F, kNone, kNone, kNone, kNone, false}, {0xBDB76B, kNone, kNone, kNone, kNone, false}, {0x2F4F4F, kNone, kNone, kNone, kNone, false}, {0x6B8E23, kNone, kNone, kNone, kNone, false}}},  // 3
    {0xFFFFFF, 0x5F9EA0, 0x00008B, kNone, kNone, 0.04, FALSE, 5, {{0x1E90FF, 0x87CEEB, kNone, kNone, kNone, false}, {0x5F9EA0, kNone, kNone, kNone, kNone, false}, {0x008080, kNone, kNone, kNone, kNone, false}, {0x4682B4, kNone, kNone, kNone, kNone, false}, {0x708090, kNone, kNone, kNone, kNone, false}}},  // 4
    {0xFFFFFF, 0xB8860B, 0x8B0000, kNone, kNone, 0.06, FALSE, 5, {{0xB8860B, 0xF4A460, kNone, kNone, kNone, false}, {0xF4A460, kNone, kNone, kNone, kNone, false}, {0xDEB887, kNone, kNone, kNone, kNone, false}, {0xDAA520, kNone, kNone, kNone, kNone, false}, {0xE9967A, kNone, kNone, kNone, kNone, false}}},  // 5
    {0xFFFFFF, 0xB8860B, 0x8B0000, kNone, kNone, 0.06, FALSE, 1, {{0xBC8F8F, 0xFFDAB9, kNone, kNone, kNone, false}}},  // 6
    {0x000000, 0xA0522D, 0xDAA520, kNone, 0x4D4D4D, 0.2, TRUE, 5, {{0xB8860B, 0xF4A460, kNone, kNone, kNone, false}, {0xF4A460, kNone, kNone, kNone, kNone, false}, {0xDEB887, kNone, kNone, kNone, kNone, false}, {0xDAA520, kNone, kNone, kNone, kNone, false}, {0xE9967A, kNone, kNone, kNone, kNone, false}}},  // 7
    {0xFFFFFF, 0x000000, kNone, kNone, kNone, 0.04, FALSE, 5, {{0x8B0000, 0xFF8C00, kNone, kNone, kNone, false}, {0xDAA520, kNone, kNone, kNone, kNone, false}, {0x5F9EA0, kNone, kNone, kNone, kNone, false}, {0x006400, kNone, kNone, kNone, kNone, false}, {0x9400D3, kNone, kNone, kNone, kNone, false}}},  // 8
    {0xF5F5F5, 0x000000, kNone, kNone, kNone, 0.04, FALSE, 5, {{0x808080, kNone, kNone, kNone, kNone, false}, {0xC0C0C0, kNone, kNone, 0x696969, 0xA9A9A9, true}, {0x696969, kNone, kNone, kNone, kNone, false}, {0xA9A9A9, kNone, kNone, kNone, kNone, false}, {0xD3D3D3, kNone, kNone, 0x696969, 0xA9A9A9, true}}},  // 9
    {0xFFFFFF, 0x4682B4, kNone, kNone, kNone, 0.06, FALSE, 5, {{0x778899, 0xB0C4DE, kNone, kNone, kNone, false}, {0xDEB887, kNone, kNone, kNone, kNone, false}, {0x008080, kNone, kNone, kNone, kNone, false}, {0x8FBC8F, kNone, kNone, kNone, kNone, false}, {0xB0C4DE, kNone, kNone, kNone, kNone, false}}},  // 10
    {0x000000, 0xA52A2A, 0xF08080, kNone, 0x4D4D4D, 0.2, TRUE, 5, {{0xCD5C5C, 0xFFA07A, kNone, kNone, kNone, false}, {0x696969, kNone, kNone, kNone, kNone, false}, {0xB22222, kNone, kNone, kNone, kNone, false}, {0x808080, kNone, kNone, kNone, kNone, false}, {0xFF0000, kNone, kNone, kNone, kNone, false}}},  // 11
    {0xFFFFFF, 0x2E8B57, 0x006400, kNone, kNone, 0.06, FALSE, 5, {{0xBC8F8F, 0xFFDAB9, kNone, kNone, kNone, false}, {0x5F9EA0, kNone, kNone, kNone, kNone, false}, {0x2F4F4F, kNone, kNone, kNone, kNone, false}, {0xDAA520, kNone, kNone, kNone, kNone, false}, {0x483D8B, kNone, kNone, kNone, kNone, false}}},  // 12
    {0xFFFFFF, 0xDAA520, 0xB8860B, kNone, kNone, 0.06, FALSE, 5, {{0xFF0000, 0xFFA500, kNone, kNone, kNone, false}, {0x1E90FF, kNone, kNone, kNone, kNone, false}, {0x008000, kNone, kNone, kNone, kNone, false}, {0xDAA520, kNone, kNone, kNone, kNone, false}, {0xDB7093, kNone, kNone, kNone, kNone, false}}},  // 13
    {0xF5F5F5, 0xEE82EE, 0x800080, kNone, kNone, 0.06, FALSE, 5, {{0x8A2BE2, 0xDA70D6, kNone, kNone, kNone, false}, {0xFF69B4, kNone, kNone, kNone, kNone, false}, {0x9370DB, kNone, kNone, kNone, kNone, false}, {0xEE82EE, kNone, kNone, kNone, kNone, false}, {0xD8BFD8, kNone, kNone, kNone, kNone, false}}},  // 14
    {0xF5F5F5, 0x4682B4, 0x008080, kNone, kNone, 0.05, FALSE, 5, {{0x9400D3, 0xFE00FE, kNone, kNone, kNone, false}, {0x6B8E23, kNone, kNone, kNone, kNone, false}, {0x800000, kNone, kNone, kNone, kNone, false}, {0x0000FF, kNone, kNone, kNone, kNone, false}, {0xFFA500, kNone, kNone, kNone, kNone, false}}},  // 15
    {0xFFFFFF, 0x4682B4, 0x696969, kNone, kNone, 0.04, FALSE, 5, {{0x778899, 0xB0C4DE, kNone, kNone, kNone, false}, {0x696969, kNone, kNone, kNone, kNone, false}, {0x708090, kNone, kNone, kNone, kNone, false}, {0x4682B4, kNone, kNone, kNone, kNone, false}, {0xB0C4DE, kNone, kNone, kNone, kNone, false}}},  // 16
    {0xFFFFFF, 0x4682B4, 0x696969, kNone, kNone, 0.04, FALSE, 5, {{0x778899, 0xB0C4DE, kNone, kNone, kNone, false}, {0x808080, kNone, kNone, kNone, kNone, false}, {0x8FBC8F, kNone, kNone, kNone, kNone, false}, {0xBDB76B, kNone, kNone, kNone, kNone, false}, {0xB0C4DE, kNone, kNone, kNone, kNone, false}}},  // 17
    {0xEEE8AA, 0x556B2F, kNone, kNone, 0xFFFACD, 0.05, FALSE, 5, {{0x808000, 0xF0E68C, kNone, kNone, kNone, false}, {0x556B2F, kNone, kNone, kNone, kNone, false}, {0x8FBC8F, kNone, kNone, kNone, kNone, false}, {0xBDB76B, kNone, kNone, kNone, kNone, false}, {0x708090, kNone, kNone, kNone, kNone, false}}},  // 18
    {0xFFFFFF, 0x556B2F, kNone, kNone, kNone, 0.04, FALSE, 5, {{0x800000, 0xCD853F, kNone, kNone, kNone, false}, {0xDAA520, kNone, kNone, kNone, kNone, false}, {0x778899, kNone, kNone, kNone, kNone, false}, {0xA0522D, kNone, kNone, kNone, kNone, false}, {0x6B8E23, kNone, kNone, kNone, kNone, false}}},  // 19
    {0x000000, 0x556B2F, 0x9ACD32, kNone, 0x000000, 0.095, TRUE, 5, {{0x9ACD32, kNone, kNone, kNone, kNone, false}, {0x3CB371, kNone, kNone, kNone, kNone, false}, {0x008000, kNone, kNone, kNone, kNone, false}, {0x32CD32, kNone, kNone, kNone, kNone, false}, {0x006400, kNone, kNone, kNone, kNone, false}}},  // 20
    {0x000000, 0x708090, 0x5F9EA0, kNone, 0x000000, 0.095, TRUE, 5, {{0x00BFFF, kNone, kNone, kNone, kNone, false}, {0x1E90FF, kNone, kNone, kNone, kNone, false}, {0x6495ED, kNone, kNone, kNone, kNone, false}, {0x4682B4, kNone, kNone, kNone, kNone, false}, {0x2F4F4F, kNone, kNone, kNone, kNone, false}}},  // 21
    {0xFFFFFF, 0x696969, kNone, 0xADD8E6, kNone, 0.04, FALSE, 5, {{0x5B9BD5, kNone, kNone, kNone, kNone, false}, {0xED7D31, kNone, kNone, kNone, kNone, false}, {0x70AD47, kNone, kNone, kNone, kNone, false}, {0xA5A5A5, kNone, kNone, kNone, kNone, false}, {0xFFC000, kNone, kNone, kNone, kNone, false}}},  // 22
    {0xFFFFFF, 0x696969, kNone, 0xADD8E6, kNone, 0.04, FALSE, 5, {{0xED7D31, kNone, kNone, kNone, kNone, false}, {0xFFC000, kNone, kNone, kNone, kNone, false}, {0x70AD47, kNone, kNone, kNone, kNone, false}, {0x9E480E, kNone, kNone, kNone, kNone, false}, {0x636363, kNone, kNone, kNone, kNone, false}}},  // 23
    {0xFFFFFF, 0x696969, kNone, 0xADD8E6, kNone, 0.04, FALSE, 5, {{0x70AD47, kNone, kNone, kNone, kNone, false}, {0x4472C4, kNone, kNone, kNone, kNone, false}, {0xFFC000, kNone, kNone, kNone, kNone, false}, {0x43682B, kNone, kNone, kNone, kNone, false}, {0x264478, kNone, kNone, kNone, kNone, false}}},  // 24
    {0xFFFFFF, 0x696969, kNone, 0xADD8E6, kNone, 0.04, FALSE, 5, {{0x0072C6, kNone, kNone, kNone, kNone, false}, {0xFF8057, kNone, kNone, kNone, kNone, false}, {0x3CB371, kNone, kNone, kNone, kNone, false}, {0xA300C0, kNone, kNone, kNone, kNone, false}, {0xA5A5A5, kNone, kNone, kNone, kNone, false}}},  // 25
    {0xFFFFFF, 0x696969, kNone, 0xADD8E6, kNone, 0.04, FALSE, 5, {{0x31B6FD, kNone, kNone, kNone, kNone, false}, {0xF5C040, kNone, kNone, kNone, kNone, false}, {0x5BD078, kNone, kNone, kNone, kNone, false}, {0x25DBD2, kNone, kNone, kNone, kNone, false}, {0xCCCCCC, kNone, kNone, kNone, kNone, false}}},  // 26
    {0xFFFFFF, 0x696969, kNone, 0xADD8E6, kNone, 0.04, FALSE, 5, {{0x727CA3, kNone, kNone, kNone, kNone, false}, {0x9FB8CD, kNone, kNone, kNone, kNone, false}, {0xD2DA7A, kNone, kNone, kNone, kNone, false}, {0xFADA7A, kNone, kNone, kNone, kNone, false}, {0xB88472, kNone, kNone, kNone, kNone, false}}},  // 27
    {0xFFFFFF, 0x696969, kNone, 0xADD8E6, kNone, 0.04, FALSE, 5, {{0x6076B4, kNone, kNone, kNone, kNone, false}, {0x9C5252, kNone, kNone, kNone, kNone, false}, {0xE68422, kNone, kNone, kNone, kNone, false}, {0x846648, kNone, kNone, kNone, kNone, false}, {0x63891F, kNone, kNone, kNone, kNone, false}}},  // 28
    {0xFFFFFF, 0x696969, kNone, 0xADD8E6, kNone, 0.04, FALSE, 5, {{0x3891A7, kNone, kNone, kNone, kNone, false}, {0xFEB80A, kNone, kNone, kNone, kNone, false}, {0xC32D2E, kNone, kNone, kNone, kNone, false}, {0x84AA33, kNone, kNone, kNone, kNone, false}, {0x964305, kNone, kNone, kNone, kNone, false}}},  // 29
    {0xFFFFFF, 0x696969, kNone, 0xADD8E6, kNone, 0.04, FALSE, 5, {{0x71B23C, kNone, kNone, kNone, kNone, false}, {0xAB88B2, kNone, kNone, kNone, kNone, false}, {0x41C6C1, kNone, kNone, kNone, kNone, false}, {0x90E952, kNone, kNone, kNone, kNone, false}, {0x925ACA, kNone, kNone, kNone, kNone, false}}},  // 30
    {0xFFFFFF, 0x696969, kNone, 0xADD8E6, kNone, 0.04, FALSE, 5, {{0x6AB0FF, kNone, kNone, kNone, kNone, false}, {0xEAABA8, kNone, kNone, kNone, kNone, false}, {0x00BEB6, kNone, kNone, kNone, kNone, false}, {0xD3D3D3, kNone, kNone, kNone, kNone, false}, {0xFF9000, kNone, kNone, kNone, kNone, false}}},  // 31
    {0xFFFFFF, 0x696969, kNone, 0xADD8E6, kNone, 0.04, FALSE, 4, {{0x48D1FE, kNone, kNone, kNone, kNone, false}, {0x58847E, kNone, kNone, kNone, kNone, false}, {0x9B4083, kNone, kNone, kNone, kNone, false}, {0x7D7D7D, kNone, kNone, kNone, kNone, false}}},  // 32
    {0xFFFFFF, 0x696969, kNone, 0xADD8E6, kNone, 0.04, FALSE, 3, {{0x5B9BD5, kNone, kNone, kNone, kNone, false}, {0xA5A5A5, kNone, kNone, kNone, kNone, false}, {0x4472C4, kNone, kNone, kNone, kNone, false}}},  // 33
    {0xFFFFFF, 0x696969, kNone, 0xADD8E6, kNone, 0.04, FALSE, 5, {{0x6656C9, kNone, kNone, kNone, kNone, false}, {0x028BF4, kNone, kNone, kNone, kNone, false}, {0x12D2B1, kNone, kNone, kNone, kNone, false}, {0x016A95, kNone, kNone, kNone, kNone, false}, {0x2AB3EB, kNone, kNone, kNone, kNone, false}}},  // 34
    {0xFFFFFF, 0x696969, kNone, 0xADD8E6, kNone, 0.04, FALSE, 5, {{0xCDB6E8, kNone, kNone, kNone, kNone, false}, {0x6CA7A3, kNone, kNone, kNone, kNone, false}, {0xE9B8BA, kNone, kNone, kNone, kNone, false}, {0xE8DCDD, kNone, kNone, kNone, kNone, false}, {0xFFAB11, kNone, kNone, kNone, kNone, false}}},  // 35
    {0xFFFFFF, 0x626B7A, 0x60697B, 0xBACBDD, kNone, 0.04, FALSE, 5, {{0x98B8CE, kNone, kNone, kNone, kNone, false}, {0xD2BCBE, kNone, kNone, kNone, kNone, false}, {0xB2A79F, kNone, kNone, kNone, kNone, false}, {0x9BB0B6, kNone, kNone, kNone, kNone, false}, {0xAEABBE, kNone, kNone, kNone, kNone, false}}},  // 36
    {0xFFFFFF, 0x78462D, 0x373535, 0xCFAC4E, kNone, 0.04, FALSE, 5, {{0xD9937A, kNone, kNone, kNone, kNone, false}, {0x9CC992, kNone, kNone, kNone, kNone, false}, {0x7CA3B4, kNone, kNone, kNone, kNone, false}, {0xCFAC4E, kNone, kNone, kNone, kNone, false}, {0x757E83, kNone, kNone, kNone, kNone, false}}},  // 37
    {0xFFFFFF, 0x3B577C, kNone, 0x92A9E5, kNone, 0.04, FALSE, 5, {{0x8EAAF4, kNone, kNone, kNone, kNone, false}, {0xAEB2D6, kNone, kNone, kNone, kNone, false}, {0xADCAF6, kNone, kNone, kNone, kNone, false}, {0x7489AF, kNone, kNone, kNone, kNone, false}, {0x10A4DC, kNone, kNone, kNone, kNone, false}}},  // 38
};

constexpr double kDefaultSeriesColorStep = 0.15;
// Two kinds of number follow. Those named lightening or darkening go to MakeLighter and MakeDarker
// as amounts of change, while those named lightness go to SetLightness as the value to end up
// with. Swapping the kinds changes the result completely: 0.2 as an amount is a mild shift, 0.2 as
// a lightness is a dark colour.
constexpr double kAxisLineLightening = 0.2;
constexpr double kDarkGridDarkening = 0.2;
// Used by light themes only. The minor grid has the higher lightness and so stands out less from a
// light background than the major grid.
constexpr double kMajorGridLightness = 0.85;
constexpr double kMinorGridLightness = 0.9;
// Close to full lightness, so a plot area derived from the line colour keeps no more than a trace
// of its tint.
constexpr double kEmptyPlotLightness = 0.99;
constexpr double kExtraPlotLightening = 0.1;
constexpr double kEmptyExtraPlotLightness = 0.97;
constexpr double kLightExtraDarkening = 0.04;
constexpr double kLegendOpacity = 0.75;
constexpr double kSelectionOpacity = 0.5;
constexpr double kDefaultSelectionLightness = 0.8;
constexpr double kSelectionLineDarkening = 0.5;
constexpr double kExtraGradientLightness = 0.97;

// Translates kNone into an empty CKTColor, since the fallbacks in ApplyThemeColors are chosen by
// IsEmpty.
CKTColor Color(DWORD rgb)
{
    return rgb == kNone ? CKTColor() : CKTColor::FromRgbValue(rgb);
}

}  // namespace

CKTChartTheme::CKTChartTheme(int type)
{
    // SetTheme replaces a type outside the table, so the constructor takes any number.
    SetTheme(type);
    m_dblOpacity = 1.0;
}

// Switches the whole object to another theme and can be called repeatedly. The order matters: the
// type is corrected before it is used as an index, the old series sets are emptied before the new
// ones are written, and the cache is built last because it takes both the sets and the step.
void CKTChartTheme::SetTheme(int type)
{
    if (type < 0 || type >= kThemeTypeCount) type = DAVIChartThemeDefault;
    m_nThemeType = type;
    // Needed because FillBaseSeriesSets writes only as many sets as the row lists. Going from
    // theme 0 with five sets to theme 6 with one would otherwise leave four sets of theme 0 in
    // place.
    for (DAVISeriesColors& set : m_seriesColors) set.Empty();
    m_dblSeriesColorStep = kDefaultSeriesColorStep;

    const ThemeInputs& theme = kThemes[type];
    // Only the base colours pass through here; in SetThemeColors they may give way to those of the
    // look.
    SetThemeColors(Color(theme.background), Color(theme.line), Color(theme.text), Color(theme.selection),
                   Color(theme.plot), theme.value, theme.dark);
    FillBaseSeriesSets(type);
    // Flat themes are told apart by position alone: rows from kFirstFlatType on are flat, so a new
    // row's place in the table also decides this flag.
    m_bFlatColors = type >= kFirstFlatType;
    m_seriesColorsCache.Build(m_seriesColors, m_dblSeriesColorStep);
}

// Expects a type already checked by SetTheme and sets that have been emptied, because it neither
// tests the index nor touches sets beyond the row's count.
void CKTChartTheme::FillBaseSeriesSets(int type)
{
    const ThemeInputs& theme = kThemes[type];
    for (int i = 0; i < theme.seriesSetCount; ++i) {
        const SeriesSetInputs& inputs = theme.seriesSets[i];
        // Row 9 shows both ways: its first set gives only the main colour 0x808080 and leaves the
        // others to InitFromColor, while its second, 0xC0C0C0, names its own text and line colours
        // and has to go through Init to keep them.
        if (inputs.fullInit)
            m_seriesColors[i].Init(Color(inputs.main), Color(inputs.gradient), Color(inputs.text), Color(inputs.line));
        else
            m_seriesColors[i].InitFromColor(Color(inputs.main), Color(inputs.alternate));
    }
}

// Chooses the source of the inputs. The arguments count only while m_bVisualManagerColors is off;
// the two empty colours then passed on make ApplyThemeColors derive its gradient pair from the
// selection.
void CKTChartTheme::SetThemeColors(const CKTColor& background, const CKTColor& line, const CKTColor& text,
                                   const CKTColor& selection, const CKTColor& plot, double value, BOOL dark)
{
    if (!m_bVisualManagerColors) {
        ApplyThemeColors(background, line, text, selection, plot, value, dark, CKTColor(), CKTColor());
        return;
    }
    // The look's record replaces every input; its gradient pair is used when both are set.
    CKTGaugeColorRecord record;
    // The dark flag comes from the look as well, so a light theme number can end up with the dark
    // derivation.
    const BOOL lookDark = KTGaugeLook::FillRecord(record);
    ApplyThemeColors(record.m_clrBackground, record.m_clrLine, record.m_clrText, record.m_clrSelection,
                     record.m_clrPlot, record.m_dblValue, lookDark, record.m_clrGradient1, record.m_clrGradient2);
}

// Rewrites m_colors in place from a handful of inputs. The sequence is part of the result: the
// interlace colour feeds the plot fill, the plot fill feeds the walls and the legend, the major
// grid feeds the plot and legend lines, and the selection fill feeds its line and the gradients.
// Moving a block above its source would pick up colours of the previous theme.
void CKTChartTheme::ApplyThemeColors(const CKTColor& background, const CKTColor& line, const CKTColor& textColor,
                                     const CKTColor& selection, const CKTColor& plot, double value, BOOL dark,
                                     const CKTColor& gradient1, const CKTColor& gradient2)
{
    CKTChartThemeColors& c = m_colors;
    // Theme 0 gives no text colour, so its titles, labels and legend entries use its line colour,
    // 0x000000.
    const CKTColor text = textColor.IsEmpty() ? line : textColor;

    c.m_brChartFillColor.SetColor(background, 1.0);
    // Assigning a default brush, here and for the title, legend entry, axis label and axis name
    // boxes below, removes whatever an earlier theme or caller had set.
    c.m_brChartLineColor = CKTBrush();

    // The three brushes restart from the plain line colour on each call. MakeDarker and
    // MakeLighter change a brush relative to its present colour, so without the restart repeated
    // theme changes would add up.
    c.m_brAxisLineColor.SetColor(line, 1.0);
    c.m_brAxisMajorGridColor.SetColor(line, 1.0);
    c.m_brAxisMinorGridColor.SetColor(line, 1.0);
    if (dark) {
        c.m_brAxisLineColor.MakeDarker(kDarkGridDarkening);
        c.m_brAxisMajorGridColor.MakeDarker(kDarkGridDarkening);
        c.m_brAxisMinorGridColor.MakeDarker(kDarkGridDarkening);
        // In dark themes the interlace bands are opaque and somewhat lighter than what lies behind
        // them. Theme 7 takes its plot colour 0x4D4D4D and lightens it by 0.2; with no plot colour
        // the background is the base.
        c.m_brAxisInterlaceColor.SetColor(plot.IsEmpty() ? background : plot, 1.0);
        c.m_brAxisInterlaceColor.MakeLighter(value);
    } else {
        c.m_brAxisLineColor.MakeLighter(kAxisLineLightening);
        c.m_brAxisMajorGridColor.SetLightness(kMajorGridLightness);
        c.m_brAxisMinorGridColor.SetLightness(kMinorGridLightness);
        // In light themes the same number is an opacity: theme 0 lays its line colour over the
        // plot at 0.04, so the bands are a faint tint.
        c.m_brAxisInterlaceColor.SetColor(line, value);
    }

    // The dark rows of the table all give a plot colour, so from the table the other branch is
    // reached by light themes only; the record of a look can lead there in either mode.
    if (!plot.IsEmpty()) {
        c.m_brPlotFillColor.SetColor(plot, 1.0);
        c.m_brExtraPlotColor1.SetColor(plot, 1.0);
        c.m_brExtraPlotColor1.MakeLighter(kExtraPlotLightening);
    } else {
        // Needs the finished interlace brush. Copying it first and then setting the lightness
        // keeps the fill related to the line colour instead of plain white.
        c.m_brPlotFillColor.CopyFrom(c.m_brAxisInterlaceColor);
        c.m_brPlotFillColor.SetLightness(kEmptyPlotLightness);
        c.m_brExtraPlotColor1.SetColor(line, 1.0);
        c.m_brExtraPlotColor1.SetLightness(kEmptyExtraPlotLightness);
    }

    // The second shades start as copies of the finished first ones and are then shifted a little
    // so that the two can be told apart. Dark themes lighten by half the theme's value, 0.1 for
    // 0.2; light themes darken by the fixed 0.04.
    c.m_brExtraInterlaceColor.CopyFrom(c.m_brAxisInterlaceColor);
    c.m_brExtraPlotColor2.CopyFrom(c.m_brExtraPlotColor1);
    if (dark) {
        c.m_brExtraPlotColor2.MakeLighter(value / 2);
        c.m_brExtraInterlaceColor.MakeLighter(value / 2);
    } else {
        c.m_brExtraPlotColor2.MakeDarker(kLightExtraDarkening);
        c.m_brExtraInterlaceColor.MakeDarker(kLightExtraDarkening);
    }

    // The walls are derived from the plot fill, so this call has to follow both branches that set
    // it.
    c.UpdateWallColors(c.m_brPlotFillColor, dark);

    c.m_brPlotLineColor.CopyFrom(c.m_brAxisMajorGridColor);
    c.m_brTitleFillColor = CKTBrush();
    c.m_brTitleLineColor = CKTBrush();
    c.m_brTitleTextColor.SetColor(text, 1.0);
    c.m_brExtraTextColor.SetColor(text, 1.0);

    // The legend takes the plot's colour but sets its own opacity of 0.75, so the chart shows
    // through a little.
    const CKTColor plotFill = c.m_brPlotFillColor.GetColor();
    c.m_brLegendEntryFillColor.SetColor(plotFill, kLegendOpacity);
    c.m_brLegendEntryLineColor = CKTBrush();
    c.m_brLegendFillColor.SetColor(plotFill, kLegendOpacity);
    c.m_brLegendLineColor.CopyFrom(c.m_brAxisMajorGridColor);
    c.m_brLegendEntryTextColor.SetColor(text, 1.0);

    // A given selection colour is used unchanged at half opacity. Without one the line colour
    // stands in, raised to lightness 0.8, because a line colour can be as dark as black and would
    // hide what is selected.
    if (!selection.IsEmpty()) {
        c.m_brSelectionFillColor.SetColor(selection, kSelectionOpacity);
    } else {
        c.m_brSelectionFillColor.SetColor(line, kSelectionOpacity);
        c.m_brSelectionFillColor.SetLightness(kDefaultSelectionLightness);
    }
    // The outline is darkened on its own copy, which leaves the fill as it was for the gradients
    // below.
    c.m_brSelectionLineColor.CopyFrom(c.m_brSelectionFillColor);
    c.m_brSelectionLineColor.MakeDarker(kSelectionLineDarkening);

    c.m_brAxisLabelFillColor = CKTBrush();
    c.m_brAxisLabelLineColor = CKTBrush();
    c.m_brAxisLabelTextColor.SetColor(text, 1.0);
    c.m_brAxisNameFillColor = CKTBrush();
    c.m_brAxisNameLineColor = CKTBrush();
    c.m_brAxisNameTextColor.SetColor(text, 1.0);

    // Without both gradient colours of the look's, both come from the selection.
    CKTColor gradientFrom = gradient1, gradientTo = gradient2;
    // The pair is used as a whole: if the look gives just one colour, that one is dropped too, so
    // it is not combined with an unrelated selection colour.
    if (gradientFrom.IsEmpty() || gradientTo.IsEmpty()) {
        gradientFrom = gradientTo = c.m_brSelectionFillColor.GetColor();
        // Both ends hold the selection colour at this point; lifting one of them to lightness 0.97
        // is what creates the gradient.
        gradientTo.SetLightness(kExtraGradientLightness);
    }
    // The two gradients use the same pair with the ends exchanged as well as a different
    // direction, so changing the order of the arguments in one turns its light end around.
    c.m_brExtraGradient1.SetColors(gradientTo, gradientFrom, CKTBrush::kRightToLeft, 1.0);
    c.m_brExtraGradient2.SetColors(gradientFrom, gradientTo, CKTBrush::kTopToBottom, 1.0);
}

// Looks the set up in two steps: the colour index and gradient type give an index into the cache,
// and that index gives the set. If the cache has no set for it, the caller's array stays as it
// came, so callers should put usable values in it beforehand.
void CKTChartTheme::GetSeriesColors(const CKTBrush* brushes[DAVISeriesColors::kBrushCount], int colorIndex,
                                    int gradientType)
{
    const int index = m_seriesColorsCache.GetColorsIndex(colorIndex, gradientType);
    if (const DAVISeriesColors* set = m_seriesColorsCache.GetColors(index)) set->FillMissing(brushes);
}

// Passes the opacity on to the cached series colours and remembers it. The brushes in m_colors are
// not touched, so the legend and selection keep the opacities they got in ApplyThemeColors. The
// value is not limited to a range here.
void CKTChartTheme::SetOpacity(double opacity)
{
    m_seriesColorsCache.SetOpacity(opacity);
    m_dblOpacity = opacity;
}
