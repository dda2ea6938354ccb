// A document tab the ribbon shows in its caption.
#pragma once

#include "toolkit/ribbon/KTBaseRibbonElement.h"

class CKTRibbonBar;

class CKTRibbonMDITabsTitle : public CKTBaseRibbonElement {
public:
    BOOL IsActive() const { return m_bActive; }
    BOOL IsHot() const { return m_bHot; }
    // The tab's own answer to whether its line is drawn.
    BOOL IsOwnLineShown() const { return m_bOwnLine; }
    // Framed on every side.
    BOOL IsFullyFramed() const { return m_bFullFrame; }
    // Its own frame flag, and whether it asks for its right edge.
    BOOL HasOwnFrame() const { return m_bOwnFrame; }
    BOOL HasRightEdge() const { return m_bRightEdge; }
    CKTRibbonBar* GetRibbonBar() const { return m_pRibbonBar; }

    BOOL m_bActive = FALSE, m_bHot = FALSE, m_bOwnLine = FALSE;
    BOOL m_bFullFrame = FALSE, m_bOwnFrame = FALSE, m_bRightEdge = FALSE;
    CKTRibbonBar* m_pRibbonBar = nullptr;
};
