// Makers of the render targets and of the resources a target creates.
// Internal to platform/d2d.
#pragma once

#include "platform/d2d/D2DObjects.h"

namespace marlevo::d2d {

// In Direct2D a DC target can draw only after BindDC has given it a device context and a
// rectangle, so a target fresh from here still needs that call.
HRESULT MakeDCRenderTarget(ID2D1Factory* factory, const D2D1_RENDER_TARGET_PROPERTIES* properties,
                           ID2D1DCRenderTarget** target);

// Takes the factory and no render target, so nothing in the signature ties the brush to the target
// it will be used on.
HRESULT MakeSolidColorBrush(ID2D1Factory* factory, const D2D1_COLOR_F* color, const D2D1_BRUSH_PROPERTIES* properties,
                            ID2D1SolidColorBrush** brush);
// Has to run before either gradient brush can be made, as both take the finished collection.
// `count` is the number of entries in `stops`.
HRESULT MakeGradientStopCollection(ID2D1Factory* factory, const D2D1_GRADIENT_STOP* stops, UINT32 count,
                                   D2D1_GAMMA gamma, D2D1_EXTEND_MODE extend, ID2D1GradientStopCollection** collection);
HRESULT MakeLinearGradientBrush(ID2D1Factory* factory, const D2D1_LINEAR_GRADIENT_BRUSH_PROPERTIES* gradient,
                                const D2D1_BRUSH_PROPERTIES* properties, ID2D1GradientStopCollection* stops,
                                ID2D1LinearGradientBrush** brush);
HRESULT MakeRadialGradientBrush(ID2D1Factory* factory, const D2D1_RADIAL_GRADIENT_BRUSH_PROPERTIES* gradient,
                                const D2D1_BRUSH_PROPERTIES* properties, ID2D1GradientStopCollection* stops,
                                ID2D1RadialGradientBrush** brush);

// Bitmaps hold premultiplied pixels, top-down.
HRESULT MakeBitmap(ID2D1Factory* factory, D2D1_SIZE_U size, const void* data, UINT32 pitch,
                   const D2D1_BITMAP_PROPERTIES* properties, ID2D1Bitmap** bitmap);
// A WIC source reports its own size and copies its pixels out row by row, so no size or pitch is
// passed as in MakeBitmap.
HRESULT MakeBitmapFromWic(ID2D1Factory* factory, IWICBitmapSource* source, const D2D1_BITMAP_PROPERTIES* properties,
                          ID2D1Bitmap** bitmap);
HRESULT MakeBitmapBrush(ID2D1Factory* factory, ID2D1Bitmap* bitmap, const D2D1_BITMAP_BRUSH_PROPERTIES* bitmapProperties,
                        const D2D1_BRUSH_PROPERTIES* properties, ID2D1BitmapBrush** brush);
// The pixels of a bitmap of ours (null for another), and its DPI.
vector::Image* PixelsOf(ID2D1Bitmap* bitmap);

}  // namespace marlevo::d2d
