// One use of the shell's context menu for items of one folder: the menu
// object from the folder, a popup filled by it, tracked at a point while
// the class-wide IContextMenu2 slot of the calling control class is set
// (so owner-drawn items reach the shell and a second request of that class
// is refused), and the chosen command run with
// "KTM_ON_AFTER_SHELL_COMMAND" to the control's parent after a success.
// An exception raised inside any step (by the shell's objects or by a window
// answering the menu) ends that step with its failure value; the slot is
// always given back.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <shlobj.h>

class CKTShellMenu {
public:
    // slot: the control class's static, set only while the menu tracks.
    explicit CKTShellMenu(IContextMenu2*& slot) : m_slot(slot) {}
    ~CKTShellMenu();
    CKTShellMenu(const CKTShellMenu&) = delete;
    CKTShellMenu& operator=(const CKTShellMenu&) = delete;

    // Whether a menu of the class is tracking now.
    static BOOL IsOpen(IContextMenu2* slot) { return slot != nullptr; }
    // The folder's menu object for the items; FALSE when it has none.
    BOOL Create(IShellFolder* folder, HWND owner, UINT count, LPCITEMIDLIST* items, BOOL needMenu2);
    // A popup filled for ids 1 to 0x7FFF; FALSE when it stays empty.
    BOOL Fill(UINT flags);
    // The chosen id, 0 for none.
    UINT Track(CWnd* window, CPoint screen);
    // The popup's default command id, 0 when there is none.
    UINT DefaultId() const;
    // Runs an id; on success the control's parent hears of it. FALSE on failure.
    BOOL Invoke(UINT id, CWnd* control);
    // The message routing of the control's window procedure while a menu
    // tracks: TRUE when the shell's menu took the message.
    static BOOL RouteMenuMessage(IContextMenu2* slot, UINT message, WPARAM wParam, LPARAM lParam);

private:
    BOOL CreateObjects(IShellFolder* folder, HWND owner, UINT count, LPCITEMIDLIST* items, BOOL needMenu2);
    BOOL InvokeCommand(UINT id, CWnd* control);

    IContextMenu2*& m_slot;
    IContextMenu* m_pMenu = nullptr;
    IContextMenu2* m_pMenu2 = nullptr;
    HMENU m_hPopup = nullptr;
};
