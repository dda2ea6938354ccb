// One brush of a built-in gauge colour style: a solid colour (type 0) or a
// two-colour gradient of the given type, opaque.
#pragma once

#include <windows.h>

class CKTBrush;

struct KTGaugeBrushSpec {
    COLORREF color1;
    COLORREF color2;
    int type;
};

constexpr KTGaugeBrushSpec KTSolid(BYTE r, BYTE g, BYTE b)
{
    return {RGB(r, g, b), RGB(r, g, b), 0};
}

constexpr KTGaugeBrushSpec KTGradient(int type, COLORREF from, COLORREF to)
{
    return {from, to, type};
}

void KTApplyBrushSpec(CKTBrush& brush, const KTGaugeBrushSpec& spec);
