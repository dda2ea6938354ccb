// A top-down canvas filled with a background, a CDC over it and a draw manager on that DC.
#pragma once

#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/DrawManager.h"

struct DrawScene {
    marlevo::testkit::PixelCanvas canvas;
    CDC dc;
    CKTDrawManager dm;
    DrawScene(int width, int height, uint32_t background) : canvas(width, -height, background), dm(dc)
    {
        dc.Attach(canvas.dc());
    }
    ~DrawScene() { dc.Detach(); }
    DrawScene(const DrawScene&) = delete;
    DrawScene& operator=(const DrawScene&) = delete;
};
