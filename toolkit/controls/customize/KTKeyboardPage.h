// The "Keyboard" page of the toolbar customisation sheet: the shortcuts of
// the commands, in the frame's table or in one multi-document template's.
// The page edits a working copy of the chosen table and installs it through
// the keyboard manager at every change; when a table cannot be installed the
// copy and the lists go back to the installed table (with a beep), so the
// page never shows a shortcut that does not work.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <vector>

#include "platform/user/Accelerator.h"
#include "toolkit/controls/KTComboBox.h"
#include "toolkit/controls/KTListBox.h"
#include "toolkit/controls/KTStatic.h"
#include "toolkit/controls/customize/KeyAssign.h"
#include "toolkit/dialogs/KTButton.h"
#include "toolkit/dialogs/sheet/KTPropertyPage.h"

class CDocTemplate;
class CFrameWnd;
class CKTToolbarButton;

class CKTKeyboardPage : public CKTPropertyPage {
    DECLARE_DYNAMIC(CKTKeyboardPage)
public:
    static constexpr UINT kTemplateId = 16136;  // caption "Keyboard"
    static constexpr UINT kCategories = 16601, kCommands = 16641, kTargets = 16642, kCurrentKeys = 16643,
                          kNewKey = 16644, kAssign = 16645, kRemove = 16646, kResetAll = 16647, kTargetIcon = 16526,
                          kAssignedLabel = 16528, kAssignedTo = 16527, kDescription = 16514;

    // With perTemplateTables the multi-document templates are targets too.
    CKTKeyboardPage(CFrameWnd* frame, BOOL perTemplateTables);
    ~CKTKeyboardPage() override;
    CKTKeyboardPage(const CKTKeyboardPage&) = delete;
    CKTKeyboardPage& operator=(const CKTKeyboardPage&) = delete;

    // The name of the all-commands category (null: empty).
    void SetAllCommandsText(LPCSTR text) { m_strAllCommands = text != nullptr ? text : ""; }
    const CString& AllCommandsText() const { return m_strAllCommands; }
    CFrameWnd* ParentFrame() const { return m_pParentFrame; }
    BOOL IsAutoSet() const { return m_bAutoSet; }

    void HandleCategoryChange();
    void HandleTargetChange();
    void HandleCommandChange();
    void HandleKeySelection();
    void HandleNewKey();
    // Gives the captured key to the selected command; nothing without one.
    void AssignKey();
    void RemoveKey();
    void ResetAllKeys();

    CKTComboBox& CategoryCombo() { return m_wndCategoryList; }
    CKTComboBox& TargetCombo() { return m_wndViewsList; }
    CKTListBox& CommandsList() { return m_wndCommandsList; }
    CKTListBox& CurrentKeysList() { return m_wndCurrentKeysList; }
    CKeyAssign& NewKeyField() { return m_wndNewKey; }
    const std::vector<ACCEL>& WorkingCopy() const { return m_entries; }
    // The entry a current-keys item stands for, or null.
    const ACCEL* KeyEntryAt(int index) const;
    CDocTemplate* Target() const { return m_pSelTemplate; }
    const CString& AssignedToText() const { return m_strAssignedTo; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void AnchorControls();
    void FillTargets();
    // The installed table of the current target (the frame's or the template's).
    HACCEL InstalledTable() const;
    void CopyInstalledTable();
    // The working copy installed for the target; on failure the copy and
    // the lists are the installed table's again. FALSE then.
    BOOL InstallWorkingCopy();
    int FindSameKey(const ACCEL& key) const;
    void AddKeyText(int entry);
    CString CommandName(WORD command) const;
    void ShowTargetIcon(HICON icon);

    CKTStatic m_wndAssignedToTitle;
    CKeyAssign m_wndNewKey;
    CKTComboBox m_wndViewsList;
    CKTStatic m_wndViewIcon;
    CKTButton m_wndRemoveButton;
    CKTListBox m_wndCurrentKeysList;
    CKTListBox m_wndCommandsList;
    CKTComboBox m_wndCategoryList;
    CKTButton m_wndAssignButton;
    CString m_strDescription;
    CString m_strAssignedTo;
    HACCEL m_hAccelTable = nullptr;
    // The working copy; the current keys list holds indexes into it.
    std::vector<ACCEL> m_entries;
    CDocTemplate* m_pSelTemplate = nullptr;    // not owned
    CKTToolbarButton* m_pSelButton = nullptr;  // not owned
    int m_iSelEntry = -1;
    CFrameWnd* m_pParentFrame;  // not owned
    BOOL m_bAutoSet;
    CString m_strAllCommands;
    BOOL m_bIsAlreadyDefined = FALSE;
    HICON m_hTargetIcon = nullptr;  // a copy the page owns
};
