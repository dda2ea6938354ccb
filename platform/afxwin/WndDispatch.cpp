// CWnd's message dispatch: the map search, the handler signatures, command
// and notification routing, and reflection to child controls.
#include "platform/afxwin/CCmdUI.h"
#include "platform/afxwin/CMenu.h"
#include "platform/afxwin/CWnd.h"
#include "platform/afxwin/HandleMaps.h"

// Carries window messages to handlers. OnWndMsg sends commands and notifications through OnCommand
// and OnNotify to OnCmdMsg, and looks other messages up in the maps; DispatchMapEntry then unpacks
// wParam and lParam as the entry's signature says. OnCommand, OnNotify and the default handlers
// for control messages first offer the message to the control's own object, under a number raised
// by WM_REFLECT_BASE, and carry on themselves when it declines. Reflection takes no message
// argument: it reads m_lastSentMsg from the thread state, which must still hold the message being
// handled.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_WM_COMPAREITEM()
    ON_WM_DELETEITEM()
    ON_WM_CTLCOLOR()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_PARENTNOTIFY()
    ON_WM_VKEYTOITEM()
    ON_WM_CHARTOITEM()
    ON_WM_NCDESTROY()
    ON_MESSAGE(WM_GETOBJECT, OnGetObject)
END_MESSAGE_MAP()

namespace {

// The colour messages are numbered in a row, from 0x132 (message box) to 0x138 (static), so a
// range test finds them. WM_CTLCOLOR itself, 0x19, lies outside.
bool IsCtlColor(UINT message)
{
    return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
}

// The window-message entry for `message` (registered ids read now).
const AFX_MSGMAP_ENTRY* FindWindowMessage(const AFX_MSGMAP_ENTRY* entry, UINT message)
{
    for (; entry->nSig != AfxSig_end; ++entry) {
        // 0xC000 marks an entry for a registered message. Its number is known only at run time, so
        // nSig holds the address of the variable with the id instead of a signature. The lower
        // bound keeps an id that is still zero from matching.
        if (entry->nMessage == 0xC000) {
            if (entry->nLastID == 0 && *reinterpret_cast<const UINT*>(entry->nSig) == message && message >= 0xC000)
                return entry;
        } else if (entry->nMessage == message && entry->nCode == 0 && entry->nID == 0 && entry->nLastID == 0) {
            // Entries with a code or an id range belong to commands and notifications and are left
            // to OnCmdMsg.
            return entry;
        }
    }
    return nullptr;
}

// Coordinates are signed 16-bit halves: on a monitor left of the primary one, a low word of 0xFFF6
// means x = -10, not 65526.
CPoint PointOf(LPARAM lParam)
{
    return CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
}

// Gives a stored handler pointer its real signature back. The static_cast makes it a CWnd member
// pointer; bit_cast then keeps the bytes and changes only the type, so an entry's nSig must
// describe its handler exactly.
template <class Member>
Member As(AFX_PMSG pfn)
{
    return std::bit_cast<Member>(static_cast<AFX_PMSGW>(pfn));
}

}  // namespace

// TRUE means handled, with the answer in *result, which must not be null; FALSE leaves the message
// to the caller. WM_COMMAND and WM_NOTIFY return before the map search, so a plain map entry for
// either is not found here.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    LRESULT answer = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *result = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        // OnNotify reads the header untested, so a null one has to stop here.
        if (!header || !header->hwndFrom || !OnNotify(wParam, lParam, &answer))
            return FALSE;
        *result = answer;
        return TRUE;
    }
    // Maps list the colour messages under the single number WM_CTLCOLOR. The real number stays in
    // message, from which DispatchMapEntry works out the kind.
    UINT lookup = message;
    if (IsCtlColor(message))
        lookup = WM_CTLCOLOR;
    // The search starts at the object's own class, so its entry hides a base's entry for the same
    // message.
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        // The first match decides: if its dispatch returns FALSE, the base maps are not tried.
        if (const AFX_MSGMAP_ENTRY* entry = FindWindowMessage(map->lpEntries, lookup))
            return DispatchMapEntry(entry, message, wParam, lParam, result);
    }
    return FALSE;
}

// Returns FALSE, with *result untouched, for an unknown signature or a reflected colour handler
// that gives no brush. Void handlers answer zero unless their case sets TRUE.
BOOL CWnd::DispatchMapEntry(const AFX_MSGMAP_ENTRY* entry, UINT message, WPARAM wParam, LPARAM lParam,
                            LRESULT* result)
{
    const AFX_PMSG pfn = entry->pfn;
    // For a registered message nSig is an address and cannot select a case; its handler always has
    // the form taking WPARAM and LPARAM and returning LRESULT.
    const UINT_PTR sig = entry->nMessage == 0xC000 ? UINT_PTR(AfxSig_l_w_l) : entry->nSig;
    LRESULT answer = 0;
    switch (sig) {
    case AfxSig_l_w_l:
        answer = (this->*As<LRESULT (CWnd::*)(WPARAM, LPARAM)>(pfn))(wParam, lParam);
        break;
    case AfxSig_v_w_l:
        (this->*As<void (CWnd::*)(WPARAM, LPARAM)>(pfn))(wParam, lParam);
        break;
    case AfxSig_v_v:
        (this->*As<void (CWnd::*)()>(pfn))();
        break;
    case AfxSig_i_cs:
        answer = (this->*As<int (CWnd::*)(LPCREATESTRUCT)>(pfn))(reinterpret_cast<LPCREATESTRUCT>(lParam));
        break;
    case AfxSig_b_cs:
        answer = (this->*As<BOOL (CWnd::*)(LPCREATESTRUCT)>(pfn))(reinterpret_cast<LPCREATESTRUCT>(lParam));
        break;
    case AfxSig_b_D:
        answer = (this->*As<BOOL (CWnd::*)(CDC*)>(pfn))(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
        break;
    case AfxSig_v_u_ii:
        (this->*As<void (CWnd::*)(UINT, int, int)>(pfn))(UINT(wParam), short(LOWORD(lParam)), short(HIWORD(lParam)));
        break;
    // The casts restore the sign: a window moved to x = -5 arrives as 0xFFFB.
    case AfxSig_v_ii:
        (this->*As<void (CWnd::*)(int, int)>(pfn))(short(LOWORD(lParam)), short(HIWORD(lParam)));
        break;
    case AfxSig_v_up:
        (this->*As<void (CWnd::*)(UINT_PTR)>(pfn))(UINT_PTR(wParam));
        break;
    case AfxSig_v_u_p:
        (this->*As<void (CWnd::*)(UINT, CPoint)>(pfn))(UINT(wParam), PointOf(lParam));
        break;
    // The low word holds the key flags, the high word the signed wheel turn: 0xFF88 is -120, one
    // notch towards the user.
    case AfxSig_b_u_s_p:
        answer = (this->*As<BOOL (CWnd::*)(UINT, short, CPoint)>(pfn))(LOWORD(wParam), short(HIWORD(wParam)),
                                                                     PointOf(lParam));
        break;
    case AfxSig_v_u_s_p:
        (this->*As<void (CWnd::*)(UINT, short, CPoint)>(pfn))(LOWORD(wParam), short(HIWORD(wParam)), PointOf(lParam));
        break;
    case AfxSig_v_u_u_u:
        (this->*As<void (CWnd::*)(UINT, UINT, UINT)>(pfn))(UINT(wParam), LOWORD(lParam), HIWORD(lParam));
        break;
    // FromHandle may give a temporary object that the idle clean-up frees, so a handler must not
    // keep the pointer.
    case AfxSig_v_W:
        (this->*As<void (CWnd::*)(CWnd*)>(pfn))(FromHandle(reinterpret_cast<HWND>(wParam)));
        break;
    case AfxSig_b_W_u_u:
        answer = (this->*As<BOOL (CWnd::*)(CWnd*, UINT, UINT)>(pfn))(FromHandle(reinterpret_cast<HWND>(wParam)),
                                                                    LOWORD(lParam), HIWORD(lParam));
        break;
    case AfxSig_i_W_u_u:
        answer = (this->*As<int (CWnd::*)(CWnd*, UINT, UINT)>(pfn))(FromHandle(reinterpret_cast<HWND>(wParam)),
                                                                   LOWORD(lParam), HIWORD(lParam));
        break;
    case AfxSig_l_p:
        answer = (this->*As<LRESULT (CWnd::*)(CPoint)>(pfn))(PointOf(lParam));
        break;
    // When wParam is FALSE, lParam points to a single RECT, so a handler may then touch only
    // rgrc[0].
    case AfxSig_v_b_NCCALC:
        (this->*As<void (CWnd::*)(BOOL, NCCALCSIZE_PARAMS*)>(pfn))(BOOL(wParam),
                                                                 reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam));
        break;
    case AfxSig_b_b:
        answer = (this->*As<BOOL (CWnd::*)(BOOL)>(pfn))(BOOL(wParam));
        break;
    case AfxSig_v_u_W_b:
        (this->*As<void (CWnd::*)(UINT, CWnd*, BOOL)>(pfn))(LOWORD(wParam), FromHandle(reinterpret_cast<HWND>(lParam)),
                                                          BOOL(HIWORD(wParam)));
        break;
    case AfxSig_v_b_dw:
        (this->*As<void (CWnd::*)(BOOL, DWORD)>(pfn))(BOOL(wParam), DWORD(lParam));
        break;
    case AfxSig_v_b_u:
        (this->*As<void (CWnd::*)(BOOL, UINT)>(pfn))(BOOL(wParam), UINT(lParam));
        break;
    case AfxSig_v_MINMAX:
        (this->*As<void (CWnd::*)(MINMAXINFO*)>(pfn))(reinterpret_cast<MINMAXINFO*>(lParam));
        break;
    case AfxSig_v_POS:
        (this->*As<void (CWnd::*)(WINDOWPOS*)>(pfn))(reinterpret_cast<WINDOWPOS*>(lParam));
        break;
    case AfxSig_v_W_p:
        (this->*As<void (CWnd::*)(CWnd*, CPoint)>(pfn))(FromHandle(reinterpret_cast<HWND>(wParam)), PointOf(lParam));
        break;
    case AfxSig_v_u_l:
        (this->*As<void (CWnd::*)(UINT, LPARAM)>(pfn))(UINT(wParam), lParam);
        break;
    // The CWnd is merely relabelled as a CScrollBar, whatever its real class; OnHScroll and
    // OnVScroll cast it back before use.
    case AfxSig_v_u_u_SB:
        (this->*As<void (CWnd::*)(UINT, UINT, CScrollBar*)>(pfn))(
            LOWORD(wParam), HIWORD(wParam), reinterpret_cast<CScrollBar*>(FromHandle(reinterpret_cast<HWND>(lParam))));
        break;
    case AfxSig_v_i_DRAW:
        (this->*As<void (CWnd::*)(int, LPDRAWITEMSTRUCT)>(pfn))(int(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        // The sender expects TRUE for a processed request, and this replaces whatever Default()
        // returned inside the handler.
        answer = TRUE;
        break;
    case AfxSig_v_i_MEASURE:
        (this->*As<void (CWnd::*)(int, LPMEASUREITEMSTRUCT)>(pfn))(int(wParam),
                                                                  reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        answer = TRUE;
        break;
    case AfxSig_i_i_COMPARE:
        answer = (this->*As<int (CWnd::*)(int, LPCOMPAREITEMSTRUCT)>(pfn))(
            int(wParam), reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
        break;
    case AfxSig_v_i_DELETE:
        (this->*As<void (CWnd::*)(int, LPDELETEITEMSTRUCT)>(pfn))(int(wParam),
                                                                 reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
        answer = TRUE;
        break;
    case AfxSig_hb_D_W_u:
        // The kind is the distance from the first colour message: for a static control, 0x138 -
        // 0x132 = 6, which is CTLCOLOR_STATIC.
        answer = reinterpret_cast<LRESULT>((this->*As<HBRUSH (CWnd::*)(CDC*, CWnd*, UINT)>(pfn))(
            CDC::FromHandle(reinterpret_cast<HDC>(wParam)), FromHandle(reinterpret_cast<HWND>(lParam)),
            message - WM_CTLCOLORMSGBOX));
        break;
    case AfxSig_v_u_s:
        (this->*As<void (CWnd::*)(UINT, LPCSTR)>(pfn))(UINT(wParam), reinterpret_cast<LPCSTR>(lParam));
        break;
    case AfxSig_v_b:
        (this->*As<void (CWnd::*)(BOOL)>(pfn))(BOOL(wParam));
        break;
    case AfxSig_v_i_STYLE:
        (this->*As<void (CWnd::*)(int, LPSTYLESTRUCT)>(pfn))(int(wParam), reinterpret_cast<LPSTYLESTRUCT>(lParam));
        break;
    case AfxSig_v_M_u_b:
        (this->*As<void (CWnd::*)(CMenu*, UINT, BOOL)>(pfn))(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)),
                                                           LOWORD(lParam), BOOL(HIWORD(lParam)));
        break;
    case AfxSig_v_M:
        (this->*As<void (CWnd::*)(CMenu*)>(pfn))(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)));
        break;
    case AfxSig_v_u_u_hm:
        (this->*As<void (CWnd::*)(UINT, UINT, HMENU)>(pfn))(LOWORD(wParam), HIWORD(wParam),
                                                          reinterpret_cast<HMENU>(lParam));
        break;
    case AfxSig_l_u_u_M:
        answer = (this->*As<LRESULT (CWnd::*)(UINT, UINT, CMenu*)>(pfn))(
            LOWORD(wParam), HIWORD(wParam), CMenu::FromHandle(reinterpret_cast<HMENU>(lParam)));
        break;
    case AfxSig_u_v:
        answer = (this->*As<UINT (CWnd::*)()>(pfn))();
        break;
    // The handler edits the rectangle in place, and TRUE tells the system that the message was
    // processed.
    case AfxSig_v_u_pr:
        (this->*As<void (CWnd::*)(UINT, LPRECT)>(pfn))(UINT(wParam), reinterpret_cast<LPRECT>(lParam));
        answer = TRUE;
        break;
    case AfxSig_v_u_W:
        (this->*As<void (CWnd::*)(UINT, CWnd*)>(pfn))(UINT(wParam), FromHandle(reinterpret_cast<HWND>(lParam)));
        break;
    // The handler wants the list box between the two halves of wParam: the key first, the caret
    // index last.
    case AfxSig_i_u_W_u:
        answer = (this->*As<int (CWnd::*)(UINT, CListBox*, UINT)>(pfn))(
            LOWORD(wParam), reinterpret_cast<CListBox*>(FromHandle(reinterpret_cast<HWND>(lParam))), HIWORD(wParam));
        break;
    case AfxSig_v_D_u:
        (this->*As<void (CWnd::*)(CDC*, UINT)>(pfn))(CDC::FromHandle(reinterpret_cast<HDC>(wParam)), UINT(lParam));
        break;
    // Reflected to the control: wParam and lParam as the parent got them
    // (for colours: the DC and the colour kind).
    case AfxSig_hb_D_u: {
        HBRUSH brush = (this->*As<HBRUSH (CWnd::*)(CDC*, UINT)>(pfn))(CDC::FromHandle(reinterpret_cast<HDC>(wParam)),
                                                                    UINT(lParam));
        // FALSE travels back through ReflectLastMsg to the parent's OnCtlColor, which then calls
        // Default().
        if (!brush)
            return FALSE;  // the parent chooses the colours
        answer = reinterpret_cast<LRESULT>(brush);
        break;
    }
    case AfxSig_v_DRAW:
        (this->*As<void (CWnd::*)(LPDRAWITEMSTRUCT)>(pfn))(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        answer = TRUE;
        break;
    case AfxSig_v_MEASURE:
        (this->*As<void (CWnd::*)(LPMEASUREITEMSTRUCT)>(pfn))(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        answer = TRUE;
        break;
    case AfxSig_i_COMPARE:
        answer = (this->*As<int (CWnd::*)(LPCOMPAREITEMSTRUCT)>(pfn))(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
        break;
    case AfxSig_v_DELETE:
        (this->*As<void (CWnd::*)(LPDELETEITEMSTRUCT)>(pfn))(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
        answer = TRUE;
        break;
    case AfxSig_v_u_u:
        (this->*As<void (CWnd::*)(UINT, UINT)>(pfn))(LOWORD(wParam), HIWORD(wParam));
        break;
    case AfxSig_i_u_u:
        answer = (this->*As<int (CWnd::*)(UINT, UINT)>(pfn))(LOWORD(wParam), HIWORD(wParam));
        break;
    default:
        return FALSE;
    }
    *result = answer;
    return TRUE;
}

BOOL CWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---- Commands and notifications -------------------------------------------------------

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const HWND control = reinterpret_cast<HWND>(lParam);
    int code = HIWORD(wParam);
    if (!control) {
        if (id == 0)
            return FALSE;
        // A menu or accelerator command whose update handler disables it is dropped.
        CTestCmdUI state;
        state.m_nID = id;
        // Runs the update handlers that also set the menu item's state, so an accelerator cannot
        // start a command whose item they disable.
        OnCmdMsg(id, int(CN_UPDATE_COMMAND_UI), &state, nullptr);
        if (!state.m_bEnabled)
            return TRUE;
        // The high word is 0 from a menu and 1 from an accelerator; a single code lets one map
        // entry serve both.
        code = CN_COMMAND;
    } else {
        if (AfxGetThreadState()->m_hLockoutNotifyWindow == m_hWnd)
            return TRUE;  // locked out during data exchange
        // The control goes first, so a command it handles never reaches the parent's map.
        if (ReflectLastMsg(control))
            return TRUE;  // the control's own object took it
        // Tested after reflection, so a control with id 0 can still handle its own commands; only
        // the parent's lookup needs an id.
        if (id == 0)
            return FALSE;
    }
    return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // During lockout the notification counts as handled, and the answer stays the zero that
    // OnWndMsg started with.
    if (AfxGetThreadState()->m_hLockoutNotifyWindow == m_hWnd)
        return TRUE;
    if (ReflectLastMsg(header->hwndFrom, result))
        return TRUE;
    // Reaches the handler as pExtra, giving it both the header and the place to write its answer.
    AFX_NOTIFY notify{result, header};
    // The code keeps its low 16 bits, so negative codes match their entries.
    return OnCmdMsg(UINT(WORD(header->idFrom)), int(MAKELONG(WORD(header->code), WM_NOTIFY)), &notify, nullptr);
}

// Only a permanent object can take the message. A child without one gives FALSE, and the parent
// goes on with its own handling.
BOOL CWnd::ReflectLastMsg(HWND child, LRESULT* result)
{
    CWnd* object = FromHandlePermanent(child);
    return object ? object->SendChildNotifyLastMsg(result) : FALSE;
}

// Works on a copy of the thread's last message, so messages sent meanwhile by the handler cannot
// change the values it was given.
BOOL CWnd::SendChildNotifyLastMsg(LRESULT* result)
{
    const MSG message = AfxGetThreadState()->m_lastSentMsg;
    return OnChildNotify(message.message, message.wParam, message.lParam, result);
}

// The step a control class overrides to take reflected messages ahead of its maps.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return ReflectChildNotify(message, wParam, lParam, result);
}

// Looks the parent's message up in the control's own maps. The raised number keeps it apart from
// the same message sent to the control itself, such as WM_HSCROLL from its own scroll bar.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    LRESULT ignored = 0;
    // Callers such as OnDrawItem pass no result, while the dispatch below writes one without
    // testing.
    if (!result)
        result = &ignored;
    switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
        // The qualified call passes over a derived OnWndMsg, yet the search inside still begins at
        // the map of the object's real class.
        return CWnd::OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, result);
    case WM_COMMAND:
        // The search uses id 0, the notification code in the low half and the raised message
        // number in the high half; EN_CHANGE gives a low half of 0x0300. Naming CWnd keeps the
        // search in this object, past any override that routes commands elsewhere.
        if (CWnd::OnCmdMsg(0, int(MAKELONG(HIWORD(wParam), WM_REFLECT_BASE + WM_COMMAND)), nullptr, nullptr)) {
            *result = 1;
            return TRUE;
        }
        return FALSE;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        AFX_NOTIFY notify{result, header};
        // NM_CLICK, -2, becomes 0xFFFE in the low half, the same 16-bit form that OnNotify uses.
        return CWnd::OnCmdMsg(0, int(MAKELONG(WORD(header->code), WM_REFLECT_BASE + WM_NOTIFY)), &notify, nullptr);
    }
    default:
        // lParam changes meaning here, from the control's handle to the colour kind: an edit
        // control gives 0x133 - 0x132 = 1. wParam is still the DC.
        if (IsCtlColor(message))
            return CWnd::OnWndMsg(WM_REFLECT_BASE + WM_CTLCOLOR, wParam, LPARAM(message - WM_CTLCOLORMSGBOX), result);
        return FALSE;
    }
}

// ---- Default handlers that reflect -----------------------------------------------------

namespace {

// The menu object among the thread's attached ones that holds the item.
CMenu* AttachedMenuWithItem(UINT id)
{
    // A measure request for a menu item carries no menu handle, so the attached menus are asked
    // for the item's id.
    marlevo::afxwin::HandleMaps* maps = marlevo::afxwin::CurrentHandleMaps();
    if (!maps)
        return nullptr;
    for (auto& entry : maps->menus) {
        // GetMenuState gives -1 for an id it cannot find. By command it also looks into submenus,
        // so the object returned may belong to a parent menu. If several menus hold the id, the
        // map's unspecified order decides.
        if (::GetMenuState(entry.first, id, MF_BYCOMMAND) != UINT(-1))
            return entry.second;
    }
    return nullptr;
}

}  // namespace

namespace {

// A combo box's list names itself as hwndItem; without an object of its own
// the request goes to the combo's object.
BOOL ReflectToCombo(CWnd* parent, UINT type, UINT id, LRESULT* result = nullptr)
{
    if (type != ODT_COMBOBOX)
        return FALSE;
    // The request carries the combo's control id even when hwndItem names its list, so the combo
    // can be found below the parent.
    CWnd* combo = parent->GetDescendantWindow(int(id), TRUE);
    return combo ? CWnd::ReflectLastMsg(combo->m_hWnd, result) : FALSE;
}

}  // namespace

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT drawItem)
{
    if (drawItem->CtlType == ODT_MENU) {
        // For a menu, hwndItem holds the menu's handle, not a window's. A menu without an attached
        // object goes to Default().
        if (CMenu* menu = CMenu::FromHandlePermanent(reinterpret_cast<HMENU>(drawItem->hwndItem))) {
            menu->DrawItem(drawItem);
            return;
        }
    } else if (ReflectLastMsg(drawItem->hwndItem) || ReflectToCombo(this, drawItem->CtlType, drawItem->CtlID)) {
        return;
    }
    Default();
}

void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT measureItem)
{
    // The structure has no window handle, only a type and ids: a menu is found by its item, a
    // control by its control id.
    if (measureItem->CtlType == ODT_MENU) {
        if (CMenu* menu = AttachedMenuWithItem(measureItem->itemID)) {
            menu->MeasureItem(measureItem);
            return;
        }
    } else if (CWnd* child = GetDescendantWindow(int(measureItem->CtlID), TRUE)) {
        if (ReflectLastMsg(child->m_hWnd))
            return;
    }
    Default();
}

int CWnd::OnCompareItem(int, LPCOMPAREITEMSTRUCT compareItem)
{
    LRESULT result = 0;
    // The combo is asked only after the window named by the request has declined. The result
    // pointer brings back the sort order, which drawing and deleting do not need.
    if (ReflectLastMsg(compareItem->hwndItem, &result) ||
        ReflectToCombo(this, compareItem->CtlType, compareItem->CtlID, &result))
        return int(result);
    return int(Default());
}

void CWnd::OnDeleteItem(int, LPDELETEITEMSTRUCT deleteItem)
{
    if (ReflectLastMsg(deleteItem->hwndItem) || ReflectToCombo(this, deleteItem->CtlType, deleteItem->CtlID))
        return;
    Default();
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* window, UINT)
{
    LRESULT result = 0;
    if (window && ReflectLastMsg(window->m_hWnd, &result))
        return reinterpret_cast<HBRUSH>(result);
    return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar* scrollBar)
{
    // Without a scroll bar control, the message comes from the window's own bars and there is
    // nothing to reflect to.
    if (scrollBar && ReflectLastMsg(reinterpret_cast<CWnd*>(scrollBar)->m_hWnd))
        return;
    Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* scrollBar)
{
    if (scrollBar && ReflectLastMsg(reinterpret_cast<CWnd*>(scrollBar)->m_hWnd))
        return;
    Default();
}

void CWnd::OnParentNotify(UINT message, LPARAM lParam)
{
    const UINT event = LOWORD(message);
    // Only these two events carry the child's handle in lParam; for mouse buttons it holds the
    // cursor position.
    if (event == WM_CREATE || event == WM_DESTROY) {
        if (ReflectLastMsg(reinterpret_cast<HWND>(lParam)))
            return;
    } else if (CWnd* child = GetDescendantWindow(int(HIWORD(message)), TRUE)) {
        // mouse buttons: the child is named by its id
        if (ReflectLastMsg(child->m_hWnd))
            return;
    }
    Default();
}

int CWnd::OnVKeyToItem(UINT, CListBox* listBox, UINT)
{
    LRESULT result = 0;
    if (listBox && ReflectLastMsg(reinterpret_cast<CWnd*>(listBox)->m_hWnd, &result))
        return int(result);
    return int(Default());
}

int CWnd::OnCharToItem(UINT, CListBox* listBox, UINT)
{
    LRESULT result = 0;
    if (listBox && ReflectLastMsg(reinterpret_cast<CWnd*>(listBox)->m_hWnd, &result))
        return int(result);
    return int(Default());
}

// ---- Reflected handlers' defaults (a control class maps and overrides them) ----------------

HBRUSH CWnd::CtlColor(CDC*, UINT)
{
    // Null means no choice of colours, so the parent's handling goes on.
    return nullptr;
}

// Empty, but when a control's map leads here the request counts as handled: DispatchMapEntry
// answers TRUE and the parent's Default() is not reached.
void CWnd::DrawItem(LPDRAWITEMSTRUCT) {}
void CWnd::MeasureItem(LPMEASUREITEMSTRUCT) {}
int CWnd::CompareItem(LPCOMPAREITEMSTRUCT)
{
    // Zero calls the items equal, so a sorted owner-drawn list needs an override to get an order.
    return 0;
}
void CWnd::DeleteItem(LPDELETEITEMSTRUCT) {}
void CWnd::HScroll(UINT, UINT) {}
void CWnd::VScroll(UINT, UINT) {}
void CWnd::ParentNotify(UINT, LPARAM) {}
int CWnd::VKeyToItem(UINT, UINT)
{
    // -1 asks the list box for its usual action on the key; zero or more would name the item to
    // act on instead.
    return -1;
}
int CWnd::CharToItem(UINT, UINT)
{
    return -1;
}

// ---- Plain default handlers ------------------------------------------------------------

int CWnd::OnCreate(LPCREATESTRUCT)
{
    // For WM_CREATE, -1 stops the creation and 0 lets it go on.
    return int(Default());
}
BOOL CWnd::OnNcCreate(LPCREATESTRUCT)
{
    // The opposite sense to OnCreate: here FALSE stops the creation.
    return BOOL(Default());
}
// Default() gets no arguments and works from the message as it arrived, so a changed parameter
// does not reach it. Changes made through a pointer, as in MINMAXINFO, do.
#define MARLEVO_DEFAULT_HANDLER(signature) \
    void CWnd::signature { Default(); }
// These return nothing, so what Default() gives is dropped and the signature's case in
// DispatchMapEntry sets the answer.
MARLEVO_DEFAULT_HANDLER(OnDestroy())
MARLEVO_DEFAULT_HANDLER(OnPaint())
MARLEVO_DEFAULT_HANDLER(OnNcPaint())
MARLEVO_DEFAULT_HANDLER(OnClose())
MARLEVO_DEFAULT_HANDLER(OnCancelMode())
MARLEVO_DEFAULT_HANDLER(OnSysColorChange())
MARLEVO_DEFAULT_HANDLER(OnMouseLeave())
MARLEVO_DEFAULT_HANDLER(OnNcMouseLeave())
MARLEVO_DEFAULT_HANDLER(OnChildActivate())
MARLEVO_DEFAULT_HANDLER(OnEnterSizeMove())
MARLEVO_DEFAULT_HANDLER(OnExitSizeMove())
MARLEVO_DEFAULT_HANDLER(OnSize(UINT, int, int))
MARLEVO_DEFAULT_HANDLER(OnMove(int, int))
MARLEVO_DEFAULT_HANDLER(OnTimer(UINT_PTR))
MARLEVO_DEFAULT_HANDLER(OnLButtonDown(UINT, CPoint))
MARLEVO_DEFAULT_HANDLER(OnLButtonUp(UINT, CPoint))
MARLEVO_DEFAULT_HANDLER(OnLButtonDblClk(UINT, CPoint))
MARLEVO_DEFAULT_HANDLER(OnRButtonDown(UINT, CPoint))
MARLEVO_DEFAULT_HANDLER(OnRButtonUp(UINT, CPoint))
MARLEVO_DEFAULT_HANDLER(OnRButtonDblClk(UINT, CPoint))
MARLEVO_DEFAULT_HANDLER(OnMButtonDown(UINT, CPoint))
MARLEVO_DEFAULT_HANDLER(OnMButtonUp(UINT, CPoint))
MARLEVO_DEFAULT_HANDLER(OnMButtonDblClk(UINT, CPoint))
MARLEVO_DEFAULT_HANDLER(OnMouseMove(UINT, CPoint))
MARLEVO_DEFAULT_HANDLER(OnMouseHover(UINT, CPoint))
MARLEVO_DEFAULT_HANDLER(OnNcLButtonDown(UINT, CPoint))
MARLEVO_DEFAULT_HANDLER(OnNcLButtonUp(UINT, CPoint))
MARLEVO_DEFAULT_HANDLER(OnNcLButtonDblClk(UINT, CPoint))
MARLEVO_DEFAULT_HANDLER(OnNcRButtonDown(UINT, CPoint))
MARLEVO_DEFAULT_HANDLER(OnNcRButtonUp(UINT, CPoint))
MARLEVO_DEFAULT_HANDLER(OnNcMouseMove(UINT, CPoint))
MARLEVO_DEFAULT_HANDLER(OnNcMouseHover(UINT, CPoint))
MARLEVO_DEFAULT_HANDLER(OnMouseHWheel(UINT, short, CPoint))
MARLEVO_DEFAULT_HANDLER(OnKeyDown(UINT, UINT, UINT))
MARLEVO_DEFAULT_HANDLER(OnKeyUp(UINT, UINT, UINT))
MARLEVO_DEFAULT_HANDLER(OnChar(UINT, UINT, UINT))
MARLEVO_DEFAULT_HANDLER(OnSysKeyDown(UINT, UINT, UINT))
MARLEVO_DEFAULT_HANDLER(OnSysKeyUp(UINT, UINT, UINT))
MARLEVO_DEFAULT_HANDLER(OnSysChar(UINT, UINT, UINT))
MARLEVO_DEFAULT_HANDLER(OnSetFocus(CWnd*))
MARLEVO_DEFAULT_HANDLER(OnKillFocus(CWnd*))
MARLEVO_DEFAULT_HANDLER(OnCaptureChanged(CWnd*))
MARLEVO_DEFAULT_HANDLER(OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*))
MARLEVO_DEFAULT_HANDLER(OnActivate(UINT, CWnd*, BOOL))
MARLEVO_DEFAULT_HANDLER(OnActivateApp(BOOL, DWORD))
MARLEVO_DEFAULT_HANDLER(OnShowWindow(BOOL, UINT))
MARLEVO_DEFAULT_HANDLER(OnGetMinMaxInfo(MINMAXINFO*))
MARLEVO_DEFAULT_HANDLER(OnWindowPosChanging(WINDOWPOS*))
MARLEVO_DEFAULT_HANDLER(OnWindowPosChanged(WINDOWPOS*))
MARLEVO_DEFAULT_HANDLER(OnContextMenu(CWnd*, CPoint))
MARLEVO_DEFAULT_HANDLER(OnSysCommand(UINT, LPARAM))
MARLEVO_DEFAULT_HANDLER(OnSettingChange(UINT, LPCSTR))
MARLEVO_DEFAULT_HANDLER(OnEnable(BOOL))
MARLEVO_DEFAULT_HANDLER(OnEnterMenuLoop(BOOL))
MARLEVO_DEFAULT_HANDLER(OnExitMenuLoop(BOOL))
MARLEVO_DEFAULT_HANDLER(OnStyleChanging(int, LPSTYLESTRUCT))
MARLEVO_DEFAULT_HANDLER(OnStyleChanged(int, LPSTYLESTRUCT))
MARLEVO_DEFAULT_HANDLER(OnInitMenuPopup(CMenu*, UINT, BOOL))
MARLEVO_DEFAULT_HANDLER(OnInitMenu(CMenu*))
MARLEVO_DEFAULT_HANDLER(OnMenuSelect(UINT, UINT, HMENU))
MARLEVO_DEFAULT_HANDLER(OnSizing(UINT, LPRECT))
MARLEVO_DEFAULT_HANDLER(OnMoving(UINT, LPRECT))
MARLEVO_DEFAULT_HANDLER(OnEnterIdle(UINT, CWnd*))
MARLEVO_DEFAULT_HANDLER(OnPrintClient(CDC*, UINT))
#undef MARLEVO_DEFAULT_HANDLER

BOOL CWnd::OnEraseBkgnd(CDC*)
{
    // Nonzero says the background is erased; zero leaves it marked, and BeginPaint then reports it
    // in fErase.
    return BOOL(Default());
}
BOOL CWnd::OnMouseWheel(UINT, short, CPoint)
{
    // The system's default procedure passes an unused wheel turn up to the parent window.
    return BOOL(Default());
}
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT)
{
    return BOOL(Default());
}
int CWnd::OnMouseActivate(CWnd*, UINT, UINT)
{
    return int(Default());
}
LRESULT CWnd::OnNcHitTest(CPoint)
{
    return Default();
}
BOOL CWnd::OnNcActivate(BOOL)
{
    // When the window is being deactivated, FALSE would stop the title bar from changing.
    return BOOL(Default());
}
LRESULT CWnd::OnMenuChar(UINT, UINT, CMenu*)
{
    return Default();
}
UINT CWnd::OnGetDlgCode()
{
    // The bits tell a dialog which keys the control wants for itself, such as arrows or Tab.
    return UINT(Default());
}
