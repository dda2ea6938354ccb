// An SVG paint: the brush's colour, gradient or opacity, plus what the paint
// text said beyond a colour (a url reference, "none", "currentColor").
#pragma once

#include "toolkit/core/KTBrush.h"

class CKTSVGBrush : public CKTBrush {
    DECLARE_DYNAMIC(CKTSVGBrush)

public:
    CKTSVGBrush() = default;
    CKTSVGBrush(const CKTSVGBrush& other);
    CKTSVGBrush& operator=(const CKTSVGBrush& other);
    ~CKTSVGBrush() override = default;

    // Paint reference, flags and brush content; the saved opacity and the
    // user-space flag are working state and stay. The native brush is released.
    void CopyPaintFrom(const CKTSVGBrush& other);
    // Whether the paint says anything: a colour, image, stops, a reference or "none".
    BOOL HasPaint() const;

    CString m_paintReference;   // id named by url(#...), empty when none
    int m_none = 0;             // 1 for "none"
    int m_currentColor = 0;     // 1 for "currentColor"
    double m_savedOpacity = -1; // the brush's own opacity while drawing overrides it
    int m_userSpace = 0;        // 1 for a gradient in user-space units
};
