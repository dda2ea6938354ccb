// The toolkit's multi-document frame as the looks and utilities see it so
// far: its ribbon bar, its caption state and the MDI-tabs option. It grows
// with the frame library and keeps these members.
#pragma once

#include "platform/afxframe/CMDIFrameWnd.h"
#include "toolkit/frames/KTFrameWnd.h"

class CKTRibbonBar;

class CKTMDIFrameWnd : public CMDIFrameWnd, public CKTFrameCaptionLookQueries {
    DECLARE_DYNCREATE(CKTMDIFrameWnd)

public:
    CKTRibbonBar* GetRibbonBar() const { return m_pRibbonBar; }
    BOOL KeepsStandardCaption() const { return CKTFrameWnd::kKeepsStandardCaption; }
    KTFrameCaptionState GetCaptionState() const override;

    CKTRibbonBar* m_pRibbonBar = nullptr;
    int m_nCaptionExempt = 0;
    // The MDI children are shown as tabs.
    static int m_bMDITabs;
};
