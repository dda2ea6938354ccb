// A toolbox on the tasks pane: each page is a collapsible group whose one
// task hosts the page window. A filter box narrows every page to the tools
// whose label holds the typed text (a message shows when nothing matches),
// and the keyboard selection runs over tools and group captions across
// pages.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <memory>
#include <vector>

#include "toolkit/controls/KTEdit.h"
#include "toolkit/panes/KTTasksPane.h"
#include "toolkit/panes/KTToolBoxPage.h"

class CKTToolBoxEx : public CKTTasksPane {
    DECLARE_DYNCREATE(CKTToolBoxEx)
public:
    static constexpr UINT kFilterBoxId = 1;

    CKTToolBoxEx();
    ~CKTToolBoxEx() override;

    // A new page of the mode as the last group, named by its caption; null when it cannot be made.
    CKTToolBoxPage* AddToolsPage(LPCSTR name, int mode = CKTToolBoxPage::kList);
    void AdjustToolboxLayout();
    void SetFilter(const CString& text);
    const CString& GetFilter() const { return m_strFilter; }
    void ShowFilterBox(BOOL show);
    BOOL CreateFilterBox();
    CKTEdit& GetFilterBox() { return m_wndFilter; }
    void SetNothingFoundText(LPCSTR text) { m_strNothingFound = text; }
    const CString& GetNothingFoundText() const { return m_strNothingFound; }
    void SetShowGroupsWithoutEnabledTools(BOOL show) { m_bShowGroupsWithoutEnabledTools = show; }
    // The page of the group index (of the index-th shown group while a filter is set and shownOnly).
    CKTToolBoxPage* GetPage(int index, BOOL shownOnly = FALSE) const;
    int GetPageCount(BOOL shownOnly = FALSE) const;
    // The first page with a selected tool and the tool's index; null and -1 when none.
    CKTToolBoxPage* GetSelectedTool(int& tool) const;
    // The page of the focused caption (tool -1), else the page with the selected tool.
    CKTToolBoxPage* GetSelectedPage(int& tool) const;
    void EnsureSelectedVisible(BOOL down);
    BOOL FocusNextGroupCaption(int group);
    void FocusGroupOfPage(CKTToolBoxPage* page);
    void ClearFocusedCaption();

    // ---- the toolbox's own operations ----
    virtual void OnClickTool(int group, int tool);
    virtual int ClearOtherSelection(int group);
    virtual BOOL OnShowToolContextMenu(CPoint, CKTToolBoxPage*, int) { return FALSE; }

    BOOL IsToolBox() const override { return TRUE; }
    BOOL FocusNext() override;
    BOOL FocusPrevious() override;
    BOOL ActivateFocused() override;
    void ToggleGroup(CKTTasksPaneGroup* group, BOOL immediately) override;
    BOOL OnKeyDown(UINT key) override;
    void DrawBackground(CDC* dc, CRect rect) override;
    void OnWindowTaskMoved(HWND window, int cut) override;
    void OnTaskHot(CKTTasksPaneTask*) override {}
    void OnCaptionHot(CKTTasksPaneGroup*) override {}
    BOOL PreTranslateMessage(MSG* msg) override;
    DWORD GetDockingMode() const override { return CKTDockingControlBar::GetDockingMode(); }
    // The groups, then the toolbar while it shows, the filter box while shown and the scroll bar.
    HRESULT get_accChildCount(long* count) override;
    // Focusable while visible, else invisible.
    HRESULT get_accState(VARIANT child, VARIANT* state) override;

protected:
    CKTToolBoxPage* PageOf(const CKTTasksPaneGroup* group) const;
    CKTTasksPaneGroup* GroupOf(const CKTToolBoxPage* page) const;
    // The next (or previous) shown group after the group index; null when none.
    CKTTasksPaneGroup* NextShownGroup(int group, BOOL forward) const;
    void FocusCaption(CKTTasksPaneGroup* group);
    BOOL PageKey(BOOL down);
    BOOL HomeEndKey(BOOL end);
    BOOL FilterHasFocus() const;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    int OnCreate(LPCREATESTRUCT cs);
    void OnSize(UINT type, int cx, int cy);
    void OnSetFocus(CWnd* old);
    void OnKillFocus(CWnd* gaining);
    // A right click offers the menu with the caption's page under the point,
    // a keyboard menu with the selected page and tool.
    void OnContextMenu(CWnd* window, CPoint point);
    // A new DPI: the filter font and box are made again for it and the pages laid out.
    LRESULT OnDpiChangedToolBox(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

protected:
    BOOL m_bShowGroupsWithoutEnabledTools = FALSE;
    CKTEdit m_wndFilter;
    CFont m_fontFilter;
    CString m_strFilter;  // upper case, trimmed
    CString m_strNothingFound;
    BOOL m_bFilterBox = FALSE;
    std::vector<std::unique_ptr<CKTToolBoxPage>> m_ownedPages;
};
