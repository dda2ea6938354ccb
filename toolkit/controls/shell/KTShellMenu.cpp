// The shell's context menu for the shell tree and list.
#include "toolkit/controls/shell/KTShellMenu.h"

#include "toolkit/dialogs/KTDialogMessages.h"

namespace {

// Lets the shell supply a popup menu for some items of one folder and runs the entry that is
// picked. The calls build on each other: Create gets the menu object, Fill makes the popup from
// it, Track or DefaultId yields an id and Invoke runs it. While the popup is open, the control's
// window procedure reaches the same menu object through the shared slot and RouteMenuMessage.
constexpr UINT kShellFirstCommand = 1;
constexpr UINT kShellLastCommand = 0x7FFF;

// Holds the class-wide slot for one tracking and gives it back however the
// tracking ends, so an exception never leaves a released menu in the slot.
class CTrackingSlot {
public:
    CTrackingSlot(IContextMenu2*& slot, IContextMenu2* menu) : m_slot(slot)
    {
        // The slot holds its own reference, so the menu object outlives any message handled during
        // the tracking. Without a menu the slot is left untouched.
        if (menu == nullptr) return;
        menu->AddRef();
        m_slot = menu;
    }
    ~CTrackingSlot()
    {
        if (m_slot == nullptr) return;
        m_slot->Release();
        m_slot = nullptr;
    }
    CTrackingSlot(const CTrackingSlot&) = delete;
    CTrackingSlot& operator=(const CTrackingSlot&) = delete;

private:
    IContextMenu2*& m_slot;
};

// Runs one step of the menu; an exception raised inside it (by the shell's
// objects or by a window answering the menu) ends the step with `failure`.
template <class Result, class Step>
Result QuietlyOr(Result failure, Step&& step)
{
    try {
        return step();
    } catch (CException* error) {
        // MFC throws its exceptions as pointers, and the catcher has to delete them.
        error->Delete();
    } catch (...) {
    }
    return failure;
}

}  // namespace

CKTShellMenu::~CKTShellMenu()
{
    if (m_hPopup != nullptr) ::DestroyMenu(m_hPopup);
    if (m_pMenu2 != nullptr) m_pMenu2->Release();
    if (m_pMenu != nullptr) m_pMenu->Release();
}

BOOL CKTShellMenu::Create(IShellFolder* folder, HWND owner, UINT count, LPCITEMIDLIST* items, BOOL needMenu2)
{
    return QuietlyOr(FALSE, [&] { return CreateObjects(folder, owner, count, items, needMenu2); });
}

BOOL CKTShellMenu::CreateObjects(IShellFolder* folder, HWND owner, UINT count, LPCITEMIDLIST* items, BOOL needMenu2)
{
    if (folder == nullptr || count == 0 || items == nullptr) return FALSE;
    void* object = nullptr;
    if (FAILED(folder->GetUIObjectOf(owner, count, items, IID_IContextMenu, nullptr, &object)) || object == nullptr)
        return FALSE;
    m_pMenu = static_cast<IContextMenu*>(object);
    object = nullptr;
    // A second interface with a reference of its own; both are released in the destructor, also
    // when Create returns FALSE because this one is missing.
    if (SUCCEEDED(m_pMenu->QueryInterface(IID_IContextMenu2, &object))) m_pMenu2 = static_cast<IContextMenu2*>(object);
    return m_pMenu2 != nullptr || !needMenu2;
}

BOOL CKTShellMenu::Fill(UINT flags)
{
    if (m_pMenu == nullptr) return FALSE;
    m_hPopup = ::CreatePopupMenu();
    if (m_hPopup == nullptr) return FALSE;
    const BOOL filled = QuietlyOr(FALSE, [&] {
        // On success the shell returns a code that carries an id offset, so a comparison with S_OK
        // would reject a filled menu.
        return BOOL(SUCCEEDED(m_pMenu->QueryContextMenu(m_hPopup, 0, kShellFirstCommand, kShellLastCommand, flags)));
    });
    return filled && ::GetMenuItemCount(m_hPopup) > 0;
}

UINT CKTShellMenu::Track(CWnd* window, CPoint screen)
{
    if (m_hPopup == nullptr || window == nullptr) return 0;
    return QuietlyOr(0u, [&] {
        const CTrackingSlot tracking(m_slot, m_pMenu2);
        // TPM_RETURNCMD makes the call return the chosen id instead of sending WM_COMMAND. A
        // dismissed menu gives 0, which cannot be mistaken for a command because ids start at 1.
        return static_cast<UINT>(::TrackPopupMenu(m_hPopup, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, 0,
                                                  window->GetSafeHwnd(), nullptr));
    });
}

UINT CKTShellMenu::DefaultId() const
{
    if (m_hPopup == nullptr) return 0;
    const UINT id = ::GetMenuDefaultItem(m_hPopup, FALSE, 0);
    // Windows reports a missing default entry as -1; callers of this class test for 0.
    return id == UINT(-1) ? 0 : id;
}

BOOL CKTShellMenu::Invoke(UINT id, CWnd* control)
{
    return QuietlyOr(FALSE, [&] { return InvokeCommand(id, control); });
}

BOOL CKTShellMenu::InvokeCommand(UINT id, CWnd* control)
{
    if (m_pMenu == nullptr || id == 0 || control == nullptr) return FALSE;
    CWnd* parent = control->GetParent();
    CMINVOKECOMMANDINFO info{};
    info.cbSize = sizeof(CMINVOKECOMMANDINFO);
    info.hwnd = parent != nullptr ? parent->GetSafeHwnd() : nullptr;
    // The shell counts its commands from zero, relative to the first id given in Fill: id 5 is
    // passed as 4.
    info.lpVerb = MAKEINTRESOURCEA(id - kShellFirstCommand);
    info.nShow = SW_SHOWNORMAL;
    if (FAILED(m_pMenu->InvokeCommand(&info))) return FALSE;
    if (parent != nullptr)
        parent->SendMessage(KTM_ON_AFTER_SHELL_COMMAND, id, reinterpret_cast<LPARAM>(control->GetSafeHwnd()));
    return TRUE;
}

BOOL CKTShellMenu::RouteMenuMessage(IContextMenu2* slot, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (slot == nullptr) return FALSE;
    if (message != WM_DRAWITEM && message != WM_MEASUREITEM && message != WM_INITMENUPOPUP) return FALSE;
    // The shell's drawing of one item may fail; the menu goes on.
    QuietlyOr(S_OK, [&] { return slot->HandleMenuMsg(message, wParam, lParam); });
    return TRUE;
}
