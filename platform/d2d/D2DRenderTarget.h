// Makers of the render targets and of the resources a target creates.
// Internal to platform/d2d.
#pragma once

#include "platform/d2d/D2DObjects.h"

namespace marlevo::d2d {

HRESULT MakeDCRenderTarget(ID2D1Factory* factory, const D2D1_RENDER_TARGET_PROPERTIES* properties,
                           ID2D1DCRenderTarget** target);

HRESULT MakeSolidColorBrush(ID2D1Factory* factory, const D2D1_COLOR_F* color, const D2D1_BRUSH_PROPERTIES* properties,
                            ID2D1SolidColorBrush** brush);
HRESULT MakeGradientStopCollection(ID2D1Factory* factory, const D2D1_GRADIENT_STOP* stops, UINT32 count,
                                   D2D1_GAMMA gamma, D2D1_EXTEND_MODE extend, ID2D1GradientStopCollection** collection);
HRESULT MakeLinearGradientBrush(ID2D1Factory* factory, const D2D1_LINEAR_GRADIENT_BRUSH_PROPERTIES* gradient,
                                const D2D1_BRUSH_PROPERTIES* properties, ID2D1GradientStopCollection* stops,
                                ID2D1LinearGradientBrush** brush);
HRESULT MakeRadialGradientBrush(ID2D1Factory* factory, const D2D1_RADIAL_GRADIENT_BRUSH_PROPERTIES* gradient,
                                const D2D1_BRUSH_PROPERTIES* properties, ID2D1GradientStopCollection* stops,
                                ID2D1RadialGradientBrush** brush);

}  // namespace marlevo::d2d
