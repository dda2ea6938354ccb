// The "Mouse" page of the toolbar customisation sheet: for each view kind
// the mouse manager knows, the command a double click in it runs, or none.
// Every choice reaches the manager at once.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxgdi/CImageList.h"
#include "toolkit/controls/KTListBox.h"
#include "toolkit/controls/KTListCtrl.h"
#include "toolkit/controls/KTStatic.h"
#include "toolkit/dialogs/sheet/KTPropertyPage.h"

class CKTMousePage : public CKTPropertyPage {
    DECLARE_DYNAMIC(CKTMousePage)
public:
    static constexpr UINT kTemplateId = 16135;  // caption "Mouse"
    static constexpr UINT kViews = 16631, kNoCommand = 16632, kWithCommand = 16633, kCommands = 16634,
                          kGroup = 17273, kDescription = 16514;

    CKTMousePage();
    CKTMousePage(const CKTMousePage&) = delete;
    CKTMousePage& operator=(const CKTMousePage&) = delete;

    void HandleViewChange();
    void EnableCommandList(BOOL enable);
    // Shows the command's description and selects its entry; FALSE when it is not listed.
    BOOL SelectCommand(UINT command);
    void ClearViewCommand();
    void EnableViewCommand();
    void HandleCommandChange();

    CKTListCtrl& ViewList() { return m_wndListOfViews; }
    CKTListBox& CommandList() { return m_wndListOfCommands; }
    int CurrentView() const { return m_iCurrViewId; }
    const CString& Description() const { return m_strCommandDescription; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void AnchorControls();
    void FillViews();
    CString MessageOf(UINT command);

    int m_iCurrViewId = -1;
    CImageList m_ViewsImages;
    CKTListCtrl m_wndListOfViews;
    CKTListBox m_wndListOfCommands;
    CKTStatic m_wndCommandDescription;
    CString m_strCommandDescription;
};
