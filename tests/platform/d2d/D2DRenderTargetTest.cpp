// DC render targets: the module, creation, binding, alpha modes, DPI, the
// draw cycle's errors, the centred-stroke rule, clips, layers and the
// profile's failure switches.
#include <windows.h>

#include "platform/base/GraphicsProfile.h"
#include "platform/base/VirtualModules.h"
#include "platform/user/SystemMetrics.h"
#include "tests/platform/d2d/D2DFixture.h"

namespace marlevo::d2d_test {
namespace {

using D2DRenderTarget = D2DTest;

// Fetches the entry point by name, as a program that loads the library at run time does, then
// withdraws the module and expects loading to fail.
TEST_F(D2DRenderTarget, TheModuleGivesTheFactoryUnlessWithheld)
{
    HMODULE module = LoadLibraryA("d2d1.dll");
    ASSERT_NE(module, nullptr);
    using Create = HRESULT (*)(D2D1_FACTORY_TYPE, REFIID, const D2D1_FACTORY_OPTIONS*, void**);
    // The step through void (*)() keeps compilers from warning about a cast between unlike
    // function types.
    auto create = reinterpret_cast<Create>(reinterpret_cast<void (*)()>(GetProcAddress(module, "D2D1CreateFactory")));
    ASSERT_NE(create, nullptr);
    Ref<ID2D1Factory> made;
    EXPECT_EQ(create(D2D1_FACTORY_TYPE_SINGLE_THREADED, IID_ID2D1Factory, nullptr, reinterpret_cast<void**>(&made)), S_OK);
    // Starts as a non-null value, so the check below proves that a refused interface clears the
    // output pointer.
    void* wrong = reinterpret_cast<void*>(1);
    EXPECT_EQ(create(D2D1_FACTORY_TYPE_SINGLE_THREADED, IID_ID2D1Brush, nullptr, &wrong), E_NOINTERFACE);
    EXPECT_EQ(wrong, nullptr);
    FreeLibrary(module);

    // A null export name withholds the whole module, so it is LoadLibraryA that fails here and not
    // GetProcAddress.
    WithholdExport("D2D1.dll", nullptr);
    EXPECT_EQ(LoadLibraryA("D2D1.dll"), nullptr);
}

TEST_F(D2DRenderTarget, CreationChecksTypeAndPixelFormat)
{
    struct Case {
        D2D1_RENDER_TARGET_TYPE type;
        DXGI_FORMAT format;
        D2D1_ALPHA_MODE alpha;
        // Used for both axes. 0 is accepted as a request for the default, while a negative value
        // is an invalid argument.
        FLOAT dpi;
        HRESULT expected;
    } cases[] = {
        {D2D1_RENDER_TARGET_TYPE_DEFAULT, DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_IGNORE, 0, S_OK},
        {D2D1_RENDER_TARGET_TYPE_SOFTWARE, DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED, 120, S_OK},
        {D2D1_RENDER_TARGET_TYPE_DEFAULT, DXGI_FORMAT_UNKNOWN, D2D1_ALPHA_MODE_IGNORE, 96, S_OK},
        {D2D1_RENDER_TARGET_TYPE_DEFAULT, DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_STRAIGHT, 96,
         D2DERR_UNSUPPORTED_PIXEL_FORMAT},
        {D2D1_RENDER_TARGET_TYPE_DEFAULT, DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_UNKNOWN, 96,
         D2DERR_UNSUPPORTED_PIXEL_FORMAT},
        {D2D1_RENDER_TARGET_TYPE_DEFAULT, DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_IGNORE, -1, E_INVALIDARG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << "/" << c.format << "/" << c.alpha << "/" << c.dpi);
        const auto properties = D2D1::RenderTargetProperties(c.type, D2D1::PixelFormat(c.format, c.alpha), c.dpi, c.dpi);
        Ref<ID2D1DCRenderTarget> target;
        EXPECT_EQ(factory->CreateDCRenderTarget(&properties, &target), c.expected);
        // The output must agree with the result: a refused creation leaves no target behind.
        EXPECT_EQ(bool(target), c.expected == S_OK);
    }
}

TEST_F(D2DRenderTarget, IgnoreModeLeavesTheBoundRectangleOpaque)
{
    for (int height : {-40, 40}) {  // top-down and bottom-up
        SCOPED_TRACE(height);
        PixelCanvas canvas(60, height, 0x00000000u);
        const auto properties = D2D1::RenderTargetProperties(
            D2D1_RENDER_TARGET_TYPE_DEFAULT, D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_IGNORE));
        Ref<ID2D1DCRenderTarget> target;
        ASSERT_EQ(factory->CreateDCRenderTarget(&properties, &target), S_OK);
        // The bound part is 40 by 25 pixels inside a 60 by 40 canvas, which leaves a border on
        // every side to show stray writes.
        const RECT bound{10, 5, 50, 30};
        ASSERT_EQ(target->BindDC(canvas.dc(), &bound), S_OK);
        // The properties above name no DPI, so it is set here to make one DIP one pixel. Without
        // this the expected pixels would depend on the system's DPI.
        target->SetDpi(96, 96);
        auto brush = Solid(target.get(), 0x2040C0);
        target->BeginDraw();
        target->FillRectangle(D2D1::RectF(0, 0, 20, 10), brush.get());
        ASSERT_EQ(target->EndDraw(), S_OK);
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 60; ++x) {
                const bool inside = x >= 10 && x < 50 && y >= 5 && y < 30;
                if (!inside) {
                    // Compares the whole pixel, alpha included, so even a write that changes
                    // nothing but alpha outside the bound rectangle fails.
                    ASSERT_EQ(canvas.pixel(x, y), 0u) << x << "," << y;
                    continue;
                }
                // Holds for the whole bound rectangle, also where nothing was filled: the canvas
                // starts with alpha 0 and must come out opaque there.
                ASSERT_NEAR(canvas.alpha(x, y), 255, 5) << x << "," << y;
            }
        }
        EXPECT_EQ(canvas.rgb(10, 5), 0x2040C0u) << "the rectangle's corner is the target's origin";
        // The fill of 20 by 10 starts at canvas (10, 5), so (29, 14) is its last pixel. The next
        // column and the next row must still be black.
        EXPECT_EQ(canvas.rgb(29, 14), 0x2040C0u);
        EXPECT_EQ(canvas.rgb(30, 14), 0u);
        EXPECT_EQ(canvas.rgb(29, 15), 0u);
    }
}

TEST_F(D2DRenderTarget, PremultipliedModeReadsAndWritesPremultipliedPixels)
{
    PixelCanvas canvas(20, -20, 0x80008000u);  // half-transparent green, premultiplied
    Ref<ID2D1DCRenderTarget> target;
    Bind(target, canvas, D2D1_ALPHA_MODE_PREMULTIPLIED);
    auto red = Solid(target.get(), 0xFF0000, 0.5f);
    target->BeginDraw();
    target->FillRectangle(D2D1::RectF(0, 0, 10, 20), red.get());
    ASSERT_EQ(target->EndDraw(), S_OK);
    // Half red over half green: alpha .5 + .5 * .5, colours .5 red and .25 green.
    const uint32_t blended = canvas.pixel(5, 5);
    // In bytes: alpha 128 + 128 * 127 / 255 is about 191, red is 128 and green about 128 / 2 = 64.
    // The margin of 2 takes up rounding.
    EXPECT_NEAR(A(blended), 191, 2);
    EXPECT_NEAR(R(blended), 128, 2);
    EXPECT_NEAR(G(blended), 64, 2);
    EXPECT_EQ(B(blended), 0);
    EXPECT_EQ(canvas.pixel(15, 5), 0x80008000u) << "pixels not drawn keep their value";
}

TEST_F(D2DRenderTarget, DipsScaleWithTheDpi)
{
    PixelCanvas canvas(60, -60);
    Ref<ID2D1DCRenderTarget> target;
    Bind(target, canvas);
    // 192 DPI is two pixels to a DIP: the 60 pixels measure 30 DIPs, and a square of 10 DIPs fills
    // 20 by 20 = 400 pixels.
    target->SetDpi(192, 192);
    EXPECT_FLOAT_EQ(target->GetSize().width, 30);
    EXPECT_EQ(target->GetPixelSize().width, 60u);
    auto black = Solid(target.get(), 0x000000);
    target->BeginDraw();
    target->FillRectangle(D2D1::RectF(0, 0, 10, 10), black.get());
    ASSERT_EQ(target->EndDraw(), S_OK);
    EXPECT_TRUE(canvas.rectIs({0, 0, 20, 20}, 0x000000));
    EXPECT_EQ(canvas.count(0x000000), 400);

    // Two zeros together go back to the system's DPI, whatever was set before.
    target->SetDpi(0, 0);
    FLOAT dpiX = 0, dpiY = 0;
    target->GetDpi(&dpiX, &dpiY);
    EXPECT_FLOAT_EQ(dpiX, FLOAT(GetDpiForSystem()));
    EXPECT_FLOAT_EQ(dpiY, FLOAT(GetDpiForSystem()));
    target->SetDpi(0, 144);  // one zero alone is not a DPI: ignored
    target->GetDpi(&dpiX, &dpiY);
    EXPECT_FLOAT_EQ(dpiY, FLOAT(GetDpiForSystem()));
}

TEST_F(D2DRenderTarget, DrawingStaysInsideTheDcClip)
{
    PixelCanvas canvas(40, -40);
    // The clip belongs to the GDI device context, not to the target. Clear below aims at all 40 by
    // 40 pixels but may reach just these 10 by 10.
    IntersectClipRect(canvas.dc(), 10, 10, 20, 20);
    Ref<ID2D1DCRenderTarget> target;
    Bind(target, canvas);
    target->BeginDraw();
    target->Clear(D2D1::ColorF(0xFF0000));
    ASSERT_EQ(target->EndDraw(), S_OK);
    EXPECT_TRUE(canvas.rectIs({10, 10, 20, 20}, 0xFF0000));
    EXPECT_EQ(canvas.count(0xFF0000), 100);
}

TEST_F(D2DRenderTarget, DrawingOutsideTheCycleIsAWrongState)
{
    PixelCanvas canvas(20, -20);
    Ref<ID2D1DCRenderTarget> target;
    Bind(target, canvas);
    auto black = Solid(target.get(), 0x000000);
    // Drawing calls return nothing, so a call made before BeginDraw can report its error no
    // earlier than at EndDraw. The pixel count shows that the call had no effect either.
    target->FillRectangle(D2D1::RectF(0, 0, 20, 20), black.get());
    EXPECT_EQ(target->EndDraw(), D2DERR_WRONG_STATE);
    EXPECT_EQ(canvas.count(0x000000), 0);

    target->BeginDraw();
    // The second BeginDraw is the error here. The fill after it would be valid by itself, but the
    // target is already in its error state and drops it.
    target->BeginDraw();
    target->FillRectangle(D2D1::RectF(0, 0, 20, 20), black.get());
    EXPECT_EQ(target->EndDraw(), D2DERR_WRONG_STATE);
    EXPECT_EQ(canvas.count(0x000000), 0) << "nothing is drawn once the cycle is in error";

    target->BeginDraw();
    target->FillRectangle(D2D1::RectF(0, 0, 5, 5), black.get());
    EXPECT_EQ(target->EndDraw(), S_OK) << "a new cycle starts clean";
    EXPECT_EQ(canvas.count(0x000000), 25);
}

// A 1-DIP line on a .5 coordinate covers exactly one row or column, antialiased or not.
TEST_F(D2DRenderTarget, CentredStrokesCoverOnePixelRow)
{
    // A line and the pixels it must cover, with right and bottom exclusive: a width of 1 around y
    // = 10.5 runs from 10 to 11, which is row 10 alone.
    struct Case {
        D2D1_POINT_2F from, to;
        RECT covered;
    } cases[] = {
        {{2, 10.5f}, {30, 10.5f}, {2, 10, 30, 11}},
        {{5.5f, 3}, {5.5f, 25}, {5, 3, 6, 25}},
    };
    for (D2D1_ANTIALIAS_MODE mode : {D2D1_ANTIALIAS_MODE_PER_PRIMITIVE, D2D1_ANTIALIAS_MODE_ALIASED}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << mode << " " << c.covered.left << "," << c.covered.top);
            PixelCanvas canvas(32, -32);
            Ref<ID2D1DCRenderTarget> target;
            Bind(target, canvas);
            auto black = Solid(target.get(), 0x000000);
            target->BeginDraw();
            target->SetAntialiasMode(mode);
            // Without a stroke style the line is solid with flat caps, so it ends exactly at its
            // end points and adds no pixel before or after them.
            target->DrawLine(c.from, c.to, black.get(), 1.0f, nullptr);
            ASSERT_EQ(target->EndDraw(), S_OK);
            EXPECT_TRUE(canvas.rectIs(c.covered, 0x000000));
            // 28 pixels for the first line and 22 for the second; the rest of the 1024 must still
            // be white.
            const int area = (c.covered.right - c.covered.left) * (c.covered.bottom - c.covered.top);
            EXPECT_EQ(canvas.count(0xFFFFFF), 32 * 32 - area) << "nothing beside the line is touched";
        }
    }
}

TEST_F(D2DRenderTarget, AliasedEdgesFollowPixelCentres)
{
    PixelCanvas canvas(30, -30);
    Ref<ID2D1DCRenderTarget> target;
    Bind(target, canvas);
    auto black = Solid(target.get(), 0x000000);
    target->BeginDraw();
    target->SetAntialiasMode(D2D1_ANTIALIAS_MODE_ALIASED);
    // An aliased fill takes a pixel when its centre lies inside. Across, 2.4 to 10.6 holds nine
    // centres; down, 2.6 to 10.4 holds seven, as row 2 has its centre at 2.5 and row 10 at 10.5.
    target->FillRectangle(D2D1::RectF(2.4f, 2.6f, 10.6f, 10.4f), black.get());
    target->SetAntialiasMode(D2D1_ANTIALIAS_MODE_PER_PRIMITIVE);
    target->FillRectangle(D2D1::RectF(15.5f, 15.5f, 25.5f, 25.5f), black.get());
    ASSERT_EQ(target->EndDraw(), S_OK);
    // Centres 2.5 .. 10.5 across, 3.5 .. 9.5 down.
    EXPECT_TRUE(canvas.rectIs({2, 3, 11, 10}, 0x000000));
    // The aliased fill gives 9 * 7 full pixels. The second fill covers 16 to 24 fully, hence 9 *
    // 9, and its half-covered rim is not pure black and so not counted.
    EXPECT_EQ(canvas.count(0x000000), 9 * 7 + 9 * 9);
    EXPECT_NEAR(R(canvas.pixel(15, 20)), 128, 2) << "per-primitive edges take their coverage";
    // The corner pixel is covered by half in both directions, a quarter in all, which leaves 255 *
    // 0.75, about 191.
    EXPECT_NEAR(R(canvas.pixel(15, 15)), 191, 2);
}

TEST_F(D2DRenderTarget, TransformsAreRowVectorMatrices)
{
    PixelCanvas canvas(40, -40);
    Ref<ID2D1DCRenderTarget> target;
    Bind(target, canvas);
    auto black = Solid(target.get(), 0x000000);
    target->BeginDraw();
    // Scaled first, then moved.
    target->SetTransform(D2D1::Matrix3x2F::Scale(2, 2) * D2D1::Matrix3x2F::Translation(5, 5));
    // 10 by 5 grows to 20 by 10 and then moves by 5. In the opposite order the move would be
    // doubled too and the rectangle would start at (10, 10).
    target->FillRectangle(D2D1::RectF(0, 0, 10, 5), black.get());
    ASSERT_EQ(target->EndDraw(), S_OK);
    EXPECT_TRUE(canvas.rectIs({5, 5, 25, 15}, 0x000000));
    EXPECT_EQ(canvas.count(0x000000), 200);
    D2D1_MATRIX_3X2_F kept{};
    target->GetTransform(&kept);
    EXPECT_FLOAT_EQ(kept._11, 2);
    // The offset stays 5 and is not scaled to 10, which confirms the order. The transform also
    // outlives EndDraw.
    EXPECT_FLOAT_EQ(kept._31, 5);
}

TEST_F(D2DRenderTarget, ClearReplacesThePixelsInsideTheClip)
{
    PixelCanvas canvas(40, -40, 0x00000000u);
    Ref<ID2D1DCRenderTarget> target;
    Bind(target, canvas, D2D1_ALPHA_MODE_PREMULTIPLIED);
    target->BeginDraw();
    target->Clear(D2D1::ColorF(0x0000FF));
    target->SetTransform(D2D1::Matrix3x2F::Translation(10, 10));
    // The clip goes through the transform in force when it is pushed, so it covers 10 to 20 across
    // and 10 to 15 down on the canvas.
    target->PushAxisAlignedClip(D2D1::RectF(0, 0, 10, 5), D2D1_ANTIALIAS_MODE_ALIASED);
    // The colour is given with straight alpha and stored premultiplied: red 1.0 * 0.5 becomes 0x80
    // beside an alpha of 0x80.
    target->Clear(D2D1::ColorF(0xFF0000, 0.5f));
    target->PopAxisAlignedClip();
    ASSERT_EQ(target->EndDraw(), S_OK);
    // Half red replaces the blue instead of blending over it.
    EXPECT_EQ(canvas.pixel(12, 12), 0x80800000u);
    // The last pixel inside the clip; the two checks after it take the first column and the first
    // row outside.
    EXPECT_EQ(canvas.pixel(19, 14), 0x80800000u);
    EXPECT_EQ(canvas.pixel(20, 14), 0xFF0000FFu);
    EXPECT_EQ(canvas.pixel(12, 15), 0xFF0000FFu);
}

TEST_F(D2DRenderTarget, ClipsNest)
{
    PixelCanvas canvas(40, -40);
    Ref<ID2D1DCRenderTarget> target;
    Bind(target, canvas);
    auto black = Solid(target.get(), 0x000000);
    target->BeginDraw();
    target->PushAxisAlignedClip(D2D1::RectF(0, 0, 20, 20), D2D1_ANTIALIAS_MODE_ALIASED);
    // A nested clip narrows the outer one instead of replacing it: 0 to 20 and 10 to 30 leave 10
    // to 20.
    target->PushAxisAlignedClip(D2D1::RectF(10, 10, 30, 30), D2D1_ANTIALIAS_MODE_ALIASED);
    target->FillRectangle(D2D1::RectF(0, 0, 40, 40), black.get());
    target->PopAxisAlignedClip();
    target->PopAxisAlignedClip();
    ASSERT_EQ(target->EndDraw(), S_OK);
    EXPECT_TRUE(canvas.rectIs({10, 10, 20, 20}, 0x000000));
    EXPECT_EQ(canvas.count(0x000000), 100);
}

TEST_F(D2DRenderTarget, PopsMustMatchThePushes)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; target and layer
        // are passed in, fresh for each case.
        void (*steps)(ID2D1RenderTarget*, ID2D1Layer*);
        HRESULT expected;
    } cases[] = {
        {"clip popped as a layer",
         [](ID2D1RenderTarget* t, ID2D1Layer*) {
             t->PushAxisAlignedClip(D2D1::RectF(0, 0, 20, 20), D2D1_ANTIALIAS_MODE_ALIASED);
             t->PopLayer();
         },
         D2DERR_POP_CALL_DID_NOT_MATCH_PUSH},
        {"clip popped under a later layer",
         [](ID2D1RenderTarget* t, ID2D1Layer* layer) {
             t->PushAxisAlignedClip(D2D1::RectF(0, 0, 20, 20), D2D1_ANTIALIAS_MODE_ALIASED);
             t->PushLayer(D2D1::LayerParameters(), layer);
             // The layer is on top of the stack, so this pop does not match. The PopLayer after it
             // does not repair the cycle: EndDraw still reports the mismatch.
             t->PopAxisAlignedClip();
             t->PopLayer();
         },
         D2DERR_POP_CALL_DID_NOT_MATCH_PUSH},
        {"pop with nothing pushed", [](ID2D1RenderTarget* t, ID2D1Layer*) { t->PopAxisAlignedClip(); },
         D2DERR_POP_CALL_DID_NOT_MATCH_PUSH},
        {"clip left open",
         [](ID2D1RenderTarget* t, ID2D1Layer*) {
             // Nothing is popped wrongly here, so drawing goes on and the missing pop is found at
             // EndDraw, under a different error code.
             t->PushAxisAlignedClip(D2D1::RectF(0, 0, 20, 20), D2D1_ANTIALIAS_MODE_ALIASED);
         },
         D2DERR_PUSH_POP_UNBALANCED},
        {"layer left open",
         [](ID2D1RenderTarget* t, ID2D1Layer* layer) { t->PushLayer(D2D1::LayerParameters(), layer); },
         D2DERR_PUSH_POP_UNBALANCED},
        {"strict nesting",
         [](ID2D1RenderTarget* t, ID2D1Layer* layer) {
             t->PushLayer(D2D1::LayerParameters(), layer);
             t->PushAxisAlignedClip(D2D1::RectF(0, 0, 20, 20), D2D1_ANTIALIAS_MODE_ALIASED);
             t->PopAxisAlignedClip();
             t->PopLayer();
         },
         S_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelCanvas canvas(20, -20);
        Ref<ID2D1DCRenderTarget> target;
        Bind(target, canvas);
        Ref<ID2D1Layer> layer;
        ASSERT_EQ(target->CreateLayer(&layer), S_OK);
        auto black = Solid(target.get(), 0x000000);
        target->BeginDraw();
        c.steps(target.get(), layer.get());
        // The square lies inside the 0 to 20 clip, so it shows even in the cases that leave the
        // clip open. That makes an empty canvas a sign of the error state and not of clipping.
        target->FillRectangle(D2D1::RectF(10, 10, 20, 20), black.get());
        EXPECT_EQ(target->EndDraw(), c.expected);
        // After a mismatch nothing more is drawn, so the mis-nesting shows.
        EXPECT_EQ(canvas.count(0x000000) == 0, c.expected == D2DERR_POP_CALL_DID_NOT_MATCH_PUSH);
    }
}

TEST_F(D2DRenderTarget, ProfileSwitchesReachEachFailure)
{
    PixelCanvas canvas(10, -10);
    const RECT all{0, 0, 10, 10};
    for (D2D1_RENDER_TARGET_TYPE type : {D2D1_RENDER_TARGET_TYPE_DEFAULT, D2D1_RENDER_TARGET_TYPE_SOFTWARE}) {
        SCOPED_TRACE(type);
        // With this switch on, pure red reads back as pure blue, though just for a target of the
        // default type; the software type must still give red.
        SetProfileDefaultTargetShiftsColours(true);
        Ref<ID2D1DCRenderTarget> target;
        Bind(target, canvas, D2D1_ALPHA_MODE_IGNORE, type);
        auto red = Solid(target.get(), 0xFF0000);
        target->BeginDraw();
        target->FillRectangle(D2D1::RectF(0, 0, 10, 10), red.get());
        ASSERT_EQ(target->EndDraw(), S_OK);
        EXPECT_EQ(canvas.rgb(5, 5), type == D2D1_RENDER_TARGET_TYPE_DEFAULT ? 0x0000FFu : 0xFF0000u);
        SetProfileDefaultTargetShiftsColours(false);
        // The target is not created again: the switches must act on an existing target at its next
        // drawing cycle.
        SetProfileSoftwareTargetShiftsColours(true);
        target->BeginDraw();
        target->FillRectangle(D2D1::RectF(0, 0, 10, 10), red.get());
        ASSERT_EQ(target->EndDraw(), S_OK);
        EXPECT_EQ(canvas.rgb(5, 5), type == D2D1_RENDER_TARGET_TYPE_SOFTWARE ? 0x0000FFu : 0xFF0000u)
            << "the software switch";

        // The argument is a number of binds to fail. The failing call uses it up, and the same
        // target can then be bound again.
        FailNextRenderTargetBinds(1);
        EXPECT_EQ(target->BindDC(canvas.dc(), &all), E_FAIL);
        EXPECT_EQ(target->BindDC(canvas.dc(), &all), S_OK) << "only the next bind fails";

        // One EndDraw reports the loss. The same target then works again, so the switch acts once
        // and leaves no lasting state.
        LoseNextRenderTarget();
        target->BeginDraw();
        EXPECT_EQ(target->EndDraw(), D2DERR_RECREATE_TARGET);
        target->BeginDraw();
        EXPECT_EQ(target->EndDraw(), S_OK);
        // The profile outlives this pass of the loop, so it is reset before the second type is
        // tried.
        ResetSystemProfile();
    }
}

// The start-up check a program makes before choosing this library: a known
// colour filled over GDI pixels of alpha 0 must read back exactly, opaque.
bool SelfTest(ID2D1Factory* factory, D2D1_RENDER_TARGET_TYPE type)
{
    PixelCanvas canvas(8, -8, 0x00000000u);
    const auto properties =
        D2D1::RenderTargetProperties(type, D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_IGNORE));
    Ref<ID2D1DCRenderTarget> target;
    // Any failing step counts as a failed test of this type, not as an error of its own, which
    // lets the caller go on to the next type.
    if (FAILED(factory->CreateDCRenderTarget(&properties, &target))) return false;
    const RECT all{0, 0, 8, 8};
    if (FAILED(target->BindDC(canvas.dc(), &all))) return false;
    Ref<ID2D1SolidColorBrush> brush;
    if (FAILED(target->CreateSolidColorBrush(D2D1::ColorF(0x123456), &brush))) return false;
    target->BeginDraw();
    target->FillRectangle(D2D1::RectF(0, 0, 8, 8), brush.get());
    if (FAILED(target->EndDraw())) return false;
    // The three bytes of 0x123456 differ, so swapped channels would read 0x563412 and fail. The
    // colour must be exact, while alpha may fall short by up to 5.
    return canvas.rgb(4, 4) == 0x123456u && canvas.alpha(4, 4) >= 250;
}

// Which type a program ends with: the default, the software retry, or none.
int ChosenType(ID2D1Factory* factory)
{
    if (SelfTest(factory, D2D1_RENDER_TARGET_TYPE_DEFAULT)) return D2D1_RENDER_TARGET_TYPE_DEFAULT;
    if (SelfTest(factory, D2D1_RENDER_TARGET_TYPE_SOFTWARE)) return D2D1_RENDER_TARGET_TYPE_SOFTWARE;
    // Not a value of the target type enumeration, so it cannot be mistaken for a choice.
    return -1;
}

TEST_F(D2DRenderTarget, TheStartUpSelfTestPassesAndFallsBack)
{
    EXPECT_EQ(ChosenType(factory.get()), D2D1_RENDER_TARGET_TYPE_DEFAULT);
    FailNextRenderTargetBinds(1);  // the default type's bind
    // The default type used up the single failure, so the software type's bind succeeds.
    EXPECT_EQ(ChosenType(factory.get()), D2D1_RENDER_TARGET_TYPE_SOFTWARE);
    SetProfileDefaultTargetShiftsColours(true);
    // Every call succeeds this time; it is the colour read back that rules the default type out.
    // The switch stays on for the rest of the test.
    EXPECT_EQ(ChosenType(factory.get()), D2D1_RENDER_TARGET_TYPE_SOFTWARE);
    FailNextRenderTargetBinds(2);  // both types
    // Each self test binds once, so two failures stop both types and leave the count at zero for
    // the next check.
    EXPECT_EQ(ChosenType(factory.get()), -1);
    SetProfileSoftwareTargetShiftsColours(true);
    EXPECT_EQ(ChosenType(factory.get()), -1) << "both types draw wrong colours";
}

TEST_F(D2DRenderTarget, BrushesKeepTheirOpacityAndDrawItClamped)
{
    PixelCanvas canvas(10, -10);
    Ref<ID2D1DCRenderTarget> target;
    Bind(target, canvas);
    auto red = Solid(target.get(), 0xFF0000);
    // The setter accepts values out of range and the getter returns them unchanged. Limiting
    // happens at drawing, where 1.5 acts as 1 and -1 below acts as 0.
    red->SetOpacity(1.5f);
    EXPECT_FLOAT_EQ(red->GetOpacity(), 1.5f);
    target->BeginDraw();
    target->FillRectangle(D2D1::RectF(0, 0, 10, 10), red.get());
    ASSERT_EQ(target->EndDraw(), S_OK);
    EXPECT_EQ(canvas.rgb(5, 5), 0xFF0000u);
    red->SetOpacity(-1.0f);
    target->BeginDraw();
    // Needed because the canvas is still red from the first cycle; without it an invisible fill
    // could not be told from a visible one.
    target->Clear(D2D1::ColorF(0xFFFFFF));
    target->FillRectangle(D2D1::RectF(0, 0, 10, 10), red.get());
    ASSERT_EQ(target->EndDraw(), S_OK);
    EXPECT_EQ(canvas.rgb(5, 5), 0xFFFFFFu);
}

}  // namespace
}  // namespace marlevo::d2d_test
