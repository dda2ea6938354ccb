// A docking pane that shows toolbox pages as the pages of an Outlook-style
// bar; a click on a tool tells the owner with the toolbox's id, and the
// bar's arrows scroll the active page by rows.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <memory>
#include <vector>

#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/panes/KTToolBoxBar.h"
#include "toolkit/panes/KTToolBoxPage.h"

class CKTToolBox : public CKTDockingControlBar {
    DECLARE_SERIAL(CKTToolBox)
public:
    static constexpr DWORD kInnerBarStyle = 0x50001000;
    static constexpr DWORD kInnerBarOptions = 0x1034;

    CKTToolBox();
    ~CKTToolBox() override;

    // A new page of the mode as the last page; null when it cannot be made.
    CKTToolBoxPage* AddToolsPage(LPCSTR name, int mode = CKTToolBoxPage::kList);
    int GetActivePageIndex() const;
    CKTToolBoxPage* GetPage(int index) const;
    int GetPageIndex(const CKTToolBoxPage* page) const;
    int GetPageCount() const { return int(m_pages.size()); }
    CKTToolBoxBar& GetBar() { return m_wndBar; }

    // ---- the toolbox's own operations ----
    virtual void OnClickTool(int page, int tool);
    // The bar's arrows: up while the page has rows above, down while it has rows below.
    virtual void UpdateScrollButtons(int page);
    virtual BOOL OnShowToolContextMenu(CPoint, CKTToolBoxPage*, int) { return FALSE; }
    virtual void ScrollActivePage(BOOL down);

    // One child per page.
    HRESULT get_accChildCount(long* count) override;
    HRESULT get_accChild(VARIANT child, IDispatch** object) override;
    // The accessible object of the window under the point, else the toolbox.
    HRESULT accHitTest(long left, long top, VARIANT* child) override;

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnSize(UINT type, int cx, int cy);
    // The toolbox set up its own gestures: a dialog leaves them.
    LRESULT OnGestureConfig(WPARAM, LPARAM) { return 1; }
    DECLARE_MESSAGE_MAP()

    CKTToolBoxBar m_wndBar;
    std::vector<std::unique_ptr<CKTToolBoxPage>> m_pages;
};
