// The menu button: a themed push button that opens a menu (the system's or
// the toolkit's), or a dialog in a toolkit popup, from a drop-down glyph at
// its right end. Split, only the arrow part opens the menu and the main
// part is a plain push button. A command picked in the menu is kept as the
// chosen command, and the parent hears of it through WM_COMMAND with the
// button's id. A dialog shown in the button's popup tells it, through its
// parent link, that the popup closed and that the popup is gone; a button
// destroyed while its popup is open closes the popup first and unlinks it.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxwin/CMenu.h"
#include "toolkit/dialogs/KTButton.h"

class CKTDlgPopupMenu;

class CKTMenuButton : public CKTButton {
    DECLARE_DYNCREATE(CKTMenuButton)
public:
    static constexpr int kDownGlyph = 13;   // large down arrow
    static constexpr int kRightGlyph = 14;  // right arrow

    CKTMenuButton() = default;
    // Closes and unlinks a dialog popup still open.
    ~CKTMenuButton() override;
    CKTMenuButton(const CKTMenuButton&) = delete;
    CKTMenuButton& operator=(const CKTMenuButton&) = delete;

    // ---- added behaviour, in slot order ----
    // Just before a dialog popup is shown.
    virtual void OnBeforeShowPopupDialog(CWnd* /*dialog*/) {}
    // Closes an open dialog popup and puts the button back to its normal look.
    virtual void ClosePopupDialog();
    virtual void DrawMenuArrow(CDC* dc, const CRect& rect, UINT state);
    // Opens the menu or the dialog popup (a second call closes an open dialog popup).
    virtual void OnShowMenu();

    // The popup dropped by this button closed with this command (0: none).
    virtual void OnDropDownClosed(UINT command, DWORD_PTR extra)
    {
        m_nMenuResult = command;
        m_dwDropDownExtra = extra;
    }
    // The popup is gone: the button forgets it and leaves its open state.
    void ForgetPopupMenu();
    CWnd* GetPopupMenu() const { return m_pPopupMenu; }
    CWnd* GetOpenDialog() const { return m_pOpenDialog; }
    UINT GetMenuResult() const { return UINT(m_nMenuResult); }
    BOOL IsMenuOpen() const { return m_bMenuIsActive; }
    // The screen point the last menu or popup opened at.
    CPoint LastMenuPoint() const { return m_ptLastMenu; }

    // ---- button overrides ----
    CSize SizeToContent(BOOL calculateOnly = FALSE) override;
    void DrawContent(CDC* dc, CRect rect, UINT state) override;
    void OnDrawBorder(CDC* dc, CRect& rect, UINT state) override;
    bool IsResetOnMouseLeave() const override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // ---- settings ----
    BOOL m_bRightArrow = FALSE;       // opens to the right, top-aligned, with a right arrow
    HMENU m_hMenu = nullptr;          // the menu shown, not owned
    int m_nMenuResult = 0;            // the command picked in the last menu
    BOOL m_bStayPressed = FALSE;      // looks pressed while its menu is open
    BOOL m_bOSMenu = TRUE;            // a system menu (also without a context menu manager)
    BOOL m_bDefaultClick = FALSE;     // split: the main part is a plain button
    CRuntimeClass* m_pDialogClass = nullptr;  // a CKTDialog shown in a popup instead of a menu
    UINT_PTR m_nDialogParam = 0;      // the template id handed to the dialog popup
    int m_nPopupOption = 0;           // handed to the dialog popup as it stands
    BOOL m_bRightAlign = FALSE;       // the popup aligned to the button's right edge
    CMenu m_menu;                     // an owned menu, destroyed with the window

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The rightmost glyph width + S(8) pixels of the rectangle.
    CRect ArrowPart(const CRect& rect) const;
    void PressAndCapture();
    void ResetOpenState();
    void ShowDialogPopup(const CRect& window, int x, int y);
    // The open dialog popup goes without telling this button anything.
    void DropPopupDialog();
    UINT TrackMenu(int x, int y);
    void DrawSplitSeparator(CDC* dc, const CRect& arrow);

    BOOL m_bMenuIsActive = FALSE;
    BOOL m_bOpenedByPress = FALSE;   // the menu was opened by this press or by a key
    CWnd* m_pPopupMenu = nullptr;             // the open dialog popup, not owned
    CWnd* m_pOpenDialog = nullptr;            // its dialog, not owned
    DWORD_PTR m_dwDropDownExtra = 0;
    CPoint m_ptLastMenu{0, 0};
};
