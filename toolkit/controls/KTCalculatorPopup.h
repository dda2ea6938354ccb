// The popup of an edit's calculator mode: a popup menu whose bar is a
// calculator. It tells the edit when it goes, while the edit still exists.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/controls/KTCalculator.h"
#include "toolkit/toolbars/KTPopupMenu.h"

class CKTEdit;

class CKTCalculatorPopup : public CKTPopupMenu {
    DECLARE_DYNAMIC(CKTCalculatorPopup)
public:
    CKTCalculatorPopup(double value, UINT flags, CKTEdit* edit);
    ~CKTCalculatorPopup() override;

    CKTPopupMenuBar* GetMenuBar() override { return &m_wndCalculator; }
    CKTCalculator& GetCalculator() { return m_wndCalculator; }

protected:
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CKTCalculator m_wndCalculator;
    CKTEdit* m_pEdit = nullptr;  // not owned
    HWND m_hwndEdit = nullptr;
};
