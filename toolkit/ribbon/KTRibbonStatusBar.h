// The status bar of a ribbon frame, told apart from other windows by its class.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/afxwin/CWnd.h"

class CKTBaseRibbonElement;

class CKTRibbonStatusBar : public CWnd {
public:
    // Whether the element sits in the main (left) area rather than in the
    // extended area on the right.
    BOOL IsMainAreaElement(const CKTBaseRibbonElement* element) const
    {
        return std::find(m_extendedElements.begin(), m_extendedElements.end(), element) == m_extendedElements.end();
    }

    std::vector<const CKTBaseRibbonElement*> m_extendedElements;
};
