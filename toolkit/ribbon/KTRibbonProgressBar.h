// A progress bar on a ribbon or its status bar.
#pragma once

#include "toolkit/ribbon/KTBaseRibbonElement.h"

class CKTRibbonProgressBar : public CKTBaseRibbonElement {
public:
    int GetPos() const { return m_nPos; }
    int GetRangeMin() const { return m_nMin; }
    int GetRangeMax() const { return m_nMax; }
    BOOL IsInfiniteMode() const { return m_bInfinite; }

    int m_nPos = 0, m_nMin = 0, m_nMax = 100;
    BOOL m_bInfinite = FALSE;
};
