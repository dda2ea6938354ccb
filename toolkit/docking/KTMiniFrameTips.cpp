// A floating frame's caption-button tooltips and its drop shadow.
#include <algorithm>

#include "platform/controls/CommCtrl.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/docking/KTCaptionButton.h"
#include "toolkit/frames/KTShadowManager.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/docking/KTToolInfo.h"

namespace {

// Gives the frame's caption buttons tooltips and keeps a drop shadow in step with the frame. Tools
// are numbered from 1 in button order, so tool i + 1 stands for m_buttons[i]; RebuildTooltips,
// UpdateTooltipRects and OnNotify rely on this. Texts are fetched on demand through OnNotify, so a
// rebuild carries none. Where a shadow is used, it is made when the frame is shown, follows its
// position, takes its colour from the active state and is dropped when the frame is hidden.
constexpr UINT IDS_KT_CLOSE = 16032;
constexpr UINT IDS_KT_AUTO_HIDE = 16033;
constexpr UINT IDS_KT_TOOLBAR_OPTIONS = 17017;
constexpr UINT IDS_KT_WINDOW_POSITION = 17038;
constexpr char kMaximizeText[] = "Maximize";
constexpr char kRestoreText[] = "Restore Down";

using KTDocking::IsTooltipRelayed;
using KTDocking::ToolOf;

// The frame's drop shadow: 6 by 6 (a toolbar's 4 by 4, fainter and sharp).
// The shadow's size (at 96 DPI), intensity range and factors.
struct ShadowShape {
    int size, minimum, maximum;
    double factor1, factor2;
};
constexpr ShadowShape kPaneShadow{6, -1, 255, 0.0, 0.65};
constexpr ShadowShape kToolbarShadow{4, -1, 75, 0.0, 0.0};
constexpr COLORREF kInactiveShadow = RGB(192, 192, 192);

}  // namespace

// ---- Tooltips -----------------------------------------------------------------------------------

void CKTMiniFrameWnd::CreateTooltip()
{
    // A second call replaces the control instead of leaking the first.
    DestroyTooltip();
    m_hTooltip = ::CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0, 0, 0,
                                   GetSafeHwnd(), nullptr, nullptr, nullptr);
    RebuildTooltips(TRUE);
}

void CKTMiniFrameWnd::DestroyTooltip()
{
    // The frame owns the tooltip window, so Windows may already have destroyed it and left the
    // handle stale.
    if (m_hTooltip != nullptr && ::IsWindow(m_hTooltip)) ::DestroyWindow(m_hTooltip);
    m_hTooltip = nullptr;
}

void CKTMiniFrameWnd::RebuildTooltips(BOOL force)
{
    if (m_hTooltip == nullptr) return;
    const int count = static_cast<int>(::SendMessage(m_hTooltip, TTM_GETTOOLCOUNT, 0, 0));
    // Without force, an equal count passes as up to date even if the buttons differ; their places
    // then need UpdateTooltipRects.
    if (!force && count == static_cast<int>(m_buttons.size())) return;
    // Deleting by ID works because the tools are numbered without gaps: going from 3 buttons to 2
    // removes 1 to 3 and adds 1 and 2.
    for (int id = 1; id <= count; ++id) {
        TOOLINFOA tool = ToolOf(GetSafeHwnd(), static_cast<UINT_PTR>(id));
        ::SendMessage(m_hTooltip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        TOOLINFOA tool = ToolOf(GetSafeHwnd(), static_cast<UINT_PTR>(i + 1));
        tool.lpszText = LPSTR_TEXTCALLBACKA;
        ::SendMessage(m_hTooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
    UpdateTooltipRects();
}

void CKTMiniFrameWnd::UpdateTooltipRects()
{
    if (m_hTooltip == nullptr || GetSafeHwnd() == nullptr) return;
    CRect window;
    GetWindowRect(window);
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        TOOLINFOA tool = ToolOf(GetSafeHwnd(), static_cast<UINT_PTR>(i + 1));
        CRect rect;
        // A hidden button keeps an empty rectangle, so its tool stays registered but is not hit.
        if (!m_buttons[i]->m_bHidden) {
            // The buttons lie in the caption, above the client area: client
            // coordinates of the button's place on the screen.
            m_buttons[i]->GetRect(rect);
            // A button at (150, 4) in a window at (500, 300) is at (650, 304) on the screen; with
            // the client origin at (504, 326) it ends up at (146, -22).
            rect.OffsetRect(window.TopLeft());
            ScreenToClient(rect);
        }
        tool.rect = rect;
        ::SendMessage(m_hTooltip, TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

CString CKTMiniFrameWnd::GetButtonTooltip(const CKTCaptionButton& button) const
{
    CString own;
    // A custom text wins unless it is empty.
    if (button.GetCustomTooltip(own) && !own.IsEmpty()) return own;
    switch (button.GetHit()) {
    case kCaptionCloseFrame: return KTLoadToolkitString(IDS_KT_CLOSE);
    case kCaptionPin: case kCaptionMenu: return KTLoadToolkitString(IDS_KT_AUTO_HIDE);
    case kCaptionMaximize: return kMaximizeText;
    case kCaptionRestore: return kRestoreText;
    case kCaptionMiniFrameMenu: return KTLoadToolkitString(m_bHostsToolbar ? IDS_KT_TOOLBAR_OPTIONS : IDS_KT_WINDOW_POSITION);
    default: return CString();
    }
}

BOOL CKTMiniFrameWnd::PreTranslateMessage(MSG* msg)
{
    // Relayed before the base class, which may consume the message.
    if (m_hTooltip != nullptr && msg != nullptr && IsTooltipRelayed(msg->message))
        ::SendMessage(m_hTooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
    return CWnd::PreTranslateMessage(msg);
}

BOOL CKTMiniFrameWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // The null test matters when hwndFrom is null too, as the two would then compare equal.
    if (header == nullptr || header->code != TTN_GETDISPINFOA || header->hwndFrom != m_hTooltip ||
        m_hTooltip == nullptr)
        return CWnd::OnNotify(wParam, lParam, result);
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
    // The answer must outlive this call: the tooltip copies it at once.
    static CString s_text;
    s_text.Empty();
    const size_t index = static_cast<size_t>(header->idFrom);
    // The ID is checked against the present buttons, which can have become fewer since the last
    // rebuild; an ID out of range is answered with an empty text.
    if (index >= 1 && index <= m_buttons.size()) s_text = GetButtonTooltip(*m_buttons[index - 1]);
    info->lpszText = const_cast<LPSTR>(static_cast<LPCSTR>(s_text));
    if (result != nullptr) *result = 0;
    return TRUE;
}

// ---- Shadow -------------------------------------------------------------------------------------

void CKTMiniFrameWnd::UpdateShadow(BOOL updateNow)
{
    const HWND window = GetSafeHwnd();
    if (window == nullptr) return;
    CKTVisualManager* look = CKTVisualManager::Current();
    // Rounded corners draw their own shadow: none is made then.
    const BOOL rounded = globalData.ApplyWindowCornerPreference(window, globalData.nCornerTypeMiniFrame);
    look->UpdateFrameBorderColor(this, -1);
    if (rounded) return;
    if (m_pShadow == nullptr && globalData.bShadowsAllowed) {
        const ShadowShape& shape = m_bHostsToolbar ? kToolbarShadow : kPaneShadow;
        // A size of 6 at 96 DPI becomes 9 at 144.
        const int size = globalUtils.ScaleIntForWindow(shape.size, GetSafeHwnd());
        m_pShadow = std::make_unique<CKTShadowManager>(this, FALSE);
        m_pShadow->Create(CSize(size, size), shape.minimum, shape.maximum, shape.factor1, shape.factor2);
        // Gives the new shadow the colour of the frame's current state at once, without waiting
        // for the next change of activation.
        OnActiveStateChanged();
    }
    if (updateNow && m_pShadow != nullptr) m_pShadow->UpdateShadows();
}

void CKTMiniFrameWnd::DeleteShadow()
{
    m_pShadow.reset();
}

void CKTMiniFrameWnd::OnActiveStateChanged()
{
    // A toolbar's frame is drawn as inactive even when m_bActive is set.
    const BOOL active = m_bActive && !m_bHostsToolbar;
    if (m_pShadow != nullptr) m_pShadow->Repaint(active ? static_cast<COLORREF>(-1) : kInactiveShadow);
    if (GetSafeHwnd() != nullptr) CKTVisualManager::Current()->UpdateFrameBorderColor(this, active);
}

void CKTMiniFrameWnd::OnShowWindow(BOOL show, UINT status)
{
    CWnd::OnShowWindow(show, status);
    if (show)
        UpdateShadow(TRUE);
    else
        DeleteShadow();
}

void CKTMiniFrameWnd::OnWindowPosChanged(WINDOWPOS* pos)
{
    CWnd::OnWindowPosChanged(pos);
    if (m_pShadow != nullptr) m_pShadow->UpdateShadows();
    // A pure move leaves client coordinates unchanged, so the tool rectangles are updated after a
    // resize.
    if (pos != nullptr && (pos->flags & SWP_NOSIZE) == 0) UpdateTooltipRects();
}
