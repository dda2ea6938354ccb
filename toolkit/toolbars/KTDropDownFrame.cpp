/*
 * Shows a copy of a toolbar in a small popup frame beside the button that opened it. Create opens
 * an empty window, whose WM_CREATE builds the copy, fills it from the source and lets RecalcLayout
 * size and place the frame. Closing runs through DestroyWindow, called directly or by a posted
 * message; the button is told on the way and the frame then deletes itself. A shared list of open
 * frames lets a toolbar or button find and close its own.
 */
#include "toolkit/toolbars/KTDropDownFrame.h"

#include <algorithm>
#include <vector>

#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/afxwin/WindowDc.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTDowncast.h"
#include "toolkit/toolbars/KTDropDownToolBar.h"
#include "toolkit/toolbars/KTDropDownToolbarButton.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTWorkArea.h"

IMPLEMENT_DYNCREATE(CKTDropDownFrame, CMiniFrameWnd)

namespace {

constexpr DWORD kVerticalCopyStyle = 0x50005000;    // child, visible, docked left and right
constexpr DWORD kHorizontalCopyStyle = 0x5000A000;  // child, visible, docked top and bottom
constexpr int kInsideClient = 5;
constexpr int kAboveButtonGap = 4;
// The number is registered at run time and is the same for every user of this string, so it does
// not collide with other window messages.
const UINT kCloseMessage = ::RegisterWindowMessageA("MarlevoDropDownFrameClose");

// The open frames, so that a toolbar or button going away closes its own.
std::vector<CKTDropDownFrame*>& OpenFrames()
{
    // Built at the first call, so it can be used whatever the order in which static objects start.
    static std::vector<CKTDropDownFrame*> frames;
    return frames;
}

// Null when there is no button or when its parent is not a control bar; callers treat that as
// having no bar.
CKTBaseControlBar* BarOf(const CKTDropDownToolbarButton* button)
{
    return button != nullptr ? DYNAMIC_DOWNCAST(CKTBaseControlBar, button->m_pWndParent) : nullptr;
}

void CloseWhere(bool (*matches)(const CKTDropDownFrame&, const void*), const void* what)
{
    // Closing changes the list: take a copy and look each frame up again.
    const std::vector<CKTDropDownFrame*> frames = OpenFrames();
    for (CKTDropDownFrame* frame : frames) {
        auto& open = OpenFrames();
        // The list is searched before the test runs, because a frame closed earlier in this loop
        // may have taken this one with it, and its pointer must then not be followed.
        if (std::find(open.begin(), open.end(), frame) == open.end() || !matches(*frame, what)) continue;
        frame->DestroyWindow();
    }
}

}  // namespace

CKTDropDownFrame::CKTDropDownFrame() = default;

CKTDropDownFrame::~CKTDropDownFrame()
{
    auto& open = OpenFrames();
    // Erased here too, for a frame that goes without its window's destroy message; a second
    // removal finds nothing and does no harm.
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
    if (m_pCopy == nullptr) return;
    // The copy lets go of the source's buttons first, before its window and the object itself go.
    m_pCopy->ReleaseSourceButtons();
    if (m_bDestroyToolbar && m_pCopy->GetSafeHwnd() != nullptr) m_pCopy->DestroyWindow();
    delete m_pCopy;
}

int CKTDropDownFrame::OpenFrameCount()
{
    return int(OpenFrames().size());
}

void CKTDropDownFrame::CloseFramesOf(const CKTDropDownToolBar* toolbar)
{
    CloseWhere(
        [](const CKTDropDownFrame& frame, const void* what) {
            return frame.m_pSource == what || frame.m_pCopy == what;
        },
        toolbar);
}

void CKTDropDownFrame::CloseFramesOf(const CKTDropDownToolbarButton* button)
{
    CloseWhere(
        [](const CKTDropDownFrame& frame, const void* what) {
            if (frame.m_pParentButton != what) return false;
            // Cleared before the window is destroyed, so that neither OnDestroyFrame nor
            // PostNcDestroy calls into the button.
            const_cast<CKTDropDownFrame&>(frame).m_pParentButton = nullptr;  // the button is going away
            return true;
        },
        button);
}

// The frame must come from the heap. A null source returns FALSE and leaves the frame to the
// caller, but after a failed window creation the frame is already deleted. The source, the
// position and the parent button have to be set before the window is made, as the layout reads
// them during creation.
BOOL CKTDropDownFrame::Create(CWnd* window, int x, int y, CKTDropDownToolBar* source)
{
    if (source == nullptr) return FALSE;
    m_pSource = source;
    // Both coordinates at -1 ask for a place just inside the window: a client area starting at
    // (100, 200) on the screen gives (105, 205). Without a window it is (0, 0).
    if (x == -1 && y == -1) {
        CPoint inside(0, 0);
        if (window != nullptr && window->GetSafeHwnd() != nullptr) {
            window->ClientToScreen(&inside);
            inside.Offset(kInsideClient, kInsideClient);
        }
        x = inside.x;
        y = inside.y;
    }
    m_x = x;
    m_y = y;
    LPCSTR className = AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    DWORD exStyle = 0;
    CWnd* owner = nullptr;
    if (window != nullptr && window->GetSafeHwnd() != nullptr) {
        if ((window->GetExStyle() & WS_EX_LAYOUTRTL) != 0) exStyle |= WS_EX_LAYOUTRTL;
        owner = window->GetOwner();
    }
    // Listed before the window is created, so that after a failure a missing entry shows that the
    // frame has already been deleted.
    OpenFrames().push_back(this);
    // The rectangle is empty because RecalcLayout gives the real size while the window is being
    // created.
    if (!CMiniFrameWnd::CreateEx(exStyle, className, m_strTitle, WS_POPUP, CRect(x, y, x, y), owner, 0)) {
        // A window that went again deleted the frame (and its entry); one
        // that never existed leaves both here.
        auto& open = OpenFrames();
        // Only the address is compared here; no member may be read until the entry is found.
        const auto listed = std::find(open.begin(), open.end(), this);
        if (listed != open.end()) {
            open.erase(listed);
            delete this;
        }
        return FALSE;
    }
    ShowWindow(SW_SHOWNOACTIVATE);
    return TRUE;
}

BOOL CKTDropDownFrame::ButtonBarIsHorizontal() const
{
    const CKTBaseControlBar* bar = BarOf(m_pParentButton);
    // A button without a control bar counts as being on a horizontal one.
    return bar == nullptr || bar->IsHorizontal();
}

int CKTDropDownFrame::OnCreateFrame()
{
    // Made from the source's run-time class, so a derived toolbar gets a copy of its own kind. A
    // failure returns -1, which stops the window's creation.
    CObject* made = m_pSource->GetRuntimeClass()->CreateObject();
    m_pCopy = dynamic_cast<CKTDropDownToolBar*>(made);
    if (m_pCopy == nullptr) {
        delete made;
        return -1;
    }
    // The copy runs across the bar: a horizontal bar drops a vertical copy, and a vertical bar a
    // horizontal one.
    const DWORD style = ButtonBarIsHorizontal() ? kVerticalCopyStyle : kHorizontalCopyStyle;
    if (!m_pCopy->CreateWithStyles(this, CKTToolBar::kFlatStyle, style, CRect(1, 1, 1, 1), kCopyId)) {
        delete m_pCopy;
        m_pCopy = nullptr;
        return -1;
    }
    // The copy needs its window before it takes the buttons, and the layout needs the buttons to
    // measure.
    m_pCopy->ShowButtonsOf(*m_pSource, *this);
    RecalcLayout();
    // Mouse input now goes to the copy, including the release of the press that opened the frame.
    m_pCopy->SetCapture();
    return 0;
}

void CKTDropDownFrame::RecalcLayout(BOOL)
{
    if (m_pCopy == nullptr || m_pCopy->GetSafeHwnd() == nullptr) return;
    const BOOL verticalCopy = ButtonBarIsHorizontal();
    m_pCopy->LayoutButtons();
    CSize size = m_pCopy->CalcLayoutSize(verticalCopy);
    // The copy's margins lie outside its client area, where the buttons are.
    CRect inner(0, 0, 0, 0);
    m_pCopy->CalcInnerRect(inner, m_pCopy->IsHorizontal());
    // The margins are measured on an empty rectangle: a result with left 3 and right -3 adds 6 to
    // the width.
    size.cx += kExtraWidth + inner.left - inner.right;
    size.cy += kExtraHeight + inner.top - inner.bottom;
    const CRect work = KTWorkAreaAt(CPoint(m_x, m_y));
    int x = m_x, y = m_y;
    // Past the right edge, the frame of a vertical bar moves to the bar's left side. Otherwise it
    // ends one pixel inside the work area: 100 wide with an edge at 1920, it starts at 1819.
    if (x + size.cx > work.right) {
        const CKTBaseControlBar* bar = BarOf(m_pParentButton);
        if (bar != nullptr && !bar->IsHorizontal()) {
            CRect barRect;
            bar->GetWindowRect(&barRect);
            x = barRect.left - size.cx;
        } else {
            x = work.right - size.cx - 1;
        }
    }
    // Past the bottom the frame moves above its button: from 1000, with a frame 200 high and a
    // button 22 high, the top becomes 1000 - 200 - 26 = 774. Without a button it stays at 0 or
    // below on the screen.
    if (y + size.cy > work.bottom) {
        y -= size.cy;
        if (m_pParentButton != nullptr)
            y -= m_pParentButton->Rect().Height() + kAboveButtonGap;
        else
            y = std::max(y, 0);
    }
    SetWindowPos(nullptr, x, y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Posted because closing deletes the frame, and the caller may still be running inside it.
void CKTDropDownFrame::CloseLater()
{
    if (GetSafeHwnd() != nullptr) PostMessage(kCloseMessage);
}

void CKTDropDownFrame::OnPaintFrame()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillRect(client, &KTGetGlobalData().brBarFace);
    if (m_pCopy != nullptr) CKTVisualManager::Current()->DrawMiniFrameCaptionBorder(&dc, m_pCopy, client);
}

void CKTDropDownFrame::OnDestroyFrame()
{
    // Taken off the list before the button is told, so nothing called from there finds a frame
    // that is half gone.
    auto& open = OpenFrames();
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
    CKTDropDownToolbarButton* button = m_pParentButton;
    if (button == nullptr) return;
    button->OnFrameClosing();
    CWnd* parent = button->m_pWndParent;
    if (DYNAMIC_DOWNCAST(CKTToolBar, parent) == nullptr || parent->GetSafeHwnd() == nullptr) return;
    // The bar that was pressed for the button hears the release that the
    // frame took from it; it runs nothing for the button.
    CPoint cursor;
    ::GetCursorPos(&cursor);
    parent->ScreenToClient(&cursor);
    button->m_bSwallowRelease = TRUE;
    // Sent, not posted, so that the whole handling of the release happens while the flag is set.
    parent->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(cursor.x, cursor.y));
    button->m_bSwallowRelease = FALSE;
}

void CKTDropDownFrame::PostNcDestroy()
{
    // The button is told before the base call, as no member can be used after it.
    if (m_pParentButton != nullptr) m_pParentButton->OnCancelMode();
    CMiniFrameWnd::PostNcDestroy();  // deletes the frame
}

LRESULT CKTDropDownFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Tested outside the switch because the number is known only at run time. It returns at once,
    // since the frame no longer exists after DestroyWindow.
    if (message == kCloseMessage) {
        DestroyWindow();
        return 0;
    }
    switch (message) {
    case WM_CREATE: {
        const LRESULT created = CMiniFrameWnd::WindowProc(message, wParam, lParam);
        // The base class handles creation first, and the copy is built only if that succeeded.
        return created == -1 ? -1 : OnCreateFrame();
    }
    case WM_SIZE:
        // Sizes also arrive before the copy exists, during creation; from then on it fills the
        // client area inside the border.
        if (m_pCopy != nullptr && m_pCopy->GetSafeHwnd() != nullptr) {
            CRect client;
            GetClientRect(&client);
            client.DeflateRect(kBorder, kBorder);
            m_pCopy->SetWindowPos(nullptr, client.left, client.top, client.Width(), client.Height(),
                                  SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return 0;
    case WM_PAINT:
        OnPaintFrame();
        return 0;
    case WM_ERASEBKGND: {
        CRect client;
        GetClientRect(&client);
        ::FillRect(reinterpret_cast<HDC>(wParam), &client, KTGetGlobalData().brBarFace);
        return TRUE;
    }
    case WM_MOUSEACTIVATE:
        // A click in the frame works without making it the active window.
        return MA_NOACTIVATE;
    case WM_ACTIVATEAPP:
        // Leaving the application closes the frame, except while toolbars are being customised.
        // The close is posted, so the base class can still handle this message on a living frame.
        if (wParam == FALSE && !KTToolBarClass::IsCustomizeMode()) CloseLater();
        break;
    case WM_DESTROY:
        // Runs before the base class, while the window and its link to the button still exist.
        OnDestroyFrame();
        break;
    default:
        break;
    }
    return CMiniFrameWnd::WindowProc(message, wParam, lParam);
}
