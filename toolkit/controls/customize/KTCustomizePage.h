// The "Commands" page of the toolbar customisation sheet: the categories
// the sheet collected, the commands of the chosen one (the list the user
// drags commands from onto bars and menus) and the chosen command's
// description. The buttons and category lists belong to the sheet.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/controls/KTListBox.h"
#include "toolkit/controls/customize/ButtonsTextList.h"
#include "toolkit/dialogs/sheet/KTPropertyPage.h"

class CKTToolbarButton;

class CKTCustomizePage : public CKTPropertyPage {
    DECLARE_DYNAMIC(CKTCustomizePage)
public:
    static constexpr UINT kTemplateId = 16104;  // caption "Commands"
    static constexpr UINT kCategories = 16601, kCommands = 16602, kDescription = 16603;
    static constexpr UINT kCommandsLabel = 17273, kDescriptionLabel = 17274;

    CKTCustomizePage();
    CKTCustomizePage(const CKTCustomizePage&) = delete;
    CKTCustomizePage& operator=(const CKTCustomizePage&) = delete;

    // The name of the all-commands category (null: empty).
    void SetAllCommandsText(LPCSTR text) { m_strAllCommands = text != nullptr ? text : ""; }
    const CString& AllCommandsText() const { return m_strAllCommands; }

    // The text a category lists for the button: its customisation text when
    // it has one and the category is the all-commands one or holds another
    // button of the same text; its own text otherwise.
    static CString ListedText(const CKTToolbarButton& button, const CObList& category, BOOL allCommands);

    void HandleCategoryChange();
    void HandleCommandChange();
    // The description of the button (null: none) into the page.
    void ShowCommandDescription(CKTToolbarButton* button);

    CKTListBox& CategoriesList() { return m_wndCategoryList; }
    CButtonsTextList& CommandsList() { return m_wndToolsList; }
    const CString& Description() const { return m_strButtonDescription; }
    CKTToolbarButton* SelectedButton() const { return m_pSelButton; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void AnchorControls();
    void FillCommands(const CObList& buttons, BOOL allCommands);
    // Where the text goes in the ordered list (-1: at the end).
    int SortedPosition(const CString& text);

    CKTListBox m_wndCategoryList;
    CButtonsTextList m_wndToolsList;
    CString m_strButtonDescription;
    CKTToolbarButton* m_pSelButton = nullptr;  // not owned
    CString m_strAllCommands;
};
