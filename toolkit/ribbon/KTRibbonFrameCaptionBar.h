// A ribbon bar that is only its frame's caption: the frame icon, the title
// and the caption buttons, without tabs or categories. A toolkit frame makes
// one itself when asked for an automatic caption bar.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/ribbon/KTRibbonBar.h"

class CKTRibbonFrameCaptionBar : public CKTRibbonBar {
    DECLARE_DYNCREATE(CKTRibbonFrameCaptionBar)

public:
    CKTRibbonFrameCaptionBar();

    BOOL IsCaptionBarMode() const override { return TRUE; }
    BOOL IsCaptionIconVisible() const override { return m_bShowCaptionIcon; }

    BOOL m_bShowCaptionIcon = TRUE;
    // Whether the caption would carry the document tabs of an MDI frame
    // (kept for the frame that asks; this bar shows no tabs of its own).
    int m_nCaptionTabsOption = 0;
};
