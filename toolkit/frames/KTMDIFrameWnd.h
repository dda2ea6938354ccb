// The toolkit's multi-document frame as the looks and utilities see it so
// far: its ribbon bar, its caption state and the MDI-tabs option, and its
// frame implementation's close handler (a light box over the frame): asked
// before the frame closes, kept above the frame while the user moves it and
// laid out again when the frame moves or sizes. It grows with the frame
// library and keeps these members.
#pragma once

#include "platform/afxframe/CMDIFrameWnd.h"
#include "toolkit/frames/KTFrameImpl.h"
#include "toolkit/frames/KTFrameWnd.h"

class CKTRibbonBar;

class CKTMDIFrameWnd : public CMDIFrameWnd, public CKTFrameCaptionLookQueries {
    DECLARE_DYNCREATE(CKTMDIFrameWnd)

public:
    CKTRibbonBar* GetRibbonBar() const { return m_pRibbonBar; }
    BOOL KeepsStandardCaption() const { return CKTFrameWnd::kKeepsStandardCaption; }
    KTFrameCaptionState GetCaptionState() const override;
    CKTFrameImpl& Impl() { return m_Impl; }
    // A light box over the frame leaves only the ribbon's caption buttons usable.
    BOOL PreTranslateMessage(MSG* msg) override;

    CKTRibbonBar* m_pRibbonBar = nullptr;
    int m_nCaptionExempt = 0;
    // The MDI children are shown as tabs.
    static int m_bMDITabs;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // WM_CLOSE: a light box over the frame may refuse, and then nothing closes.
    void OnCloseRequest();

    CKTFrameImpl m_Impl{this};
};
