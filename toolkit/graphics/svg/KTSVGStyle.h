// One CSS rule or one "style" attribute: 26 properties kept as written; an
// empty text means the property is not set.
#pragma once

#include <afx.h>

struct CKTSVGStyle {
    CString m_fill;
    CString m_fillRule;
    CString m_opacity;
    CString m_fillOpacity;
    CString m_stroke;
    CString m_strokeWidth;
    CString m_strokeDashArray;
    CString m_strokeDashOffset;
    CString m_strokeOpacity;
    CString m_strokeLineCap;
    CString m_strokeLineJoin;
    CString m_clipPath;
    CString m_mask;
    CString m_fontFamily;
    CString m_fontSize;
    CString m_fontWeight;
    CString m_fontStyle;
    CString m_textDecoration;
    CString m_textAnchor;
    CString m_visibility;
    CString m_display;
    CString m_markerStart;
    CString m_markerEnd;
    CString m_backgroundColor;
    CString m_baselineShift;
    CString m_paintOrder;

    // Takes every property the other record sets.
    void MergeFrom(const CKTSVGStyle& other);
    // Whether no property is set.
    BOOL IsEmpty() const;
};

// Empties every property, then sets each one the declaration text declares
// (the first declaration of a property wins); other properties are ignored.
void SvgParseStyleDeclarations(CKTSVGStyle& style, const CString& text);
