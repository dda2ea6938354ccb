// The themed edit's calculator mode: its settings, which typed characters
// a number may take, the calculator popup and its result, and the notices
// after an action changed the text.
#include "toolkit/controls/KTEdit.h"

#include <cstdio>

#include "toolkit/controls/KTCalculatorPopup.h"

BOOL CKTEdit::IsValidCalculatorChar(UINT character)
{
    if (character < 0x20 || character == 0x7F) return TRUE;  // control keys pass
    if (character >= '0' && character <= '9') return TRUE;
    CString text;
    GetWindowText(text);
    if (character == '.' || character == ',') return text.Find('.') < 0 && text.Find(',') < 0;
    if (character == '-') {
        int start = 0, end = 0;
        GetSel(start, end);
        if (text.IsEmpty() || (start == 0 && end == text.GetLength())) return TRUE;
        return text.Find('-') < 0 && start == 0;
    }
    return FALSE;
}

void CKTEdit::OnAfterUpdate()
{
    CWnd* owner = GetOwner() != nullptr ? GetOwner() : GetParent();
    if (owner == nullptr || GetSafeHwnd() == nullptr) return;
    owner->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), EN_CHANGE), LPARAM(GetSafeHwnd()));
    owner->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), EN_UPDATE), LPARAM(GetSafeHwnd()));
}

void CKTEdit::EnableCalculatorButton(const CStringList* extraTexts, const CList<UINT, UINT>* extraCommands,
                                    LPCSTR displayFormat)
{
    m_nBrowseMode = BrowseMode_Calculator;
    m_lstCalcAdditionalCommands.RemoveAll();
    if (extraTexts != nullptr) m_lstCalcAdditionalCommands.AddTail(extraTexts);
    m_lstCalcExtCommands.RemoveAll();
    if (extraCommands != nullptr) m_lstCalcExtCommands.AddTail(extraCommands);
    if (displayFormat != nullptr) m_strCalcDisplayFormat = displayFormat;
    LoadBuiltInImages();
    OnChangeLayout();
}

void CKTEdit::OpenCalculator()
{
    CString text;
    GetWindowText(text);
    text.Replace(',', '.');
    double value = 0;
    if (!text.IsEmpty() && std::sscanf(text, "%lf", &value) != 1) value = 0;
    auto* popup = new CKTCalculatorPopup(value, 0, this);
    CKTCalculator& calculator = popup->GetCalculator();
    if (!m_lstCalcAdditionalCommands.IsEmpty()) calculator.SetExtraCommandTexts(m_lstCalcAdditionalCommands);
    if (!m_lstCalcExtCommands.IsEmpty()) calculator.SetExtraCommands(m_lstCalcExtCommands);
    if (!m_strCalcDisplayFormat.IsEmpty()) calculator.SetDisplayFormat(m_strCalcDisplayFormat);
    CRect window;
    GetWindowRect(window);
    const int x = (GetExStyle() & WS_EX_RTLREADING) != 0 ? window.right : window.left;
    m_pCalcPopup = popup;
    if (!popup->CreatePopup(this, x, window.bottom, nullptr)) {
        // A popup that failed is not a window: nothing else deletes it.
        if (popup->GetSafeHwnd() == nullptr) delete popup;
        m_pCalcPopup = nullptr;
        return;
    }
    calculator.SetFocus();
}

void CKTEdit::SetCalculatorResult(LPCSTR text)
{
    if (GetSafeHwnd() == nullptr || text == nullptr) return;
    CString current;
    GetWindowText(current);
    if (current == text) return;
    SetWindowText(text);
    SetModify(TRUE);
    OnAfterUpdate();
}

void CKTEdit::OnCalculatorClosed(CWnd* popup)
{
    if (popup == nullptr || popup != m_pCalcPopup) return;
    m_pCalcPopup = nullptr;
    RedrawFrame();
}
