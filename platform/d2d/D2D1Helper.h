// Small value makers for the 2-D drawing library: points, rectangles,
// colours and 3x2 matrices (row-vector form: a * b applies a first).
#pragma once

#include "platform/d2d/D2D1.h"

namespace D2D1 {

inline D2D1_POINT_2F Point2F(FLOAT x = 0, FLOAT y = 0) { return {x, y}; }
inline D2D1_SIZE_F SizeF(FLOAT width = 0, FLOAT height = 0) { return {width, height}; }
inline D2D1_SIZE_U SizeU(UINT32 width = 0, UINT32 height = 0) { return {width, height}; }
inline D2D1_RECT_F RectF(FLOAT left = 0, FLOAT top = 0, FLOAT right = 0, FLOAT bottom = 0)
{
    return {left, top, right, bottom};
}
inline D2D1_ELLIPSE Ellipse(D2D1_POINT_2F centre, FLOAT radiusX, FLOAT radiusY) { return {centre, radiusX, radiusY}; }
inline D2D1_ROUNDED_RECT RoundedRect(const D2D1_RECT_F& rect, FLOAT radiusX, FLOAT radiusY)
{
    return {rect, radiusX, radiusY};
}
// Both defaults are the unknown values, which Settle in D2DBitmap.cpp accepts and turns into
// premultiplied B8G8R8A8.
inline D2D1_PIXEL_FORMAT PixelFormat(DXGI_FORMAT format = DXGI_FORMAT_UNKNOWN,
                                     D2D1_ALPHA_MODE alphaMode = D2D1_ALPHA_MODE_UNKNOWN)
{
    return {format, alphaMode};
}
inline D2D1_RENDER_TARGET_PROPERTIES RenderTargetProperties(
    D2D1_RENDER_TARGET_TYPE type = D2D1_RENDER_TARGET_TYPE_DEFAULT, D2D1_PIXEL_FORMAT format = PixelFormat(),
    FLOAT dpiX = 0, FLOAT dpiY = 0, D2D1_RENDER_TARGET_USAGE usage = D2D1_RENDER_TARGET_USAGE_NONE)
{
    return {type, format, dpiX, dpiY, usage, D2D1_FEATURE_LEVEL_DEFAULT};
}
// The braces fill the struct by position, so the order of the arguments must stay that of its
// fields.
inline D2D1_STROKE_STYLE_PROPERTIES StrokeStyleProperties(
    D2D1_CAP_STYLE startCap = D2D1_CAP_STYLE_FLAT, D2D1_CAP_STYLE endCap = D2D1_CAP_STYLE_FLAT,
    D2D1_CAP_STYLE dashCap = D2D1_CAP_STYLE_FLAT, D2D1_LINE_JOIN lineJoin = D2D1_LINE_JOIN_MITER,
    FLOAT miterLimit = 10.0f, D2D1_DASH_STYLE dashStyle = D2D1_DASH_STYLE_SOLID, FLOAT dashOffset = 0.0f)
{
    return {startCap, endCap, dashCap, lineJoin, miterLimit, dashStyle, dashOffset};
}

// Adds no fields to D2D1_COLOR_F, so it can be passed or sliced to the base without loss. Channels
// are not clamped. One or two arguments select the packed form, so ColorF(0xFF8000) gives red 1.0,
// green 128/255 (about 0.502) and blue 0; bits above the low 24 are masked away and do not reach
// alpha.
struct ColorF : D2D1_COLOR_F {
    // 0xRRGGBB with a separate alpha.
    ColorF(UINT32 rgb, FLOAT alpha = 1.0f)
        : D2D1_COLOR_F{((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha}
    {
    }
    ColorF(FLOAT red, FLOAT green, FLOAT blue, FLOAT alpha = 1.0f) : D2D1_COLOR_F{red, green, blue, alpha} {}
};

struct Matrix3x2F : D2D1_MATRIX_3X2_F {
    // Identity rather than zeros, so the default transforms of BrushProperties and LayerParameters
    // leave points where they are.
    Matrix3x2F() : D2D1_MATRIX_3X2_F{1, 0, 0, 1, 0, 0} {}
    Matrix3x2F(FLOAT m11, FLOAT m12, FLOAT m21, FLOAT m22, FLOAT dx, FLOAT dy)
        : D2D1_MATRIX_3X2_F{m11, m12, m21, m22, dx, dy}
    {
    }
    static Matrix3x2F Identity() { return Matrix3x2F(); }
    static Matrix3x2F Translation(FLOAT x, FLOAT y) { return Matrix3x2F(1, 0, 0, 1, x, y); }
    static Matrix3x2F Scale(FLOAT x, FLOAT y, D2D1_POINT_2F centre = {0, 0})
    {
        // The offset keeps the centre fixed: with x = 2 and centre.x = 10 it is 10 - 20 = -10, so
        // 10 maps to 20 - 10 = 10 and 15 maps to 20.
        return Matrix3x2F(x, 0, 0, y, centre.x - x * centre.x, centre.y - y * centre.y);
    }
    // Clockwise on the y-down screen, in degrees.
    static Matrix3x2F Rotation(FLOAT degrees, D2D1_POINT_2F centre = {0, 0});
    // Compares exactly, so a product that should cancel out but carries rounding error does not
    // count as identity.
    bool IsIdentity() const { return _11 == 1 && _12 == 0 && _21 == 0 && _22 == 1 && _31 == 0 && _32 == 0; }
    D2D1_POINT_2F TransformPoint(D2D1_POINT_2F p) const
    {
        return {p.x * _11 + p.y * _21 + _31, p.x * _12 + p.y * _22 + _32};
    }
    // a * b: a first, then b.
    friend Matrix3x2F operator*(const D2D1_MATRIX_3X2_F& a, const D2D1_MATRIX_3X2_F& b)
    {
        // The third column is implicitly 0, 0, 1, so a's offset passes through b's linear part
        // before b's own offset is added. Translation(10, 0) * Scale(2, 2) ends with offset 20,
        // the reverse order with 10.
        return Matrix3x2F(a._11 * b._11 + a._12 * b._21, a._11 * b._12 + a._12 * b._22, a._21 * b._11 + a._22 * b._21,
                          a._21 * b._12 + a._22 * b._22, a._31 * b._11 + a._32 * b._21 + b._31,
                          a._31 * b._12 + a._32 * b._22 + b._32);
    }
};

inline D2D1_BRUSH_PROPERTIES BrushProperties(FLOAT opacity = 1.0f, const D2D1_MATRIX_3X2_F& transform = Matrix3x2F())
{
    return {opacity, transform};
}
inline D2D1_GRADIENT_STOP GradientStop(FLOAT position, const D2D1_COLOR_F& color) { return {position, color}; }
// The default bounds lie just inside the range of a float, so they clip practically nothing, but
// right minus left overflows to infinity. The mask and opacity brush get no AddRef here; the
// caller must keep them alive while the result is in use.
inline D2D1_LAYER_PARAMETERS LayerParameters(
    const D2D1_RECT_F& contentBounds = RectF(-3.4e38f, -3.4e38f, 3.4e38f, 3.4e38f), ID2D1Geometry* mask = nullptr,
    D2D1_ANTIALIAS_MODE maskAntialiasMode = D2D1_ANTIALIAS_MODE_PER_PRIMITIVE,
    const D2D1_MATRIX_3X2_F& maskTransform = Matrix3x2F(), FLOAT opacity = 1.0f, ID2D1Brush* opacityBrush = nullptr,
    D2D1_LAYER_OPTIONS options = D2D1_LAYER_OPTIONS_NONE)
{
    return {contentBounds, mask, maskAntialiasMode, maskTransform, opacity, opacityBrush, options};
}

}  // namespace D2D1
