/*
 * Carries out a stored colour operation by passing its arguments to the matching method of a brush
 * or a colour. Both functions switch over the same kinds, so a new kind needs a case in each;
 * without one it would silently do nothing there.
 */
#include "toolkit/graphics/svg/SvgColorOperation.h"

void KTSvgColorOperation::ApplyToBrush(CKTBrush& brush) const
{
    switch (kind) {
    case kRecolor: brush.Recolor(from, to, keepLightness); break;
    case kReplaceColor: brush.ReplaceColor(from, to); break;
    case kInvert: brush.Invert(); break;
    case kDesaturate: brush.Desaturate(amount); break;
    case kMakeDarker: brush.MakeDarker(amount); break;
    case kMakeLighter: brush.MakeLighter(amount); break;
    case kGrayscale: brush.MakeGrayscale(); break;
    }
}

void KTSvgColorOperation::ApplyToColor(CKTColor& color) const
{
    switch (kind) {
    case kRecolor: color.Recolor(from, to, keepLightness); break;
    case kReplaceColor: color.ReplaceColor(from, to); break;
    case kInvert: color.Invert(); break;
    case kDesaturate: color.Desaturate(amount); break;
    case kMakeDarker: color.MakeDarker(amount); break;
    case kMakeLighter: color.MakeLighter(amount); break;
    case kGrayscale: color.MakeGrayscale(); break;
    }
}
