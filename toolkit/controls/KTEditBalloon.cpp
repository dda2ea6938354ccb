// The edit's balloon tips in the looks' style: a notification popup window
// pointing at the caret with its beak, in the tooltip colours, closing
// itself after 8 seconds or when the edit moves, and closed by the edit on a
// text change, a caret move by a key, focus loss, resizing and destruction.
#include <string>
#include <string_view>

#include "platform/base/CodePage.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/controls/KTPopupWindow.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/toolbars/KTPopupDlg.h"

BOOL CKTEdit::s_bToolkitBalloons = TRUE;

namespace {

constexpr int kBalloonCorner = 7;
constexpr int kBalloonDelay = 8000;

CString FromUtf16(LPCWSTR text)
{
    if (text == nullptr) return CString();
    return CString(Utf16ToUtf8(std::u16string_view(text)).c_str());
}

// Information, warning and error, small (1 to 3) or large (4 to 6).
HICON BalloonIcon(HWND window, int kind)
{
    if (kind < TTI_INFO || kind > TTI_ERROR + 3) return nullptr;
    static const LPCSTR ids[] = {IDI_INFORMATION, IDI_WARNING, IDI_ERROR};
    const LPCSTR id = ids[(kind - 1) % 3];
    const BOOL large = kind > TTI_ERROR;
    HICON icon = KTGetGlobalUtils().GetStandardIconForWindow(window, UINT(reinterpret_cast<UINT_PTR>(id)), large);
    if (icon != nullptr) return icon;
    // Without the toolkit's drawing of it, the system's icon at the window's size.
    const int size = large ? KTGetGlobalUtils().GetSystemMetricsForWindow(window, SM_CXICON)
                           : KTGetGlobalUtils().GetSmallIconSize(window).cx;
    return static_cast<HICON>(::LoadImageA(nullptr, id, IMAGE_ICON, size, size, LR_SHARED));
}

}  // namespace

BOOL CKTEdit::UsesToolkitBalloon() const { return s_bToolkitBalloons && m_bVisualManagerStyle; }

void CKTEdit::CloseBalloon()
{
    const HWND balloon = m_hBalloon;
    m_hBalloon = nullptr;
    if (balloon != nullptr && ::IsWindow(balloon)) ::SendMessageA(balloon, WM_CLOSE, 0, 0);
}

LRESULT CKTEdit::ShowToolkitBalloon(LPARAM lParam)
{
    const auto* tip = reinterpret_cast<const EDITBALLOONTIP*>(lParam);
    if (tip == nullptr) {
        CloseBalloon();
        return TRUE;
    }
    const HWND self = GetSafeHwnd();
    const CString title = FromUtf16(tip->pszTitle), text = FromUtf16(tip->pszText);
    HICON icon = BalloonIcon(self, tip->ttiIcon);

    // Below the caret, a little to its right.
    CPoint anchor;
    ::GetCaretPos(&anchor);
    ClientToScreen(&anchor);
    CClientDC dc(this);
    CFont* font = GetFont();
    CGdiObject* previous = font != nullptr ? dc.SelectObject(font) : nullptr;
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    if (previous != nullptr) dc.SelectObject(previous);
    anchor.x += ScaledForWindow(2);
    anchor.y += metrics.tmHeight + 1;

    if (m_hBalloon != nullptr && ::IsWindow(m_hBalloon)) {
        if (auto* open = dynamic_cast<CKTPopupWindow*>(CWnd::FromHandlePermanent(m_hBalloon))) {
            open->UpdateContent(text, anchor, title, icon);
            return TRUE;
        }
    }
    CloseBalloon();
    auto* balloon = new CKTPopupWindow;
    balloon->SetBeakLocation(CKTPopupWindow::kBeakTopLeft);
    balloon->SetTheme(CKTPopupWindow::kThemeToolTip);
    balloon->SetAutoCloseTime(kBalloonDelay);
    balloon->SetSmallCaption(TRUE);
    balloon->SetCaptionGripper(FALSE);
    balloon->SetCloseButton(FALSE);
    balloon->SetRoundedCorners(kBalloonCorner);
    balloon->SetShadow(TRUE);
    balloon->SetCloseOnOwnerMove(TRUE);
    CKTPopupWindowParams params;
    params.hIcon = icon;
    params.strHeading = title;
    params.strText = text;
    if (!balloon->Create(this, params, nullptr, anchor)) {
        delete balloon;
        return FALSE;
    }
    m_hBalloon = balloon->GetSafeHwnd();
    return TRUE;
}
