/*
 * Lays out and paints the content of a popup window: an icon, a heading, a text and a link.
 * CreateFromParams and UpdateContent set the fields and then call LayoutContent, which creates or
 * moves the child controls and leaves the needed size in m_sizeDlg. Icon controls are hidden and
 * only hold an image and its place, which PaintBackground draws. PaintContent serves the window's
 * own painting, print requests and the background under children. The parent popup window, when
 * there is one, is asked first for commands and colours.
 */
#include "toolkit/toolbars/KTPopupDlg.h"

#include <algorithm>

#include "toolkit/controls/KTPopupWindow.h"
#include "toolkit/controls/KTStatic.h"
#include "toolkit/core/KTChildBackground.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/KTButton.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNCREATE(CKTPopupDlg, CKTDialog)

namespace {

constexpr int kIconGap = 10;
constexpr int kHeadingBox = 1000;
constexpr UINT kPrintClient = 0x0318;   // WM_PRINTCLIENT
constexpr LPARAM kPrintClientFlag = 0x4;  // PRF_CLIENT

BOOL IsIconStatic(HWND window)
{
    char name[16] = {};
    ::GetClassNameA(window, name, sizeof name);
    // The type of a static control is a number in the low style bits, not a set of flags, so the
    // whole field is compared.
    return lstrcmpiA(name, "Static") == 0 && (::GetWindowLongA(window, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
}

// Texts longer than the limit keep their first 511 characters and "...".
void Cut(CString& text)
{
    if (text.GetLength() > CKTPopupDlg::kMaxText) text = text.Left(CKTPopupDlg::kMaxText - 1) + "...";
}

CSize IconSize(HICON icon)
{
    ICONINFO info{};
    if (icon == nullptr || !::GetIconInfo(icon, &info)) return CSize(0, 0);
    BITMAP bitmap{};
    // GetIconInfo hands out bitmap copies that the caller must delete, which happens below once
    // the size is known.
    HBITMAP source = info.hbmColor != nullptr ? info.hbmColor : info.hbmMask;
    ::GetObjectA(source, sizeof bitmap, &bitmap);
    // A monochrome icon has no colour bitmap, and its mask stacks two images: a mask of 32 by 64
    // means an icon of 32 by 32.
    CSize size(bitmap.bmWidth, info.hbmColor != nullptr ? bitmap.bmHeight : bitmap.bmHeight / 2);
    if (info.hbmColor != nullptr) ::DeleteObject(info.hbmColor);
    if (info.hbmMask != nullptr) ::DeleteObject(info.hbmMask);
    return size;
}

}  // namespace

CKTPopupDlg::CKTPopupDlg() = default;

CKTPopupDlg::~CKTPopupDlg() { delete m_pWndHeading; }

CKTPopupWindow* CKTPopupDlg::PopupWindow() const
{
    // Null before the window exists and when the parent is of another class, so callers need a
    // path without a popup window.
    return GetSafeHwnd() != nullptr ? dynamic_cast<CKTPopupWindow*>(GetParent()) : nullptr;
}

CWnd* CKTPopupDlg::GetHeadingStatic()
{
    return m_pWndHeading != nullptr && m_pWndHeading->GetSafeHwnd() != nullptr ? m_pWndHeading : nullptr;
}

BOOL CKTPopupDlg::CreateFromParams(const CKTPopupWindowParams& params, CKTPopupWindow* parent)
{
    SetUseToolkitResources(TRUE);
    // The fields are filled after the window exists, so OnInitDialog runs before any of them is
    // set; LayoutContent then makes the controls.
    if (!Create(kTemplateId, parent)) return FALSE;
    // Marks content built from parameters; UpdateContent refuses a dialog without this mark.
    m_bDefault = TRUE;
    m_hIcon = params.hIcon;
    m_strHeading = params.strHeading;
    m_strText = params.strText;
    m_strURL = params.strURL;
    m_nURLCmdID = params.nURLCmdID;
    m_bLink = params.bLink;
    m_nHorzMargin = params.nHorzMargin;
    m_nVertMargin = params.nVertMargin;
    LayoutContent();
    return TRUE;
}

CSize CKTPopupDlg::UpdateContent(const CString& heading, const CString& message, HICON icon)
{
    if (!m_bDefault || m_wndText.GetSafeHwnd() == nullptr) return CSize(0, 0);
    m_strText = message;
    // Heading and icon change only when a new one is given and its control already exists, so an
    // update replaces them but does not add them.
    if (!heading.IsEmpty() && GetHeadingStatic() != nullptr) m_strHeading = heading;
    if (icon != nullptr && m_wndIcon.GetSafeHwnd() != nullptr) m_hIcon = icon;
    LayoutContent();
    return m_sizeDlg;
}

BOOL CKTPopupDlg::IsActiveInForeground() const
{
    // The active flag settles the answer alone. Otherwise the main window must be visible, not
    // minimised and in the foreground, and the focus must be on the dialog or inside it.
    if (m_bIsActive) return TRUE;
    CWnd* main = AfxGetMainWnd();
    if (main == nullptr || !main->IsWindowVisible() || main->IsIconic() || ::GetForegroundWindow() != main->GetSafeHwnd())
        return FALSE;
    const HWND focus = ::GetFocus();
    return focus == GetSafeHwnd() || ::IsChild(GetSafeHwnd(), focus);
}

CRect CKTPopupDlg::WorkArea() const
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // A dialog that touches no monitor gets a null handle here, and the primary monitor's work
    // area is used instead.
    HMONITOR monitor = ::MonitorFromWindow(GetSafeHwnd(), MONITOR_DEFAULTTONULL);
    if (monitor != nullptr && ::GetMonitorInfoA(monitor, &info)) return CRect(info.rcWork);
    RECT work{};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    return CRect(work);
}

CSize CKTPopupDlg::GetTextSize(const CString& text)
{
    if (text.IsEmpty()) return CSize(0, 0);
    CClientDC dc(this);
    CGdiObject* previous = dc.SelectObject(&KTGetGlobalUtils().GetRegularFont(GetSafeHwnd()));
    const int height = std::max(1, KTGetGlobalUtils().GetTextHeight(GetSafeHwnd()));
    const CRect work = WorkArea();
    // The trial box grows by three line heights in width and one in height until the wrapped text
    // fits, which keeps long texts about three times as wide as high. With a line height of 16 the
    // boxes are 48 by 16, 96 by 32, 144 by 48. Passing the work area in either direction ends the
    // search.
    CRect box(0, 0, 3 * height, height), measured;
    for (;;) {
        // DrawText changes the rectangle it measures, so each round works on a copy and the trial
        // box stays comparable.
        measured = box;
        dc.DrawText(text, measured, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        if (measured.Height() <= box.Height() || box.Width() > work.Width() || box.Height() > work.Height()) break;
        box.right += 3 * height;
        box.bottom += height;
    }
    // The font is shared, so it is taken out of the device context before that context is
    // released.
    dc.SelectObject(previous);
    return CSize(box.Width() + m_nVertMargin / 2, measured.Height() + m_nHorzMargin / 2);
}

void CKTPopupDlg::LayoutContent()
{
    if (GetSafeHwnd() == nullptr) return;
    const HWND self = GetSafeHwnd();
    // The stored margins stay unscaled and are scaled anew in each layout, so repeated layouts do
    // not scale them twice.
    const int mx = KTGetGlobalUtils().ScaleIntForWindow(m_nHorzMargin, self);
    const int my = KTGetGlobalUtils().ScaleIntForWindow(m_nVertMargin, self);
    Cut(m_strText);
    Cut(m_strURL);
    const CSize message = GetTextSize(m_strText), link = GetTextSize(m_strURL);
    int width = std::max(message.cx, link.cx);
    int x = mx, iconPart = 0, iconHeight = 0;
    CFont& regular = KTGetGlobalUtils().GetRegularFont(self);

    const CSize icon = IconSize(m_hIcon);
    if (m_hIcon != nullptr) {
        const CRect rect(mx, my, mx + icon.cx, my + icon.cy);
        // Hidden: the background paints the icon.
        if (m_wndIcon.GetSafeHwnd() == nullptr) m_wndIcon.Create("", WS_CHILD | SS_ICON | SS_NOPREFIX, rect, this);
        else m_wndIcon.MoveWindow(rect);
        m_wndIcon.SetIcon(m_hIcon);
        m_wndIcon.MoveWindow(rect);
        iconPart = icon.cx + KTGetGlobalUtils().ScaleIntForWindow(kIconGap, self);
        // Heading, text and link start to the right of the icon: margin 10, icon 32 and gap 10
        // give x = 52 at normal scale.
        x = mx + iconPart;
        iconHeight = icon.cy + 2 * my;
    }
    int y = my;
    if (!m_strHeading.IsEmpty()) {
        const CRect box(x, my, x + kHeadingBox, my + kHeadingBox);
        // Created on first need and reused by later layouts; the destructor deletes it.
        if (m_pWndHeading == nullptr) m_pWndHeading = new CKTStatic;
        if (m_pWndHeading->GetSafeHwnd() == nullptr) m_pWndHeading->Create(m_strHeading, WS_CHILD | WS_VISIBLE, box, this);
        else {
            m_pWndHeading->SetWindowText(m_strHeading);
            m_pWndHeading->MoveWindow(box);
        }
        m_pWndHeading->SetMediumLargeFont(TRUE, TRUE);
        // A custom-coloured window gives the heading its accent colour.
        CKTPopupWindow* popup = PopupWindow();
        if (popup != nullptr && popup->UsesCustomColors() && popup->GetColors().clrAccent != COLORREF(-1))
            m_pWndHeading->m_clrText = popup->GetAccentColor();
        CRect heading;
        // The layout goes on with the rectangle the heading has after the font call, not with the
        // 1000 by 1000 box it was given.
        m_pWndHeading->GetWindowRect(heading);
        ScreenToClient(heading);
        if (m_hIcon != nullptr && icon.cy > heading.Height()) {
            // The icon sits on the heading's middle line.
            CRect rect(mx, my, mx + icon.cx, my + icon.cy);
            rect.OffsetRect(0, std::max(0, heading.CenterPoint().y - rect.CenterPoint().y));
            m_wndIcon.MoveWindow(rect);
        }
        y = heading.bottom + my;
        // A heading wider than the text and the link widens both, as their rectangles below use
        // this width.
        width = std::max(width, heading.Width());
    }
    if (!m_strText.IsEmpty()) {
        const CRect rect(x, y, x + width, y + message.cy);
        if (m_wndText.GetSafeHwnd() == nullptr) m_wndText.Create(m_strText, WS_CHILD | WS_VISIBLE | SS_NOPREFIX, rect, this);
        else {
            m_wndText.SetWindowText(m_strText);
            m_wndText.MoveWindow(rect);
        }
        m_wndText.SetFont(&regular);
        y = rect.bottom + my;
    }
    if (!m_strURL.IsEmpty()) {
        const CRect rect(x, y, x + width, y + link.cy);
        if (m_btnURL.GetSafeHwnd() == nullptr) {
            // Without the link flag the popup window's link handler takes the click.
            m_btnURL.m_bDefaultClickProcess = !m_bLink;
            m_btnURL.Create(m_strURL, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, rect, this, m_nURLCmdID);
            // The colours are set once, at creation; later layouts change only the text, place and
            // font.
            if (CKTPopupWindow* popup = PopupWindow()) m_btnURL.SetColors(popup->GetLinkColor(FALSE), popup->GetLinkColor(TRUE));
        } else {
            m_btnURL.SetWindowText(m_strURL);
            m_btnURL.MoveWindow(rect);
        }
        m_btnURL.SetFont(&regular);
        y = rect.bottom + my;
    }
    // y already includes the lower margin, and the icon column has its own two. With margins of
    // 10, a width of 200 and a 32-pixel icon, the result is 200 + 20 + 42 = 262 wide and at least
    // 52 high.
    m_sizeDlg = CSize(width + 2 * mx + iconPart, std::max(iconHeight, y));
}

BOOL CKTPopupDlg::OnInitDialog()
{
    const BOOL answer = CKTDialog::OnInitDialog();
    for (HWND child = ::GetWindow(GetSafeHwnd(), GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (IsIconStatic(child)) ::ShowWindow(child, SW_HIDE);
        // FromHandlePermanent finds only children attached to a C++ object, so other buttons are
        // left as they are.
        auto* button = dynamic_cast<CKTButton*>(CWnd::FromHandlePermanent(child));
        if (button == nullptr) continue;
        button->m_bDrawFocus = FALSE;
        CKTPopupWindow* popup = PopupWindow();
        if (auto* link = dynamic_cast<CKTURLLinkButton*>(button); link != nullptr && popup != nullptr)
            link->SetColors(popup->GetLinkColor(FALSE), popup->GetLinkColor(TRUE));
    }
    return answer;
}

BOOL CKTPopupDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    // Without a control handle the command comes from no button, as when Enter or Escape is
    // pressed in a dialog that lacks one. It closes the parent window instead of ending this child
    // dialog.
    if (lParam == 0 && (id == IDOK || id == IDCANCEL)) {
        if (CWnd* parent = GetParent()) parent->SendMessage(WM_CLOSE);
        return TRUE;
    }
    if (CKTPopupWindow* popup = PopupWindow()) {
        if (popup->HandleCommand(wParam, lParam)) return TRUE;
        const HWND link = m_btnURL.GetSafeHwnd();
        // The popup window sees the click as a link only when the control, the id and the
        // notification all match; if it declines, the command goes on to the base class.
        if (link != nullptr && reinterpret_cast<HWND>(lParam) == link && id == m_nURLCmdID &&
            HIWORD(wParam) == BN_CLICKED && popup->OnLinkClicked(id))
            return TRUE;
    }
    return CKTDialog::OnCommand(wParam, lParam);
}

void CKTPopupDlg::PaintBackground(CDC* dc, const CRect& rect)
{
    CKTPopupWindow* popup = PopupWindow();
    // The popup window may fill the background itself; if it declines or there is none, the visual
    // manager does.
    if (popup == nullptr || !popup->FillBackground(dc, rect))
        CKTVisualManager::Current()->FillPopupWindow(dc, GetParent(), rect);
    // The icons come after the fill, which would otherwise cover them. Hidden controls still keep
    // their rectangle, and that decides the place and size of the drawing.
    for (HWND child = ::GetWindow(GetSafeHwnd(), GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!IsIconStatic(child)) continue;
        const HICON icon = reinterpret_cast<HICON>(::SendMessageA(child, STM_GETICON, 0, 0));
        if (icon == nullptr) continue;
        CRect place;
        ::GetWindowRect(child, &place);
        ScreenToClient(place);
        ::DrawIconEx(dc->GetSafeHdc(), place.left, place.top, icon, place.Width(), place.Height(), 0, nullptr,
                     DI_NORMAL);
    }
}

COLORREF CKTPopupDlg::StaticTextColor()
{
    CKTPopupWindow* popup = PopupWindow();
    const COLORREF own = popup != nullptr ? popup->GetTextColor(this, FALSE, m_bIsActive) : COLORREF(-1);
    // The value -1 means that the popup window has no colour of its own, and the visual manager's
    // is taken.
    return own != COLORREF(-1) ? own : CKTVisualManager::Current()->GetPopupWindowTextColor(GetParent());
}

void CKTPopupDlg::PaintContent(CDC* dc)
{
    CRect client;
    GetClientRect(client);
    PaintBackground(dc, client);
}

BOOL CKTPopupDlg::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_LBUTTONDOWN && (msg->hwnd == GetSafeHwnd() || IsIconStatic(msg->hwnd) ||
                                           (::IsChild(GetSafeHwnd(), msg->hwnd) && [&] {
                                               char name[16] = {};
                                               ::GetClassNameA(msg->hwnd, name, sizeof name);
                                               return lstrcmpiA(name, "Static") == 0;
                                           }()))) {
        // A press on the background or a text starts moving the window.
        if (CKTPopupWindow* popup = PopupWindow()) popup->StartMoving();
    }
    return CKTDialog::PreTranslateMessage(msg);
}

LRESULT CKTPopupDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        // Without the theme's parent-background drawing the look's
        // background goes down now; otherwise the paint covers it.
        if (KTGetGlobalData().pfnDrawThemeParentBackground == nullptr && wParam != 0) {
            CRect client;
            GetClientRect(client);
            CKTVisualManager::Current()->FillPopupWindow(CDC::FromHandle(reinterpret_cast<HDC>(wParam)), GetParent(),
                                                         client);
        }
        // TRUE tells the system that the background is dealt with, so it does not erase it again.
        return TRUE;
    case WM_PAINT: {
        CPaintDC paint(this);
        CRect client;
        GetClientRect(client);
        // Everything is composed in a memory bitmap and copied in one step, so the bare background
        // does not flicker on the screen.
        CDC memory;
        memory.CreateCompatibleDC(&paint);
        CBitmap image;
        // An empty client area still gets a bitmap of 1 by 1.
        image.CreateCompatibleBitmap(&paint, std::max(1, client.Width()), std::max(1, client.Height()));
        CGdiObject* previous = memory.SelectObject(&image);
        PaintContent(&memory);
        paint.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
        // The bitmap is destroyed before the device context, and a bitmap still selected there
        // could not be deleted.
        memory.SelectObject(previous);
        return 0;
    }
    case kPrintClient:
        // Only a request for the client area is drawn; the device context belongs to the sender.
        if ((lParam & kPrintClientFlag) != 0) {
            CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
            PaintContent(dc);
        }
        return 0;
    case WM_CTLCOLORSTATIC: {
        const HDC dc = reinterpret_cast<HDC>(wParam);
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, (KTGetGlobalData().bIsBlackHighContrast || KTGetGlobalData().bIsWhiteHighContrast)
                               ? ::GetSysColor(COLOR_WINDOWTEXT)
                               : StaticTextColor());
        // The empty brush leaves the painted background visible behind the text, which is why the
        // text mode is transparent too.
        return reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH));
    }
    case WM_LBUTTONDOWN: {
        const LRESULT result = CKTDialog::WindowProc(message, wParam, lParam);
        if (CWnd* parent = GetParent()) {
            CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            // The parent expects its own client coordinates: with the dialog at (5, 30) in the
            // parent, a press at (10, 10) is passed on as (15, 40).
            MapWindowPoints(parent, &point, 1);
            parent->SendMessage(WM_LBUTTONDOWN, wParam, MAKELPARAM(point.x, point.y));
        }
        SetFocus();
        return result;
    }
    case WM_SETFOCUS:
        // wParam names the window that loses the focus, and the focus goes straight back to it.
        // When it is null or no longer a window, the dialog takes the focus normally.
        if (m_bDontSetFocus && wParam != 0 && ::IsWindow(reinterpret_cast<HWND>(wParam))) {
            ::SetFocus(reinterpret_cast<HWND>(wParam));
            return 0;
        }
        break;
    default:
        // A child's background (a heading, a caption button): the dialog's own under it.
        if (KTPaintUnderChild(GetSafeHwnd(), message, wParam, lParam, [this](CDC* dc) { PaintContent(dc); }))
            return TRUE;
        break;
    }
    return CKTDialog::WindowProc(message, wParam, lParam);
}
