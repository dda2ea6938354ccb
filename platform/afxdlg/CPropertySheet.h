// CPropertySheet: the platform's own property sheet, a "#32770" window with
// a tab control (AFX_IDC_TAB_CONTROL) holding an item per page, the pages as
// DS_CONTROL children in the tab's display area, made when first activated
// and all sized for the largest, and the buttons OK, Cancel, Apply and Help
// (a wizard: Back, Next, Finish, Cancel, Help above a line). Pages hear of
// everything through PSN_* notifications, in the documented order; the
// PSM_* messages drive the sheet. Modal (DoModal) or modeless (Create).
//
// Thread contract: used on the thread that owns its window.
#pragma once

#include <vector>

#include "platform/afxdlg/CPropertyPage.h"
#include "platform/afxwin/CTabCtrl.h"
#include "platform/afxwin/CWnd.h"

class CPropertySheet : public CWnd {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    CPropertySheet();
    explicit CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
    explicit CPropertySheet(LPCSTR caption, CWnd* parent = nullptr, UINT selectPage = 0);
    ~CPropertySheet() override;

    PROPSHEETHEADER m_psh{};
    CWnd* m_pParentWnd = nullptr;
    HWND m_hWndTop = nullptr;

    void AddPage(CPropertyPage* page);
    void RemovePage(CPropertyPage* page);
    void RemovePage(int index);
    int GetPageCount() const;
    CPropertyPage* GetPage(int index) const;
    int GetPageIndex(CPropertyPage* page) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    BOOL SetActivePage(int index);
    BOOL SetActivePage(CPropertyPage* page);
    void SetTitle(LPCSTR title, UINT style = 0);
    void SetWizardMode();
    // Rows of tabs stacked (the default) or one scrolling row; before the window exists.
    void EnableStackedTabs(BOOL stacked) { m_bStacked = stacked; }
    BOOL IsStackedTabs() const { return m_bStacked; }
    BOOL IsWizard() const;
    void SetWizardButtons(DWORD flags);
    void SetFinishText(LPCSTR text);
    void PressButton(int button);
    void EndDialog(int result);
    // The tab control, through a wrapper that is not attached to it.
    CTabCtrl* GetTabControl() const;

    virtual INT_PTR DoModal();
    virtual BOOL Create(CWnd* parent = nullptr, DWORD style = DWORD(-1), DWORD exStyle = 0);
    virtual BOOL OnInitDialog();
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void CommonConstruct(CWnd* parent, UINT selectPage);
    BOOL CreateSheetWindow(HWND owner, DWORD style, DWORD exStyle);
    std::vector<BYTE> BuildTemplate(DWORD style, DWORD exStyle) const;
    bool HandleSheetMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    void LayOut();
    SIZE LargestPageUnits() const;
    RECT PageRect() const;
    bool MakePage(int index);
    LRESULT Notify(HWND page, UINT code, LPARAM lParam = 0) const;
    bool KillActive();
    bool ActivatePage(int index, bool killFirst);
    bool ApplyAll(bool closing);
    void Cancel();
    void WizardStep(UINT code);
    void Finish();
    void ShowButton(int id, bool show);
    void UpdateApply();
    int IndexOfTemplate(LRESULT templateId) const;
    int IndexOfWindow(HWND page) const;
    void AddTab(int index);

    std::vector<CPropertyPage*> m_pages;
    std::vector<HWND> m_changed;  // pages that asked for Apply
    int m_active = -1;
    CString m_caption;
    CTabCtrl m_tabWrapper;  // never attached: GetTabControl hands out this wrapper
    bool m_modal = false;
    bool m_ended = false;
    BOOL m_bStacked = TRUE;
    // Places a made page in the tab control's display area.
    void PlacePage(int index);
};
