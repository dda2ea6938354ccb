/*
 * Turns command-UI updates into changes of one toolbar button, addressed by m_nIndex in the bar
 * given at construction. Enable and SetCheck rewrite the button's style bits through the bar,
 * while SetRadio and SetText also work on the button object itself.
 */
#include "toolkit/toolbars/OldToolCmdUI.h"

#include <afx.h>

#include "platform/afxwin/CWinApp.h"

#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace {

constexpr UINT kCheckBox = 0x2;

CString BeforeTab(const CString& text)
{
    const int tab = text.Find('\t');
    return tab >= 0 ? text.Left(tab) : text;
}

}  // namespace

COldToolCmdUI::COldToolCmdUI(CKTToolBar& bar) : m_bar(bar)
{
    m_pOther = &bar;
}

void COldToolCmdUI::Enable(BOOL on)
{
    m_bEnableChanged = TRUE;
    const UINT style = m_bar.GetButtonStyle(int(m_nIndex));
    m_bar.SetButtonStyle(int(m_nIndex), on ? style & ~CKTToolbarButton::kDisabled : style | CKTToolbarButton::kDisabled);
}

void COldToolCmdUI::SetCheck(int check)
{
    // Checked and indeterminate exclude each other, so both bits are cleared before one is set.
    UINT style = m_bar.GetButtonStyle(int(m_nIndex)) & ~(CKTToolbarButton::kChecked | CKTToolbarButton::kIndeterminate);
    if (check == 2)
        style |= CKTToolbarButton::kIndeterminate;
    else if (check != 0)
        style |= CKTToolbarButton::kChecked;
    m_bar.SetButtonStyle(int(m_nIndex), style | kCheckBox);
}

void COldToolCmdUI::SetRadio(BOOL on)
{
    SetCheck(on ? 1 : 0);
    if (CKTToolbarButton* button = m_bar.GetButton(int(m_nIndex))) button->SetRadio();
}

void COldToolCmdUI::SetText(LPCSTR text)
{
    CKTToolbarButton* button = m_bar.GetButton(int(m_nIndex));
    if (m_bar.m_bIgnoreCmdUiText || button == nullptr || text == nullptr) return;
    CString wanted;
    // The pointer may carry a string resource id instead of an address; an id that loads nothing
    // leaves the text empty.
    if (IS_INTRESOURCE(text)) {
        char buffer[256] = {};
        if (AfxLoadString(UINT(reinterpret_cast<UINT_PTR>(text)), buffer, UINT(sizeof buffer)) > 0) wanted = buffer;
    } else {
        wanted = text;
    }
    wanted = BeforeTab(wanted);
    // Only the parts before the tab are compared, so "Open" against "Open\tCtrl+O" counts as
    // unchanged and costs no relayout.
    if (wanted == BeforeTab(button->m_strText)) return;
    button->m_strText = wanted;
    m_bar.RecalcLayout();
}
