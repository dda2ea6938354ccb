// Shared set-up of the 2-D drawing library's tests: a factory, DC render
// targets bound to memory DCs over 32-bit DIB sections, and small readers.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/base/SystemProfile.h"
#include "platform/d2d/D2D1Helper.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/platform/com/ComRef.h"

namespace marlevo::d2d_test {

using testkit::PixelCanvas;

using com_test::Ref;

// Gives each test a new single-threaded factory and helpers that bind a 96-DPI target to a canvas
// and make solid brushes. SetUp must succeed before anything else, since the helpers and tests go
// through the factory. The system profile is reset before the factory is created and again after
// the test, so changes to it do not carry over. The free functions below split the pixels read
// back into channels.
class D2DTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSystemProfile();
        ASSERT_EQ(D2D1CreateFactory(D2D1_FACTORY_TYPE_SINGLE_THREADED, __uuidof(ID2D1Factory), nullptr,
                                    reinterpret_cast<void**>(&factory)),
                  S_OK);
    }
    void TearDown() override { ResetSystemProfile(); }

    // A 96-DPI target over the whole canvas.
    void Bind(Ref<ID2D1DCRenderTarget>& target, const PixelCanvas& canvas,
              D2D1_ALPHA_MODE alpha = D2D1_ALPHA_MODE_IGNORE,
              D2D1_RENDER_TARGET_TYPE type = D2D1_RENDER_TARGET_TYPE_DEFAULT)
    {
        // At 96 DPI one drawing unit is one pixel, so tests can use pixel coordinates directly.
        const auto properties = D2D1::RenderTargetProperties(
            type, D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, alpha), 96, 96);
        ASSERT_EQ(factory->CreateDCRenderTarget(&properties, &target), S_OK);
        const RECT all{0, 0, canvas.width(), canvas.height()};
        // A failed assertion leaves Bind but not the calling test, which then goes on with
        // whatever the target holds.
        ASSERT_EQ(target->BindDC(canvas.dc(), &all), S_OK);
    }
    Ref<ID2D1SolidColorBrush> Solid(ID2D1RenderTarget* target, UINT32 rgb, FLOAT alpha = 1.0f)
    {
        Ref<ID2D1SolidColorBrush> brush;
        // Uses EXPECT because the fatal form cannot be used in a function that returns a value.
        EXPECT_EQ(target->CreateSolidColorBrush(D2D1::ColorF(rgb, alpha), &brush), S_OK);
        return brush;
    }

    Ref<ID2D1Factory> factory;
};

// Pixels are laid out as 0xAARRGGBB: 0xFFC80032 gives alpha 255, red 200, green 0 and blue 50.
inline int A(uint32_t p) { return int(p >> 24); }
inline int R(uint32_t p) { return int((p >> 16) & 0xFF); }
inline int G(uint32_t p) { return int((p >> 8) & 0xFF); }
inline int B(uint32_t p) { return int(p & 0xFF); }

}  // namespace marlevo::d2d_test
