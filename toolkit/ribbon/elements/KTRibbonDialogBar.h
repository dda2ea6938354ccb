// A docking pane whose whole client area is a ribbon bar with one category,
// "Main", which the application fills with panels and elements.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/ribbon/KTRibbonBar.h"

class CKTRibbonCategory;

class CKTRibbonDialogBar : public CKTDockingControlBar {  // gestures through the window base
    DECLARE_DYNCREATE(CKTRibbonDialogBar)
public:
    // A ribbon bar class makes the bar (when it is one); else the pane's own.
    explicit CKTRibbonDialogBar(CRuntimeClass* ribbonBarClass = nullptr);
    ~CKTRibbonDialogBar() override;

    CKTRibbonBar* GetRibbonBar() { return m_pRibbonBar != nullptr ? m_pRibbonBar : &m_wndRibbonBar; }
    CKTRibbonCategory* GetMainCategory() const { return m_pMainCategory; }

    UINT m_uiSmallImagesResID = 0;
    UINT m_uiLargeImagesResID = 0;

protected:
    int OnCreate(LPCREATESTRUCT create);
    void OnSize(UINT type, int cx, int cy);
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()

    CKTRibbonBar m_wndRibbonBar{FALSE};
    CKTRibbonBar* m_pRibbonBar = nullptr;  // owned; made from the class given
    CKTRibbonCategory* m_pMainCategory = nullptr;
};
