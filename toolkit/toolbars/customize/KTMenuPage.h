// The "Menu" page of the toolbar customisation sheet: which frame menu the
// menu bar shows for editing (the default menu or a document type's), the
// reset of a frame menu to its resource, a registered context menu opened
// as an editable popup and its reset, and the menu animation and shadows
// (written into the menu options when the page closes). While the page is
// open every menu shown for editing is kept in the menu hash.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/dialogs/sheet/KTPropertyPage.h"

class CDocTemplate;
class CFrameWnd;
class CKTMenuBar;
class CMultiDocTemplate;
class CKTPopupMenu;

class CKTMenuPage : public CKTPropertyPage {
    DECLARE_DYNAMIC(CKTMenuPage)
public:
    static constexpr UINT kTemplateId = 16134;  // caption "Menu"
    // Controls of the template.
    static constexpr UINT kFrameMenus = 16621, kDescription = 16506, kIcon = 16507, kResetFrame = 16624;
    static constexpr UINT kContextMenus = 16622, kContextLabel = 16508, kResetContext = 16623;
    static constexpr UINT kHint = 16519, kContextGroup = 16520, kAnimationLabel = 16543, kAnimations = 16625;
    static constexpr UINT kShadows = 16626;

    // The frame to notify of resets (may be null); with listDocumentMenus
    // the document types' menus are offered besides the default menu.
    CKTMenuPage(CFrameWnd* frame, BOOL listDocumentMenus);
    CKTMenuPage(const CKTMenuPage&) = delete;
    CKTMenuPage& operator=(const CKTMenuPage&) = delete;

    CFrameWnd* FrameToNotify() const { return m_pFrameToNotify; }
    BOOL ListsDocumentMenus() const { return m_bListDocumentMenus; }

    void OnSelChangeFrameMenu();
    // Asks first; reloads the selected menu's resource before anything
    // changes (a failed load beeps and changes nothing).
    void OnResetFrameMenu();
    void OnSelChangeContextMenu();
    void OnResetContextMenu();
    // The open context popup is saved and forgotten.
    void CloseContextMenu();
    // Selects the template's item (null: the default menu).
    void SelectFrameMenu(CDocTemplate* documentTemplate, BOOL keepShown);

    CKTPopupMenu* ContextPopup() const { return m_pContextPopup; }
    HMENU ShownMenu() const { return m_hShownMenu; }
    // Where the last context popup stood (screen); the first opens at (100, 100).
    static CPoint& RememberedPoint();

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT SendTo(UINT id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    int AddItem(UINT combo, LPCSTR text, DWORD_PTR data = 0);
    CString SelectedText(UINT combo);
    void ShowControl(UINT id, BOOL show);
    void FillFrameMenus();
    void FillContextMenus();
    void SaveShownMenu();
    void SaveContextPopup();
    BOOL AskReset(const CString& name);
    void OnPageDestroy();
    // The animation and shadows as the controls show them.
    void ReadOptions();

    CString m_strDescription;
    int m_nAnimation;
    BOOL m_bShadows;
    CKTMenuBar* m_pMenuBar = nullptr;  // not owned
    HMENU m_hFrameMenu = nullptr;
    HMENU m_hShownMenu = nullptr;
    CKTPopupMenu* m_pContextPopup = nullptr;  // deletes itself
    UINT m_uiContextMenuId = 0;
    BOOL m_bDefaultMenuSelected = FALSE;
    BOOL m_bListDocumentMenus;
    CFrameWnd* m_pFrameToNotify;  // not owned
};
