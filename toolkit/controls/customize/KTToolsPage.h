// The "Tools" page of the toolbar customisation sheet: the user tools of
// the user tools manager, each a menu name, a command line, arguments and an
// initial folder. The list's New, Delete, Up and Down act on the manager at
// once, and so does typing in the fields. Menu buttons beside the arguments
// and folder fields type the strings of the manager's menus at the caret.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxwin/CMenu.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/controls/KTEditListBox.h"
#include "toolkit/controls/KTMenuButton.h"
#include "toolkit/dialogs/KTButton.h"
#include "toolkit/dialogs/sheet/KTPropertyPage.h"
#include "toolkit/toolbars/KTUserToolsManager.h"

class CKTToolbarCustomize;
class CKTToolsPage;
class CKTUserTool;

// The page's list of tools: its hooks keep the user tools manager in step.
class CToolsList : public CKTEditListBox {
public:
    explicit CToolsList(CKTToolsPage* page) : m_pParent(page) {}
    CToolsList(const CToolsList&) = delete;
    CToolsList& operator=(const CToolsList&) = delete;

    CKTUserTool* ToolAt(int index) const;

    void OnSelectionChanged() override;
    BOOL OnBeforeRemoveItem(int index) override;
    void OnAfterAddItem(int index) override;
    void OnAfterRenameItem(int index) override;
    void OnAfterMoveItemUp(int index) override;
    void OnAfterMoveItemDown(int index) override;

private:
    CKTToolsPage* m_pParent;  // not owned
};

class CKTToolsPage : public CKTPropertyPage {
    DECLARE_DYNAMIC(CKTToolsPage)
public:
    static constexpr UINT kTemplateId = 16928;  // caption "Tools"
    static constexpr UINT kToolsList = 16921, kCommand = 16922, kBrowse = 16923, kArguments = 16924,
                          kDirectory = 16925, kArgumentsMenu = 16989, kDirectoryMenu = 16997;

    CKTToolsPage();
    CKTToolsPage(const CKTToolsPage&) = delete;
    CKTToolsPage& operator=(const CKTToolsPage&) = delete;

    // The manager the page edits: the workspace's (a page may edit a copy).
    virtual CKTUserToolsManager* GetToolsManager() const { return g_pUserToolsManager; }

    // The fields, browse and menu buttons enabled exactly while a tool is selected.
    void EnableToolControls();
    // The fields' texts into the selected tool (the command through its setter).
    void ApplyToolFields();
    void BrowseCommand();
    void InsertArgument();
    void InsertDirectory();
    // A new tool of the manager; null (after saying so) when its range is full.
    CKTUserTool* CreateNewTool();
    // The list's selection moved to the tool (null: none).
    void SelectTool(CKTUserTool* tool);

    CToolsList& ToolsList() { return m_wndToolsList; }
    CKTUserTool* SelectedTool() const { return m_pSelTool; }
    CKTMenuButton& ArgumentsMenuButton() { return m_wndArgumentsMenuBtn; }
    CKTMenuButton& DirectoryMenuButton() { return m_wndInitialDirBtn; }
    const CString& CommandText() const { return m_strCommand; }
    const CString& ArgumentsText() const { return m_strArguments; }
    const CString& DirectoryText() const { return m_strInitialDirectory; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnKillActive() override;

private:
    void AnchorControls();
    // The menu's first submenu on the button, which is shown; FALSE without the menu.
    BOOL SetUpMenuButton(CKTMenuButton& button, CMenu& menu, UINT menuId);
    // The string of the menu item picked on the button, typed at the field's caret.
    void TypeMenuString(const CKTMenuButton& button, CKTEdit& field);
    CKTToolbarCustomize* Sheet() const;
    void MoveTextsToFields();

    CKTMenuButton m_wndInitialDirBtn;
    CKTMenuButton m_wndArgumentsMenuBtn;
    CKTEdit m_wndArgumentsEdit;
    CKTEdit m_wndInitialDirEdit;
    CKTEdit m_wndCommandEdit;
    CKTButton m_wndBrowseBtn;
    CToolsList m_wndToolsList{this};
    CString m_strCommand;
    CString m_strArguments;
    CString m_strInitialDirectory;
    CKTUserTool* m_pSelTool = nullptr;  // not owned
    CMenu m_menuArguments;
    CMenu m_menuInitialDir;
    BOOL m_bMovingTexts = FALSE;
};
