// Skins and image lists painted in memory for the skinned look's drawing
// tests: every frame (or image) of a skin is one solid colour that names the
// skin and the frame, so a pixel probe tells which skin and which image a
// drawing operation used.
#pragma once

#include <windows.h>

#include "platform/afxgdi/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>

class CDC;
class CKTControlRenderer;
class CKTToolBarImages;
namespace marlevo::testkit {
class PixelCanvas;
}

namespace skintest {

// The colour of frame `frame` of skin number `skin` (skin 1..60, frame 0..15).
COLORREF FrameColor(int skin, int frame);

// `frames` frames stacked downwards, each `size` large, with the corners
// and sides given (all of the frame's one colour).
void MakeSkin(CKTControlRenderer& renderer, int skin, int frames, CSize size = CSize(8, 8),
              CRect corners = CRect(2, 2, 2, 2));

// `count` images side by side, each `size` large and of one colour.
void MakeImages(CKTToolBarImages& images, int skin, int count, CSize size);

// One image of `size` whose strip holds `rows` rows of that size stacked
// downwards, row n in FrameColor(skin, n).
void MakeImageRows(CKTToolBarImages& images, int skin, int rows, CSize size);

// A top-down canvas of the size filled with the background, after paint drew on it.
std::unique_ptr<marlevo::testkit::PixelCanvas> Painted(const std::function<void(CDC*)>& paint, int width, int height,
                                                       uint32_t background);

// The number of pixels in which two canvases of one size differ.
int DiffCount(const marlevo::testkit::PixelCanvas& a, const marlevo::testkit::PixelCanvas& b);

// The frame of skin `skin` that the pixel at (x, y) shows; -1 for any other colour.
int FrameAt(const marlevo::testkit::PixelCanvas& canvas, int skin, int x, int y);

}  // namespace skintest
