/*
 * Drives a Windows tooltip window by turning calls into TTM_ messages. A tool is identified by a
 * window and an id, and ToolRecord turns that pair into the TOOLINFOA key that adding, deleting,
 * reading and updating share. The window must be created before tools are added, and later calls
 * must pass the same window and id as AddTool did, or the control will not find the tool. Text is
 * either a string pointer or a string resource id with the module that holds it.
 */
#include "platform/afxwin/CToolTipCtrl.h"

#include <vector>

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

namespace {

// Size in chars of the buffer GetText offers the control, terminator included, so at most 1023
// chars come back.
constexpr int kTextBuffer = 1024;

}  // namespace

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style)
{
    return CreateEx(parent, style, 0);
}

BOOL CToolTipCtrl::CreateEx(CWnd* parent, DWORD style, DWORD exStyle)
{
    // WS_POPUP is added whatever the caller passes, as a tooltip is a top-level window. Position
    // and size stay at their defaults because the control places itself when it shows a tip.
    return CWnd::CreateEx(exStyle, TOOLTIPS_CLASSA, nullptr, WS_POPUP | style, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, parent ? parent->GetSafeHwnd() : nullptr, nullptr);
}

TOOLINFOA CToolTipCtrl::ToolRecord(CWnd* window, UINT_PTR toolId)
{
    TOOLINFOA info{};
    info.cbSize = sizeof info;
    const HWND hwnd = window ? window->GetSafeHwnd() : nullptr;
    // With id 0 the tool is a whole window: uId carries its handle, TTF_IDISHWND says so, and hwnd
    // is the parent that gets the notifications. With any other id, hwnd is the window itself and
    // uId is the plain number.
    if (toolId == 0) {
        info.hwnd = hwnd ? ::GetParent(hwnd) : nullptr;
        info.uFlags = TTF_IDISHWND;
        info.uId = reinterpret_cast<UINT_PTR>(hwnd);
    } else {
        info.hwnd = hwnd;
        info.uId = toolId;
    }
    return info;
}

BOOL CToolTipCtrl::AddTool(CWnd* window, LPCSTR text, LPCRECT toolRect, UINT_PTR toolId)
{
    if (!window || !window->GetSafeHwnd())
        return FALSE;
    TOOLINFOA info = ToolRecord(window, toolId);
    // Added with |= so that the TTF_IDISHWND that ToolRecord may have set survives.
    info.uFlags |= TTF_SUBCLASS;
    info.lpszText = const_cast<LPSTR>(text);
    // Without a rectangle, a tool with an id covers the whole client area as it is now; a later
    // resize does not change it, so SetToolRect must follow. For id 0 the rectangle stays empty,
    // since the control ignores it under TTF_IDISHWND.
    if (toolRect)
        info.rect = *toolRect;
    else if (toolId != 0)
        ::GetClientRect(window->GetSafeHwnd(), &info.rect);
    return BOOL(SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info)));
}

BOOL CToolTipCtrl::AddTool(CWnd* window, UINT textId, LPCRECT toolRect, UINT_PTR toolId)
{
    if (!window || !window->GetSafeHwnd())
        return FALSE;
    TOOLINFOA info = ToolRecord(window, toolId);
    info.uFlags |= TTF_SUBCLASS;
    // String resources are stored in blocks of 16, numbered from 1, so the module is looked up by
    // block: id 100 gives (100 >> 4) + 1 = 7, the block with ids 96 to 111.
    info.hinst = AfxFindResourceHandle(MAKEINTRESOURCEA((textId >> 4) + 1), RT_STRING);
    info.lpszText = MAKEINTRESOURCEA(textId);
    if (toolRect)
        info.rect = *toolRect;
    else if (toolId != 0)
        ::GetClientRect(window->GetSafeHwnd(), &info.rect);
    return BOOL(SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info)));
}

void CToolTipCtrl::DelTool(CWnd* window, UINT_PTR toolId)
{
    TOOLINFOA info = ToolRecord(window, toolId);
    SendMessage(TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::GetText(CString& text, CWnd* window, UINT_PTR toolId) const
{
    // Zero-filled, so text ends up empty when the control writes nothing.
    std::vector<char> buffer(kTextBuffer, '\0');
    TOOLINFOA info = ToolRecord(window, toolId);
    info.lpszText = buffer.data();
    SendMessage(TTM_GETTEXTA, buffer.size(), reinterpret_cast<LPARAM>(&info));
    text = buffer.data();
}

BOOL CToolTipCtrl::GetToolInfo(TOOLINFOA& info, CWnd* window, UINT_PTR toolId) const
{
    // Saved across the overwrite below: the caller's lpszText is where the control writes the
    // text, while the other fields passed in are discarded.
    LPSTR buffer = info.lpszText;
    info = ToolRecord(window, toolId);
    info.lpszText = buffer;
    return BOOL(SendMessage(TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&info)));
}

void CToolTipCtrl::SetToolInfo(LPTOOLINFOA info)
{
    SendMessage(TTM_SETTOOLINFOA, 0, reinterpret_cast<LPARAM>(info));
}

void CToolTipCtrl::SetToolRect(CWnd* window, UINT_PTR toolId, LPCRECT rect)
{
    TOOLINFOA info = ToolRecord(window, toolId);
    if (rect)
        info.rect = *rect;
    SendMessage(TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&info));
}

int CToolTipCtrl::GetToolCount() const
{
    return int(SendMessage(TTM_GETTOOLCOUNT));
}

BOOL CToolTipCtrl::HitTest(CWnd* window, CPoint point, LPTOOLINFOA info) const
{
    TTHITTESTINFOA hit{};
    hit.hwnd = window ? window->GetSafeHwnd() : nullptr;
    hit.pt = point;
    // The control checks cbSize to tell which TOOLINFO layout it was given, so it must be set
    // before the message is sent.
    hit.ti.cbSize = sizeof hit.ti;
    if (!SendMessage(TTM_HITTESTA, 0, reinterpret_cast<LPARAM>(&hit)))
        return FALSE;
    // Written only on a hit, so a miss leaves the caller's record as it was; null is allowed when
    // just the answer matters.
    if (info)
        *info = hit.ti;
    return TRUE;
}

void CToolTipCtrl::RelayEvent(LPMSG message)
{
    SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(message));
}

void CToolTipCtrl::UpdateTipText(LPCSTR text, CWnd* window, UINT_PTR toolId)
{
    TOOLINFOA info = ToolRecord(window, toolId);
    info.lpszText = const_cast<LPSTR>(text);
    SendMessage(TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::UpdateTipText(UINT textId, CWnd* window, UINT_PTR toolId)
{
    TOOLINFOA info = ToolRecord(window, toolId);
    info.hinst = AfxFindResourceHandle(MAKEINTRESOURCEA((textId >> 4) + 1), RT_STRING);
    info.lpszText = MAKEINTRESOURCEA(textId);
    SendMessage(TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::Activate(BOOL activate)
{
    SendMessage(TTM_ACTIVATE, WPARAM(activate));
}

void CToolTipCtrl::SetDelayTime(UINT delay)
{
    // TTDT_AUTOMATIC derives the initial, reshow and autopop times from this one value in
    // milliseconds. Only the low 16 bits of the delay are sent.
    SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, MAKELPARAM(delay, 0));
}

void CToolTipCtrl::SetDelayTime(DWORD which, int delay)
{
    SendMessage(TTM_SETDELAYTIME, which, MAKELPARAM(delay, 0));
}

int CToolTipCtrl::GetDelayTime(DWORD which) const
{
    return int(SendMessage(TTM_GETDELAYTIME, which));
}

int CToolTipCtrl::SetMaxTipWidth(int width)
{
    // Setting a width also lets the tip break its text over several lines; the previous width is
    // returned.
    return int(SendMessage(TTM_SETMAXTIPWIDTH, 0, width));
}

int CToolTipCtrl::GetMaxTipWidth() const
{
    return int(SendMessage(TTM_GETMAXTIPWIDTH));
}

void CToolTipCtrl::SetMargin(LPRECT rect)
{
    SendMessage(TTM_SETMARGIN, 0, reinterpret_cast<LPARAM>(rect));
}

void CToolTipCtrl::GetMargin(LPRECT rect) const
{
    SendMessage(TTM_GETMARGIN, 0, reinterpret_cast<LPARAM>(rect));
}

void CToolTipCtrl::SetTipBkColor(COLORREF color)
{
    // Tooltip colours travel in wParam, unlike the tree control's, which go in lParam.
    SendMessage(TTM_SETTIPBKCOLOR, color);
}

void CToolTipCtrl::SetTipTextColor(COLORREF color)
{
    SendMessage(TTM_SETTIPTEXTCOLOR, color);
}

COLORREF CToolTipCtrl::GetTipBkColor() const
{
    return COLORREF(SendMessage(TTM_GETTIPBKCOLOR));
}

COLORREF CToolTipCtrl::GetTipTextColor() const
{
    return COLORREF(SendMessage(TTM_GETTIPTEXTCOLOR));
}

BOOL CToolTipCtrl::SetTitle(UINT icon, LPCSTR title)
{
    return BOOL(SendMessage(TTM_SETTITLEA, icon, reinterpret_cast<LPARAM>(title)));
}

BOOL CToolTipCtrl::GetCurrentTool(LPTOOLINFOA info) const
{
    return BOOL(SendMessage(TTM_GETCURRENTTOOLA, 0, reinterpret_cast<LPARAM>(info)));
}

void CToolTipCtrl::Pop()
{
    SendMessage(TTM_POP);
}

void CToolTipCtrl::Update()
{
    SendMessage(TTM_UPDATE);
}
