// The "Customize Ribbon" page of the ribbon customisation sheet: the command
// source tree ("Choose commands from") beside the ribbon tree ("Customize
// the Ribbon"), with buttons to add, remove, create, rename, reorder, show
// and hide tabs, groups and commands. It edits a working copy of the bar's
// customisation data and changes the live ribbon at the same time (what it
// adds is marked as added in the dialog), so that OK keeps everything and
// applies the data once, and Cancel undoes what was added and moved.
// Thread contract: user-interface thread only.
#pragma once

#include <memory>
#include <vector>

#include "toolkit/controls/KTComboBox.h"
#include "toolkit/dialogs/KTButton.h"
#include "toolkit/dialogs/sheet/KTPropertyPage.h"
#include "toolkit/ribbon/customize/KTRibbonCustomGroup.h"
#include "toolkit/ribbon/customize/KTRibbonCustomizationData.h"
#include "toolkit/ribbon/customize/KTRibbonTreeCtrl.h"

class CKTBaseRibbonElement;
class CKTRibbonBar;
class CKTRibbonCategory;
class CKTRibbonPanel;

class CKTRibbonCustomizeRibbonPage : public CKTPropertyPage {
    DECLARE_DYNAMIC(CKTRibbonCustomizeRibbonPage)
public:
    static constexpr UINT kTemplateId = 17267;
    enum Control : UINT {
        kSourceCombo = 16601,
        kSourcePlaceholder = 16641,
        kKeyboardLabel = 16996,
        kKeyboardButton = 17079,
        kAddButton = 17075,
        kRemoveButton = 16646,
        kRibbonLabel = 17273,
        kViewCombo = 17272,
        kRibbonPlaceholder = 17271,
        kNewTabButton = 17268,
        kNewGroupButton = 17269,
        kRenameButton = 17270,
        kCustomizationsLabel = 17274,
        kResetButton = 16613,
        kUpButton = 17025,
        kDownButton = 17026,
    };

    explicit CKTRibbonCustomizeRibbonPage(CKTRibbonBar* bar = nullptr, BOOL showHiddenCategories = FALSE);
    ~CKTRibbonCustomizeRibbonPage() override;
    CKTRibbonCustomizeRibbonPage(const CKTRibbonCustomizeRibbonPage&) = delete;
    CKTRibbonCustomizeRibbonPage& operator=(const CKTRibbonCustomizeRibbonPage&) = delete;

    // The ribbon tree's menu at the screen point ((-1, -1): below the current row).
    virtual void ShowTreeContextMenu(CKTRibbonTreeCtrl* tree, CPoint point);

    // ---- the handlers ----
    void OnCommandSourceChanged();
    void OnRibbonViewChanged();
    void OnAdd();
    void OnRemove();
    void OnMoveUp() { MoveSelected(TRUE); }
    void OnMoveDown() { MoveSelected(FALSE); }
    // The Reset button (the property page's own OnReset is its cancel notice).
    void OnResetCustomizations();
    void OnCustomizeKeyboard();
    void OnNewGroup();
    void OnNewTab();
    void OnRename();
    // A tree's current row changed (ignored while removing).
    void OnTreeSelChanged(CKTRibbonTreeCtrl* tree);
    // The first item of the ribbon tree's current row changed: its tab shown or hidden.
    void OnTreeItemChanged(CKTRibbonTreeCtrl* tree);
    // OK of the sheet: the changes applied once.
    void OnOK() override;
    void OnCancel() override;
    void ApplyChanges();

    // ---- what tests and the sheet read ----
    CKTRibbonTreeCtrl* GetSourceTree() const { return m_pSourceTree.get(); }
    CKTRibbonTreeCtrl* GetRibbonTree() const { return m_pRibbonTree.get(); }
    CKTRibbonCustomizationData& GetWorkingData() { return m_data; }
    CKTRibbonBar* GetRibbonBar() const { return m_pBar; }
    BOOL IsApplied() const { return m_bApplied; }
    BOOL CanAdd() const { return m_bCanAdd; }
    CKTRibbonCategory* GetSelectedCategory() const { return m_pCategory; }
    CKTRibbonPanel* GetSelectedPanel() const { return m_pPanel; }
    CKTBaseRibbonElement* GetSelectedElement() const { return m_pElement; }
    // Selects the row showing the object in the tree and tracks the selection.
    BOOL SelectInTree(CKTRibbonTreeCtrl* tree, const CObject* object);

    CKTComboBox m_wndSourceCombo, m_wndViewCombo;
    CKTButton m_wndKeyboard, m_wndAdd, m_wndRemove, m_wndNewTab, m_wndNewGroup, m_wndRename, m_wndReset, m_wndUp,
        m_wndDown;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The tree in place of the placeholder control (its rectangle, tab order and id).
    void CreateTree(CKTRibbonTreeCtrl& tree, UINT placeholder, LPCSTR accessibleName);
    void AdjustTreeRowHeight(CKTRibbonTreeCtrl& tree);
    void AnchorControls();
    // The ribbon tree filled again with the object (the current row's by default) selected.
    void RefreshRibbonTree(const CObject* object = nullptr, BOOL expand = FALSE);
    int GetRibbonView() const { return m_bNoContexts ? CKTRibbonTreeCtrl::kMainTabs : m_nView; }
    // The context of the ribbon tree's current category (0 for none).
    int GetCurrentContextID() const;
    // Top-level rows above the selected category's row.
    int GetNewCategoryIndex() const;
    int GetNewPanelIndex(CKTRibbonCategory* category) const;
    // The category new things go to: selected, else of the selected panel or element.
    CKTRibbonCategory* GetTargetCategory() const;
    void MoveSelected(BOOL up);
    void RenameCategory();
    void RenamePanel();
    void RenameElement();
    // Runs the rename dialog on the name; FALSE when it was cancelled.
    BOOL AskName(CString& name);
    // The toolbar pages of the sheet drop the commands that no longer exist.
    void NotifyQATPages(BOOL withCustomized);
    void ClearRibbonSelection();
    void EnableButtons(BOOL newTab, BOOL rename, BOOL newGroup, BOOL remove);
    // A new category of the customisation in the current context, added to the bar and the data.
    void AddCategoryToBar(CKTRibbonCategory* category);
    int ShowMessage(UINT stringId, UINT style);

    std::vector<std::unique_ptr<CKTRibbonCustomGroup>> m_groups;
    int m_nSource = -1;
    int m_nView = CKTRibbonTreeCtrl::kMainTabs;
    CKTRibbonBar* m_pBar;
    BOOL m_bShowHiddenCategories;
    CKTRibbonCustomizationData m_data;
    std::unique_ptr<CKTRibbonTreeCtrl> m_pSourceTree;
    std::unique_ptr<CKTRibbonTreeCtrl> m_pRibbonTree;
    BOOL m_bKeyboard = TRUE;
    BOOL m_bNoContexts = FALSE;
    BOOL m_bRemoving = FALSE;
    CKTRibbonCategory* m_pSourceCategory = nullptr;
    CKTRibbonPanel* m_pSourcePanel = nullptr;
    CKTBaseRibbonElement* m_pSourceElement = nullptr;
    CKTRibbonCategory* m_pCategory = nullptr;
    CKTRibbonPanel* m_pPanel = nullptr;
    CKTBaseRibbonElement* m_pElement = nullptr;
    CKTRibbonPanel* m_pPrevPanel = nullptr;
    CKTRibbonPanel* m_pNextPanel = nullptr;
    CKTRibbonCategory* m_pPrevCategory = nullptr;
    CKTRibbonCategory* m_pNextCategory = nullptr;
    CString m_strMainTabs;
    BOOL m_bCanAdd = FALSE;
    BOOL m_bApplied = FALSE;
    BOOL m_bUpAllowed = FALSE;
    BOOL m_bDownAllowed = FALSE;
};
