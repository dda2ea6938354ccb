// The page on which the user picks the quick access toolbar's commands: a
// list of command categories (the application's groups first), the
// commands of the chosen one, the toolbar's commands in order, Add, Remove,
// Up, Down and Reset, the option to show the toolbar below the ribbon and
// the keyboard dialog. OK hands the list to the bar once, which rebuilds
// the toolbar after the sheet has closed.
#pragma once

#include <memory>
#include <vector>

#include "toolkit/controls/KTComboBox.h"
#include "toolkit/dialogs/KTButton.h"
#include "toolkit/dialogs/sheet/KTPropertyPage.h"
#include "toolkit/ribbon/customize/KTRibbonCommandsListBox.h"
#include "toolkit/ribbon/customize/KTRibbonCustomGroup.h"

class CKTRibbonBar;

class CKTRibbonCustomizeQATPage : public CKTPropertyPage {
    DECLARE_DYNAMIC(CKTRibbonCustomizeQATPage)
public:
    explicit CKTRibbonCustomizeQATPage(CKTRibbonBar* bar = nullptr);
    ~CKTRibbonCustomizeQATPage() override;

    // The up and down buttons of the customisation pages: arrow glyphs, the
    // texts "Up" and "Down" for accessibility only, the move tooltips.
    static void SetUpMoveButtons(CKTButton& up, CKTButton& down);
    // A group listed before the categories, in the order added.
    void AddCustomGroup(LPCSTR name, const std::vector<UINT>& ids);
    const std::vector<std::unique_ptr<CKTRibbonCustomGroup>>& GetCustomGroups() const { return m_groups; }
    // With a window: the categories and the commands filled again.
    void RefreshCategories();
    // With a window: the toolbar entries that a ribbon customisation took
    // away go. customOnly: the commands of panels the customisation made
    // and the collapsed-panel buttons of user panels or user categories;
    // otherwise the collapsed-panel buttons of user panels just removed.
    // A removed selection moves to the first entry.
    void RemoveStaleCommands(BOOL customOnly);
    // Hands the toolbar list and its place to the bar, at most once.
    void ApplyChanges();
    // OK of the sheet: the changes applied.
    void OnOK() override;
    BOOL IsApplied() const { return m_bApplied; }
    // Categories made by the customisation are listed too.
    void SetIncludeCustomCategories(BOOL include) { m_bIncludeCustomCategories = include; }
    void SetShowKeyboardButton(BOOL show) { m_bShowKeyboardButton = show; }

    // ---- the handlers ----
    void OnSelEndOkCategory();
    void OnAdd();
    void OnRemove();
    void OnUp();
    void OnDown();
    void OnResetToolbar();
    void OnSelChangeQATCommands();
    void OnSelChangeCommands();
    void OnKeyboard();

    CKTButton m_wndKeyboard, m_wndAdd, m_wndRemove, m_wndUp, m_wndDown;
    CKTRibbonCommandsListBox m_wndCommands;
    CKTComboBox m_wndCategories;
    CKTRibbonCommandsListBox m_wndQATCommands;
    int m_nCategory = -1;
    BOOL m_bBelowRibbon = FALSE;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    void FillCategories();
    // The controls follow the page's growth, when the page has a layout.
    void AnchorControls();
    // One step up (-1) or down (+1) of the selected toolbar entry.
    void MoveSelected(int step);
    int ShowMessage(const CString& text, UINT style);

    CKTRibbonBar* m_pBar;
    std::vector<std::unique_ptr<CKTRibbonCustomGroup>> m_groups;
    BOOL m_bShowKeyboardButton = TRUE;
    BOOL m_bCanAdd = FALSE;
    BOOL m_bApplied = FALSE;
    BOOL m_bIncludeCustomCategories = FALSE;
};
