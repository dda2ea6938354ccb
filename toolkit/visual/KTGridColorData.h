// The grid's colour record: the colours of its painted parts, each -1 for
// "the grid's default". Looks fill it from their style descriptions and
// hand it to the grid. Style descriptions set the leading fourteen
// members; the visual description carries the rest as well.
#pragma once

#include <windows.h>

class CDC;
class CRect;

#include "toolkit/visual/KTScrollBarCustomColors.h"

struct CKTGridColorData {
    static constexpr COLORREF kNoColor = static_cast<COLORREF>(-1);
    static constexpr int kDefaultGradientAngle = 90;

    // One painted part. A gradient colour other than -1 fills from the fill
    // colour to it at the angle.
    struct ColorData {
        COLORREF fillColor = kNoColor;
        COLORREF textColor = kNoColor;
        COLORREF gradientColor = kNoColor;
        int gradientAngle = kDefaultGradientAngle;
        COLORREF borderColor = kNoColor;

        bool operator==(const ColorData& other) const = default;

        // Paints the rectangle: solid, or a gradient to the gradient colour
        // at the angle, framed in the border colour unless noBorder; FALSE
        // (nothing painted) without a fill colour.
        BOOL Draw(CDC* dc, const CRect& rect, BOOL noBorder = FALSE) const;
    };

    COLORREF backgroundColor = kNoColor;
    COLORREF textColor = kNoColor;
    COLORREF headerColor = kNoColor;
    ColorData evenColors;
    ColorData oddColors;
    ColorData groupColors;
    ColorData groupSelColors;
    ColorData selColors;
    ColorData headerColors;
    ColorData headerSelColors;
    ColorData leftOffsetColors;
    COLORREF horzLineColor = kNoColor;
    COLORREF vertLineColor = kNoColor;
    COLORREF previewTextColor = kNoColor;
    // The further parts the grid paints: the first two above, the data bars
    // grid items draw for their values, then five more of the grid's own.
    ColorData selInactiveColors;
    ColorData groupSelInactiveColors;
    ColorData dataBarColors;
    ColorData gridParts[5];
    BOOL gridFlag = TRUE;
    // The colours with which grid items shade their background by value.
    COLORREF colorScaleLow = kNoColor;
    COLORREF colorScaleMiddle = kNoColor;
    COLORREF colorScaleHigh = kNoColor;
    COLORREF borderColor = kNoColor;
    // The one-pixel line round the selection; the look's selection colour when -1.
    COLORREF selectionLineColor = kNoColor;
    CKTScrollBarCustomColors scrollBarColors;

    bool operator==(const CKTGridColorData& other) const = default;

    // Becomes a copy of the source, member by member.
    void InitFromColors(const CKTGridColorData& source) { *this = source; }

    // Copies the fourteen leading members, which a style description sets;
    // the others are left as they are.
    void CopyStyleColorsFrom(const CKTGridColorData& other)
    {
        backgroundColor = other.backgroundColor;
        textColor = other.textColor;
        headerColor = other.headerColor;
        evenColors = other.evenColors;
        oddColors = other.oddColors;
        groupColors = other.groupColors;
        groupSelColors = other.groupSelColors;
        selColors = other.selColors;
        headerColors = other.headerColors;
        headerSelColors = other.headerSelColors;
        leftOffsetColors = other.leftOffsetColors;
        horzLineColor = other.horzLineColor;
        vertLineColor = other.vertLineColor;
        previewTextColor = other.previewTextColor;
    }
};

// The grid's colour set derived from one colour (alternate rows, data
// bars): the grid derives it first, then the look fills its own entries.
struct CKTGridColorSet {
    COLORREF backColor = CKTGridColorData::kNoColor;
    COLORREF evenRowColor = CKTGridColorData::kNoColor;
    COLORREF oddRowColor = CKTGridColorData::kNoColor;
    COLORREF borderColor = CKTGridColorData::kNoColor;
    COLORREF lightColor = CKTGridColorData::kNoColor;
    COLORREF selColor = CKTGridColorData::kNoColor;
    COLORREF selBorderColor = CKTGridColorData::kNoColor;
    COLORREF selTextColor = CKTGridColorData::kNoColor;
    COLORREF shadowColor = CKTGridColorData::kNoColor;
    COLORREF dataColor1 = CKTGridColorData::kNoColor;
    COLORREF dataColor2 = CKTGridColorData::kNoColor;
    COLORREF accentColor = CKTGridColorData::kNoColor;  // the twelfth: the look's accent

    bool operator==(const CKTGridColorSet& other) const = default;
};

// The name the hosted grid and its descriptions use for the same record.
using CKTGridColors = CKTGridColorData;
