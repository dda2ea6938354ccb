// The edit list box: the edit list frame over a one-column themed list view
// (id 1) that edits its labels in place. Items are added, renamed, deleted
// and moved in place; a click on the selected, focused label starts an edit
// when the release lands near the press.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/controls/KTEditListBase.h"
#include "toolkit/controls/KTEditListEdit.h"

class CKTListCtrl;

class CKTEditListBox : public CKTEditListBase {
    DECLARE_DYNAMIC(CKTEditListBox)

public:
    CKTEditListBox() = default;
    ~CKTEditListBox() override;

    int AddItem(const CString& text, DWORD_PTR data = 0, int index = -1) override;
    BOOL RemoveItem(int index) override;
    int GetCount() const override;
    void RemoveAllItems() override;
    int GetSelItem() const override;
    BOOL SelectItem(int index) override;
    CString GetItemText(int index) const override;
    void SetItemText(int index, const CString& text) override;
    DWORD_PTR GetItemData(int index) const override;
    void SetItemData(int index, DWORD_PTR data) override;
    BOOL EditItem(int index) override;
    HWND GetListHwnd() const override;
    CWnd* CreateList() override;
    void AdjustColumnWidth() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    CKTListCtrl* GetList() const { return m_pWndList; }
    CKTEditListEdit& GetInplaceEdit() { return m_wndEdit; }

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    BOOL HasList() const { return GetSafeHwnd() != nullptr && GetListHwnd() != nullptr; }
    BOOL OnListKeyDown(const NMLVKEYDOWN* key);
    BOOL OnClickPress(const MSG* msg);
    BOOL OnClickRelease(const MSG* msg);

    CKTListCtrl* m_pWndList = nullptr;  // owned
    CPoint m_ptClick{-1, -1};           // pending click-to-edit press, list client coordinates
    CKTEditListEdit m_wndEdit;
};
