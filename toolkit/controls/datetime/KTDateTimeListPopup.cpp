/*
 * Hosts the date-time list in a popup window and runs it modally. The constructor copies the
 * options into the list before any window exists, and creation then applies what needs a window,
 * such as the font and the mouse capture. ShowDateTimeListPopup pumps messages until the popup
 * window is gone, while the window procedure passes keys and clicks to the list. The answer
 * travels through the shared PopupResult, which is cleared at the start and read once the loop has
 * ended.
 */
#include "toolkit/controls/datetime/KTDateTimeListPopup.h"

#include "platform/afxwin/CWinThread.h"
#include "toolkit/controls/datetime/KTDateTimeCtrl.h"
#include "toolkit/core/KTGlobalUtils.h"

IMPLEMENT_DYNAMIC(CKTDateTimeListPopup, CKTPopupMenu)

CKTDateTimeListPopup::CKTDateTimeListPopup(const COleDateTime& value, const CKTDateTimeListOptions* options,
                                           HFONT font)
    : CKTPopupMenu(m_wndList), m_hListFont(font)
{
    const CKTDateTimeListOptions defaults;
    const CKTDateTimeListOptions& o = options != nullptr ? *options : defaults;
    m_wndList.SetVisualManagerStyle(o.m_bVisualManagerStyle);
    m_wndList.SetDate(value, FALSE);
    m_wndList.SetMode(o.m_nMode, FALSE, o.m_bTimePage);
    m_wndList.SetMonthFormat(o.m_nMonthFormat, FALSE);
    m_wndList.SetDateOrder(o.m_nDateOrder, FALSE);
    m_wndList.Set12HourClock(o.m_n12HourClock, FALSE);
    m_wndList.SetSingleDateColumn(o.m_bSingleDateColumn, FALSE);
    m_wndList.SetSingleTimeColumn(o.m_bSingleTimeColumn, FALSE);
    m_wndList.SetYearRange(o.m_nFirstYear, o.m_nLastYear);
    m_wndList.SetCaptions(o.m_strOk, o.m_strCancel, o.m_strToday, o.m_bTodayButton);
    m_bCaptureMouse = o.m_bCaptureMouse;
}

int CKTDateTimeListPopup::OnCreatePopup(LPCREATESTRUCT create)
{
    // The base class must handle WM_CREATE first, because the list's window is expected to exist
    // right after it. Returning -1 makes the window creation fail.
    const LRESULT created = CKTPopupMenu::WindowProc(WM_CREATE, 0, reinterpret_cast<LPARAM>(create));
    if (created == -1 || m_wndList.GetSafeHwnd() == nullptr) return -1;
    CWnd* parent = GetParent();
    // Takes over a right-to-left layout from the parent.
    if (parent != nullptr && (parent->GetExStyle() & WS_EX_LAYOUTRTL) != 0) ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    m_wndList.SetOwner(parent);
    m_wndList.SetBarStyle(m_wndList.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);
    if (m_hListFont != nullptr && CKTGlobalUtils::ValidateFontHandle(m_hListFont) && m_hListFont != nullptr) {
        // The font can only be sent once the list has its window. Row height and column widths
        // depend on it, so the popup is laid out again afterwards.
        m_wndList.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_hListFont), TRUE);
        LayoutAndPosition();
    }
    if (m_bCaptureMouse) SetCapture();
    return 0;
}

LRESULT CKTDateTimeListPopup::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: return OnCreatePopup(reinterpret_cast<LPCREATESTRUCT>(lParam));
    case WM_KEYDOWN:
        if (wParam == VK_RETURN) {
            // The value must be committed before the close, since the modal loop reads the result
            // as soon as the window is gone.
            m_wndList.CommitValue();
            SendMessage(WM_CLOSE);
            return 0;
        }
        // Keys the list does not use fall through to the popup menu's own handling.
        if (m_wndList.OnListKey(static_cast<UINT>(wParam))) {
            m_wndList.RedrawWindow();
            return 0;
        }
        break;
    case WM_LBUTTONDOWN: {
        CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        // The click arrives in the popup's client coordinates, while the list tests it against its
        // own.
        MapWindowPoints(&m_wndList, &point, 1);
        if (m_wndList.OnListMouseDown(point)) return 0;
        break;
    }
    default: break;
    }
    return CKTPopupMenu::WindowProc(message, wParam, lParam);
}

namespace {

// Without options the owner's font is used. Otherwise the large font wins over the owner's, and
// null means that no font is sent to the list at all.
HFONT PopupFont(CWnd* owner, const CKTDateTimeListOptions* options)
{
    if (options == nullptr) return reinterpret_cast<HFONT>(owner->SendMessage(WM_GETFONT));
    if (options->m_bLargeFont) return static_cast<HFONT>(globalUtils.GetLargeFont(owner->GetSafeHwnd()).GetSafeHandle());
    if (options->m_bOwnerFont) return reinterpret_cast<HFONT>(owner->SendMessage(WM_GETFONT));
    return nullptr;
}

void ForgetPopup(CWnd* owner, HWND ownerWindow)
{
    // The window handle is tested before the pointer is touched, because the owner object may have
    // gone together with its window.
    if (!::IsWindow(ownerWindow)) return;
    if (auto* control = dynamic_cast<CKTDateTimeCtrl*>(owner)) control->SetOpenListPopup(nullptr);
}

}  // namespace

DATE ShowDateTimeListPopup(CWnd* owner, const COleDateTime& value, int x, int y,
                           const CKTDateTimeListOptions* options)
{
    // Cleared first, so that every way of closing without a commit yields 0 instead of an earlier
    // popup's value.
    CKTDateTimeList::PopupResult() = COleDateTime(0.0);
    CWinThread* thread = AfxGetThread();
    if (thread == nullptr || owner == nullptr || owner->GetSafeHwnd() == nullptr) return 0;
    // The handle is kept because the owner can be destroyed while messages are pumped, after which
    // its pointer must not be used.
    const HWND ownerWindow = owner->GetSafeHwnd();
    auto* popup = new CKTDateTimeListPopup(value, options, PopupFont(owner, options));
    if (!popup->CreatePopup(owner, x, y, nullptr, FALSE, TRUE)) {
        // The popup is deleted here only when its creation failed. Once the loop runs, only the
        // window handle is used.
        delete popup;
        return 0;
    }
    const HWND popupWindow = popup->GetSafeHwnd();
    if (auto* control = dynamic_cast<CKTDateTimeCtrl*>(owner)) control->SetOpenListPopup(popupWindow);
    CRect rect;
    popup->GetWindowRect(rect);
    popup->RedrawShadow(&rect);
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    LONG idle = 0;
    while (::IsWindow(popupWindow)) {
        MSG msg;
        bool took = false;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            took = true;
            if (msg.message == WM_QUIT) {
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                ForgetPopup(owner, ownerWindow);
                return 0;
            }
            // Checked for each message, since any earlier one may have destroyed the owner. The
            // popup is then closed and the message not dispatched.
            if (!::IsWindow(ownerWindow)) {
                if (::IsWindow(popupWindow)) ::DestroyWindow(popupWindow);
                return 0;
            }
            if (!::IsWindow(popupWindow)) break;
            if (!thread->PreTranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessage(&msg);
            }
            if (thread->IsIdleMessage(&msg)) idle = 0;
        }
        if (!::IsWindow(popupWindow)) break;
        if (!::IsWindow(ownerWindow)) {
            ::DestroyWindow(popupWindow);
            return 0;
        }
        // Idle work runs only in a pass that found no message. The loop sleeps when OnIdle reports
        // nothing more to do; after a pass with messages it looks at the queue again first.
        if (took || !thread->OnIdle(idle++)) {
            if (!took) ::WaitMessage();
        }
    }
    ForgetPopup(owner, ownerWindow);
    return CKTDateTimeList::PopupResult().m_dt;
}
