// "Customize Keyboard": the user picks a ribbon command by category, sees
// its description and its current keys, and assigns a typed key
// combination to it or removes one. Every change goes at once into the
// frame's accelerator table through the keyboard manager (there is no
// cancel); the frame may veto an assignment.
#pragma once

#include <vector>

#include "toolkit/controls/KTComboBox.h"
#include "toolkit/controls/KTListBox.h"
#include "toolkit/controls/KTStatic.h"
#include "toolkit/controls/customize/KeyAssign.h"
#include "toolkit/dialogs/KTButton.h"
#include "toolkit/dialogs/dialog/KTDialog.h"
#include "toolkit/ribbon/customize/KTRibbonCommandsListBox.h"

class CFrameWnd;
class CKTBaseRibbonElement;
class CKTRibbonBar;

// Sent to the dialog's parent frame before a key is assigned (lParam the
// new ACCEL: flags, key, command); non-zero cancels the assignment.
const UINT& VIVI_ON_BEFORE_ASSIGN_RIBBON_KEY();

class CKTRibbonKeyboardCustomizeDlg : public CKTDialog {
    DECLARE_DYNAMIC(CKTRibbonKeyboardCustomizeDlg)
public:
    CKTRibbonKeyboardCustomizeDlg(CKTRibbonBar* bar, CWnd* parent);
    ~CKTRibbonKeyboardCustomizeDlg() override;

    // Two combinations are the same when keys and the Alt, Ctrl, Shift and
    // virtual-key flags agree.
    static BOOL IsSameKey(const ACCEL& first, const ACCEL& second);

    // The table being edited, as the dialog holds it now.
    const std::vector<ACCEL>& GetWorkingEntries() const { return m_entries; }
    CKTBaseRibbonElement* GetSelectedCommand() const { return m_pSelected; }
    const CString& GetAssignedToText() const { return m_strAssignedTo; }

    // ---- the handlers ----
    void OnSelChangeCategory();
    void OnSelChangeCommand();
    void OnSelChangeCurrentKey();
    void OnSelChangeTarget();
    void OnUpdateNewKey();
    void OnAssign();
    void OnRemove();
    void OnResetAll();

    CKTListBox m_wndCategories;
    CKTRibbonCommandsListBox m_wndCommands;
    CKTListBox m_wndCurrentKeys;
    CKeyAssign m_wndNewKey;
    CKTComboBox m_wndTarget;
    CKTStatic m_wndTargetIcon;
    CKTButton m_wndAssign, m_wndRemove;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    void FillCategories();
    void FillTargets();
    // Lists one working entry among the current keys (its index as item data).
    void AddKeyEntry(int entry);
    // The working copy becomes the installed table.
    void InstallEntries();
    // The label of the command with the id, for "Assigned to:".
    CString CommandName(UINT id) const;
    void ShowAssignedTo(const CString& text);

    CKTRibbonBar* m_pBar;
    CFrameWnd* m_pFrame = nullptr;
    HACCEL m_hAccelTable = nullptr;
    std::vector<ACCEL> m_entries;
    CKTBaseRibbonElement* m_pSelected = nullptr;
    int m_nSelectedKey = -1;
    BOOL m_bReplace = FALSE;
    CString m_strAssignedTo;
    HICON m_hTargetIcon = nullptr;
};
