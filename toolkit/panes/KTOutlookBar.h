// A docking pane whose pages are shown by an Outlook tab window as large
// page buttons. Besides the pages the application adds it owns pages made
// at run time (custom pages) and keeps their list in the registry. The
// property sheet's Outlook-bar look embeds one; the toolbox bar derives
// from it.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <vector>

#include "toolkit/docking/KTBaseTabbedBar.h"

class CKTOutlookBarPane;
class CKTOutlookWnd;

class CKTOutlookBar : public CKTBaseTabbedBar {
    DECLARE_SERIAL(CKTOutlookBar)
public:
    static constexpr UINT kTabWindowId = 101;
    static constexpr DWORD kOutlookTabbedStyle = 0x40;
    static constexpr DWORD kDockingFlag = 0x4;  // the control-bar style bit that docks the bar at creation
    // From this stored-state version on (but not 0x70000) the value holds the shown page-button count.
    static constexpr int kShownButtonsVersion = 0x60710;
    static constexpr int kNoShownButtonsVersion = 0x70000;

    CKTOutlookBar();
    ~CKTOutlookBar() override;

    // ---- overridable behaviour added to the tabbed pane's ----
    // 0 up, 1 down: the classic scroll arrows of the tab window ask.
    virtual void ScrollActivePage(int /*direction*/) {}
    virtual BOOL Create(LPCSTR name, CWnd* parent, const RECT& rect, UINT id, DWORD style,
                        DWORD controlBarStyle = 0);
    virtual BOOL CanAnimatePages() const { return TRUE; }
    virtual void OnPageActivated(int /*page*/) {}

    // ---- pages ----
    // The tab window's acceptance of a window as a page.
    virtual BOOL CanAttachPage(CWnd* window) const;
    BOOL DetachPane(CWnd* pane, int method) override;
    // 0 nowhere, 3 as a page, otherwise the docking pane's answer.
    virtual int DockingHitTest(CPoint screenPoint, int margin);
    void GetTabAreaRects(CRect& first, CRect& second) const;
    void GetTabInfo(CString& label, HICON& icon) const;
    CKTOutlookWnd* GetOutlookWnd() const;
    const std::vector<CKTOutlookBarPane*>& CustomPages() const { return m_customPages; }
    // A custom page of the bar's own (deleted with the bar).
    CKTOutlookBarPane* CreateCustomPage(LPCSTR label, UINT id);

    // ---- options ----
    void SetNavigationPaneLook(BOOL on) { m_bNavigationLook = on; }
    BOOL IsNavigationPaneLook() const { return m_bNavigationLook || m_bIconsOnlyLook; }
    void SetIconsOnlyLook(BOOL on) { m_bIconsOnlyLook = on; }
    BOOL IsIconsOnlyLook() const { return m_bIconsOnlyLook; }
    void SetPageFont(CFont* font) { m_pPageFont = font; }
    CFont* GetPageFont() const { return m_pPageFont; }
    const CString& GetName() const { return m_strName; }
    void GetBarName(CString& name) const override;

    // ---- stored state: the custom pages and the shown page-button count ----
    // FALSE when the value could not be made or written (nothing is written then).
    BOOL StoreStateToRegistry(LPCSTR profile, int id = -1, UINT uid = UINT(-1));
    // FALSE without a stored value; a damaged value adds no page beyond what it holds.
    BOOL RestoreStateFromRegistry(LPCSTR profile, int id = -1, UINT uid = UINT(-1));
    BOOL StoreState(LPCSTR profile, int index, UINT uid) override;
    BOOL RestoreState(LPCSTR profile, int index, UINT uid) override;
    // The key of the stored pages.
    CString StateKey(LPCSTR profile, int id, UINT uid) const;
    // The archive image of the custom pages (count, id and label each, the shown count).
    virtual BOOL WriteCustomPages(CArchive& archive) const;
    // Reads an archive image; the pages it holds are made, at most as many
    // as the bytes can hold, none twice. The number made.
    int ReadCustomPages(const BYTE* data, UINT size, BOOL withShownCount);

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnPaint();
    DECLARE_MESSAGE_MAP()

    std::vector<CKTOutlookBarPane*> m_customPages;  // owned
    BOOL m_bNavigationLook = FALSE;
    BOOL m_bIconsOnlyLook = FALSE;
    CFont* m_pPageFont = nullptr;  // not owned
    CString m_strName;
};
