// "Navigation Pane Options": the pages of an Outlook tab window in a check
// list, in their order; the user reorders them, hides some (never all) and
// may go back to the bar's first order.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <vector>

#include "toolkit/controls/KTCheckListBox.h"
#include "toolkit/dialogs/dialog/KTDialog.h"

class CKTOutlookWnd;

class CKTOutlookOptionsDlg : public CKTDialog {
public:
    static constexpr UINT kTemplate = 17004;
    static constexpr UINT kPageList = 16923;
    static constexpr UINT kMoveUp = 17025;
    static constexpr UINT kMoveDown = 17026;
    static constexpr UINT kReset = 16613;

    explicit CKTOutlookOptionsDlg(CKTOutlookWnd& tabs, CWnd* parent = nullptr);
    ~CKTOutlookOptionsDlg() override;

    CKTCheckListBox m_wndList;

    // The steps the controls run, open for scripted use.
    void OnMoveUp() { MoveSelection(-1); }
    void OnMoveDown() { MoveSelection(1); }
    void OnReset();
    void OnSelChange();
    void OnDoubleClick();
    void OnCheckChange();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

    void FillList(const std::vector<int>& pages, BOOL allChecked);
    void MoveSelection(int by);
    void EnableButton(UINT id, BOOL enable);

    CKTOutlookWnd& m_tabs;
};
