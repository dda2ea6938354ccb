// Brushes of a windowless scroll bar: track, outline, thumb and buttons in
// their states, the collapsed (auto-hidden) bar and the gradient styles.
// Built from one base colour; the empty colour gives the light grey set.
#pragma once

#include "toolkit/core/KTBrush.h"

class CKTVisualScrollBarColorTheme {
public:
    explicit CKTVisualScrollBarColorTheme(const CKTColor& base = CKTColor());
    CKTVisualScrollBarColorTheme(const CKTVisualScrollBarColorTheme& other);
    CKTVisualScrollBarColorTheme& operator=(const CKTVisualScrollBarColorTheme& other);
    virtual ~CKTVisualScrollBarColorTheme();

    // Brushes 1-7 from the other theme; the rest derived again.
    virtual void CopyFrom(const CKTVisualScrollBarColorTheme& other);
    // Pressed and highlighted faces from the face when empty; the gradient
    // brushes emptied, so that drawing derives them again.
    void DeriveMissingBrushes();

    CKTBrush m_brFill;
    CKTBrush m_brOutline;
    CKTBrush m_brFace;
    CKTBrush m_brFacePressed;
    CKTBrush m_brFaceHighlighted;
    CKTBrush m_brCollapsedFill;
    CKTBrush m_brCollapsedThumb;
    CKTBrush m_brGradientFill;
    CKTBrush m_brGradientFace;
    CKTBrush m_brGradientFacePressed;
    CKTBrush m_brGradientFaceHighlighted;
};
