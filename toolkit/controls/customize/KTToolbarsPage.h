// The "Toolbars" page of the toolbar customisation sheet: the toolbars of
// the frame's top-level frame, each with a check box that shows and hides
// it at once; Reset (one toolbar), Reset All (toolbars, menus and command
// images), the text-labels option of a toolbar, and, when user toolbars
// are allowed, New, Rename and Delete, which the frame does on request.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/controls/KTCheckListBox.h"
#include "toolkit/dialogs/KTButton.h"
#include "toolkit/dialogs/sheet/KTPropertyPage.h"

class CFrameWnd;
class CKTToolBar;

class CKTToolbarsPage : public CKTPropertyPage {
    DECLARE_DYNAMIC(CKTToolbarsPage)
public:
    static constexpr UINT kTemplateId = 16105;  // caption "Toolbars"
    static constexpr UINT kList = 16611, kTextLabels = 16612, kReset = 16613, kResetAll = 16614, kNew = 16615,
                          kRename = 16616, kDelete = 16617;

    explicit CKTToolbarsPage(CFrameWnd* frame);
    CKTToolbarsPage(const CKTToolbarsPage&) = delete;
    CKTToolbarsPage& operator=(const CKTToolbarsPage&) = delete;

    CFrameWnd* ParentFrame() const { return m_pParentFrame; }
    // New, Rename and Delete are offered (off by default; set before the window exists).
    void EnableUserDefinedToolbars(BOOL enable = TRUE) { m_bUserDefinedToolbars = enable; }
    BOOL AreUserDefinedToolbarsEnabled() const { return m_bUserDefinedToolbars; }
    // The toolbar's entry takes the shown state (the sheet calls it).
    void SetToolbarCheck(CKTToolBar* toolbar, BOOL shown);

    void HandleToolbarSelection();
    void HandleToolbarDoubleClick();
    void ResetToolbar();
    void ResetAllToolbars();
    void DeleteToolbar();
    void NewToolbar();
    void RenameToolbar();
    void ApplyTextLabels();

    CKTCheckListBox& ToolbarList() { return m_wndToolbarList; }
    CKTToolBar* SelectedToolbar() const { return m_pSelectedToolbar; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void AnchorControls();
    void FillList();
    // Adds the toolbar's entry (sorted); its index.
    int AddToolbar(CKTToolBar* toolbar, LPCSTR name);
    void OnCheckChange();
    // Yes/No with the question icon; TRUE on Yes.
    BOOL Ask(UINT stringId, LPCSTR name);
    void SelectAtTop(int index);

    CKTButton m_wndTextLabels;
    CKTButton m_btnRename;
    CKTButton m_btnNew;
    CKTButton m_btnDelete;
    CKTButton m_btnReset;
    CKTCheckListBox m_wndToolbarList;
    CKTToolBar* m_pSelectedToolbar = nullptr;  // not owned
    BOOL m_bUserDefinedToolbars = FALSE;
    CFrameWnd* m_pParentFrame;  // not owned
    BOOL m_bTextLabels = FALSE;
};
