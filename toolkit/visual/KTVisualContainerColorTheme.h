// One colour theme of a visual container: its outline and fill brushes and
// the colours of its scroll bars.
#pragma once

#include "toolkit/visual/KTVisualScrollBarColorTheme.h"

class CKTVisualContainerColorTheme {
public:
    CKTVisualContainerColorTheme() = default;
    CKTVisualContainerColorTheme(const CKTVisualContainerColorTheme& other) = default;
    virtual ~CKTVisualContainerColorTheme() = default;
    virtual CKTVisualContainerColorTheme& operator=(const CKTVisualContainerColorTheme& other)
    {
        if (this != &other) {
            m_brOutline = other.m_brOutline;
            m_brFill = other.m_brFill;
            m_ScrollBarTheme = other.m_ScrollBarTheme;
        }
        return *this;
    }

    CKTBrush m_brOutline;
    CKTBrush m_brFill;
    CKTVisualScrollBarColorTheme m_ScrollBarTheme;
};
