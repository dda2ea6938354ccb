// The popup of a calculator field: a popup menu whose bar is a calculator.
// The field that opens it gives the calculator its value, owner keys,
// additional keys and display format; the calculator tells the field when
// it goes.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/controls/KTCalculator.h"
#include "toolkit/toolbars/KTPopupMenu.h"

class CKTEdit;

class CKTCalculatorPopup : public CKTPopupMenu {
    DECLARE_DYNAMIC(CKTCalculatorPopup)
public:
    static constexpr UINT kCalculatorBarId = 1;

    CKTCalculatorPopup(double value, UINT command, CKTEdit* edit);
    CKTCalculatorPopup(double value, UINT command, CKTRibbonComboBox* combo);
    ~CKTCalculatorPopup() override;

    CKTPopupMenuBar* GetMenuBar() override { return &m_wndCalculator; }
    CKTCalculator& GetCalculator() { return m_wndCalculator; }
    // A calculator bar with the popup calculator's value, memory, pending
    // operand, display and keys; null when its window cannot be made.
    CKTToolBar* CreateTearOffBar(CFrameWnd* frame, UINT id, LPCSTR title) override;

protected:
    // Only the frame and the calculator bar: no shadow window of its own.
    int OnCreate(LPCREATESTRUCT create);
    DECLARE_MESSAGE_MAP()

private:
    CKTCalculator m_wndCalculator;
};
