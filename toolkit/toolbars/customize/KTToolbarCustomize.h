// The modeless "Customize" sheet of the toolbars. It owns the command
// categories its pages share: one per top-level menu of the application,
// "All Commands" and "New Menu", each a list of button copies the user drags
// onto bars and menus. While its window exists every toolbar is in customise
// mode and the frame's other children are disabled; the sheet deletes
// itself when its window goes.
// KTToolbarCustomize.cpp: construction, the window and its messages.
// KTToolbarCustomizeCommands.cpp: the categories and the lists they fill.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <map>
#include <memory>
#include <string>

#include "platform/dialog/MessageBoxPresentation.h"
#include "platform/user/Accelerator.h"
#include "toolkit/dialogs/KTButton.h"
#include "toolkit/dialogs/sheet/KTPropertySheet.h"

class CBitmap;
class CComboBox;
class CFrameWnd;
class CKTCustomizePage;
class CKTKeyboardPage;
class CKTMenuPage;
class CKTMousePage;
class CKTOptionsPage;
class CKTToolBar;
class CKTToolbarButton;
class CKTToolbarsPage;
class CKTToolsPage;
class CKTUserTool;
class CListBox;

class CKTToolbarCustomize : public CKTPropertySheet {
    DECLARE_DYNAMIC(CKTToolbarCustomize)
public:
    // Option bits of the constructor's flags.
    static constexpr UINT kMenuShadows = 0x1;
    static constexpr UINT kTextLabels = 0x2;
    // The options page offers the 2000 look; cleared when the look cannot switch to it.
    static constexpr UINT kLook2000 = 0x4;
    static constexpr UINT kMenuAnimations = 0x8;
    static constexpr UINT kNoHelp = 0x10;
    static constexpr UINT kContextHelp = 0x20;
    static constexpr UINT kNoNew = 0x40;
    static constexpr UINT kNoTools = 0x80;
    static constexpr UINT kKeepMnemonics = 0x100;
    // The options page offers no large icons.
    static constexpr UINT kNoLargeIcons = 0x200;
    static constexpr UINT kResizable = 0x400;
    // With kResizable: the sheet comes back at the place and size it had when it last closed.
    static constexpr UINT kRememberPlacement = 0x800;
    static constexpr UINT kDefaultFlags = kMenuShadows | kTextLabels | kMenuAnimations | kNoHelp;
    // Help ids of the sheet's controls are their control ids plus this.
    static constexpr DWORD kHelpIdBase = 0x41000;

    // The pages are made and the categories built (from the menus with
    // autoSetFromMenus); customPages are run-time classes of further pages.
    CKTToolbarCustomize(CFrameWnd* frame, BOOL autoSetFromMenus = TRUE, UINT flags = kDefaultFlags,
                        const CList<CRuntimeClass*, CRuntimeClass*>* customPages = nullptr);
    ~CKTToolbarCustomize() override;
    CKTToolbarCustomize(const CKTToolbarCustomize&) = delete;
    CKTToolbarCustomize& operator=(const CKTToolbarCustomize&) = delete;

    // The sheet whose window exists now, or null.
    static CKTToolbarCustomize* Active();

    // ---- the command categories ----
    // Adds a copy of the button to the category (and to "All Commands")
    // unless it cannot be named or edited or is listed already; position -1
    // appends.
    void AddButton(LPCSTR category, const CKTToolbarButton& button, int position = -1);
    // The menu's commands into the category (null: "All Commands"); every
    // sub-menu into the category of its name, with itemsAsButtons also as a
    // menu button.
    void AddMenuCommands(const CMenu* menu, BOOL itemsAsButtons, LPCSTR category = nullptr,
                         LPCSTR pathPrefix = nullptr);
    void AddUserToolCommands(LPCSTR category);
    // The shared menus of the document templates, then the frame's menu.
    void SetupFromMenus();
    // One entry per category in creation order (item data: its button
    // list); without includeAll only categories with real commands; "All
    // Commands" last.
    void FillCategoriesCombo(CComboBox& combo, BOOL includeAll = TRUE) const;
    void FillCategoriesList(CListBox& list, BOOL includeAll = TRUE) const;
    // The all-commands category's texts (item data: the command id).
    virtual void FillAllCommandsList(CListBox& list) const;
    // The text of the command in "All Commands", or null.
    LPCSTR CommandText(UINT command) const;
    // How many buttons of the list have the text.
    static int CountCategoryName(const CObList& list, LPCSTR name);
    // The button copies of a category, or null.
    const CObList* Category(LPCSTR name) const;
    const CStringList& CategoryOrder() const { return m_categoryOrder; }
    const CString& AllCommandsName() const { return m_strAllCommands; }

    // ---- hooks ----
    virtual void OnInitToolsPage() {}
    virtual void OnBeforeChangeToolbarName() {}
    virtual void OnAfterChangeToolbarName() {}
    // FALSE refuses the keyboard page's assignment of the key (cmd: the command).
    virtual BOOL OnAssignKey(ACCEL* /*record*/) { return TRUE; }
    // The tools page's selection moves from one tool to another (either may be null).
    virtual void OnBeforeChangeTool(CKTUserTool* /*previous*/) {}
    virtual void OnAfterChangeTool(CKTUserTool* /*selected*/) {}
    // FALSE keeps the sheet open on the tools page.
    virtual BOOL CheckToolsBeforeClose(const CObList& /*tools*/) { return TRUE; }
    virtual BOOL CheckToolsValidity(const CObList& /*tools*/) { return TRUE; }
    // Creates the window (modeless, the frame as parent) and puts the bars
    // into customise mode; FALSE when the window cannot be made (the sheet
    // then stays its maker's to delete; once made it deletes itself).
    virtual BOOL Create();
    // The image editor on the bitmap; TRUE when it ended with OK.
    virtual BOOL OnEditToolbarMenuImage(CWnd* parent, CBitmap& bitmap, int bitsPerPixel);

    // The toolbars page's entry of the bar takes its shown state.
    void ShowToolBar(CKTToolBar* toolbar, BOOL shown);
    // Every toolbar in (or out of) customise mode, the frame's other
    // children disabled (enabled again).
    void EnableCustomizeMode(BOOL enter);

    UINT GetFlags() const { return m_uiFlags; }
    CFrameWnd* ParentFrame() const { return m_pParentFrame; }
    CKTCustomizePage* CustomizePage() const { return m_pCustomizePage; }
    CKTToolbarsPage* ToolbarsPage() const { return m_pToolbarsPage; }
    CKTToolsPage* ToolsPage() const { return m_pToolsPage; }
    CKTKeyboardPage* KeyboardPage() const { return m_pKeyboardPage; }
    CKTOptionsPage* OptionsPage() const { return m_pOptionsPage; }
    CKTMenuPage* MenuPage() const { return m_pMenuPage; }
    CKTMousePage* MousePage() const { return m_pMousePage; }
    // The sheet's Help button once the window exists (hidden with kNoHelp).
    CKTButton& HelpButton() { return m_btnHelp; }
    // The bitmap the Help button shows: with alpha on a display of more than
    // 15 bits per pixel, else the keyed one.
    static UINT HelpImageId();

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;
    // WM_CREATE makes the sheet the active one; WM_HELP and WM_CONTEXTMENU
    // give help.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void AddPages(BOOL autoSetFromMenus, const CList<CRuntimeClass*, CRuntimeClass*>* customPages);
    CObList& CategoryList(const CString& name);
    BOOL IsListed(CObList& list, const CKTToolbarButton& button, const CString& text) const;
    CString NameOf(const CKTToolbarButton& button) const;
    void DeleteCategories();
    void SendHelpRequest();
    void SetUpHelpButton(CWnd* help);
    void LoadHelpImage();
    // Help at the left, level with Cancel; after initialisation Cancel also
    // goes to the bottom right corner.
    void PlaceBottomButtons(BOOL afterInit);
    BOOL ShowControlHelp(const HELPINFO& info);

    std::map<std::string, std::unique_ptr<CObList>> m_categories;
    CStringList m_categoryOrder;
    CString m_strAllCommands;
    BOOL m_bAutoSetFromMenus;
    UINT m_uiFlags;
    BOOL m_bKeepMnemonics;
    UINT m_uiExcludedCommand = 0;
    BOOL m_bWindowMade = FALSE;
    CFrameWnd* m_pParentFrame;  // not owned
    CKTCustomizePage* m_pCustomizePage = nullptr;
    CKTToolbarsPage* m_pToolbarsPage = nullptr;
    CKTToolsPage* m_pToolsPage = nullptr;
    CKTKeyboardPage* m_pKeyboardPage = nullptr;
    CKTMenuPage* m_pMenuPage = nullptr;
    CKTMousePage* m_pMousePage = nullptr;
    CKTOptionsPage* m_pOptionsPage = nullptr;
    CObList m_customPages;  // CPropertyPage objects made from the custom classes
    CKTButton m_btnHelp;
};
