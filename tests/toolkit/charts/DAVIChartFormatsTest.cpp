// Chart format records: defaults, resets, copies and scale ratios.
#include <gtest/gtest.h>

#include "toolkit/charts/DAVIChartFormatDataTable.h"
#include "toolkit/charts/DAVIChartFormatArea.h"
#include "toolkit/charts/DAVIChartFormatSeries.h"

TEST(DAVIChartFormats, StrokeWidthScalesByTheLargerRatio)
{
    struct Row {
        double width, sx, sy, drawn;
    } rows[] = {{1.5, 1.25, 1.5, 2.25}, {2.0, 2.0, 1.0, 4.0}, {1.0, 1.0, 1.0, 1.0}};
    for (const Row& row : rows) {
        DAVIChartStrokeFormat stroke;
        stroke.m_dblWidth = row.width;
        stroke.m_szScaleRatio = CKTSize(row.sx, row.sy);
        EXPECT_DOUBLE_EQ(stroke.GetDrawnWidth(), row.drawn);
    }
}

TEST(DAVIChartFormats, StrokeResetRoundsCapsAndJoins)
{
    DAVIChartStrokeFormat stroke;
    // Checked before Reset, because a new stroke starts with cap 0. Without this line the test
    // would not show that the value 2 comes from Reset and not from the constructor.
    EXPECT_EQ(stroke.m_strokeStyle.GetStartCap(), 0);
    stroke.Reset();
    EXPECT_EQ(stroke.m_strokeStyle.GetStartCap(), 2);
    EXPECT_EQ(stroke.m_strokeStyle.GetEndCap(), 2);
    EXPECT_EQ(stroke.m_strokeStyle.GetDashCap(), 2);
    EXPECT_EQ(stroke.m_strokeStyle.GetLineJoin(), 2);
    EXPECT_EQ(stroke.m_strokeStyle.GetMiterLimit(), 10.0f);
}

TEST(DAVIChartFormats, AreaDefaultsAndScale)
{
    DAVIChartFormatArea area;
    EXPECT_TRUE(area.m_brFillColor.IsEmpty());
    EXPECT_EQ(area.m_szContentPadding, CKTSize(3.0, 3.0));
    EXPECT_EQ(area.m_shadow.m_shadowType, 0);
    EXPECT_EQ(area.m_shadow.m_clrShadow.ToColorRef(), RGB(169, 169, 169));
    EXPECT_EQ(area.m_shadow.m_clrShadowDark.ToColorRef(), RGB(50, 50, 50));
    EXPECT_EQ(area.m_shadow.m_nTransparency, 35);
    area.SetScaleRatio(CKTSize(2.0, 1.5));
    EXPECT_EQ(area.m_szScaleRatio, CKTSize(2.0, 1.5));
    EXPECT_EQ(area.m_outlineFormat.m_szScaleRatio, CKTSize(2.0, 1.5));
    // SetScaleRatio reaches the area itself and its outline, but m_secondaryLine1 keeps its ratio
    // of 1.0. Code that wants this line scaled has to set its ratio separately.
    EXPECT_EQ(area.m_secondaryLine1.m_szScaleRatio, CKTSize(1.0, 1.0));
    DAVIChartFormatSelection selection;
    EXPECT_EQ(selection.m_nZoomDirection, 2);
}

TEST(DAVIChartFormats, LabelFontFollowsTheSmallFontSwitch)
{
    DAVIChartFormatLabel label;
    EXPECT_FLOAT_EQ(label.m_textFormat.GetSize(), 12.0f);
    EXPECT_STREQ(label.m_textFormat.GetFamily(), "Calibri");
    EXPECT_EQ(label.m_textFormat.GetTextAlignment(), CKTTextFormat::kCentreText);
    EXPECT_EQ(label.m_textFormat.GetParagraphAlignment(), CKTTextFormat::kCentreParagraph);
    // Reset chooses the font size from this switch, 12 without it and 8 with it, so the switch is
    // set first and Reset called after it.
    label.m_bSmallFont = TRUE;
    label.Reset();
    EXPECT_FLOAT_EQ(label.m_textFormat.GetSize(), 8.0f);
    label.SetScaleRatio(CKTSize(1.0, 2.0));
    EXPECT_FLOAT_EQ(label.m_textFormat.GetSize(), 16.0f);
    // Scaling keeps the unscaled size apart from the scaled one: 8 at a ratio of 2.0 reads as 16,
    // while GetUnscaledSize still gives 8.
    EXPECT_FLOAT_EQ(label.m_textFormat.GetUnscaledSize(), 8.0f);
}

TEST(DAVIChartFormats, DataLabelResetAndCopy)
{
    DAVIChartFormatDataLabel label;
    EXPECT_EQ(label.m_szContentPadding, CKTSize(3.0, 1.0));
    EXPECT_EQ(label.m_options.m_dblAngle, 45.0);
    EXPECT_EQ(label.m_options.m_dblDistance, 15.0);
    EXPECT_STREQ(label.m_options.m_strSeparator, ", ");
    label.m_options.m_strFormat = "%.1f";
    label.m_options.m_dblDistance = 40.0;
    label.m_options.Reset();
    // Reset is partial: the distance goes back from 40 to 15, but a format string set by the
    // caller survives.
    EXPECT_STREQ(label.m_options.m_strFormat, "%.1f");
    EXPECT_EQ(label.m_options.m_dblDistance, 15.0);

    // CopyFrom treats two source values as not set: an angle of -1 and a content of 0. The target
    // starts with angle 30 and content 7, so the first row ends with 30 and 5, the second with 60
    // and 7.
    struct Row {
        const char* why;
        double sourceAngle;
        int sourceContent;
        double angle;
        int content;
    } rows[] = {
        {"an unset angle leaves the target's", -1.0, 5, 30.0, 5},
        {"empty content leaves the target's", 60.0, 0, 60.0, 7},
        {"both copied", 10.0, 3, 10.0, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        DAVIChartDataLabelOptions source, target;
        target.m_dblAngle = 30.0;
        target.m_dwLabelContent = 7;
        source.m_dblAngle = row.sourceAngle;
        source.m_dwLabelContent = row.sourceContent;
        // The distance has no such exception: 22 has to arrive in every row, whether or not the
        // angle or the content was skipped.
        source.m_dblDistance = 22.0;
        target.CopyFrom(source);
        EXPECT_EQ(target.m_dblAngle, row.angle);
        EXPECT_EQ(target.m_dwLabelContent, row.content);
        EXPECT_EQ(target.m_dblDistance, 22.0);
    }
}

TEST(DAVIChartFormats, SeriesCopyKeepsContentFlagsWhenTheSourceHasNone)
{
    DAVIChartFormatSeries source, target;
    source.m_seriesArea.m_brFillColor.SetColor(CKTColor(0.5, 0.25, 0.125));
    source.m_markerFormat.m_options.m_shape = 4;
    source.m_nShowLine = 0;
    // The source leaves its own content flags at their default, so this 9 has to survive the copy,
    // while the fill, marker shape and line switch are overwritten.
    target.m_labelOptions.m_dwContent = 9;
    target.CopyFrom(source);
    EXPECT_TRUE(target.m_seriesArea.m_brFillColor.IsEqual(source.m_seriesArea.m_brFillColor));
    EXPECT_EQ(target.m_markerFormat.m_options.m_shape, 4);
    EXPECT_EQ(target.m_nShowLine, 0);
    EXPECT_EQ(target.m_labelOptions.m_dwContent, 9);
    const DAVIChartFormatSeries copy(source);
    EXPECT_EQ(copy.m_markerFormat.m_options.m_shape, 4);

    // The ratio is checked two levels down, in the data label's options and the marker's outline,
    // as each nested format keeps a ratio of its own that must be passed on.
    target.SetScaleRatio(CKTSize(1.5, 1.5));
    EXPECT_EQ(target.m_dataLabelFormat.m_options.m_szScaleRatio, CKTSize(1.5, 1.5));
    EXPECT_EQ(target.m_markerFormat.m_outlineFormat.m_szScaleRatio, CKTSize(1.5, 1.5));
    target.Reset();
    // Reset has to undo what CopyFrom brought in: the line switch goes from the copied 0 to -1,
    // and the fill becomes empty again.
    EXPECT_EQ(target.m_nShowLine, -1);
    EXPECT_EQ(target.m_legendKeyKind, 1);
    EXPECT_TRUE(target.m_seriesArea.m_brFillColor.IsEmpty());
}

// With no interlace colour set, the table derives one from its fill, or from the chart background
// when the fill is empty. A very light base is darkened by 0.02 and a dark one lightened by 0.1,
// so the stripes stay visible on both.
TEST(DAVIChartFormats, DataTableInterlaceIsDerivedFromTheFill)
{
    struct Row {
        const char* why;
        DWORD fill;  // 0: empty, use the chart background
        DWORD background;
        bool darker;
    } rows[] = {
        {"very light fill darkens", 0xFFFFFF, 0x000000, true},
        {"dark fill lightens", 0x203040, 0xFFFFFF, false},
        {"empty fill: very light background", 0, 0xF8F8F8, true},
        {"empty fill: dark background", 0, 0x101010, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        DAVIChartFormatDataTable table;
        table.Reset();
        // Zero stands for no fill in these rows, so black cannot be given as a fill here; the
        // brush is then left empty and the background decides.
        if (row.fill != 0) table.m_brFillColor.SetColor(CKTColor::FromRgbValue(row.fill));
        const CKTBrush background(CKTColor::FromRgbValue(row.background));
        CKTColor expected = CKTColor::FromRgbValue(row.fill != 0 ? row.fill : row.background);
        if (row.darker)
            expected.MakeDarker(0.02);
        else
            expected.MakeLighter(0.1);
        EXPECT_EQ(table.GetInterlaceBrush(background).GetColor(), expected);
    }
    // An interlace colour that was set is returned unchanged. The background passed in is an empty
    // brush, so the expected colour cannot have come from it.
    DAVIChartFormatDataTable table;
    table.m_brInterlaceColor.SetColor(CKTColor::FromRgbValue(0x112233));
    EXPECT_EQ(table.GetInterlaceBrush(CKTBrush()).GetColor(), CKTColor::FromRgbValue(0x112233));
}
