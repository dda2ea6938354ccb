// A Direct2D manager bound to a top-down 32-bit canvas over its whole area
// and drawing, for the back end's tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/testkit/PixelCanvas.h"
#include "toolkit/graphics/d2d/KTGraphicsManagerD2D.h"

namespace kt_d2d_test {

struct Painted {
    marlevo::testkit::PixelCanvas canvas;
    CDC dc;
    std::unique_ptr<CKTGraphicsManagerD2D> manager;
    Painted(int width, int height, uint32_t fill = 0xFFFFFFFF) : canvas(width, -height, fill)
    {
        dc.Attach(canvas.dc());
        manager = std::make_unique<CKTGraphicsManagerD2D>();
        manager->BindDC(&dc, CRect(0, 0, width, height));
        EXPECT_TRUE(manager->BeginDraw());
    }
    ~Painted()
    {
        manager.reset();
        dc.Detach();
    }
    Painted(const Painted&) = delete;
    Painted& operator=(const Painted&) = delete;
    // Ends the cycle: the pixels reach the canvas.
    void Done() { manager->EndDraw(); }
    // Binds again and begins another cycle over the same canvas.
    void Again()
    {
        manager->BindDC(&dc, CRect(0, 0, canvas.width(), canvas.height()));
        EXPECT_TRUE(manager->BeginDraw());
    }
    uint32_t At(int x, int y) const { return canvas.rgb(x, y); }
};

}  // namespace kt_d2d_test
