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

    virtual void CopyFrom(const CKTVisualScrollBarColorTheme& other);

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
