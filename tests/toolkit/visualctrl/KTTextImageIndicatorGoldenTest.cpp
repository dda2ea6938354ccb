// A picture of text and image indicators in a container control drawn
// through the GDI back end: texts with a unit label on the baseline in the
// three horizontal alignments, a label off the baseline, a text state of
// its own; images placed at the centre, stretched with the aspect ratio
// locked, and stretched both ways. Fills are exact; edges and text may
// differ by 2 levels.
#include <gtest/gtest.h>

#include <afx.h>

#include "DiagramCtrlScene.h"
#include "GaugeGoldenFixture.h"
#include "toolkit/gauges/KTImageGaugeImpl.h"
#include "toolkit/gauges/KTTextGaugeImpl.h"

TEST(KTTextImageIndicatorGolden, TextsAndImages)
{
    GaugeGoldenFixture f(330, 170);
    const CKTBrush outline(CKTColor::FromColorRef(RGB(90, 90, 90)));
    const CKTBrush unit(CKTColor::FromColorRef(RGB(160, 40, 40)));
    const int aligns[] = {CKTTextFormat::kLeading, CKTTextFormat::kCentreText, CKTTextFormat::kTrailing};
    for (int i = 0; i < 3; ++i) {
        auto* text = f.Add(new CKTTextGaugeImpl("230.5", CKTColor::FromColorRef(RGB(20, 40, 120))),
                           CKTRect(8, 158, 6 + 36 * i, 38 + 36 * i));
        CKTTextFormat format("Sans", 18.0f);
        format.SetTextAlignment(aligns[i]);
        format.SetParagraphAlignment(CKTTextFormat::kCentreParagraph);
        text->SetTextFormat(format);
        text->SetLabel("V", 0.5, TRUE, unit);
        text->SetOutlineBrush(outline);
    }
    auto* plain = f.Add(new CKTTextGaugeImpl("Ready", CKTColor::FromColorRef(RGB(0, 110, 0))), CKTRect(8, 158, 114, 146));
    plain->SetLabel("ok", 0.6, FALSE, CKTBrush());
    plain->SetOutlineBrush(outline);
    plain->AddColorTheme(0);
    ASSERT_TRUE(plain->SelectColorTheme(1));
    plain->SetTextBrush(CKTBrush(CKTColor::FromColorRef(RGB(200, 100, 0))));

    const struct {
        int horz;
        int vert;
        CKTRect rect;
    } images[] = {
        {CKTImageGaugeImpl::kAlignCentre, CKTImageGaugeImpl::kAlignCentre, CKTRect(170, 322, 6, 50)},
        {CKTImageGaugeImpl::kAlignStretch, CKTImageGaugeImpl::kAlignStart, CKTRect(170, 246, 58, 110)},
        {CKTImageGaugeImpl::kAlignStretch, CKTImageGaugeImpl::kAlignStretch, CKTRect(252, 322, 58, 146)},
    };
    for (const auto& c : images) {
        auto* image = f.Add(new CKTImageGaugeImpl, c.rect);
        image->SetImage(CKTImage(DiagramPicture(), FALSE, TRUE));
        image->SetImageAlign(c.horz, c.vert, TRUE);
        image->SetOutlineBrush(outline);
    }
    EXPECT_TRUE(ControlMatchesGolden(f.ctrl, "gauge_text_image_indicators_96"));
}
