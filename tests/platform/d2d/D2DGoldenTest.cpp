// What the 2-D drawing library draws, against golden images beside this file
// (tolerance 3 per channel; MARLEVO_UPDATE_GOLDEN=1 rewrites them).
#include <string>
#include <vector>

#include "platform/d2d/DWrite.h"
#include "platform/testkit/ImageCompare.h"
#include "tests/platform/d2d/D2DFixture.h"

namespace marlevo::d2d_test {
namespace {

// Draws scenes with the 2-D library on a PixelCanvas and compares each with a stored PNG. Each
// test binds a DC render target to its canvas, draws between BeginDraw and EndDraw, requires
// EndDraw to succeed and then hands the canvas and an image name to the shared check. The factory
// and the binding come from the base fixture. Scenes pack several variants side by side, so moving
// a shape or changing a colour calls for a new golden image.
constexpr int kTolerance = 3;

class D2DGolden : public D2DTest {
protected:
    void Check(const PixelCanvas& canvas, const std::string& name)
    {
        const std::string golden = std::string(MARLEVO_SOURCE_DIR) + "/tests/platform/d2d/golden/" + name + ".png";
        EXPECT_TRUE(testkit::CanvasMatchesGolden(canvas, golden, kTolerance, name));
    }
    // Gives red, yellow and blue stops at 0, 0.5 and 1. The end colours differ, so a wrapped
    // gradient jumps from blue to red where a mirrored one runs back through yellow.
    Ref<ID2D1GradientStopCollection> Stops(ID2D1RenderTarget* target, D2D1_EXTEND_MODE extend)
    {
        const D2D1_GRADIENT_STOP stops[] = {{0, D2D1::ColorF(0xC02020)}, {0.5f, D2D1::ColorF(0xF0D030)},
                                            {1, D2D1::ColorF(0x2040C0)}};
        Ref<ID2D1GradientStopCollection> collection;
        // EXPECT rather than ASSERT: googletest's ASSERT macros return without a value and cannot
        // stand in a function that returns one.
        EXPECT_EQ(target->CreateGradientStopCollection(stops, 3, D2D1_GAMMA_2_2, extend, &collection), S_OK);
        return collection;
    }
};

TEST_F(D2DGolden, GradientsInEachExtendMode)
{
    PixelCanvas canvas(150, -100);
    Ref<ID2D1DCRenderTarget> target;
    Bind(target, canvas);
    target->BeginDraw();
    target->Clear(D2D1::ColorF(0xFFFFFF));
    const D2D1_EXTEND_MODE modes[] = {D2D1_EXTEND_MODE_CLAMP, D2D1_EXTEND_MODE_WRAP, D2D1_EXTEND_MODE_MIRROR};
    for (int i = 0; i < 3; ++i) {
        const FLOAT left = 5.0f + 48 * i;
        auto stops = Stops(target.get(), modes[i]);
        Ref<ID2D1LinearGradientBrush> linear;
        // The axis is much shorter than the rectangle, so large parts of the fill lie before stop
        // 0 or past stop 1, where the extend mode decides the colour.
        ASSERT_EQ(target->CreateLinearGradientBrush({{left + 12, 0}, {left + 24, 10}}, stops.get(), &linear), S_OK);
        target->FillRectangle(D2D1::RectF(left, 5, left + 44, 40), linear.get());
        Ref<ID2D1RadialGradientBrush> radial;
        // The gradient's radii of 14 and 10 are smaller than the ellipse's 21 and 24, so the rim
        // shows the extend mode. The offset (6, -4) moves the gradient's origin off the centre.
        ASSERT_EQ(target->CreateRadialGradientBrush({{left + 22, 70}, {6, -4}, 14, 10}, stops.get(), &radial), S_OK);
        target->FillEllipse(D2D1::Ellipse({left + 22, 70}, 21, 24), radial.get());
    }
    ASSERT_EQ(target->EndDraw(), S_OK);
    Check(canvas, "gradients_extend_modes");
}

TEST_F(D2DGolden, DashedStrokesWithEachCapAndJoin)
{
    PixelCanvas canvas(160, -110);
    Ref<ID2D1DCRenderTarget> target;
    Bind(target, canvas);
    Ref<ID2D1SolidColorBrush> ink;
    ASSERT_EQ(target->CreateSolidColorBrush(D2D1::ColorF(0x203060), &ink), S_OK);
    target->BeginDraw();
    target->Clear(D2D1::ColorF(0xFFFFFF));
    const D2D1_CAP_STYLE caps[] = {D2D1_CAP_STYLE_FLAT, D2D1_CAP_STYLE_SQUARE, D2D1_CAP_STYLE_ROUND,
                                   D2D1_CAP_STYLE_TRIANGLE};
    const D2D1_LINE_JOIN joins[] = {D2D1_LINE_JOIN_MITER, D2D1_LINE_JOIN_BEVEL, D2D1_LINE_JOIN_ROUND,
                                    D2D1_LINE_JOIN_MITER_OR_BEVEL};
    for (int i = 0; i < 4; ++i) {
        // The end cap is the style after the start cap: for i = 3 the line starts with a triangle
        // and ends flat, since (3 + 1) % 4 is 0. The dash offset counts in stroke widths, so 0.5
        // is 2.5 DIPs here.
        const auto properties = D2D1::StrokeStyleProperties(caps[i], caps[(i + 1) % 4], caps[i], joins[i], 2,
                                                            D2D1_DASH_STYLE_DASH_DOT, 0.5f);
        Ref<ID2D1StrokeStyle> style;
        ASSERT_EQ(factory->CreateStrokeStyle(properties, nullptr, 0, &style), S_OK);
        const FLOAT y = 12.0f + 14 * i;
        target->DrawLine({10, y}, {150, y}, ink.get(), 5, style.get());
        // A zigzag of the same style shows the join.
        Ref<ID2D1PathGeometry> zigzag;
        ASSERT_EQ(factory->CreatePathGeometry(&zigzag), S_OK);
        Ref<ID2D1GeometrySink> sink;
        ASSERT_EQ(zigzag->Open(&sink), S_OK);
        const FLOAT left = 10.0f + 38 * i;
        sink->BeginFigure({left, 100}, D2D1_FIGURE_BEGIN_HOLLOW);
        const D2D1_POINT_2F points[] = {{left + 10, 70}, {left + 20, 100}, {left + 30, 75}};
        sink->AddLines(points, 3);
        sink->EndFigure(D2D1_FIGURE_END_OPEN);
        ASSERT_EQ(sink->Close(), S_OK);
        Ref<ID2D1StrokeStyle> solid;
        // Solid, so that no dash gap falls on a corner. The first corner's half angle is about
        // 18.4 degrees, which asks for a miter of 1 / sin(18.4), about 3.2. That is above the
        // limit of 2, so MITER is cut short and MITER_OR_BEVEL becomes a bevel.
        const auto solidProperties =
            D2D1::StrokeStyleProperties(caps[i], caps[i], caps[i], joins[i], 2, D2D1_DASH_STYLE_SOLID, 0);
        ASSERT_EQ(factory->CreateStrokeStyle(solidProperties, nullptr, 0, &solid), S_OK);
        target->DrawGeometry(zigzag.get(), ink.get(), 5, solid.get());
    }
    ASSERT_EQ(target->EndDraw(), S_OK);
    Check(canvas, "strokes_caps_joins");
}

TEST_F(D2DGolden, LayerWithAGeometricMaskAndAnOpacityBrush)
{
    PixelCanvas canvas(120, -80);
    Ref<ID2D1DCRenderTarget> target;
    Bind(target, canvas);
    Ref<ID2D1SolidColorBrush> dark, bright;
    ASSERT_EQ(target->CreateSolidColorBrush(D2D1::ColorF(0x303030), &dark), S_OK);
    ASSERT_EQ(target->CreateSolidColorBrush(D2D1::ColorF(0xE04010), &bright), S_OK);
    const D2D1_GRADIENT_STOP fade[] = {{0, D2D1::ColorF(0x000000, 1.0f)}, {1, D2D1::ColorF(0x000000, 0.0f)}};
    Ref<ID2D1GradientStopCollection> fadeStops;
    ASSERT_EQ(target->CreateGradientStopCollection(fade, 2, &fadeStops), S_OK);
    Ref<ID2D1LinearGradientBrush> opacity;
    ASSERT_EQ(target->CreateLinearGradientBrush({{10, 0}, {110, 0}}, fadeStops.get(), &opacity), S_OK);
    Ref<ID2D1EllipseGeometry> mask;
    // The ellipse is centred on the origin and the layer's mask transform moves it to (60, 40). It
    // then spans x 10 to 110, the same stretch as the opacity brush's fade.
    ASSERT_EQ(factory->CreateEllipseGeometry(D2D1::Ellipse({0, 0}, 50, 30), &mask), S_OK);
    Ref<ID2D1Layer> layer;
    ASSERT_EQ(target->CreateLayer(&layer), S_OK);

    target->BeginDraw();
    target->Clear(D2D1::ColorF(0xFFFFFF));
    for (int x = 0; x < 120; x += 10) target->FillRectangle(D2D1::RectF(FLOAT(x), 0, x + 5.0f, 80), dark.get());
    // Mask, opacity and brush multiply: at x = 60 the brush's alpha is 0.5, so the layer covers
    // the bars with 0.5 * 0.9 = 0.45.
    target->PushLayer(D2D1::LayerParameters(D2D1::RectF(0, 0, 120, 80), mask.get(), D2D1_ANTIALIAS_MODE_PER_PRIMITIVE,
                                            D2D1::Matrix3x2F::Translation(60, 40), 0.9f, opacity.get()),
                      layer.get());
    // Inside the layer, Clear fills the layer and not the target, so the bars stay and the blue
    // takes the ellipse's shape.
    target->Clear(D2D1::ColorF(0x40A0F0));
    target->FillRectangle(D2D1::RectF(30, 20, 90, 60), bright.get());
    target->PopLayer();
    // Clipped content next to it.
    target->PushAxisAlignedClip(D2D1::RectF(2, 2, 20, 20), D2D1_ANTIALIAS_MODE_PER_PRIMITIVE);
    target->FillEllipse(D2D1::Ellipse({20, 20}, 15, 15), bright.get());
    target->PopAxisAlignedClip();
    ASSERT_EQ(target->EndDraw(), S_OK);
    Check(canvas, "layer_mask_opacity_brush");
}

}  // namespace
}  // namespace marlevo::d2d_test

namespace marlevo::d2d_test {
namespace {

TEST_F(D2DGolden, TiledBitmapBrush)
{
    PixelCanvas canvas(100, -60);
    Ref<ID2D1DCRenderTarget> target;
    Bind(target, canvas);
    // A 6 x 6 tile: a dark corner square and a light cross.
    std::vector<uint32_t> tile(36, 0xFFF0E0C0u);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            if (x < 3 && y < 3) tile[size_t(y * 6 + x)] = 0xFF203080u;
            if (x == 4 || y == 4) tile[size_t(y * 6 + x)] = 0xFFC03020u;
        }
    Ref<ID2D1Bitmap> bitmap;
    ASSERT_EQ(target->CreateBitmap({6, 6}, tile.data(), 24, nullptr, &bitmap), S_OK);
    const D2D1_BITMAP_BRUSH_PROPERTIES tiled{D2D1_EXTEND_MODE_WRAP, D2D1_EXTEND_MODE_WRAP,
                                             D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR};
    Ref<ID2D1BitmapBrush> brush;
    ASSERT_EQ(target->CreateBitmapBrush(bitmap.get(), &tiled, nullptr, &brush), S_OK);
    target->BeginDraw();
    target->Clear(D2D1::ColorF(0xFFFFFF));
    // Tiles are laid from the target's origin, not from the shape: the left edge at x = 4 starts
    // on tile column 4.
    target->FillRoundedRectangle(D2D1::RoundedRect(D2D1::RectF(4, 4, 46, 56), 8, 8), brush.get());
    // The brush changes between two fills of one cycle, so the first shape must keep its plain
    // tiles. The rotation applies before the scale, which makes each tile 12 DIPs wide.
    brush->SetTransform(D2D1::Matrix3x2F::Rotation(30) * D2D1::Matrix3x2F::Scale(2, 2));
    brush->SetInterpolationMode(D2D1_BITMAP_INTERPOLATION_MODE_LINEAR);
    target->FillEllipse(D2D1::Ellipse({74, 30}, 22, 26), brush.get());
    ASSERT_EQ(target->EndDraw(), S_OK);
    Check(canvas, "bitmap_brush_tiled");
}

TEST_F(D2DGolden, ClippedAndMarkedText)
{
    PixelCanvas canvas(170, -70);
    Ref<ID2D1DCRenderTarget> target;
    Bind(target, canvas);
    Ref<IDWriteFactory> text;
    ASSERT_EQ(DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, IID_IDWriteFactory, reinterpret_cast<IUnknown**>(&text)),
              S_OK);
    Ref<IDWriteTextFormat> format;
    ASSERT_EQ(text->CreateTextFormat(u"DejaVu Sans", nullptr, DWRITE_FONT_WEIGHT_NORMAL, DWRITE_FONT_STYLE_NORMAL,
                                     DWRITE_FONT_STRETCH_NORMAL, 13.0f, u"en-us", &format),
              S_OK);
    const std::u16string clipped = u"Clipped to its box, this text runs out";
    const std::u16string marked = u"underline and strike";
    Ref<IDWriteTextLayout> layout;
    ASSERT_EQ(text->CreateTextLayout(marked.c_str(), UINT32(marked.size()), format.get(), 160, 20, &layout), S_OK);
    // A range is a start and a length: {0, 9} covers "underline", and {14, 6} below covers
    // "strike".
    ASSERT_EQ(layout->SetUnderline(TRUE, {0, 9}), S_OK);
    ASSERT_EQ(layout->SetStrikethrough(TRUE, {14, 6}), S_OK);
    Ref<ID2D1SolidColorBrush> ink, box;
    ASSERT_EQ(target->CreateSolidColorBrush(D2D1::ColorF(0x102040), &ink), S_OK);
    ASSERT_EQ(target->CreateSolidColorBrush(D2D1::ColorF(0xC0C0C0), &box), S_OK);
    target->BeginDraw();
    target->Clear(D2D1::ColorF(0xFFFFFF));
    const D2D1_RECT_F area = D2D1::RectF(10, 5, 90, 40);
    target->DrawRectangle(area, box.get());
    // The layout rectangle alone sets where lines break; the CLIP option is what cuts ink at its
    // edges. The frame drawn from the same rectangle makes any overrun visible.
    target->DrawText(reinterpret_cast<const WCHAR*>(clipped.c_str()), UINT32(clipped.size()), format.get(), &area,
                     ink.get(), D2D1_DRAW_TEXT_OPTIONS_CLIP, DWRITE_MEASURING_MODE_NATURAL);
    target->DrawTextLayout({5, 45}, layout.get(), ink.get(), D2D1_DRAW_TEXT_OPTIONS_NONE);
    ASSERT_EQ(target->EndDraw(), S_OK);
    Check(canvas, "text_clipped_marked");
}

}  // namespace
}  // namespace marlevo::d2d_test
