/*
 * Edits the user tools of a manager through a list and three text fields, storing each change at
 * once instead of waiting for OK. Each list entry carries its tool's pointer as item data, which
 * the list's hooks use to repeat list operations in the manager. SelectTool brings a tool's values
 * into the fields, and ApplyToolFields carries typed text back into the tool; m_bMovingTexts keeps
 * the first from setting off the second. The parent sheet, when there is one, hears of the set-up
 * and of selection changes, and can refuse to let the page go.
 */
#include "toolkit/controls/customize/KTToolsPage.h"

#include "platform/afxdlg/DataExchange.h"
#include "toolkit/controls/KTStaticLayout.h"
#include "toolkit/controls/customize/KTPageAnchors.h"
#include "toolkit/core/KTLocalResource.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/dialogs/KTThemedMessageBox.h"
#include "toolkit/dialogs/file/KTFileDialogChoice.h"
#include "toolkit/toolbars/KTUserTool.h"
#include "toolkit/toolbars/KTUserToolsManager.h"
#include "toolkit/toolbars/customize/KTToolbarCustomize.h"

IMPLEMENT_DYNAMIC(CKTToolsPage, CKTPropertyPage)

namespace {

constexpr UINT kTooManyTools = 16024;
// Labels that take no part in the data exchange; their ids are needed for anchoring alone.
constexpr UINT kCommandLabel = 17273, kArgumentsLabel = 17274, kDirectoryLabel = 17281;

}  // namespace

// ---- the list ---------------------------------------------------------------------------------------------------

CKTUserTool* CToolsList::ToolAt(int index) const
{
    // The item data is the tool pointer itself. A negative index or one at or past GetCount()
    // gives null, which SelectTool takes as no tool.
    return index >= 0 && index < GetCount() ? reinterpret_cast<CKTUserTool*>(GetItemData(index)) : nullptr;
}

void CToolsList::OnSelectionChanged() { m_pParent->SelectTool(ToolAt(GetSelItem())); }

BOOL CToolsList::OnBeforeRemoveItem(int index)
{
    // The tool has to be read while its entry still exists. An entry that never got a tool gives
    // null, and the manager is then left alone.
    if (CKTUserTool* tool = ToolAt(index); tool != nullptr && m_pParent->GetToolsManager() != nullptr)
        m_pParent->GetToolsManager()->RemoveTool(tool);
    m_pParent->SelectTool(nullptr);
    return TRUE;
}

void CToolsList::OnAfterAddItem(int index)
{
    CKTUserTool* tool = m_pParent->CreateNewTool();
    if (tool == nullptr) {
        // No tool could be made, for instance because the manager's range is full, so the entry
        // has nothing to stand for and is taken out again.
        RemoveItem(index);
        return;
    }
    tool->m_strLabel = GetItemText(index);
    SetItemData(index, DWORD_PTR(tool));
    // Must follow SetItemData: ToolAt reads the pointer back from the item data, and without it
    // the page would select no tool.
    OnSelectionChanged();
}

void CToolsList::OnAfterRenameItem(int index)
{
    if (CKTUserTool* tool = ToolAt(index)) tool->m_strLabel = GetItemText(index);
}

void CToolsList::OnAfterMoveItemUp(int index)
{
    // Repeats the move in the manager, whose order OnInitDialog uses to fill the list; otherwise
    // the new order would be gone when the page is next opened.
    if (CKTUserTool* tool = ToolAt(index); tool != nullptr && m_pParent->GetToolsManager() != nullptr)
        m_pParent->GetToolsManager()->MoveToolUp(tool);
}

void CToolsList::OnAfterMoveItemDown(int index)
{
    if (CKTUserTool* tool = ToolAt(index); tool != nullptr && m_pParent->GetToolsManager() != nullptr)
        m_pParent->GetToolsManager()->MoveToolDown(tool);
}

// ---- the page ---------------------------------------------------------------------------------------------------

CKTToolsPage::CKTToolsPage() : CKTPropertyPage(kTemplateId) {}

// Null when the parent window is of another class, so each caller tests the result.
CKTToolbarCustomize* CKTToolsPage::Sheet() const { return dynamic_cast<CKTToolbarCustomize*>(GetParent()); }

void CKTToolsPage::DoDataExchange(CDataExchange* dx)
{
    CKTPropertyPage::DoDataExchange(dx);
    DDX_Control(dx, int(kDirectoryMenu), m_wndInitialDirBtn);
    DDX_Control(dx, int(kArgumentsMenu), m_wndArgumentsMenuBtn);
    DDX_Control(dx, int(kArguments), m_wndArgumentsEdit);
    DDX_Control(dx, int(kDirectory), m_wndInitialDirEdit);
    DDX_Control(dx, int(kCommand), m_wndCommandEdit);
    DDX_Control(dx, int(kBrowse), m_wndBrowseBtn);
    DDX_Control(dx, int(kToolsList), m_wndToolsList);
    // The controls above are attached in the first exchange; these texts move in each one, to the
    // fields on UpdateData(FALSE) and from them on UpdateData(TRUE).
    DDX_Text(dx, int(kCommand), m_strCommand);
    DDX_Text(dx, int(kArguments), m_strArguments);
    DDX_Text(dx, int(kDirectory), m_strInitialDirectory);
}

void CKTToolsPage::AnchorControls()
{
    using L = CKTStaticLayout;
    KTAnchorPageControls(*this, {{kToolsList, L::kNone, L::kBoth},
                                 {kCommandLabel, L::kVertical, L::kNone},
                                 {kArgumentsLabel, L::kVertical, L::kNone},
                                 {kDirectoryLabel, L::kVertical, L::kNone},
                                 {kCommand, L::kVertical, L::kHorizontal},
                                 {kArguments, L::kVertical, L::kHorizontal},
                                 {kDirectory, L::kVertical, L::kHorizontal},
                                 {kBrowse, L::kBoth, L::kNone},
                                 {kArgumentsMenu, L::kBoth, L::kNone},
                                 {kDirectoryMenu, L::kBoth, L::kNone}});
}

BOOL CKTToolsPage::SetUpMenuButton(CKTMenuButton& button, CMenu& menu, UINT menuId)
{
    // Id 0 means the manager names no menu; the button is then left as it was.
    if (menuId == 0 || !menu.LoadMenu(menuId)) return FALSE;
    CMenu* items = menu.GetSubMenu(0);
    if (items == nullptr) return FALSE;
    button.ShowWindow(SW_SHOW);
    // The button borrows this handle. The CMenu passed in owns the menu, so it has to be a member
    // of the page and not a local.
    button.m_hMenu = items->GetSafeHmenu();
    button.m_bRightArrow = TRUE;
    return TRUE;
}

BOOL CKTToolsPage::OnInitDialog()
{
    // The base call runs the data exchange that attaches the controls, so it comes before any use
    // of them.
    CKTPropertyPage::OnInitDialog();
    AnchorControls();
    m_wndToolsList.CreateToolbarButtons(CKTEditListBase::kNewButton | CKTEditListBase::kDeleteButton |
                                        CKTEditListBase::kUpButton | CKTEditListBase::kDownButton);
    // Called before the list is filled, so that tools the sheet adds to the manager here are
    // listed too.
    if (CKTToolbarCustomize* sheet = Sheet()) sheet->OnInitToolsPage();
    if (CKTUserToolsManager* manager = GetToolsManager()) {
        const CObList& tools = manager->GetUserTools();
        for (POSITION at = tools.GetHeadPosition(); at != nullptr;) {
            auto* tool = static_cast<CKTUserTool*>(tools.GetNext(at));
            m_wndToolsList.AddItem(tool->m_strLabel, DWORD_PTR(tool));
        }
        SetUpMenuButton(m_wndInitialDirBtn, m_menuInitialDir, manager->m_uiInitialDirMenu);
        SetUpMenuButton(m_wndArgumentsMenuBtn, m_menuArguments, manager->m_uiArgumentsMenu);
    }
    EnableToolControls();
    return TRUE;
}

BOOL CKTToolsPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == kBrowse && code == BN_CLICKED) BrowseCommand();
    else if ((id == kCommand || id == kArguments || id == kDirectory) && code == EN_UPDATE) ApplyToolFields();
    else if (id == kArgumentsMenu && code == BN_CLICKED) InsertArgument();
    else if (id == kDirectoryMenu && code == BN_CLICKED) InsertDirectory();
    else return CKTPropertyPage::OnCommand(wParam, lParam);
    return TRUE;
}

BOOL CKTToolsPage::OnKillActive()
{
    CKTToolbarCustomize* sheet = Sheet();
    // FALSE keeps this page active, so the user cannot leave it while the sheet's check fails.
    if (sheet != nullptr && GetToolsManager() != nullptr && !sheet->CheckToolsValidity(GetToolsManager()->GetUserTools()))
        return FALSE;
    return CKTPropertyPage::OnKillActive();
}

void CKTToolsPage::EnableToolControls()
{
    const BOOL selected = m_pSelTool != nullptr;
    for (CWnd* control : {static_cast<CWnd*>(&m_wndCommandEdit), static_cast<CWnd*>(&m_wndArgumentsEdit),
                          static_cast<CWnd*>(&m_wndInitialDirEdit), static_cast<CWnd*>(&m_wndBrowseBtn),
                          static_cast<CWnd*>(&m_wndArgumentsMenuBtn), static_cast<CWnd*>(&m_wndInitialDirBtn)})
        if (control->GetSafeHwnd() != nullptr) control->EnableWindow(selected);
}

void CKTToolsPage::MoveTextsToFields()
{
    // Setting a field's text reports an update, which is not the user's typing.
    const BOOL moving = m_bMovingTexts;
    m_bMovingTexts = TRUE;
    UpdateData(FALSE);
    // The earlier value is put back, not FALSE, so that a nested call does not end the guard of an
    // outer one.
    m_bMovingTexts = moving;
}

void CKTToolsPage::ApplyToolFields()
{
    // UpdateData(FALSE) fills the command field first. Without this test its EN_UPDATE would read
    // the previous tool's arguments out of their field, over the ones about to be shown.
    if (m_bMovingTexts) return;
    UpdateData(TRUE);
    if (m_pSelTool != nullptr) {
        m_pSelTool->SetCommand(m_strCommand);
        m_pSelTool->m_strArguments = m_strArguments;
        m_pSelTool->m_strInitialDirectory = m_strInitialDirectory;
    } else {
        // With no tool selected there is nowhere to keep the text, so the fields are emptied
        // again.
        m_strCommand.Empty();
        m_strArguments.Empty();
        m_strInitialDirectory.Empty();
        MoveTextsToFields();
    }
    EnableToolControls();
}

void CKTToolsPage::SelectTool(CKTUserTool* tool)
{
    m_strCommand = tool != nullptr ? tool->GetCommand() : CString();
    m_strArguments = tool != nullptr ? tool->m_strArguments : CString();
    m_strInitialDirectory = tool != nullptr ? tool->m_strInitialDirectory : CString();
    CKTToolbarCustomize* sheet = Sheet();
    // The sheet is told while m_pSelTool is still the old tool, although the page's strings
    // already hold the new one's values. Either tool may be null.
    if (sheet != nullptr) sheet->OnBeforeChangeTool(m_pSelTool);
    m_pSelTool = tool;
    MoveTextsToFields();
    EnableToolControls();
    if (sheet != nullptr) sheet->OnAfterChangeTool(m_pSelTool);
}

void CKTToolsPage::BrowseCommand()
{
    const CKTUserToolsManager* manager = GetToolsManager();
    KTFileDialogRequest request;
    request.defaultExtension = manager != nullptr ? manager->m_strDefExt.GetString() : nullptr;
    request.filter = manager != nullptr ? manager->m_strFilter.GetString() : nullptr;
    request.parent = this;
    CString path;
    if (KTRunFileDialog(KTUsesToolkitFileDialog(), request, path) != IDOK) return;
    m_strCommand = path;
    MoveTextsToFields();
    // MoveTextsToFields suppresses the update notice, so the chosen path has to be stored in the
    // tool by this call.
    ApplyToolFields();
}

// Sends characters instead of setting the text, so they replace the selection at the caret, and
// the edit's own EN_UPDATE leads to ApplyToolFields.
void CKTToolsPage::TypeMenuString(const CKTMenuButton& button, CKTEdit& field)
{
    const UINT item = button.GetMenuResult();
    if (item == 0) return;
    char text[512] = {};
    // The item's command id doubles as the id of the string to type. Text beyond 511 bytes is cut
    // off.
    if (AfxLoadString(item, text, sizeof text) <= 0) return;
    // UTF-8 text: one WM_CHAR per byte, as the ANSI edit takes it.
    for (const char* at = text; *at != '\0'; ++at) field.SendMessage(WM_CHAR, WPARAM(BYTE(*at)), 0);
}

void CKTToolsPage::InsertArgument() { TypeMenuString(m_wndArgumentsMenuBtn, m_wndArgumentsEdit); }

void CKTToolsPage::InsertDirectory() { TypeMenuString(m_wndInitialDirBtn, m_wndInitialDirEdit); }

CKTUserTool* CKTToolsPage::CreateNewTool()
{
    CKTUserToolsManager* manager = GetToolsManager();
    if (manager == nullptr) return nullptr;
    // Both ends of the range count: commands 100 to 109 would allow 10 tools.
    const int limit = int(manager->GetLastCommand() - manager->GetFirstCommand() + 1);
    if (manager->GetToolsCount() >= limit) {
        CKTLocalResource toolkitResources;
        CString message;
        message.Format(KTLoadToolkitString(kTooManyTools), limit);
        ShowThemedMessageBoxForActive(message);
        return nullptr;
    }
    return manager->CreateNewTool();
}
