/*
 * Lists the toolbars of one top-level frame with a check mark for visibility, and lets the user
 * show, hide, rename, create, delete and reset them. Each row keeps its toolbar pointer as item
 * data, and m_pSelectedToolbar mirrors the current row for the button handlers. A selection set
 * from code sends no notification, so the methods that set one call HandleToolbarSelection
 * themselves. Creating and deleting are left to the frame, asked by a sent message whose result
 * says whether it worked; the list changes only after that.
 */
#include "toolkit/controls/customize/KTToolbarsPage.h"

#include "platform/afxdlg/DataExchange.h"
#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxwin/CWinApp.h"
#include "toolkit/controls/KTStaticLayout.h"
#include "toolkit/controls/customize/KTPageAnchors.h"
#include "toolkit/controls/customize/ToolbarNameDlg.h"
#include "toolkit/core/KTLocalResource.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/dialogs/KTThemedMessageBox.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/toolbars/KTCommandManager.h"
#include "toolkit/toolbars/KTDropDownToolBar.h"
#include "toolkit/toolbars/KTMenuBar.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarMessages.h"
#include "toolkit/toolbars/customize/KTToolbarCustomize.h"

IMPLEMENT_DYNAMIC(CKTToolbarsPage, CKTPropertyPage)

namespace {

constexpr UINT kUntitledText = 16104, kDeleteQuestion = 16109, kResetQuestion = 16111, kResetAllQuestion = 16112;
constexpr UINT kQuestionStyle = 0x24;  // Yes/No with the question icon

}  // namespace

CKTToolbarsPage::CKTToolbarsPage(CFrameWnd* frame) : CKTPropertyPage(kTemplateId), m_pParentFrame(frame) {}

void CKTToolbarsPage::DoDataExchange(CDataExchange* dx)
{
    CKTPropertyPage::DoDataExchange(dx);
    DDX_Control(dx, int(kTextLabels), m_wndTextLabels);
    DDX_Control(dx, int(kRename), m_btnRename);
    DDX_Control(dx, int(kNew), m_btnNew);
    DDX_Control(dx, int(kDelete), m_btnDelete);
    DDX_Control(dx, int(kReset), m_btnReset);
    DDX_Control(dx, int(kList), m_wndToolbarList);
    DDX_Check(dx, int(kTextLabels), m_bTextLabels);
}

void CKTToolbarsPage::AnchorControls()
{
    using L = CKTStaticLayout;
    // Ratios left out are 100. When the page gets 30 pixels wider and 20 higher, the list grows by
    // both amounts, the buttons move 30 to the right and the text labels box moves 20 down.
    KTAnchorPageControls(*this, {{kList, L::kNone, L::kBoth},
                                 {kReset, L::kHorizontal, L::kNone},
                                 {kResetAll, L::kHorizontal, L::kNone},
                                 {kNew, L::kHorizontal, L::kNone},
                                 {kRename, L::kHorizontal, L::kNone},
                                 {kDelete, L::kHorizontal, L::kNone},
                                 {kTextLabels, L::kVertical, L::kNone}});
}

int CKTToolbarsPage::AddToolbar(CKTToolBar* toolbar, LPCSTR name)
{
    const int index = m_wndToolbarList.AddString(name);
    m_wndToolbarList.SetItemData(index, DWORD_PTR(toolbar));
    // The style bit is the bar's own state; it stays set even while a parent window is hidden.
    m_wndToolbarList.SetCheck(index, (toolbar->GetStyle() & WS_VISIBLE) != 0 ? BST_CHECKED : BST_UNCHECKED);
    // A bar that cannot be closed has its check mark disabled, so the list does not offer to hide
    // it.
    m_wndToolbarList.EnableItemCheck(index, toolbar->CanBeClosed(), TRUE);
    return index;
}

void CKTToolbarsPage::FillList()
{
    CWnd* ownTop = m_pParentFrame != nullptr ? m_pParentFrame->GetTopLevelFrame() : nullptr;
    const CObList& bars = CKTToolBar::GetAllToolBars();
    for (POSITION at = bars.GetHeadPosition(); at != nullptr;) {
        auto* toolbar = static_cast<CKTToolBar*>(bars.GetNext(at));
        // Bars without a window are passed over before anything is asked of their window.
        if (toolbar == nullptr || toolbar->GetSafeHwnd() == nullptr || toolbar->IsKindOf(RUNTIME_CLASS(CKTDropDownToolBar)))
            continue;
        // Bars of other top-level frames stay out, since the toolkit's list holds the bars of all
        // of them.
        if (toolbar->GetTopLevelFrame() != ownTop || !toolbar->IsListedForCustomization()) continue;
        CString name;
        toolbar->GetWindowText(name);
        // The substitute name is for the list only; the bar's own title stays empty.
        if (name.IsEmpty()) name = KTLoadToolkitString(kUntitledText);
        AddToolbar(toolbar, name);
    }
}

BOOL CKTToolbarsPage::OnInitDialog()
{
    CKTPropertyPage::OnInitDialog();
    AnchorControls();
    if (!m_bUserDefinedToolbars) {
        m_btnNew.EnableWindow(FALSE);
        m_btnNew.ShowWindow(SW_HIDE);
        m_btnDelete.ShowWindow(SW_HIDE);
        m_btnRename.ShowWindow(SW_HIDE);
    }
    FillList();
    const auto* sheet = dynamic_cast<CKTToolbarCustomize*>(GetParent());
    // The box appears only when the sheet asks for it by flag; outside a customisation sheet it is
    // hidden.
    if (sheet == nullptr || (sheet->GetFlags() & CKTToolbarCustomize::kTextLabels) == 0)
        m_wndTextLabels.ShowWindow(SW_HIDE);
    if (m_wndToolbarList.GetCount() > 0) {
        m_wndToolbarList.SetCurSel(0);
        HandleToolbarSelection();
    }
    return TRUE;
}

void CKTToolbarsPage::HandleToolbarSelection()
{
    const int selected = m_wndToolbarList.GetCurSel();
    if (selected < 0) {
        // With no row selected the pointer is cleared as well, so that the handlers testing it do
        // nothing.
        m_pSelectedToolbar = nullptr;
        for (CWnd* control : {static_cast<CWnd*>(&m_btnReset), static_cast<CWnd*>(&m_btnDelete),
                              static_cast<CWnd*>(&m_btnRename), static_cast<CWnd*>(&m_wndTextLabels)})
            control->EnableWindow(FALSE);
        return;
    }
    m_pSelectedToolbar = reinterpret_cast<CKTToolBar*>(m_wndToolbarList.GetItemData(selected));
    m_btnReset.EnableWindow(m_pSelectedToolbar->CanBeRestored());
    const BOOL userBar = m_pSelectedToolbar->IsFrameUserToolbar();
    m_btnDelete.EnableWindow(userBar);
    m_btnRename.EnableWindow(userBar);
    m_wndTextLabels.EnableWindow(m_pSelectedToolbar->MenuBarFlag() == 0);
    // The member is set before UpdateData(FALSE), which copies it into the check box.
    m_bTextLabels = m_pSelectedToolbar->IsTextLabels();
    UpdateData(FALSE);
}

void CKTToolbarsPage::SetToolbarCheck(CKTToolBar* toolbar, BOOL shown)
{
    // Without a window there is no list to update; FillList reads the visibility itself when the
    // page is created.
    if (GetSafeHwnd() == nullptr) return;
    for (int index = 0; index < m_wndToolbarList.GetCount(); ++index)
        if (reinterpret_cast<CKTToolBar*>(m_wndToolbarList.GetItemData(index)) == toolbar) {
            m_wndToolbarList.SetCheck(index, shown ? BST_CHECKED : BST_UNCHECKED, TRUE);
            return;
        }
}

void CKTToolbarsPage::HandleToolbarDoubleClick()
{
    const int selected = m_wndToolbarList.GetCurSel();
    if (selected >= 0) {
        auto* toolbar = reinterpret_cast<CKTToolBar*>(m_wndToolbarList.GetItemData(selected));
        if (toolbar != nullptr && toolbar->CanBeClosed()) {
            m_wndToolbarList.SetCheck(selected, m_wndToolbarList.GetCheck(selected) ? BST_UNCHECKED : BST_CHECKED, TRUE);
            // The check mark is changed first, because this message leads through OnCommand to
            // OnCheckChange, which reads the mark and shows or hides the bar to match.
            // Double-clicking a checked bar thus clears the mark and then calls ShowBar with
            // FALSE.
            SendMessage(WM_COMMAND, MAKEWPARAM(kList, CKTCheckListBox::kCheckChange), LPARAM(m_wndToolbarList.GetSafeHwnd()));
        } else {
            ::MessageBeep(UINT(-1));
        }
    }
    HandleToolbarSelection();
}

void CKTToolbarsPage::OnCheckChange()
{
    const int selected = m_wndToolbarList.GetCurSel();
    if (selected < 0) return;
    auto* toolbar = reinterpret_cast<CKTToolBar*>(m_wndToolbarList.GetItemData(selected));
    if (toolbar == nullptr) return;
    const BOOL checked = m_wndToolbarList.GetCheck(selected) != 0;
    if (toolbar->CanBeClosed()) {
        toolbar->ShowBar(checked, FALSE, TRUE);
        return;
    }
    // A bar that cannot be closed gets its mark back when it was cleared, except for a menu bar
    // shown on demand, whose mark may stay off. Neither case shows or hides the bar, and both
    // beep.
    if (!checked) {
        const auto* menuBar = dynamic_cast<CKTMenuBar*>(toolbar);
        if (menuBar == nullptr || !menuBar->IsShownOnDemand()) m_wndToolbarList.SetCheck(selected, BST_CHECKED, TRUE);
    }
    ::MessageBeep(UINT(-1));
}

void CKTToolbarsPage::ApplyTextLabels()
{
    UpdateData(TRUE);
    if (m_pSelectedToolbar != nullptr) m_pSelectedToolbar->SetTextLabels(m_bTextLabels);
}

BOOL CKTToolbarsPage::Ask(UINT stringId, LPCSTR name)
{
    CString question;
    // The name fills the placeholder of the question text; null becomes an empty string, as for
    // the reset of all toolbars, which names none.
    question.Format(KTLoadToolkitString(stringId), name != nullptr ? name : "");
    const int answer = IsThemed() ? ShowThemedMessageBox(this, question, nullptr, kQuestionStyle)
                                  : MessageBox(question, nullptr, kQuestionStyle);
    return answer == IDYES;
}

void CKTToolbarsPage::ResetToolbar()
{
    if (m_pSelectedToolbar == nullptr) return;
    CString name;
    m_pSelectedToolbar->GetWindowText(name);
    if (Ask(kResetQuestion, name)) m_pSelectedToolbar->RestoreOriginalState();
}

void CKTToolbarsPage::ResetAllToolbars()
{
    if (!Ask(kResetAllQuestion, nullptr)) return;
    CKTCommandManager* manager = TheCommandManager();
    manager->Cleanup();
    // After the cleanup the default command images are entered again, before the bars are
    // restored.
    for (const auto& [command, image] : CKTToolBar::DefaultImages()) manager->SetCmdImage(command, image, FALSE);
    // Only bars in this list are restored, so those that FillList left out keep their state.
    for (int index = 0; index < m_wndToolbarList.GetCount(); ++index) {
        auto* toolbar = reinterpret_cast<CKTToolBar*>(m_wndToolbarList.GetItemData(index));
        if (toolbar != nullptr && toolbar->CanBeRestored()) toolbar->RestoreOriginalState();
    }
}

void CKTToolbarsPage::SelectAtTop(int index)
{
    m_wndToolbarList.SetCurSel(index);
    m_wndToolbarList.SetTopIndex(index);
    HandleToolbarSelection();
}

void CKTToolbarsPage::DeleteToolbar()
{
    CFrameWnd* frame = GetParentFrame();
    if (frame == nullptr || m_pSelectedToolbar == nullptr) {
        ::MessageBeep(MB_ICONASTERISK);
        return;
    }
    CString name;
    m_pSelectedToolbar->GetWindowText(name);
    if (!Ask(kDeleteQuestion, name)) return;
    // The send returns only when the frame has dealt with the request. A result of 0 means the bar
    // was not deleted, so its row stays.
    if (frame->SendMessage(REVODUVEVE_DELETE, 0, LPARAM(m_pSelectedToolbar)) == 0) {
        ::MessageBeep(MB_ICONASTERISK);
        return;
    }
    m_wndToolbarList.DeleteString(m_wndToolbarList.GetCurSel());
    m_wndToolbarList.SetCurSel(0);
    // This replaces the pointer to the deleted bar. If the last row has gone, SetCurSel(0) selects
    // nothing, and the call clears the pointer and disables the buttons.
    HandleToolbarSelection();
}

void CKTToolbarsPage::NewToolbar()
{
    CToolbarNameDlg dialog(this);
    INT_PTR result;
    {
        // The inner block ends the resource scope with the dialog, before the frame is asked to
        // create the bar.
        CKTLocalResource scope;
        result = dialog.DoModal();
    }
    if (result != IDOK) return;
    CFrameWnd* frame = GetParentFrame();
    if (frame == nullptr) {
        ::MessageBeep(MB_ICONASTERISK);
        return;
    }
    // The name is passed as a pointer into the dialog object, which outlives the send. A null
    // result adds no row.
    auto* toolbar = reinterpret_cast<CKTToolBar*>(
        frame->SendMessage(REVODUVEVE_CREATE, 0, LPARAM(dialog.m_strToolbarName.GetString())));
    if (toolbar == nullptr) return;
    const int index = m_wndToolbarList.AddString(dialog.m_strToolbarName);
    m_wndToolbarList.SetItemData(index, DWORD_PTR(toolbar));
    // A new bar is marked as shown without a look at its style, unlike in AddToolbar.
    m_wndToolbarList.SetCheck(index, BST_CHECKED, TRUE);
    SelectAtTop(index);
}

void CKTToolbarsPage::RenameToolbar()
{
    if (m_pSelectedToolbar == nullptr) return;
    CKTToolBar* toolbar = m_pSelectedToolbar;
    CToolbarNameDlg dialog(this);
    // The dialog opens with the present name, ready for editing.
    toolbar->GetWindowText(dialog.m_strToolbarName);
    if (dialog.DoModal() != IDOK) return;
    toolbar->SetWindowText(dialog.m_strToolbarName);
    if (toolbar->IsFloating())
        if (CWnd* miniFrame = toolbar->GetParentMiniFrame()) {
            miniFrame->SetWindowText(dialog.m_strToolbarName);
            // A floating bar's title is drawn in the frame around it, so that frame gets the name
            // too. SWP_FRAMECHANGED makes it work out its non-client area again, while the other
            // flags leave position, size and order alone.
            miniFrame->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
            miniFrame->Invalidate();
        }
    // A list box cannot change the text of a row, so the row is removed and added again;
    // AddToolbar also sets its pointer and check mark anew.
    m_wndToolbarList.DeleteString(m_wndToolbarList.GetCurSel());
    const int index = AddToolbar(toolbar, dialog.m_strToolbarName);
    SelectAtTop(index);
}

BOOL CKTToolbarsPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    // List notifications are handled and then still passed to the base class, whereas the button
    // clicks below end here. The codes do not clash: BN_CLICKED is 0, LBN_SELCHANGE 1 and
    // LBN_DBLCLK 2.
    if (id == kList && code == CKTCheckListBox::kCheckChange) OnCheckChange();
    if (id == kList && code == LBN_SELCHANGE) HandleToolbarSelection();
    if (id == kList && code == LBN_DBLCLK) HandleToolbarDoubleClick();
    if (code == BN_CLICKED) {
        switch (id) {
        case kReset: ResetToolbar(); return TRUE;
        case kResetAll: ResetAllToolbars(); return TRUE;
        case kDelete: DeleteToolbar(); return TRUE;
        case kNew: NewToolbar(); return TRUE;
        case kRename: RenameToolbar(); return TRUE;
        case kTextLabels: ApplyTextLabels(); return TRUE;
        default: break;
        }
    }
    return CKTPropertyPage::OnCommand(wParam, lParam);
}
