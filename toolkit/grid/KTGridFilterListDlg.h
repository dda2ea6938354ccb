// The dialog inside a column's filter popup: a search box, the column's
// values with check boxes under a select-all entry, OK and Cancel. OK
// writes the checks into the filter popup's record and posts the filter
// command; Cancel leaves the record as it was.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/controls/KTCheckListBox.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/dialogs/KTButton.h"
#include "toolkit/dialogs/dialog/KTDialog.h"

class CKTBaseFilterPopupMenu;

class CKTGridFilterListDlg : public CKTDialog {
public:
    // The toolkit's template of the dialog and its controls.
    static constexpr UINT kTemplate = 17295;
    static constexpr UINT kSearchId = 17296;
    static constexpr UINT kValuesId = 17297;

    CKTGridFilterListDlg(UINT command, const CStringList& values);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // The list from the values, the search text and the popup's record.
    void FillList();
    CKTCheckListBox& GetValueList() { return m_wndList; }
    CKTEdit& GetSearchBox() { return m_wndSearch; }
    CKTButton& GetOkButton() { return m_btnOK; }
    const CString& GetSearchText() const { return m_strSearch; }
    BOOL m_bNoKeyboardHandOver = FALSE;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnSearchChanged();
    void OnCheckChanged();
    DECLARE_MESSAGE_MAP()

private:
    CKTBaseFilterPopupMenu* GetPopup() const;
    void EnableOkByChecks();
    CKTButton m_btnOK;
    CKTButton m_btnCancel;
    CKTEdit m_wndSearch;
    CKTCheckListBox m_wndList;
    CString m_strSearch;
    UINT m_nCommand;
    CStringList m_lstValues;
    CString m_strSelectAll;
};
